// The popup panels: snippet and command list, emoji picker, emoji suggestions, mini
// toolbar and key help. When each opens and closes, the word or token it works on,
// what a pick inserts, and the focus, which never leaves the editor.
#include <QApplication>
#include <QMouseEvent>

#include "assist/qt/ztemojipopup.h"
#include "assist/qt/ztemojisuggestpopup.h"
#include "assist/qt/ztkeyhelppopup.h"
#include "assist/qt/ztminibar.h"
#include "assist/qt/ztsnippetpopup.h"
#include "assist/ztpopup.h"
#include "control/ztcommands.h"
#include "control/ztedit.h"
#include "control/ztkeys.h"
#include "export/ztplaintext.h"
#include "model/ztparser.h"
#include "model/zttext.h"

namespace {

bool SameContainer(const TZTPos& A, const TZTPos& B) {
    return A.Block == B.Block && A.Cell == B.Cell;
}

} // namespace

// ---- Creation, fonts, colours ----

template <class TPanel> TPanel* TZTEdit::Panel(TPanel*& APanel) {
    if (!APanel) {
        APanel = new TPanel(this);
        APanel->OnPopupMouseDown = [this](TZTPopupBase&) { FPopupMouse = true; };
        // Clicks elsewhere in the application close the panels.
        qApp->installEventFilter(this);
    }
    APanel->SetColors(ZTPopupColors(FColorScheme));
    APanel->SetZoom(ZoomPercent());
    return APanel;
}

QFont TZTEdit::PopupFont() const {
    QFont F = font();
    if (F.pointSizeF() > 0)
        F.setPointSizeF(F.pointSizeF() * ZoomPercent() / 100.0);
    else if (F.pixelSize() > 0)
        F.setPixelSize(std::max(1, F.pixelSize() * ZoomPercent() / 100));
    return F;
}

void TZTEdit::OpenPopup(TZTPopupBase& APanel, const QRect& AClientRect) {
    APanel.OpenAt(this, AClientRect.translated(contentsRect().topLeft()), PopupFont());
}

void TZTEdit::RegainFocus() {
    FPopupMouse = false;
    if (!hasFocus() && focusPolicy() != Qt::NoFocus && isEnabled()) setFocus(Qt::OtherFocusReason);
}

bool TZTEdit::SnippetListVisible() const {
    return FSnippetPopup && FSnippetPopup->IsOpen();
}
bool TZTEdit::EmojiPickerVisible() const {
    return FEmojiPopup && FEmojiPopup->IsOpen();
}
bool TZTEdit::EmojiSuggestVisible() const {
    return FSugPopup && FSugPopup->IsOpen();
}
bool TZTEdit::MiniBarVisible() const {
    return FMiniBar && FMiniBar->IsOpen();
}
bool TZTEdit::KeyHelpVisible() const {
    return FKeyHelpPopup && FKeyHelpPopup->IsOpen();
}

void TZTEdit::ClosePopups() {
    for (TZTPopupBase* P : std::initializer_list<TZTPopupBase*>{FSnippetPopup, FEmojiPopup,
                                                                FSugPopup, FMiniBar, FKeyHelpPopup})
        if (P) P->Close();
}

bool TZTEdit::AnyPopupOpen() const {
    return SnippetListVisible() || EmojiPickerVisible() || EmojiSuggestVisible() ||
           MiniBarVisible() || KeyHelpVisible();
}

bool TZTEdit::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (!AnyPopupOpen()) return false;
    const QEvent::Type T = AEvent->type();
    if (T == QEvent::MouseButtonPress || T == QEvent::MouseButtonDblClick) {
        auto* W = qobject_cast<QWidget*>(AWatched);
        // A press in a panel is the panel's; one in the editor closes them itself.
        if (W && W != this && !qobject_cast<TZTPopupBase*>(W->window())) ClosePopups();
    } else if (AWatched == window() &&
               (T == QEvent::Move || T == QEvent::Resize || T == QEvent::Hide)) {
        ClosePopups(); // the panels are windows of their own: they would not follow
    }
    return false;
}

// Keys reach the open panels first; true when one took the key.
bool TZTEdit::PopupsTakeKey(int AQtKey, uint16_t AKey, Qt::KeyboardModifiers AModifiers) {
    if (MiniBarVisible()) FMiniBar->Close();
    if (KeyHelpVisible()) {
        if (FKeyHelpPopup->HandleKey(AQtKey, AModifiers)) return true;
    } else if (KeyHelpKey(AKey, AModifiers)) {
        ShowKeyHelp();
        return true;
    }
    for (TZTPopupBase* P :
         std::initializer_list<TZTPopupBase*>{FEmojiPopup, FSnippetPopup, FSugPopup})
        if (P && P->IsOpen() && P->HandleKey(AQtKey, AModifiers)) return true;
    return false;
}

bool TZTEdit::PopupsTakeWheel(int ADelta) {
    for (TZTPopupBase* P :
         std::initializer_list<TZTPopupBase*>{FEmojiPopup, FSnippetPopup, FSugPopup, FKeyHelpPopup})
        if (P && P->IsOpen()) return P->HandleWheel(ADelta), true;
    return false;
}

