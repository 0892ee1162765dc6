// Block formats, list levels and paragraph alignment.
#include <gtest/gtest.h>

#include "model/ztparser.h"
#include "model/ztwriter.h"
#include "ztedfixture.h"

namespace {

struct TBlockCase {
    const char* Md;
    std::initializer_list<std::string> Lines;
    const char* Expected;
    TZTPos Caret;
};

void RunCases(const char* AName, std::initializer_list<TBlockCase> ACases) {
    for (const TBlockCase& c : ACases) TZTEditCaseRun(AName, c.Md, c.Lines, c.Expected, c.Caret);
}

} // namespace

TEST(BlockFormat, ConvertsGroupsAndMapsTheCaret) {
    RunCases("format",
             {
                 // Three paragraphs become one code block; the caret keeps its line and column.
                 {"ab\n\ncd\n\nefg",
                  {"caret 0 0 1", "extend 2 0 2", "format codeblock"},
                  "code \"\": \"ab\\ncd\\nefg\"\n",
                  ZTPos(0, 0, 8)},
                 // Back to text: one paragraph with line breaks, offsets unchanged.
                 {"```py\nab\ncd\n```",
                  {"caret 0 0 4", "format para"},
                  "para: \"ab\" br \"cd\"\n",
                  ZTPos(0, 0, 4)},
                 {"```py\nab\n```", {"format codeblock"}, "code \"py\": \"ab\"\n", ZTPos(0, 0, 0)},
                 // Runs other than text keep a text form in code.
                 {"a ![alt](p.png) {{datum}} {{?Ort=Berlin}}",
                  {"format codeblock"},
                  "code \"\": \"a alt {{datum}} Berlin\"\n",
                  ZTPos(0, 0, 0)},
                 // Code keeps the control characters the file gave the text.
                 {"a\x7F\n\n```\nb\x01\n```",
                  {"all", "format codeblock"},
                  "code \"\": \"a\\x7F\\nb\\x01\"\n",
                  ZTPos(0, 0, 5)},
                 // Tables split the selection into groups.
                 {"a\n\n| x |\n|---|\n\nb\n\nc",
                  {"caret 0 0 0", "extend 3 0 1", "format quote"},
                  "quote: \"a\"\ntable [none]: {\"x\"}\nquote: \"b\"\nquote joined: \"c\"\n",
                  ZTPos(3, 0, 1)},
                 {"a\n\n---\n\nb",
                  {"caret 0 0 0", "extend 2 0 1", "format codeblock"},
                  "code \"\": \"a\"\nrule:\ncode \"\": \"b\"\n",
                  ZTPos(2, 0, 1)},
                 // A quote keeps its own Joined; the blocks after it join.
                 {"> q\n\nb",
                  {"all", "format quote"},
                  "quote: \"q\"\nquote joined: \"b\"\n",
                  ZTPos(1, 0, 1)},
                 {"## ab", {"toggle h2"}, "para: \"ab\"\n", ZTPos(0, 0, 0)},
                 {"## ab", {"toggle h1"}, "h1: \"ab\"\n", ZTPos(0, 0, 0)},
                 {"### ab", {"format h3"}, "h3: \"ab\"\n", ZTPos(0, 0, 0)},
                 // Fields the new kind does not use are cleared.
                 {"ab {.center}", {"format bullet"}, "bullet 0: \"ab\"\n", ZTPos(0, 0, 0)},
                 {"ab {.center}", {"format h2"}, "h2 center: \"ab\"\n", ZTPos(0, 0, 0)},
                 {"```py\nab\n```", {"format number"}, "num 0 #1: \"ab\"\n", ZTPos(0, 0, 0)},
                 {"3. a\n   - b\n4. c",
                  {"all", "format bullet"},
                  "bullet 0: \"a\"\nbullet 1: \"b\"\nbullet 0: \"c\"\n",
                  ZTPos(2, 0, 1)},
                 {"- a\n  - b",
                  {"all", "format number"},
                  "num 0 #1: \"a\"\nnum 1 #1: \"b\"\n",
                  ZTPos(1, 0, 1)},
                 // Empty document and a document of rules get a paragraph first.
                 {"", {"format h1"}, "h1:\n", ZTPos(0, 0, 0)},
                 {"---", {"format quote"}, "rule:\nquote:\n", ZTPos(1, 0, 0)},
             });
}

