// What an input method commits: text at the caret, possibly in place of committed
// text around it (Korean syllables, Japanese reconversion, autocorrection).
#include "editing/ztcompose.h"
#include "editing/ztedcore.h"

bool TZTEditCore::CommitComposition(std::string_view AText, int32_t AReplaceStart,
                                    int32_t AReplaceLength) {
    // Each commit is an undo step of its own, never merged with typing around it.
    FNoCoalesce = true;
    if (AReplaceStart == 0 && AReplaceLength <= 0) {
        const bool done = InsertText(AText);
        FNoCoalesce = true;
        return done;
    }
    const bool hadSel = HasSelection();
    // Deleting around a caret that stands in no text deletes nothing and makes no block.
    if (!hadSel && CleanText(AText, false).empty() &&
        (FDoc.Count() == 0 || !BlockHasText(SnapPos(FCaret).Block)))
        return false;
    BeginTx(ukOther, hadSel ? 1 : 0);
    DeleteSelectionInternal();
    PrepareTarget();
    const TZTPos p = FCaret;
    const TZTUtf16Units units = ZTUtf16Units(ContainerText(p));
    const int32_t from = ZTStepUtf16(units, p.Offset, AReplaceStart);
    const int32_t to = ZTStepUtf16(units, from, std::max(AReplaceLength, 0));
    DeleteInContainer(p.Block, p.Cell, from, to);
    SetSel(ZTPos(p.Block, p.Cell, from), ZTPos(p.Block, p.Cell, from));
    const std::string txt = CleanText(AText, FDoc.Blocks(p.Block).Kind == mbTable);
    InsertAtCaret(txt);
    RenumberTx();
    FNextNoCoalesce = true;
    const bool changed = hadSel || from < to || !txt.empty();
    EndTx(changed);
    return changed;
}
