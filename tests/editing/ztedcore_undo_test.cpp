// Transactions: the merge rule, undo and redo, and what they report.
#include <gtest/gtest.h>

#include "ztedfixture.h"

// Typing merges until a word boundary: "a", "b" and the space form one step, "c" and "d" a second.
// Each undo removes one word.
TEST(EditUndo, WordsAreUndoneOneAtATime) {
    TZTEditFixture f("");
    f.Run({"type a", "type b", "type  ", "type c", "type d"});
    EXPECT_EQ(f.Core.UndoStack().Count(), 2);
    f.Run({"undo"});
    EXPECT_EQ(f.Dump(), "para: \"ab \"\n");
    f.Run({"undo"});
    EXPECT_EQ(f.Dump(), "");
}

// A case: its name, the script lines, and the count of undo steps they must leave.
struct TMergeCase {
    const char* Name;
    std::initializer_list<std::string> Lines;
    int32_t Steps;
};

TEST(EditUndo, MergeRule) {
    const TMergeCase cases[] = {
        {"typing merges", {"caret 0 0 1", "type x", "type y", "type z"}, 1},
        {"another paragraph", {"caret 0 0 1", "type x", "caret 2 0 0", "type y"}, 2},
        {"caret away and back", {"caret 0 0 1", "type x", "left", "right", "type y"}, 1},
        {"caret elsewhere", {"caret 0 0 1", "type x", "left", "type y"}, 2},
        {"typing then backspace", {"caret 0 0 1", "type x", "bs"}, 2},
        {"three backspaces", {"caret 0 0 3", "bs", "bs", "bs"}, 1},
        {"backspace then delete", {"caret 0 0 2", "bs", "del"}, 2},
        {"three deletes", {"caret 0 0 0", "del", "del", "del"}, 1},
        {"tab starts a step", {"caret 0 0 0", "type x", "type \t", "type y"}, 2},
        {"emoji is its own step",
         {"caret 0 0 0", "type x", "emoji \xF0\x9F\x98\x80", "type y", "type z"},
         3},
        {"line break never merges", {"caret 0 0 0", "type x", "br", "type y"}, 3},
        {"after undo a new step", {"caret 0 0 0", "type x", "type y", "undo", "type z"}, 1},
        {"enter never merges", {"caret 0 0 1", "enter", "enter"}, 2},
        {"style toggles never merge", {"caret 0 0 0", "extend 0 0 3", "bold", "italic"}, 2},
    };
    // Every case starts from three paragraphs, so "caret 2 0 0" is the start of the third. Left
    // then right returns to the same spot, so typing continues the step. After undo, the one
    // undone step leaves the stack, and z alone counts 1.
    for (const TMergeCase& c : cases) {
        TZTEditFixture f("abcdef\n\nsecond\n\nthird\n");
        f.Run(c.Lines);
        EXPECT_EQ(f.Core.UndoStack().Count(), c.Steps) << c.Name;
    }
}

// Enter splits block 0 into two blocks ("0,1,2"), and undo reports the reverse ("0,2,1") with the
// caret back at offset 2. Redo puts the caret at the start of the second paragraph. A second redo
// has nothing left.
TEST(EditUndo, EnterInTheOnlyParagraphReportsTheRange) {
    TZTEditFixture f("abcd");
    f.Run({"caret 0 0 2", "enter"});
    EXPECT_EQ(f.Events, "0,1,2;");
    f.Events.clear();
    EXPECT_TRUE(f.Core.Undo());
    EXPECT_EQ(f.Events, "0,2,1;");
    EXPECT_EQ(f.Dump(), "para: \"abcd\"\n");
    EXPECT_EQ(f.Core.Caret(), ZTPos(0, 0, 2));
    EXPECT_TRUE(f.Core.Redo());
    EXPECT_EQ(f.Dump(), "para: \"ab\"\npara: \"cd\"\n");
    EXPECT_EQ(f.Core.Caret(), ZTPos(1, 0, 0));
    EXPECT_FALSE(f.Core.Redo());
}

