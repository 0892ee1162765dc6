// A long document need not keep the layout of every block: what lies far from where
// the user looks is dropped and laid out again when it is asked for. Only the heights
// and places stay, so that scrolling and the scroll bar stay exact.
#include "render/ztlayout.h"

void TZTLayout::ReleaseUnless(const std::function<bool(int32_t)>& AKeep) {
    for (int32_t i = 0; i < Count() && FHeldCount > 0; ++i) {
        if (!FBlocks[size_t(i)] || AKeep(i)) continue;
        FBlocks[size_t(i)].reset();
        FGeometry[size_t(i)].Released = true;
        --FHeldCount;
    }
}
