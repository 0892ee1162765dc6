// Editing a gap's value in place: the value's own caret and selection, cleaning,
// words and emoji, same-name gaps and undo, and when the editing ends.
#include "model/ztwriter.h"
#include "ztedfixture.h"

namespace {

// One value-editing case: a name for failure messages, the starting Markdown, the script, the
// Markdown written afterwards, and the gap editor's anchor and caret inside the value.
struct TGapCase {
    const char* Name;
    const char* Markdown;
    std::initializer_list<std::string> Lines;
    const char* Expected;
    int32_t Anchor;
    int32_t Caret;
};

TEST(GapEditor, ValueOperations) {
    const char* const emoji = "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB"; // woman technologist
    const std::string withEmoji = std::string("x {{?a=1") + emoji + "2}}";
    // In "gopen" the last number is the caret index in the value, with -1 meaning the end and 9
    // past the end also meaning the end. A fourth number of 1 selects the whole value. Indices
    // count value characters rather than written bytes: "}}|\\" typed gives caret 4 although it is
    // written escaped. The emoji counts as one character, so Backspace after it leaves "12" with
    // the caret at 1.
    const TGapCase cases[] = {
        {"typing replaces the selected value",
         "x {{?a=alt}}",
         {"gopen 0 0 2 1 -1", "gtype neu"},
         "x {{?a=neu}}",
         3,
         3},
        {"caret index past the end means the end",
         "{{?a=ab}}",
         {"gopen 0 0 0 0 9", "gtype c"},
         "{{?a=abc}}",
         3,
         3},
        {"typing at a caret index",
         "{{?a=ab}}",
         {"gopen 0 0 0 0 1", "gtype X"},
         "{{?a=aXb}}",
         2,
         2},
        {"control characters and line feeds become blanks",
         "{{?a}}",
         {"gopen 0 0 0 0 0", "gtype a\nb\x01"},
         "{{?a=a b }}",
         4,
         4},
        {"markup characters stay literal",
         "{{?a}}",
         {"gopen 0 0 0 0 0", "gtype }}|\\"},
         "{{?a=\\}\\}|\\\\}}",
         4,
         4},
        {"backspace at the start does nothing",
         "{{?a=ab}}",
         {"gopen 0 0 0 0 0", "gbs 0"},
         "{{?a=ab}}",
         0,
         0},
        {"delete at the end does nothing",
         "{{?a=ab}}",
         {"gopen 0 0 0 0 -1", "gdel 0"},
         "{{?a=ab}}",
         2,
         2},
        {"backspace and delete around the caret",
         "{{?a=abcd}}",
         {"gopen 0 0 0 0 2", "gbs 0", "gdel 0"},
         "{{?a=ad}}",
         1,
         1},
        {"delete removes the selection",
         "{{?a=abcd}}",
         {"gopen 0 0 0 0 1", "gmove 3 1", "gdel 0"},
         "{{?a=ad}}",
         1,
         1},
        {"word deletion",
         "{{?a=Anna Maria Muster}}",
         {"gopen 0 0 0 0 -1", "gbs 1"},
         "{{?a=Anna Maria }}",
         11,
         11},
        {"word deletion forward",
         "{{?a=Anna Maria}}",
         {"gopen 0 0 0 0 0", "gdel 1"},
         "{{?a=Maria}}",
         0,
         0},
        {"word moves and extending",
         "{{?a=Anna Maria}}",
         {"gopen 0 0 0 0 0", "gword 1 0", "gword 1 1", "gtype X"},
         "{{?a=Anna X}}",
         6,
         6},
        {"an emoji cluster is one character",
         withEmoji.c_str(),
         {"gopen 0 0 2 0 -1", "gchar -1 0", "gbs 0"},
         "x {{?a=12}}",
         1,
         1},
        {"paste keeps the first line",
         "{{?a}}",
         {"gopen 0 0 0 0 0", "gpaste eins\r\nzwei"},
         "{{?a=eins}}",
         4,
         4},
        {"paste of a leading line break pastes nothing",
         "{{?a=v}}",
         {"gopen 0 0 0 1 -1", "gpaste \nzwei"},
         "{{?a=v}}",
         0,
         1},
        {"cut removes the selection",
         "{{?a=abc}}",
         {"gopen 0 0 0 0 1", "gchar 1 1", "gcut"},
         "{{?a=ac}}",
         1,
         1},
        {"select all, then typing",
         "{{?a=abc}}",
         {"gopen 0 0 0 0 1", "gall", "gtype z"},
         "{{?a=z}}",
         1,
         1},
    };
    // After every script the gap must still be open, so none of these operations may end the value
    // editing.
    for (const TGapCase& c : cases) {
        TZTEditFixture f(c.Markdown);
        f.Run(c.Lines);
        EXPECT_EQ(ZTWriteMarkdown(f.Doc), c.Expected) << c.Name;
        EXPECT_TRUE(f.Core.GapEditor().Active()) << c.Name;
        EXPECT_EQ(f.Core.GapEditor().Anchor(), c.Anchor) << c.Name;
        EXPECT_EQ(f.Core.GapEditor().Caret(), c.Caret) << c.Name;
    }
}

TEST(GapEditor, SameNameGapsFollowAndOneUndoRestoresThemAll) {
    TZTEditFixture f("{{?Name}} und {{?Ort}}\n\nGruß {{?Name=alt}}");
    // Four separate typing steps on the first "Name" gap.
    f.Run({"gopen 0 0 0 1 -1", "gtype A", "gtype n", "gtype n", "gtype a"});
    // The other "Name" gap takes the typed value too, though its old value "alt" differed, while
    // "Ort" stays untouched.
    EXPECT_EQ(ZTWriteMarkdown(f.Doc), "{{?Name=Anna}} und {{?Ort}}\n\nGruß {{?Name=Anna}}");
    // The four typing steps and the same-name updates merge into one undo entry.
    EXPECT_EQ(f.Core.UndoStack().Count(), 1);
    EXPECT_TRUE(f.Core.Undo());
    EXPECT_EQ(ZTWriteMarkdown(f.Doc), "{{?Name}} und {{?Ort}}\n\nGruß {{?Name=alt}}");
    // Undo put the document caret back on the chip: the gap stays open.
    EXPECT_TRUE(f.Core.GapEditor().Active());
    f.Core.GapEditor().CaretToEnd();
    // The value is empty again after the undo, so its end is index 0.
    EXPECT_EQ(f.Core.GapEditor().Caret(), 0);
}

TEST(GapEditor, EditingEndsWhenTheCaretLeavesOrTheGapGoes) {
    TZTEditFixture f("a {{?x=1}} b {{?y}}");
    TZTGapEditor& g = f.Core.GapEditor();
    // Activate fails at offset 0, which holds the text "a ".
    EXPECT_FALSE(g.Activate(ZTPos(0, 0, 0), true, -1)) << "no gap there";
    EXPECT_TRUE(g.Activate(ZTPos(0, 0, 2), true, -1));
    f.Run({"right"});
    EXPECT_FALSE(g.Active());
    EXPECT_TRUE(g.Activate(ZTPos(0, 0, 2), true, -1));
    f.Run({"all"});
    EXPECT_FALSE(g.Active()) << "a document selection ends it";
    // Typing a value and undoing the gap's insertion takes the gap away.
    f.Run({"caret 0 0 3", "gap 0 neu\t", "gopen 0 0 3 0 0", "gtype v"});
    ASSERT_TRUE(g.Active());
    // The first undo takes back the value and the second takes back the insertion, which removes
    // the gap being edited.
    f.Run({"undo", "undo"});
    EXPECT_FALSE(g.Active());
    EXPECT_EQ(g.Run(), nullptr);
    EXPECT_FALSE(g.Insert("x")) << "nothing to edit";
    // Leaving selects the chip as one object on request.
    g.Activate(ZTPos(0, 0, 2), false, 0);
    g.Leave(true);
    EXPECT_EQ(f.Core.Anchor(), ZTPos(0, 0, 2));
    // The chip takes one offset, so selecting it as an object spans offsets 2 to 3.
    EXPECT_EQ(f.Core.Caret(), ZTPos(0, 0, 3));
    f.Run({"gopen 0 0 2 0 0"});
    // A replaced document ends any open value editing.
    f.Core.DocumentReplaced();
    EXPECT_FALSE(g.Active());
}

TEST(GapEditor, TabTargetsRunInDocumentOrderWithoutWrapping) {
    TZTEditFixture f("{{?a}} x {{?b}}\n\n| {{?c}} |\n|---|");
    TZTGapEditor& g = f.Core.GapEditor();
    TZTPos p;
    // A gap right at the caret is the first target forward, not backward.
    EXPECT_TRUE(g.TabTarget(false, p));
    // The caret starts on the first gap, and that gap counts as the forward target but not as a
    // backward one.
    EXPECT_EQ(p, ZTPos(0, 0, 0));
    EXPECT_FALSE(g.TabTarget(true, p));
    EXPECT_TRUE(g.Goto(false));
    EXPECT_EQ(g.Pos(), ZTPos(0, 0, 0));
    EXPECT_TRUE(g.Goto(false));
    // "{{?a}}" takes one offset and " x " three, so the second gap sits at offset 4.
    EXPECT_EQ(g.Pos(), ZTPos(0, 0, 4));
    EXPECT_TRUE(g.Goto(false));
    // The third gap is in block 1, the table, in its first cell.
    EXPECT_EQ(g.Pos(), ZTPos(1, 0, 0));
    EXPECT_FALSE(g.Goto(false)) << "the last gap has no next";
    EXPECT_EQ(g.Pos(), ZTPos(1, 0, 0));
    // Going back from the last gap reaches the one before it. Going forward from the last gap
    // failed and left the position unchanged, so there is no wrap-around.
    EXPECT_TRUE(g.Goto(true));
    EXPECT_EQ(g.Pos(), ZTPos(0, 0, 4));
}

} // namespace
