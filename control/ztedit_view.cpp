// Layout validity, the scroll anchor, scrolling and the caret rectangle.
#include <algorithm>

#include <QEvent>
#include <QScrollBar>
#include <QStyle>

#include "control/ztedit.h"
#include "control/ztedit_access.h"
#include "render/qt/ztcanvasmetrics.h"

// Marks the whole layout for a full rebuild on the next EnsureLayout. A pending partial range is
// dropped because the full build covers it.
void TZTEdit::InvalidateLayout() {
    ResetCodeCopy();
    FLayoutValid = false;
    FRangePending = false;
    update();
}

// Records the block at the top of the view and how far into it the view starts, so the next
// EnsureLayout can put the same text back at the top after block heights change. Only the first
// call since the last layout counts. Example: FScrollY 1250 inside a block at Top 1200 gives
// offset 50; if that block moves to 1300, the view returns to 1350.
void TZTEdit::RememberAnchor() {
    if (FAnchorBlock >= 0 || !FLayoutValid || FLayout.Count() == 0) return;
    FAnchorBlock = FLayout.BlockAtY(FScrollY);
    if (FAnchorBlock < 0) return;
    FAnchorOffset = FScrollY - FLayout.Blocks(FAnchorBlock).Top;
}

void TZTEdit::StylesChanged() {
    FMetrics->Reset();
    UpdateReadingMargins();
    RememberAnchor();
    InvalidateLayout();
}

void TZTEdit::ApplyLayoutSettings() {
    FLayout.SetParams(FStyles.Params(logicalDpiY()));
    FLayout.SetOutlineNumbers(FOutlineNumbers);
    FLayout.SetParagraphAlign(FCore->ParagraphAlign());
    FLayout.SetDecimalAlign(FDecimalAlign);
    FLayout.SetDecimalChar(FDecimalSeparator);
}

void TZTEdit::EnsureLayout() {
    QueueLayoutRelease();
    if (FLayoutValid && !FRangePending) {
        EnsureViewLaidOut();
        return;
    }
    const int32_t OldHeight = FLayout.TotalHeight();
    if (FLayoutValid) {
        // Only the blocks the editing core changed since the last layout.
        FRangePending = false;
        FLayout.Rebuild(FPendFirst, FPendOld, FPendNew);
        // A partial rebuild can make the text start or stop needing the scroll bar. That changes
        // the usable width, so the code falls through to a full build.
        const bool NeedBar = ClientHeight() < FLayout.TotalHeight();
        if (NeedBar != ScrollBarVisible()) FLayoutValid = false;
    }
    if (!FLayoutValid) BuildLayout();
    if (FAnchorBlock >= 0 && FAnchorBlock < FLayout.Count())
        FScrollY = FLayout.Blocks(FAnchorBlock).Top + FAnchorOffset;
    FAnchorBlock = -1;
    FScrollY = std::clamp(FScrollY, 0, MaxScroll());
    // FFollowEnd overrides the anchor and puts the view at the very end.
    if (FFollowEnd) {
        FFollowEnd = false;
        FScrollY = MaxScroll();
    }
    EnsureViewLaidOut();
    // Laying out the visible part can change heights, so the position is clamped again afterwards.
    FScrollY = std::clamp(FScrollY, 0, MaxScroll());
    FLayoutValid = true;
    if (OldHeight != FLayout.TotalHeight() || ScrollBarVisible()) UpdateScrollBar();
}

void TZTEdit::BuildLayout() {
    const int32_t W = std::max(ClientWidth(), 20);
    const int32_t NarrowW = std::max(W - ScrollBarWidth(), 20);
    const TZTMeasureFar Far(*FMetrics);
    ApplyLayoutSettings();
    // The result is the layout at the full width, or at the narrower width when the
    // full one does not fit. A long document surely needs the bar, so it starts
    // narrow and a 10 MB text is not laid out twice; the guess is checked.
    const bool GuessBar =
        ScrollBarVisible() || int64_t(FDoc.Count()) * LineStep() > 4 * int64_t(ClientHeight());
    bool NeedBar = false;
    if (GuessBar && WantsLazyLayout()) {
        FLayout.BuildLazy(&FDoc, NarrowW);
        NeedBar = ClientHeight() < FLayout.TotalHeight();
    } else if (GuessBar) {
        FLayout.Build(&FDoc, NarrowW);
        NeedBar = ClientHeight() < FLayout.TotalHeight();
    }
    // This is also reached when the narrow guess turned out to fit. A full-width build that then
    // overflows falls back to the narrow width.
    if (!NeedBar) {
        FLayout.Build(&FDoc, W);
        NeedBar = ClientHeight() < FLayout.TotalHeight();
        if (NeedBar) FLayout.Build(&FDoc, NarrowW);
    }
    if (NeedBar) PlaceScrollBar();
    if (NeedBar != ScrollBarVisible()) FScrollBar->setVisible(NeedBar);
}

bool TZTEdit::ScrollBarVisible() const {
    return !FScrollBar->isHidden();
}

int32_t TZTEdit::ScrollBarWidth() const {
    const int W = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // A style that reports an extent of 7 pixels or less gets 17.
    return W <= 7 ? 17 : W;
}

int32_t TZTEdit::MaxScroll() const {
    return std::max(0, FLayout.TotalHeight() - ClientHeight());
}

