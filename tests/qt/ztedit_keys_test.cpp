// Keys and typed text through real Qt key events.
#include <algorithm>
#include <functional>

#include <QInputMethodEvent>

#include "ztedit_fixture.h"

namespace {

TEST_F(TZTEditTest, TypedTextBecomesMarkdown) {
    Type("Hallo Welt");
    EXPECT_EQ(Md(), "Hallo Welt");
    // Return splits into a new paragraph, written as a blank line.
    Key(Qt::Key_Return);
    Type("Zweiter");
    EXPECT_EQ(Md(), "Hallo Welt\n\nZweiter");
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Md().find("Zweiter"), std::string::npos);
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Md(), "Hallo Welt\n\nZweiter");
}

TEST_F(TZTEditTest, TypingShortcutIsOneUndoStepOfItsOwn) {
    Type("# ");
    EXPECT_EQ(Edit->CurrentBlockFormat(), bfHeading1);
    Type("Titel");
    EXPECT_EQ(Md(), "# Titel");
    // The first undo removes "Titel", the second the heading conversion.
    Key(Qt::Key_Z, Qt::ControlModifier);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Edit->CurrentBlockFormat(), bfParagraph);
    EXPECT_EQ(Edit->Core().ContainerText(Edit->Core().Caret()), "#")
        << "the marker is back, the space was consumed";
}

TEST_F(TZTEditTest, AltGrTypesItsCharacterAndRunsNoCommand) {
    Load("a");
    Key(Qt::Key_End);
    // Ctrl+Alt carrying text "@" is treated as AltGr: the character is typed and no Ctrl command
    // runs.
    KeyWithText(Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier, "@");
    EXPECT_EQ(Md(), "a@");
    // Ctrl+B arrives with control character 2 as its text, which must not be typed.
    KeyWithText(Qt::Key_B, Qt::ControlModifier, QString(QChar(2)));
    EXPECT_EQ(Md(), "a@") << "Ctrl+B with nothing selected changes no text";
}

TEST_F(TZTEditTest, InputMethodCommitsAreTyped) {
    Load("Caf");
    Key(Qt::Key_End);
    // A commit with no composition is typed like ordinary key text.
    QInputMethodEvent Event;
    Event.setCommitString(QString::fromUtf8("é"));
    QApplication::sendEvent(Edit.get(), &Event);
    EXPECT_EQ(Md(), "Café");
}

// Each key must do exactly what its core operation does on the same document.
struct TShortcutCase {
    const char* Name;
    const char* Before;
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    std::function<void(TZTEdit&)> Operation;
};

