#pragma once
// Checked editing sessions: a document, a core, and the oracles that every step
// of a random or scripted session must pass.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editing/ztedcore.h"
#include "model/ztblocksnapshot.h"
#include "support/ztrandomdoc.h"

// The starting document of a session: the seed picks random Markdown through the
// reader, a random model (reader-like or free), or a hand-built corner case.
void ZTStartDocument(uint32_t ASeed, TZTDocument& ADoc);
// Model and caret invariants; empty when all hold.
std::string ZTCheckInvariants(const TZTEditCore& ACore);
// Markdown written from the document reads back to a document written the same way.
std::string ZTCheckReadBack(const TZTDocument& ADoc);

class TZTCheckedSession {
public:
    explicit TZTCheckedSession(uint32_t ASeed);
    // A session that starts from the document AStart builds for the seed.
    TZTCheckedSession(uint32_t ASeed, const std::function<void(uint32_t, TZTDocument&)>& AStart);
    TZTCheckedSession(const TZTCheckedSession&) = delete;
    TZTCheckedSession& operator=(const TZTCheckedSession&) = delete;

    TZTDocument& Doc() { return FDoc; }
    TZTEditCore& Core() { return *FCore; }
    // Runs one script line and checks every oracle; false on the first failure.
    bool Step(const std::string& ALine);
    // Undoes everything and redoes everything, comparing with the start and the end.
    bool Finish();
    const std::string& Failure() const { return FFailure; }

private:
    void OnRangeChange(int32_t AFirst, int32_t AOldCount, int32_t ANewCount);
    bool Fail(const std::string& AWhy);
    // The snapshot taken before the step against the document's blocks then.
    std::string UnannouncedChange(const std::vector<std::string>& ABefore);

    TZTDocument FDoc;
    std::unique_ptr<TZTEditCore> FCore;
    std::vector<std::string> FStart;
    std::vector<std::string> FLast; // the document as the change events described it
    bool FHistoryWhole = true;      // no undo step was ever dropped by the limit
    bool FStartReadsBack = false;   // the writer can express the start document
    std::string FFailure;
    // Taken before each step: every block a step changes or frees is announced first,
    // so the snapshot still reads the document as it was (as the recovery journal does).
    TZTBlockSnapshot FSnapshot;
};

// Runs a scripted session from the seed's start document: empty, or the failure.
std::string ZTRunSession(uint32_t ASeed, const std::vector<std::string>& ALines);
// One random line of the script language, for sessions with oracles of their own.
std::string ZTRandomScriptLine(TZTRandom& ARng, const TZTEditCore& ACore);
// A random session; on failure ALines holds the script up to the failing step.
std::string ZTRandomSession(uint32_t ASeed, std::vector<std::string>& ALines);
// Drops lines while the session still fails.
std::vector<std::string> ZTShrinkSession(uint32_t ASeed, std::vector<std::string> ALines);
