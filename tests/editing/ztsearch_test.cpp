/*
 * Tests searching and replacing through the edit core, where matches are positions in the visible
 * text of each container and never in the Markdown source. Each case builds a TZTEditFixture from
 * Markdown and a TZTSearchPattern from pattern text plus flag letters. The results are compared
 * either through Found's compact string or through the Markdown written back after ReplaceAll or
 * ReplaceMatch. A seeded random test checks a literal ReplaceAll against plain string replacement
 * in every container, and checks that one Undo restores the document.
 */
#include <gtest/gtest.h>

#include "editing/ztsearch.h"
#include "model/ztwriter.h"
#include "support/ztrandomdoc.h"
#include "ztedfixture.h"

namespace {

// Only the letters c, w and r have an effect, so the selection letter s in the replace table
// leaves the options at their defaults. For example, "rc" sets MatchCase and RegExp.
TZTSearchOptions Opts(std::string_view AFlags) {
    TZTSearchOptions o;
    o.MatchCase = AFlags.find('c') != std::string_view::npos;
    o.WholeWord = AFlags.find('w') != std::string_view::npos;
    o.RegExp = AFlags.find('r') != std::string_view::npos;
    return o;
}

// "block,cell,from-to" for each match, space-separated.
std::string Found(const TZTEditCore& ACore, const TZTSearchPattern& APattern) {
    std::string s;
    for (const TZTMatch& m : ZTFindAll(ACore, APattern)) {
        if (!s.empty()) s += ' ';
        // Only the start carries block and cell, so each match is written as a span inside one
        // container. For example, "bcde" in "ab**cd**ef" gives "0,0,1-5".
        s += std::to_string(m.From.Block) + "," + std::to_string(m.From.Cell) + "," +
             std::to_string(m.From.Offset) + "-" + std::to_string(m.To.Offset);
    }
    return s;
}

// One row of the find table. Expected uses Found's format, and an empty string means no match at
// all.
struct TFindCase {
    const char* Name;
    const char* Markdown;
    const char* Pattern;
    const char* Flags; // c: match case, w: whole words, r: regular expression
    const char* Expected;
};

// Offsets count code points of the visible text, so in "😀 ja 😀 ja" the first "ja" starts at 2.
// Cells are counted across rows with the header first: the body's "ab" is cell 2 of table block 0,
// and the code block after it is block 1.
const TFindCase FindCases[] = {
    {"across style boundaries", "ab**cd**ef", "bcde", "", "0,0,1-5"},
    {"across a link's text, not its address", "[Haus](https://haus.de) Haus", "haus", "",
     "0,0,0-4 0,0,5-9"},
    {"no Markdown syntax", "**a** `b`", "*", "", ""},
    {"umlauts fold", "Äpfel und äpfel", "äpfel", "", "0,0,0-5 0,0,10-15"},
    {"umlauts with case", "Äpfel und äpfel", "äpfel", "c", "0,0,10-15"},
    {"sharp s folds to capital sharp s", "Straße STRAẞE", "straße", "", "0,0,0-6 0,0,7-13"},
    {"emoji count one code point", "😀 ja 😀 ja", "ja", "", "0,0,2-4 0,0,7-9"},
    {"emoji found", "a😀b", "😀", "", "0,0,1-2"},
    {"table cells and code blocks", "| a | b |\n|---|---|\n| ab | x |\n\n```\nab\n```", "ab", "",
     "0,2,0-2 1,0,0-2"},
    {"whole words at punctuation", "Haus, Hausboot (Haus) Haus.", "haus", "w",
     "0,0,0-4 0,0,16-20 0,0,22-26"},
    {"whole words beside digits", "a1 a 1a", "a", "w", "0,0,3-4"},
    {"a pattern that matches nothing", "Text", "xyz", "", ""},
    {"regular expression", "a1 b22 c333", "[a-z]\\d{2,}", "r", "0,0,3-6 0,0,7-11"},
    {"empty matches are skipped", "abc", "x*", "r", ""},
    {"regex anchors per container", "ab\n\nab", "^ab$", "r", "0,0,0-2 1,0,0-2"},
    {"literal keeps regex characters", "a.c abc", "a.c", "", "0,0,0-3"},
    {"field names are not text", "a {{datum}} b", "datum", "", ""},
};

TEST(Search, FindsInTheVisibleText) {
    for (const TFindCase& c : FindCases) {
        TZTEditFixture f(c.Markdown);
        TZTSearchPattern p(c.Pattern, Opts(c.Flags));
        // Validity is checked first, so a wrong result is not confused with a pattern that was
        // rejected.
        EXPECT_TRUE(p.Valid()) << c.Name;
        EXPECT_EQ(Found(f.Core, p), c.Expected) << c.Name;
    }
}

TEST(Search, EmptyAndBadPatternsAreInvalidWithAGermanReason) {
    TZTSearchPattern empty("", Opts(""));
    EXPECT_FALSE(empty.Valid());
    EXPECT_EQ(empty.Error(), "Kein Suchtext");
    TZTSearchPattern bad("a(b", Opts("r"));
    EXPECT_FALSE(bad.Valid());
    // rfind at position 0 is a starts-with test; the reason may go on after this prefix.
    EXPECT_EQ(bad.Error().rfind("Ungültiger regulärer Ausdruck", 0), 0u);
    TZTEditFixture f("a(b");
    EXPECT_TRUE(ZTFindAll(f.Core, bad).empty());
    // Without the r flag the same text is literal, so the parenthesis that broke the regex is
    // matched as it stands.
    EXPECT_EQ(Found(f.Core, TZTSearchPattern("a(b", Opts(""))), "0,0,0-3");
}

TEST(Search, RangeKeepsOnlyMatchesInside) {
    TZTEditFixture f("ab ab\n\nab ab");
    TZTSearchPattern p("ab", Opts(""));
    // The range runs from (0,0,1) to (1,0,2). The match at 0,0,0-2 starts before it, 0,0,3-5 and
    // 1,0,0-2 lie inside, and 1,0,3-5 lies after, which leaves two.
    const TZTMatchArray m = ZTFindAll(f.Core, p, true, ZTPos(0, 0, 1), ZTPos(1, 0, 2));
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].From, ZTPos(0, 0, 3));
    EXPECT_EQ(m[1].To, ZTPos(1, 0, 2));
}

