#include <gtest/gtest.h>

#include "render/ztlayout_fixture.h"

namespace {

using Strings = std::vector<std::string>;

class LayoutTest : public LayoutFixture {};

// Trailing spaces hang at the end of their line even past the width, so a run of them never makes
// a line of its own; a word too long after "ab " moves to the next line and is then cut at six
// characters; a break puts what follows, even nothing, on a new line, and an empty paragraph still
// has one empty line.
TEST_F(LayoutTest, LineBreaking) {
    // Content width 40: six plain characters of width 6 fit, a seventh does not.
    const struct {
        const char* Text;
        Strings Lines;
    } cases[] = {
        {"aaaa bbbb", {"aaaa|~ ~", "bbbb"}},
        {"aaaa   bbbb c", {"aaaa|~   ~", "bbbb c"}},
        {"abcdefghjknopqr", {"abcdef", "ghjkno", "pqr"}},
        {"aiiiiiiiiiiiiiix", {"aiiiiiiiiiii", "iiix"}}, // prefixes are measured, not counted
        {"ab abcdefghij", {"ab|~ ~", "abcdef", "ghij"}},
        {"aaaa                 ", {"aaaa                 "}},
        {"ab\ncd", {"ab|<br>", "cd"}},
        {"ab\n", {"ab|<br>", ""}},
        {"a  \nb", {"a  |<br>", "b"}},
        {"", {""}},
    };
    for (const auto& c : cases) {
        Doc.Clear();
        Para(c.Text);
        Build(40);
        EXPECT_EQ(Lines(Con(0)), c.Lines) << c.Text;
    }
}

// A forced cut falls only between clusters: it backs up to the last cluster boundary that fits,
// and a cluster wider than the line is put whole on a line of its own.
TEST_F(LayoutTest, ForcedSplitKeepsEmojiClustersWhole) {
    const std::string thumb = "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"; // thumbs up, skin tone
    const std::string zwj = "\xE2\x80\x8D";
    const std::string family = "\xF0\x9F\x91\xA8" + zwj + "\xF0\x9F\x91\xA9" + zwj +
                               "\xF0\x9F\x91\xA7"; // five code points, 60 wide
    const struct {
        std::string Text;
        Strings Lines;
    } cases[] = {
        {"ab" + thumb, {"ab", thumb}},       // the cut after three would split the pair
        {family + family, {family, family}}, // the first cluster alone is too wide
        {family, {family}},                  // one cluster is never cut
        {"abcdefg" + thumb, {"abcdef", "g" + thumb}},
    };
    for (const auto& c : cases) {
        Doc.Clear();
        Para(c.Text);
        Build(40);
        EXPECT_EQ(Lines(Con(0)), c.Lines) << c.Text;
    }
}

// The first line counts five characters including the space, but CaretEnd stops at 4 before it and
// Width 24 covers only "aaaa"; the second line sits one line height, 15, lower, so the container
// is 30 high.
TEST_F(LayoutTest, WrappedLineRecords) {
    Para("aaaa bbbb");
    Build(40);
    const TZTContainer& c = Con(0);
    ASSERT_EQ(c.LineCount(), 2);
    const TZTLine& first = c.Lines[0];
    EXPECT_EQ(first.CharStart, 0);
    EXPECT_EQ(first.CharCount, 5);
    EXPECT_EQ(first.CaretEnd, 4);
    EXPECT_EQ(first.Width, 24);
    EXPECT_EQ(c.Frags[1].X, 24); // the hanging space sits at the line end, zero wide
    EXPECT_EQ(c.Frags[1].Width, 0);
    EXPECT_EQ(c.Lines[1].CharStart, 5);
    EXPECT_EQ(c.Lines[1].Y, 15);
    EXPECT_EQ(c.CharCount, 9);
    EXPECT_EQ(c.Height, 30);
}

// An empty paragraph still gets one line without fragments, sized by its block's role: 10 + 3 + 2
// for normal text, 18 + 6 + 2 for a level 1 heading.
TEST_F(LayoutTest, EmptyParagraphHasOneLineOfTheRoleFont) {
    Para("");
    Doc.AddBlock(mbHeading).Level = 1;
    Build();
    EXPECT_EQ(Con(0).CharCount, 0);
    ASSERT_EQ(Con(0).LineCount(), 1);
    EXPECT_EQ(Con(0).Lines[0].FragCount, 0);
    EXPECT_EQ(Con(0).Lines[0].Height, 10 + 3 + 2);
    EXPECT_EQ(Con(1).Lines[0].Height, 18 + 6 + 2);
}

// "a. b" stays one fragment, so kerning is applied once across it: 6 for a, 3 for the dot, 6 for
// the space and 6 for b, less ZT_FAKE_KERN.
TEST_F(LayoutTest, JoinedTextIsMeasuredWhole) {
    Para("a. b");
    Build();
    ASSERT_EQ(Con(0).FragCount(), 1);
    EXPECT_EQ(Con(0).Frags[0].Width, 6 + 3 + 6 + 6 - ZT_FAKE_KERN);
}

// Cells are numbered row by row, so Con(0, cols) is the first cell of the body row; its W stays on
// one line though wider than the 4 units, while "ab" breaks into one character per line.
TEST_F(LayoutTest, SingleCharacterWiderThanTheCellStaysWhole) {
    // Eight squeezed columns leave 4 units of text width per cell.
    Table({{"", "", "", "", "", "", "", ""},
           {"W", "ab", "abcdefghij", "abcdefghij", "abcdefghij", "abcdefghij", "abcdefghij",
            "abcdefghij"}});
    Build(40);
    const int32_t cols = 8;
    EXPECT_EQ(Con(0, cols).Width, 4);
    EXPECT_EQ(Lines(Con(0, cols)), Strings{"W"});
    EXPECT_EQ(Lines(Con(0, cols + 1)), (Strings{"a", "b"}));
}

TEST_F(LayoutTest, TabsAdvanceToStopsBeforeAlignment) {
    const struct {
        const char* Text;
        TZTAlign Align;
        std::vector<int32_t> X;
    } cases[] = {
        {"a\tb", maNone, {0, 6, 24}},
        {"abcd\tb", maNone, {0, 24, 48}},
        {"\tb", maNone, {0, 24}},
        {"a\tb", maRight, {170, 176, 194}},
    };
    for (const auto& c : cases) {
        Doc.Clear();
        Para(c.Text, c.Align);
        Build(200);
        std::vector<int32_t> xs;
        for (const TZTFragment& f : Con(0).Frags) xs.push_back(f.X);
        EXPECT_EQ(xs, c.X) << c.Text;
    }
}

// At width 40 "ab" is 12 wide, so centring shifts it by (40 − 12) / 2 = 14 and right alignment by
// 28; with paragraph alignment off the block's alignment is ignored.
TEST_F(LayoutTest, AlignmentShiftsEveryLine) {
    const struct {
        TZTAlign Align;
        bool ParagraphAlign;
        int32_t Offset;
    } cases[] = {{maCenter, true, 14},
                 {maRight, true, 28},
                 {maLeft, true, 0},
                 {maNone, true, 0},
                 {maRight, false, 0}};
    for (const auto& c : cases) {
        Doc.Clear();
        Para("ab", c.Align);
        Layout.SetParagraphAlign(c.ParagraphAlign);
        Build(40);
        EXPECT_EQ(Con(0).Lines[0].X, c.Offset);
        EXPECT_EQ(Con(0).Frags[0].X, c.Offset);
    }
    Layout.SetParagraphAlign(true);
    Doc.Clear();
    Para("aaaa                  ", maRight); // wider than the container
    Build(40);
    // The overlong line stays at x 0 instead of being shifted to a negative x.
    EXPECT_EQ(Con(0).Lines[0].X, 0);
}

// Images fit the width 400 keeping their aspect ratio, so 800 × 600 becomes 400 × 300, and one
// given side fixes the other by the same ratio, while two given sides are used as they are. Scale
// 150 grows 100 × 50 to 150 × 75, and Scale 0 keeps the natural size. An unknown image gets a
// placeholder 8 wider than 30 or than its alt text and 21 high; a given width of 900 is capped at
// 400, and the 21 shrinks by 400/900 to 9.
TEST_F(LayoutTest, ImageSizes) {
    Metrics.Images["big.png"] = {800, 600};
    Metrics.Images["small.png"] = {100, 50};
    const struct {
        const char* Url;
        const char* Alt;
        int32_t RunW, RunH, Scale;
        int32_t Width, Height;
    } cases[] = {
        {"big.png", "", 0, 0, 100, 400, 300},    {"big.png", "", 200, 0, 100, 200, 150},
        {"big.png", "", 0, 150, 100, 200, 150},  {"big.png", "", 100, 100, 100, 100, 100},
        {"small.png", "", 0, 0, 150, 150, 75},   {"small.png", "", 0, 0, 0, 100, 50},
        {"none.png", "", 0, 0, 100, 30 + 8, 21}, {"none.png", "ab", 0, 0, 100, 12 + 8, 21},
        {"none.png", "", 50, 0, 200, 100, 21},   {"none.png", "", 0, 30, 100, 38, 30},
        {"none.png", "", 900, 0, 100, 400, 9},
    };
    for (const auto& c : cases) {
        Doc.Clear();
        TZTBlock& b = Para("");
        b.Runs.AddImage(c.Alt, c.Url, c.RunW, c.RunH);
        TZTLayoutParams p = ZTDefaultLayoutParams(100);
        p.ImageScale = c.Scale;
        Layout.SetParams(p);
        Build(400);
        const TZTFragment& f = Con(0).Frags[0];
        EXPECT_EQ(f.Kind, mfkImage);
        EXPECT_EQ(f.Width, c.Width) << c.Url << " " << c.RunW << "x" << c.RunH;
        EXPECT_EQ(f.Height, c.Height) << c.Url << " " << c.RunW << "x" << c.RunH;
        EXPECT_EQ(Con(0).Lines[0].Baseline, c.Height); // images stand on the baseline
    }
}

// Chips are 8 wider than their text: an empty gap shows its name, with " *" when required, a
// filled gap its value, a known field its text and an unknown field its name in double braces. Gap
// chips are never narrower than seven zeros, field chips than three; field chips use the normal
// font even for a bold run, and every chip takes one offset.
TEST_F(LayoutTest, ChipsShowValuesLabelsAndFieldTexts) {
    Metrics.Fields["datum"] = "16.12.2026";
    Metrics.Fields["kurz"] = "1";
    TZTBlock& b = Para("");
    const auto gap = [&](const char* AName, const char* AValue, bool ARequired) {
        TZTRun& r = b.Runs.Add(std::make_unique<TZTRun>(mrGap, AName));
        r.Value = AValue;
        r.Required = ARequired;
    };
    gap("Ort", "", true);
    gap("Ort", "", false);
    gap("Ort", "Berlin", true);
    gap("Ortschaftsname", "", false);
    b.Runs.Add(std::make_unique<TZTRun>(mrField, "datum", TZTInlineStyles{misBold}));
    b.Runs.Add(std::make_unique<TZTRun>(mrField, "x"));
    b.Runs.Add(std::make_unique<TZTRun>(mrField, "kurz"));
    Build(1000);
    EXPECT_EQ(Lines(Con(0)), Strings{"<chip:Ort *>|<chip:Ort>|<chip:Berlin>|<chip:Ortschaftsname>|"
                                     "<chip:16.12.2026>|<chip:{{x}}>|<chip:1>"});
    const auto& f = Con(0).Frags;
    EXPECT_TRUE(f[0].ChipGap && f[0].ChipRequired && !f[0].ChipFilled);
    EXPECT_TRUE(f[2].ChipFilled);
    EXPECT_EQ(f[0].Width, W("0000000") + 8); // never narrower than seven zeros
    EXPECT_EQ(f[3].Width, W("Ortschaftsname") + 8);
    EXPECT_TRUE(f[4].ChipFilled && !f[4].ChipGap);
    EXPECT_EQ(f[4].Font, ZTFontSpec(mfrNormal, false, false, false, false));
    EXPECT_FALSE(f[5].ChipFilled);
    EXPECT_EQ(f[5].Width, W("{{x}}") + 8);
    EXPECT_EQ(f[6].Width, W("000") + 8); // never narrower than three zeros
    for (const TZTFragment& frag : f) EXPECT_EQ(frag.CharCount, 1);
}

// Without outline numbers a marker is the item's own number and a dot; with them the ordered
// ancestors' numbers come first, and a bulleted parent cuts that prefix off. The loop ends with
// outline numbers on, which the geometry checks below rely on.
TEST_F(LayoutTest, ListMarkersAndOutlineNumbers) {
    Item(0, true, 2);
    Item(1, true, 3);
    Item(2, true, 7);
    Item(1, false, 0);
    Item(2, true, 1);
    for (const bool outline : {false, true}) {
        Layout.SetOutlineNumbers(outline);
        Build(300);
        EXPECT_EQ(Layout.Blocks(0).MarkerText, "2.");
        EXPECT_EQ(Layout.Blocks(1).MarkerText, outline ? "2.3." : "3.");
        EXPECT_EQ(Layout.Blocks(2).MarkerText, outline ? "2.3.7." : "7.");
        EXPECT_EQ(Layout.Blocks(3).MarkerKind, mmkBullet);
        EXPECT_EQ(Layout.Blocks(4).MarkerText, "1."); // an unordered parent stops the prefix
    }
    const TZTBlockLayout& b = Layout.Blocks(2);
    // Level 2 is indented 2 × 24; in outline mode the marker is given the width of "99.99.99."
    // plus 6 whatever its number, and the text starts right after it, while a bullet marker is 24
    // wide.
    EXPECT_EQ(b.MarkerX, 48);
    EXPECT_EQ(b.MarkerWidth, W("99.99.99.") + 6);
    EXPECT_EQ(b.Containers[0]->Left, b.MarkerX + b.MarkerWidth);
    EXPECT_EQ(b.MarkerBaseline, 10);
    EXPECT_EQ(Layout.Blocks(3).MarkerWidth, 24);
}

// The indent of level 50 is capped so that the 24 wide bullet and 40 of text still fit in 100,
// which puts the marker at 36.
TEST_F(LayoutTest, DeepListIndentIsCapped) {
    Item(50, false, 0);
    Build(100);
    EXPECT_EQ(Layout.Blocks(0).MarkerX, 100 - 40 - 24);
    EXPECT_EQ(Con(0).Width, 40);
}

// Gaps depend on the neighbours: 8 between different kinds and before a new list, 2 between items
// of one list including a nested item, 12 before the heading and 8 before the rule, with none
// before the first block. The page starts 8 down and ends 8 below the last block; the rule block
// is 14 high with its line at 7.
TEST_F(LayoutTest, GapsBetweenBlocksAndTops) {
    Para("p");
    Item(0, true, 1);
    Item(0, true, 2);
    Item(0, false, 0); // bullet after numbered at level 0: a new list
    Item(1, true, 1);
    Doc.AddBlock(mbHeading);
    Doc.AddBlock(mbRule);
    Build();
    const int32_t gaps[] = {0, 8, 2, 8, 2, 12, 8};
    int32_t y = 8;
    for (int32_t i = 0; i < Layout.Count(); ++i) {
        EXPECT_EQ(Layout.Blocks(i).GapBefore, gaps[i]) << i;
        y += gaps[i];
        EXPECT_EQ(Layout.Blocks(i).Top, y) << i;
        y += Layout.Blocks(i).Height;
    }
    EXPECT_EQ(Layout.TotalHeight(), y + 8);
    EXPECT_EQ(Layout.Blocks(6).Height, 14);
    EXPECT_EQ(Layout.Blocks(6).RuleY, 7);
}

// With no blocks the height is just the two margins of 8; a missing metrics object or document
// makes Build give an empty layout.
TEST_F(LayoutTest, EmptyDocumentAndMissingMetrics) {
    Build();
    EXPECT_EQ(Layout.Count(), 0);
    EXPECT_EQ(Layout.TotalHeight(), 16);
    EXPECT_EQ(Layout.BlockAtY(5), -1);
    Para("x");
    Layout.SetMetrics(nullptr);
    Build();
    EXPECT_EQ(Layout.Count(), 0);
    Layout.Build(nullptr, 100);
    EXPECT_EQ(Layout.Count(), 0);
}

// A y in the gap above a block belongs to that block; a y above the first block clamps to 0, one
// past the end to the last.
TEST_F(LayoutTest, BlockAtYGivesTheGapToTheBlockBelow) {
    Para("a");
    Para("b");
    Para("c");
    Build();
    const TZTBlockLayout& second = Layout.Blocks(1);
    const int32_t gapTop = second.Top - second.GapBefore;
    const struct {
        int32_t Y, Block;
    } cases[] = {{-100, 0},   {0, 0},          {gapTop - 1, 0},
                 {gapTop, 1}, {second.Top, 1}, {second.Top + second.Height - 1, 1},
                 {1 << 30, 2}};
    for (const auto& c : cases) EXPECT_EQ(Layout.BlockAtY(c.Y), c.Block) << c.Y;
}

// Out-of-range start indexes are clamped, so recomputing from them leaves the total height as
// Build made it.
TEST_F(LayoutTest, RecomputeTopsClampsItsStart) {
    Para("a");
    Para("b");
    Build();
    const int32_t total = Layout.TotalHeight();
    Layout.RecomputeTops(99);
    EXPECT_EQ(Layout.TotalHeight(), total);
    Layout.RecomputeTops(-5);
    EXPECT_EQ(Layout.TotalHeight(), total);
}

// A quote starts its text 16 in, beside a 2 wide bar, leaving 184 of 200; a code block pads its
// text by 6 on every side, so the text is 188 wide and the block 12 taller than it.
TEST_F(LayoutTest, QuoteAndCodeBlockGeometry) {
    Doc.AddBlock(mbQuote).Runs.AddText("q", {}, "");
    TZTBlock& code = Doc.AddBlock(mbCodeBlock);
    code.Code = "x\n\ty";
    Build(200);
    const TZTBlockLayout& q = Layout.Blocks(0);
    EXPECT_TRUE(q.QuoteBar);
    EXPECT_EQ(q.BarWidth, 2);
    EXPECT_EQ(q.Containers[0]->Left, 16);
    EXPECT_EQ(q.Containers[0]->Width, 184);
    EXPECT_EQ(q.Containers[0]->Frags[0].Font.Role, mfrQuote);
    const TZTBlockLayout& c = Layout.Blocks(1);
    EXPECT_TRUE(c.Background);
    EXPECT_EQ(c.Containers[0]->Left, 6);
    EXPECT_EQ(c.Containers[0]->Top, 6);
    EXPECT_EQ(c.Containers[0]->Width, 188);
    EXPECT_EQ(Lines(*c.Containers[0]), (Strings{"x|<br>", "<tab>|y"}));
    EXPECT_EQ(c.Containers[0]->Frags[2].Width, 28); // code space 7, four of them
    EXPECT_EQ(c.Height, c.Containers[0]->Height + 12);
}

// Inline styles map onto fragment fonts, strike and underline also show as fragment flags, and the
// link URL is kept on its fragment; c starts at 7 + 6, after the bold a and the italic b.
TEST_F(LayoutTest, InlineStylesBecomeFragmentFonts) {
    TZTBlock& b = Para("");
    b.Runs.AddText("a", {misBold}, "");
    b.Runs.AddText("b", {misItalic, misStrike}, "");
    b.Runs.AddText("c", {misCode, misUnderline}, "http://x");
    Doc.AddBlock(mbHeading).Level = 5;
    Build();
    const auto& f = Con(0).Frags;
    ASSERT_EQ(f.size(), 3u);
    EXPECT_EQ(f[0].Font, ZTFontSpec(mfrNormal, true, false, false, false));
    EXPECT_TRUE(f[1].Strike && f[1].Font.Italic);
    EXPECT_EQ(f[2].Font, ZTFontSpec(mfrNormal, false, false, true, true));
    EXPECT_TRUE(f[2].Under);
    EXPECT_EQ(f[2].Url, "http://x");
    EXPECT_EQ(f[2].X, 7 + 6);
    EXPECT_EQ(Con(1).Lines[0].Height, 13 + 4 + 2); // levels beyond 2 use heading 3
}

// ---- Tables -------------------------------------------------------------------------

TEST_F(LayoutTest, TableColumnWidthCases) {
    // The header is empty, so only the body cells decide the widths.
    const Strings header = {"", ""};
    const Strings body = {"aaa bbb", "c dd"}; // wanted 52 and 34, minimum 28 and 22
    const struct {
        int32_t ContentWidth;
        std::vector<int32_t> ColW;
    } cases[] = {
        {200, {52, 34}}, // everything fits
        {69, {38, 28}},  // between minimum and wanted; the remainder goes right
        {40, {20, 16}},  // below the minimum: scaled minimums
    };
    // Columns sit between 1 wide borders, three for two columns. At 69 the 66 left exceed the
    // minimums 50 by 16, shared in the ratio of each column's shortfall 24 to 12: 10 and 5, with
    // the rounding remainder 1 going right, giving 38 and 28. Below the minimums the 37 left are
    // split in proportion to them and rounded down, to 20 and 16.
    for (const auto& c : cases) {
        Doc.Clear();
        Table({header, body});
        Build(c.ContentWidth);
        const TZTBlockLayout& t = Layout.Blocks(0);
        EXPECT_EQ(t.ColW, c.ColW) << c.ContentWidth;
        EXPECT_EQ(t.ColX, (std::vector<int32_t>{1, 2 + c.ColW[0]}));
    }
}

// An empty column gets room for three zeros plus the 10 of cell padding, so it can still be
// clicked.
TEST_F(LayoutTest, EmptyColumnIsWideEnoughToClickInto) {
    Table({{"Kopf", ""}, {"x", ""}});
    Build(200);
    EXPECT_EQ(Layout.Blocks(0).ColW[1], W("000", mfrNormal, false) + 10);
}

// Each squeezed column keeps a floor of 14 even though three of them and their borders exceed the
// width 40.
TEST_F(LayoutTest, SqueezedColumnsKeepTheirFloor) {
    Table({{"", "", ""}, {"aaaaaaaaaaaaaaa", "", ""}});
    Build(40);
    EXPECT_EQ(Layout.Blocks(0).ColW, (std::vector<int32_t>{14, 14, 14}));
}

// The second row has one cell; the missing one becomes an empty container at row 1, column 1.
// Header cells are bold, the one alignment given covers only the first column, and cells are
// padded 5 inside 1 wide borders: rows are 15 + 10 = 25 high and start after a border, so the
// table is 1 + 2 × (25 + 1) high.
TEST_F(LayoutTest, TableRowsCellsAndHeights) {
    Table({{"Kopf", "B"}, {"x"}}, {maCenter});
    Build(200);
    const TZTBlockLayout& t = Layout.Blocks(0);
    EXPECT_EQ(t.RowCount, 2);
    EXPECT_EQ(t.ColCount, 2);
    ASSERT_EQ(t.Containers.size(), 4u);
    EXPECT_EQ(Con(0, 3).CharCount, 0); // missing cell: an empty container
    EXPECT_EQ(Con(0, 3).Row, 1);
    EXPECT_EQ(Con(0, 3).Col, 1);
    EXPECT_TRUE(Con(0, 0).Frags[0].Font.Bold);
    EXPECT_FALSE(Con(0, 2).Frags[0].Font.Bold);
    EXPECT_EQ(Con(0, 0).Align, maCenter);
    EXPECT_EQ(Con(0, 1).Align, maNone);
    EXPECT_EQ(t.ColW[0], W("Kopf", mfrNormal, true) + 10);
    EXPECT_EQ(Con(0, 0).Left, 1 + 5);
    EXPECT_EQ(t.RowY, (std::vector<int32_t>{1, 1 + 25 + 1}));
    EXPECT_EQ(t.RowH, (std::vector<int32_t>{25, 25}));
    EXPECT_EQ(Con(0, 2).Top, 27 + 5);
    EXPECT_EQ(t.Height, 1 + 26 + 26);
}

// A table without rows has no containers but still takes a height of 13.
TEST_F(LayoutTest, EmptyTableHasTheHeightOfOneLine) {
    Doc.AddBlock(mbTable);
    Build();
    EXPECT_EQ(Layout.Blocks(0).Height, 13);
    EXPECT_TRUE(Layout.Blocks(0).Containers.empty());
}

// With decimal alignment, right-aligned body cells that read as numbers are narrowed on the right
// so their decimal parts line up, and the header keeps the full text width. In the first case the
// widest part from the comma is ",5", 3 + 6, so "12", which has none, loses 9, while "n/a" is not
// a number and keeps its width.
TEST_F(LayoutTest, DecimalAlignmentPadsRightAlignedBodyCells) {
    const struct {
        char DecimalChar;
        Strings Cells;
        std::vector<int32_t> Padding;
    } cases[] = {
        {',', {"1.234,5", "12", "n/a"}, {0, 3 + 6, 0}},
        {',', {"-1 000,25", "+7", "'3"}, {0, 3 + 12, 0}},
        {'.', {"1,234.5", "12 %", "3."}, {12 - 9, 0, 12 - 3}},
        {',', {"1.", "", "1.2"}, {0, 0, 3}},
    };
    for (const auto& c : cases) {
        Doc.Clear();
        Table({{"Betrag"}, {c.Cells[0]}, {c.Cells[1]}, {c.Cells[2]}}, {maRight});
        Layout.SetDecimalAlign(true);
        Layout.SetDecimalChar(c.DecimalChar);
        Build(300);
        // The column's text width is its width less the 10 of cell padding.
        const int32_t text = Layout.Blocks(0).ColW[0] - 10;
        EXPECT_EQ(Con(0, 0).Width, text);
        for (int32_t r = 0; r < 3; ++r)
            EXPECT_EQ(Con(0, r + 1).Width, text - c.Padding[size_t(r)]) << c.Cells[size_t(r)];
    }
    Layout.SetDecimalAlign(false);
    Build(300);
    // Without decimal alignment the body cells keep equal widths.
    EXPECT_EQ(Con(0, 1).Width, Con(0, 2).Width);
}

} // namespace
