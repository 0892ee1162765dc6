/*
 * Lays out document blocks into TZTBlockLayout records and keeps their vertical placement in
 * FGeometry. Build lays out every block and computes all tops. Rebuild replaces one range after an
 * edit, lets old line flows donate to new blocks, re-lays out ordered list markers that depend on
 * earlier items, and refreshes tops only as far as something changed. Tops live apart from the
 * records, so a tail can be shifted without touching records. Blocks lays out a missing record on
 * demand and widens the stale-top range that UpdateTops folds in later.
 */
#include "render/ztlayout.h"

#include <algorithm>
#include <iterator>

#include "model/ztblockwalk.h"
#include "render/ztlayout_flow.h"

// ---- TZTMetrics defaults ------------------------------------------------------

bool TZTMetrics::ImageSize(const std::string&, int32_t& AWidth, int32_t& AHeight) const {
    // By default no image size is known: 0 x 0 and false.
    AWidth = 0;
    AHeight = 0;
    return false;
}

std::string TZTMetrics::FieldText(const std::string& AName, bool& AResolved) const {
    AResolved = false;
    // By default a field is unresolved and shows its own name in braces: "date" becomes
    // "{{date}}".
    return "{{" + AName + "}}";
}

int32_t TZTMetrics::GapMinWidth(const TZTFontSpec& AFont) const {
    // By default the minimum gap is the width of seven zeros in the given font.
    return TextWidth("0000000", AFont);
}

// ---- Records --------------------------------------------------------------------

void TZTContainer::Reset() {
    Lines.clear();
    Frags.clear();
    LineKeys.clear();
    CharCount = 0;
    Height = 0;
}

// Returns the index of the new line; AddFrag does the same for fragments.
int32_t TZTContainer::AddLine() {
    Lines.emplace_back();
    return LineCount() - 1;
}

int32_t TZTContainer::AddFrag() {
    Frags.emplace_back();
    return FragCount() - 1;
}

void TZTBlockLayout::Reset(int32_t AContentWidth) {
    Containers.clear();
    QuoteBar = false;
    Background = false;
    MarkerKind = mmkNone;
    MarkerText.clear();
    // -1 until a rule block sets RuleY.
    RuleY = -1;
    ColCount = 0;
    RowCount = 0;
    Height = 0;
    ContentWidth = AContentWidth;
}

// ---- Building -------------------------------------------------------------------

TZTLayout::TZTLayout() : FParams(ZTDefaultLayoutParams(100)) {}
TZTLayout::~TZTLayout() = default;

int32_t TZTLayout::ContentWidth() const {
    // Never narrower than 40: a width of 100 with a margin of 40 gives 20, raised to 40.
    return std::max(ZTClampCoord(int64_t(FWidth) - 2 * int64_t(FParams.Margin)), 40);
}

int32_t TZTLayout::ContainerX(const TZTContainer& AContainer) const {
    return ZTClampCoord(int64_t(AContainer.Left) + FParams.Margin);
}

int32_t TZTLayout::ContainerY(const TZTBlockLayout& ABlock, const TZTContainer& AContainer) const {
    return ZTClampCoord(int64_t(ABlock.Top) + AContainer.Top);
}

const TZTBlockLayout& TZTLayout::Blocks(int32_t AIndex) const {
    // A block still pending is laid out when it is first asked for, so that every
    // query is exact where it looks. The blocks after it stay where they are shown
    // until the owner updates the tops and can keep its view in place. A released
    // block comes back as it was.
    if (!FBlocks[size_t(AIndex)]) {
        // Laying out on demand changes the layout from a const query, hence the cast.
        auto& self = const_cast<TZTLayout&>(*this);
        const bool pending = IsPending(AIndex);
        const int32_t height = FGeometry[size_t(AIndex)].Height;
        self.LayOutPending(AIndex);
        // The recorded range starts after AIndex, because it is the blocks below that have stale
        // tops. min and max let repeated queries only widen the range.
        if (pending || FGeometry[size_t(AIndex)].Height != height) {
            self.FStaleFrom = std::min(FStaleFrom, AIndex + 1);
            self.FStaleTo = std::max(FStaleTo, AIndex + 1);
        }
    }
    TZTBlockLayout& b = *FBlocks[size_t(AIndex)];
    // Top and GapBefore are copied in on every access, because ShiftTops and UpdateTops update
    // only FGeometry.
    b.Top = FGeometry[size_t(AIndex)].Top;
    b.GapBefore = FGeometry[size_t(AIndex)].GapBefore;
    return b;
}

