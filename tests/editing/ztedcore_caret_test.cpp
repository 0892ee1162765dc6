// Positions, snapping, stepping, caret and word moves, selections.
#include <climits>

#include <gtest/gtest.h>

#include "ztedfixture.h"

namespace {

const char* const Flag = "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA";
const char* const Family =
    "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";
const char* const Table = "| a | b |\n|---|---|\n| c | dd |\n";

} // namespace

TEST(EditPositions, SnapPos) {
    TZTEditFixture f(std::string("---\n\nab\n\n") + Table + "\n---\n");
    // rule, para "ab", table (2 rows x 2 cols), rule
    const struct {
        TZTPos In, Out;
    } cases[] = {
        {ZTPos(-5, 3, 3), ZTPos(1, 0, 0)},       // before the start: first text block
        {ZTPos(0, 0, 0), ZTPos(1, 0, 0)},        // a rule: the next text block
        {ZTPos(3, 0, 0), ZTPos(2, 3, 2)},        // the last rule: end of the table
        {ZTPos(9, 0, 0), ZTPos(2, 3, 2)},        // past the end
        {ZTPos(1, 5, 99), ZTPos(1, 0, 2)},       // cell and offset clamped
        {ZTPos(2, 7, -3), ZTPos(2, 3, 0)},       // table cell clamped
        {ZTPos(2, 1, INT32_MAX), ZTPos(2, 1, 1)} // end of a cell
    };
    for (const auto& c : cases) EXPECT_EQ(f.Core.SnapPos(c.In), c.Out) << c.In;
}

TEST(EditPositions, OnlyRulesAndEmpty) {
    TZTEditFixture rules("---\n\n***\n");
    EXPECT_EQ(rules.Core.SnapPos(ZTPos(1, 0, 5)), ZTPos(0, 0, 0));
    EXPECT_TRUE(rules.Core.InsertText("x"));
    EXPECT_EQ(rules.Dump(), "rule:\nrule:\npara: \"x\"\n");
    EXPECT_EQ(rules.Events, "0,2,3;");
    TZTEditFixture empty("");
    EXPECT_EQ(empty.Core.SnapPos(ZTPos(3, 3, 3)), ZTPos(0, 0, 0));
    EXPECT_EQ(empty.Core.ContainerLen(ZTPos(0, 0, 0)), 0);
    EXPECT_TRUE(empty.Core.InsertText("x"));
    EXPECT_EQ(empty.Dump(), "para: \"x\"\n");
}

TEST(EditPositions, StepChar) {
    TZTEditFixture f(std::string("ab\n\n---\n\ncd\n\n") + Table);
    // para "ab", rule, para "cd", table
    const struct {
        TZTPos From;
        int Dir;
        TZTPos To;
    } cases[] = {
        {ZTPos(2, 0, 0), -1, ZTPos(0, 0, 2)}, // over the rule
        {ZTPos(0, 0, 2), 1, ZTPos(2, 0, 0)},
        {ZTPos(0, 0, 0), -1, ZTPos(0, 0, 0)}, // document start
        {ZTPos(3, 1, 1), 1, ZTPos(3, 2, 0)},  // end of a row to the next row
        {ZTPos(3, 2, 0), -1, ZTPos(3, 1, 1)},
        {ZTPos(3, 0, 0), -1, ZTPos(2, 0, 2)},
        {ZTPos(3, 3, 2), 1, ZTPos(3, 3, 2)}, // document end
    };
    for (const auto& c : cases) EXPECT_EQ(f.Core.StepChar(c.From, c.Dir), c.To) << c.From;
}

TEST(EditPositions, ContainerTextAndCellRuns) {
    TZTEditFixture f("a ![i](p.png) b  \nc {{datum}}\n\n| x |\n|---|\n");
    EXPECT_EQ(f.Core.ContainerText(ZTPos(0, 0, 0)), "a \xEF\xBF\xBC b\nc \xEF\xBF\xBC");
    EXPECT_EQ(f.Core.ContainerLen(ZTPos(0, 0, 0)), 9);
    EXPECT_EQ(f.Core.CellRuns(0, 0), &f.Doc.Blocks(0).Runs);
    EXPECT_EQ(f.Core.CellCount(1), 1);
    // A ragged row gets its missing cell only when asked to create it.
    f.Doc.Blocks(1).Aligns.push_back(maNone);
    EXPECT_EQ(f.Core.CellRuns(1, 1), nullptr);
    EXPECT_NE(f.Core.EnsureCellRuns(1, 1), nullptr);
    EXPECT_EQ(f.Doc.Blocks(1).Rows[0]->Cells.size(), 2u);
    EXPECT_EQ(f.Core.EnsureCellRuns(1, 2), nullptr); // no second row
}