int32_t TZTEdit::LineStep() {
    const TZTFontSpec Normal = ZTFontSpec(mfrNormal, false, false, false, false);
    const int32_t Step =
        FMetrics->Ascent(Normal) + FMetrics->Descent(Normal) + FLayout.Params().LineGap;
    // A step below 8 pixels becomes 16.
    return Step < 8 ? 16 : Step;
}

void TZTEdit::PlaceScrollBar() {
    // At the window's edge, also beside a reading column.
    const QRect C = contentsRect().adjusted(0, 0, contentsMargins().right(), 0);
    FScrollBar->setGeometry(C.left() + C.width() - ScrollBarWidth(), C.top(), ScrollBarWidth(),
                            C.height());
}

void TZTEdit::UpdateScrollBar() {
    if (!ScrollBarVisible()) return;
    // The setValue below makes the bar emit its signal, and FSettingBar makes ScrollBarMoved
    // ignore it.
    FSettingBar = true;
    // QScrollBar's range excludes the page, so its maximum is the largest scroll position.
    FScrollBar->setRange(0, MaxScroll());
    FScrollBar->setPageStep(ClientHeight());
    FScrollBar->setSingleStep(LineStep());
    FScrollBar->setValue(FScrollY);
    FSettingBar = false;
}

void TZTEdit::ScrollBarMoved(int AValue) {
    if (FSettingBar) return;
    // The bar's value is clamped too: a stale range must not scroll past the end.
    const int32_t V = std::clamp(int32_t(AValue), 0, MaxScroll());
    if (V == FScrollY) return;
    FScrollY = V;
    ViewScrolled();
    update();
}

void TZTEdit::SetScrollY(int32_t AValue) {
    EnsureLayout();
    AValue = std::max(std::min(AValue, MaxScroll()), 0);
    if (AValue == FScrollY) return;
    FScrollY = AValue;
    UpdateScrollBar();
    ViewScrolled();
    update();
}

bool TZTEdit::IsAtEnd() {
    EnsureLayout();
    return FScrollY >= MaxScroll();
}

TZTPos TZTEdit::PosAt(int32_t X, int32_t Y) {
    EnsureLayout();
    return FLayout.PointToPos(X, Y + FScrollY);
}

QRect TZTEdit::CaretRect() {
    EnsureLayout();
    QRect Gap;
    if (GapCaretRect(Gap) || PreeditCaretRect(Gap)) return Gap;
    int32_t X = 0, Y = 0, H = 0;
    if (!FLayout.PosToPoint(FCore->Caret(), X, Y, H)) {
        X = Y = FLayout.Params().Margin;
        H = LineStep();
    }
    // One pixel wide below 192 dpi and two from 192 dpi. Because of the integer division, 144 dpi
    // gives 1.
    const int32_t W = std::clamp(logicalDpiY() / 96, 1, 2);
    return QRect(X, Y - FScrollY, W, H);
}

void TZTEdit::EnsureCaretVisible() {
    const QRect R = CaretRect();
    const int32_t M = FLayout.Params().Margin;
    const int32_t Bottom = R.top() + R.height();
    struct TFollow {
        bool& Flag;
        ~TFollow() { Flag = false; }
    } Follow{FFollowingCaret = true};
    // Scrolls just far enough that the caret plus one margin is in view: upward when the caret is
    // above the top, downward when it is below the bottom.
    if (R.top() < 0)
        SetScrollY(FScrollY + R.top() - M);
    else if (Bottom > ClientHeight())
        SetScrollY(FScrollY + Bottom + M - ClientHeight());
}

// The layout must be current before the caret rectangle is taken, and the caret is brought into
// view before the change is reported.
void TZTEdit::AfterOperation() {
    EnsureLayout();
    EnsureCaretVisible();
    RestartBlink();
    ReportChange();
    FAccess->Schedule();
}

void TZTEdit::ReportChange() {
    update();
    if (FChangePending) {
        FChangePending = false;
        Changed();
    }
}

void TZTEdit::CoreSelectionChange() {
    CompositionFollowsCaret();
    updateMicroFocus();
    // The remembered goal column is cleared unless FKeepGoal is set.
    if (!FKeepGoal) FGoalX = -1;
    // While a selection is still being made (FSelecting), the primary selection is not scheduled.
    if (FCore->HasSelection() && !FSelecting) SchedulePrimarySelection();
    PopupsFollowSelection();
    RestartBlink();
    update();
    if (OnSelectionChange) OnSelectionChange(*this);
    NotifyStateListeners();
}

void TZTEdit::resizeEvent(QResizeEvent* AEvent) {
    QFrame::resizeEvent(AEvent);
    UpdateReadingMargins();
    PlaceFindBar();
    PlaceScrollBar();
    // The anchor is taken while the old layout is still valid, and only then is the layout
    // discarded; UpdateReadingMargins may already have done both.
    RememberAnchor();
    InvalidateLayout();
}

void TZTEdit::changeEvent(QEvent* AEvent) {
    QFrame::changeEvent(AEvent);
    // The FMetrics check skips a font change that arrives before the metrics exist.
    if (AEvent->type() == QEvent::FontChange && FMetrics) {
        FMetrics->SetBaseFont(font());
        FMetrics->Reset();
        RememberAnchor();
        InvalidateLayout();
    }
}
