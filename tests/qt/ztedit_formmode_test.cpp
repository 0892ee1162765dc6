// Form mode and editing gap values in place: keys, clicks, focus, form operations.
#include <sstream>

#include <QLineEdit>
#include <QVBoxLayout>

#include "support/ztfakeclipboard.h"
#include "ztedit_fixture.h"

namespace {

// Presses keys written as words: Tab, S+Tab, C+Left, C+S+Left, ... or "text typed.
void PressKeys(TZTEdit& AEdit, const std::string& AKeys) {
    // Maps each key word to its Qt key; the letters cover only the Ctrl shortcuts the tests press.
    static const struct {
        const char* Name;
        Qt::Key Key;
    } CNames[] = {{"Tab", Qt::Key_Tab},     {"Enter", Qt::Key_Return},
                  {"Esc", Qt::Key_Escape},  {"Left", Qt::Key_Left},
                  {"Right", Qt::Key_Right}, {"Up", Qt::Key_Up},
                  {"Down", Qt::Key_Down},   {"Home", Qt::Key_Home},
                  {"End", Qt::Key_End},     {"Bksp", Qt::Key_Backspace},
                  {"Del", Qt::Key_Delete},  {"Ins", Qt::Key_Insert},
                  {"F2", Qt::Key_F2},       {"PgDn", Qt::Key_PageDown},
                  {"A", Qt::Key_A},         {"B", Qt::Key_B},
                  {"C", Qt::Key_C},         {"V", Qt::Key_V},
                  {"X", Qt::Key_X},         {"Z", Qt::Key_Z}};
    std::istringstream In(AKeys);
    std::string Word;
    // Words are split at whitespace, so the text after a quote cannot contain spaces.
    while (In >> Word) {
        if (Word[0] == '"') {
            QTest::keyClicks(&AEdit, QString::fromStdString(Word.substr(1)));
            continue;
        }
        // Prefixes can be stacked: "C+S+Left" strips C+ and then S+, leaving Control|Shift and the
        // word Left.
        Qt::KeyboardModifiers Mods;
        for (;;) {
            if (Word.rfind("C+", 0) == 0)
                Mods |= Qt::ControlModifier;
            else if (Word.rfind("S+", 0) == 0)
                Mods |= Qt::ShiftModifier;
            else
                break;
            Word.erase(0, 2);
        }
        Qt::Key Key = Qt::Key_unknown;
        for (const auto& N : CNames)
            if (Word == N.Name) Key = N.Key;
        // An unknown word fails the test and returns from PressKeys, so the remaining words are
        // skipped.
        ASSERT_NE(Key, Qt::Key_unknown) << Word;
        // Qt reports Shift+Tab as Backtab.
        if (Key == Qt::Key_Tab && (Mods & Qt::ShiftModifier)) Key = Qt::Key_Backtab;
        QTest::keyClick(&AEdit, Key, Mods);
    }
}

// One row of the key table: Markdown is loaded, form mode is set, gap Open is focused and Keys are
// pressed. Expected is the resulting Markdown.
struct TKeyCase {
    const char* Name;
    const char* Markdown;
    bool Form;
    int32_t Open; // the gap opened first, its value selected
    const char* Keys;
    const char* Expected;
    const char* Active; // the gap edited afterwards, empty for none
    // Anchor and Caret are code point offsets inside the active gap's value; they are checked only
    // when Active names a gap.
    int32_t Anchor;
    int32_t Caret;
};

// Third row traced: in "Anna Maria", End puts the caret at 10, C+Left moves to 5 and C+S+Left
// selects back to 0. X replaces "Anna ", and C+Bksp deletes the word X, leaving Maria with the
// caret at 0.
TEST_F(TZTEditTest, GapEditorKeys) {
    // Second row traced: in "abc", Home puts the caret at 0 and Bksp there does nothing, while Del
    // removes a. End moves to 2, Del at the end does nothing, and Bksp removes c, leaving b with
    // the caret at 1.
    const TKeyCase Cases[] = {
        {"typing replaces the selected value", "{{?a=alt}} x", false, 0, "\"neu", "{{?a=neu}} x",
         "a", 3, 3},
        {"Backspace and Delete at both ends", "{{?a=abc}}", true, 0, "Home Bksp Del End Del Bksp",
         "{{?a=b}}", "a", 1, 1},
        {"word moves and a word deleted", "{{?a=Anna Maria}}", true, 0,
         "End C+Left C+S+Left \"X C+Bksp", "{{?a=Maria}}", "a", 0, 0},
        {"Home and End extend with Shift", "{{?a=abc}}", true, 0, "Home Right S+End \"z",
         "{{?a=az}}", "a", 2, 2},
        {"Left collapses a selection to its start", "{{?a=abcd}}", true, 0, "Left \"x",
         "{{?a=xabcd}}", "a", 1, 1},
        {"Ctrl+A selects the value", "{{?a=abc}} x", false, 0, "End C+A \"q", "{{?a=q}} x", "a", 1,
         1},
        {"Tab and Shift+Tab go from gap to gap", "{{?a}} {{?b}} {{?c}}", true, 1,
         "S+Tab \"1 Tab Tab", "{{?a=1}} {{?b}} {{?c}}", "c", 0, 0},
        {"Tab on the last gap keeps it in form mode", "{{?a}} {{?b}}", true, 1, "Tab \"2",
         "{{?a}} {{?b=2}}", "b", 1, 1},
        {"Tab on the last gap leaves it outside form mode", "{{?a}} x", false, 0, "Tab \"y",
         "y{{?a}} x", "", 0, 0},
        {"Right at the end goes to the next gap in form mode", "{{?a=1}} {{?b=2}}", true, 0,
         "End Right", "{{?a=1}} {{?b=2}}", "b", 0, 1},
        {"Right at the end leaves the gap outside form mode", "{{?a=1}} xy", false, 0,
         "End Right \"z", "{{?a=1}}z xy", "", 0, 0},
        {"Left at the start goes back in form mode", "{{?a=1}} {{?b=2}}", true, 1, "Home Left",
         "{{?a=1}} {{?b=2}}", "a", 0, 1},
        {"Up and Down move between gaps in form mode", "{{?a}}\n\n{{?b}}\n\n{{?c}}", true, 0,
         "Down Down Up", "{{?a}}\n\n{{?b}}\n\n{{?c}}", "b", 0, 0},
        {"Enter goes to the next gap", "{{?a}} {{?b}}", true, 0, "\"1 Enter \"2",
         "{{?a=1}} {{?b=2}}", "b", 1, 1},
        {"Enter on the last gap does nothing in form mode", "{{?a}} {{?b=x}}", true, 1, "Enter",
         "{{?a}} {{?b=x}}", "b", 0, 1},
        {"Enter on the last gap leaves it outside form mode", "{{?a=v}} x", false, 0, "Enter",
         "{{?a=v}} x", "", 0, 0},
        {"Escape leaves the gap", "{{?a=v}} x", false, 0, "Esc \"y", "y x", "", 0, 0},
        {"F2 opens a selected chip", "{{?a=v}} x", false, 0, "Esc F2 \"w", "{{?a=w}} x", "a", 1, 1},
        {"Ctrl+B does nothing inside a value", "{{?a=v}} x", false, 0, "C+B \"w", "{{?a=w}} x", "a",
         1, 1},
        {"Ctrl+Page Down ends the editing", "{{?a=v}} x\n\nzwei", false, 0, "C+PgDn",
         "{{?a=v}} x\n\nzwei", "", 0, 0},
        {"undo puts the caret at the end of the value", "{{?a=ab}}", true, 0, "End \"xyz C+Z",
         "{{?a=ab}}", "a", 2, 2},
    };
    // Clear and a fresh Load give each row its own document. Form mode is set before the gap
    // opens, because setting it ends any editing.
    for (const TKeyCase& C : Cases) {
        Edit->Clear();
        Load(C.Markdown);
        Edit->SetFormMode(C.Form);
        ASSERT_TRUE(Edit->FocusGap(C.Open)) << C.Name;
        PressKeys(*Edit, C.Keys);
        EXPECT_EQ(Md(), C.Expected) << C.Name;
        EXPECT_EQ(Edit->ActiveGapName(), C.Active) << C.Name;
        // With no active gap there is no gap editor state to compare.
        if (!*C.Active) continue;
        EXPECT_EQ(Edit->Core().GapEditor().Anchor(), C.Anchor) << C.Name;
        EXPECT_EQ(Edit->Core().GapEditor().Caret(), C.Caret) << C.Name;
    }
}

TEST_F(TZTEditTest, GapEditorClipboardIsPlainTextOfTheValue) {
    // While Clip lives, the editor's clipboard writes land in Clip.Content. Clipboard is a
    // reference, so it shows each later write.
    TZTFakeClipboard Clip;
    const std::string& Clipboard = Clip.Content[cmClipboard].Text;
    Load("{{?a=Anna Muster}} {{?b}}");
    Edit->SetFormMode(true);
    ASSERT_TRUE(Edit->FocusGap(0));
    // Home and then C+S+Right select the first word with its space, "Anna ", which C+C copies as
    // plain text.
    PressKeys(*Edit, "Home C+S+Right C+C");
    EXPECT_EQ(Clipboard, "Anna ");
    PressKeys(*Edit, "C+X");
    EXPECT_EQ(Md(), "{{?a=Muster}} {{?b}}");
    Clip.Content[cmClipboard].Text = "zwei\nZeilen";
    // Tab moves to gap b. Pasting two lines keeps only the first, "zwei".
    PressKeys(*Edit, "Tab C+V");
    EXPECT_EQ(Md(), "{{?a=Muster}} {{?b=zwei}}");
    // Ctrl+Ins, Shift+Del and Shift+Ins copy, cut and paste, as Ctrl+C, Ctrl+X and Ctrl+V do.
    PressKeys(*Edit, "S+Home C+Ins");
    EXPECT_EQ(Clipboard, "zwei");
    PressKeys(*Edit, "S+Del");
    EXPECT_EQ(Md(), "{{?a=Muster}} {{?b}}");
    PressKeys(*Edit, "S+Ins");
    EXPECT_EQ(Md(), "{{?a=Muster}} {{?b=zwei}}");
}

TEST_F(TZTEditTest, SameNameGapsFillTogetherAsOneUndoStep) {
    Load("Sehr geehrte {{?Name}},\n\nmit Gruß an {{?Name}} und {{?Ort}}");
    Edit->SetFormMode(true);
    // Gap 1 is the second Name gap; typing there fills every gap with that name.
    ASSERT_TRUE(Edit->FocusGap(1));
    Type("Eva");
    EXPECT_EQ(Md(), "Sehr geehrte {{?Name=Eva}},\n\nmit Gruß an {{?Name=Eva}} und {{?Ort}}");
    EXPECT_TRUE(Edit->CanUndo());
    EXPECT_TRUE(Edit->Undo());
    EXPECT_EQ(Md(), "Sehr geehrte {{?Name}},\n\nmit Gruß an {{?Name}} und {{?Ort}}");
    EXPECT_FALSE(Edit->CanUndo()) << "the three letters were one step";
    // After the undo, the gap stays open for editing.
    EXPECT_EQ(Edit->ActiveGapName(), "Name");
}

TEST_F(TZTEditTest, FormModeRefusesEditsOutsideGaps) {
    Load("Text {{?a}}");
    // This edit happens before form mode, so an undo step exists.
    Key(Qt::Key_End);
    Type("!");
    ASSERT_TRUE(Edit->CanUndo());
    Edit->SetFormMode(true);
    EXPECT_FALSE(Edit->CanUndo()) << "form mode starts a fresh history";
    // Form mode locks the document; only gap values can change.
    EXPECT_TRUE(Edit->Locked());
    Edit->Core().SetCaret(ZTPos(0, 0, 2), false);
    Type("x");
    PressKeys(*Edit, "Bksp Del C+B");
    // Shift+Return sent with its own text, as a keyboard layout delivers it, does not break the
    // line either.
    KeyWithText(Qt::Key_Return, Qt::ShiftModifier, "\r");
    EXPECT_FALSE(Edit->InsertTable(2, 2));
    EXPECT_FALSE(Edit->ToggleStyle(misBold));
    EXPECT_FALSE(Edit->InsertGap("b", false, ""));
    // Only the ! typed before form mode remains; every key and command above was refused.
    EXPECT_EQ(Md(), "Text {{?a}}!");
    EXPECT_EQ(Edit->ActiveGapName(), "");
    // Tab opens the gap; there typing works.
    EXPECT_TRUE(Edit->TabWanted(false));
    // Tab from the text opens gap a, and typing there fills its value.
    PressKeys(*Edit, "Tab \"ja");
    EXPECT_EQ(Md(), "Text {{?a=ja}}!");
    EXPECT_FALSE(Edit->TabWanted(false)) << "after the last gap the focus moves on";
    EXPECT_FALSE(Edit->TabWanted(true)) << "nor back from the first";
    // Read-only wins over form mode: gaps are closed and stay closed.
    Edit->SetReadOnly(true);
    // Read-only closes the open gap.
    EXPECT_EQ(Edit->ActiveGapName(), "");
    EXPECT_FALSE(Edit->FocusGap(0));
    EXPECT_FALSE(Edit->GapNext());
    EXPECT_FALSE(Edit->TabWanted(false));
}

TEST_F(TZTEditTest, FocusFirstEmptyGapPrefersRequiredGaps) {
    // The empty required gap pflicht wins over the earlier empty optional gap frei. voll is
    // required but already filled.
    Load("{{?frei}} {{?voll*=x}} {{?pflicht*}} {{?auch*}}");
    EXPECT_TRUE(Edit->FocusFirstEmptyGap());
    EXPECT_EQ(Edit->ActiveGapName(), "pflicht");
    Load("{{?voll*=x}} {{?frei}} {{?zwei}}");
    // With no empty required gap, the first empty gap is chosen.
    EXPECT_TRUE(Edit->FocusFirstEmptyGap());
    EXPECT_EQ(Edit->ActiveGapName(), "frei");
    Load("{{?voll*=x}} {{?auch=y}}");
    // With every gap filled, nothing opens. An index beyond the gaps is refused as well.
    EXPECT_FALSE(Edit->FocusFirstEmptyGap());
    EXPECT_EQ(Edit->ActiveGapName(), "");
    EXPECT_FALSE(Edit->FocusGap(5));
}

TEST_F(TZTEditTest, GapNextPreviousAndClearGap) {
    Load("{{?a=1}} {{?b=2}}");
    // With no gap open, GapNext opens the first gap; on the last gap it returns false.
    EXPECT_TRUE(Edit->GapNext());
    EXPECT_EQ(Edit->ActiveGapName(), "a");
    EXPECT_TRUE(Edit->GapNext());
    EXPECT_EQ(Edit->ActiveGapName(), "b");
    EXPECT_FALSE(Edit->GapNext());
    EXPECT_TRUE(Edit->GapPrevious());
    EXPECT_EQ(Edit->ActiveGapName(), "a");
    // ClearGap empties the value but keeps the gap open with the caret at 0.
    EXPECT_TRUE(Edit->ClearGap());
    EXPECT_EQ(Md(), "{{?a}} {{?b=2}}");
    EXPECT_EQ(Edit->Core().GapEditor().Caret(), 0);
    EXPECT_EQ(Edit->ActiveGapName(), "a");
}

TEST_F(TZTEditTest, SetFormModeAndSettingsEndTheEditing) {
    Load("{{?a}} x");
    ASSERT_TRUE(Edit->FocusGap(0));
    // Switching on form mode, loading new Markdown and losing the focus each close the open gap.
    Edit->SetFormMode(true);
    EXPECT_EQ(Edit->ActiveGapName(), "");
    ASSERT_TRUE(Edit->FocusGap(0));
    Edit->SetMarkdown("{{?a}} y");
    EXPECT_EQ(Edit->ActiveGapName(), "");
    ASSERT_TRUE(Edit->FocusGap(0));
    Edit->clearFocus();
    EXPECT_EQ(Edit->ActiveGapName(), "") << "losing the focus ends it";
}

// An editor between two line edits, as in a host's form.
class TZTFormFocusTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Window owns the layout and all three widgets through their parents. They are created in
        // the order Before, Edit, After, which also gives the default focus chain.
        auto* Layout = new QVBoxLayout(&Window);
        Before = new QLineEdit(&Window);
        Edit = new TZTEdit(&Window);
        After = new QLineEdit(&Window);
        Layout->addWidget(Before);
        Layout->addWidget(Edit);
        Layout->addWidget(After);
        Window.resize(500, 400);
        Window.show();
        Window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
        // The content is set after the window is active: Name holds Eva and Ort is empty.
        Edit->SetMarkdown("Name: {{?Name=Eva}}\n\nOrt: {{?Ort}}");
        Edit->SetFormMode(true);
    }
    QWidget Window;
    QLineEdit* Before = nullptr;
    TZTEdit* Edit = nullptr;
    QLineEdit* After = nullptr;
};