// The view moved: panels next to the caret follow it when the caret was scrolled into
// view, any other scrolling closes them.
void TZTEdit::ViewScrolled() {
    if (!FFollowingCaret) {
        FinishComposition();
        ClosePopups();
        return;
    }
    if (MiniBarVisible()) FMiniBar->Close();
    for (TZTPopupBase* P : std::initializer_list<TZTPopupBase*>{FSnippetPopup, FSugPopup})
        if (P && P->IsOpen()) OpenPopup(*P, CaretRect());
}

// The list narrows while the word is typed, the suggestions follow the token, and
// the format bar goes when the selection does.
void TZTEdit::PopupsFollowSelection() {
    if (SnippetListVisible()) UpdateSnippetList();
    UpdateEmojiSuggest();
    if (MiniBarVisible() && !FCore->HasSelection()) FMiniBar->Close();
}

// ---- Snippet and command list ----

bool TZTEdit::ShowSnippetList() {
    if (Locked() || !HasListEntries()) return false;
    const bool Again = SnippetListVisible();
    ClosePopups();
    EnsureLayout();
    const TZTPos P = FCore->Caret();
    const int32_t Start = ZTSnippetWordStart(FCore->ContainerText(P), P.Offset);
    const TZTPos WordStart = ZTPos(P.Block, P.Cell, Start);
    // Asking again for the same word widens the search to titles and texts.
    FSnipText = Again && FSnipStart == WordStart;
    FSnipStart = WordStart;
    const std::string Prefix = WordBeforeCaret(FSnipStart);
    std::vector<TZTSnippetItem*> Items = ListFilter(Prefix, FSnipText);
    if (Items.empty() && !FSnipText) {
        FSnipText = true;
        Items = ListFilter(Prefix, true);
    }
    if (Items.empty()) return false;
    TZTSnippetPopup* List = Panel(FSnippetPopup);
    List->OnPick = [this](TZTSnippetPopup&, TZTSnippetItem* AItem) { SnippetPicked(AItem); };
    List->OnPreview = [this](TZTSnippetPopup&, TZTSnippetItem* AItem) {
        return SnippetPreview(AItem);
    };
    List->SetItems(Items);
    OpenPopup(*List, CaretRect());
    return true;
}

// The text from AStart to the caret when both lie in one container, AStart first.
std::string TZTEdit::WordBeforeCaret(const TZTPos& AStart) const {
    const TZTPos C = FCore->Caret();
    if (!SameContainer(AStart, C) || AStart.Offset > C.Offset) return {};
    return FCore->ContainerSlice(C, AStart.Offset, C.Offset);
}

void TZTEdit::UpdateSnippetList() {
    const TZTPos C = FCore->Caret();
    if (!HasListEntries() || !SameContainer(FSnipStart, C) || C.Offset < FSnipStart.Offset) {
        FSnippetPopup->Close();
        return;
    }
    const std::string Word = WordBeforeCaret(FSnipStart);
    const bool Broken = Word.find_first_of(" \t\n\r") != std::string::npos ||
                        Word.find("\xEF\xBF\xBC") != std::string::npos;
    const std::vector<TZTSnippetItem*> Items =
        Broken ? std::vector<TZTSnippetItem*>() : ListFilter(Word, FSnipText);
    if (Items.empty()) {
        FSnippetPopup->Close();
        return;
    }
    FSnippetPopup->SetItems(Items);
}

// Selects the typed word from AStart to the caret, so that an insertion replaces it.
bool TZTEdit::SelectTypedWord(const TZTPos& AStart) {
    const TZTPos C = FCore->Caret();
    if (FCore->HasSelection() || !SameContainer(AStart, C) || AStart.Offset >= C.Offset)
        return false;
    FCore->SetCaret(AStart, false);
    FCore->SetCaret(C, true);
    return true;
}

void TZTEdit::SnippetPicked(TZTSnippetItem* AItem) {
    if (IsCommand(AItem)) {
        RegainFocus();
        if (SelectTypedWord(FSnipStart)) {
            FCore->DeleteSelection();
            AfterOperation();
        }
        ExecCommand(AItem->Kuerzel());
        return;
    }
    if (!FSnippets) return;
    SelectTypedWord(FSnipStart);
    RegainFocus();
    InsertSnippet(AItem->Kuerzel());
}

std::string TZTEdit::SnippetPreview(TZTSnippetItem* AItem) {
    if (IsCommand(AItem)) return AItem->Markdown();
    if (!FSnippets) return {};
    TZTDocument Scratch;
    ZTParseMarkdown(ExpandSnippet(AItem->Kuerzel()), Scratch, false);
    return ZTTrimSpaces(ZTToPlainText(Scratch));
}

// ---- Emoji picker and suggestions ----

bool TZTEdit::ShowEmojiPicker() {
    if (Locked()) return false;
    ClosePopups();
    EnsureLayout();
    TZTEmojiPopup* Picker = Panel(FEmojiPopup);
    Picker->SetEmojiSet(&FImages->Emoji());
    Picker->OnPick = [this](TZTPopupBase&, const std::string& AEmoji) {
        RegainFocus();
        InsertEmoji(AEmoji);
    };
    OpenPopup(*Picker, CaretRect());
    return true;
}

