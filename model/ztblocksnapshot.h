#pragma once
// A copy of a document that follows its changes block by block, for work on another
// thread (the recovery journal): only blocks that changed are copied again, and a big
// document is copied in slices of a time budget, so the thread that edits never waits
// for a whole copy. Blocks in the copy are immutable and shared with every snapshot
// handed out, so a snapshot costs one pointer per block.
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/ztgapvector.h"
#include "model/ztmodel.h"

using TZTSharedBlocks = std::vector<std::shared_ptr<const TZTBlock>>;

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
    // The blocks; complete only after Refresh returned true.
    TZTSharedBlocks Blocks() const;
    // A document of its own from shared blocks, for the thread that writes it.
    static void CopyInto(const TZTSharedBlocks& ABlocks, TZTDocument& ADoc);

private:
    TZTGapVector<std::shared_ptr<const TZTBlock>> FBlocks;
    // Blocks still to copy; they hold null.
    int64_t FStale = 0;
};
