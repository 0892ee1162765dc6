#include "model/ztblocksnapshot.h"

#include <algorithm>
#include <cstring>

#include "model/ztblockpack.h"

TZTPackedBlock::TZTPackedBlock(std::string_view ABytes)
    : FBytes(new char[ABytes.size()]), FSize(ABytes.size()) {
    std::memcpy(FBytes.get(), ABytes.data(), ABytes.size());
}

void TZTBlockSnapshot::Reset(int32_t ACount) {
    for (size_t i = 0; i < FBlocks.size(); ++i) Retire(std::move(FBlocks[i]));
    FBlocks.clear();
    for (int32_t i = 0; i < ACount; ++i) FBlocks.push_back({});
    FStale = ACount;
    FScanFrom = 0;
}

void TZTBlockSnapshot::Changed(int32_t AFirst, int32_t AOldCount, int32_t ANewCount) {
    AFirst = std::clamp<int32_t>(AFirst, 0, int32_t(FBlocks.size()));
    AOldCount = std::clamp<int32_t>(AOldCount, 0, int32_t(FBlocks.size()) - AFirst);
    const int32_t common = std::min(AOldCount, std::max(ANewCount, 0));
    FScanFrom = std::min(FScanFrom, size_t(AFirst));
    for (int32_t i = AFirst; i < AFirst + common; ++i) {
        if (FBlocks[size_t(i)]) ++FStale;
        Retire(std::move(FBlocks[size_t(i)]));
    }
    for (int32_t i = common; i < AOldCount; ++i) {
        TZTPackedBlock gone = FBlocks.extract(size_t(AFirst + common));
        if (!gone) --FStale;
        Retire(std::move(gone));
    }
    for (int32_t i = common; i < ANewCount; ++i) {
        FBlocks.insert(size_t(AFirst + i), {});
        ++FStale;
    }
}

bool TZTBlockSnapshot::Refresh(const TZTDocument& ADoc, std::chrono::nanoseconds ABudget) {
    // A count that does not match means a change went unreported: start over.
    if (size_t(ADoc.Count()) != FBlocks.size()) Reset(ADoc.Count());
    const auto deadline = std::chrono::steady_clock::now() + ABudget;
    for (; FScanFrom < FBlocks.size() && FStale > 0; ++FScanFrom) {
        if (FBlocks[FScanFrom]) continue;
        FBlocks[FScanFrom] = TZTPackedBlock(ZTPackBlock(ADoc.Blocks(int32_t(FScanFrom))));
        --FStale;
        if (std::chrono::steady_clock::now() >= deadline) break;
    }
    return FStale == 0;
}

TZTLentBlocks TZTBlockSnapshot::Lend() {
    FLent = true;
    TZTLentBlocks blocks(FBlocks.size());
    for (size_t i = 0; i < FBlocks.size(); ++i) blocks[i] = FBlocks[i].Bytes();
    return blocks;
}

void TZTBlockSnapshot::Return() {
    FLent = false;
    FRetired.clear();
}

void TZTBlockSnapshot::Retire(TZTPackedBlock ABlock) {
    if (FLent && ABlock) FRetired.push_back(std::move(ABlock));
}

const TZTBlock& TZTLentSource::Block(int32_t AIndex) const {
    const size_t slot = size_t(AIndex & 1);
    if (FIndex[slot] != AIndex) {
        FUnpacked[slot] = ZTUnpackBlock(FBlocks.at(size_t(AIndex)));
        FIndex[slot] = AIndex;
    }
    return *FUnpacked[slot];
}
