// The command table: every name found once, keys bound to real commands, the German
// shortcut texts and tooltips that menus and toolbars show, and the state rules.
#include <set>
#include <string>

#include "control/ztcommands.h"
#include "tests/qt/ztedit_fixture.h"

namespace {

// Each command needs a unique name, must be found again as the same table entry, must have a Run
// function, and sets ListTitle and Description together or neither.
TEST(ZTCommands, NamesAreUniqueAndFoundAfterNormalising) {
    std::set<std::string> Seen;
    for (const TZTCommand& C : ZTCommands()) {
        EXPECT_TRUE(Seen.insert(C.Name).second) << C.Name;
        EXPECT_EQ(ZTFindCommand(C.Name), &C);
        EXPECT_NE(C.Run, nullptr) << C.Name;
        EXPECT_EQ(C.ListTitle == nullptr, C.Description == nullptr) << C.Name;
    }
    // Lookup must ignore surrounding spaces and case and treat AE and Ä alike, so each pair finds
    // one command; an unknown name gives nullptr.
    EXPECT_EQ(ZTFindCommand("  H1 "), ZTFindCommand("h1"));
    EXPECT_EQ(ZTFindCommand("AUFZAEHLUNG"), ZTFindCommand("aufzählung"));
    EXPECT_EQ(ZTFindCommand("AUFZÄHLUNG"), ZTFindCommand("aufzählung"));
    EXPECT_EQ(ZTFindCommand("gibtsnicht"), nullptr);
}

// A binding is identified by key code and modifiers together, so a key may appear with different
// modifiers but no pair may appear twice.
TEST(ZTCommands, EveryBindingRunsACommandAndNoKeyIsBoundTwice) {
    std::set<std::pair<uint16_t, int>> Keys;
    for (const TZTKeyBinding& B : ZTKeyBindings()) {
        EXPECT_NE(ZTFindCommand(B.Command), nullptr) << B.Command;
        EXPECT_TRUE(Keys.insert({B.Key, B.Modifiers}).second) << B.Command;
    }
}

TEST(ZTCommands, ShortcutTextsAndHintsAreGerman) {
    struct TCase {
        const char* Name;
        const char* Shortcut;
        const char* Hint;
    };
    // The tooltips of the mini toolbar and the shortcuts the context menu shows.
    const TCase CCases[] = {
        {"cut", "Strg+X", "Ausschneiden (Strg+X)"},
        {"copy", "Strg+C", "Kopieren (Strg+C)"},
        {"paste", "Strg+V", "Einfügen (Strg+V)"},
        {"pastetext", "Strg+Umschalt+V", "Als Text einfügen (Strg+Umschalt+V)"},
        {"bold", "Strg+B", "Fett (Strg+B)"},
        {"italic", "Strg+I", "Kursiv (Strg+I)"},
        {"underline", "Strg+U", "Unterstrichen (Strg+U)"},
        {"strike", "Strg+Umschalt+X", "Durchgestrichen (Strg+Umschalt+X)"},
        {"code", "Strg+E", "Code im Text (Strg+E)"},
        {"link", "Strg+K", "Link setzen (Strg+K)"},
        {"heading", "",
         "Überschrift: jeder Klick schaltet weiter (Absatz, 1, 2, 3; Strg+1 bis Strg+3)"},
        {"zitat", "Strg+Umschalt+Q", "Zitat (Strg+Umschalt+Q)"},
        {"aufzaehlung", "Strg+Umschalt+8", "Aufzählung (Strg+Umschalt+8)"},
        {"align", "",
         "Ausrichtung: jeder Klick schaltet weiter (links, zentriert, rechts; Strg+L, Strg+M, "
         "Strg+R)"},
        {"redo", "Strg+Y", "Wiederholen (Strg+Y)"},
        {"rowabove", "Strg+Umschalt+Enter", "Zeile darüber einfügen (Strg+Umschalt+Enter)"},
        {"rowdelete", "Strg+Umschalt+Entf", "Zeile löschen (Strg+Umschalt+Entf)"},
        {"colright", "Strg+Umschalt+Plus", "Spalte rechts einfügen (Strg+Umschalt+Plus)"},
        {"coldelete", "Strg+Umschalt+Minus", "Spalte löschen (Strg+Umschalt+Minus)"},
        {"colleft", "", "Spalte links einfügen"},
        {"snippets", "Strg+Leertaste", "Textbaustein oder Befehl … (Strg+Leertaste)"},
        {"hilfe", "F1", "Tastenkürzel … (F1)"},
        {"absatz", "Strg+0", "Normaler Absatz (Strg+0)"},
    };
    // An empty shortcut comes with a hint that either has no key in parentheses, as for colleft,
    // or lists several keys itself, as for heading and align.
    for (const TCase& T : CCases) {
        const TZTCommand* C = ZTFindCommand(T.Name);
        // ASSERT leaves the loop on a missing name, since the next lines dereference C.
        ASSERT_NE(C, nullptr) << T.Name;
        EXPECT_EQ(ZTCommandShortcut(*C), T.Shortcut) << T.Name;
        EXPECT_EQ(ZTCommandHint(*C), T.Hint) << T.Name;
    }
}

// A description that names a key names the key its binding shows.
TEST(ZTCommands, DescriptionsNameTheBoundKey) {
    // Commands without a description, without a shortcut or bound to F1 are skipped, and so are
    // descriptions without "(Strg"; the rest must show their own shortcut right after an opening
    // parenthesis.
    for (const TZTCommand& C : ZTCommands()) {
        const std::string Key = ZTCommandShortcut(C);
        if (!C.Description || Key.empty() || Key == "F1") continue;
        if (std::string(C.Description).find("(Strg") == std::string::npos) continue;
        EXPECT_NE(std::string(C.Description).find("(" + Key), std::string::npos) << C.Name;
    }
}

using TZTCommandStateTest = TZTEditTest;

// Both helpers dereference the lookup result unchecked, so they may only be given names that exist
// in the table.
bool Enabled(const TZTEdit& E, const char* AName) {
    return ZTCommandEnabled(*ZTFindCommand(AName), E);
}
bool Checked(const TZTEdit& E, const char* AName) {
    return ZTCommandChecked(*ZTFindCommand(AName), E);
}

TEST_F(TZTCommandStateTest, RulesFollowTheCaretAndTheLock) {
    // A level-1 heading, a paragraph starting with bold, and a table whose column a is aligned
    // left by :-- and column b right by --:.
    Load("# Titel\n\n**fett** Text\n\n| a | b |\n| :-- | --: |\n| 1 | 2 |\n");
    // After Load the caret is in the heading: h1 and heading are checked, absatz is not, rowbelow
    // is off outside the table and cut is off.
    EXPECT_TRUE(Checked(*Edit, "h1"));
    EXPECT_TRUE(Checked(*Edit, "heading"));
    EXPECT_FALSE(Checked(*Edit, "absatz"));
    EXPECT_FALSE(Enabled(*Edit, "rowbelow"));
    EXPECT_FALSE(Enabled(*Edit, "cut"));
    EXPECT_TRUE(Enabled(*Edit, "bold"));

    // Moving the caret into the bold word of the paragraph makes bold, absatz and links report
    // checked.
    Edit->Core().SetCaret(ZTPos(1, 0, 1), false);
    EXPECT_TRUE(Checked(*Edit, "bold"));
    EXPECT_TRUE(Checked(*Edit, "absatz"));
    EXPECT_TRUE(Checked(*Edit, "links"));

    Edit->Core().SetCaret(ZTPos(2, 1 * 2 + 1, 0), false); // second row, column b
    EXPECT_TRUE(Enabled(*Edit, "rowbelow"));
    // Column b's separator is --:, so colalignright is checked and colalignleft is not.
    EXPECT_TRUE(Checked(*Edit, "colalignright"));
    EXPECT_FALSE(Checked(*Edit, "colalignleft"));

    // In this mode underline and datum are disabled while bold stays enabled; the mode is switched
    // off again so the read-only checks below do not depend on it.
    Edit->SetStandardMarkdownOnly(true);
    EXPECT_FALSE(Enabled(*Edit, "underline"));
    EXPECT_FALSE(Enabled(*Edit, "datum"));
    EXPECT_TRUE(Enabled(*Edit, "bold"));
    Edit->SetStandardMarkdownOnly(false);

    // With everything selected and the editor read-only, copy and selectall stay enabled while
    // every command that changes the text is off, and h1 is no longer reported checked.
    Edit->SelectAll();
    Edit->SetReadOnly(true);
    EXPECT_TRUE(Enabled(*Edit, "copy"));
    EXPECT_TRUE(Enabled(*Edit, "selectall"));
    for (const char* Name : {"cut", "paste", "bold", "h1", "rowbelow", "tabelle", "undo"})
        EXPECT_FALSE(Enabled(*Edit, Name)) << Name;
    EXPECT_FALSE(Checked(*Edit, "h1"));
}

} // namespace