void TZTLayout::Build(const TZTDocument* ADocument, int32_t AWidth) {
    FDocument = ADocument;
    FWidth = AWidth;
    FBlocks.clear();
    FGeometry.clear();
    FPendingCount = 0;
    FHeldCount = 0;
    FNextPending = 0;
    // INT32_MAX means no stale range; FStaleTo is read only while FStaleFrom is set.
    FStaleFrom = INT32_MAX;
    if (FDocument && FMetrics) {
        FBlocks.resize(size_t(FDocument->Count()));
        FGeometry.resize(size_t(FDocument->Count()));
        FPendingCount = FDocument->Count();
        for (int32_t i = 0; i < FDocument->Count(); ++i) SetBlock(i, LayoutBlock(i));
    }
    // Runs even without a document, leaving a total height of two margins.
    RecomputeTops(0);
}

void TZTLayout::Rebuild(int32_t AFirst, int32_t AOldCount, int32_t ANewCount) {
    const int64_t count = Count();
    // The edit must lie inside the old block count, and the new count must match the document.
    // Example: 10 blocks, AFirst 3, 2 old, 4 new requires 12 document blocks. Anything else falls
    // back to a full Build.
    const bool fits = FDocument && FMetrics && AFirst >= 0 && AOldCount >= 0 && ANewCount >= 0 &&
                      int64_t(AFirst) + AOldCount <= count &&
                      count - AOldCount + ANewCount == FDocument->Count();
    if (!fits) {
        Build(FDocument, FWidth);
        return;
    }
    // Block indices are about to shift: tops left behind by queries are settled first.
    if (FStaleFrom != INT32_MAX) UpdateTops(FStaleFrom, FStaleTo);
    const ptrdiff_t grow = ptrdiff_t(ANewCount) - AOldCount;
    for (int32_t i = AFirst; i < AFirst + AOldCount; ++i) {
        // Removes the replaced blocks' share of the pending and held counters before their slots
        // are reused.
        FPendingCount -= IsPending(i);
        FHeldCount -= bool(FBlocks[size_t(i)]);
    }
    // The old records are moved out before the vectors change, so DonorsOf can still reach their
    // line flows.
    std::vector<std::unique_ptr<TZTBlockLayout>> replaced(
        std::make_move_iterator(FBlocks.begin() + AFirst),
        std::make_move_iterator(FBlocks.begin() + AFirst + AOldCount));
    FPendingCount += ANewCount;
    // The next-pending scan is pulled back so it restarts no later than the edited range.
    FNextPending = std::min(FNextPending, AFirst);
    if (grow < 0) {
        FBlocks.erase(FBlocks.begin() + AFirst, FBlocks.begin() + AFirst - grow);
        FGeometry.erase(FGeometry.begin() + AFirst, FGeometry.begin() + AFirst - grow);
    } else if (grow > 0) {
        std::vector<std::unique_ptr<TZTBlockLayout>> room(static_cast<size_t>(grow));
        FBlocks.insert(FBlocks.begin() + AFirst, std::make_move_iterator(room.begin()),
                       std::make_move_iterator(room.end()));
        FGeometry.insert(FGeometry.begin() + AFirst, size_t(grow), TGeometry{});
    }
    for (int32_t i = AFirst; i < AFirst + ANewCount; ++i) {
        // The slot is emptied so SetBlock counts the new record as held.
        FBlocks[size_t(i)].reset();
        FGeometry[size_t(i)].Released = false;
        const TZTFlowDonors donors = DonorsOf(replaced, i - AFirst, ANewCount);
        SetBlock(i, LayoutBlock(i, &donors));
    }
    // The blocks after the range kept their content; only an outline marker can
    // depend on the blocks before it.
    int32_t settled = AFirst + ANewCount;
    // RelayoutChangedMarkers returns the index after the last list item whose marker changed,
    // extending the range whose heights may differ.
    if (FOutlineNumbers) settled = RelayoutChangedMarkers(settled);
    UpdateTops(AFirst, settled);
}

