// Fragments: what a copy holds, and where and how a paste lands.
#include <gtest/gtest.h>

#include "model/ztwriter.h"
#include "ztedfixture.h"

namespace {

std::string Copied(const char* AMd, const TZTPos& AFrom, const TZTPos& ATo) {
    TZTEditFixture f(AMd);
    f.Core.SetCaret(AFrom, false);
    f.Core.SetCaret(ATo, true);
    TZTDocument frag;
    f.Core.CopySelectionTo(frag);
    return ZTDumpDocument(frag);
}

struct TPasteCase {
    const char* Md;
    std::initializer_list<std::string> Lines;
    const char* Expected;
    TZTPos Caret;
};

void RunCases(const char* AName, std::initializer_list<TPasteCase> ACases) {
    for (const TPasteCase& c : ACases) {
        const TZTEditCaseRun run(AName, c.Md, c.Lines, c.Expected, c.Caret);
        EXPECT_TRUE(run.Result) << run.Trace;
    }
}

} // namespace

TEST(FragmentCopy, HoldsExactlyTheSelection) {
    EXPECT_EQ(Copied("eins zwei\n\n# drei vier", ZTPos(0, 0, 5), ZTPos(1, 0, 4)),
              "para: \"zwei\"\nh1: \"drei\"\n");
    const char* table = "vor\n\n| a | b |\n|---|---|\n| c | d |\n\nnach";
    EXPECT_EQ(Copied(table, ZTPos(1, 1, 0), ZTPos(1, 2, 1)), "para: \"b\"\npara: \"c\"\n");
    EXPECT_EQ(Copied(table, ZTPos(0, 0, 1), ZTPos(2, 0, 0)),
              "para: \"or\"\ntable [none,none]: {\"a\" | \"b\"} {\"c\" | \"d\"}\npara:\n");
    EXPECT_EQ(Copied("```\nabc\ndef\n```\n\n---\n\nx", ZTPos(0, 0, 2), ZTPos(2, 0, 1)),
              "code \"\": \"c\\ndef\"\nrule:\npara: \"x\"\n");
    EXPECT_EQ(Copied("abc", ZTPos(0, 0, 1), ZTPos(0, 0, 1)), "");
    EXPECT_EQ(Copied("a [![b](p.png)](u) c", ZTPos(0, 0, 2), ZTPos(0, 0, 3)),
              "para: img(\"b\" \"p.png\" 0x0)->\"u\"\n");
}

// A linked picture keeps its link when text is typed beside it and when Markdown
// holding it is pasted.
TEST(FragmentPaste, LinkedPictureKeepsItsLink) {
    RunCases("linked picture",
             {
                 {"[![b](p.png)](u)",
                  {"caret 0 0 1", "type x", "caret 0 0 0", "pastemd [![c](q)](v)"},
                  "para: img(\"c\" \"q\" 0x0)->\"v\" img(\"b\" \"p.png\" 0x0)->\"u\" \"x\"\n",
                  ZTPos(0, 0, 1)},
             });
}

TEST(FragmentPaste, JoinsTheTextAroundTheCaret) {
    RunCases("join",
             {
                 // The first pasted block joins the head, the last the tail.
                 {"abcd", {"caret 0 0 2", "pastemd x\\n\\ny"}, "para: \"abx\"\npara: \"ycd\"\n",
                  ZTPos(1, 0, 1)},
                 // A table splits the paragraph and stands between the halves.
                 {"abcd",
                  {"caret 0 0 2", "pastemd | t |\\n|---|\\n| u |"},
                  "para: \"ab\"\ntable [none]: {\"t\"} {\"u\"}\npara: \"cd\"\n",
                  ZTPos(2, 0, 0)},
                 // No two tables touch; no table ends the document.
                 {"| a |\n|---|\n| b |",
                  {"caret 0 1 1", "enter", "pastemd | t |\\n|---|\\n| u |"},
                  "table [none]: {\"a\"} {\"b\"}\npara:\ntable [none]: {\"t\"} {\"u\"}\npara:\n",
                  ZTPos(3, 0, 0)},
                 // A deep list item after a paragraph comes up to the top level.
                 {"text",
                  {"end", "enter", "pastemd - a\\n      - b\\n          - c\\n\\nz"},
                  "para: \"text\"\nbullet 0: \"a\"\nbullet 1: \"b\"\nbullet 2: \"c\"\npara: \"z\"\n",
                  ZTPos(4, 0, 1)},
                 // One text block goes in inline with its own styles.
                 {"# Titel", {"caret 0 0 2", "html <p><b>x</b></p>"}, "h1: \"Ti\" b\"x\" \"tel\"\n",
                  ZTPos(0, 0, 3)},
                 {"", {"pastemd ---"}, "rule:\npara:\n", ZTPos(1, 0, 0)},
             });
}

