#pragma once
// Where recovery journals live, how they are named and who wrote them. All journals
// of a user sit in one private folder (mode 0700) under the user's state folder, so
// documents in read-only or shared folders get one too and nobody else can read it.
// Every editor writes its own file, named after the document and the writing process,
// so that two programs editing the same file never overwrite each other's journal;
// the header's owner tells whether that process still runs.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "export/ztjournal.h"

// $XDG_STATE_HOME/<AApplication>/recovery, else ~/.local/state/<AApplication>/recovery.
// Characters other than letters, digits, ".", "_" and "-" in AApplication become "_".
std::string ZTJournalFolder(std::string_view AApplication);
// Creates the folder (private to the user); false when it cannot be made.
bool ZTMakeJournalFolder(const std::string& AFolder);
// The absolute path with symbolic links resolved, under which a file's journals are
// kept; empty for an empty name (an unnamed document).
std::string ZTJournalPath(const std::string& AFileName);
// The start of every journal name of the document APath (a ZTJournalPath):
// "brief.md-<hash of the path>", "unbenannt" for an unnamed document.
std::string ZTJournalStem(const std::string& APath);
// A name no other journal has or had: "<stem>.<pid>-<time>-<counter>.ztjournal".
std::string ZTNewJournalName(const std::string& AStem);

// This process as a journal owner: "<boot id> <pid> <start time in ticks after boot>".
const std::string& ZTJournalOwner();
// Whether the process that wrote a journal with AOwner still runs. A process of an
// earlier boot, of another machine or one that ended does not.
bool ZTJournalOwnerAlive(const std::string& AOwner);

// The file's size and modification time (ns since 1970); false when it is not there.
bool ZTFileStamp(const std::string& AFileName, int64_t& ASize, int64_t& ATime);

struct TZTJournalFile {
    std::string FileName; // the journal's full path
    TZTJournalHeader Header;
    std::string Markdown;
};

// The journals of document APath (a ZTJournalPath, empty for unnamed documents) in
// AFolder whose writers have ended, newest first. Files that do not read as complete
// journals are skipped and left alone.
std::vector<TZTJournalFile> ZTFindJournals(const std::string& AFolder, const std::string& APath);
