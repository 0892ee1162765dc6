#pragma once
// The recovery journal's file format: a short text header that says which document
// the journal belongs to and in what state its file was, then the document's Markdown.
//
//   ZTEdit-Journal 1
//   path=/home/anna/brief.md      the document's file, empty for an unnamed one
//   size=1234                     the file's size when the edits began, -1 without file
//   mtime=1765940000123456789     its modification time then (ns since 1970)
//   time=1765940012000000000      when the journal was written (ns since 1970)
//   owner=<boot id> <pid> <start> the process that wrote it (see ztjournalstore.h)
//   length=5678                   bytes of Markdown after the header
//   crc32=0a1b2c3d                of those bytes
//   (empty line, then exactly `length` bytes of Markdown)
//
// Values end at the line end; "%", CR and LF inside them are written as %25, %0D, %0A.
// Unknown keys are skipped, so later versions can add some.
#include <cstdint>
#include <string>
#include <string_view>

struct TZTJournalHeader {
    std::string Path;
    int64_t FileSize = -1;
    int64_t FileTime = 0;
    int64_t JournalTime = 0;
    std::string Owner;
};

// The whole journal file for AMarkdown.
std::string ZTFormatJournal(const TZTJournalHeader& AHeader, std::string_view AMarkdown);
// The same without the body: what goes before AMarkdown, so that a big body can be
// written after it without a copy.
std::string ZTJournalHead(const TZTJournalHeader& AHeader, std::string_view AMarkdown);
// False, and AHeader and AMarkdown unspecified, for anything that is not a complete
// journal: a wrong first line, a missing or malformed value, a body of another length
// or with another checksum.
bool ZTParseJournal(std::string_view AText, TZTJournalHeader& AHeader, std::string& AMarkdown);
