/*
 * Checks TZTSpellChecker against a small fake dictionary. ZTSpellBlockText turns a parsed block
 * into per-cell texts and a Key. Check returns marks made of cell, code-point offset and length,
 * and caches them under that key. The tests also cover personal and ignored words, cut suggestion
 * lists, and reading and writing word lists.
 */
#include <gtest/gtest.h>

#include <set>

#include "assist/ztspellcheck.h"
#include "assist/ztspellwords.h"
#include "model/ztparser.h"
#include "model/zttext.h"

namespace {

// A dictionary of a few words that counts what it is asked.
class TFakeSpeller : public TZTSpeller {
public:
    explicit TFakeSpeller(std::set<std::string> AWords) : FWords(std::move(AWords)) {}
    bool Check(std::string_view AWord) override {
        // Checks counts dictionary lookups, so the caching test can see repeated words being
        // looked up only once.
        ++Checks;
        return FWords.contains(std::string(AWord));
    }
    std::vector<std::string> Suggest(std::string_view) override {
        // Seven suggestions, more than the limit of 5 asked for in SuggestionsAreCut.
        return {"eins", "zwei", "drei", "vier", "fünf", "sechs", "sieben"};
    }
    int Checks = 0;

private:
    std::set<std::string> FWords;
};

const std::set<std::string> CWords = {"Ein",     "ein",  "Satz", "mit",  "und",  "Link",
                                      "Tabelle", "geht", "usw.", "Code", "Feld", "Haus"};

// The wrong words of a document's first block, "cell:word" for table cells.
std::string Marked(TZTSpellChecker& AChecker, const std::string& AMarkdown) {
    TZTDocument doc;
    ZTParseMarkdown(AMarkdown, doc, true);
    std::string out;
    for (int32_t b = 0; b < doc.Count(); ++b) {
        const TZTSpellBlockText text = ZTSpellBlockText(doc.Blocks(b));
        for (const TZTSpellMark& m : AChecker.Check(text)) {
            size_t i = 0;
            while (text.Cells[i] != m.Cell) ++i;
            const std::string& t = text.Texts[i];
            // Mark offsets count code points, and ZTUTF8Offset turns them into byte offsets for
            // substr.
            const int64_t from = ZTUTF8Offset(t, m.Offset);
            const int64_t to = ZTUTF8Offset(t, m.Offset + m.Length);
            if (!out.empty()) out += ' ';
            if (doc.Blocks(b).Kind == mbTable) out += std::to_string(m.Cell) + ':';
            out += t.substr(size_t(from), size_t(to - from));
        }
    }
    return out;
}

struct TCase {
    const char* Markdown;
    const char* Marked;
};

// Code spans, code blocks, link targets, fields, gaps and image alt text are skipped, while link
// text is checked. "usw." passes only with its dot. Table cells are numbered across rows, so the
// body's "Tabele" is cell 2.
constexpr TCase CCases[] = {
    {"Ein Satz mit Fehlr und Feler", "Fehlr Feler"},
    {"# Ein Satz mit Fehlr", "Fehlr"},
    {"- ein Satz\n- mit Fehlr", "Fehlr"},
    {"> ein Zitat", "Zitat"},
    {"Ein `Kode` mit **Fehlr**", "Fehlr"},
    {"```\nKode Fehlr\n```", ""},
    {"Ein [Lnk](https://beispiel.de/Fehlr) und <https://beispiel.de/Fehlr>", "Lnk"},
    {"Ein {{Feldname}} und {{?Lücke=Wret}}", ""},
    {"Ein ![Bildd](bild.png) Satz", ""},
    {"Ein 😀 Satz 😀Hauss", "Hauss"},
    {"geht's usw. und usw", "usw"},
    {"| Satz | Fehlr |\n|---|---|\n| Tabele | und |", "1:Fehlr 2:Tabele"},
    {"Ein Satz\\\nmit Fehlr", "Fehlr"},
};

TEST(SpellCheck, WhatIsCheckedCaseTable) {
    TZTSpellChecker checker;
    checker.SetSpeller(std::make_shared<TFakeSpeller>(CWords));
    for (const TCase& c : CCases) EXPECT_EQ(Marked(checker, c.Markdown), c.Marked) << c.Markdown;
}

TEST(SpellCheck, MarksFitTheContainerOffsets) {
    TZTDocument doc;
    ZTParseMarkdown("Ein {{feld}} `x` Fehlr", doc, true);
    TZTSpellChecker checker;
    checker.SetSpeller(std::make_shared<TFakeSpeller>(CWords));
    const TZTSpellMarks& marks = checker.Check(ZTSpellBlockText(doc.Blocks(0)));
    ASSERT_EQ(marks.size(), 1u);
    // "Ein " 4, the field 1, " " 1, "x" 1, " " 1: the word starts at 8.
    EXPECT_EQ(marks[0], (TZTSpellMark{0, 8, 5}));
}

TEST(SpellCheck, WithoutDictionaryNothingIsWrong) {
    TZTSpellChecker checker;
    EXPECT_EQ(Marked(checker, "Fehlr Feler"), "");
    EXPECT_TRUE(checker.Suggestions("Fehlr", 5).empty());
}

// Six words with only two distinct spellings reach the dictionary twice. Changing the block text
// changes its key, so no cached marks are found.
TEST(SpellCheck, AsksTheDictionaryOncePerWordAndCachesBlocks) {
    auto speller = std::make_shared<TFakeSpeller>(CWords);
    TZTSpellChecker checker;
    checker.SetSpeller(speller);
    EXPECT_EQ(Marked(checker, "Haus Hauss Haus Hauss\n\nHaus Hauss"), "Hauss Hauss Hauss");
    EXPECT_EQ(speller->Checks, 2);
    TZTDocument doc;
    ZTParseMarkdown("Haus Hauss", doc, true);
    const TZTSpellBlockText text = ZTSpellBlockText(doc.Blocks(0));
    ASSERT_NE(checker.Cached(text.Key), nullptr);
    EXPECT_EQ(checker.Cached(text.Key)->size(), 1u);
    ZTParseMarkdown("Haus Hauss!", doc, true);
    EXPECT_EQ(checker.Cached(ZTSpellBlockText(doc.Blocks(0)).Key), nullptr);
}

TEST(SpellCheck, PersonalAndIgnoredWords) {
    TZTSpellChecker checker;
    checker.SetSpeller(std::make_shared<TFakeSpeller>(CWords));
    EXPECT_EQ(Marked(checker, "Zumbrink und Quux"), "Zumbrink Quux");
    // Personal words survive ClearIgnored and a new dictionary, while ignored words do not survive
    // ClearIgnored.
    checker.AddPersonal("Zumbrink");
    checker.Ignore("Quux");
    EXPECT_EQ(Marked(checker, "Zumbrink und Quux"), "");
    checker.ClearIgnored();
    EXPECT_EQ(Marked(checker, "Zumbrink und Quux"), "Quux");
    // A new dictionary keeps the personal words.
    checker.SetSpeller(std::make_shared<TFakeSpeller>(CWords));
    EXPECT_EQ(Marked(checker, "Zumbrink und Quux"), "Quux");
}

TEST(SpellCheck, SuggestionsAreCut) {
    TZTSpellChecker checker;
    checker.SetSpeller(std::make_shared<TFakeSpeller>(CWords));
    EXPECT_EQ(checker.Suggestions("Fehlr", 5).size(), 5u);
}

TEST(SpellCheck, WordListReadsAndWritesSorted) {
    // Lines are trimmed, and blank lines and duplicates are dropped.
    const auto words = ZTParseWordList("Zumbrink\r\n  Äpfelmus \n\nabc\nZumbrink");
    EXPECT_EQ(words, (std::unordered_set<std::string>{"Zumbrink", "Äpfelmus", "abc"}));
    // Sorting is by bytes: ASCII upper case comes before lower case, and multi-byte "Ä" comes
    // last. Every word ends in a newline.
    EXPECT_EQ(ZTFormatWordList(words), "Zumbrink\nabc\nÄpfelmus\n");
    EXPECT_TRUE(ZTParseWordList("").empty());
}

} // namespace