void TZTLayout::SetBlock(int32_t AIndex, std::unique_ptr<TZTBlockLayout> ABlock) {
    FPendingCount -= IsPending(AIndex);
    // FHeldCount counts slots that hold a record; replacing an existing record leaves it
    // unchanged.
    FHeldCount += !FBlocks[size_t(AIndex)];
    FGeometry[size_t(AIndex)] = GeometryOf(*ABlock);
    FBlocks[size_t(AIndex)] = std::move(ABlock);
}

TZTLayout::TGeometry TZTLayout::GeometryOf(const TZTBlockLayout& B) const {
    // Top and gap start at 0; UpdateTops sets them.
    return TGeometry{0, B.Height, 0, GapKeyOf(*B.Block)};
}

uint32_t TZTLayout::GapKeyOf(const TZTBlock& ABlock) const {
    // Packs the kind into the low byte, ordered into 0x100 and nested (Level not 0) into 0x200.
    // GapBetween unpacks the key.
    return uint32_t(ABlock.Kind) | (ABlock.Ordered ? 0x100u : 0u) |
           (ABlock.Level != 0 ? 0x200u : 0u);
}

int32_t TZTLayout::RelayoutChangedMarkers(int32_t AFrom) {
    int32_t settled = AFrom;
    for (int32_t i = AFrom; i < Count(); ++i) {
        const TZTBlock& block = FDocument->Blocks(i);
        // Only the run of list items directly after the range is checked; the first other block
        // ends it.
        if (block.Kind != mbListItem) break;
        // A pending item gets its marker when it is laid out; a released one is laid
        // out again, as its marker is not known.
        if (!block.Ordered || IsPending(i)) continue;
        int32_t parts = 0;
        // A record whose marker text is still right is kept, and settled advances only past items
        // that were laid out again.
        if (FBlocks[size_t(i)] && ListMarkerText(i, parts) == FBlocks[size_t(i)]->MarkerText)
            continue;
        SetBlock(i, LayoutBlock(i));
        settled = i + 1;
    }
    return settled;
}

void TZTLayout::RecomputeTops(int32_t AFrom) {
    UpdateTops(AFrom, INT32_MAX);
}

void TZTLayout::UpdateTops(int32_t AFrom, int32_t ASettled) {
    if (FStaleFrom != INT32_MAX) {
        AFrom = std::min(AFrom, FStaleFrom);
        ASettled = std::max(ASettled, FStaleTo);
        FStaleFrom = INT32_MAX;
    }
    const int32_t from = std::clamp(AFrom, 0, Count());
    int64_t y = FParams.Margin;
    // Layout resumes at the bottom of the block before the first one to update.
    if (from > 0) y = int64_t(FGeometry[size_t(from - 1)].Top) + FGeometry[size_t(from - 1)].Height;
    for (size_t i = size_t(from); i < FGeometry.size(); ++i) {
        TGeometry& g = FGeometry[i];
        // The first block gets no gap and sits at the top margin.
        const int32_t gap = i == 0 ? 0 : GapBetween(FGeometry[i - 1].GapKey, g.GapKey);
        y += gap;
        // From here on nothing changed but the place: the tail moves as a whole.
        if (int64_t(i) >= ASettled && gap == g.GapBefore) {
            ShiftTops(i, y - g.Top);
            return;
        }
        g.GapBefore = gap;
        g.Top = ZTClampCoord(y);
        y += g.Height;
    }
    // The total height includes the bottom margin.
    FTotalHeight = ZTClampCoord(y + FParams.Margin);
}

void TZTLayout::ShiftTops(size_t AFrom, int64_t ADelta) {
    if (ADelta == 0) return;
    for (size_t i = AFrom; i < FGeometry.size(); ++i)
        FGeometry[i].Top = ZTClampCoord(FGeometry[i].Top + ADelta);
    // The total height moves with the tail.
    FTotalHeight = ZTClampCoord(FTotalHeight + ADelta);
}

int32_t TZTLayout::BlockAtY(int32_t AY) const {
    if (FGeometry.empty()) return -1;
    int32_t lo = 0;
    int32_t hi = Count() - 1;
    while (lo < hi) {
        // Rounding mid up lets lo = mid make progress. The search finds the last block whose top
        // minus its gap is at most AY, so the gap above a block belongs to that block. A y above
        // the first block gives 0, and one below the last gives the last index.
        const int32_t mid = lo + (hi - lo + 1) / 2;
        const TGeometry& g = FGeometry[size_t(mid)];
        if (int64_t(AY) < int64_t(g.Top) - g.GapBefore)
            hi = mid - 1;
        else
            lo = mid;
    }
    return lo;
}

