// Laying out a long document piece by piece: every block starts with an estimated
// height, the blocks where the user looks are laid out first, the rest in slices.
#include <algorithm>

#include "render/ztlayout.h"
#include "render/ztlayout_flow.h"

namespace {

// Bytes of text a run list shows; a non-text run counts as a short word.
int64_t ShownBytes(const TZTRunList& ARuns) {
    int64_t bytes = 0;
    // Counts bytes, not letters, to match the per-byte CharWidth of MeasureEstimate; e.g. runs of
    // 10 and 6 text bytes plus one image give 20.
    for (const auto& run : ARuns) bytes += run->Kind == mrText ? int64_t(run->Text.size()) : 4;
    return bytes;
}

int64_t LinesOf(int64_t ABytes, int32_t ACharWidth, int64_t AWidth) {
    // Ceiling of the text width over the available width, at least one line; e.g. 100 bytes at 7
    // per byte in 300 gives (700 + 299) / 300 = 3.
    return std::max<int64_t>(1, (ABytes * ACharWidth + AWidth - 1) / std::max<int64_t>(AWidth, 1));
}

} // namespace

TZTLayout::TEstimate TZTLayout::MeasureEstimate() const {
    TEstimate e;
    // Average width of a letter in running text, the space included.
    constexpr std::string_view sample = "Der schnelle braune Fuchs springt über den Hund ";
    const TZTFontSpec normal = ZTFontSpec(mfrNormal, false, false, false, false);
    // The sample's width divided by its byte count, the unit ShownBytes counts in, never below 1.
    e.CharWidth = std::max(1, FMetrics->TextWidth(sample, normal) / int32_t(sample.size()));
    for (int32_t role = mfrNormal; role <= mfrCode; ++role) {
        const TZTFontSpec font =
            ZTFontSpec(TZTFontRole(role), false, false, role == mfrCode, false);
        // Each role gets the sum FinishLine gives a real line: ascent plus descent plus LineGap.
        e.LineHeight[role] = FMetrics->Ascent(font) + FMetrics->Descent(font) + FParams.LineGap;
    }
    return e;
}

int32_t TZTLayout::EstimateHeight(const TZTBlock& ABlock, const TEstimate& AEstimate) const {
    const int64_t width = ContentWidth();
    const auto& line = AEstimate.LineHeight;
    switch (ABlock.Kind) {
    case mbHeading: {
        const TZTFontRole role = ZTHeadingRole(ABlock.Level);
        // Headings use twice the average letter width, so they wrap after half as many bytes as a
        // paragraph.
        return ZTClampCoord(LinesOf(ShownBytes(ABlock.Runs), 2 * AEstimate.CharWidth, width) *
                            line[role]);
    }
    case mbCodeBlock: {
        // Code does not wrap in the estimate: one line per newline plus one, with padding above
        // and below.
        const int64_t lines = std::count(ABlock.Code.begin(), ABlock.Code.end(), '\n') + 1;
        return ZTClampCoord(lines * line[mfrCode] + 2 * int64_t(FParams.CodePadding));
    }
    case mbTable: {
        const int64_t row = line[mfrNormal] + 2 * int64_t(FParams.CellPadding);
        return ZTClampCoord(int64_t(ABlock.Rows.size()) * row);
    }
    case mbRule:
        return FParams.RuleHeight;
    case mbQuote:
        return ZTClampCoord(
            LinesOf(ShownBytes(ABlock.Runs), AEstimate.CharWidth, width - FParams.QuoteIndent) *
            line[mfrQuote]);
    case mbListItem:
        // The width shrinks by one Indent per nesting level plus one; at Level 1 and Indent 20 the
        // text gets 40 less.
        return ZTClampCoord(LinesOf(ShownBytes(ABlock.Runs), AEstimate.CharWidth,
                                    width - int64_t(ABlock.Level + 1) * FParams.Indent) *
                            line[mfrNormal]);
    case mbParagraph:
        break;
    }
    return ZTClampCoord(LinesOf(ShownBytes(ABlock.Runs), AEstimate.CharWidth, width) *
                        line[mfrNormal]);
}

void TZTLayout::BuildLazy(const TZTDocument* ADocument, int32_t AWidth) {
    if (!ADocument || !FMetrics) {
        // Without a document or metrics nothing can be estimated or measured, so the whole layout
        // is built at once.
        Build(ADocument, AWidth);
        return;
    }
    FDocument = ADocument;
    FWidth = AWidth;
    FBlocks.clear();
    FGeometry.clear();
    FBlocks.resize(size_t(FDocument->Count()));
    FGeometry.resize(size_t(FDocument->Count()));
    FPendingCount = FDocument->Count();
    FHeldCount = 0;
    FNextPending = 0;
    FStaleFrom = INT32_MAX;
    const TEstimate estimate = MeasureEstimate();
    for (int32_t i = 0; i < FDocument->Count(); ++i) {
        const TZTBlock& block = FDocument->Blocks(i);
        // Every block starts pending with only an estimated height and its gap key.
        FGeometry[size_t(i)] = TGeometry{0, EstimateHeight(block, estimate), 0, GapKeyOf(block)};
    }
    RecomputeTops(0);
}

void TZTLayout::LayOutPending(int32_t AIndex) {
    // The block keeps its estimated top and gap, so other blocks' tops stay as they were until
    // UpdateTops runs.
    const TGeometry placed = FGeometry[size_t(AIndex)];
    SetBlock(AIndex, LayoutBlock(AIndex));
    FGeometry[size_t(AIndex)].Top = placed.Top;
    FGeometry[size_t(AIndex)].GapBefore = placed.GapBefore;
    // FNextPending moves only when its own block was laid out, then skips blocks already laid out.
    if (AIndex == FNextPending)
        while (FNextPending < Count() && !IsPending(FNextPending)) ++FNextPending;
}

bool TZTLayout::EnsureAround(int32_t ABlock, int32_t AAbove, int32_t ABelow) {
    if (Complete() || ABlock < 0 || ABlock >= Count()) return false;
    int32_t first = INT32_MAX, last = -1;
    const auto ensure = [&](int32_t AIndex) {
        if (!IsPending(AIndex)) return;
        LayOutPending(AIndex);
        first = std::min(first, AIndex);
        last = std::max(last, AIndex);
    };
    // Real heights decide how far the walks go, so the range is exact once they stop.
    ensure(ABlock);
    int64_t covered = FGeometry[size_t(ABlock)].Height;
    for (int32_t i = ABlock + 1; i < Count() && covered < ABelow; ++i) {
        ensure(i);
        covered += int64_t(FParams.ParagraphGap) + FGeometry[size_t(i)].Height;
    }
    covered = 0;
    for (int32_t i = ABlock - 1; i >= 0 && covered < AAbove; --i) {
        ensure(i);
        covered += int64_t(FParams.ParagraphGap) + FGeometry[size_t(i)].Height;
    }
    if (last < 0 && FStaleFrom == INT32_MAX) return false;
    UpdateTops(first, last + 1);
    return true;
}

bool TZTLayout::LayoutSlice(const std::function<bool()>& AEnough) {
    if (Complete()) return false;
    const int32_t first = FNextPending;
    int32_t last = first;
    for (int32_t i = first; i < Count(); ++i) {
        if (!IsPending(i)) continue;
        LayOutPending(i);
        last = i;
        // AEnough is asked after each block, so a call with pending blocks lays out at least one.
        if (Complete() || AEnough()) break;
    }
    // One pass over the tops for the whole slice.
    UpdateTops(first, last + 1);
    return !Complete();
}
