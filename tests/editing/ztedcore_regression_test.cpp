// Faults found by the random sessions and the decisions taken where the plain
// algorithms go wrong, each with the smallest document that shows it.
#include <gtest/gtest.h>

#include "ztedfixture.h"
#include "ztedsession.h"

// Sessions the random test once failed on: start seed and script.
TEST(EditRegression, ReplayedSessions) {
    const struct {
        uint32_t Seed;
        std::vector<std::string> Lines;
    } sessions[] = {
        {124, {"cont -2 0 0"}},
        {132, {"type > ", "word -2 0 1"}},
        {514, {"home"}},
        {105, {"extend 0 0 6", "type \177", "undo"}},
        {1222, {"compose 3 3 "}},
        {17675, {"caret 1 5 1", "type \"", "undo", "compose 0 3 "}},
        {17987, {"end", "compose -2 4 "}},
        {18642, {"caret 3 4 1", "compose 2 0 "}},
    };
    for (const auto& s : sessions) EXPECT_EQ(ZTRunSession(s.Seed, s.Lines), "") << s.Seed;
}

// A position before the first block snaps like position 0: to the first block
// that can hold the caret, not into a table without rows or a rule.
TEST(EditRegression, NegativeBlockSnapsPastBlocksWithoutText) {
    TZTDocument doc;
    doc.AddBlock(mbTable).Aligns.assign(2, maNone);
    doc.AddBlock(mbRule);
    doc.AddBlock(mbParagraph).Runs.AddText("ab", {}, "");
    TZTEditCore core(doc);
    EXPECT_EQ(core.SnapPos(ZTPos(-2, 0, 1)), ZTPos(2, 0, 0));
}

// A core made on a document that starts with a rule, or a document filled under
// the core, has not placed its caret: a command acts where the caret snaps to,
// reports that block, and undo restores the document exactly. A line feed or
// Enter on the rules of a document without text is the new paragraph itself.
TEST(EditRegression, CaretNotPlacedByTheOwner) {
    const struct {
        const char* Markdown;
        const char* Line;
        const char* After;
        const char* Events;
    } cases[] = {
        {"---\n\npara\n", "br", "rule:\npara: br \"para\"\n", "1,1,1;"},
        {"---\n\npara\n", "type x", "rule:\npara: \"xpara\"\n", "1,1,1;"},
        {"---\n\npara\n", "toggle h1", "rule:\nh1: \"para\"\n", "1,1,1;"},
        {"---\n\npara\n", "enter", "rule:\npara:\npara: \"para\"\n", "0,2,3;"},
        {"---\n\n# x", "bs", "rule:\npara: \"x\"\n", "0,2,2;"},
        {"---", "br", "rule:\npara:\n", "0,1,2;"},
        {"---", "enter", "rule:\npara:\n", "0,1,2;"},
        {"---", "type \n\nx", "rule:\npara: br \"x\"\n", "0,1,2;"},
    };
    for (const auto& c : cases) {
        for (const bool filledUnder : {false, true}) {
            TZTDocument doc;
            std::unique_ptr<TZTEditCore> core;
            if (filledUnder) core = std::make_unique<TZTEditCore>(doc);
            ZTParseMarkdown(c.Markdown, doc, true);
            if (!filledUnder) core = std::make_unique<TZTEditCore>(doc);
            std::string events;
            core->OnChange = [&](TZTEditCore&, int32_t AFirst, int32_t AOld, int32_t ANew) {
                events += std::to_string(AFirst) + "," + std::to_string(AOld) + "," +
                          std::to_string(ANew) + ";";
            };
            const std::string start = ZTDumpDocument(doc);
            const std::string trace = std::string(c.Markdown) + " / " + c.Line +
                                      (filledUnder ? " (filled under the core)" : "");
            ZTRunScriptLine(*core, c.Line);
            EXPECT_EQ(ZTDumpDocument(doc), c.After) << trace;
            EXPECT_EQ(events, c.Events) << trace;
            while (core->Undo()) {}
            EXPECT_EQ(ZTDumpDocument(doc), start) << trace;
        }
    }
}

// Text runs holding broken UTF-8 must not merge into one code point in the
// container text, or offsets into it disagree with the container length.
TEST(EditRegression, BrokenUtf8StaysOneCodePointPerRunByte) {
    TZTDocument doc;
    TZTBlock& p = doc.AddBlock(mbParagraph);
    p.Runs.AddText("a\xC3", {}, "");
    p.Runs.AddText("\xA4z", {misBold}, "");
    TZTEditCore core(doc);
    EXPECT_EQ(core.ContainerLen(ZTPos(0, 0, 0)), 4);
    EXPECT_EQ(core.ContainerText(ZTPos(0, 0, 0)), "a\xEF\xBF\xBD\xEF\xBF\xBDz");
}

// Joining a paragraph into a numbered list renumbers the list after it; the
// reported range covers those items.
TEST(EditRegression, JoinRenumbersAndCoversTheFollowingList) {
    TZTEditFixture f("1. a\n2. b\n\npara\n\n1. c\n2. d\n\nend");
    ASSERT_EQ(f.Doc.Count(), 6);
    f.Run({"caret 2 0 0", "bs"});
    EXPECT_EQ(f.Dump(), "num 0 #1: \"a\"\nnum 0 #2: \"bpara\"\nnum 0 #3: \"c\"\n"
                        "num 0 #4: \"d\"\npara: \"end\"\n");
    EXPECT_EQ(f.Events, "1,4,3;");
    f.Run({"undo"});
    EXPECT_EQ(f.Dump(), "num 0 #1: \"a\"\nnum 0 #2: \"b\"\npara: \"para\"\nnum 0 #1: \"c\"\n"
                        "num 0 #2: \"d\"\npara: \"end\"\n");
}