// Each key is compared with running its core operation on a separate editor holding the same text
// and selection.
TEST_F(TZTEditTest, KeyMapShortcutsRunTheirOperation) {
    const Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers CtrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    const auto Format = [](TZTBlockFormat F) {
        return [F](TZTEdit& E) { E.Core().ToggleBlockFormat(F); };
    };
    const auto Style = [](TZTInlineStyle S) {
        return [S](TZTEdit& E) { E.Core().ToggleStyle(S); };
    };
    const TShortcutCase Cases[] = {
        {"Ctrl+1 heading", "Text", Qt::Key_1, Ctrl, Format(bfHeading1)},
        {"Ctrl+3 heading", "Text", Qt::Key_3, Ctrl, Format(bfHeading3)},
        {"Ctrl+0 paragraph", "# Text", Qt::Key_0, Ctrl,
         [](TZTEdit& E) { E.Core().SetBlockFormat(bfParagraph); }},
        {"Ctrl+Shift+7 on a German keyboard", "Text", Qt::Key_Slash, CtrlShift,
         Format(bfNumberList)},
        {"Ctrl+Shift+7 on a US keyboard", "Text", Qt::Key_Ampersand, CtrlShift,
         Format(bfNumberList)},
        {"Ctrl+Shift+8 on a German keyboard", "Text", Qt::Key_ParenLeft, CtrlShift,
         Format(bfBulletList)},
        {"Ctrl+Shift+8 on a US keyboard", "Text", Qt::Key_Asterisk, CtrlShift,
         Format(bfBulletList)},
        {"Ctrl+Shift+Q quote", "Text", Qt::Key_Q, CtrlShift, Format(bfQuote)},
        {"Ctrl+Shift+C code", "Text", Qt::Key_C, CtrlShift, Format(bfCode)},
        {"Ctrl+M centre", "Text", Qt::Key_M, Ctrl,
         [](TZTEdit& E) { E.Core().SetBlockAlign(maCenter); }},
        {"Ctrl+R right", "Text", Qt::Key_R, Ctrl,
         [](TZTEdit& E) { E.Core().SetBlockAlign(maRight); }},
        {"Ctrl+M twice resets", "Text {.center}", Qt::Key_M, Ctrl,
         [](TZTEdit& E) { E.ToggleBlockAlign(maCenter); }},
        {"Ctrl+E inline code", "a b", Qt::Key_E, Ctrl, Style(misCode)},
        {"Ctrl+U underline", "a b", Qt::Key_U, Ctrl, Style(misUnderline)},
        {"Ctrl+Shift+X strike", "a b", Qt::Key_X, CtrlShift, Style(misStrike)},
        {"Backspace", "Text", Qt::Key_Backspace, Qt::NoModifier,
         [](TZTEdit& E) { E.Core().Backspace(false); }},
        {"Ctrl+Backspace", "ein Wort", Qt::Key_Backspace, Ctrl,
         [](TZTEdit& E) { E.Core().Backspace(true); }},
        {"Shift+Enter", "ab", Qt::Key_Return, Qt::ShiftModifier,
         [](TZTEdit& E) { E.Core().InsertLineBreak(); }},
        {"Ctrl+Enter outside a table", "ab", Qt::Key_Return, Ctrl,
         [](TZTEdit& E) { E.Core().InsertEnter(); }},
        {"Ctrl+Shift+Enter outside a table", "ab", Qt::Key_Return, CtrlShift,
         [](TZTEdit& E) { E.Core().InsertLineBreak(); }},
        {"keypad Enter", "ab", Qt::Key_Enter, Qt::KeypadModifier,
         [](TZTEdit& E) { E.Core().InsertEnter(); }},
        {"Ctrl+Shift+Delete outside a table", "ein Wort", Qt::Key_Delete, CtrlShift,
         [](TZTEdit& E) { E.Core().DeleteForward(true); }},
    };
    for (const TShortcutCase& C : Cases) {
        TZTEdit Expected;
        Expected.SetMarkdown(C.Before);
        // SelectAll then one step right collapses to the end, and one step left with extend
        // selects the last character. This matches Ctrl+End then Shift+Left on the widget.
        Expected.Core().SelectAll();
        Expected.Core().MoveChar(1, false);
        Expected.Core().MoveChar(-1, true);
        C.Operation(Expected);
        Load(C.Before);
        Key(Qt::Key_End, Qt::ControlModifier);
        Key(Qt::Key_Left, Qt::ShiftModifier);
        Key(C.Key, C.Modifiers);
        // Both the Markdown and the caret must match, so the key does the operation and nothing
        // more.
        EXPECT_EQ(Md(), Expected.Markdown()) << C.Name;
        EXPECT_EQ(Edit->Core().Caret(), Expected.Core().Caret()) << C.Name;
    }
}

// German and US layouts report different key codes for Ctrl+Shift+7 and Ctrl+Shift+8, and both
// must reach the same list format.
TEST_F(TZTEditTest, BlockFormatKeysOnBothLayouts) {
    const struct {
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        const char* After;
    } Cases[] = {
        {Qt::Key_1, Qt::ControlModifier, "# Text"},
        {Qt::Key_Slash, Qt::ControlModifier | Qt::ShiftModifier, "1. Text"},
        {Qt::Key_Ampersand, Qt::ControlModifier | Qt::ShiftModifier, "1. Text"},
        {Qt::Key_ParenLeft, Qt::ControlModifier | Qt::ShiftModifier, "- Text"},
        {Qt::Key_Asterisk, Qt::ControlModifier | Qt::ShiftModifier, "- Text"},
        {Qt::Key_M, Qt::ControlModifier, "Text {.center}"},
    };
    for (const auto& C : Cases) {
        Load("Text");
        Key(C.Key, C.Modifiers);
        EXPECT_EQ(Md(), C.After) << C.After;
    }
}

