#pragma once
// A document as it stands at one moment, for reading on another thread (the recovery
// journal's writer), taken at once and without copying it: the reader reads the
// document's own blocks. The editing thread announces every block before it changes,
// swaps or frees it; a block the reader has not read yet is packed first
// (model/ztblockpack.h), and the reader gets it as packed. So a snapshot costs memory
// only for the blocks that change while it is read, and nothing while none is taken.
//
// Threads: Take, BeforeChange, Cancel and Return belong to the editing thread, Read to
// one reader. Everything the reader touches of a live block it copies under the lock
// that BeforeChange takes too, so a block never changes while the reader copies it.
#include <cstdint>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/ztmodel.h"
#include "model/ztwriter.h"

// A block packed by ZTPackBlock, in one allocation of its exact size.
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

// Read met a snapshot cancelled by the editing thread.
class TZTSnapshotCancelled : public std::runtime_error {
public:
    TZTSnapshotCancelled() : std::runtime_error("snapshot cancelled") {}
};

class TZTBlockSnapshot {
public:
    // Takes ADoc as it is now. Until Return (or Cancel), every block of ADoc is to be
    // announced by BeforeChange before it changes or goes. One snapshot at a time.
    void Take(const TZTDocument& ADoc);
    bool Taken() const { return FTaken; }
    // ABlock, now at index AWhere of the document, is about to change, be swapped or
    // freed. The index only says where to look first.
    void BeforeChange(const TZTBlock& ABlock, int32_t AWhere);
    // The document is about to change without its blocks being announced (it is
    // replaced as a whole or destroyed): Read fails from now on.
    void Cancel();
    // The reader is done; the blocks packed for it go.
    void Return();

    // ---- The reader's side ----
    // The number of blocks taken; fixed until Return.
    int32_t Count() const { return int32_t(FBlocks.size()); }
    // A copy of block AIndex as it was when taken. Each block is read once. Raises
    // TZTSnapshotCancelled after Cancel.
    std::unique_ptr<TZTBlock> Read(int32_t AIndex);

private:
    // The index of ABlock among the taken blocks, searched outwards from AWhere (a
    // block moves by the blocks inserted or deleted before it); -1 for a newer block.
    int32_t Find(const TZTBlock& ABlock, int32_t AWhere) const;

    bool FTaken = false;
    // The blocks taken, unchanged until Return.
    std::vector<const TZTBlock*> FBlocks;

    // Guarded by FMutex: a block not yet read and not changed is unread; one that
    // changed before it was read is packed.
    std::mutex FMutex;
    bool FCancelled = false;
    std::vector<bool> FUnread;
    std::unordered_map<int32_t, TZTPackedBlock> FPacked;
};

// A snapshot as the writer reads it: blocks are read as the writer gets to them and
// the last two kept, as the writer looks one block ahead.
class TZTSnapshotSource final : public TZTBlockSource {
public:
    explicit TZTSnapshotSource(TZTBlockSnapshot& ASnapshot) : FSnapshot(ASnapshot) {}
    int32_t Count() const override { return FSnapshot.Count(); }
    const TZTBlock& Block(int32_t AIndex) const override;

private:
    TZTBlockSnapshot& FSnapshot;
    // The last two blocks asked for, by the parity of their index.
    mutable std::unique_ptr<TZTBlock> FRead[2];
    mutable int32_t FIndex[2] = {-1, -1};
};
