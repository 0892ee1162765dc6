/*
 * Searches the editor's document for the current pattern in time slices driven by a zero-interval
 * timer, so large texts are counted while the event loop keeps running. SetSearch and Restart
 * clear the matches and start the timer. Each SearchSlice appends the matches of the next blocks
 * in increasing block order, an order the binary searches in Current and Paint depend on. Stepping
 * and replacing first finish the search synchronously through Complete. A document change either
 * restarts the search at once while highlighting is on, or marks the result stale for the next
 * Refresh.
 */
#include "control/ztfinder.h"

#include <algorithm>

#include <QElapsedTimer>
#include <QPainter>

#include "control/ztedit.h"

namespace {

// A slice of the search never takes longer than this, so the view stays fluid.
constexpr qint64 CSliceMs = 8;
// Blocks searched between two looks at the clock.
constexpr int32_t CBlocksPerCheck = 64;

bool Before(const TZTPos& A, const TZTPos& B) {
    return ComparePos(A, B) < 0;
}

} // namespace

TZTFinder::TZTFinder(TZTEdit& AEdit) : FEdit(AEdit) {
    FTimer.setInterval(0);
    connect(&FTimer, &QTimer::timeout, this, &TZTFinder::SearchSlice);
}

TZTFinder::~TZTFinder() = default;

void TZTFinder::SetSearch(const std::string& AText, const TZTSearchOptions& AOptions,
                          bool AInSelection) {
    FText = AText;
    FOptions = AOptions;
    FInSelection = AInSelection;
    if (AInSelection) FEdit.Core().GetSelection(FRangeFrom, FRangeTo);
    Restart();
}

void TZTFinder::SetHighlight(bool AOn) {
    FHighlight = AOn;
    FEdit.update();
}

void TZTFinder::Refresh() {
    if (FStale) Restart();
}

std::string TZTFinder::Error() const {
    // No error is reported for an empty search text.
    return FPattern && !FText.empty() ? FPattern->Error() : std::string();
}

bool TZTFinder::Done() const {
    return !FTimer.isActive();
}

void TZTFinder::Restart() {
    FStale = false;
    FTimer.stop();
    FMatches.clear();
    FNextBlock = FInSelection ? std::max(FRangeFrom.Block, 0) : 0;
    FPattern = std::make_unique<TZTSearchPattern>(FText, FOptions);
    // An invalid pattern never starts the timer, so Done is true at once with no matches, and
    // Error gives the reason.
    if (FPattern->Valid()) FTimer.start();
    FEdit.update();
    if (OnUpdate) OnUpdate();
}

void TZTFinder::SearchSlice() {
    // An empty document gives last = -1, so the loop does not run and the timer stops.
    const int32_t last = FInSelection ? std::min(FRangeTo.Block, FEdit.Document().Count() - 1)
                                      : FEdit.Document().Count() - 1;
    QElapsedTimer clock;
    clock.start();
    const size_t before = FMatches.size();
    // Example: starting at block 0 of 1,000, the batches cover blocks 0..63, then 64..127, and so
    // on. The clock is read only between batches, so a slice can run past 8 ms by one batch.
    while (FNextBlock <= last && clock.elapsed() < CSliceMs) {
        const int32_t to = std::min(last, FNextBlock + CBlocksPerCheck - 1);
        ZTFindInBlocks(FEdit.Core(), *FPattern, FNextBlock, to, FMatches);
        FNextBlock = to + 1;
    }
    // Only the matches added in this slice are filtered. A match that starts before the stored
    // range start or ends after its end is dropped, even when its block lies inside the range.
    if (FInSelection)
        FMatches.erase(std::remove_if(FMatches.begin() + std::ptrdiff_t(before), FMatches.end(),
                                      [this](const TZTMatch& M) {
                                          return Before(M.From, FRangeFrom) ||
                                                 Before(FRangeTo, M.To);
                                      }),
                       FMatches.end());
    if (FNextBlock > last) FTimer.stop();
    FEdit.update();
    if (OnUpdate) OnUpdate();
}

void TZTFinder::Complete() {
    Refresh();
    while (!Done()) SearchSlice();
}

// Returns the 1-based index of the match the selection covers exactly, or 0 when the selection is
// not a match.
int32_t TZTFinder::Current() const {
    TZTPos s, e;
    FEdit.Core().GetSelection(s, e);
    const auto it =
        std::lower_bound(FMatches.begin(), FMatches.end(), s,
                         [](const TZTMatch& M, const TZTPos& P) { return Before(M.From, P); });
    if (it == FMatches.end() || !(it->From == s) || !(it->To == e)) return 0;
    return int32_t(it - FMatches.begin()) + 1;
}

