// Spell checking in the editor with the installed German dictionary (hunspell-de-de):
// which words of German sentences are marked, the corrections offered, the context
// menu's entries and what they do, the personal word list across a restart, a
// dictionary in Latin-1, and the wavy line on screen.
#include <QContextMenuEvent>
#include <QDir>
#include <QEvent>
#include <QMenu>
#include <QPaintEvent>
#include <QTemporaryDir>

#include <filesystem>

#include "control/ztcommands.h"
#include "control/zthunspell.h"
#include "control/ztspelling.h"
#include "export/zttextfile.h"
#include "tests/qt/ztedit_fixture.h"

namespace {

bool GermanInstalled() {
    // The default language is "de_DE" only when the German dictionary is found. Otherwise every
    // test in this fixture skips.
    return ZTDefaultSpellLanguage() == "de_DE";
}

class TZTSpellTest : public TZTEditTest {
protected:
    void SetUp() override {
        if (!GermanInstalled()) GTEST_SKIP() << "hunspell-de-de is not installed";
        ASSERT_TRUE(FData.isValid());
        // The personal word list goes to a folder of the test's own.
        FOldDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", FData.path().toUtf8());
        TZTEditTest::SetUp();
    }
    void TearDown() override {
        // The open context menu is closed before the edit is destroyed, and the environment is
        // restored last.
        if (Edit && Edit->ContextMenuPopup()) Edit->ContextMenuPopup()->close();
        Edit.reset();
        qputenv("XDG_DATA_HOME", FOldDataHome);
    }

