#pragma once
// Fixed-size cells for the model's most numerous records, runs, blocks, table cells,
// the short arrays that list a block's runs and the longer texts of runs: a 10 MB
// document holds hundreds of thousands of them, and taking each from the general
// heap and giving it back one by one was a third of reading and dropping a document.
//
// Each thread hands out cells from its own free list, with no lock; a cell freed
// on another thread joins that thread's list. Cells come from slabs, 64 KiB at
// first and up to 2 MiB huge pages for a large document, kept for the life of the
// process (a document read again reuses them); a thread that ends gives its free
// cells to the shared list the others refill from. Slabs grow per thread, so that
// a worker that needs a few records at a time (the journal's writer) holds a few
// small slabs, not a huge page of every kind. Builds with AddressSanitizer
// use the general heap, so it still sees every cell.
#include <cstddef>
#include <mutex>
#include <utility>

struct TZTCellShared {
    std::mutex Lock;
    void* Free = nullptr;
    size_t CellSize = 0;
};
// A list of free cells: the ones other threads gave back, or a new slab cut up.
// ANextSlab is the calling thread's size of its next slab.
void* ZTCellRefill(TZTCellShared& AShared, size_t& ANextSlab);
// Puts a thread's free list on the shared one.
void ZTCellGiveBack(void* AList, TZTCellShared& AShared);

// Whether records come from pools.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool ZT_CELL_POOLS = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool ZT_CELL_POOLS = false;
#else
constexpr bool ZT_CELL_POOLS = true;
#endif
#else
constexpr bool ZT_CELL_POOLS = true;
#endif

// Cells the size of T; the record's own operator new and delete call these.
template <typename T> class TZTCellPool {
public:
    static void* Allocate() {
        if (!FLocal.Free) {
            FLocal.Free = ZTCellRefill(Shared(), FLocal.NextSlab);
            FGiveBack.Armed = true; // makes sure the thread's exit gives the list back
        }
        void* cell = FLocal.Free;
        FLocal.Free = *static_cast<void**>(cell);
        return cell;
    }
    static void Free(void* ACell) {
        *static_cast<void**>(ACell) = FLocal.Free;
        FLocal.Free = ACell;
    }

private:
    static TZTCellShared& Shared() {
        static TZTCellShared shared{{}, nullptr, sizeof(T)};
        return shared;
    }
    // Trivially destructible, so it stays usable while the thread's other objects
    // (the reader's scratch stores among them) are destroyed.
    struct TLocal {
        void* Free = nullptr;
        size_t NextSlab = 0; // bytes of the thread's next slab
    };
    struct TGiveBack {
        bool Armed = false;
        ~TGiveBack() {
            if (FLocal.Free) ZTCellGiveBack(std::exchange(FLocal.Free, nullptr), Shared());
        }
    };
    static inline thread_local TLocal FLocal;
    static inline thread_local TGiveBack FGiveBack;
};

// A cell of N bytes, for pools that are not one record's.
template <size_t N> struct TZTCellBytes { alignas(16) unsigned char Bytes[N]; };

// Short byte arrays from pools of 16 to 128 bytes (rounded up to the next of
// 16, 32, 48, 64, 96, 128), longer ones from the heap. ZTShortArrayBytes tells
// how many bytes a request gets; an array is given back with the size it was
// asked for or the size it got.
constexpr size_t ZTShortArrayBytes(size_t ABytes) {
    if (!ZT_CELL_POOLS || ABytes > 128) return ABytes;
    if (ABytes <= 64) return ABytes <= 16 ? 16 : (ABytes + 15) & ~size_t(15);
    return ABytes <= 96 ? 96 : 128;
}

inline void* ZTShortArrayAllocate(size_t ABytes) {
    if (!ZT_CELL_POOLS || ABytes > 128) return ::operator new(ABytes);
    if (ABytes <= 16) return TZTCellPool<TZTCellBytes<16>>::Allocate();
    if (ABytes <= 32) return TZTCellPool<TZTCellBytes<32>>::Allocate();
    if (ABytes <= 48) return TZTCellPool<TZTCellBytes<48>>::Allocate();
    if (ABytes <= 64) return TZTCellPool<TZTCellBytes<64>>::Allocate();
    if (ABytes <= 96) return TZTCellPool<TZTCellBytes<96>>::Allocate();
    return TZTCellPool<TZTCellBytes<128>>::Allocate();
}

inline void ZTShortArrayFree(void* AArray, size_t ABytes) {
    if (!ZT_CELL_POOLS || ABytes > 128) return ::operator delete(AArray);
    if (ABytes <= 16) return TZTCellPool<TZTCellBytes<16>>::Free(AArray);
    if (ABytes <= 32) return TZTCellPool<TZTCellBytes<32>>::Free(AArray);
    if (ABytes <= 48) return TZTCellPool<TZTCellBytes<48>>::Free(AArray);
    if (ABytes <= 64) return TZTCellPool<TZTCellBytes<64>>::Free(AArray);
    if (ABytes <= 96) return TZTCellPool<TZTCellBytes<96>>::Free(AArray);
    TZTCellPool<TZTCellBytes<128>>::Free(AArray);
}

// A standard allocator that takes its arrays from ZTShortArrayAllocate.
template <typename T> class TZTShortArrayAllocator {
public:
    using value_type = T;

    TZTShortArrayAllocator() = default;
    template <typename U> TZTShortArrayAllocator(const TZTShortArrayAllocator<U>&) {}

    T* allocate(size_t ACount) { return static_cast<T*>(ZTShortArrayAllocate(ACount * sizeof(T))); }
    void deallocate(T* AArray, size_t ACount) { ZTShortArrayFree(AArray, ACount * sizeof(T)); }

    friend bool operator==(const TZTShortArrayAllocator&, const TZTShortArrayAllocator&) {
        return true;
    }
};