TEST_F(TZTFormFocusTest, TabIntoTheFormOpensTheFirstGapAndShiftTabTheLast) {
    Before->setFocus();
    QTest::keyClick(Before, Qt::Key_Tab);
    // Tabbing into the editor opens the first gap with its whole value Eva selected, anchor 0 and
    // caret 3.
    ASSERT_TRUE(Edit->hasFocus());
    EXPECT_EQ(Edit->ActiveGapName(), "Name");
    EXPECT_EQ(Edit->Core().GapEditor().Anchor(), 0);
    EXPECT_EQ(Edit->Core().GapEditor().Caret(), 3);
    // Tab through the gaps and out of the last one.
    QTest::keyClick(Edit, Qt::Key_Tab);
    EXPECT_EQ(Edit->ActiveGapName(), "Ort");
    QTest::keyClicks(Edit, "Bonn");
    // Tab on the last gap hands the focus to After and ends the editing, keeping Bonn.
    QTest::keyClick(Edit, Qt::Key_Tab);
    EXPECT_TRUE(After->hasFocus());
    EXPECT_EQ(Edit->Markdown(), "Name: {{?Name=Eva}}\n\nOrt: {{?Ort=Bonn}}");
    EXPECT_EQ(Edit->ActiveGapName(), "");
    // Backtab into the editor opens the last gap rather than the first.
    QTest::keyClick(After, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(Edit->hasFocus());
    EXPECT_EQ(Edit->ActiveGapName(), "Ort");
}

TEST_F(TZTEditTest, ClicksOnGaps) {
    Load("x {{?a=abcd}} y");
    Edit->EnsureLayout();
    TZTRect R;
    TZTFontSpec Font;
    // The gap chip is one code point at index 2, after "x ". ChipInfo gives its rectangle.
    ASSERT_TRUE(Edit->Layout().ChipInfo(ZTPos(0, 0, 2), R, Font));
    int32_t X2 = 0;
    // X2 is the x of a caret after two of the value's four characters. One pixel further right, at
    // the chip's vertical middle, gives the click point in widget coordinates.
    ASSERT_TRUE(Edit->Layout().ChipCaretX(ZTPos(0, 0, 2), "abcd", 2, X2));
    const QPoint AtTwo =
        QPoint(X2 + 1, (R.Top + R.Bottom) / 2 - Edit->ScrollY()) + Edit->contentsRect().topLeft();
    // Outside form mode a click selects the chip, a double click opens it.
    Clicks(AtTwo, 1);
    // Outside form mode a single click selects the whole chip: anchor 2, caret 3.
    EXPECT_EQ(Edit->Core().Anchor(), ZTPos(0, 0, 2));
    EXPECT_EQ(Edit->Core().Caret(), ZTPos(0, 0, 3));
    EXPECT_EQ(Edit->ActiveGapName(), "");
    Clicks(AtTwo, 2);
    EXPECT_EQ(Edit->ActiveGapName(), "a");
    EXPECT_EQ(Edit->Core().GapEditor().Anchor(), 0);
    // The double click opens the gap with its value abcd selected from 0 to 4.
    EXPECT_EQ(Edit->Core().GapEditor().Caret(), 4);
    // A click into the open gap moves its caret.
    Clicks(AtTwo, 1);
    // A single click inside the open gap places a collapsed caret at 2.
    EXPECT_EQ(Edit->Core().GapEditor().Caret(), 2);
    EXPECT_EQ(Edit->Core().GapEditor().Anchor(), 2);
    // A click into the text ends the editing.
    Clicks(PointOf(ZTPos(0, 0, 0)), 1);
    EXPECT_EQ(Edit->ActiveGapName(), "");
    // In form mode one click opens the gap at the character under the pointer.
    Edit->SetFormMode(true);
    // In form mode the single click opens the gap at once, with the caret at 2.
    Clicks(AtTwo, 1);
    EXPECT_EQ(Edit->ActiveGapName(), "a");
    EXPECT_EQ(Edit->Core().GapEditor().Caret(), 2);
    // The pointer is an I-beam over gaps in form mode and an arrow elsewhere.
    Mouse(QEvent::MouseMove, AtTwo, Now(), Qt::NoModifier, Qt::NoButton);
    EXPECT_EQ(Edit->cursor().shape(), Qt::IBeamCursor);
    Mouse(QEvent::MouseMove, PointOf(ZTPos(0, 0, 0)), Now(), Qt::NoModifier, Qt::NoButton);
    EXPECT_EQ(Edit->cursor().shape(), Qt::ArrowCursor);
}

} // namespace
