// Tab and Shift+Tab in lists (nesting levels) and paragraph alignment. Tab in
// tables moves between cells; see the table commands.
#include <algorithm>

#include "editing/ztedcore.h"

namespace {

bool Alignable(const TZTBlock& ABlock) {
    return ABlock.Kind == mbParagraph || ABlock.Kind == mbHeading || ABlock.Kind == mbQuote;
}

} // namespace

bool TZTEditCore::ListContext(const TZTPos& P) const {
    if (P.Block < 0 || P.Block >= FDoc.Count()) return false;
    const TZTBlockKind kind = FDoc.Blocks(P.Block).Kind;
    return kind == mbListItem || kind == mbTable;
}

bool TZTEditCore::TabHandled() const {
    TZTPos s, e;
    GetSelection(s, e);
    return ListContext(s) || ListContext(e);
}

bool TZTEditCore::IndentTab(bool AShift) {
    if (FDoc.Count() == 0) return false;
    TZTPos s, e;
    GetSelection(s, e);
    s = SnapPos(s);
    e = SnapPos(e);
    switch (FDoc.Blocks(s.Block).Kind) {
    case mbListItem:
        IndentListItems(s, e, AShift);
        return true;
    case mbTable:
        return TabInTable(s, AShift);
    default:
        return false;
    }
}

// An item goes at most one level deeper than the item before it, so the first
// item of a list stays where it is.
bool TZTEditCore::IndentListItems(const TZTPos& S, const TZTPos& E, bool AShift) {
    BeginTx(ukOther, 0);
    // A numbered list nested by the change restarts at 1, also right after the selection.
    const int32_t last = std::min(E.Block + 1, FDoc.Count() - 1);
    TxCover(S.Block, last);
    bool changed = false;
    for (int32_t i = S.Block; i <= E.Block; ++i) {
        TZTBlock& b = FDoc.Blocks(i);
        if (b.Kind != mbListItem) continue;
        const bool prevItem = i > 0 && FDoc.Blocks(i - 1).Kind == mbListItem;
        const int32_t maxLevel = prevItem ? FDoc.Blocks(i - 1).Level + 1 : 0;
        if (AShift ? b.Level <= 0 : b.Level >= maxLevel) continue;
        b.Level += AShift ? -1 : 1;
        changed = true;
    }
    if (changed) {
        for (int32_t i = std::max(S.Block, 1); i <= last; ++i) {
            TZTBlock& b = FDoc.Blocks(i);
            const TZTBlock& prev = FDoc.Blocks(i - 1);
            if (b.Kind == mbListItem && b.Ordered && b.Level > 0 && prev.Kind == mbListItem &&
                prev.Level < b.Level)
                b.Number = 1;
        }
        RenumberTx();
    }
    EndTx(changed);
    return changed;
}

bool TZTEditCore::CanAlignBlock() const {
    if (!FParagraphAlign || FCaret.Block < 0 || FCaret.Block >= FDoc.Count()) return false;
    return Alignable(FDoc.Blocks(FCaret.Block));
}

TZTAlign TZTEditCore::CurrentBlockAlign() const {
    if (!CanAlignBlock()) return maNone;
    const TZTAlign a = FDoc.Blocks(FCaret.Block).Align;
    return a == maLeft ? maNone : a;
}

// Left is the default and is stored as no alignment; alignment is an extension,
// so under StandardOnly it can only be removed.
bool TZTEditCore::SetBlockAlign(TZTAlign AAlign) {
    if (!FParagraphAlign || FDoc.Count() == 0) return false;
    if (AAlign == maLeft) AAlign = maNone;
    if (FStandardOnly && AAlign != maNone) return false;
    BeginTx(ukOther, 0);
    TZTPos s, e;
    GetSelection(s, e);
    bool changed = false;
    for (int32_t i = std::max(s.Block, 0); i <= e.Block && i < FDoc.Count(); ++i) {
        TZTBlock& b = FDoc.Blocks(i);
        if (!Alignable(b) || b.Align == AAlign) continue;
        b.Align = AAlign;
        changed = true;
    }
    EndTx(changed);
    return changed;
}
