/*
 * Unit tests of the document model. They cover run lists (merging, dropping edge breaks, splitting
 * and editing at character offsets, style inheritance, trimming style edges and plain text), list
 * renumbering, update brackets and index clamping on documents, deep cloning of tables, and runs
 * that move between threads. Each test builds a small model by hand and compares a ZTDump string
 * or single fields against the expected values.
 */
#include <gtest/gtest.h>

#include <thread>

#include "model/ztmodel.h"
#include "support/ztdump.h"

namespace {

// A style set holding only bold, shared by the run tests below.
const TZTInlineStyles Bold{misBold};

} // namespace

// The empty italic run is dropped, which lets bold "a" and bold "b" meet and merge into "ab". Bold
// "c" stays apart because it links to "u". In the dump, a leading b marks bold and ->"u" marks the
// link.
TEST(RunList, CompactMergesAcrossEmptyRuns) {
    TZTRunList l;
    l.AddText("a", Bold, "");
    l.AddText("", {misItalic}, "");
    l.AddText("b", Bold, "");
    l.AddText("c", Bold, "u");
    l.Compact();
    EXPECT_EQ(ZTDumpRuns(l), "b\"ab\" b\"c\"->\"u\"");
}

// Breaks before the first text and after the last are removed, however many there are.
TEST(RunList, NormalizeDropsEdgeBreaks) {
    TZTRunList l;
    l.AddBreak();
    l.AddText("x", {}, "");
    l.AddBreak();
    l.AddBreak();
    l.Normalize();
    EXPECT_EQ(ZTDumpRuns(l), "\"x\"");
}

// Offsets count characters, not bytes: "ä" is two bytes but one character, so offset 2 splits
// "äbc" into "äb" and "c". The return value is the index of the run that starts at the offset.
// Offset 0 splits nothing, and offsets out of range clamp to 0 or to the run count.
TEST(RunList, SplitAt) {
    TZTRunList l;
    l.AddText("\xC3\xA4"
              "bc",
              {}, "");
    EXPECT_EQ(l.SplitAt(0), 0);
    EXPECT_EQ(l.Count(), 1);
    EXPECT_EQ(l.SplitAt(2), 1);
    EXPECT_EQ(ZTDumpRuns(l), "\"\xC3\xA4"
                             "b\" \"c\"");
    EXPECT_EQ(l.SplitAt(99), 2);
    EXPECT_EQ(l.SplitAt(-5), 0);
}

// An image takes one character position, so offset 1 lies just after it. The inserted "X" has the
// same format as "ab" and joins it in one run, and a break inserted at 2 splits that run again.
TEST(RunList, InsertDeleteAndCopy) {
    TZTRunList l;
    l.AddImage("i", "p.png", 0, 0);
    l.AddText("ab", {}, "");
    l.InsertTextAt(1, "X", {}, "");
    EXPECT_EQ(ZTDumpRuns(l), "img(\"i\" \"p.png\" 0x0) \"Xab\"");
    l.DeleteRange(1, 1);
    EXPECT_EQ(l.CharCount(), 4);
    TZTRunList part;
    l.CopyRange(0, 2, part);
    EXPECT_EQ(ZTDumpRuns(part), "img(\"i\" \"p.png\" 0x0) \"X\"");
    l.InsertBreakAt(2);
    EXPECT_EQ(ZTDumpRuns(l), "img(\"i\" \"p.png\" 0x0) \"X\" br \"ab\"");
    l.DeleteRange(0, l.CharCount());
    EXPECT_EQ(l.Count(), 0);
}

// At the end of a link (offset 4) the style of the run before is inherited but not its link, so
// typing there does not extend the link. Inside the link (offset 2) the link is kept. An empty
// list gives empty styles.
TEST(RunList, InheritAtLinkEdges) {
    TZTRunList l;
    l.AddText("link", Bold, "http://x");
    l.AddText("plain", {}, "");
    TZTInlineStyles st;
    std::string url;
    l.InheritAt(4, st, url);
    EXPECT_TRUE(st == Bold);
    EXPECT_EQ(url, "");
    l.InheritAt(2, st, url);
    EXPECT_TRUE(st == Bold);
    EXPECT_EQ(url, "http://x");
    l.InheritAt(0, st, url);
    EXPECT_TRUE(st == Bold);
    EXPECT_EQ(url, "");
    TZTRunList empty;
    empty.InheritAt(0, st, url);
    EXPECT_TRUE(st.Empty());
}

// Spaces at the edges of styled text move into unstyled runs of their own, which still keep the
// link: "x " with u1 becomes bold "x" plus a plain " " linked to u1. A run of spaces alone loses
// its bold.
TEST(RunList, TrimStyleEdges) {
    TZTRunList l;
    l.AddText(" a ", Bold, "");
    l.TrimStyleEdges();
    EXPECT_EQ(ZTDumpRuns(l), "\" \" b\"a\" \" \"");

    TZTRunList two;
    two.AddText("x ", Bold, "u1");
    two.AddText(" y", Bold, "u2");
    two.TrimStyleEdges();
    EXPECT_EQ(ZTDumpRuns(two), "b\"x\"->\"u1\" \" \"->\"u1\" \" \"->\"u2\" b\"y\"->\"u2\"");

    TZTRunList blanks;
    blanks.AddText("  ", Bold, "");
    blanks.AddText("z", {misBold, misItalic}, "");
    blanks.TrimStyleEdges();
    EXPECT_EQ(ZTDumpRuns(blanks), "\"  \" bi\"z\"");
}

