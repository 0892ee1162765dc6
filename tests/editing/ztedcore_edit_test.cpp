// Typing, Enter, Backspace and Delete at the edges of every block kind.
#include <gtest/gtest.h>

#include "ztedfixture.h"

namespace {

// One scripted edit: the Markdown it starts from, the script lines run in order, the document dump
// expected afterwards and the caret expected at the end.
struct TEditCase {
    const char* Md;
    // Script lines such as "caret 0 1 1" or "extend 1 2 1" give their three numbers in the order
    // of ZTPos: block, cell, offset.
    std::initializer_list<std::string> Lines;
    const char* Expected;
    // In a table, cells are counted row by row, so in a one-column table with rows "a" and "b",
    // ZTPos(0, 1, 0) is the start of "b".
    TZTPos Caret;
};

// Runs each case through TZTEditCaseRun under the suite name, then requires anchor and caret to
// coincide. Every case therefore ends without a selection, even one whose script used "extend".
void RunCases(const char* AName, std::initializer_list<TEditCase> ACases) {
    for (const TEditCase& c : ACases) {
        // The run is built per case, and its Trace labels any failure of the check below.
        const TZTEditCaseRun run(AName, c.Md, c.Lines, c.Expected, c.Caret);
        EXPECT_EQ(run.Fixture.Core.Anchor(), run.Fixture.Core.Caret()) << run.Trace;
    }
}

// The start of the second block, where most splits and exits leave the caret.
const TZTPos Start1 = ZTPos(1, 0, 0);

} // namespace

// A split keeps the block's kind and alignment, except that splitting at a heading's end starts a
// plain paragraph. Inside code, Enter inserts a line feed. A second Enter on the empty
// continuation of a quote, code block or list item leaves it; a nested item steps out one level
// first. Typed fence or rule marks change the block kind only when they are unstyled. In a table,
// Enter moves to the next row; in the last row it goes to the following block, and appends a
// paragraph when there is none.
TEST(EditEnter, AtEveryBlockKind) {
    RunCases(
        "enter",
        {
            {"ab {.center}",
             {"caret 0 0 1", "enter"},
             "para center: \"a\"\npara center: \"b\"\n",
             Start1},
            {"# ab", {"caret 0 0 1", "enter"}, "h1: \"a\"\nh1: \"b\"\n", Start1},
            {"## ab", {"caret 0 0 2", "enter"}, "h2: \"ab\"\npara:\n", Start1},
            {"> ab", {"caret 0 0 1", "enter"}, "quote: \"a\"\nquote joined: \"b\"\n", Start1},
            {"> ab", {"caret 0 0 2", "enter", "enter"}, "quote: \"ab\"\npara:\n", Start1},
            {"```\nab\n```", {"caret 0 0 1", "enter"}, "code \"\": \"a\\nb\"\n", ZTPos(0, 0, 2)},
            {"```\nab\n```",
             {"caret 0 0 2", "enter", "enter"},
             "code \"\": \"ab\"\npara:\n",
             Start1},
            {"- ab", {"caret 0 0 1", "enter"}, "bullet 0: \"a\"\nbullet 0: \"b\"\n", Start1},
            {"- a\n  - b",
             {"caret 1 0 1", "enter", "enter"},
             "bullet 0: \"a\"\nbullet 1: \"b\"\nbullet 0:\n",
             ZTPos(2, 0, 0)},
            {"- a", {"caret 0 0 1", "enter", "enter"}, "bullet 0: \"a\"\npara:\n", Start1},
            {"", {"type ```py", "enter"}, "code \"py\": \"\"\n", ZTPos(0, 0, 0)},
            {"---x", {"caret 0 0 4", "enter"}, "para: \"---x\"\npara:\n", Start1},
            {"", {"type ***", "enter"}, "rule:\npara:\n", Start1},
            {"**---**",
             {"caret 0 0 3", "enter"},
             "para: b\"---\"\npara:\n",
             Start1}, // styled: no rule
            {"| a |\n|---|\n| b |",
             {"caret 0 0 1", "enter"},
             "table [none]: {\"a\"} {\"b\"}\n",
             ZTPos(0, 1, 0)},
            {"| a |\n|---|\n| b |",
             {"caret 0 1 1", "enter"},
             "table [none]: {\"a\"} {\"b\"}\npara:\n",
             Start1},
            {"| a |\n|---|\n\nz",
             {"caret 0 0 0", "enter"},
             "table [none]: {\"a\"}\npara: \"z\"\n",
             Start1},
            {"ab\n\ncd",
             {"caret 0 0 1", "extend 1 0 1", "enter"},
             "para: \"a\"\npara: \"d\"\n",
             Start1},
        });
}

