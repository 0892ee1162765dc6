// Keys while a gap's value is edited in place, and the keys that open a gap.
#include "control/ztedit.h"
#include "control/ztkeys.h"

// True when the key is consumed; otherwise the main key table and typed text follow.
bool TZTEdit::HandleGapKey(uint16_t AKey, bool AShift, bool ACtrl) {
    if (FReadOnly) return false;
    if (FCore->GapEditor().Active()) {
        const bool Taken = GapKeyDown(AKey, AShift, ACtrl);
        NotifyStateListeners();
        return Taken;
    }
    if (FFormMode) return (AKey == vkTab || AKey == vkReturn) && !ACtrl && GapGoto(AShift);
    TZTPos P;
    const bool Opens = AKey == vkF2 || (AKey == vkReturn && !AShift && !ACtrl);
    return Opens && SelectedGapPos(P) && ActivateGap(P, true, -1);
}

bool TZTEdit::GapKeyDown(uint16_t AKey, bool AShift, bool ACtrl) {
    TZTGapEditor& Gap = FCore->GapEditor();
    if (!Gap.Run()) {
        DeactivateGap();
        return false;
    }
    switch (AKey) {
    case vkBack:
        Gap.Delete(false, ACtrl);
        return true;
    case vkDelete:
        if (AShift && !ACtrl)
            GapCopy(true);
        else
            Gap.Delete(true, ACtrl);
        return true;
    case vkTab:
        if (GapGoto(AShift)) return true;
        // Outside form mode Tab goes on to indent; in form mode it moves the focus on.
        if (!FFormMode) DeactivateGap();
        return false;
    case vkReturn:
        if (!GapGoto(AShift) && !FFormMode) LeaveGap(true);
        return true;
    case vkEscape:
        LeaveGap(true);
        return true;
    case vkHome:
    case vkEnd:
        GapMove(AKey == vkHome ? 0 : Gap.Length(), AShift);
        return true;
    case vkLeft:
    case vkRight:
        return GapArrowKey(AKey == vkLeft ? -1 : 1, AShift, ACtrl);
    case vkUp:
    case vkDown:
        if (FFormMode) return GapGoto(AKey == vkUp), true;
        DeactivateGap();
        return false;
    case vkInsert:
        if (ACtrl) return GapCopy(false), true;
        return AShift && (GapPaste(), true);
    case 'A':
        return ACtrl && !AShift && (SelectAll(), true);
    case 'C':
    case 'X':
        // Ctrl+Shift+C and Ctrl+Shift+X format blocks: swallowed inside a value.
        if (ACtrl && !AShift) GapCopy(AKey == 'X');
        return ACtrl;
    case 'V':
        return ACtrl && (GapPaste(), true);
    case 'Y':
    case 'Z':
    case vkPrior:
    case vkNext:
        return false;
    default:
        // Formatting commands do nothing inside a value.
        return ACtrl;
    }
}

// Arrow keys inside the value; at its edge they go to the neighbouring gap in form
// mode and leave the gap otherwise (false: the document caret moves on).
bool TZTEdit::GapArrowKey(int ADir, bool AShift, bool ACtrl) {
    TZTGapEditor& Gap = FCore->GapEditor();
    if (ACtrl) return GapMove(Gap.WordStep(ADir), AShift), true;
    if (Gap.SelStart() != Gap.SelEnd() && !AShift)
        return GapMove(ADir < 0 ? Gap.SelStart() : Gap.SelEnd(), false), true;
    const bool AtEdge = Gap.Caret() == (ADir < 0 ? 0 : Gap.Length());
    if (!AtEdge) return GapMove(Gap.CharStep(ADir), AShift), true;
    if (AShift) return true;
    if (FFormMode) return GapGoto(ADir < 0), true;
    DeactivateGap();
    return false;
}