// Enter in a long bullet list snapshots only the blocks it touches; in a
// numbered list the renumbered items follow into the range.
TEST(EditRegression, EnterCoversOnlyWhatRenumberingChanges) {
    std::string bullets, numbers;
    for (int32_t i = 0; i < 50; ++i) {
        bullets += "- item\n";
        numbers += std::to_string(i + 1) + ". item\n";
    }
    TZTEditFixture b(bullets);
    b.Run({"caret 20 0 2", "enter"});
    EXPECT_EQ(b.Events, "19,3,4;");
    TZTEditFixture n(numbers);
    n.Run({"caret 20 0 2", "enter"});
    EXPECT_EQ(n.Events, "19,31,32;");
    EXPECT_EQ(n.Doc.Blocks(50).Number, 51);
}

// Numbering after a nested item that steps out continues the outer list.
TEST(EditRegression, SteppingOutOfANestedListContinuesTheOuterNumbers) {
    TZTEditFixture f("1. a\n   - x\n   - y\n   - \n2. b\n3. c");
    f.Run({"caret 3 0 0", "enter"}); // bullet level 1 -> level 0: a bullet, not numbered
    EXPECT_EQ(f.Dump(), "num 0 #1: \"a\"\nbullet 1: \"x\"\nbullet 1: \"y\"\nbullet 0:\n"
                        "num 0 #2: \"b\"\nnum 0 #3: \"c\"\n");
    TZTEditFixture g("1. a\n   1. x\n   2. \n2. b\n3. c");
    g.Run({"caret 2 0 0", "enter"}); // numbered level 1 -> level 0 joins the outer numbers
    EXPECT_EQ(g.Dump(), "num 0 #1: \"a\"\nnum 1 #1: \"x\"\nnum 0 #2:\nnum 0 #3: \"b\"\n"
                        "num 0 #4: \"c\"\n");
}

// Word-wise deletion that stops inside an emoji cluster takes the whole cluster.
TEST(EditRegression, WordDeletionWidensToEmojiClusters) {
    const char* const Tech = "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB";
    TZTEditFixture back(std::string("x") + Tech);
    back.Run({"end", "bsw"});
    EXPECT_EQ(back.Dump(), "para: \"x\"\n");
    TZTEditFixture fwd(std::string(Tech) + "x");
    fwd.Run({"home", "delw"});
    EXPECT_EQ(fwd.Dump(), "para: \"x\"\n");
}

// A block that changes kind keeps no field its new kind does not use.
TEST(EditRegression, KindChangesClearUnusedFields) {
    TZTEditFixture fence("x {.center}");
    fence.Run({"all", "type ```py", "enter"});
    EXPECT_EQ(fence.Dump(), "code \"py\": \"\"\n");
    TZTEditFixture item("1. a\n2. ");
    item.Run({"caret 1 0 0", "enter"});
    EXPECT_EQ(item.Dump(), "num 0 #1: \"a\"\npara:\n");
    TZTEditFixture quote("> a\n>\n> b");
    quote.Run({"caret 1 0 0", "bs"});
    EXPECT_EQ(quote.Dump(), "quote: \"a\"\npara: \"b\"\n");
    TZTEditFixture code("```c\n```");
    code.Run({"bs"});
    EXPECT_EQ(code.Dump(), "para:\n");
}

// Inserting into a document of rules appends a paragraph inside the reported range;
// that paragraph is the whole line Enter asked for.
TEST(EditRegression, AppendedParagraphLiesInTheRange) {
    TZTEditFixture f("---\n\n---\n\n---");
    f.Run({"caret 0 0 0", "enter"});
    EXPECT_EQ(f.Dump(), "rule:\nrule:\nrule:\npara:\n");
    EXPECT_EQ(f.Events, "0,3,4;");
}

TEST(EditRegression, QuoteJoins) {
    TZTEditFixture f("> a\n>\n> b");
    f.Run({"caret 0 0 1", "del"}); // joins the following quote paragraph
    EXPECT_EQ(f.Dump(), "quote: \"ab\"\n");
    f.Run({"caret 0 0 1", "enter"});
    EXPECT_EQ(f.Dump(), "quote: \"a\"\nquote joined: \"b\"\n");
    f.Run({"bs"}); // the joined paragraph leaves the quote first
    EXPECT_EQ(f.Dump(), "quote: \"a\"\npara: \"b\"\n");
    f.Run({"bs"});
    EXPECT_EQ(f.Dump(), "quote: \"ab\"\n");
}

// Shapes that plain editing makes and that the writer must write so that they read
// back the same: an empty quote paragraph inside a quote (Enter in a quote), a line
// break in a heading, a list that starts at level 1 (Backspace on an item with
// children).
TEST(EditRegression, WriterWritesEditorShapesStably) {
    const char* const shapes[] = {"> a\n>\n> x\n>\n> b", "# a\\~ b", "- a\n  - b\n\n1. c"};
    const std::initializer_list<std::string> scripts[] = {
        {"caret 1 0 1", "bs"}, {"caret 0 0 2", "br"}, {"caret 0 0 0", "bs"}};
    for (size_t i = 0; i < std::size(shapes); ++i) {
        TZTEditFixture f(shapes[i]);
        f.Run(scripts[i]);
        EXPECT_EQ(ZTCheckReadBack(f.Doc), "") << shapes[i];
    }
}