bool TZTEdit::EmojiSuggestApplies(std::string& AToken) const {
    if (!FEmojiSuggest || Locked() || FCore->HasSelection() || FDoc.Count() == 0 ||
        SnippetListVisible() || EmojiPickerVisible())
        return false;
    const TZTPos C = FCore->Caret();
    if (C.Block < 0 || C.Block >= FDoc.Count() || FDoc.Blocks(C.Block).Kind == mbCodeBlock ||
        FCore->HasStyle(misCode))
        return false;
    // No short code or keyword is longer than 40 characters: a longer token finds
    // nothing, cut here or not.
    constexpr int32_t Reach = 64;
    return ZTEmojiSuggestToken(FCore->ContainerSlice(C, C.Offset - Reach, C.Offset), AToken);
}

void TZTEdit::UpdateEmojiSuggest() {
    if (!EmojiSuggestVisible() && !FSugTyped) return;
    std::string Token;
    TZTIntegerArray Hits;
    if (EmojiSuggestApplies(Token)) Hits = ZTSuggestEmoji(Token, 30);
    if (Hits.empty()) {
        if (FSugPopup) FSugPopup->Close();
        return;
    }
    const TZTPos C = FCore->Caret();
    FSugStart = ZTPos(C.Block, C.Cell, C.Offset - int32_t(Token.size()) - 1);
    TZTEmojiSuggestPopup* List = Panel(FSugPopup);
    List->SetEmojiSet(&FImages->Emoji());
    List->OnPick = [this](TZTPopupBase&, const std::string& AEmoji) {
        RegainFocus();
        SelectTypedWord(FSugStart);
        InsertEmoji(AEmoji);
    };
    List->SetHits(Hits);
    if (!List->IsOpen()) {
        EnsureLayout();
        OpenPopup(*List, CaretRect());
    }
}

// ---- Mini toolbar ----

void TZTEdit::ShowMiniBar() {
    TZTPos ImagePos;
    if (!FMiniToolbar || Locked() || !FCore->HasSelection() || FCore->SelectedImage(ImagePos))
        return;
    EnsureLayout();
    TZTPos S, E;
    FCore->GetSelection(S, E);
    int32_t X = 0, Y = 0, H = 0;
    if (!FLayout.PosToPoint(S, X, Y, H)) return;
    const QFont Font = PopupFont();
    const int32_t BarH = TZTMiniBar::BarHeight(Font);
    QPoint Anchor(X, Y - FScrollY - BarH - 6);
    if (Y - FScrollY - BarH < 6) {
        // No room above the first selected line: below the end of the selection.
        if (!FLayout.PosToPoint(E, X, Y, H)) return;
        Anchor = QPoint(X, Y + H - FScrollY + 2);
    }
    TZTMiniBar* Bar = Panel(FMiniBar);
    Bar->OnButton = [this](TZTMiniBar&, const std::string& AID) { MiniBarButton(AID); };
    UpdateMiniBarState();
    OpenPopup(*Bar, QRect(Anchor, QSize(0, 0)));
}

// The buttons' states are those of their commands; the heading caption and the
// alignment icon show which heading and alignment the caret is in.
void TZTEdit::UpdateMiniBarState() {
    if (!FMiniBar) return;
    TZTMiniBar& Bar = *FMiniBar;
    for (int32_t I = 0; I < Bar.ButtonCount(); ++I) {
        const std::string ID = Bar.Button(I).ID;
        const TZTCommand* Command = ZTFindCommand(ID);
        if (!Command) continue;
        Bar.SetHint(ID, ZTCommandHint(*Command));
        Bar.SetName(ID, Command->Caption);
        Bar.SetHidden(ID, Command->Extension && StandardMarkdownOnly());
        Bar.SetEnabled(ID, ZTCommandEnabled(*Command, *this));
        Bar.SetDown(ID, ZTCommandChecked(*Command, *this));
    }
    const TZTBlockFormat F = FCore->CurrentBlockFormat();
    Bar.SetCaption("heading", F == bfHeading1   ? "H1"
                              : F == bfHeading2 ? "H2"
                              : F == bfHeading3 ? "H3"
                                                : "H");
    const TZTAlign A = FCore->CurrentBlockAlign();
    Bar.SetGlyph("align", A == maCenter ? 2 : A == maRight ? 3 : 1);
}

void TZTEdit::MiniBarButton(const std::string& AID) {
    RegainFocus();
    ExecCommand(AID);
    if (!MiniBarVisible()) return;
    if (AID != "cut" && AID != "copy" && AID != "paste" && FCore->HasSelection())
        UpdateMiniBarState();
    else
        FMiniBar->Close();
}

// ---- Key help ----

bool TZTEdit::ShowKeyHelp() {
    ClosePopups();
    OpenPopup(*Panel(FKeyHelpPopup), QRect(8, 0, 0, 6));
    return true;
}