// In plain text a break becomes a space, a field becomes {{name}}, and a gap shows its value.
TEST(RunList, PlainText) {
    TZTRunList l;
    l.AddText("a", {}, "");
    l.AddBreak();
    l.Add(std::make_unique<TZTRun>(mrField, "datum"));
    TZTRun& gap = l.Add(std::make_unique<TZTRun>(mrGap, "n"));
    gap.Value = "x";
    EXPECT_EQ(l.PlainText(), "a {{datum}}x");
}

// Worked through: the first item keeps 3. The nested bullet does not end the level-0 list, so the
// next ordered item becomes 4, not 1. The paragraph ends that list, so 7 stays 7. At level 80 the
// first item keeps 5 and the next becomes 6, with the level left unclamped. An end past Count() is
// accepted.
TEST(Document, RenumberLists) {
    TZTDocument d;
    auto item = [&](int32_t ALevel, bool AOrdered, int32_t ANumber) {
        TZTBlock& b = d.AddBlock(mbListItem);
        b.Level = ALevel;
        b.Ordered = AOrdered;
        b.Number = ANumber;
    };
    item(0, true, 3);
    item(1, false, 0);
    item(0, true, 1);
    d.AddBlock(mbParagraph);
    item(0, true, 7);
    item(80, true, 5);
    item(80, true, 1);
    d.RenumberLists(0, d.Count() + 5);
    EXPECT_EQ(d.Blocks(0).Number, 3);
    EXPECT_EQ(d.Blocks(2).Number, 4);
    EXPECT_EQ(d.Blocks(4).Number, 7);
    EXPECT_EQ(d.Blocks(5).Number, 5);
    EXPECT_EQ(d.Blocks(6).Number, 6);
    EXPECT_EQ(d.Blocks(6).Level, 80);
}

// Following ZT_MAX_LIST_NUMBER, the next item would need one more; its number is held at the
// maximum.
TEST(Document, NumbersStayInRange) {
    TZTDocument d;
    for (int32_t n : {ZT_MAX_LIST_NUMBER, 5}) {
        TZTBlock& b = d.AddBlock(mbListItem);
        b.Ordered = true;
        b.Number = n;
    }
    d.RenumberLists(0, 1);
    EXPECT_EQ(d.Blocks(1).Number, ZT_MAX_LIST_NUMBER);
}

// OnChange stays silent inside BeginUpdate/EndUpdate and fires once when the bracket closes.
// Deleting at 7 does not throw, inserting at -3 lands at index 0 as a level-1 heading, and
// Blocks() out of range throws.
TEST(Document, UpdateBracketNotifiesOnce) {
    TZTDocument d;
    int calls = 0;
    d.OnChange = [&](TZTDocument&) { ++calls; };
    d.BeginUpdate();
    d.Clear();
    d.AddBlock(mbRule);
    EXPECT_EQ(calls, 0);
    d.EndUpdate();
    EXPECT_EQ(calls, 1);
    d.EndUpdate(); // unbalanced: stays at 0 and notifies
    EXPECT_EQ(calls, 2);
    d.DeleteBlock(7);
    d.InsertBlock(-3, mbHeading);
    EXPECT_EQ(d.Blocks(0).Kind, mbHeading);
    EXPECT_EQ(d.Blocks(0).Level, 1);
    EXPECT_THROW(d.Blocks(9), std::out_of_range);
}

// Rows of four and three cells: the column count comes from the widest row, even though Aligns has
// only three entries. After Clone, changing a cell of the original leaves the copy's "c" as it
// was.
TEST(Block, CloneIsDeep) {
    TZTBlock t(mbTable);
    t.Aligns = {maLeft, maNone, maRight};
    for (int r = 0; r < 2; ++r) {
        TZTTableRow& row = t.AddRow();
        for (int c = 0; c < 4 - r; ++c) {
            row.Cells.push_back(std::make_unique<TZTTableCell>());
            row.Cells.back()->Runs.AddText("c", {}, "");
        }
    }
    EXPECT_EQ(ZTTableColCount(t), 4);
    auto copy = t.Clone();
    t.Rows[0]->Cells[0]->Runs[0].Text = "changed";
    EXPECT_EQ(ZTDumpBlock(*copy),
              "table [left,none,right]: {\"c\" | \"c\" | \"c\" | \"c\"} {\"c\" | \"c\" | \"c\"}");
}

// Runs come from per-thread pools: made on one thread, they live on and die on
// others, and the cells of a thread that ended serve the runs made after it.
TEST(RunPool, RunsCrossThreads) {
    constexpr int Count = 5000;
    std::vector<std::unique_ptr<TZTRun>> runs;
    // Every run is made on a thread that has ended by the time the runs are used or freed.
    std::thread([&] {
        for (int i = 0; i < Count; ++i)
            runs.push_back(std::make_unique<TZTRun>(mrText, "run number " + std::to_string(i)));
    }).join();
    // A second thread frees the first half, so those runs die on a thread other than the one that
    // made them.
    std::thread([&] { runs.erase(runs.begin(), runs.begin() + Count / 2); }).join();
    std::vector<std::unique_ptr<TZTRun>> more;
    // These runs are made after both threads have ended.
    for (int i = 0; i < Count; ++i) more.push_back(std::make_unique<TZTRun>(mrImage, "more"));
    // The survivors moved to the front: runs[0] now holds "run number 2500".
    for (int i = 0; i < Count / 2; ++i)
        EXPECT_EQ(runs[size_t(i)]->Text, "run number " + std::to_string(i + Count / 2));
    for (const auto& run : more) EXPECT_EQ(run->Kind, mrImage);
    more.clear();
    runs.clear();
}
