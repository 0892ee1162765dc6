// Keys, typed text and caret movement by lines and pages.
#include <QKeyEvent>

#include "assist/qt/ztemojipopup.h"
#include "control/ztcommands.h"
#include "control/ztedit.h"
#include "control/ztkeys.h"

namespace {

// Shift may be held, since Shift+Tab can arrive as Backtab or as Tab with Shift.
bool IsTabKey(const QKeyEvent* AEvent) {
    return (AEvent->key() == Qt::Key_Tab || AEvent->key() == Qt::Key_Backtab) &&
           !(AEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

// Only Shift and Ctrl reach the key map; Alt is not represented.
TZTKeyModifier Modifiers(bool AShift, bool ACtrl) {
    return TZTKeyModifier((AShift ? kmShift : kmNone) | (ACtrl ? kmCtrl : kmNone));
}

// These are the keys HandleZoomKey acts on with Ctrl, so KeyTableApplies can claim them before
// window shortcuts do.
bool IsZoomKey(uint16_t AKey) {
    return AKey == vkNumpad0 || AKey == vkAdd || AKey == vkOemPlus || AKey == vkSubtract ||
           AKey == vkOemMinus;
}

} // namespace

bool TZTEdit::event(QEvent* AEvent) {
    if (AEvent->type() == QEvent::KeyPress) {
        // Qt moves the focus on Tab before keyPressEvent; keep Tab when it indents.
        auto* Key = static_cast<QKeyEvent*>(AEvent);
        const bool Back = Key->key() == Qt::Key_Backtab || (Key->modifiers() & Qt::ShiftModifier);
        // An open list picks with Tab.
        if (IsTabKey(Key) && (TabWanted(Back) || SnippetListVisible() || EmojiSuggestVisible())) {
            // Sending the key straight to keyPressEvent and returning true keeps QFrame::event
            // from moving the focus away.
            keyPressEvent(Key);
            return true;
        }
    } else if (AEvent->type() == QEvent::ShortcutOverride) {
        // The editor's own keys win over window shortcuts; other shortcuts still work.
        auto* Key = static_cast<QKeyEvent*>(AEvent);
        // Accepting ShortcutOverride makes Qt deliver the key as a KeyPress here instead of firing
        // a shortcut. Escape is claimed only while a popup is open.
        if (KeyTableApplies(ZTVirtualKey(Key), Key->modifiers()) ||
            (Key->key() == Qt::Key_Escape && AnyPopupOpen())) {
            AEvent->accept();
            return true;
        }
    }
    return QFrame::event(AEvent);
}

// This mirrors what keyPressEvent can act on: the navigation and editing keys, key help, Ctrl zoom
// keys, and bound keys other than key-help bindings.
bool TZTEdit::KeyTableApplies(uint16_t AKey, Qt::KeyboardModifiers AModifiers) const {
    const bool Ctrl = ZTCtrlOnly(AModifiers);
    switch (AKey) {
    case vkBack:
    case vkDelete:
    case vkInsert:
    case vkPrior:
    case vkNext:
    case vkEnd:
    case vkHome:
    case vkLeft:
    case vkRight:
    case vkUp:
    case vkDown:
    case vkReturn:
        return true;
    default:
        break;
    }
    if (KeyHelpKey(AKey, AModifiers)) return true;
    if (Ctrl && IsZoomKey(AKey)) return true;
    const TZTKeyBinding* B =
        ZTFindKeyBinding(AKey, Modifiers(AModifiers & Qt::ShiftModifier, Ctrl));
    return B && B->Need != knKeyHelp;
}

void TZTEdit::keyPressEvent(QKeyEvent* AEvent) {
    // A key the input method let through ends its composition first.
    FinishComposition();
    const uint16_t Key = ZTVirtualKey(AEvent);
    // Order matters: open popups see the key first, then the handler chain, then printable text.
    // Anything left goes to QFrame.
    if (PopupsTakeKey(AEvent->key(), Key, AEvent->modifiers()) ||
        (Key != vkNone && HandleKey(Key, AEvent->modifiers()))) {
        AEvent->accept();
        AfterOperation();
        return;
    }
    const QString Text = AEvent->text();
    if (!Text.isEmpty() && !ZTCtrlOnly(AEvent->modifiers()) && TypingAllowed()) {
        const std::string Utf8 = Text.toStdString();
        // Control characters such as "\t", "\r" or backspace text are not typed. UTF-8 lead bytes
        // of non-ASCII characters are above 127 and pass.
        if (uint8_t(Utf8[0]) > 31 && uint8_t(Utf8[0]) != 127) {
            AEvent->accept();
            TypeText(Text);
            return;
        }
    }
    QFrame::keyPressEvent(AEvent);
}

void TZTEdit::TypeText(const QString& AText) {
    const std::string Utf8 = AText.toStdString();
    if (Utf8.empty() || uint8_t(Utf8[0]) <= 31 || uint8_t(Utf8[0]) == 127 || !TypingAllowed())
        return;
    if (EmojiPickerVisible() && FEmojiPopup->HandleChar(Utf8)) return;
    // While a gap is edited, text goes into its value, not into the document.
    if (GapEditing()) {
        FCore->GapEditor().Insert(Utf8);
        AfterOperation();
        return;
    }
    // Only typed text may open the emoji suggestions.
    struct TTyping {
        bool& Flag;
        ~TTyping() { Flag = false; }
    } Typing{FSugTyped = true};
    FCore->InsertText(Utf8);
    AfterOperation();
}

// F1 without any modifier, or Ctrl with the "#" key.
bool TZTEdit::KeyHelpKey(uint16_t AKey, Qt::KeyboardModifiers AModifiers) const {
    if (!FKeyHelp) return false;
    const Qt::KeyboardModifiers Held =
        AModifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return (AKey == vkF1 && Held == Qt::NoModifier) || (AKey == vkOemHash && ZTCtrlOnly(Held));
}

bool TZTEdit::HandleKey(uint16_t AKey, Qt::KeyboardModifiers AModifiers) {
    EnsureLayout();
    const bool Shift = AModifiers & Qt::ShiftModifier;
    const bool Ctrl = ZTCtrlOnly(AModifiers);
    // The first handler that returns true wins: a gap being edited takes arrows and Return before
    // the key map or plain editing sees them.
    return HandleGapKey(AKey, Shift, Ctrl) || HandleBoundKey(AKey, Shift, Ctrl) ||
           HandleEditKey(AKey, Shift, Ctrl) || HandleZoomKey(AKey, Ctrl);
}

// A key of the key map runs its command when the binding's condition holds.
bool TZTEdit::HandleBoundKey(uint16_t AKey, bool AShift, bool ACtrl) {
    const TZTKeyBinding* B = ZTFindKeyBinding(AKey, Modifiers(AShift, ACtrl));
    if (!B) return false;
    switch (B->Need) {
    case knAlways:
        break;
    case knEdit:
        if (Locked()) return false;
        break;
    case knTable:
        if (Locked() || !FCore->CaretInTable()) return false;
        break;
    case knKeyHelp:
        // Key-help bindings never run from here.
        return false;
    }
    return ExecCommand(B->Command);
}

bool TZTEdit::HandleEditKey(uint16_t AKey, bool AShift, bool ACtrl) {
    switch (AKey) {
    case vkBack:
        // When locked, this returns false so the key passes on; otherwise the comma expression
        // yields true after the call.
        return !Locked() && (FCore->Backspace(ACtrl), true);
    case vkTab:
        // When the core doesn't handle Tab, false lets QFrame move the focus.
        return !Locked() && FCore->TabHandled() && (FCore->IndentTab(AShift), true);
    case vkReturn:
        // Shift+Return inserts a line break, and plain Return inserts a new paragraph.
        if (Locked() || !EnterWanted(AShift)) return false;
        if (AShift)
            FCore->InsertLineBreak();
        else
            FCore->InsertEnter();
        return true;
    case vkPrior:
    case vkNext:
        // Movement keys work even when locked, since they don't change the text.
        MovePage(AKey == vkPrior ? -1 : 1, AShift);
        return true;
    case vkEnd:
    case vkHome:
        if (ACtrl)
            FCore->MoveDocument(AKey == vkEnd, AShift);
        else
            MoveLineEdge(AKey == vkEnd, AShift);
        return true;
    case vkLeft:
    case vkRight:
        if (ACtrl)
            FCore->MoveWord(AKey == vkLeft ? -1 : 1, AShift);
        else
            FCore->MoveChar(AKey == vkLeft ? -1 : 1, AShift);
        return true;
    case vkUp:
    case vkDown:
        MoveVertical(AKey == vkUp ? -1 : 1, AShift);
        return true;
    case vkDelete:
        if (Locked()) return false;
        FCore->DeleteForward(ACtrl);
        return true;
    default:
        return false;
    }
}

// Ctrl with plus, minus or keypad 0 zooms; in a table Ctrl+Shift+plus and minus were
// already taken by the key map.
bool TZTEdit::HandleZoomKey(uint16_t AKey, bool ACtrl) {
    if (!ACtrl) return false;
    switch (AKey) {
    case vkNumpad0:
        return ResetZoom(), true;
    case vkAdd:
    case vkOemPlus:
        return ZoomIn(), true;
    case vkSubtract:
    case vkOemMinus:
        return ZoomOut(), true;
    default:
        return false;
    }
}

// In form mode Tab moves from gap to gap and, after the last, on to the next control.
bool TZTEdit::TabWanted(bool ABack) const {
    // True keeps Tab in the control. In form mode that needs a gap to go to, so after the last gap
    // the focus moves on.
    if (FReadOnly) return false;
    TZTPos Target;
    const bool HasTarget = FCore->GapEditor().TabTarget(ABack, Target);
    if (FFormMode) return HasTarget;
    return (FCore->GapEditor().Active() && HasTarget) || FCore->TabHandled();
}

bool TZTEdit::EnterWanted(bool ABack) const {
    if (FReadOnly) return false;
    TZTPos Target;
    // In form mode with no gap open, Return is wanted only when a gap can be reached.
    if (FFormMode && !FCore->GapEditor().Active())
        return FCore->GapEditor().TabTarget(ABack, Target);
    return true;
}

// ---- Caret movement ----

void TZTEdit::MoveVertical(int ADir, bool AExtend) {
    // FGoalX keeps the x across successive vertical moves. It is taken from the caret on the first
    // move, or from the margin if the caret has no point. FKeepGoal is raised only around
    // SetCaret.
    EnsureLayout();
    const TZTPos C = FCore->Caret();
    if (FGoalX < 0) {
        int32_t X = 0, Y = 0, H = 0;
        FGoalX = FLayout.PosToPoint(C, X, Y, H) ? X : FLayout.Params().Margin;
    }
    TZTPos N = C;
    // With no line in that direction, the caret goes to the start of the current line (up) or its
    // end (down).
    if (!FLayout.MoveLine(C, ADir, FGoalX, N))
        N.Offset = ADir < 0 ? FLayout.LineStartOffset(C) : FLayout.LineEndOffset(C);
    FKeepGoal = true;
    FCore->SetCaret(N, AExtend);
    FKeepGoal = false;
}

void TZTEdit::MovePage(int ADir, bool AExtend) {
    EnsureLayout();
    // A page is 90% of the client height: 500 pixels gives a 450 pixel step. The caret lands at
    // the goal x in the middle of the line that far away, and the view scrolls by the same amount.
    const int32_t Dy = ADir * (ClientHeight() * 9 / 10);
    int32_t X = 0, Y = 0, H = 0;
    const bool Known = FLayout.PosToPoint(FCore->Caret(), X, Y, H);
    if (FGoalX < 0) FGoalX = Known ? X : FLayout.Params().Margin;
    if (!Known) Y = H = 0;
    FKeepGoal = true;
    FCore->SetCaret(FLayout.PointToPos(FGoalX, Y + Dy + H / 2), AExtend);
    FKeepGoal = false;
    SetScrollY(FScrollY + Dy);
}

void TZTEdit::MoveLineEdge(bool AToEnd, bool AExtend) {
    EnsureLayout();
    TZTPos P = FCore->Caret();
    // Home and End use the laid-out line's edges, not the block's.
    P.Offset = AToEnd ? FLayout.LineEndOffset(P) : FLayout.LineStartOffset(P);
    FCore->SetCaret(P, AExtend);
}