// Splitting item 3 renumbers every later item, so "e" moves from 4 to 5. An empty level-0 item
// becomes a paragraph, and the item after it keeps #3. An empty nested item steps out to level 0,
// taking #2 and pushing "c" to #3.
TEST(EditEnter, ListsContinueAndRenumber) {
    RunCases("lists", {
                          {"1. a\n2. b\n3. cd\n4. e",
                           {"caret 2 0 1", "enter"},
                           "num 0 #1: \"a\"\nnum 0 #2: \"b\"\nnum 0 #3: \"c\"\nnum 0 #4: "
                           "\"d\"\nnum 0 #5: \"e\"\n",
                           ZTPos(3, 0, 0)},
                          {"1. a\n2. \n3. c",
                           {"caret 1 0 0", "enter"},
                           "num 0 #1: \"a\"\npara:\nnum 0 #3: \"c\"\n",
                           ZTPos(1, 0, 0)},
                          {"1. a\n   1. \n2. c",
                           {"caret 1 0 0", "enter"},
                           "num 0 #1: \"a\"\nnum 0 #2:\nnum 0 #3: \"c\"\n",
                           ZTPos(1, 0, 0)},
                      });
}

// Backspace at a block's start first strips a heading, quote or list kind, and a second Backspace
// joins the text to the block before. A rule before the caret is removed. Code and tables before
// the caret are not joined, and the caret goes to their end. The flag is two code points after
// "a", so the caret at offset 3 deletes both and lands at 1.
TEST(EditBackspace, AtEveryBlockStart) {
    RunCases(
        "backspace",
        {
            {"ab\n\ncd", {"caret 1 0 0", "bs"}, "para: \"abcd\"\n", ZTPos(0, 0, 2)},
            {"# ab", {"caret 0 0 0", "bs"}, "para: \"ab\"\n", ZTPos(0, 0, 0)},
            {"x\n\n## ab {.right}", {"caret 1 0 0", "bs", "bs"}, "para: \"xab\"\n", ZTPos(0, 0, 1)},
            {"> a\n>\n> b", {"caret 1 0 0", "bs"}, "quote: \"a\"\npara: \"b\"\n", ZTPos(1, 0, 0)},
            {"- a\n- b", {"caret 1 0 0", "bs"}, "bullet 0: \"a\"\npara: \"b\"\n", ZTPos(1, 0, 0)},
            {"- a\n- b", {"caret 1 0 0", "bs", "bs"}, "bullet 0: \"ab\"\n", ZTPos(0, 0, 1)},
            {"---\n\nab", {"caret 1 0 0", "bs"}, "para: \"ab\"\n", ZTPos(0, 0, 0)},
            {"```\nx\n```\n\nab",
             {"caret 1 0 0", "bs"},
             "code \"\": \"x\"\npara: \"ab\"\n",
             ZTPos(0, 0, 1)},
            {"| a |\n|---|\n\nab",
             {"caret 1 0 0", "bs"},
             "table [none]: {\"a\"}\npara: \"ab\"\n",
             ZTPos(0, 0, 1)},
            {"```\n```", {"caret 0 0 0", "bs"}, "para:\n", ZTPos(0, 0, 0)},
            {"```\nx\n```", {"caret 0 0 0", "bs"}, "code \"\": \"x\"\n", ZTPos(0, 0, 0)},
            {"ab", {"caret 0 0 0", "bs"}, "para: \"ab\"\n", ZTPos(0, 0, 0)},
            {"| a | b |\n|---|---|\n| c | d |",
             {"caret 0 2 0", "bs"},
             "table [none,none]: {\"a\" | \"b\"} {\"c\" | \"d\"}\n",
             ZTPos(0, 1, 1)}, // cells never join
            {"a\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA",
             {"caret 0 0 3", "bs"},
             "para: \"a\"\n",
             ZTPos(0, 0, 1)},
            {"ab cd", {"caret 0 0 5", "bsw"}, "para: \"ab \"\n", ZTPos(0, 0, 3)},
        });
}

