#include "model/ztblocksnapshot.h"

#include <algorithm>
#include <cstring>

#include "model/ztblockpack.h"

TZTPackedBlock::TZTPackedBlock(std::string_view ABytes)
    : FBytes(new char[ABytes.size()]), FSize(ABytes.size()) {
    std::memcpy(FBytes.get(), ABytes.data(), ABytes.size());
}

void TZTBlockSnapshot::Take(const TZTDocument& ADoc) {
    std::lock_guard lock(FMutex);
    FTaken = true;
    FCancelled = false;
    FIndexed = false;
    FByAddress.clear();
    FPacked.clear();
    FLive.resize(size_t(ADoc.Count()));
    for (int32_t i = 0; i < ADoc.Count(); ++i) FLive[size_t(i)] = &ADoc.Blocks(i);
}

void TZTBlockSnapshot::BeforeChange(const TZTBlock& ABlock) {
    if (!FTaken) return;
    std::lock_guard lock(FMutex);
    if (!FIndexed) {
        // Built here rather than in Take: most snapshots are read before anything
        // changes. Blocks read already need no entry.
        FIndexed = true;
        FByAddress.reserve(FLive.size());
        for (size_t i = 0; i < FLive.size(); ++i)
            if (FLive[i]) FByAddress.emplace_back(FLive[i], int32_t(i));
        std::sort(FByAddress.begin(), FByAddress.end());
    }
    const auto it = std::lower_bound(FByAddress.begin(), FByAddress.end(),
                                     std::pair<const TZTBlock*, int32_t>(&ABlock, 0));
    if (it == FByAddress.end() || it->first != &ABlock) return;
    // A block read already, or packed already, is no longer live; an address taken by
    // a newer block after the old one went is not live either.
    const TZTBlock*& live = FLive[size_t(it->second)];
    if (live != &ABlock) return;
    FPacked.emplace(it->second, TZTPackedBlock(ZTPackBlock(ABlock)));
    live = nullptr;
}

void TZTBlockSnapshot::Cancel() {
    if (!FTaken) return;
    std::lock_guard lock(FMutex);
    FCancelled = true;
    std::fill(FLive.begin(), FLive.end(), nullptr);
}

void TZTBlockSnapshot::Return() {
    std::lock_guard lock(FMutex);
    FTaken = false;
    FIndexed = false;
    FByAddress = {};
    FLive = {};
    FPacked = std::unordered_map<int32_t, TZTPackedBlock>();
}

std::unique_ptr<TZTBlock> TZTBlockSnapshot::Read(int32_t AIndex) {
    TZTPackedBlock packed;
    {
        std::lock_guard lock(FMutex);
        if (FCancelled) throw TZTSnapshotCancelled();
        const TZTBlock*& live = FLive.at(size_t(AIndex));
        if (live) return std::exchange(live, nullptr)->Clone();
        const auto it = FPacked.find(AIndex);
        if (it == FPacked.end()) throw std::logic_error("snapshot block read twice");
        packed = std::move(it->second);
        FPacked.erase(it);
    }
    return ZTUnpackBlock(packed.Bytes());
}

const TZTBlock& TZTSnapshotSource::Block(int32_t AIndex) const {
    const size_t slot = size_t(AIndex & 1);
    if (FIndex[slot] != AIndex) {
        FRead[slot] = FSnapshot.Read(AIndex);
        FIndex[slot] = AIndex;
    }
    return *FRead[slot];
}
