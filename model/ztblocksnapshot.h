#pragma once
// A copy of a document that follows its changes block by block, for work on another
// thread (the recovery journal): only blocks that changed are copied again, and a big
// document is copied in slices of a time budget, so the thread that edits never waits
// for a whole copy. The copy is lent out as a list of block pointers; while it is
// lent, blocks that change are retired instead of freed, so the list stays valid and
// unchanged until it is returned.
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/ztgapvector.h"
#include "model/ztmodel.h"

using TZTLentBlocks = std::vector<const TZTBlock*>;

class TZTBlockSnapshot {
public:
    // The followed document was replaced: every one of its ACount blocks is to be copied.
    void Reset(int32_t ACount);
    // Blocks AFirst .. AFirst + AOldCount - 1 of the followed document became ANewCount
    // blocks (as the editing core reports a change).
    void Changed(int32_t AFirst, int32_t AOldCount, int32_t ANewCount);
    // Copies blocks of ADoc that changed until ABudget is spent; true when the copy is
    // complete. ADoc must be the document whose changes were reported.
    bool Refresh(const TZTDocument& ADoc, std::chrono::nanoseconds ABudget);
    // The complete copy (after Refresh returned true), valid until Return. One lending
    // at a time.
    TZTLentBlocks Lend();
    // The lent list is no longer used: retired blocks are freed.
    void Return();
    // A document of its own from a lent list, for the thread that writes it.
    static void CopyInto(const TZTLentBlocks& ABlocks, TZTDocument& ADoc);

private:
    void Retire(std::unique_ptr<const TZTBlock> ABlock);

    TZTGapVector<std::unique_ptr<const TZTBlock>> FBlocks;
    // Blocks still to copy; they hold null, none before FScanFrom.
    int64_t FStale = 0;
    size_t FScanFrom = 0;
    bool FLent = false;
    std::vector<std::unique_ptr<const TZTBlock>> FRetired;
};
