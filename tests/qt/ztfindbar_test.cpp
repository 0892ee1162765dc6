/*
 * Tests the editor's find bar. Ctrl+F opens it without the replace row and Ctrl+H opens it with
 * that row. Return and F3 step through the matches and wrap around, Shift+Return steps back, and
 * Escape hides the bar and gives focus back to the editor. Counting is done by the editor's
 * Finder; Count calls Complete before reading the label. Replace All is one undo step, read-only
 * hides replacing, and highlight colours are read from a grabbed image.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "control/ztfindbar.h"
#include "control/ztfinder.h"
#include "ztedit_fixture.h"

namespace {

class FindBarTest : public TZTEditTest {
protected:
    TZTFindBar& Bar() { return *Edit->FindBar(); }
    QString Count() {
        Edit->Finder().Complete();
        return Bar().CountLabel()->text();
    }
    void KeyIn(QWidget* AWidget, Qt::Key AKey, Qt::KeyboardModifiers AModifiers = Qt::NoModifier) {
        QTest::keyClick(AWidget, AKey, AModifiers);
    }
};

TEST_F(FindBarTest, CtrlFTakesTheSelectionAndStepsThroughTheMatches) {
    Load("eins zwei eins\n\ndrei eins");
    // The word selected at offset 1 becomes the search text, and it is the first of three matches.
    Edit->Core().SelectWord(ZTPos(0, 0, 1));
    Key(Qt::Key_F, Qt::ControlModifier);
    ASSERT_NE(Edit->FindBar(), nullptr);
    EXPECT_TRUE(Bar().isVisible());
    EXPECT_FALSE(Bar().ReplaceShown());
    EXPECT_EQ(Bar().SearchField()->text(), "eins");
    EXPECT_TRUE(Bar().SearchField()->hasFocus());
    EXPECT_EQ(Count(), "1 von 3");
    KeyIn(Bar().SearchField(), Qt::Key_Return);
    // Return moves to the second match, which starts at offset 10 in the first block.
    EXPECT_EQ(Edit->Core().Anchor(), ZTPos(0, 0, 10));
    EXPECT_EQ(Count(), "2 von 3");
    KeyIn(Bar().SearchField(), Qt::Key_F3);
    EXPECT_EQ(Count(), "3 von 3");
    KeyIn(Bar().SearchField(), Qt::Key_Return);
    // Return after the third match wraps to the first, and Shift+Return then goes back to the
    // third.
    EXPECT_EQ(Count(), "1 von 3") << "wraps around";
    KeyIn(Bar().SearchField(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(Count(), "3 von 3");
    KeyIn(Bar().SearchField(), Qt::Key_Escape);
    EXPECT_FALSE(Bar().isVisible());
    EXPECT_TRUE(Edit->hasFocus());
    Edit->Core().SetCaret(ZTPos(0, 0, 0), false);
    Key(Qt::Key_F3);
    // With the bar closed, F3 in the editor searches "eins" again from offset 0 and selects 0..4.
    EXPECT_EQ(Edit->Core().Anchor(), ZTPos(0, 0, 0)) << "F3 repeats the last search";
    EXPECT_EQ(Edit->Core().Caret(), ZTPos(0, 0, 4));
    Load("neu");
    // After new text with no match is loaded, FindNext returns false.
    EXPECT_FALSE(Edit->FindNext());
}

TEST_F(FindBarTest, CountsTellNoMatchesAndBadExpressions) {
    Load("Text");
    Key(Qt::Key_F, Qt::ControlModifier);
    Bar().SearchField()->setText("xyz");
    EXPECT_EQ(Count(), "Keine Treffer");
    Bar().SearchField()->setText("t");
    // "t" matches both the "T" and the "t" in "Text", so this search ignores case.
    EXPECT_EQ(Count(), "2 Treffer");
    Bar().SearchField()->setText("(");
    // Without the ".*" button checked, "(" is searched as plain text; once the button is checked,
    // it is an invalid expression.
    EXPECT_EQ(Count(), "Keine Treffer") << "a literal search";
    for (QToolButton* b : Bar().findChildren<QToolButton*>())
        if (b->text() == ".*") b->setChecked(true);
    EXPECT_EQ(Count(), "Ungültiger regulärer Ausdruck");
}

TEST_F(FindBarTest, ReplaceAllIsOneUndoStepAndReadOnlyHidesReplacing) {
    Load("a **b** a");
    Key(Qt::Key_H, Qt::ControlModifier);
    ASSERT_TRUE(Bar().ReplaceShown());
    Bar().SearchField()->setText("a");
    Bar().ReplaceField()->setText("xy");
    Bar().findChild<QPushButton*>("ReplaceAll")->click();
    // Both plain "a" are replaced while the bold "b" keeps its markup, and a single Undo restores
    // everything.
    EXPECT_EQ(Md(), "xy **b** xy");
    EXPECT_EQ(Bar().CountLabel()->text(), "2 ersetzt");
    EXPECT_TRUE(Edit->Undo());
    EXPECT_EQ(Md(), "a **b** a");
    Bar().Close();
    Edit->SetReadOnly(true);
    Key(Qt::Key_H, Qt::ControlModifier);
    // While read-only, Ctrl+H shows no bar, and Ctrl+F shows it without the replace row.
    EXPECT_FALSE(Edit->FindBar()->isVisible());
    Key(Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(Bar().isVisible());
    EXPECT_FALSE(Bar().ReplaceShown());
}

TEST_F(FindBarTest, ReplaceStepsToTheNextMatch) {
    Load("eins zwei eins");
    Key(Qt::Key_H, Qt::ControlModifier);
    Bar().SearchField()->setText("eins");
    Bar().ReplaceField()->setText("drei");
    KeyIn(Bar().ReplaceField(), Qt::Key_Return);
    // The first Return in the replace field only selects a match; each Return after that replaces
    // it and moves on, so two more Returns replace both matches.
    EXPECT_EQ(Md(), "eins zwei eins") << "the first Enter selects a match";
    KeyIn(Bar().ReplaceField(), Qt::Key_Return);
    KeyIn(Bar().ReplaceField(), Qt::Key_Return);
    EXPECT_EQ(Md(), "drei zwei drei");
}

TEST_F(FindBarTest, MatchesAreHighlightedTheCurrentOneStronger) {
    Load("Haus und Haus");
    Key(Qt::Key_F, Qt::ControlModifier);
    Bar().SearchField()->setText("Haus");
    Edit->Finder().Complete();
    Edit->FindNext();
    const QImage shot = Edit->grab().toImage();
    auto backgroundNear = [&](const TZTPos& APos) {
        // The first pixel right of the position's x on the line's top edge: highlight, not glyph.
        const QPoint p = PointOf(APos);
        int32_t X = 0, Y = 0, H = 0;
        Edit->Layout().PosToPoint(APos, X, Y, H);
        // The layout y becomes a widget y by subtracting the scroll and adding the top of the
        // contents rectangle; the extra pixel keeps the point inside the highlight.
        return shot.pixelColor(p.x() + 1, Y - Edit->ScrollY() + Edit->contentsRect().top() + 1);
    };
    const QColor current = backgroundNear(ZTPos(0, 0, 0));
    const QColor other = backgroundNear(ZTPos(0, 0, 9));
    const QColor plain = backgroundNear(ZTPos(0, 0, 5));
    EXPECT_NE(current, plain);
    EXPECT_NE(other, plain);
    EXPECT_NE(current, other);
    // The other matches are tinted yellow: their blue is more than 20 below that of the plain
    // background.
    EXPECT_GT(plain.blue() - other.blue(), 20) << "a yellow tint";
}

} // namespace
