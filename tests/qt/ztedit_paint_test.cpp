// What the control paints: caret, selection colour, only visible content.
#include <QPainter>

#include "ztedit_fixture.h"

namespace {

QImage Render(TZTEdit& AEdit) {
    return AEdit.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST_F(TZTEditTest, CaretIsPaintedInTheTextColourWhereCaretRectSays) {
    Load("Hallo");
    Key(Qt::Key_End);
    // CaretRect is in content coordinates, while grab() works in widget coordinates, so the rect
    // is shifted by the content area's top-left corner.
    const QRect Caret = Edit->CaretRect().translated(Edit->contentsRect().topLeft());
    const QImage Shot = Render(*Edit);
    // The probe is the caret rect's left column at half its height, which is where a one-pixel
    // caret line must be black.
    const QPoint Middle(Caret.left(), Caret.center().y());
    EXPECT_EQ(Shot.pixelColor(Middle), QColor(Qt::black));
    // Without focus the same pixel must show background, so the caret is drawn only while the
    // control has focus.
    Edit->clearFocus();
    EXPECT_NE(Render(*Edit).pixelColor(Middle), QColor(Qt::black)) << "no caret without focus";
}

TEST_F(TZTEditTest, SelectionIsPaintedInTheBlendedHighlight) {
    Load("Hallo Welt");
    Key(Qt::Key_A, Qt::ControlModifier);
    const QColor Highlight = Edit->palette().color(QPalette::Highlight);
    // The expected colour is 40 % highlight over 60 % white per channel with integer division. For
    // example, a red of 48 gives (1920 + 15300) / 100 = 172.
    const QColor Expected((Highlight.red() * 40 + 255 * 60) / 100,
                          (Highlight.green() * 40 + 255 * 60) / 100,
                          (Highlight.blue() * 40 + 255 * 60) / 100);
    Edit->EnsureLayout();
    // Offsets 0 to 10 of block 0 cover all ten characters of "Hallo Welt". The rects are in
    // document coordinates, so the probe subtracts ScrollY and adds the content origin.
    const TZTRectArray Rects = Edit->Layout().SelectionRects(0, ZTPos(0, 0, 0), ZTPos(0, 0, 10));
    ASSERT_FALSE(Rects.empty());
    // Below the glyphs' baseline area near the right end of the selection: background only.
    const QPoint Probe = QPoint(Rects[0].Right - 2, Rects[0].Bottom - 2 - Edit->ScrollY()) +
                         Edit->contentsRect().topLeft();
    EXPECT_EQ(Render(*Edit).pixelColor(Probe), Expected);
}

TEST_F(TZTEditTest, ScrollingRepaintsWithoutRelayout) {
    std::string Long;
    // 100 paragraphs separated by blank lines make the document tall enough to scroll 300 pixels.
    for (int I = 0; I < 100; ++I) Long += "Absatz " + std::to_string(I) + "\n\n";
    Load(Long);
    const QImage Top = Render(*Edit);
    const TZTBlockLayout* First = &Edit->Layout().Blocks(0);
    Edit->SetScrollY(300);
    const QImage Scrolled = Render(*Edit);
    // Comparing the address of block 0's layout shows that scrolling reused the layouts instead of
    // rebuilding them.
    EXPECT_EQ(&Edit->Layout().Blocks(0), First) << "the block layouts were kept";
    EXPECT_NE(Top, Scrolled);
}

TEST_F(TZTEditTest, TypingRelaysOnlyTheChangedBlock) {
    Load("eins\n\nzwei\n\ndrei");
    Edit->EnsureLayout();
    // Block 2 is "drei". Its layout address must survive an edit at the end of block 0.
    const TZTBlockLayout* Untouched = &Edit->Layout().Blocks(2);
    Key(Qt::Key_End);
    Type("x");
    Edit->EnsureLayout();
    EXPECT_EQ(&Edit->Layout().Blocks(2), Untouched);
    EXPECT_EQ(Md(), "einsx\n\nzwei\n\ndrei");
}

} // namespace
