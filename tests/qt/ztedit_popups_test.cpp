// The popup panels as a person uses them: opening on their keys, keys reaching the open
// panel first, picks that insert one undoable step, and closing again.
#include <functional>

#include <QLineEdit>
#include <QScreen>

#include "assist/qt/ztemojipopup.h"
#include "assist/qt/ztemojisuggestpopup.h"
#include "assist/qt/ztkeyhelppopup.h"
#include "assist/qt/ztminibar.h"
#include "assist/qt/ztsnippetpopup.h"
#include "assist/ztkeyhelp.h"
#include "render/ztemoji.h"
#include "ztedit_fixture.h"

namespace {

// The document is one line followed by 80 more paragraphs separated by blank lines. That makes it
// long enough to scroll by 200 pixels and to put the caret near the bottom.
std::string LongDocument() {
    std::string Text = "Erste Zeile";
    for (int I = 0; I < 80; ++I) Text += "\n\nZeile " + std::to_string(I);
    return Text;
}

// This fixture registers two snippets whose shortcuts both start with "g". The word "g" matches
// both of them, while "gr" matches only "gruss".
class PopupTest : public TZTEditTest {
protected:
    void SetUp() override {
        TZTEditTest::SetUp();
        // The first argument is what the list items return from Kuerzel(). The second is the text
        // a pick inserts.
        Snippets.Add("gruss", "Mit freundlichen Grüßen", "Gruß am Ende");
        Snippets.Add("gut", "Guten Tag", "");
    }
    // Drags the mouse from one document position to another.
    void DragSelect(const TZTPos& AFrom, const TZTPos& ATo) {
        // Press, move and release share one timestamp base and are 50 ms apart, so they arrive in
        // order as one drag.
        const uint64_t T = Now();
        Mouse(QEvent::MouseButtonPress, PointOf(AFrom), T);
        Mouse(QEvent::MouseMove, PointOf(ATo), T + 50);
        Mouse(QEvent::MouseButtonRelease, PointOf(ATo), T + 100);
    }
    // A left click at the middle of a mini-bar button, as the user makes it.
    void ClickBarButton(const std::string& AID) {
        TZTMiniBar* Bar = Edit->MiniBar();
        // B.X and B.W give the button's horizontal extent in bar coordinates. The click hits its
        // horizontal middle at the bar's vertical middle.
        const TZTMiniButton& B = Bar->Button(Bar->IndexOf(AID));
        QTest::mouseClick(Bar, Qt::LeftButton, Qt::NoModifier,
                          QPoint(B.X + B.W / 2, Bar->height() / 2));
    }

