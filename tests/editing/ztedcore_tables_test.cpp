// Table editing: inserting tables, rows and columns at the edges, deleting them
// down to the limits, column alignment and Tab between cells.
#include <gtest/gtest.h>

#include "ztedfixture.h"

namespace {

// A case: the Markdown, the script lines, the result expected from the last line, the expected
// dump, and the caret as block, cell and offset.
struct TTableCase {
    const char* Md;
    std::initializer_list<std::string> Lines;
    bool Result; // of the last line
    const char* Expected;
    TZTPos Caret;
};

// Besides the dump and the caret, every case must end with no selection: the anchor sits on the
// caret.
void RunCases(const char* AName, std::initializer_list<TTableCase> ACases) {
    for (const TTableCase& c : ACases) {
        const TZTEditCaseRun run(AName, c.Md, c.Lines, c.Expected, c.Caret);
        EXPECT_EQ(run.Result, c.Result) << run.Trace;
        EXPECT_EQ(run.Fixture.Core.Anchor(), run.Fixture.Core.Caret()) << run.Trace;
    }
}

// | a | b |, | c | d |, | e | f |: a header and two body rows.
const char* const Table3x2 = "| a | b |\n|---|---|\n| c | d |\n| e | f |";
// The dump of Table3x2 unchanged, expected wherever a command fails.
const char* const Table3x2Dump =
    "table [none,none]: {\"a\" | \"b\"} {\"c\" | \"d\"} {\"e\" | \"f\"}\n";

} // namespace

// Columns are clamped to 1..20 and rows to at least 1. So "table 0 99" gives one row of 20 cells,
// and "table -5 0" gives a 1x1 table. A paragraph always follows the new table, and the caret
// lands in its first cell.
TEST(TableInsert, PlacesTheTable) {
    RunCases(
        "insert",
        {
            {"",
             {"table 0 99"},
             true,
             "table [none,none,none,none,none,none,none,none,none,none,none,none,none,none,none,"
             "none,none,none,none,none]: { |  |  |  |  |  |  |  |  |  |  |  |  |  |  |  |  |  "
             "|  | }\npara:\n",
             ZTPos(0, 0, 0)},
            // An empty paragraph is replaced; a paragraph with text is never split.
            {"a\n\nb",
             {"caret 0 0 1", "enter", "table 2 1"},
             true,
             "para: \"a\"\ntable [none]: {} {}\npara: \"b\"\n",
             ZTPos(1, 0, 0)},
            {"ab\n\ncd",
             {"caret 0 0 1", "table 2 2"},
             true,
             "para: \"ab\"\ntable [none,none]: { | } { | }\npara: \"cd\"\n",
             ZTPos(1, 0, 0)},
            {"ab",
             {"table 2 1"},
             true,
             "para: \"ab\"\ntable [none]: {} {}\npara:\n",
             ZTPos(1, 0, 0)},
            // Two tables never touch.
            {"| x |\n|---|",
             {"table 1 1"},
             true,
             "table [none]: {\"x\"}\npara:\ntable [none]: {}\npara:\n",
             ZTPos(2, 0, 0)},
            {"ab\n\n| x |\n|---|",
             {"caret 0 0 0", "table 1 1"},
             true,
             "para: \"ab\"\ntable [none]: {}\npara:\ntable [none]: {\"x\"}\n",
             ZTPos(1, 0, 0)},
            {"| x |\n|---|",
             {"enter", "table 1 1"},
             true,
             "table [none]: {\"x\"}\npara:\ntable [none]: {}\npara:\n",
             ZTPos(2, 0, 0)},
            // The selection goes first.
            {"abc",
             {"caret 0 0 1", "extend 0 0 2", "table 1 1"},
             true,
             "para: \"ac\"\ntable [none]: {}\npara:\n",
             ZTPos(1, 0, 0)},
            {"---", {"table -5 0"}, true, "rule:\ntable [none]: {}\npara:\n", ZTPos(1, 0, 0)},
        });
}