TEST_F(TZTEditTest, TableKeys) {
    // Lines counts Markdown lines, so a new table row adds one. Columns counts the first row's
    // pipes minus one ("| a | b |" → 2).
    const auto Lines = [this] {
        const std::string Text = Md();
        return std::count(Text.begin(), Text.end(), '\n') + 1;
    };
    const auto Columns = [this] {
        const std::string Text = Md();
        const std::string First = Text.substr(0, Text.find('\n'));
        return std::count(First.begin(), First.end(), '|') - 1;
    };
    Load("| a | b |\n|---|---|\n| 1 | 2 |");
    Key(Qt::Key_End, Qt::ControlModifier);
    ASSERT_TRUE(Edit->CaretInTable());
    Key(Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Columns(), 3);
    // Without Shift, Plus zooms and leaves the table alone.
    Key(Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(Columns(), 3);
    EXPECT_EQ(Edit->ZoomPercent(), 110) << "Ctrl+Plus zooms even in a table";
    Key(Qt::Key_Minus, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Columns(), 2);
    // Ctrl+Return adds a row and Ctrl+Shift+Delete removes one.
    Key(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(Lines(), 4);
    Key(Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Lines(), 3);
}

TEST_F(TZTEditTest, EnterAndShiftEnter) {
    Type("ab");
    Key(Qt::Key_Return);
    Type("cd");
    Key(Qt::Key_Return, Qt::ShiftModifier);
    Type("ef");
    // The hard break from Shift+Enter is written as a backslash before the newline.
    EXPECT_EQ(Md(), "ab\n\ncd\\\nef");
}

TEST_F(TZTEditTest, StyleKeysApplyToTheSelectionAndUndoRedo) {
    Load("eins zwei");
    Key(Qt::Key_End);
    for (int I = 0; I < 4; ++I) Key(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(Edit->SelectedText(), "zwei");
    Key(Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(Md(), "eins **zwei**");
    Key(Qt::Key_I, Qt::ControlModifier);
    // Italic on top of bold writes three asterisks.
    EXPECT_EQ(Md(), "eins ***zwei***");
    Key(Qt::Key_Z, Qt::ControlModifier);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Md(), "eins zwei");
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Md(), "eins **zwei**");
    // Ctrl+Y and Ctrl+Shift+Z both redo.
    Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Md(), "eins ***zwei***");
    Key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(Edit->SelectedText(), "eins zwei");
}

TEST_F(TZTEditTest, DeleteKeys) {
    Load("eins zwei drei");
    Key(Qt::Key_Home);
    // Ctrl+Delete from the start removes the word and the blank after it.
    Key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Md(), "zwei drei");
    Key(Qt::Key_Delete);
    EXPECT_EQ(Md(), "wei drei");
}

TEST_F(TZTEditTest, ReadOnlyIgnoresTypingButMovesTheCaret) {
    Load("abc");
    Edit->SetReadOnly(true);
    Type("x");
    Key(Qt::Key_Backspace);
    EXPECT_EQ(Md(), "abc");
    Key(Qt::Key_Right);
    EXPECT_EQ(Edit->Core().Caret(), ZTPos(0, 0, 1));
}

TEST_F(TZTEditTest, VerticalMovesKeepTheColumnOfTheFirstMove) {
    Load("abcdefgh\n\nab\n\nabcdefgh");
    Key(Qt::Key_Home);
    // Trace: the column is 6. "ab" clamps the caret to 2 but the column is kept, so the next Down
    // lands on 6 again.
    for (int I = 0; I < 6; ++I) Key(Qt::Key_Right);
    Key(Qt::Key_Down);
    EXPECT_EQ(Edit->Core().Caret(), ZTPos(1, 0, 2));
    Key(Qt::Key_Down);
    EXPECT_EQ(Edit->Core().Caret(), ZTPos(2, 0, 6));
    Key(Qt::Key_Down);
    EXPECT_EQ(Edit->Core().Caret(), ZTPos(2, 0, 8)) << "Down on the last line goes to its end";
    // Left moves to 7 and resets the remembered column, so both Up moves keep 7.
    Key(Qt::Key_Left);
    Key(Qt::Key_Up);
    Key(Qt::Key_Up);
    EXPECT_EQ(Edit->Core().Caret(), ZTPos(0, 0, 7)) << "a horizontal move forgets the column";
    Key(Qt::Key_Up);
    EXPECT_EQ(Edit->Core().Caret(), ZTPos(0, 0, 0)) << "Up on the first line goes to its start";
}

