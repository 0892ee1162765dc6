#include "render/ztlayout.h"

#include <algorithm>
#include <iterator>

#include "render/ztlayout_flow.h"

// ---- TZTMetrics defaults ------------------------------------------------------

bool TZTMetrics::ImageSize(const std::string&, int32_t& AWidth, int32_t& AHeight) const {
    AWidth = 0;
    AHeight = 0;
    return false;
}

std::string TZTMetrics::FieldText(const std::string& AName, bool& AResolved) const {
    AResolved = false;
    return "{{" + AName + "}}";
}

int32_t TZTMetrics::GapMinWidth(const TZTFontSpec& AFont) const {
    return TextWidth("0000000", AFont);
}

// ---- Records --------------------------------------------------------------------

void TZTContainer::Reset() {
    Lines.clear();
    Frags.clear();
    CharCount = 0;
    Height = 0;
}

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
    return std::max(ZTClampCoord(int64_t(FWidth) - 2 * int64_t(FParams.Margin)), 40);
}

int32_t TZTLayout::ContainerX(const TZTContainer& AContainer) const {
    return ZTClampCoord(int64_t(AContainer.Left) + FParams.Margin);
}

int32_t TZTLayout::ContainerY(const TZTBlockLayout& ABlock, const TZTContainer& AContainer) const {
    return ZTClampCoord(int64_t(ABlock.Top) + AContainer.Top);
}

void TZTLayout::Build(const TZTDocument* ADocument, int32_t AWidth) {
    FDocument = ADocument;
    FWidth = AWidth;
    FBlocks.clear();
    if (FDocument && FMetrics) {
        FBlocks.reserve(size_t(FDocument->Count()));
        for (int32_t i = 0; i < FDocument->Count(); ++i) FBlocks.push_back(LayoutBlock(i));
    }
    RecomputeTops(0);
}

void TZTLayout::Rebuild(int32_t AFirst, int32_t AOldCount, int32_t ANewCount) {
    const int64_t count = Count();
    const bool fits = FDocument && FMetrics && AFirst >= 0 && AOldCount >= 0 && ANewCount >= 0 &&
                      int64_t(AFirst) + AOldCount <= count &&
                      count - AOldCount + ANewCount == FDocument->Count();
    if (!fits) {
        Build(FDocument, FWidth);
        return;
    }
    std::vector<std::unique_ptr<TZTBlockLayout>> fresh;
    fresh.reserve(size_t(ANewCount));
    for (int32_t i = AFirst; i < AFirst + ANewCount; ++i) fresh.push_back(LayoutBlock(i));
    const auto first = FBlocks.begin() + AFirst;
    FBlocks.erase(first, first + AOldCount);
    FBlocks.insert(FBlocks.begin() + AFirst, std::make_move_iterator(fresh.begin()),
                   std::make_move_iterator(fresh.end()));
    // The blocks after the range kept their content, but their objects may have
    // moved; only an outline marker can depend on the blocks before it.
    if (FOutlineNumbers) RelayoutChangedMarkers(AFirst + ANewCount);
    RecomputeTops(AFirst);
}

void TZTLayout::RelayoutChangedMarkers(int32_t AFrom) {
    for (int32_t i = AFrom; i < Count(); ++i) {
        const TZTBlock& block = FDocument->Blocks(i);
        if (block.Kind != mbListItem) return;
        if (!block.Ordered) continue;
        int32_t parts = 0;
        if (ListMarkerText(i, parts) != FBlocks[size_t(i)]->MarkerText)
            FBlocks[size_t(i)] = LayoutBlock(i);
    }
}

void TZTLayout::RecomputeTops(int32_t AFrom) {
    const int32_t from = std::clamp(AFrom, 0, Count());
    int64_t y = FParams.Margin;
    if (from > 0) y = int64_t(FBlocks[size_t(from - 1)]->Top) + FBlocks[size_t(from - 1)]->Height;
    for (int32_t i = from; i < Count(); ++i) {
        TZTBlockLayout& b = *FBlocks[size_t(i)];
        b.GapBefore = i == 0 ? 0 : GapBetween(*FBlocks[size_t(i - 1)]->Block, *b.Block);
        y += b.GapBefore;
        b.Top = ZTClampCoord(y);
        y += b.Height;
    }
    FTotalHeight = ZTClampCoord(y + FParams.Margin);
}

int32_t TZTLayout::BlockAtY(int32_t AY) const {
    if (FBlocks.empty()) return -1;
    int32_t lo = 0;
    int32_t hi = Count() - 1;
    while (lo < hi) {
        const int32_t mid = lo + (hi - lo + 1) / 2;
        const TZTBlockLayout& b = *FBlocks[size_t(mid)];
        if (int64_t(AY) < int64_t(b.Top) - b.GapBefore)
            hi = mid - 1;
        else
            lo = mid;
    }
    return lo;
}

