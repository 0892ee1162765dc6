#include <gtest/gtest.h>

#include "assist/ztspellwords.h"

namespace {

// The words of a text, joined by "|"; a trailing "." marks DotAfter.
std::string Words(std::string_view AText) {
    std::string out;
    for (const TZTWordSpan& w : ZTSplitWords(AText)) {
        if (!out.empty()) out += '|';
        out += AText.substr(w.Byte, w.Bytes);
        if (w.DotAfter) out += "(.)";
    }
    return out;
}

struct TCase {
    const char* Text;
    const char* Words;
};

constexpr TCase CCases[] = {
    {"", ""},
    {"Hallo Welt", "Hallo|Welt"},
    {"  Grüße, Straße; Fußgänger!", "Grüße|Straße|Fußgänger"},
    {"Donaudampfschifffahrtsgesellschaft", "Donaudampfschifffahrtsgesellschaft"},
    {"daß dass", "daß|dass"},
    // Hyphens, apostrophes and full stops between letters keep a word whole.
    {"E-Mail an Baden-Württemberg", "E-Mail|an|Baden-Württemberg"},
    {"Kinder- und Jugendbuch", "Kinder-|und|Jugendbuch"},
    {"Kinder-, Jugend-", "Kinder|Jugend-"},
    {"geht's gibt’s", "geht's|gibt’s"},
    {"Andreas' Hut", "Andreas|Hut"},
    {"z.B. usw. Ende.", "z.B(.)|usw(.)|Ende(.)"},
    {"„Zitat“ (Klammer) «fr»", "Zitat|Klammer|fr"},
    {"a--b -x- ---", "a|b|x-"},
    // Decomposed umlaut (u + combining diaeresis) and other scripts.
    {"Mu\xCC\x88ller café Ελλάδα Москва", "Mu\xCC\x88ller|café|Ελλάδα|Москва"},
    // Numbers and words with digits are no words.
    {"3D 1990er 12,50 € 4.5 x2 Seite 7", "Seite"},
    // Web and mail addresses are skipped whole.
    {"siehe www.example.de/Seitx oder https://exmple.org/a-b", "siehe|oder"},
    {"(www.beispiel.de) name@firma.de Mailadresse", "Mailadresse"},
    {"Sonnenwww.de", "Sonnenwww.de"},
    // Emoji, symbols and the object character end words.
    {"Haus😀Garten ✓ok a\uFFFCb", "Haus|Garten|ok|a|b"},
    {"Lehrer:innen Lehrer*innen Lehrer_innen", "Lehrer|innen|Lehrer|innen|Lehrer|innen"},
    {"Wort\x1FWort", "Wort|Wort"},
    {"Silben\xC2\xADtrennung", "Silben\xC2\xADtrennung"},
    // Malformed UTF-8 ends a word without breaking the rest.
    {"ab\377cd \303", "ab|cd"},
};

TEST(SpellWords, CaseTable) {
    for (const TCase& c : CCases) EXPECT_EQ(Words(c.Text), c.Words) << "text: " << c.Text;
}

TEST(SpellWords, OffsetsCountCodePoints) {
    const TZTWordSpans words = ZTSplitWords("Öl für Bäume");
    ASSERT_EQ(words.size(), 3u);
    EXPECT_EQ(words[1].Offset, 3);
    EXPECT_EQ(words[1].Length, 3);
    EXPECT_EQ(words[1].Byte, 4u);
    EXPECT_EQ(words[1].Bytes, 4u);
    EXPECT_EQ(words[2].Offset, 7);
    EXPECT_EQ(words[2].Length, 5);
}

TEST(SpellWords, WordTextForTheDictionary) {
    EXPECT_EQ(ZTSpellWordText("gibt’s"), "gibt's");
    EXPECT_EQ(ZTSpellWordText("Silben\xC2\xADtrennung"), "Silbentrennung");
    EXPECT_EQ(ZTSpellWordText("Straße"), "Straße");
}

} // namespace