TEST(BlockFormat, RenumbersNeighbouringLists) {
    RunCases("renumber",
             {
                 {"1. a\n2. b\n3. c\n4. d",
                  {"caret 1 0 0", "format para"},
                  "num 0 #1: \"a\"\npara: \"b\"\nnum 0 #3: \"c\"\nnum 0 #4: \"d\"\n",
                  ZTPos(1, 0, 0)},
                 {"1. a\n\nb\n\n5. c\n6. d",
                  {"caret 1 0 0", "format number"},
                  "num 0 #1: \"a\"\nnum 0 #2: \"b\"\nnum 0 #3: \"c\"\nnum 0 #4: \"d\"\n",
                  ZTPos(1, 0, 0)},
                 {"1. a\n2. b\n3. c",
                  {"caret 1 0 0", "format bullet"},
                  "num 0 #1: \"a\"\nbullet 0: \"b\"\nnum 0 #3: \"c\"\n",
                  ZTPos(1, 0, 0)},
             });
}

TEST(BlockFormat, QueriesFollowTheCaretBlock) {
    TZTEditFixture f(
        "# a\n\n## b\n\n#### c\n\n> q\n\n```\nx\n```\n\n- i\n\n1. n\n\n| t |\n|---|\n\n---");
    const TZTBlockFormat expected[] = {bfHeading1, bfHeading2,   bfHeading3,   bfQuote,
                                       bfCode,     bfBulletList, bfNumberList, bfParagraph};
    for (int32_t i = 0; i < 8; ++i) {
        f.Core.SetCaret(ZTPos(i, 0, 0), false);
        EXPECT_EQ(f.Core.CurrentBlockFormat(), expected[i]) << i;
        EXPECT_EQ(f.Core.CanFormatBlock(), i != 7) << i;
    }
    TZTDocument empty;
    TZTEditCore core(empty);
    EXPECT_EQ(core.CurrentBlockFormat(), bfParagraph);
    EXPECT_TRUE(core.CanFormatBlock());
}

// Every format written as Markdown reads back as the same blocks, and back to
// paragraphs the text comes back unchanged.
TEST(BlockFormat, RoundTripsThroughTheWriter) {
    const char* const Md = "Hallo **Welt** [x](http://a.b)\n\nzwei `code`\n\n- drei";
    const char* const Formats[] = {"para",  "h1",        "h2",     "h3",
                                   "quote", "codeblock", "bullet", "number"};
    for (const char* format : Formats) {
        TZTEditFixture f(Md);
        const bool changed = f.Run({"all", std::string("format ") + format});
        EXPECT_TRUE(changed) << format;
        const std::string md = ZTWriteMarkdown(f.Doc);
        TZTDocument back;
        ZTParseMarkdown(md, back, true);
        EXPECT_EQ(ZTDumpDocument(back), f.Dump()) << format << ":\n" << md;
        f.Run({"all", "format para"});
        const std::string text = ZTWriteMarkdown(f.Doc);
        if (std::string(format) == "codeblock")
            EXPECT_EQ(text, "Hallo Welt x\\\nzwei code\\\ndrei") << format;
        else
            EXPECT_EQ(text, "Hallo **Welt** [x](http://a.b)\n\nzwei `code`\n\ndrei") << format;
    }
}

TEST(BlockFormat, OneUndoStepWithItsRange) {
    TZTEditFixture f("- a\n- b\n- c\n- d\n- e\n\nz");
    EXPECT_TRUE(f.Run({"caret 2 0 0", "toggle bullet"}));
    EXPECT_EQ(f.Events, "2,1,1;");
    EXPECT_EQ(f.Core.UndoStack().Count(), 1);
    EXPECT_FALSE(f.Run({"format para"}));
    EXPECT_EQ(f.Core.UndoStack().Count(), 1);
    EXPECT_TRUE(f.Run({"caret 0 0 0", "extend 4 0 1", "format codeblock"}));
    EXPECT_EQ(f.Dump(), "code \"\": \"a\\nb\\nc\\nd\\ne\"\npara: \"z\"\n");
    f.Run({"undo", "undo"});
    EXPECT_EQ(f.Dump(), "bullet 0: \"a\"\nbullet 0: \"b\"\nbullet 0: \"c\"\nbullet 0: \"d\"\n"
                        "bullet 0: \"e\"\npara: \"z\"\n");
}

