/*
 * Holds the out-of-line growth of both run strings. Splice is the one change every edit goes
 * through: it checks the new size, regrows when capacity falls short, moves the tail with memmove
 * and stores the size and the terminating zero. Regrow copies the text, zero included, into a new
 * pooled cell before releasing the old one. A compact string on the heap keeps the cell pointer in
 * bytes 0 to 7, the size at 8 and the flagged capacity at 12.
 */
#include "model/ztrunstring.h"

#include "model/ztcellpool.h"

namespace {

constexpr size_t MaxSize = TZTCompactString::max_size();

// The size after a splice, checked before anything changes.
size_t SplicedSize(size_t AOld, size_t ARemove, size_t AInsert) {
    // Subtracting keeps the check from overflowing: with old 10 and remove 3, insert may be at
    // most MaxSize minus 7.
    if (AInsert > MaxSize - (AOld - ARemove)) throw std::length_error("run string too long");
    return AOld - ARemove + AInsert;
}

// Appending doubles the room, as std::string does; a first assignment takes what it needs.
size_t GrownCapacity(size_t ANeeded, size_t AOld) {
    // Needing 20 bytes with capacity 15 gives 30; doubling never passes MaxSize, but a larger need
    // still wins.
    return std::max(ANeeded, std::min(2 * AOld, MaxSize));
}

} // namespace

char* TZTCompactString::Splice(size_t APos, size_t ARemove, size_t AInsert) {
    const size_t old = size();
    const size_t now = SplicedSize(old, ARemove, AInsert);
    if (now > capacity()) Regrow(GrownCapacity(now, capacity()));
    char* text = Data();
    // The ranges overlap, hence memmove; the AInsert bytes at APos are left for the caller to
    // fill.
    std::memmove(text + APos + AInsert, text + APos + ARemove, old - APos - ARemove);
    SetSize(now);
    return text + APos;
}

void TZTCompactString::SetSize(size_t ASize) noexcept {
    // In place, SetInline writes both the length byte and the zero.
    if (!OnHeap()) return SetInline(ASize);
    SetField(SizeAt, uint32_t(ASize));
    HeapData()[ASize] = '\0';
}

void TZTCompactString::Regrow(size_t ACapacity) {
    // Asks for room for the zero too; the pool may round up, and bytes - 1 becomes the capacity so
    // that extra room is used.
    const size_t bytes = ZTShortArrayBytes(ACapacity + 1);
    char* cell = static_cast<char*>(ZTShortArrayAllocate(bytes));
    const std::string_view old = View();
    std::memcpy(cell, old.data(), old.size() + 1);
    const auto size = uint32_t(old.size());
    // Released only after the copy, since View read the old cell; the pointer then overwrites the
    // start of the inline bytes.
    Release();
    std::memcpy(FBytes, &cell, sizeof cell);
    SetField(SizeAt, size);
    // The flag is the capacity's high bit, which lands in byte 15, the byte OnHeap tests.
    SetField(CapacityAt, uint32_t(bytes - 1) | HeapFlag);
}

void TZTCompactString::Release() noexcept {
    // Frees with capacity + 1, the byte count Regrow recorded.
    if (OnHeap()) ZTShortArrayFree(HeapData(), capacity() + 1);
}

char* TZTSparseString::Splice(size_t APos, size_t ARemove, size_t AInsert) {
    const size_t old = size();
    const size_t now = SplicedSize(old, ARemove, AInsert);
    // An emptied string frees its cell and is null again; the shared FEmpty byte is returned
    // because nothing is written when AInsert is 0.
    if (now == 0) {
        Release();
        FCell = nullptr;
        return FEmpty;
    }
    if (now > capacity()) Regrow(GrownCapacity(now, capacity()));
    char* text = Text(FCell);
    std::memmove(text + APos + AInsert, text + APos + ARemove, old - APos - ARemove);
    FCell->Size = uint32_t(now);
    text[now] = '\0';
    return text + APos;
}

void TZTSparseString::Regrow(size_t ACapacity) {
    const size_t bytes = ZTShortArrayBytes(sizeof(TCell) + ACapacity + 1);
    auto* cell = static_cast<TCell*>(ZTShortArrayAllocate(bytes));
    const std::string_view old = View();
    std::memcpy(Text(cell), old.data(), old.size() + 1);
    cell->Size = uint32_t(old.size());
    // Capacity is what the rounded cell holds after the head and the zero.
    cell->Capacity = uint32_t(bytes - sizeof(TCell) - 1);
    Release();
    FCell = cell;
}

void TZTSparseString::Release() noexcept {
    // The size freed matches the size Regrow allocated.
    if (FCell) ZTShortArrayFree(FCell, sizeof(TCell) + FCell->Capacity + 1);
}