// Enter in a table's last row appends an empty paragraph, and Backspace then removes it.
TEST(EditBackspace, EmptyParagraphAfterCodeOrTable) {
    TZTEditFixture f("| a |\n|---|\n");
    f.Run({"caret 0 0 1", "enter"});
    EXPECT_EQ(f.Dump(), "table [none]: {\"a\"}\npara:\n");
    // The Backspace step is expected to report true, and the caret returns to the end of the only
    // cell, offset 1.
    EXPECT_TRUE(f.Run({"bs"}));
    EXPECT_EQ(f.Dump(), "table [none]: {\"a\"}\n");
    EXPECT_EQ(f.Core.Caret(), ZTPos(0, 0, 1));
}

// Delete at a block's end pulls the next text block into the current one, which keeps its own kind
// (h1 absorbs the bullet). A rule between two blocks is removed. Before a table or code block, and
// at a cell's end, the caret moves on instead. "delw" takes the word and the blank after it. The
// thumbs-up and its skin-tone modifier go together.
TEST(EditDelete, AtEveryBlockEnd) {
    RunCases("delete",
             {
                 {"ab\n\ncd", {"caret 0 0 2", "del"}, "para: \"abcd\"\n", ZTPos(0, 0, 2)},
                 {"# ab\n\n- cd", {"caret 0 0 2", "del"}, "h1: \"abcd\"\n", ZTPos(0, 0, 2)},
                 {"ab\n\n---\n\ncd",
                  {"caret 0 0 2", "del"},
                  "para: \"ab\"\npara: \"cd\"\n",
                  ZTPos(0, 0, 2)},
                 {"ab\n\n| c |\n|---|",
                  {"caret 0 0 2", "del"},
                  "para: \"ab\"\ntable [none]: {\"c\"}\n",
                  ZTPos(1, 0, 0)},
                 {"ab\n\n```\nc\n```",
                  {"caret 0 0 2", "del"},
                  "para: \"ab\"\ncode \"\": \"c\"\n",
                  ZTPos(1, 0, 0)},
                 {"```\na\n```\n\n```\nb\n```",
                  {"caret 0 0 1", "del"},
                  "code \"\": \"a\"\ncode \"\": \"b\"\n",
                  ZTPos(1, 0, 0)},
                 {"| a | b |\n|---|---|",
                  {"caret 0 0 1", "del"},
                  "table [none,none]: {\"a\" | \"b\"}\n",
                  ZTPos(0, 1, 0)},
                 {"ab", {"caret 0 0 2", "del"}, "para: \"ab\"\n", ZTPos(0, 0, 2)},
                 {"ab cd", {"caret 0 0 0", "delw"}, "para: \"cd\"\n", ZTPos(0, 0, 0)},
                 {"a\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD",
                  {"caret 0 0 1", "del"},
                  "para: \"a\"\n",
                  ZTPos(0, 0, 1)},
             });
    // The Markdown gives a paragraph and a code block. Enter at the end of "x" adds an empty
    // paragraph, and Delete removes that paragraph instead of joining the code.
    TZTEditFixture empty("x\n\n\n\n```\nc\n```");
    empty.Run({"caret 0 0 1", "enter", "del"}); // an empty paragraph before code goes
    EXPECT_EQ(empty.Dump(), "para: \"x\"\ncode \"\": \"c\"\n");
    // The caret lands at the start of the code block, now block 1.
    EXPECT_EQ(empty.Core.Caret(), ZTPos(1, 0, 0));
}