TEST(ListIndent, TabAndShiftTab) {
    RunCases("indent",
             {
                 {"- a\n- b",
                  {"caret 0 0 0", "tab"},
                  "bullet 0: \"a\"\nbullet 0: \"b\"\n",
                  ZTPos(0, 0, 0)},
                 {"- a\n- b",
                  {"caret 1 0 0", "tab", "tab"},
                  "bullet 0: \"a\"\nbullet 1: \"b\"\n",
                  ZTPos(1, 0, 0)},
                 {"- a\n- b\n- c",
                  {"caret 1 0 0", "extend 2 0 1", "tab"},
                  "bullet 0: \"a\"\nbullet 1: \"b\"\nbullet 1: \"c\"\n",
                  ZTPos(2, 0, 1)},
                 {"- a\n  - b\n- c",
                  {"caret 0 0 0", "extend 2 0 1", "stab"},
                  "bullet 0: \"a\"\nbullet 0: \"b\"\nbullet 0: \"c\"\n",
                  ZTPos(2, 0, 1)},
                 // A nested numbered list starts at 1; the outer list counts on without it.
                 {"1. a\n2. b\n3. c\n4. d\n5. e",
                  {"caret 2 0 0", "tab"},
                  "num 0 #1: \"a\"\nnum 0 #2: \"b\"\nnum 1 #1: \"c\"\nnum 0 #3: \"d\"\nnum 0 #4: "
                  "\"e\"\n",
                  ZTPos(2, 0, 0)},
                 {"1. a\n2. b\n   1. c\n3. d",
                  {"caret 2 0 0", "stab"},
                  "num 0 #1: \"a\"\nnum 0 #2: \"b\"\nnum 0 #3: \"c\"\nnum 0 #4: \"d\"\n",
                  ZTPos(2, 0, 0)},
                 // The item right after the selection restarts too when it becomes nested.
                 {"1. a\n   1. b\n   2. c",
                  {"caret 1 0 0", "stab"},
                  "num 0 #1: \"a\"\nnum 0 #2: \"b\"\nnum 1 #1: \"c\"\n",
                  ZTPos(1, 0, 0)},
             });
}

TEST(ListIndent, NoChangeLeavesNoUndoStep) {
    TZTEditFixture f("- a\n- b\n\nplain");
    EXPECT_TRUE(f.Run({"caret 0 0 0", "stab"})); // handled, nothing to change
    EXPECT_TRUE(f.Run({"tab"}));
    EXPECT_FALSE(f.Core.CanUndo());
    EXPECT_EQ(f.Events, "");
    EXPECT_TRUE(f.Core.TabHandled());
    EXPECT_FALSE(f.Run({"caret 2 0 0", "tab"})); // outside lists Tab is the caller's
    EXPECT_FALSE(f.Core.TabHandled());
    f.Run({"caret 1 0 0", "tab"});
    EXPECT_EQ(f.Core.UndoStack().Count(), 1);
    f.Run({"undo"});
    EXPECT_EQ(f.Dump(), "bullet 0: \"a\"\nbullet 0: \"b\"\npara: \"plain\"\n");
}

TEST(ParagraphAlign, StoresAndRefuses) {
    TZTEditFixture f("a\n\n- b\n\n> c");
    EXPECT_TRUE(f.Run({"all", "align center"}));
    EXPECT_EQ(f.Dump(), "para center: \"a\"\nbullet 0: \"b\"\nquote center: \"c\"\n");
    EXPECT_EQ(f.Core.CurrentBlockAlign(), maCenter);
    EXPECT_FALSE(f.Run({"align center"}));
    EXPECT_TRUE(f.Run({"align left"}));
    EXPECT_EQ(f.Dump(), "para: \"a\"\nbullet 0: \"b\"\nquote: \"c\"\n");
    f.Core.SetStandardOnly(true);
    EXPECT_FALSE(f.Run({"align right"}));
    f.Core.SetStandardOnly(false);
    f.Core.SetParagraphAlign(false);
    EXPECT_FALSE(f.Run({"align right"}));
    EXPECT_FALSE(f.Core.CanAlignBlock());
    f.Core.SetParagraphAlign(true);
    f.Run({"caret 1 0 0"});
    EXPECT_FALSE(f.Core.CanAlignBlock());
    EXPECT_EQ(f.Core.CurrentBlockAlign(), maNone);
    EXPECT_EQ(f.Core.UndoStack().Count(), 2);
}

// Markdown has no empty quote paragraph: written between list items it vanishes,
// and the items around it must still read back with the numbers they were written with.
TEST(BlockFormat, EmptyQuoteBetweenListItemsReadsBack) {
    TZTEditFixture f("1. a\n2. \n   1. b\n3. c");
    f.Doc.Blocks(1).Runs.Clear();
    EXPECT_TRUE(f.Run({"caret 1 0 0", "format quote"}));
    const std::string md = ZTWriteMarkdown(f.Doc);
    TZTDocument back;
    ZTParseMarkdown(md, back, true);
    EXPECT_EQ(ZTWriteMarkdown(back), md);
}

// A carriage return in a paragraph would read back as a line end in code: it
// becomes one. Other control characters stay, as they do in text read from a file.
TEST(BlockFormat, CodeTakesLineEndsAsLineFeeds) {
    TZTEditFixture f("");
    f.Doc.AddBlock(mbParagraph).Runs.AddText("a\rb\x01", {}, "");
    f.Core.DocumentReplaced();
    EXPECT_TRUE(f.Run({"caret 0 0 3", "format codeblock"}));
    EXPECT_EQ(f.Dump(), "code \"\": \"a\\nb\\x01\"\n");
    EXPECT_EQ(f.Core.Caret(), ZTPos(0, 0, 3));
}