    // The marked words of the whole document, in order, separated by blanks.
    std::string Marked(const std::string& AMarkdown) {
        Load(AMarkdown);
        return Marks();
    }
    std::string Marks() {
        // Complete() finishes the check first, so a block with no marks is reported as "(not
        // checked)" instead of as having none.
        Edit->Spelling().Complete();
        std::string out;
        for (int32_t b = 0; b < Edit->Document().Count(); ++b) {
            const TZTSpellMarks* marks = Edit->Spelling().MarksOf(b);
            if (!marks) return "(not checked)";
            for (const TZTSpellMark& m : *marks) {
                TZTSpellMark found;
                std::string word;
                // WordAt turns each mark's cell and offset back into the word text.
                EXPECT_TRUE(Edit->Spelling().WordAt(ZTPos(b, m.Cell, m.Offset), found, word));
                out += (out.empty() ? "" : " ") + word;
            }
        }
        return out;
    }
    QMenu* RightClickAt(const TZTPos& APos) {
        const QPoint at = PointOf(APos);
        // A mouse-triggered context menu event with local and global points, as a right click
        // sends it. The menu it leaves open is returned.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, Edit->mapToGlobal(at));
        QApplication::sendEvent(Edit.get(), &event);
        return Edit->ContextMenuPopup();
    }
    // The names of the menu's first entries, up to the first separator.
    static std::string Head(const QMenu* AMenu) {
        std::string out;
        for (const QAction* a : AMenu->actions()) {
            if (a->isSeparator()) break;
            out += (out.empty() ? "" : " ") + a->objectName().toStdString();
            // "miSpell" plus one digit is eight characters, so only numbered suggestion entries
            // get their text appended. For example, "miSpellAdd" prints its name only.
            if (a->objectName().startsWith("miSpell") && a->objectName().size() == 8)
                out += "=" + a->text().toStdString();
        }
        return out;
    }
    QTemporaryDir FData;

private:
    QByteArray FOldDataHome;
};

struct TCase {
    const char* Markdown;
    const char* Marked;
};

// Each case lists the Markdown and its expected marked words in order, separated by spaces. An
// empty string means no word is marked.
constexpr TCase CSentences[] = {
    {"Das ist ein Fehlr im Satz.", "Fehlr"},
    // The dictionary follows the reformed spelling: "daß" is wrong, "dass" right.
    {"Ich weiß, daß du kommst, und dass du bleibst.", "daß"},
    {"Die Donaudampfschifffahrtsgesellschaft sucht einen Haustürschlüssel.", ""},
    {"Die Donaudampfschiffahrt ist zu Ende.", "Donaudampfschiffahrt"},
    {"Öfen, Äpfel und Übermut; schöne Grüße aus der Straße.", ""},
    {"Die Strasse ist nass, das Maedchen lacht.", "Strasse Maedchen"},
    // Nouns are capitalised; any word may be at the start of a sentence.
    {"Das haus ist groß. Gehen wir!", "haus"},
    {"Grüße aus Baden-Württemberg per E-Mail an die U-Bahn-Fahrer.", ""},
    {"Kinder- und Jugendbücher", ""},
    {"Wie geht's? So gibt's das.", ""},
    {"z.B. Äpfel, Birnen usw. usw", "usw"},
    {"Rufe `Fehlr` auf und öffne [die Seitte](https://example.org/Fehlr).", "Seitte"},
    {"Siehe www.beispiel.de, https://example.org/Fehlr und info@beispel.de.", ""},
    {"Ein {{Feldd}} und {{?Nahme=Wret}} bleiben.", ""},
    {"```\nFehlr im Kode\n```", ""},
    {"Am 3. Mai um 12:30 Uhr wird der 3D-Drucker 25% schneller.", ""},
    {"Ein 😀 Lächeln und ein Haus😀Garten", ""},
    {"# Üebrschrift\n\n- Listenpunkt mit Fehlr\n\n> Zitatt", "Üebrschrift Fehlr Zitatt"},
    {"| Spalte | Zeile |\n|---|---|\n| Fehlr | gut |", "Fehlr"},
};

TEST_F(TZTSpellTest, GermanSentencesTable) {
    EXPECT_EQ(Edit->SpellLanguage(), "de_DE");
    for (const TCase& c : CSentences) EXPECT_EQ(Marked(c.Markdown), c.Marked) << c.Markdown;
}

TEST_F(TZTSpellTest, SuggestionsForMisspellings) {
    TZTSpellChecker& checker = Edit->Spelling().Checker();
    // A full check runs once on a small document before the checker is queried directly.
    Marked("x");
    const struct {
        const char* Word;
        const char* Expected;
    } cases[] = {{"daß", "dass"},
                 {"Rechtschriebung", "Rechtschreibung"},
                 {"Maedchen", "Mädchen"},
                 {"Strasse", "Straße"},
                 {"Tipfehler", "Tippfehler"}};
    for (const auto& c : cases) {
        // At most five suggestions may come back. The expected correction must be among them, and
        // for "daß" it must come first.
        const std::vector<std::string> list = checker.Suggestions(c.Word, 5);
        EXPECT_LE(list.size(), 5u);
        EXPECT_NE(std::find(list.begin(), list.end(), c.Expected), list.end()) << c.Word;
    }
    EXPECT_EQ(checker.Suggestions("daß", 5).front(), "dass");
}

TEST_F(TZTSpellTest, MenuReplacesTheWordInOneUndoStep) {
    Load("Ein Fehlr hier.");
    Edit->Spelling().Complete();
    // Offset 6 lies inside "Fehlr", which spans offsets 4–8.
    QMenu* menu = RightClickAt(ZTPos(0, 0, 6));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Head(menu), "miSpell0=Fehl miSpell1=Fehler miSpell2=Fehl- miSpell3=Fehle "
                          "miSpell4=Fehlt miSpellAdd miSpellIgnore");
    // miSpell1 is "Fehler". The caret then ends at 4 + 6 = 10, just after the replaced word.
    menu->findChild<QAction*>("miSpell1")->trigger();
    EXPECT_EQ(Md(), "Ein Fehler hier.");
    EXPECT_EQ(Edit->Core().Caret(), ZTPos(0, 0, 10));
    EXPECT_EQ(Marks(), "");
    // After one undo nothing is left to undo, so the replacement was a single step.
    ASSERT_TRUE(Edit->Undo());
    EXPECT_EQ(Md(), "Ein Fehlr hier.");
    EXPECT_FALSE(Edit->CanUndo());
}