// Count is what ReplaceAll should return. Skipped is the number it should report through its out
// parameter.
struct TReplaceCase {
    const char* Name;
    const char* Markdown;
    const char* Pattern;
    const char* Flags; // as above, s: in the selection (made by the script line)
    const char* Template;
    const char* Expected;
    int32_t Count;
    int32_t Skipped;
};

// Expected is the written Markdown after replacing. In the chip case, a.*b spans the field, so
// nothing changes, the count is 0 and one match is skipped. The table case also shows the
// separator row rewritten as "| --- | --- |".
const TReplaceCase ReplaceCases[] = {
    {"keeps the first character's style", "a **bc**d", "bcd", "", "XY", "a **XY**", 1, 0},
    {"keeps a link", "[Haus](https://a.de)", "Haus", "", "Hof", "[Hof](https://a.de)", 1, 0},
    {"regex groups", "Meier, Anna; Schulz, Bernd", "(\\w+), (\\w+)", "r", "\\2 \\1",
     "Anna Meier; Bernd Schulz", 2, 0},
    {"chips are skipped and counted", "a {{datum}} b a", "a.*b", "r", "x", "a {{datum}} b a", 0, 1},
    {"code blocks take line feeds", "```\nab\n```", "b", "r", "1\n2", "```\na1\n2\n```", 1, 0},
    {"line feeds become blanks in text", "ab", "b", "r", "1\n2", "a1 2", 1, 0},
    {"table cells", "| ab | b |\n|---|---|\n| b | x |", "b", "", "c",
     "| ac | c |\n| --- | --- |\n| c | x |", 3, 0},
    {"removes text", "a b a", "a", "w", "", "b", 2, 0},
    {"only in the selection", "ab ab ab", "ab", "s", "X", "ab X ab", 1, 0},
};

TEST(Search, ReplaceAllIsOneUndoStep) {
    for (const TReplaceCase& c : ReplaceCases) {
        TZTEditFixture f(c.Markdown);
        if (std::string_view(c.Flags).find('s') != std::string_view::npos)
            f.Run({"caret 0 0 2", "extend 0 0 6"});
        const std::string before = f.Dump();
        TZTSearchPattern p(c.Pattern, Opts(c.Flags));
        // The value starts at -1 so the test sees that ReplaceAll writes it even when nothing is
        // replaced.
        int32_t skipped = -1;
        EXPECT_EQ(f.Core.ReplaceAll(p, c.Template,
                                    std::string_view(c.Flags).find('s') != std::string_view::npos,
                                    skipped),
                  c.Count)
            << c.Name;
        EXPECT_EQ(skipped, c.Skipped) << c.Name;
        EXPECT_EQ(ZTWriteMarkdown(f.Doc), c.Expected) << c.Name;
        // With no replacement no undo step may be pushed.
        if (c.Count == 0) {
            EXPECT_FALSE(f.Core.CanUndo()) << c.Name;
            continue;
        }
        // A single Undo must restore the whole dump and leave nothing more to undo, so all
        // replacements together form one step.
        EXPECT_TRUE(f.Core.Undo()) << c.Name;
        EXPECT_EQ(f.Dump(), before) << c.Name;
        EXPECT_FALSE(f.Core.CanUndo()) << c.Name;
    }
}