int32_t TZTLayout::GapBetween(uint32_t APrevKey, uint32_t ACurKey) const {
    const auto kind = [](uint32_t AKey) { return TZTBlockKind(AKey & 0xFF); };
    const auto ordered = [](uint32_t AKey) { return (AKey & 0x100) != 0; };
    const bool nested = (ACurKey & 0x200) != 0;
    // Consecutive list items get ListGap when the current one is nested or both share the same
    // ordered flag. A top-level bullet after a numbered item falls through to ParagraphGap.
    if (kind(APrevKey) == mbListItem && kind(ACurKey) == mbListItem &&
        (nested || ordered(APrevKey) == ordered(ACurKey)))
        return FParams.ListGap;
    // A heading gets HeadingGap whatever comes before it, unless the list rule above applied.
    if (kind(ACurKey) == mbHeading) return FParams.HeadingGap;
    return FParams.ParagraphGap;
}

TZTAlign TZTLayout::BlockAlign(const TZTBlock& ABlock) const {
    // Alignment applies only when FParagraphAlign is set.
    return FParagraphAlign ? ABlock.Align : maNone;
}

TZTFontRole ZTHeadingRole(int32_t ALevel) {
    if (ALevel == 1) return mfrHeading1;
    if (ALevel == 2) return mfrHeading2;
    // Every level other than 1 and 2, including 0, uses the third heading role.
    return mfrHeading3;
}

// ---- One block ------------------------------------------------------------------

// The first new block begins as the first replaced one did, the last new block ends as
// the last replaced one did; where the counts agree, each block replaced its own.
TZTFlowDonors TZTLayout::DonorsOf(std::vector<std::unique_ptr<TZTBlockLayout>>& AOld, int32_t ANew,
                                  int32_t ANewCount) {
    const auto flow = [&](size_t AIndex) -> TZTContainer* {
        const TZTBlockLayout* b = AOld[AIndex].get();
        // A record that does not have exactly one container donates nothing.
        return b && b->Containers.size() == 1 ? b->Containers[0].get() : nullptr;
    };
    TZTFlowDonors d;
    if (AOld.empty()) return d;
    // With equal counts, each new block takes both ends from the old block at the same position.
    if (int32_t(AOld.size()) == ANewCount) {
        d.Head = d.Tail = flow(size_t(ANew));
        return d;
    }
    if (ANew == 0) d.Head = flow(0);
    if (ANew == ANewCount - 1) d.Tail = flow(AOld.size() - 1);
    // Shared is set when a single old block became several new ones.
    d.Shared = AOld.size() == 1 && ANewCount > 1;
    return d;
}

std::unique_ptr<TZTBlockLayout> TZTLayout::LayoutBlock(int32_t AIndex,
                                                       const TZTFlowDonors* ADonors) const {
    // A static empty set lets callers without donors go through the same path.
    static const TZTFlowDonors None;
    const TZTFlowDonors& donors = ADonors ? *ADonors : None;
    auto b = std::make_unique<TZTBlockLayout>();
    const TZTBlock& block = FDocument->Blocks(AIndex);
    b->Block = &block;
    b->Reset(ContentWidth());
    switch (block.Kind) {
    case mbParagraph:
    case mbHeading:
    case mbQuote:
    case mbCodeBlock:
        LayoutText(*b, block, donors);
        break;
    case mbListItem:
        LayoutList(*b, AIndex, donors);
        break;
    case mbTable:
        LayoutTable(*b, block);
        break;
    case mbRule:
        b->Height = FParams.RuleHeight;
        b->RuleY = FParams.RuleHeight / 2;
        break;
    }
    return b;
}