TEST_F(TZTSpellTest, CorrectWordsGetNoEntries) {
    Load("Ein Satz.");
    Edit->Spelling().Complete();
    QMenu* menu = RightClickAt(ZTPos(0, 0, 5));
    ASSERT_NE(menu, nullptr);
    // A correct word gets no spelling entries, so the menu starts with the undo entry.
    EXPECT_EQ(menu->actions().value(0)->objectName().toStdString(), "miundo");
}

TEST_F(TZTSpellTest, IgnoreHoldsForThisDocumentOnly) {
    Load("Quxbaz und Quxbaz");
    EXPECT_EQ(Marks(), "Quxbaz Quxbaz");
    QMenu* menu = RightClickAt(ZTPos(0, 0, 2));
    ASSERT_NE(menu, nullptr);
    EXPECT_NE(menu->findChild<QAction*>("miSpellNone"), nullptr) << Head(menu);
    // Ignoring the word clears both of its marks. A newly loaded document marks it again.
    menu->findChild<QAction*>("miSpellIgnore")->trigger();
    EXPECT_EQ(Marks(), "");
    Load("Quxbaz wieder");
    EXPECT_EQ(Marks(), "Quxbaz");
}

TEST_F(TZTSpellTest, PersonalWordListSurvivesARestart) {
    Load("Herr Zumbrinck kommt.");
    EXPECT_EQ(Marks(), "Zumbrinck");
    QMenu* menu = RightClickAt(ZTPos(0, 0, 7));
    ASSERT_NE(menu, nullptr);
    menu->findChild<QAction*>("miSpellAdd")->trigger();
    EXPECT_EQ(Marks(), "");
    // The list lives under FData because XDG_DATA_HOME was redirected in SetUp.
    const std::string file = FData.path().toStdString() + "/ztedit/personal-words.txt";
    EXPECT_EQ(TZTSpelling::PersonalFile(), file);
    EXPECT_EQ(ZTLoadTextFile(file), "Zumbrinck\n");

    // A new edit stands in for a restart and must read "Zumbrinck" back from the file.
    Edit = std::make_unique<TZTEdit>();
    Edit->resize(600, 400);
    EXPECT_EQ(Marked("Zumbrinck und Quxbaz"), "Quxbaz");
    ASSERT_TRUE(Edit->Spelling().AddToDictionary("Quxbaz"));
    // The file holds one word per line, and the new word comes before the old one in alphabetical
    // order.
    EXPECT_EQ(ZTLoadTextFile(file), "Quxbaz\nZumbrinck\n");
}

TEST_F(TZTSpellTest, SwitchesLanguageAndTurnsOff) {
    Load("Das Haus, the house.");
    // The German dictionary marks the English words. After switching to en_US, the German ones are
    // marked instead.
    EXPECT_EQ(Marks(), "the house");
    Edit->SetSpellLanguage("en_US");
    EXPECT_EQ(Marks(), "Das Haus");
    // The "rechtschreibung" command turns checking off, and its checked state follows
    // SetSpellCheck.
    ASSERT_TRUE(Edit->ExecCommand("rechtschreibung"));
    EXPECT_FALSE(Edit->SpellCheck());
    EXPECT_EQ(Edit->Spelling().MarksOf(0), nullptr);
    EXPECT_FALSE(ZTCommandChecked(*ZTFindCommand("rechtschreibung"), *Edit));
    Edit->SetSpellCheck(true);
    EXPECT_TRUE(ZTCommandChecked(*ZTFindCommand("rechtschreibung"), *Edit));
    // An empty language, a language name containing a path, and a read-only text each leave block
    // 0 unchecked.
    Edit->SetSpellLanguage("");
    EXPECT_EQ(Edit->Spelling().MarksOf(0), nullptr);
    Edit->SetSpellLanguage("../de_DE");
    EXPECT_EQ(Edit->Spelling().MarksOf(0), nullptr) << "no path may reach the loader";
    Edit->SetSpellLanguage("de_DE");
    Edit->SetReadOnly(true);
    EXPECT_EQ(Edit->Spelling().MarksOf(0), nullptr) << "a locked text is not checked";
}

