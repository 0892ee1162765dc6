/*
 * Hands a document's blocks, taken by address, to one reader, copying each one once. Read clones a
 * still-unread live block. BeforeChange, on the editing thread, first packs an unread block that
 * is about to change, and Read then unpacks it. Both clear the block's unread flag under the
 * mutex, so each block comes from exactly one of the two sources. Cancel clears every flag so that
 * nothing more is packed, and Return drops all state.
 */
#include "model/ztblocksnapshot.h"

#include <algorithm>
#include <cstring>

#include "model/ztblockpack.h"

TZTPackedBlock::TZTPackedBlock(std::string_view ABytes)
    : FBytes(new char[ABytes.size()]), FSize(ABytes.size()) {
    // The copy goes into an allocation of exactly ABytes.size() bytes, so the caller's string can
    // go.
    std::memcpy(FBytes.get(), ABytes.data(), ABytes.size());
}

void TZTBlockSnapshot::Take(const TZTDocument& ADoc) {
    std::lock_guard lock(FMutex);
    FTaken = true;
    // Clearing the cancel flag and the packed blocks keeps anything left from an earlier snapshot
    // out of this one.
    FCancelled = false;
    FPacked.clear();
    FBlocks.resize(size_t(ADoc.Count()));
    for (int32_t i = 0; i < ADoc.Count(); ++i) FBlocks[size_t(i)] = &ADoc.Blocks(i);
    FUnread.assign(FBlocks.size(), true);
}

int32_t TZTBlockSnapshot::Find(const TZTBlock& ABlock, int32_t AWhere) const {
    const auto n = int32_t(FBlocks.size());
    if (n == 0) return -1;
    const int32_t from = std::clamp(AWhere, 0, n - 1);
    // The search alternates outwards: from 5 it tries 5, 6, 4, 7, 3 and so on, until both ends are
    // passed.
    for (int32_t d = 0; from - d >= 0 || from + d < n; ++d) {
        if (from + d < n && FBlocks[size_t(from + d)] == &ABlock) return from + d;
        if (d > 0 && from - d >= 0 && FBlocks[size_t(from - d)] == &ABlock) return from - d;
    }
    return -1;
}

void TZTBlockSnapshot::BeforeChange(const TZTBlock& ABlock, int32_t AWhere) {
    if (!FTaken) return;
    // An address a newer block took after the taken one went finds the taken one,
    // which was announced before it went: packed already, or read.
    const int32_t index = Find(ABlock, AWhere);
    if (index < 0) return;
    std::lock_guard lock(FMutex);
    // A block that was already read or packed is left alone, so its first packing keeps the
    // content as it was taken.
    if (!FUnread[size_t(index)]) return;
    FPacked.emplace(index, TZTPackedBlock(ZTPackBlock(ABlock)));
    FUnread[size_t(index)] = false;
}

void TZTBlockSnapshot::Cancel() {
    if (!FTaken) return;
    std::lock_guard lock(FMutex);
    FCancelled = true;
    // With every block marked read, BeforeChange stops packing.
    FUnread.assign(FUnread.size(), false);
}

void TZTBlockSnapshot::Return() {
    std::lock_guard lock(FMutex);
    FTaken = false;
    FBlocks = {};
    FUnread = {};
    // A fresh map also releases the bucket array, which clear would keep.
    FPacked = std::unordered_map<int32_t, TZTPackedBlock>();
}

std::unique_ptr<TZTBlock> TZTBlockSnapshot::Read(int32_t AIndex) {
    TZTPackedBlock packed;
    {
        std::lock_guard lock(FMutex);
        // The cancel flag is checked on every read, so the reader learns of it at its next block.
        if (FCancelled) throw TZTSnapshotCancelled();
        if (FUnread.at(size_t(AIndex))) {
            FUnread[size_t(AIndex)] = false;
            // The clone is made under the lock, so a BeforeChange on this block waits until the
            // copy is complete.
            return FBlocks[size_t(AIndex)]->Clone();
        }
        const auto it = FPacked.find(AIndex);
        if (it == FPacked.end()) throw std::logic_error("snapshot block read twice");
        packed = std::move(it->second);
        FPacked.erase(it);
    }
    // Unpacking runs outside the lock, on the entry moved out of the map.
    return ZTUnpackBlock(packed.Bytes());
}

const TZTBlock& TZTSnapshotSource::Block(int32_t AIndex) const {
    // Consecutive indices never share a slot, so reading the block one ahead does not evict the
    // current one.
    const size_t slot = size_t(AIndex & 1);
    if (FIndex[slot] != AIndex) {
        FRead[slot] = FSnapshot.Read(AIndex);
        FIndex[slot] = AIndex;
    }
    return *FRead[slot];
}
