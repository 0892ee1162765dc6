// An input method's composition inside the layout. It is spliced into the atoms of
// the container it stands in, so that it is measured and wrapped like the text
// around it; after the lines are broken it is taken out of the character offsets
// again, so that every document position keeps its place and composed text
// counts no characters.
#include <algorithm>

#include "model/zttext.h"
#include "render/ztlayout_flow.h"

namespace {

bool IsText(const TZTAtom& A) {
    return A.Kind == akWord || A.Kind == akSpace || A.Kind == akTab;
}

int32_t CodePoints(std::string_view AText) {
    return ZTClampCoord(ZTUTF8Length(AText));
}

} // namespace

TZTPreeditSplice TZTLayout::PreeditIn(const TZTBlock& ABlock) const {
    const TZTPreedit& p = FPreedit;
    if (!p.Active() || !FDocument || p.Pos.Block >= FDocument->Count() ||
        &FDocument->Blocks(p.Pos.Block) != &ABlock)
        return {};
    const int32_t cols = ABlock.Kind == mbTable ? ZTTableColCount(ABlock) : 0;
    if (cols > 0) return {&p, p.Pos.Cell / cols, p.Pos.Cell % cols};
    return p.Pos.Cell == 0 ? TZTPreeditSplice{&p, 0, 0} : TZTPreeditSplice{};
}

int64_t TZTLayout::PreeditWidthIn(const TZTBlock& ABlock, int32_t ACell, bool ABold) const {
    const TZTPreedit* p = PreeditIn(ABlock).Preedit;
    if (!p || p->ChipIndex >= 0 || p->Pos.Cell != ACell) return 0;
    return FMetrics->TextWidth(p->Text, ZTFontSpec(mfrNormal, ABold, false, false, false));
}

TZTSplicedRange TZTLineFlow::SplicePreedit(const TZTContainer& C, TZTAtoms& AAtoms,
                                           const TZTFontSpec& ABaseFont, int64_t AAtomsAt) const {
    const TZTPreedit* p = FSplice.Preedit;
    if (!p || C.Row != FSplice.Row || C.Col != FSplice.Col) return {};
    const int64_t target = std::max<int64_t>(std::max(p->Pos.Offset, 0) - AAtomsAt, 0);
    int64_t at = 0;
    size_t i = 0;
    while (i < AAtoms.size() && at + AAtoms[i].CharCount <= target) at += AAtoms[i++].CharCount;
    if (p->ChipIndex >= 0) {
        if (i < AAtoms.size() && at == target && AAtoms[i].Kind == akChip && AAtoms[i].ChipGap)
            SpliceIntoChip(AAtoms[i], *p);
        return {};
    }
    if (i < AAtoms.size() && at < target) {
        SplitAtom(AAtoms, i, int32_t(target - at));
        at = target;
        ++i;
    }
    // The composition takes the style of the text it continues, as typing would.
    const TZTAtom* style = nullptr;
    if (i > 0 && IsText(AAtoms[i - 1]))
        style = &AAtoms[i - 1];
    else if (i < AAtoms.size() && IsText(AAtoms[i]))
        style = &AAtoms[i];
    static const std::string NoUrl;
    TZTAtoms composed;
    AddText(p->Text, style ? style->Font : ABaseFont, ABaseFont, style && style->Strike, false,
            NoUrl, composed);
    int32_t count = 0;
    for (TZTAtom& a : composed) {
        a.Preedit = true;
        count += a.CharCount;
    }
    AAtoms.insert(AAtoms.begin() + std::ptrdiff_t(i), std::make_move_iterator(composed.begin()),
                  std::make_move_iterator(composed.end()));
    return {ZTClampCoord(at), count};
}

// A gap being edited shows its value with the composition inside; an empty gap's
// label gives way to it.
void TZTLineFlow::SpliceIntoChip(TZTAtom& AChip, const TZTPreedit& APreedit) const {
    if (!AChip.ChipFilled) AChip.Text.clear();
    const int32_t index = std::clamp(APreedit.ChipIndex, 0, CodePoints(AChip.Text));
    AChip.Text.insert(size_t(ZTUTF8Offset(AChip.Text, index)), APreedit.Text);
    AChip.ChipFilled = true;
    const int64_t caption = std::max<int64_t>(FMetrics.TextWidth(AChip.Text, AChip.Font),
                                              FMetrics.GapMinWidth(AChip.Font));
    AChip.Width = ZTClampCoord(caption + 2 * int64_t(FParams.ImagePad));
}

void TZTLineFlow::UnsplicePreedit(TZTContainer& C, TZTSplicedRange ARange) {
    if (ARange.Count <= 0) return;
    const int32_t from = ARange.At;
    const int32_t to = ARange.At + ARange.Count;
    const auto map = [&](int32_t AOffset) {
        return AOffset <= from ? AOffset : AOffset >= to ? AOffset - ARange.Count : from;
    };
    for (TZTLine& line : C.Lines) {
        const int32_t end = map(line.CharStart + line.CharCount);
        line.CharStart = map(line.CharStart);
        line.CharCount = end - line.CharStart;
        line.CaretEnd = map(line.CaretEnd);
    }
    for (TZTFragment& f : C.Frags) {
        const int32_t start = f.CharStart;
        const int32_t end = f.CharStart + f.CharCount;
        if (f.CharCount > 0 && start >= from && end <= to) {
            f.PreeditStart = start - from;
            f.CharStart = from;
            f.CharCount = 0;
            continue;
        }
        f.CharStart = map(start);
        f.CharCount = map(end) - f.CharStart;
    }
    C.CharCount = map(C.CharCount);
}

bool TZTLayout::PreeditCaret(int32_t& AX, int32_t& AY, int32_t& AHeight) const {
    const TZTPreedit& p = FPreedit;
    const TZTContainer* c = p.Active() && p.ChipIndex < 0 ? ContainerOf(p.Pos) : nullptr;
    if (!c || c->LineCount() == 0) return false;
    const int32_t cursor = std::clamp(p.Cursor, 0, CodePoints(p.Text));
    // The composition ends on the line holding its position and may start lines earlier.
    int32_t li = FindLineIndex(*c, p.Pos.Offset);
    while (li > 0 &&
           c->Lines[size_t(li - 1)].CharStart + c->Lines[size_t(li - 1)].CharCount >= p.Pos.Offset)
        --li;
    const TZTLine* line = nullptr;
    const TZTFragment* frag = nullptr;
    for (; li < c->LineCount() && c->Lines[size_t(li)].CharStart <= p.Pos.Offset; ++li) {
        const TZTLine& l = c->Lines[size_t(li)];
        for (int32_t k = l.FirstFrag; k < l.FirstFrag + l.FragCount; ++k) {
            const TZTFragment& f = c->Frags[size_t(k)];
            if (f.PreeditStart < 0 || cursor < f.PreeditStart) continue;
            const int32_t end = f.PreeditStart + CodePoints(f.Text);
            if (cursor > end) continue;
            line = &l;
            frag = &f;
            // A caret between two pieces stands at the start of the later one.
            if (cursor < end) break;
        }
        if (frag && cursor < frag->PreeditStart + CodePoints(frag->Text)) break;
    }
    if (!frag) return false;
    AX = ZTClampCoord(int64_t(ContainerX(*c)) + frag->X +
                      PrefixWidth(*frag, cursor - frag->PreeditStart));
    AY = ZTClampCoord(int64_t(ContainerY(Blocks(p.Pos.Block), *c)) + line->Y);
    AHeight = line->Height;
    return true;
}
