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
//   length=00000000000000005678   bytes of Markdown after the header, 20 digits
//   crc32=0a1b2c3d                of those bytes
//   (empty line, then exactly `length` bytes of Markdown)
//
// Values end at the line end; "%", CR and LF inside them are written as %25, %0D, %0A.
// Unknown keys are skipped, so later versions can add some. The length has a fixed
// width, so that the header keeps its size whatever the body: a big body is written
// after a header of zeros, which is then written again with the body's figures.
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
// The same without the body: what goes before a body of ALength bytes with the
// checksum ACrc (ZTJournalCrc), so that a big body can be written after it in pieces.
std::string ZTJournalHead(const TZTJournalHeader& AHeader, uint64_t ALength, uint32_t ACrc);
// The checksum of a body: ACrc of the bytes before APiece (0 at the start) taken on
// over APiece.
uint32_t ZTJournalCrc(uint32_t ACrc, std::string_view APiece);
// False, and AHeader and AMarkdown unspecified, for anything that is not a complete
// journal: a wrong first line, a missing or malformed value, a body of another length
// or with another checksum.
bool ZTParseJournal(std::string_view AText, TZTJournalHeader& AHeader, std::string& AMarkdown);