TEST_F(TZTSpellTest, DictionaryInLatin1GetsItsUmlauts) {
    const QByteArray old = qgetenv("DICPATH");
    // DICPATH points at the test data holding the xx_LATIN dictionary. The old value is restored
    // at the end.
    qputenv("DICPATH", ZT_TEST_DATA "/spell");
    Load("Mädchen Madchen Schön");
    Edit->SetSpellLanguage("xx_LATIN");
    EXPECT_EQ(Marks(), "Madchen");
    const std::vector<std::string> list = Edit->Spelling().Checker().Suggestions("Madchen", 5);
    EXPECT_NE(std::find(list.begin(), list.end(), "Mädchen"), list.end());
    qputenv("DICPATH", old);
}

TEST_F(TZTSpellTest, WavyLineUnderTheWrongWordOnly) {
    Load("Gut Fehlr gut");
    // Clearing focus keeps the caret out of the shot. A red pixel is then one with red above 180
    // and green and blue below 90.
    Edit->clearFocus();
    Edit->Spelling().Complete();
    const QImage shot = Edit->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const auto redIn = [&](const TZTPos& AFrom, const TZTPos& ATo) {
        const QPoint a = PointOf(AFrom), b = PointOf(ATo);
        int red = 0;
        // This scans the 20-pixel band below each position's point, between the two x values.
        for (int x = a.x(); x < b.x(); ++x)
            for (int y = a.y(); y < a.y() + 20; ++y) {
                const QColor c = shot.pixelColor(x, y);
                red += c.red() > 180 && c.green() < 90 && c.blue() < 90;
            }
        return red;
    };
    // "Fehlr" spans offsets 4 to 9.
    EXPECT_GT(redIn(ZTPos(0, 0, 4), ZTPos(0, 0, 9)), 8) << "under \"Fehlr\"";
    EXPECT_EQ(redIn(ZTPos(0, 0, 0), ZTPos(0, 0, 3)), 0) << "under \"Gut\"";
    EXPECT_EQ(redIn(ZTPos(0, 0, 10), ZTPos(0, 0, 13)), 0) << "under \"gut\"";
}

TEST_F(TZTSpellTest, TypingChecksAfterAPause) {
    Load("");
    Type("Ein Fehlr ");
    const int32_t block = Edit->Core().Caret().Block;
    // Right after typing, the block has no marks yet. The wait below allows up to 10 seconds for
    // the check to run.
    EXPECT_EQ(Edit->Spelling().MarksOf(block), nullptr) << "nothing is checked in the keystroke";
    ASSERT_TRUE(QTest::qWaitFor([&] { return Edit->Spelling().MarksOf(block) != nullptr; }, 10000));
    EXPECT_EQ(Edit->Spelling().MarksOf(block)->size(), 1u);
}


TEST_F(TZTSpellTest, WavesAppearWithoutInputOnceTheDictionaryIsThere) {
    // Paints made while the dictionary loads draw no waves: once results come, a file just
    // opened must show them with no key or click to wake the view. The caret's blinking
    // paints only its own place, so a paint counts when it covers the wrong word.
    struct TPaintWatch : QObject {
        TZTEdit* Edit = nullptr;
        QPoint Word;
        bool PaintedWithMarks = false;
        // The filter only watches. Returning false lets every paint go through.
        bool eventFilter(QObject*, QEvent* AEvent) override {
            if (AEvent->type() == QEvent::Paint && Edit->Spelling().MarksOf(0) &&
                static_cast<QPaintEvent*>(AEvent)->region().contains(Word))
                PaintedWithMarks = true;
            return false;
        }
    } watch;
    Edit->SetMarkdown("Gut Fehlr gut");
    // The point inside "Fehlr" is taken from the fixture's edit before that edit is destroyed. It
    // is then used as a position in the opened one.
    watch.Word = PointOf(ZTPos(0, 0, 6));
    Edit.reset();
    TZTEdit opened;
    watch.Edit = &opened;
    // The filter is installed before the text is set and the widget is shown, so every paint of
    // the opened edit is watched.
    opened.installEventFilter(&watch);
    opened.SetMarkdown("Gut Fehlr gut");
    opened.resize(600, 400);
    opened.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return watch.PaintedWithMarks; }, 5000));
    opened.removeEventFilter(&watch);
}

} // namespace