TEST_F(TZTEditTest, PageAndDocumentKeysScrollTheCaretIntoView) {
    std::string Long;
    for (int I = 0; I < 200; ++I) Long += "Absatz " + std::to_string(I) + "\n\n";
    Load(Long);
    Key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_GT(Edit->ScrollY(), 0);
    // CaretRect is in client coordinates, so a visible caret lies between 0 and ClientHeight.
    QRect Caret = Edit->CaretRect();
    EXPECT_GE(Caret.top(), 0);
    EXPECT_LE(Caret.bottom(), Edit->ClientHeight());
    Key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(Edit->ScrollY(), 0);
    Key(Qt::Key_PageDown);
    Key(Qt::Key_PageDown);
    EXPECT_GT(Edit->Core().Caret().Block, 10);
    Caret = Edit->CaretRect();
    EXPECT_GE(Caret.top(), 0);
    EXPECT_LE(Caret.bottom(), Edit->ClientHeight());
    const int32_t Before = Edit->ScrollY();
    // Shift+PageUp scrolls up and extends the selection. Typing then replaces the selection, and
    // the caret must still be in view.
    Key(Qt::Key_PageUp, Qt::ShiftModifier);
    EXPECT_LT(Edit->ScrollY(), Before);
    EXPECT_TRUE(Edit->HasSelection());
    Type("x");
    Caret = Edit->CaretRect();
    EXPECT_GE(Caret.top(), 0);
    EXPECT_LE(Caret.bottom(), Edit->ClientHeight());
}

TEST_F(TZTEditTest, ZoomKeys) {
    // Zoom moves in steps of 10 percent. The keypad Minus works like the main one, and keypad
    // Ctrl+0 resets to 100.
    Key(Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(Edit->ZoomPercent(), 110);
    Key(Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
    Key(Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(Edit->ZoomPercent(), 90);
    Key(Qt::Key_0, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(Edit->ZoomPercent(), 100);
}

TEST_F(TZTEditTest, TabIsKeptOnlyWhenTheCoreUsesIt) {
    Load("- eins\n- zwei");
    Key(Qt::Key_End, Qt::ControlModifier);
    // TabWanted is true where the core uses Tab, here to indent a list item. It is false in
    // read-only mode and in a plain paragraph.
    EXPECT_TRUE(Edit->TabWanted(false));
    Key(Qt::Key_Tab);
    EXPECT_EQ(Md(), "- eins\n  - zwei");
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Md(), "- eins\n- zwei");
    Edit->SetReadOnly(true);
    EXPECT_FALSE(Edit->TabWanted(false));
    EXPECT_FALSE(Edit->EnterWanted(false));
    Edit->SetReadOnly(false);
    Load("Absatz");
    EXPECT_FALSE(Edit->TabWanted(false));
    Key(Qt::Key_Tab);
    EXPECT_EQ(Md(), "Absatz") << "Tab in a paragraph types nothing";
}

} // namespace

namespace {

// Whether the editor claims a key before window shortcuts see it.
bool Claims(TZTEdit& AEdit, Qt::Key AKey, Qt::KeyboardModifiers AModifiers) {
    // The event starts ignored, so acceptance shows that the editor itself claimed the key.
    QKeyEvent Override(QEvent::ShortcutOverride, AKey, AModifiers);
    Override.ignore();
    QApplication::sendEvent(&AEdit, &Override);
    return Override.isAccepted();
}

TEST_F(TZTEditTest, KeyHelpKeysAreF1AloneAndCtrlHash) {
    // Only F1 without modifiers and Ctrl+# without Alt are claimed. SetKeyHelp(false) releases F1
    // again.
    EXPECT_TRUE(Claims(*Edit, Qt::Key_F1, Qt::NoModifier));
    EXPECT_FALSE(Claims(*Edit, Qt::Key_F1, Qt::ShiftModifier));
    EXPECT_TRUE(Claims(*Edit, Qt::Key_NumberSign, Qt::ControlModifier));
    EXPECT_FALSE(Claims(*Edit, Qt::Key_NumberSign, Qt::ControlModifier | Qt::AltModifier));
    Edit->SetKeyHelp(false);
    EXPECT_FALSE(Claims(*Edit, Qt::Key_F1, Qt::NoModifier));
}

} // namespace
