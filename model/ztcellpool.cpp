#include "model/ztcellpool.h"

#include <new>

namespace {

constexpr size_t SlabBytes = size_t(64) << 10;

} // namespace

void* ZTCellRefill(TZTCellShared& AShared) {
    {
        const std::lock_guard<std::mutex> lock(AShared.Lock);
        if (AShared.Free) return std::exchange(AShared.Free, nullptr);
    }
    // Cells at multiples of the record's size keep its alignment.
    char* slab = static_cast<char*>(::operator new(SlabBytes));
    void* list = nullptr;
    for (size_t k = SlabBytes / AShared.CellSize; k-- > 0;) {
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