TEST(FragmentPaste, PlainTextFitsTheTarget) {
    RunCases("plain",
             {
                 {"| a |\n|---|\n| b |",
                  {"caret 0 1 1", "pastetext x\\ny\\tz"},
                  "table [none]: {\"a\"} {\"bx y z\"}\n",
                  ZTPos(0, 1, 6)},
                 {"```\nab\n```", {"caret 0 0 1", "pastetext x\\ny"}, "code \"\": \"ax\\nyb\"\n",
                  ZTPos(0, 0, 4)},
                 // One line is typed: it takes the styles at the caret.
                 {"**fett**", {"caret 0 0 2", "pastetext xy"}, "para: b\"fexytt\"\n",
                  ZTPos(0, 0, 4)},
                 {"ab", {"caret 0 0 1", "pastetext  x \\n\\n y "}, "para: \"ax\"\npara: \"yb\"\n",
                  ZTPos(1, 0, 1)},
             });
}

// Text the document holds keeps every byte the file gave it when it is pasted into
// code, control characters included; typed or plain text loses them.
TEST(FragmentPaste, CopiedTextKeepsItsControlCharacters) {
    RunCases("copied",
             {
                 {"```\na\x7F\x01" "b\n```",
                  {"all", "copy", "paste"},
                  "code \"\": \"a\\x7F\\x01b\"\n",
                  ZTPos(0, 0, 4)},
                 {"a\x7F\n\n```\nb\n```",
                  {"extend 0 0 2", "copy", "caret 1 0 1", "paste"},
                  "para: \"a\\x7F\"\ncode \"\": \"ba\\x7F\"\n",
                  ZTPos(1, 0, 3)},
             });
}

TEST(FragmentPaste, StandardOnlyStripsTheExtensions) {
    const TZTEditCaseRun run("std", "", {"opt std 1", "pastemd ++u++ {{datum}}\\n\\nx {.center}"},
                             "para: \"u {{datum}}\"\npara: \"x\"\n", ZTPos(1, 0, 1));
    EXPECT_TRUE(run.Result);
}

TEST(FragmentPaste, InsertMarkdownIsAnUndoStepOfItsOwn) {
    TZTEditFixture f("");
    f.Run({"type a", "insmd b", "type c"});
    EXPECT_EQ(f.Dump(), "para: \"abc\"\n");
    f.Core.Undo();
    EXPECT_EQ(f.Dump(), "para: \"ab\"\n");
    f.Core.Undo();
    EXPECT_EQ(f.Dump(), "para: \"a\"\n");
}

TEST(FragmentPaste, NothingToInsertRecordsNothing) {
    TZTEditFixture f("```\nab\n```");
    f.Run({"caret 0 0 1"});
    TZTDocument frag;
    frag.AddBlock(mbRule);
    EXPECT_FALSE(f.Core.InsertFragment(&frag));
    EXPECT_FALSE(f.Core.InsertFragment(nullptr));
    frag.Clear();
    EXPECT_FALSE(f.Core.InsertFragment(&frag));
    EXPECT_FALSE(f.Core.CanUndo());
    EXPECT_EQ(f.Events, "");
}

// The private flavour is the fragment as Markdown: reading it back gives the
// fragment field by field, extensions included.
TEST(FragmentPaste, MarkdownFlavourKeepsEveryConstruct) {
    const char* md = "Text {{datum}} {{?Ort*=Berlin}} ![B|240x120](b.png) ++u++ {.center}\n\n"
                     "| a | b |\n|:-:|--:|\n| c | d |\n\n- [x](https://e.x)";
    TZTEditFixture f(md);
    f.Core.SelectAll();
    TZTDocument frag, back;
    ASSERT_TRUE(f.Core.CopySelectionTo(frag));
    ZTParseMarkdown(ZTWriteMarkdown(frag), back, true);
    EXPECT_EQ(ZTDumpDocument(back), ZTDumpDocument(frag));
    EXPECT_EQ(ZTDumpDocument(frag), f.Dump());
}