    // The edit receives this by pointer through SetSnippets, so it lives as long as the fixture
    // does.
    TZTSnippetsComponent Snippets;
};

// Whether the editing core inserts Markdown yet (the clipboard work builds it).
bool CoreInsertsMarkdown() {
    // A throwaway document and core are built only to see whether InsertMarkdown succeeds. Tests
    // that need it skip when it returns false.
    TZTDocument Doc;
    TZTEditCore Core(Doc);
    return Core.InsertMarkdown("x");
}

TEST_F(PopupTest, SnippetListOffersTheTypedWordsSnippetsAndKeysGoToItFirst) {
    Edit->SetSnippets(&Snippets);
    // The word before the caret is "g", which matches both snippets, so the list holds two items.
    Type("Hallo g");
    Key(Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(Edit->SnippetListVisible());
    TZTSnippetPopup* List = Edit->SnippetPopup();
    ASSERT_EQ(List->Items().size(), 2u);
    const TZTPos Caret = Edit->Core().Caret();
    Key(Qt::Key_Down);
    EXPECT_EQ(List->Selected(), 1);
    EXPECT_EQ(Edit->Core().Caret(), Caret) << "the list took Down, the caret stayed";
    // The letter reaches the document, making the word "gr". It also refilters the list, and "gut"
    // drops out.
    Type("r");
    ASSERT_TRUE(Edit->SnippetListVisible()) << "typing narrows the list";
    ASSERT_EQ(List->Items().size(), 1u);
    EXPECT_EQ(List->Items()[0]->Kuerzel(), "gruss");
    EXPECT_TRUE(Edit->hasFocus());
    Type(" ");
    EXPECT_FALSE(Edit->SnippetListVisible()) << "a space ends the word";
}

TEST_F(PopupTest, SecondCtrlSpaceWidensTheSearchToTexts) {
    Edit->SetSnippets(&Snippets);
    // "freund" matches no shortcut. The search falls back to the snippet texts, and only "Mit
    // freundlichen Grüßen" contains it.
    Type("freund");
    Key(Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(Edit->SnippetListVisible()) << "nothing by name: the texts are searched at once";
    EXPECT_EQ(Edit->SnippetPopup()->Items().size(), 1u);
    Key(Qt::Key_Escape);
    EXPECT_FALSE(Edit->SnippetListVisible());
    EXPECT_EQ(Md(), "freund") << "Escape went to the list, not the document";
}

TEST_F(PopupTest, PickingASnippetReplacesTheTypedWordInOneUndoStep) {
    if (!CoreInsertsMarkdown()) GTEST_SKIP() << "the editing core does not insert Markdown yet";
    Edit->SetSnippets(&Snippets);
    // "gru" matches only "gruss". Return replaces the typed word with its text, and a single
    // Ctrl+Z must restore "Hallo gru".
    Type("Hallo gru");
    Key(Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(Edit->SnippetListVisible());
    Key(Qt::Key_Return);
    EXPECT_FALSE(Edit->SnippetListVisible());
    EXPECT_EQ(Md(), "Hallo Mit freundlichen Grüßen");
    EXPECT_TRUE(Edit->hasFocus());
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Md(), "Hallo gru");
}

TEST_F(PopupTest, PickingACommandRemovesTheTypedLettersAndRunsIt) {
    // No snippets are set in this test, so the commands switched on here are what the list offers.
    Edit->SetCommandList(true);
    Load("Titel");
    Key(Qt::Key_End);
    // After Tab, the letters "h1" are removed but the space before them stays. That leaves "Titel
    // " as a level-one heading.
    Type(" h1");
    Key(Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(Edit->SnippetListVisible());
    EXPECT_EQ(Edit->SnippetPopup()->SelectedItem()->Kuerzel(), "h1");
    Key(Qt::Key_Tab);
    EXPECT_FALSE(Edit->SnippetListVisible());
    EXPECT_EQ(Edit->CurrentBlockFormat(), bfHeading1);
    EXPECT_EQ(Edit->Core().ContainerText(Edit->Core().Caret()), "Titel ");
}

TEST_F(PopupTest, EmojiPickerSearchesAndInsertsTheEmojiAsOneStep) {
    Load("Hallo");
    Key(Qt::Key_End);
    Type(" ");
    // The lambda reads the container text at the current caret on every call.
    const auto Text = [&] { return Edit->Core().ContainerText(Edit->Core().Caret()); };
    const std::string Before = Text();
    Key(Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(Edit->EmojiPickerVisible());
    TZTEmojiPopup* Picker = Edit->EmojiPopup();
    EXPECT_TRUE(Picker->Query().empty());
    Type("Katze");
    EXPECT_EQ(Picker->Query(), "Katze");
    EXPECT_EQ(Text(), Before) << "the letters went to the search";
    ASSERT_FALSE(Picker->Hits().empty());
    EXPECT_EQ(Picker->Hits(), ZTSearchEmoji("Katze", -1));
    // Five Backspaces, one per letter of "Katze", empty the query. The hits then fall back to the
    // full list of the current category.
    for (int I = 0; I < 5; ++I) Key(Qt::Key_Backspace);
    EXPECT_EQ(Picker->Query(), "");
    EXPECT_EQ(Picker->Hits(), ZTSearchEmoji("", Picker->Category())) << "back to the category";
    EXPECT_EQ(Text(), Before) << "Backspace went to the search";
    // From the first cell, Right gives 1 and Down adds one row. The expected 9 therefore implies
    // rows of eight cells.
    Key(Qt::Key_Right);
    Key(Qt::Key_Down);
    EXPECT_EQ(Picker->Selected(), 9);
    const std::string Emoji = Picker->SelectedEmoji();
    EXPECT_EQ(Emoji, ZTEmojiInfo(Picker->Hits()[9]).Code);
    Key(Qt::Key_Return);
    EXPECT_FALSE(Edit->EmojiPickerVisible());
    EXPECT_EQ(Text(), Before + Emoji);
    EXPECT_TRUE(Edit->hasFocus());
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Text(), Before);
}

TEST_F(PopupTest, EmojiPickerTabsKeepItOpenAndClickingACellPicks) {
    Key(Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    TZTEmojiPopup* Picker = Edit->EmojiPopup();
    ASSERT_TRUE(Picker && Picker->IsOpen());
    // The tabs share the picker's width minus a 4-pixel margin on each side. The click x of 4 +
    // 2·TabW + TabW/2 lands in the middle of tab 2, 10 pixels from the top.
    const int32_t TabW = (Picker->width() - 8) / ZTEmojiCategoryCount();
    QTest::mouseClick(Picker, Qt::LeftButton, Qt::NoModifier, QPoint(4 + 2 * TabW + TabW / 2, 10));
    EXPECT_TRUE(Picker->IsOpen());
    EXPECT_EQ(Picker->Category(), 2);
    EXPECT_TRUE(Edit->hasFocus());
    // Ctrl+PageDown steps to the next category, from 2 to 3.
    Key(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(Picker->Category(), 3);
    const std::string First = ZTEmojiInfo(Picker->Hits()[0]).Code;
    int Top = 0; // the grid's first row
    while (Top < Picker->height() && Picker->CellAt(QPoint(20, Top)) != 0) ++Top;
    QTest::mouseClick(Picker, Qt::LeftButton, Qt::NoModifier, QPoint(20, Top + 16));
    EXPECT_FALSE(Picker->IsOpen());
    EXPECT_EQ(Md(), First);
}

TEST_F(PopupTest, SuggestionsRankAsTheCatalogueAndAPickReplacesTheToken) {
    // Each token starts from a freshly loaded document. The loop leaves ":herz" typed for the pick
    // that follows.
    for (const char* Token : {"Apfel", "herz"}) {
        Load("Ich mag");
        Key(Qt::Key_End);
        Type(" :");
        Type(Token);
        ASSERT_TRUE(Edit->EmojiSuggestVisible()) << Token;
        EXPECT_EQ(Edit->EmojiSuggestPopup()->Hits(), ZTSuggestEmoji(Token, 30)) << Token;
    }
    const std::string Emoji = Edit->EmojiSuggestPopup()->SelectedEmoji();
    Key(Qt::Key_Return);
    EXPECT_FALSE(Edit->EmojiSuggestVisible());
    EXPECT_EQ(Md(), "Ich mag " + Emoji);
    Key(Qt::Key_Z, Qt::ControlModifier);
    // One undo brings back the typed token, so the replacement was a single step.
    EXPECT_EQ(Md(), "Ich mag :herz");
}

TEST_F(PopupTest, SuggestionsNeedTwoLettersAWordStartAndNoCode) {
    // One letter after the colon is not enough. The second letter opens the list.
    Type(":h");
    EXPECT_FALSE(Edit->EmojiSuggestVisible()) << "one letter";
    Type("e");
    EXPECT_TRUE(Edit->EmojiSuggestVisible());
    Key(Qt::Key_Escape);
    EXPECT_FALSE(Edit->EmojiSuggestVisible());
    Load("Ich");
    Key(Qt::Key_End);
    Type(":he");
    EXPECT_FALSE(Edit->EmojiSuggestVisible()) << "a colon right after a letter";
    Load("`code` x");
    // Home and then one Right put the caret inside the inline code span, so the colon typed there
    // is within code.
    Key(Qt::Key_Home);
    Key(Qt::Key_Right);
    Type(" :he");
    EXPECT_FALSE(Edit->EmojiSuggestVisible()) << "inside inline code";
    Edit->SetEmojiSuggest(false);
    Load("x");
    Key(Qt::Key_End);
    Type(" :he");
    EXPECT_FALSE(Edit->EmojiSuggestVisible()) << "switched off";
}

TEST_F(PopupTest, MiniBarFollowsTheCaretOverBoldItalicAndLinkText) {
    Load("**fett** *kursiv* [link](https://example.com) normal");
    struct TCase {
        int32_t From, To;
        const char* Down;
    };
    // Offsets count the displayed text without Markdown marks: "fett" is 0–3, "kursiv" 5–10,
    // "link" 12–15 and "normal" 17–22. An empty Down means no button is pressed.
    const TCase Cases[] = {{1, 3, "bold"}, {6, 9, "italic"}, {14, 16, "link"}, {19, 23, ""}};
    for (const TCase& C : Cases) {
        DragSelect(ZTPos(0, 0, C.From), ZTPos(0, 0, C.To));
        ASSERT_TRUE(Edit->MiniBarVisible()) << C.From;
        TZTMiniBar* Bar = Edit->MiniBar();
        for (const char* ID : {"bold", "italic", "link"})
            EXPECT_EQ(Bar->Button(Bar->IndexOf(ID)).Down, std::string(ID) == C.Down)
                << ID << " over " << C.From;
    }
}

TEST_F(PopupTest, MiniBarBoldButtonFormatsTheSelectionAndKeepsTheFocus) {
    Load("eins zwei drei");
    // Offsets 5 to 9 select "zwei" in "eins zwei drei".
    DragSelect(ZTPos(0, 0, 5), ZTPos(0, 0, 9));
    ASSERT_TRUE(Edit->MiniBarVisible());
    ClickBarButton("bold");
    EXPECT_EQ(Md(), "eins **zwei** drei");
    EXPECT_TRUE(Edit->MiniBarVisible()) << "the selection remains";
    EXPECT_TRUE(Edit->MiniBar()->Button(Edit->MiniBar()->IndexOf("bold")).Down);
    EXPECT_TRUE(Edit->hasFocus());
    Key(Qt::Key_Right);
    EXPECT_FALSE(Edit->MiniBarVisible()) << "every key closes the bar";
}

TEST_F(PopupTest, MiniBarOpensBelowTheSelectionOnTheFirstLineAndHidesExtensions) {
    Load("eins zwei drei");
    DragSelect(ZTPos(0, 0, 0), ZTPos(0, 0, 4));
    ASSERT_TRUE(Edit->MiniBarVisible());
    // The first line's top in global coordinates. The bar must start below it.
    const QPoint LineTop = Edit->mapToGlobal(PointOf(ZTPos(0, 0, 0)));
    EXPECT_GT(Edit->MiniBar()->geometry().top(), LineTop.y()) << "no room above the first line";
    // In standard Markdown mode, the buttons for extensions stay in the bar but are reported as
    // hidden.
    Edit->SetStandardMarkdownOnly(true);
    DragSelect(ZTPos(0, 0, 0), ZTPos(0, 0, 4));
    EXPECT_TRUE(Edit->MiniBar()->IsHidden("underline"));
    EXPECT_TRUE(Edit->MiniBar()->IsHidden("align"));
    Edit->SetMiniToolbar(false);
    DragSelect(ZTPos(0, 0, 0), ZTPos(0, 0, 4));
    EXPECT_FALSE(Edit->MiniBarVisible());
    Edit->SetMiniToolbar(true);
    Load("![Bild](bild.png)");
    Key(Qt::Key_Home);
    // Home and then Shift+Right select the single image object and nothing else.
    Key(Qt::Key_Right, Qt::ShiftModifier);
    ASSERT_TRUE(Edit->HasSelection());
    Edit->ShowMiniBar();
    EXPECT_FALSE(Edit->MiniBarVisible()) << "a selection of exactly one image has its handles";
}

TEST_F(PopupTest, KeyHelpListsEveryEntryAndSwallowsModifiers) {
    Key(Qt::Key_F1);
    ASSERT_TRUE(Edit->KeyHelpVisible());
    TZTKeyHelpPopup* Help = Edit->KeyHelpPopup();
    EXPECT_EQ(Help->RowCount(), 80);
    // The help must open 8 pixels inside the content area's top-left corner, in global
    // coordinates.
    const QPoint Corner = Edit->mapToGlobal(QPoint(8, 8) + Edit->contentsRect().topLeft());
    EXPECT_EQ(Help->geometry().topLeft(), Corner);
    Key(Qt::Key_Shift, Qt::ShiftModifier);
    Key(Qt::Key_Control, Qt::ControlModifier);
    EXPECT_TRUE(Edit->KeyHelpVisible()) << "modifiers alone are swallowed";
    // This applies only when the rows do not fit. End must then bring the last of the 80 rows into
    // view.
    if (Help->Scrolls()) {
        Key(Qt::Key_End);
        EXPECT_EQ(Help->TopRow() + Help->VisibleRows(), 80) << "the last row can be read";
    }
    Key(Qt::Key_F1);
    EXPECT_FALSE(Edit->KeyHelpVisible());
    // Ctrl+# opens the help as well. The next printable key closes it and is still inserted.
    Key(Qt::Key_NumberSign, Qt::ControlModifier);
    EXPECT_TRUE(Edit->KeyHelpVisible()) << "Ctrl+# opens it too";
    Type("a");
    EXPECT_FALSE(Edit->KeyHelpVisible());
    EXPECT_EQ(Md(), "a") << "the letter reaches the document";
}

TEST_F(PopupTest, KeyHelpInASmallWindowShrinksAndScrolls) {
    Edit->resize(300, 200);
    Key(Qt::Key_F1);
    TZTKeyHelpPopup* Help = Edit->KeyHelpPopup();
    ASSERT_TRUE(Help->IsOpen());
    // The help must keep at least 8 pixels from each edge of a 300×200 editor.
    EXPECT_LE(Help->width(), Edit->width() - 16);
    EXPECT_LE(Help->height(), Edit->height() - 16);
    EXPECT_TRUE(Help->Scrolls());
    // PageDown advances the top row by one page, which is VisibleRows.
    Key(Qt::Key_PageDown);
    EXPECT_EQ(Help->TopRow(), Help->VisibleRows());
    // A wheel event at local (10, 10) with no pixel delta and an angle delta of −120, one notch
    // downwards, scrolls three rows.
    QWheelEvent Wheel(QPointF(10, 10), Edit->mapToGlobal(QPointF(10, 10)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Edit.get(), &Wheel);
    EXPECT_EQ(Help->TopRow(), Help->VisibleRows() + 3) << "the editor's wheel scrolls the help";
    Key(Qt::Key_Home);
    EXPECT_EQ(Help->TopRow(), 0);
}

// Every panel closes on Escape, on focus loss, when the document scrolls and on a
// click elsewhere.
TEST_F(PopupTest, EveryPanelClosesOnEscapeFocusLossScrollingAndAClickElsewhere) {
    Edit->SetCommandList(true);
    // A separate top-level widget that the "click elsewhere" closer clicks on.
    QWidget Other;
    Other.resize(50, 50);
    Other.show();
    struct TPanel {
        const char* Name;
        std::function<void()> Open;
        std::function<bool()> Visible;
    };
    const TPanel Panels[] = {
        {"snippet list", [&] { Key(Qt::Key_Space, Qt::ControlModifier); },
         [&] { return Edit->SnippetListVisible(); }},
        {"emoji picker", [&] { Key(Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier); },
         [&] { return Edit->EmojiPickerVisible(); }},
        {"suggestions", [&] { Type(" :he"); }, [&] { return Edit->EmojiSuggestVisible(); }},
        {"key help", [&] { Key(Qt::Key_F1); }, [&] { return Edit->KeyHelpVisible(); }},
        {"mini toolbar", [&] { DragSelect(ZTPos(2, 0, 0), ZTPos(2, 0, 4)); },
         [&] { return Edit->MiniBarVisible(); }},
    };
    const std::pair<const char*, std::function<void()>> Closers[] = {
        {"Escape", [&] { Key(Qt::Key_Escape); }},
        {"focus loss", [&] { Edit->clearFocus(); }},
        {"scrolling", [&] { Edit->SetScrollY(Edit->ScrollY() + 200); }},
        {"click elsewhere", [&] { QTest::mouseClick(&Other, Qt::LeftButton); }},
        {"click in the text", [&] { Clicks(PointOf(ZTPos(1, 0, 2)), 1); }},
    };
    // Five panels times five closers gives 25 rounds. Each round starts from a freshly loaded
    // document with the caret at the end of the first line.
    for (const TPanel& P : Panels)
        for (const auto& [How, Close] : Closers) {
            Load(LongDocument());
            // Focus is restored here because the "focus loss" closer cleared it in an earlier
            // round.
            Edit->setFocus();
            Key(Qt::Key_End);
            P.Open();
            ASSERT_TRUE(P.Visible()) << P.Name;
            Close();
            EXPECT_FALSE(P.Visible()) << P.Name << " stays open after " << How;
        }
}

TEST_F(PopupTest, AListNearTheScreenBottomOpensAboveTheCaret) {
    const QRect Screen = Edit->screen()->availableGeometry();
    // QRect::bottom is inclusive, so top = bottom − height + 1 makes the editor's last row the
    // screen's last usable row. For example, a bottom of 1039 and a height of 400 give a top of
    // 640.
    Edit->move(Screen.left() + 20, Screen.bottom() - Edit->height() + 1);
    // Processing pending events applies the move before any positions are read.
    QApplication::processEvents();
    Edit->SetCommandList(true);
    Load(LongDocument());
    // Ctrl+End puts the caret at the document's end near the editor's bottom, and the space starts
    // an empty word.
    Key(Qt::Key_End, Qt::ControlModifier);
    Type(" ");
    Key(Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(Edit->SnippetListVisible());
    const QRect List = Edit->SnippetPopup()->geometry();
    const QRect Caret =
        Edit->CaretRect().translated(Edit->mapToGlobal(Edit->contentsRect().topLeft()));
    EXPECT_TRUE(Screen.contains(List)) << "inside the screen";
    EXPECT_LE(List.bottom(), Caret.top()) << "above the caret";
}

TEST_F(PopupTest, PanelsScaleWithTheZoom) {
    Key(Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    const QSize Normal = Edit->EmojiPopup()->size();
    Key(Qt::Key_Escape);
    Edit->SetZoomPercent(200);
    Key(Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(Edit->EmojiPickerVisible());
    // Only the area inside the 8 pixels of margin doubles. For example, a width of 328 becomes
    // (320 · 2) + 8 = 648.
    EXPECT_EQ(Edit->EmojiPopup()->width(), (Normal.width() - 8) * 2 + 8) << "cells twice as big";
    EXPECT_GT(Edit->EmojiPopup()->height(), Normal.height() * 3 / 2);
}

TEST_F(PopupTest, PanelsDrawInTheDarkScheme) {
    Edit->SetColorScheme(mcsDark);
    Key(Qt::Key_F1);
    TZTKeyHelpPopup* Help = Edit->KeyHelpPopup();
    ASSERT_TRUE(Help->IsOpen());
    const QImage Shot = Help->grab().toImage();
    // The scheme's packed colours are split with ZTRed, ZTGreen and ZTBlue so the pixels can be
    // compared exactly.
    const TZTPopupColors Dark = ZTPopupColors(mcsDark);
    // Below the header band, at the right end of a row: the background.
    const QColor Back = Shot.pixelColor(Shot.width() - 4, Shot.height() / 2);
    EXPECT_EQ(Back, QColor(ZTRed(Dark.Window), ZTGreen(Dark.Window), ZTBlue(Dark.Window)));
    const QColor Band = Shot.pixelColor(Shot.width() - 4, 4);
    EXPECT_EQ(Band,
              QColor(ZTRed(Dark.ButtonFace), ZTGreen(Dark.ButtonFace), ZTBlue(Dark.ButtonFace)));
    // Some light text somewhere in the rows.
    int Light = 0;
    // This counts pixels with a lightness above 150 in the left third, between a quarter and half
    // of the height. More than 20 are required.
    for (int Y = Shot.height() / 4; Y < Shot.height() / 2; ++Y)
        for (int X = 0; X < Shot.width() / 3; ++X) Light += Shot.pixelColor(X, Y).lightness() > 150;
    EXPECT_GT(Light, 20);
}

} // namespace
