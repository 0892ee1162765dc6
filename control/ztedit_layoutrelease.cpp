// A long document keeps the layout only of the blocks around the view and the caret:
// the rest is dropped once more than a few screens' worth is held, and laid out again
// when it is needed. Dropping runs from the event loop, where no caller holds a block
// layout.
#include <QTimer>

#include "control/ztedit.h"

namespace {

// Held block layouts before the far ones go: far more than a screen shows.
constexpr int32_t CHeldBlocks = 1000;

} // namespace

void TZTEdit::QueueLayoutRelease() {
    if (FReleaseQueued || FLayout.HeldCount() <= CHeldBlocks) return;
    FReleaseQueued = true;
    QTimer::singleShot(0, this, [this] {
        FReleaseQueued = false;
        ReleaseFarLayout();
    });
}

void TZTEdit::ReleaseFarLayout() {
    if (!FLayoutValid || FLayout.HeldCount() <= CHeldBlocks) return;
    // What paging and line moves reach from the view and from the caret.
    const int32_t Screen = ClientHeight();
    const int32_t ViewFirst = FLayout.BlockAtY(FScrollY - 2 * Screen);
    const int32_t ViewLast = FLayout.BlockAtY(FScrollY + 3 * Screen);
    const int32_t Caret = std::clamp(FCore->Caret().Block, 0, FLayout.Count() - 1);
    const int32_t CaretY = FLayout.Blocks(Caret).Top;
    const int32_t CaretFirst = FLayout.BlockAtY(CaretY - 2 * Screen);
    const int32_t CaretLast = FLayout.BlockAtY(CaretY + 2 * Screen);
    FLayout.ReleaseUnless([&](int32_t ABlock) {
        return (ABlock >= ViewFirst && ABlock <= ViewLast) ||
               (ABlock >= CaretFirst && ABlock <= CaretLast);
    });
}