TEST(Search, ReplaceMatchReplacesOnlyAStillValidMatchAndSelectsTheNewText) {
    TZTEditFixture f("eins zwei eins");
    TZTSearchPattern p("eins", Opts(""));
    const TZTMatchArray m = ZTFindAll(f.Core, p);
    ASSERT_EQ(m.size(), 2u);
    // m[1] is 0,0,10-14. After replacing, the selection spans the new "drei", from anchor 10 to
    // caret 14.
    EXPECT_TRUE(f.Core.ReplaceMatch(m[1], p, "drei"));
    EXPECT_EQ(ZTWriteMarkdown(f.Doc), "eins zwei drei");
    EXPECT_EQ(f.Core.Anchor(), ZTPos(0, 0, 10));
    EXPECT_EQ(f.Core.Caret(), ZTPos(0, 0, 14));
    EXPECT_FALSE(f.Core.ReplaceMatch(m[1], p, "vier")) << "the text there changed";
    // Offsets 1-5 hold "ins " rather than a match, so the call refuses.
    EXPECT_FALSE(f.Core.ReplaceMatch({ZTPos(0, 0, 1), ZTPos(0, 0, 5)}, p, "x"));
    // A block that does not exist also yields false, and the document stays unchanged.
    EXPECT_FALSE(f.Core.ReplaceMatch({ZTPos(7, 0, 0), ZTPos(7, 0, 4)}, p, "x"));
    EXPECT_EQ(ZTWriteMarkdown(f.Doc), "eins zwei drei");
}

} // namespace

namespace {

// Every container's text, in document order.
std::vector<std::string> ContainerTexts(const TZTEditCore& ACore) {
    std::vector<std::string> texts;
    // A position at offset 0 of each block and cell names that container.
    for (int32_t b = 0; b < ACore.Doc().Count(); ++b)
        for (int32_t c = 0; c < ACore.CellCount(b); ++c)
            texts.push_back(ACore.ContainerText(ZTPos(b, c, 0)));
    return texts;
}

std::string ReplacedByString(std::string AText, const std::string& AWhat, const std::string& ABy) {
    std::string out;
    size_t from = 0;
    // The scan goes left to right without overlap, because from jumps past each hit: "aaa" with
    // "aa" replaced by "X" becomes "Xa". AWhat must not be empty.
    for (size_t at; (at = AText.find(AWhat, from)) != std::string::npos; from = at + AWhat.size())
        out += AText.substr(from, at - from) + ABy;
    return out + AText.substr(from);
}

class ReplaceSeeds : public testing::TestWithParam<uint32_t> {};

TEST_P(ReplaceSeeds, ReplaceAllOfALiteralEqualsStringReplacementAndUndoes) {
    // Two entries are multi-byte UTF-8 sequences, so replacements also cover characters longer
    // than one byte.
    static const char* const Whats[] = {
        "a", "e", "en", "Text", "\xC3\xA4", " ", "\xF0\x9F\x98\x80"};
    static const char* const Bys[] = {"", "X", "\xC3\x9F\xC3\x9F", "e", " a "};
    TZTRandom rng(GetParam());
    TZTDocument doc;
    ZTRandomDocument(rng, doc);
    TZTEditCore core(doc);
    core.DocumentReplaced();
    const std::string what = Whats[rng() % std::size(Whats)];
    const std::string by = Bys[rng() % std::size(Bys)];
    const std::string before = ZTDumpDocument(doc);
    std::vector<std::string> expected = ContainerTexts(core);
    for (std::string& t : expected) t = ReplacedByString(t, what, by);
    TZTSearchOptions o;
    // Case-exact matching keeps the search byte-for-byte like std::string::find in the reference;
    // folding would find more than the reference does.
    o.MatchCase = true;
    int32_t skipped = 0;
    const int32_t n = core.ReplaceAll(TZTSearchPattern(what, o), by, false, skipped);
    EXPECT_EQ(skipped, 0);
    EXPECT_EQ(ContainerTexts(core), expected) << "seed " << GetParam() << " " << what << "->" << by;
    // Undo runs only when something was replaced; with zero replacements the dump must already
    // equal the one taken before.
    if (n > 0) {
        EXPECT_TRUE(core.Undo());
    }
    EXPECT_EQ(ZTDumpDocument(doc), before) << "seed " << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Search, ReplaceSeeds, testing::ValuesIn(ZTTestSeeds(200)));

} // namespace