// Paragraphs, headings, quotes and code blocks: one container.
void TZTLayout::LayoutText(TZTBlockLayout& B, const TZTBlock& ABlock,
                           const TZTFlowDonors& ADonors) const {
    const TZTLineFlow flow(*FMetrics, FParams, PreeditIn(ABlock), ADonors);
    const int32_t cw = B.ContentWidth;
    TZTContainer& c = *B.Containers.emplace_back(std::make_unique<TZTContainer>());
    switch (ABlock.Kind) {
    case mbQuote:
        B.QuoteBar = true;
        B.BarX = 0;
        // The bar is a sixth of the quote indent, at least 2: an indent of 24 gives 4.
        B.BarWidth = std::max(FParams.QuoteIndent / 6, 2);
        c.Left = FParams.QuoteIndent;
        flow.FillContainer(c, &ABlock.Runs, {}, false,
                           std::max(ZTClampCoord(int64_t(cw) - FParams.QuoteIndent), 40), mfrQuote,
                           false, BlockAlign(ABlock));
        B.Height = c.Height;
        break;
    case mbCodeBlock:
        B.Background = true;
        c.Left = FParams.CodePadding;
        c.Top = FParams.CodePadding;
        // A code block flows its plain Code text instead of runs, unaligned. It is narrowed by
        // padding on both sides, to no less than 40.
        flow.FillContainer(
            c, nullptr, ABlock.Code, true,
            std::max(ZTClampCoord(int64_t(cw) - 2 * int64_t(FParams.CodePadding)), 40), mfrCode,
            false, maNone);
        // Padding is added above and below the text.
        B.Height = ZTClampCoord(int64_t(c.Height) + 2 * int64_t(FParams.CodePadding));
        break;
    default: {
        const TZTFontRole role = ABlock.Kind == mbHeading ? ZTHeadingRole(ABlock.Level) : mfrNormal;
        flow.FillContainer(c, &ABlock.Runs, {}, false, cw, role, false, BlockAlign(ABlock));
        B.Height = c.Height;
    }
    }
}

void TZTLayout::LayoutList(TZTBlockLayout& B, int32_t AIndex, const TZTFlowDonors& ADonors) const {
    const TZTBlock& block = FDocument->Blocks(AIndex);
    const int64_t cw = B.ContentWidth;
    int64_t indent = int64_t(block.Level) * FParams.Indent;
    // The indent never goes negative and leaves at least 40 plus one Indent for the marker and
    // text. With width 200, Indent 30 and level 8: 240 is cut to 130.
    indent = std::max<int64_t>(std::min(indent, cw - 40 - FParams.Indent), 0);
    B.MarkerX = ZTClampCoord(indent);
    int64_t column = FParams.Indent;
    if (!block.Ordered) {
        B.MarkerKind = mmkBullet;
    } else {
        B.MarkerKind = mmkNumber;
        int32_t parts = 1;
        B.MarkerText = ListMarkerText(AIndex, parts);
        const TZTFontSpec normal = ZTFontSpec(mfrNormal, false, false, false, false);
        std::string widest;
        // The marker column is wide enough for two-digit numbers in every part: "99.99." for two
        // parts. It is widened further if the actual marker is wider.
        for (int32_t i = 0; i < parts; ++i) widest += "99.";
        column = std::max<int64_t>(column, int64_t(FMetrics->TextWidth(widest, normal)) +
                                               FParams.MarkerGap);
        column = std::max<int64_t>(column, int64_t(FMetrics->TextWidth(B.MarkerText, normal)) +
                                               FParams.MarkerGap);
    }
    B.MarkerWidth = ZTClampCoord(column);
    TZTContainer& c = *B.Containers.emplace_back(std::make_unique<TZTContainer>());
    // The text begins after the marker column.
    c.Left = ZTClampCoord(int64_t(B.MarkerX) + B.MarkerWidth);
    const TZTLineFlow flow(*FMetrics, FParams, PreeditIn(block), ADonors);
    flow.FillContainer(c, &block.Runs, {}, false,
                       std::max(ZTClampCoord(cw - B.MarkerX - B.MarkerWidth), 40), mfrNormal, false,
                       maNone);
    B.Height = c.Height;
    // The marker aligns with the first line's baseline. With no lines, these fields keep their
    // defaults.
    if (c.LineCount() > 0) {
        B.MarkerBaseline = c.Lines[0].Baseline;
        B.MarkerAscent = c.Lines[0].Baseline;
    }
}

std::string TZTLayout::ListMarkerText(int32_t AIndex, int32_t& AParts) const {
    const TZTBlock& item = FDocument->Blocks(AIndex);
    AParts = 1;
    // Without outline numbering the marker is "N."; otherwise numbering from the preceding blocks
    // builds the outline and sets AParts.
    if (!FOutlineNumbers) return std::to_string(item.Number) + ".";
    return ZTListNumberingBefore(*FDocument, AIndex).Outline(item.Level, item.Number, AParts);
}