// A selection across a heading and a paragraph joins into the first block's kind. The cells it
// covers in a table are emptied, but the table stays. Rules and code blocks wholly inside a
// selection are removed. In a table, the typed line feed becomes a blank, so the caret ends at
// offset 2 after "a ".
TEST(EditSelection, DeletingAcrossBlocks) {
    RunCases("selection", {
                              {"# head\n\npara",
                               {"caret 0 0 2", "extend 1 0 2", "type X"},
                               "h1: \"heXra\"\n",
                               ZTPos(0, 0, 3)},
                              {"para\n\n| a | b |\n|---|---|\n| c | d |",
                               {"caret 0 0 2", "extend 1 2 1", "delsel"},
                               "para: \"pa\"\ntable [none,none]: { | } { | \"d\"}\n",
                               ZTPos(0, 0, 2)},
                              {"a\n\n---\n\n```\nb\n```\n\nc",
                               {"caret 0 0 1", "extend 3 0 0", "delsel"},
                               "para: \"ac\"\n",
                               ZTPos(0, 0, 1)},
                              {"```\nab\n```\n\nx\n\n```\ncd\n```",
                               {"caret 0 0 1", "extend 2 0 1", "delsel"},
                               "code \"\": \"ad\"\n",
                               ZTPos(0, 0, 1)},
                              {"| a | b |\n|---|---|\n| c | d |",
                               {"caret 0 0 1", "extend 0 3 0", "type \n"},
                               "table [none,none]: {\"a \" | } { | \"d\"}\n",
                               ZTPos(0, 0, 2)},
                          });
}

// In a paragraph, "\r\n" becomes a break run while the tab is kept: a, x, break, y, tab, z leaves
// the caret at 6. Code turns "\r" into a line feed. A table cell turns line feeds and breaks into
// blanks, giving offset 5. Typing inside a link, or at the end of a bold run, extends that run,
// but text typed at a link's end falls outside it. Control bytes are dropped.
TEST(EditTyping, TextKindsPerContainer) {
    RunCases("typing",
             {
                 {"ab",
                  {"caret 0 0 1", "type x\r\ny\tz"},
                  "para: \"ax\" br \"y\\tzb\"\n",
                  ZTPos(0, 0, 6)},
                 {"```\nab\n```",
                  {"caret 0 0 1", "type x\ry"},
                  "code \"\": \"ax\\nyb\"\n",
                  ZTPos(0, 0, 4)},
                 {"| ab |\n|---|",
                  {"caret 0 0 1", "type x\ny", "br"},
                  "table [none]: {\"ax y b\"}\n",
                  ZTPos(0, 0, 5)},
                 {"[ab](http://x)",
                  {"caret 0 0 1", "type x"},
                  "para: \"axb\"->\"http://x\"\n",
                  ZTPos(0, 0, 2)},
                 {"[ab](http://x) c",
                  {"caret 0 0 2", "type x"},
                  "para: \"ab\"->\"http://x\" \"x c\"\n",
                  ZTPos(0, 0, 3)},
                 {"**ab**", {"caret 0 0 2", "type x"}, "para: b\"abx\"\n", ZTPos(0, 0, 3)},
                 {"ab", {"caret 0 0 1", "type \x01\x7F"}, "para: \"ab\"\n", ZTPos(0, 0, 1)},
             });
}