TEST(EditCaret, EmojiClustersAreNeverEntered) {
    for (const char* emoji : {Flag, Family}) {
        TZTEditFixture f(std::string("a") + emoji + "b");
        const int32_t after = f.Core.ContainerLen(ZTPos(0, 0, 0)) - 1;
        f.Run({"caret 0 0 1", "right"});
        EXPECT_EQ(f.Core.Caret(), ZTPos(0, 0, after));
        f.Run({"left"});
        EXPECT_EQ(f.Core.Caret(), ZTPos(0, 0, 1));
        f.Run({"caret 0 0 2"}); // inside: moving right from 1 snaps forward
        EXPECT_EQ(f.Core.Caret(), ZTPos(0, 0, after));
        f.Run({"caret 0 0 2"}); // moving left snaps back
        EXPECT_EQ(f.Core.Caret(), ZTPos(0, 0, 1));
    }
}

TEST(EditCaret, WordMoves) {
    const struct {
        const char* Md;
        int32_t From;
        int Dir;
        TZTPos To;
    } cases[] = {
        {"foo, bar", 0, 1, ZTPos(0, 0, 3)},
        {"foo, bar", 3, 1, ZTPos(0, 0, 5)}, // the comma run and the blank
        {"foo, bar", 8, -1, ZTPos(0, 0, 5)},
        {"ab \xF0\x9F\x98\x80\xF0\x9F\x98\x80 cd", 3, 1, ZTPos(0, 0, 6)}, // emoji form one run
        {"ab \xF0\x9F\x98\x80 cd", 5, -1, ZTPos(0, 0, 3)},
        {"ab\n\ncd", 2, 1, ZTPos(1, 0, 0)}, // nothing left: into the next block
        {"ab\n\ncd", 0, -1, ZTPos(0, 0, 0)},
    };
    for (const auto& c : cases) {
        TZTEditFixture f(c.Md);
        f.Core.SetCaret(ZTPos(0, 0, c.From), false);
        f.Core.MoveWord(c.Dir, false);
        EXPECT_EQ(f.Core.Caret(), c.To) << c.Md << " from " << c.From;
    }
}

TEST(EditCaret, MoveCollapsesSelection) {
    TZTEditFixture f("abcdef");
    f.Run({"caret 0 0 2", "extend 0 0 4", "left"});
    EXPECT_EQ(f.Core.Caret(), ZTPos(0, 0, 2));
    EXPECT_FALSE(f.Core.HasSelection());
    f.Run({"extend 0 0 5", "right"});
    EXPECT_EQ(f.Core.Caret(), ZTPos(0, 0, 5));
    f.Run({"all"});
    EXPECT_EQ(f.Core.Anchor(), ZTPos(0, 0, 0));
    EXPECT_EQ(f.Core.Caret(), ZTPos(0, 0, 6));
}

TEST(EditCaret, SelectionEventsOnlyOnChange) {
    TZTEditFixture f("abc");
    const int32_t n = f.SelectionEvents;
    f.Run({"caret 0 0 0", "home", "left"});
    EXPECT_EQ(f.SelectionEvents, n);
    f.Run({"right"});
    EXPECT_EQ(f.SelectionEvents, n + 1);
    f.Run({"word 0 0 1", "word 0 0 1"}); // always notifies
    EXPECT_EQ(f.SelectionEvents, n + 3);
}

TEST(EditCaret, SelectedPlainText) {
    TZTEditFixture f(std::string("x ![i](p.png) y\n\n") + Table + "\n---\n\n\n\nz\n");
    f.Core.SetCaret(ZTPos(1, 0, 0), false);
    f.Core.SetCaret(ZTPos(1, 1, 1), true);
    EXPECT_EQ(f.Core.SelectedPlainText(), "a\tb");
    f.Core.SetCaret(ZTPos(1, 1, 0), false);
    f.Core.SetCaret(ZTPos(1, 2, 1), true);
    EXPECT_EQ(f.Core.SelectedPlainText(), "b\nc"); // end of a row, start of the next
    f.Run({"all"});
    EXPECT_EQ(f.Core.SelectedPlainText(), "x  y\na\tb\nc\tdd\nz");
}

TEST(EditText, CleanText) {
    EXPECT_EQ(TZTEditCore::CleanText("a\r\nb\rc", false), "a\nb\nc");
    EXPECT_EQ(TZTEditCore::CleanText("a\r\nb\rc", true), "a b c");
    EXPECT_EQ(TZTEditCore::CleanText("a\tb\x01\x7F\x1F\xC3\xA4", false), "a\tb\xC3\xA4");
    EXPECT_EQ(TZTEditCore::CleanText("\t\n", true), "  ");
    EXPECT_EQ(TZTEditCore::CleanText("\r\r\n", false), "\n\n");
}