bool TZTFinder::SelectMatch(size_t AIndex) {
    if (AIndex >= FMatches.size()) return false;
    TZTEditCore& core = FEdit.Core();
    core.SetCaret(FMatches[AIndex].From, false);
    core.SetCaret(FMatches[AIndex].To, true);
    FEdit.AfterOperation();
    if (OnUpdate) OnUpdate();
    return true;
}

bool TZTFinder::Next() {
    Complete();
    if (FMatches.empty()) return false;
    TZTPos s, e;
    FEdit.Core().GetSelection(s, e);
    // Picks the first match that starts at or after the selection end; if there is none, it wraps
    // to the first match.
    const auto it = std::find_if(FMatches.begin(), FMatches.end(),
                                 [&](const TZTMatch& M) { return !Before(M.From, e); });
    return SelectMatch(it == FMatches.end() ? 0 : size_t(it - FMatches.begin()));
}

bool TZTFinder::Previous() {
    Complete();
    if (FMatches.empty()) return false;
    TZTPos s, e;
    FEdit.Core().GetSelection(s, e);
    // Picks the last match that ends at or before the selection start; if there is none, it wraps
    // to the last match. A reverse iterator at distance d from rend refers to element d - 1.
    const auto it = std::find_if(FMatches.rbegin(), FMatches.rend(),
                                 [&](const TZTMatch& M) { return !Before(s, M.To); });
    return SelectMatch(it == FMatches.rend() ? FMatches.size() - 1
                                             : size_t(FMatches.rend() - it) - 1);
}

bool TZTFinder::Replace(const std::string& ATemplate) {
    if (FEdit.Locked()) return false;
    Complete();
    const int32_t current = Current();
    // With no match selected, the call only selects the next match and reports whether one was
    // found.
    if (current == 0) return Next();
    const bool replaced =
        FEdit.Core().ReplaceMatch(FMatches[size_t(current - 1)], *FPattern, ATemplate);
    FEdit.AfterOperation();
    // Complete calls Refresh, which reruns the search if the edit marked it stale, before stepping
    // on.
    Complete();
    Next();
    return replaced;
}

int32_t TZTFinder::ReplaceAll(const std::string& ATemplate, int32_t& ASkipped) {
    ASkipped = 0;
    if (FEdit.Locked() || !FPattern || !FPattern->Valid()) return 0;
    // The stored range is selected again before the core's ReplaceAll is asked to work within the
    // selection.
    if (FInSelection) {
        FEdit.Core().SetCaret(FRangeFrom, false);
        FEdit.Core().SetCaret(FRangeTo, true);
    }
    const int32_t n = FEdit.Core().ReplaceAll(*FPattern, ATemplate, FInSelection, ASkipped);
    FEdit.AfterOperation();
    return n;
}

void TZTFinder::DocumentChanged() {
    if (FText.empty()) return;
    // Offsets after the change point are stale; the selection range shifts
    // unpredictably, so a search in the selection falls back to the whole text.
    FInSelection = false;
    // While highlighting is on, the matches are searched again at once; otherwise the search waits
    // for Refresh.
    if (FHighlight) {
        Restart();
        return;
    }
    FTimer.stop();
    FMatches.clear();
    FStale = true;
}

void TZTFinder::Paint(QPainter& APainter, const QRect& AClip) const {
    if (!FHighlight || FMatches.empty()) return;
    const TZTLayout& layout = FEdit.Layout();
    const int32_t top = FEdit.ScrollY() + AClip.top();
    const int32_t first = layout.BlockAtY(top);
    int32_t last = layout.BlockAtY(top + AClip.height());
    // A bottom edge below the last block gives -1, which here means up to the document's last
    // block.
    if (last < 0) last = FEdit.Document().Count() - 1;
    const int32_t current = Current();
    const bool dark = FEdit.ColorScheme() == mcsDark;
    const QColor other = dark ? QColor(255, 210, 0, 70) : QColor(255, 200, 0, 110);
    const QColor strong = dark ? QColor(255, 140, 0, 150) : QColor(255, 120, 0, 150);
    // Starts at the first match in the first visible block and stops after the last visible block;
    // the current match gets the stronger colour.
    auto it = std::lower_bound(FMatches.begin(), FMatches.end(), first,
                               [](const TZTMatch& M, int32_t B) { return M.From.Block < B; });
    for (; it != FMatches.end() && it->From.Block <= last; ++it) {
        const bool isCurrent = int32_t(it - FMatches.begin()) + 1 == current;
        for (const TZTRect& r : layout.SelectionRects(it->From.Block, it->From, it->To))
            APainter.fillRect(
                QRect(r.Left, r.Top - FEdit.ScrollY(), r.Right - r.Left, r.Bottom - r.Top),
                isCurrent ? strong : other);
    }
}
