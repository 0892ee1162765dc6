#include <gtest/gtest.h>

#include "render/ztlayout_fixture.h"

namespace {

class LayoutQueryTest : public LayoutFixture {
protected:
    struct TPoint {
        int32_t X = 0, Y = 0, H = 0;
    };
    // Adds a non-fatal failure when PosToPoint refuses and then returns all zeros, since a failing
    // PosToPoint clears its outputs.
    TPoint Point(const TZTPos& APos) const {
        TPoint p;
        EXPECT_TRUE(Layout.PosToPoint(APos, p.X, p.Y, p.H));
        return p;
    }
    int32_t Margin() const { return Layout.Params().Margin; }
};

// An empty layout answers block -1 for any point; after that, every listed position is unusable:
// block -1, block 2 past the end, cells 1 and -1 of a one-container paragraph, and block 1, a rule
// without a text container.
TEST_F(LayoutQueryTest, EmptyLayoutAndOutOfRangePositions) {
    Build();
    EXPECT_EQ(Layout.PointToPos(10, 10), ZTPos(-1, 0, 0));
    Para("ab");
    Doc.AddBlock(mbRule);
    Build();
    // The outputs start at 1 so that the zero sum proves PosToPoint clears them on failure;
    // likewise MoveLine leaves moved at the input, and the line queries hand offset 7 back
    // unchanged.
    int32_t x = 1, y = 1, h = 1;
    for (const TZTPos& p :
         {ZTPos(-1, 0, 0), ZTPos(2, 0, 0), ZTPos(0, 1, 0), ZTPos(0, -1, 0), ZTPos(1, 0, 0)}) {
        EXPECT_EQ(Layout.ContainerOf(p), nullptr);
        EXPECT_FALSE(Layout.PosToPoint(p, x, y, h));
        EXPECT_EQ(x + y + h, 0);
        TZTPos moved;
        EXPECT_FALSE(Layout.MoveLine(p, 1, 0, moved));
        EXPECT_EQ(moved, p);
        EXPECT_EQ(Layout.LineStartOffset(ZTPos(p.Block, p.Cell, 7)), 7);
        EXPECT_EQ(Layout.LineEndOffset(ZTPos(p.Block, p.Cell, 7)), 7);
        TZTRect r;
        EXPECT_FALSE(Layout.ImageRect(p, r));
        EXPECT_FALSE(Layout.ChipCaretX(p, "x", 0, x));
    }
    // Offsets beyond the container are clamped.
    EXPECT_EQ(Point(ZTPos(0, 0, 99)).X, Point(ZTPos(0, 0, 2)).X);
    // A negative offset clamps to 0, the left margin, just as 99 clamps to 2, the end of "ab".
    EXPECT_EQ(Point(ZTPos(0, 0, -5)).X, Margin());
}

TEST_F(LayoutQueryTest, WrapBoundaryBelongsToTheNextLine) {
    Para("aaaa bbbb");
    Build(40);
    const TZTContainer& c = Con(0);
    const struct {
        int32_t Offset, Line, X, Start, End;
    } cases[] = {
        {0, 0, 0, 0, 4}, {3, 0, 18, 0, 4}, {4, 0, 24, 0, 4}, {5, 1, 0, 5, 9}, {9, 1, 24, 5, 9},
    };
    for (const auto& t : cases) {
        EXPECT_EQ(Layout.FindLineIndex(c, t.Offset), t.Line) << t.Offset;
        EXPECT_EQ(Layout.LineX(c, t.Line, t.Offset), t.X) << t.Offset;
        EXPECT_EQ(Layout.LineStartOffset(ZTPos(0, 0, t.Offset)), t.Start) << t.Offset;
        EXPECT_EQ(Layout.LineEndOffset(ZTPos(0, 0, t.Offset)), t.End) << t.Offset;
        const TPoint p = Point(ZTPos(0, 0, t.Offset));
        EXPECT_EQ(p.X, Margin() + t.X);
        EXPECT_EQ(p.Y, Layout.Blocks(0).Top + c.Lines[size_t(t.Line)].Y);
        EXPECT_EQ(p.H, 15);
    }
    // Clicking right of the first line puts the caret before the hanging space.
    EXPECT_EQ(Layout.PointToPos(Margin() + 39, Layout.Blocks(0).Top + 2), ZTPos(0, 0, 4));
}

// The switch to the next offset happens at the integer middle left + width / 2: for a (0..6) x 3
// already gives 1, for the tab (12..24) x 18 gives 3, and for the bold c (44..51) x 47 gives 5; x
// left of the line gives 0 and far right gives the end, 5.
TEST_F(LayoutQueryTest, OffsetAtXPicksTheNearerCharacterEdge) {
    Para("ab\t");
    TZTBlock& b = Doc.Blocks(0);
    b.Runs.AddImage("", "x.png", 20, 10);
    b.Runs.AddText("c", {misBold}, "");
    Build(200);
    // a 0..6, b 6..12, tab 12..24, image 24..44, c 44..51
    const struct {
        int32_t X, Offset;
    } cases[] = {{-5, 0}, {0, 0},  {2, 0},  {3, 1},  {8, 1},  {9, 2},  {17, 2},
                 {18, 3}, {33, 3}, {34, 4}, {46, 4}, {47, 5}, {500, 5}};
    for (const auto& t : cases) EXPECT_EQ(Layout.OffsetAtX(Con(0), 0, t.X), t.Offset) << t.X;
}

TEST_F(LayoutQueryTest, HardBreakCaretSitsBeforeTheBreak) {
    Para("ab");
    Doc.Blocks(0).Runs.AddBreak();
    Doc.Blocks(0).Runs.AddText("cd", {}, "");
    Build();
    const TZTContainer& c = Con(0);
    EXPECT_EQ(c.Frags[1].Kind, mfkBreak);
    EXPECT_EQ(c.Frags[1].Width, 0);
    EXPECT_EQ(Layout.LineEndOffset(ZTPos(0, 0, 0)), 2);
    EXPECT_EQ(Point(ZTPos(0, 0, 2)).X, Margin() + 12);
    EXPECT_EQ(Point(ZTPos(0, 0, 3)).Y, Layout.Blocks(0).Top + 15);
    EXPECT_EQ(Layout.PointToPos(Margin() + 100, Layout.Blocks(0).Top), ZTPos(0, 0, 2));
}

// In a centred empty paragraph of width 40 the caret stands at half the width, 20; any x on that
// line answers offset 0, and the line end of an empty block is 0.
TEST_F(LayoutQueryTest, EmptyBlocksAnswerAtOffsetZero) {
    Para("");
    TZTBlock& centred = Para("", maCenter);
    (void)centred;
    Build(40);
    const TPoint p = Point(ZTPos(1, 0, 0));
    EXPECT_EQ(p.X, Margin() + 20);
    EXPECT_EQ(p.Y, Layout.Blocks(1).Top);
    EXPECT_EQ(p.H, 15);
    EXPECT_EQ(Layout.PointToPos(0, p.Y + 3), ZTPos(1, 0, 0));
    EXPECT_EQ(Layout.PointToPos(500, p.Y + 3), ZTPos(1, 0, 0));
    EXPECT_EQ(Layout.LineEndOffset(ZTPos(0, 0, 0)), 0);
}

// Cells are numbered row by row, so in this 2 × 2 table cell 3 is row 1, column 1; a click just
// left of the column boundary gives cell 2 at the end of "zz", and a y far below the table gives
// the last row.
TEST_F(LayoutQueryTest, PointToPosInTheGapAndInTables) {
    Para("ab");
    Table({{"x", "y"}, {"zz", "w"}});
    Build(200);
    const TZTBlockLayout& t = Layout.Blocks(1);
    // The gap above the table belongs to it: the first row answers.
    EXPECT_EQ(Layout.PointToPos(Margin() + 2, t.Top - 2), ZTPos(1, 0, 0));
    // ColX is measured from the margin, so Margin() is added to get a page x.
    const int32_t col1 = Margin() + t.ColX[1];
    EXPECT_EQ(Layout.PointToPos(col1 + 5, t.Top + t.RowY[1] + 3), ZTPos(1, 3, 0));
    EXPECT_EQ(Layout.PointToPos(col1 - 2, t.Top + t.RowY[1] + 3), ZTPos(1, 2, 2));
    EXPECT_EQ(Layout.PointToPos(col1 + 5, 1 << 30), ZTPos(1, 3, 0));
}

TEST_F(LayoutQueryTest, MoveLineThroughLinesCellsAndBlocks) {
    Para("aaaaaaaaaa bbbbbbbbbb"); // two lines at width 100
    Table({{"h1", "h2"}, {"c1", "c2"}});
    Doc.AddBlock(mbRule);
    Para("end");
    Build(100);
    const int32_t goal = Margin() + 100;
    const struct {
        TZTPos From;
        int32_t Dir, GoalX;
        bool Moved;
        TZTPos To;
    } cases[] = {
        {ZTPos(0, 0, 1), 1, Margin() + 12, true, ZTPos(0, 0, 13)},
        {ZTPos(0, 0, 13), -1, Margin() + 6, true, ZTPos(0, 0, 1)},
        {ZTPos(0, 0, 0), -1, goal, false, ZTPos(0, 0, 0)},
        {ZTPos(0, 0, 14), 1, goal, true, ZTPos(1, 1, 2)},        // into the header row, by x
        {ZTPos(1, 0, 1), 1, Margin() + 1, true, ZTPos(1, 2, 0)}, // down a column
        {ZTPos(1, 3, 0), -1, goal, true, ZTPos(1, 1, 2)},
        {ZTPos(1, 2, 0), 1, Margin(), true, ZTPos(3, 0, 0)}, // over the rule
        {ZTPos(3, 0, 1), -1, goal, true, ZTPos(1, 3, 2)},    // up into the bottom row
        {ZTPos(3, 0, 1), 1, goal, false, ZTPos(3, 0, 1)},
    };
    for (const auto& c : cases) {
        TZTPos to;
        EXPECT_EQ(Layout.MoveLine(c.From, c.Dir, c.GoalX, to), c.Moved)
            << c.From.Block << "/" << c.From.Cell << "/" << c.From.Offset;
        EXPECT_EQ(to, c.To) << c.From.Block << "/" << c.From.Cell << "/" << c.From.Offset;
    }
}

TEST_F(LayoutQueryTest, SelectionRects) {
    Para("aaaa bbbb");
    Para("cc");
    Build(40);
    const int32_t top0 = Layout.Blocks(0).Top;
    const int32_t m = Margin();
    // From offset 2 of the first paragraph into the next: the last line runs one
    // space past its text.
    EXPECT_EQ(Layout.SelectionRects(0, ZTPos(0, 0, 2), ZTPos(1, 0, 1)),
              (TZTRectArray{{m + 12, top0, m + 24, top0 + 15},
                            {m + 0, top0 + 15, m + 24 + 6, top0 + 30}}));
    const int32_t top1 = Layout.Blocks(1).Top;
    EXPECT_EQ(Layout.SelectionRects(1, ZTPos(0, 0, 2), ZTPos(1, 0, 1)),
              (TZTRectArray{{m, top1, m + 6, top1 + 15}}));
    EXPECT_TRUE(Layout.SelectionRects(2, ZTPos(0, 0, 2), ZTPos(2, 0, 1)).empty());
    EXPECT_TRUE(Layout.SelectionRects(1, ZTPos(1, 0, 1), ZTPos(1, 0, 1)).empty());
    EXPECT_EQ(Layout.SelectionRects(0, ZTPos(0, 0, 6), ZTPos(0, 0, 8)),
              (TZTRectArray{{m + 6, top0 + 15, m + 18, top0 + 30}}));
    // A selection ending at the wrap covers the visible part of the first line only.
    EXPECT_EQ(Layout.SelectionRects(0, ZTPos(0, 0, 0), ZTPos(0, 0, 5)),
              (TZTRectArray{{m, top0, m + 24, top0 + 15}}));
}

// A selection that starts in cell 0 and leaves the table covers each cell's text to its end plus
// one space: in cell 0 from after the 7 wide header a to 14, in cell 1 up to 7, each plus the 6
// wide space.
TEST_F(LayoutQueryTest, SelectionRectsAcrossTableCells) {
    Table({{"ab", "c"}});
    Para("x");
    Build(200);
    const TZTRectArray r = Layout.SelectionRects(0, ZTPos(0, 0, 1), ZTPos(1, 0, 0));
    ASSERT_EQ(r.size(), 2u);
    const int32_t space = 6;
    EXPECT_EQ(r[0].Left, Margin() + Con(0, 0).Left + 7);
    EXPECT_EQ(r[0].Right, Margin() + Con(0, 0).Left + 14 + space);
    EXPECT_EQ(r[1].Right, Margin() + Con(0, 1).Left + 7 + space);
}

// "ab " takes offsets 0 to 2, the link 3 to 6, the image 7 and the chip 8, so each inline object
// occupies a single offset.
TEST_F(LayoutQueryTest, LinksImagesAndChipsUnderThePoint) {
    Metrics.Images["p.png"] = {30, 20};
    TZTBlock& b = Para("ab ");
    b.Runs.AddText("link", {}, "http://x");
    b.Runs.AddImage("alt", "p.png", 0, 0);
    TZTRun& gap = b.Runs.Add(std::make_unique<TZTRun>(mrGap, "Ort"));
    gap.Value = "Köln";
    Build(300);
    // "ab " 0..18, link 18..36 (l and i narrow), image 36..66, chip 66..116
    const int32_t m = Margin();
    const TZTBlockLayout& bl = Layout.Blocks(0);
    const int32_t baseline = bl.Top + Con(0).Lines[0].Baseline;
    EXPECT_EQ(Con(0).Lines[0].Baseline, 20);
    // LinkAt gives the URL of the fragment under the point and an empty string over plain text or
    // below the block.
    EXPECT_EQ(Layout.LinkAt(m + 20, baseline - 1), "http://x");
    EXPECT_EQ(Layout.LinkAt(m + 5, baseline - 1), "");
    EXPECT_EQ(Layout.LinkAt(m + 20, bl.Top + bl.Height + 2), "");

    TZTPos pos;
    TZTRect rect;
    ASSERT_TRUE(Layout.ImageAt(m + 50, baseline - 5, pos, rect));
    EXPECT_EQ(pos, ZTPos(0, 0, 7));
    // The 30 × 20 image from the metrics stands on the baseline, so its rect ends there and
    // ImageAt misses one pixel lower; ImageRect answers only at the image's own offset.
    EXPECT_EQ(rect, (TZTRect{m + 36, baseline - 20, m + 66, baseline}));
    EXPECT_FALSE(Layout.ImageAt(m + 50, baseline + 1, pos, rect));
    TZTRect byPos;
    ASSERT_TRUE(Layout.ImageRect(ZTPos(0, 0, 7), byPos));
    EXPECT_EQ(byPos, rect);
    EXPECT_FALSE(Layout.ImageRect(ZTPos(0, 0, 6), byPos));

    ASSERT_TRUE(Layout.ChipAt(m + 75, baseline + 2, pos, rect));
    EXPECT_EQ(pos, ZTPos(0, 0, 8));
    // The chip box is 50 wide and reaches from 11 above to 4 below the baseline; ChipInfo reports
    // the same rect and the chip's font, but only at the chip offset.
    EXPECT_EQ(rect, (TZTRect{m + 66, baseline - 11, m + 116, baseline + 4}));
    TZTFontSpec font;
    ASSERT_TRUE(Layout.ChipInfo(ZTPos(0, 0, 8), byPos, font));
    EXPECT_EQ(byPos, rect);
    EXPECT_FALSE(Layout.ChipInfo(ZTPos(0, 0, 7), byPos, font));
    EXPECT_EQ(font, ZTFontSpec(mfrNormal, false, false, false, false));

    int32_t x = 0;
    ASSERT_TRUE(Layout.ChipCaretX(ZTPos(0, 0, 8), "Köln", 0, x));
    // The value's text starts 4 inside the chip box, and index 2 lies 12 further on.
    EXPECT_EQ(x, rect.Left + 4);
    ASSERT_TRUE(Layout.ChipCaretX(ZTPos(0, 0, 8), "Köln", 2, x));
    EXPECT_EQ(x, rect.Left + 4 + 12);
    // ChipIndexAt picks the nearer character edge: with 6 wide characters starting at Left + 4, up
    // to +2 gives 0 and +3 gives 1; the box's left edge gives 0, and +90 clamps to the end index
    // 4.
    const struct {
        int32_t X, Index;
    } cases[] = {{rect.Left, 0},         {rect.Left + 4 + 2, 0}, {rect.Left + 4 + 3, 1},
                 {rect.Left + 4 + 8, 1}, {rect.Left + 4 + 9, 2}, {rect.Left + 4 + 17, 3},
                 {rect.Left + 90, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(Layout.ChipIndexAt(ZTPos(0, 0, 8), "Köln", c.X), c.Index) << c.X;
    // A position that holds no chip answers index 0.
    EXPECT_EQ(Layout.ChipIndexAt(ZTPos(0, 0, 7), "Köln", rect.Left + 90), 0);
}

} // namespace
