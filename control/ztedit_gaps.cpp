// In-place gap editing as the control drives it, and the form operations.
#include <QGuiApplication>

#include "clipboard/ztclipboard.h"
#include "control/ztedit.h"

// Window activation and menus take and give back the focus without the person
// leaving the control.
bool TZTEdit::FocusBetweenControls(Qt::FocusReason AReason) {
    return AReason != Qt::ActiveWindowFocusReason && AReason != Qt::PopupFocusReason;
}

// Listeners hear of every start, end and selection change of the gap editing: what
// the clipboard commands act on follows it.
bool TZTEdit::ActivateGap(const TZTPos& P, bool ASelectAll, int32_t ACaretIndex) {
    if (FReadOnly || !FCore->GapEditor().Activate(P, ASelectAll, ACaretIndex)) return false;
    RestartBlink();
    update();
    NotifyStateListeners();
    return true;
}

void TZTEdit::DeactivateGap() {
    if (!FCore->GapEditor().Deactivate()) return;
    update();
    NotifyStateListeners();
}

void TZTEdit::LeaveGap(bool AReselect) {
    FCore->GapEditor().Leave(AReselect && !FFormMode);
    update();
    NotifyStateListeners();
}

void TZTEdit::GapMove(int32_t AIndex, bool AExtend) {
    FCore->GapEditor().Move(AIndex, AExtend);
    RestartBlink();
    update();
    NotifyStateListeners();
}

bool TZTEdit::GapGoto(bool ABack) {
    if (FReadOnly || !FCore->GapEditor().Goto(ABack)) return false;
    RestartBlink();
    update();
    return true;
}

bool TZTEdit::GapCopy(bool ACut) {
    TZTGapEditor& Gap = FCore->GapEditor();
    const std::string Text = Gap.SelectedText();
    // Only what reached the clipboard is cut.
    if (Text.empty() || !ZTClipboardPutText(Text)) return false;
    if (!ACut) return true;
    Gap.Insert({});
    AfterOperation();
    return true;
}

bool TZTEdit::GapPaste() {
    std::string Text;
    if (!ZTClipboardGetText(Text) || !FCore->GapEditor().Paste(Text)) return false;
    AfterOperation();
    return true;
}

bool TZTEdit::SelectedGapPos(TZTPos& P) const {
    TZTPos S, E;
    FCore->GetSelection(S, E);
    if (S.Block != E.Block || S.Cell != E.Cell || E.Offset != S.Offset + 1) return false;
    const TZTRun* Run = FCore->ChipRunAt(S);
    if (!Run || Run->Kind != mrGap) return false;
    P = S;
    return true;
}

bool TZTEdit::GapAtPoint(QPoint APoint, TZTPos& P) {
    EnsureLayout();
    TZTRect R;
    if (!FLayout.ChipAt(APoint.x(), APoint.y() + FScrollY, P, R)) return false;
    const TZTRun* Run = FCore->ChipRunAt(P);
    return Run && Run->Kind == mrGap;
}

// Focus that comes from another control in form mode, other than by a click, opens
// the first gap, or with Shift+Tab from the next control the last one. The window
// becoming active again or a menu closing is no such entry.
void TZTEdit::EnterFormGap(Qt::FocusReason AReason) {
    if (!FFormMode || FReadOnly || FCore->GapEditor().Active()) return;
    if (!FocusBetweenControls(AReason) || AReason == Qt::MouseFocusReason ||
        (QGuiApplication::mouseButtons() & Qt::LeftButton))
        return;
    const bool Last = AReason == Qt::BacktabFocusReason;
    const int32_t Count = FCore->GapCount();
    TZTPos P;
    if (Count > 0 && FCore->GapAt(Last ? Count - 1 : 0, P)) ActivateGap(P, true, -1);
    EnsureCaretVisible();
}

// ---- Form operations ----

bool TZTEdit::GapNext() {
    if (FReadOnly) return false;
    const bool Result = GapGoto(false);
    AfterOperation();
    return Result;
}

bool TZTEdit::GapPrevious() {
    if (FReadOnly) return false;
    const bool Result = GapGoto(true);
    AfterOperation();
    return Result;
}

bool TZTEdit::FocusGap(int32_t AIndex) {
    TZTPos P;
    if (FReadOnly || !FCore->GapAt(AIndex, P)) return false;
    ActivateGap(P, true, -1);
    // The person is to type into it next.
    if (!hasFocus() && isVisible() && isEnabled()) setFocus(Qt::OtherFocusReason);
    AfterOperation();
    return FCore->GapEditor().Active();
}

bool TZTEdit::FocusFirstEmptyGap() {
    TZTPosArray Positions;
    TZTRunArray Gaps;
    FCore->CollectGaps(Positions, Gaps);
    int32_t FirstEmpty = -1;
    for (int32_t I = 0; I < int32_t(Gaps.size()); ++I) {
        if (!Gaps[size_t(I)]->Value.empty()) continue;
        if (Gaps[size_t(I)]->Required) return FocusGap(I);
        if (FirstEmpty < 0) FirstEmpty = I;
    }
    return FirstEmpty >= 0 && FocusGap(FirstEmpty);
}

std::string TZTEdit::ActiveGapName() const {
    const TZTRun* Run = FCore->GapEditor().Run();
    return Run ? std::string(Run->Text) : std::string();
}
