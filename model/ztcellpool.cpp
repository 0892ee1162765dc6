#include "model/ztcellpool.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <sys/mman.h>

namespace {

constexpr size_t FirstSlabBytes = size_t(64) << 10;
constexpr size_t HugeSlabBytes = size_t(2) << 20;

// A slab of ABytes; the big ones are aligned huge pages where the system has them,
// so that the first read of a large document does not fault its runs in page by page.
char* NewSlab(size_t ABytes) {
    if (ABytes < HugeSlabBytes) return static_cast<char*>(::operator new(ABytes));
    void* slab = std::aligned_alloc(HugeSlabBytes, ABytes);
    if (!slab) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    ::madvise(slab, ABytes, MADV_HUGEPAGE);
#endif
    return static_cast<char*>(slab);
}

} // namespace

// Slabs grow from 64 KiB to 2 MiB as the cells run out, so that a small document
// stays small.
void* ZTCellRefill(TZTCellShared& AShared, size_t& ANextSlab) {
    {
        const std::lock_guard<std::mutex> lock(AShared.Lock);
        if (AShared.Free) return std::exchange(AShared.Free, nullptr);
    }
    const size_t bytes = std::clamp(ANextSlab, FirstSlabBytes, HugeSlabBytes);
    ANextSlab = bytes * 2;
    // Cells at multiples of the record's size keep its alignment.
    char* slab = NewSlab(bytes);
    void* list = nullptr;
    for (size_t k = bytes / AShared.CellSize; k-- > 0;) {
        void* cell = slab + k * AShared.CellSize;
        *static_cast<void**>(cell) = list;
        list = cell;
    }
    return list;
}

void ZTCellGiveBack(void* AList, TZTCellShared& AShared) {
    void* last = AList;
    while (*static_cast<void**>(last)) last = *static_cast<void**>(last);
    const std::lock_guard<std::mutex> lock(AShared.Lock);
    *static_cast<void**>(last) = AShared.Free;
    AShared.Free = AList;
}