// EndTx(false) records no step and sends no change event, but still notifies one selection change.
TEST(EditUndo, DiscardedTransactionRecordsNothingButNotifies) {
    TZTEditFixture f("abc");
    f.Core.BeginTx(ukOther, 1);
    const int32_t before = f.SelectionEvents;
    f.Core.EndTx(false);
    EXPECT_FALSE(f.Core.CanUndo());
    EXPECT_EQ(f.SelectionEvents, before + 1);
    EXPECT_EQ(f.Events, "");
}

// With empty stacks, Undo and Redo both fail and report nothing.
TEST(EditUndo, NothingToUndoOrRedo) {
    TZTEditFixture f("abc");
    EXPECT_FALSE(f.Core.Undo());
    EXPECT_FALSE(f.Core.Redo());
    EXPECT_EQ(f.Events, "");
}

// With a limit of 2, the third step pushes out the oldest ("x"). Two undos remove z and y, and
// "ax" stays.
TEST(EditUndo, LimitTrimsTheOldestSteps) {
    TZTEditFixture f("a\n\nb\n\nc\n");
    f.Core.SetUndoLimit(2);
    f.Run({"caret 0 0 1", "type x", "caret 1 0 1", "type y", "caret 2 0 1", "type z"});
    EXPECT_EQ(f.Core.UndoStack().Count(), 2);
    f.Run({"undo", "undo"});
    EXPECT_FALSE(f.Core.Undo());
    EXPECT_EQ(f.Dump(), "para: \"ax\"\npara: \"b\"\npara: \"c\"\n");
}

// DocumentReplaced clears the undo stack and the pending bold, and puts the caret at the start.
TEST(EditUndo, DocumentReplacedStartsAfresh) {
    TZTEditFixture f("abc");
    f.Run({"caret 0 0 3", "type x", "bold"});
    f.Core.DocumentReplaced();
    EXPECT_FALSE(f.Core.CanUndo());
    EXPECT_FALSE(f.Core.HasStyle(misBold));
    EXPECT_EQ(f.Core.Caret(), ZTPos(0, 0, 0));
}

// Blocks are p 0, a..c 1..3, q 4. The list cover widens the snapshot to 1..3, and TxCover
// stretches it to 4. So the change is reported as 1,4,4, and undo restores both direct edits to
// Doc.
TEST(EditUndo, CoveringWidensTheSnapshot) {
    TZTEditFixture f("p\n\n- a\n- b\n- c\n\nq");
    f.Core.SetCaret(ZTPos(2, 0, 0), false);
    f.Core.BeginTx(ukOther, 0);
    f.Core.CoverNeighbourLists(2, 2); // the whole list: blocks 1 .. 3
    f.Core.TxCover(4, 9);             // clamped to the last block
    f.Doc.Blocks(3).Level = 1;
    f.Doc.Blocks(4).Runs.AddText("!", {}, "");
    f.Core.EndTx(true);
    EXPECT_EQ(f.Events, "1,4,4;");
    f.Core.Undo();
    EXPECT_EQ(f.Dump(),
              "para: \"p\"\nbullet 0: \"a\"\nbullet 0: \"b\"\nbullet 0: \"c\"\npara: \"q\"\n");
}

// Selecting from "abc" offset 1 into cell 1 offset 1 gives block 0 the span 1..3 ("bc") and cell
// "yz" the span 0..1. Block 2 lies outside, so the call fails with to set to 0. Starting at offset
// 3 leaves block 0 an empty part, which also fails.
TEST(EditUndo, ContainerSpan) {
    TZTEditFixture f("abc\n\n| x | yz |\n|---|---|\n\ndef");
    const TZTPos s = ZTPos(0, 0, 1), e = ZTPos(1, 1, 1);
    int32_t from = -1, to = -1;
    EXPECT_TRUE(f.Core.ContainerSpan(0, 0, s, e, from, to));
    EXPECT_EQ(from, 1);
    EXPECT_EQ(to, 3);
    EXPECT_TRUE(f.Core.ContainerSpan(1, 1, s, e, from, to));
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 1);
    EXPECT_FALSE(f.Core.ContainerSpan(2, 0, s, e, from, to));
    EXPECT_EQ(to, 0);
    EXPECT_FALSE(f.Core.ContainerSpan(0, 0, ZTPos(0, 0, 3), e, from, to)); // empty part
}
