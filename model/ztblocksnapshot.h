#pragma once
// A copy of a document that follows its changes block by block, for work on another
// thread (the recovery journal): only blocks that changed are copied again, and a big
// document is copied in slices of a time budget, so the thread that edits never waits
// for a whole copy. Blocks are kept packed (model/ztblockpack.h), a fraction of the
// document's own memory. The copy is lent out as a list of views of the packed bytes;
// while it is lent, blocks that change are retired instead of freed, so the list stays
// valid and unchanged until it is returned.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "model/ztgapvector.h"
#include "model/ztmodel.h"
#include "model/ztwriter.h"

// A block packed by ZTPackBlock, in one allocation of its exact size; empty while the
// block is still to be copied. The bytes stay where they are when the object moves.
class TZTPackedBlock {
public:
    TZTPackedBlock() = default;
    explicit TZTPackedBlock(std::string_view ABytes);
    TZTPackedBlock(TZTPackedBlock&& AOther) noexcept { *this = std::move(AOther); }
    TZTPackedBlock& operator=(TZTPackedBlock&& AOther) noexcept {
        FBytes = std::move(AOther.FBytes);
        FSize = std::exchange(AOther.FSize, 0);
        return *this;
    }
    explicit operator bool() const { return FBytes != nullptr; }
    std::string_view Bytes() const { return {FBytes.get(), FSize}; }

private:
    std::unique_ptr<char[]> FBytes;
    size_t FSize = 0;
};
// The packed bytes of every block.
using TZTLentBlocks = std::vector<std::string_view>;

// A lent list as the writer reads it: each block is unpacked when the writer gets to
// it, so that no second copy of the whole document is made.
class TZTLentSource final : public TZTBlockSource {
public:
    explicit TZTLentSource(const TZTLentBlocks& ABlocks) : FBlocks(ABlocks) {}
    int32_t Count() const override { return int32_t(FBlocks.size()); }
    const TZTBlock& Block(int32_t AIndex) const override;

private:
    const TZTLentBlocks& FBlocks;
    // The last two blocks asked for, by the parity of their index: the writer looks
    // one block ahead.
    mutable std::unique_ptr<TZTBlock> FUnpacked[2];
    mutable int32_t FIndex[2] = {-1, -1};
};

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

private:
    void Retire(TZTPackedBlock ABlock);

    TZTGapVector<TZTPackedBlock> FBlocks;
    // Blocks still to copy; they hold null, none before FScanFrom.
    int64_t FStale = 0;
    size_t FScanFrom = 0;
    bool FLent = false;
    std::vector<TZTPackedBlock> FRetired;
};
