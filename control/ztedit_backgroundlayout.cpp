// A long document is laid out piece by piece: the view and the caret's surroundings
// at once, the rest in slices of at most a few milliseconds while the event loop is
// idle. Blocks not yet laid out have estimated heights; whenever real heights replace
// estimates above the view, the scroll position moves with them so that the visible
// text stays where it is and only the scroll bar settles.
#include <algorithm>
#include <chrono>

#include <QScrollBar>
#include <QTimer>

#include "control/ztedit.h"
#include "render/qt/ztcanvasmetrics.h"

namespace {

// Documents with fewer blocks are laid out at once.
constexpr int32_t CLazyLayoutBlocks = 2000;
// One slice leaves room within a frame for a key, its paint and the other idle work
// of the same pass of the event loop (the recovery journal's copy, spell checking).
constexpr std::chrono::microseconds CSliceBudget(5000);

} // namespace

bool TZTEdit::WantsLazyLayout() const {
    return FDoc.Count() > CLazyLayoutBlocks;
}

bool TZTEdit::LayoutPending() const {
    return FLayoutValid && !FLayout.Complete();
}

void TZTEdit::LayOutKeepingView(const std::function<void()>& AWork) {
    const int32_t Anchor = FLayout.BlockAtY(FScrollY);
    const int32_t Before = Anchor >= 0 ? FLayout.Blocks(Anchor).Top : 0;
    AWork();
    if (Anchor >= 0) FScrollY += FLayout.Blocks(Anchor).Top - Before;
}

void TZTEdit::EnsureViewLaidOut() {
    if (FLayout.Complete()) return;
    // A view at the end stays at the end; real heights may uncover more blocks above.
    const bool AtEnd = FScrollY > 0 && FScrollY >= MaxScroll();
    for (int Round = 0; Round < 4; ++Round) {
        bool Changed = false;
        LayOutKeepingView([&] {
            const int32_t Screen = ClientHeight();
            const int32_t Top = FLayout.BlockAtY(FScrollY);
            if (Top >= 0)
                Changed =
                    FLayout.EnsureAround(Top, 0, FScrollY - FLayout.Blocks(Top).Top + 2 * Screen);
            // Paging and line moves from the caret land on exact lines.
            Changed |= FLayout.EnsureAround(FCore->Caret().Block, 2 * Screen, 2 * Screen);
        });
        FScrollY = AtEnd ? MaxScroll() : std::clamp(FScrollY, 0, MaxScroll());
        if (!Changed) break;
        UpdateScrollBar();
    }
    if (!FLayoutTimer) {
        FLayoutTimer = new QTimer(this);
        FLayoutTimer->setInterval(0);
        connect(FLayoutTimer, &QTimer::timeout, this, [this] { BackgroundLayoutTick(); });
    }
    if (!FLayout.Complete() && !FLayoutTimer->isActive()) FLayoutTimer->start();
}

void TZTEdit::BackgroundLayoutTick() {
    EnsureLayout();
    if (FLayout.Complete()) {
        FLayoutTimer->stop();
        return;
    }
    using TClock = std::chrono::steady_clock;
    const TClock::time_point Start = TClock::now();
    const TClock::time_point Deadline = Start + CSliceBudget;
    TClock::time_point Last = Start;
    TClock::duration Longest{};
    // Blocks near each other cost alike: the slice ends before a block that would
    // likely end past the budget, not after it.
    const auto Enough = [&] {
        const TClock::time_point Now = TClock::now();
        Longest = std::max(Longest, Now - Last);
        Last = Now;
        return Now + Longest >= Deadline;
    };
    {
        const TZTMeasureFar Far(*FMetrics);
        LayOutKeepingView([&] { FLayout.LayoutSlice(Enough); });
    }
    const int32_t Clamped = std::clamp(FScrollY, 0, MaxScroll());
    if (Clamped != FScrollY) {
        FScrollY = Clamped;
        update();
    }
    UpdateScrollBar();
    if (!FLayout.Complete()) return;
    FLayoutTimer->stop();
    // The estimate decided whether the scroll bar is needed; the real height decides now.
    if ((ClientHeight() < FLayout.TotalHeight()) != ScrollBarVisible()) {
        RememberAnchor();
        InvalidateLayout();
    }
}