int32_t TZTLayout::GapBetween(const TZTBlock& APrev, const TZTBlock& ACur) const {
    if (APrev.Kind == mbListItem && ACur.Kind == mbListItem &&
        (ACur.Level != 0 || APrev.Ordered == ACur.Ordered))
        return FParams.ListGap;
    if (ACur.Kind == mbHeading) return FParams.ParagraphGap + FParams.ParagraphGap / 2;
    return FParams.ParagraphGap;
}

TZTAlign TZTLayout::BlockAlign(const TZTBlock& ABlock) const {
    return FParagraphAlign ? ABlock.Align : maNone;
}

namespace {
TZTFontRole HeadingRole(int32_t ALevel) {
    if (ALevel == 1) return mfrHeading1;
    if (ALevel == 2) return mfrHeading2;
    return mfrHeading3;
}
} // namespace

// ---- One block ------------------------------------------------------------------

std::unique_ptr<TZTBlockLayout> TZTLayout::LayoutBlock(int32_t AIndex) const {
    auto b = std::make_unique<TZTBlockLayout>();
    const TZTBlock& block = FDocument->Blocks(AIndex);
    b->Block = &block;
    b->Reset(ContentWidth());
    switch (block.Kind) {
    case mbParagraph:
    case mbHeading:
    case mbQuote:
    case mbCodeBlock:
        LayoutText(*b, block);
        break;
    case mbListItem:
        LayoutList(*b, AIndex);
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
void TZTLayout::LayoutText(TZTBlockLayout& B, const TZTBlock& ABlock) const {
    const TZTLineFlow flow(*FMetrics, FParams);
    const int32_t cw = B.ContentWidth;
    TZTContainer& c = *B.Containers.emplace_back(std::make_unique<TZTContainer>());
    switch (ABlock.Kind) {
    case mbQuote:
        B.QuoteBar = true;
        B.BarX = 0;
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
        flow.FillContainer(
            c, nullptr, ABlock.Code, true,
            std::max(ZTClampCoord(int64_t(cw) - 2 * int64_t(FParams.CodePadding)), 40), mfrCode,
            false, maNone);
        B.Height = ZTClampCoord(int64_t(c.Height) + 2 * int64_t(FParams.CodePadding));
        break;
    default: {
        const TZTFontRole role = ABlock.Kind == mbHeading ? HeadingRole(ABlock.Level) : mfrNormal;
        flow.FillContainer(c, &ABlock.Runs, {}, false, cw, role, false, BlockAlign(ABlock));
        B.Height = c.Height;
    }
    }
}

void TZTLayout::LayoutList(TZTBlockLayout& B, int32_t AIndex) const {
    const TZTBlock& block = FDocument->Blocks(AIndex);
    const int64_t cw = B.ContentWidth;
    int64_t indent = int64_t(block.Level) * FParams.Indent;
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
        for (int32_t i = 0; i < parts; ++i) widest += "99.";
        column = std::max<int64_t>(column, int64_t(FMetrics->TextWidth(widest, normal)) +
                                               FParams.MarkerGap);
        column = std::max<int64_t>(column, int64_t(FMetrics->TextWidth(B.MarkerText, normal)) +
                                               FParams.MarkerGap);
    }
    B.MarkerWidth = ZTClampCoord(column);
    TZTContainer& c = *B.Containers.emplace_back(std::make_unique<TZTContainer>());
    c.Left = ZTClampCoord(int64_t(B.MarkerX) + B.MarkerWidth);
    const TZTLineFlow flow(*FMetrics, FParams);
    flow.FillContainer(c, &block.Runs, {}, false,
                       std::max(ZTClampCoord(cw - B.MarkerX - B.MarkerWidth), 40), mfrNormal, false,
                       maNone);
    B.Height = c.Height;
    if (c.LineCount() > 0) {
        B.MarkerBaseline = c.Lines[0].Baseline;
        B.MarkerAscent = c.Lines[0].Baseline;
    }
}

std::string TZTLayout::ListMarkerText(int32_t AIndex, int32_t& AParts) const {
    const TZTBlock& item = FDocument->Blocks(AIndex);
    std::string text = std::to_string(item.Number) + ".";
    AParts = 1;
    if (!FOutlineNumbers) return text;
    int32_t level = item.Level;
    for (int32_t i = AIndex - 1; i >= 0 && level > 0; --i) {
        const TZTBlock& b = FDocument->Blocks(i);
        if (b.Kind != mbListItem) break;
        if (b.Level >= level) continue;
        if (!b.Ordered) break;
        text = std::to_string(b.Number) + "." + text;
        ++AParts;
        level = b.Level;
    }
    return text;
}