// Cells are numbered row by row, so in Table3x2 a..f are cells 0..5. Rowabove at cell 3 (row 1,
// column 1) leaves the caret at cell 3, now in the new row. Rowabove from the header inserts below
// it, and the caret goes to cell 2. Delrow on the last row moves the caret up to cell 3.
// Delrowback at cell 4 puts it at the end of "d", offset 1.
TEST(TableRows, InsertAndDeleteAtTheEdges) {
    RunCases("rows",
             {
                 {Table3x2,
                  {"caret 0 3 0", "rowabove"},
                  true,
                  "table [none,none]: {\"a\" | \"b\"} { | } {\"c\" | \"d\"} {\"e\" | \"f\"}\n",
                  ZTPos(0, 3, 0)},
                 {Table3x2,
                  {"caret 0 5 1", "rowbelow"},
                  true,
                  "table [none,none]: {\"a\" | \"b\"} {\"c\" | \"d\"} {\"e\" | \"f\"} { | }\n",
                  ZTPos(0, 7, 0)},
                 // Nothing goes above the header row.
                 {Table3x2,
                  {"caret 0 0 0", "rowabove"},
                  true,
                  "table [none,none]: {\"a\" | \"b\"} { | } {\"c\" | \"d\"} {\"e\" | \"f\"}\n",
                  ZTPos(0, 2, 0)},
                 {Table3x2,
                  {"caret 0 3 0", "delrow"},
                  true,
                  "table [none,none]: {\"a\" | \"b\"} {\"e\" | \"f\"}\n",
                  ZTPos(0, 3, 0)},
                 {Table3x2,
                  {"caret 0 5 0", "delrow"},
                  true,
                  "table [none,none]: {\"a\" | \"b\"} {\"c\" | \"d\"}\n",
                  ZTPos(0, 3, 0)},
                 {Table3x2,
                  {"caret 0 4 0", "delrowback"},
                  true,
                  "table [none,none]: {\"a\" | \"b\"} {\"c\" | \"d\"}\n",
                  ZTPos(0, 3, 1)},
                 // The header and one body row always stay.
                 {Table3x2, {"caret 0 1 0", "delrow"}, false, Table3x2Dump, ZTPos(0, 1, 0)},
                 {"| a |\n|---|\n| b |",
                  {"caret 0 1 0", "delrow"},
                  false,
                  "table [none]: {\"a\"} {\"b\"}\n",
                  ZTPos(0, 1, 0)},
                 {"ab", {"rowbelow"}, false, "para: \"ab\"\n", ZTPos(0, 0, 0)},
             });
}

// After colleft at cell 2 (row 1, column 0), the table has three columns and the caret is at cell
// 3: row 1, new column 0. Delcol at cell 2 leaves one column, and the caret goes to cell 1, the
// "d" row. Setting the alignment a column already has fails; "none" on a left column succeeds.
TEST(TableColumns, InsertDeleteAndAlign) {
    RunCases(
        "columns",
        {
            {Table3x2,
             {"caret 0 2 1", "colleft"},
             true,
             "table [none,none,none]: { | \"a\" | \"b\"} { | \"c\" | \"d\"} { | \"e\" | \"f\"}\n",
             ZTPos(0, 3, 0)},
            {Table3x2,
             {"caret 0 3 1", "colright"},
             true,
             "table [none,none,none]: {\"a\" | \"b\" | } {\"c\" | \"d\" | } {\"e\" | \"f\" | }\n",
             ZTPos(0, 5, 0)},
            // From the last column the caret goes to the new last column.
            {"| a | b |\n|---|---|",
             {"caret 0 1 0", "delcol"},
             true,
             "table [none]: {\"a\"}\n",
             ZTPos(0, 0, 0)},
            {Table3x2,
             {"caret 0 2 0", "delcol"},
             true,
             "table [none]: {\"b\"} {\"d\"} {\"f\"}\n",
             ZTPos(0, 1, 0)},
            {"| a |\n|---|", {"delcol"}, false, "table [none]: {\"a\"}\n", ZTPos(0, 0, 0)},
            {Table3x2,
             {"caret 0 1 0", "colalign right"},
             true,
             "table [none,right]: {\"a\" | \"b\"} {\"c\" | \"d\"} {\"e\" | \"f\"}\n",
             ZTPos(0, 1, 0)},
            {"| a |\n|:---|", {"colalign left"}, false, "table [left]: {\"a\"}\n", ZTPos(0, 0, 0)},
            {"| a |\n|:---|", {"colalign none"}, true, "table [none]: {\"a\"}\n", ZTPos(0, 0, 0)},
        });
}

// The 2x19 table takes one more column up to the cap of 20. The next insert fails and the count
// stays 20.
TEST(TableColumns, AtMostTwentyColumns) {
    TZTEditFixture f("");
    f.Run({"table 2 19"});
    EXPECT_TRUE(f.Run({"colright"}));
    EXPECT_EQ(ZTTableColCount(f.Doc.Blocks(0)), 20);
    EXPECT_FALSE(f.Run({"colleft"}));
    EXPECT_EQ(ZTTableColCount(f.Doc.Blocks(0)), 20);
}

// A ragged table is padded to full rows and alignments by the first structural
// command, whatever it is.
TEST(TableNormalize, FirstCommandPadsTheTable) {
    // Each command gets a fresh ragged table: a 1-cell header, a 3-cell body row and one
    // alignment. DocumentReplaced follows the direct block edits, as the fixture does after
    // parsing. Afterwards every row and the Aligns list must match ZTTableColCount, with column 0
    // still right-aligned.
    for (const char* line : {"rowbelow", "colright", "colalign center", "tab"}) {
        TZTEditFixture f("");
        TZTBlock& t = f.Doc.AddBlock(mbTable);
        t.Aligns = {maRight};
        t.AddRow().Cells.push_back(std::make_unique<TZTTableCell>());
        TZTTableRow& body = t.AddRow();
        for (int i = 0; i < 3; ++i) body.Cells.push_back(std::make_unique<TZTTableCell>());
        f.Core.DocumentReplaced();
        f.Core.SetCaret(ZTPos(0, 5, 0), false);
        EXPECT_TRUE(f.Run({line})) << line;
        const TZTBlock& n = f.Doc.Blocks(0);
        const auto cols = size_t(ZTTableColCount(n));
        EXPECT_EQ(n.Aligns.size(), cols) << line;
        EXPECT_EQ(n.Aligns[0], maRight) << line;
        for (const auto& row : n.Rows) EXPECT_EQ(row->Cells.size(), cols) << line;
    }
}

// Tab from cell 0 goes to cell 1, and from the row's end cell 1 to cell 2 in the next row. Three
// Shift-Tabs stop at cell 0. Moves record no undo step. Tab in the last cell, 3, appends a row,
// reported as one block replaced by one, and the caret goes to cell 4. Undo removes the row.
TEST(TableTab, MovesBetweenCellsAndAppendsARow) {
    TZTEditFixture f("| a | b |\n|---|---|\n| c | d |\n\nz");
    EXPECT_TRUE(f.Core.TabHandled());
    EXPECT_TRUE(f.Run({"caret 0 0 1", "tab"}));
    EXPECT_EQ(f.Core.Caret(), ZTPos(0, 1, 0));
    EXPECT_TRUE(f.Run({"tab"})); // to the next row
    EXPECT_EQ(f.Core.Caret(), ZTPos(0, 2, 0));
    EXPECT_TRUE(f.Run({"stab", "stab", "stab"})); // stops at the first cell
    EXPECT_EQ(f.Core.Caret(), ZTPos(0, 0, 0));
    EXPECT_FALSE(f.Core.CanUndo());
    EXPECT_TRUE(f.Run({"caret 0 3 1", "tab"}));
    EXPECT_EQ(f.Dump(), "table [none,none]: {\"a\" | \"b\"} {\"c\" | \"d\"} { | }\npara: \"z\"\n");
    EXPECT_EQ(f.Core.Caret(), ZTPos(0, 4, 0));
    EXPECT_EQ(f.Events, "0,1,1;");
    f.Run({"undo"});
    EXPECT_EQ(f.Dump(), "table [none,none]: {\"a\" | \"b\"} {\"c\" | \"d\"}\npara: \"z\"\n");
}

// Outside a table, TableCellAt fails and sets bi to -1, and the alignment is maNone. Cell 3 of the
// 2-column table is row 1, column 1, whose "--:" marker gives maRight. RowIsEmpty is false for row
// 1, which holds text, and for row 2, past the last row.
TEST(TableQueries, CellAndAlignment) {
    TZTEditFixture f("ab\n\n| a | b |\n|---|--:|\n| c | d |");
    int32_t bi, r, c, cols;
    EXPECT_FALSE(f.Core.TableCellAt(bi, r, c, cols));
    EXPECT_EQ(bi, -1);
    EXPECT_FALSE(f.Core.CaretInTable());
    EXPECT_EQ(f.Core.TableColumnAlign(), maNone);
    f.Run({"caret 1 3 0"});
    EXPECT_TRUE(f.Core.TableCellAt(bi, r, c, cols));
    EXPECT_EQ(bi, 1);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(cols, 2);
    EXPECT_EQ(f.Core.TableColumnAlign(), maRight);
    EXPECT_FALSE(f.Core.RowIsEmpty(f.Doc.Blocks(1), 1));
    EXPECT_FALSE(f.Core.RowIsEmpty(f.Doc.Blocks(1), 2));
}

// Unlike underline, alignment may still be set under standard-only.
TEST(TableColumns, AlignmentIsAllowedUnderStandardOnly) {
    TZTEditFixture f("| a |\n|---|");
    f.Core.SetStandardOnly(true);
    EXPECT_TRUE(f.Run({"colalign center"}));
    EXPECT_EQ(f.Core.TableColumnAlign(), maCenter);
}
