/*
 * Checks the emoji catalogue and its lookups only through public calls: ZTEmojiCount and
 * ZTEmojiInfo give indexed rows with category, code, short code and keywords,
 * ZTFindEmojiByShortcode maps a name to its code, ZTLowerDE folds capitals, and ZTSearchEmoji and
 * ZTSuggestEmoji filter and rank rows by a query. Two local helpers turn index lists into short
 * codes and find a row by its short code, so expectations read as names. Many expectations pin
 * exact totals and positions (443 rows, per-category counts, row 251), so adding or reordering
 * catalogue rows changes them.
 */
#include <gtest/gtest.h>

#include "render/ztemoji.h"

#include <set>

namespace {

// Maps each returned index to its row's short code, keeping the order, so ranked results compare
// as readable names.
std::vector<std::string> Shortcodes(const TZTIntegerArray& AIndices) {
    std::vector<std::string> names;
    for (int32_t i : AIndices) names.push_back(ZTEmojiInfo(i).Shortcode);
    return names;
}

// Linear scan over every row; returns -1 when no row has exactly this short code, and
// ZTEmojiInfo(-1) then yields the empty row checked in OutOfRangeAccessIsEmpty.
int32_t IndexOf(std::string_view AShortcode) {
    for (int32_t i = 0; i < ZTEmojiCount(); ++i)
        if (ZTEmojiInfo(i).Shortcode == AShortcode) return i;
    return -1;
}

} // namespace

TEST(EmojiCatalogue, RowsCategoriesAndOrder) {
    ASSERT_EQ(ZTEmojiCount(), 443);
    ASSERT_EQ(ZTEmojiCategoryCount(), 8);
    // Tallies indexed by Category; the two bounds asserts in the loop run before each increment,
    // so the index stays within 0..7.
    int counts[8] = {};
    int previous = 0;
    for (int32_t i = 0; i < ZTEmojiCount(); ++i) {
        const TZTEmojiInfo e = ZTEmojiInfo(i);
        ASSERT_GE(e.Category, 0);
        ASSERT_LT(e.Category, 8);
        ++counts[e.Category];
        // Categories follow each other, green_apple being the one row out of place.
        if (e.Shortcode != "green_apple") {
            EXPECT_GE(e.Category, previous) << e.Shortcode;
            previous = e.Category;
        }
    }
    // These counts sum to the asserted total: 88+53+56+55+48+55+72+16 = 443; the first seven sum
    // to 427, the index of the first flag.
    const int expected[8] = {88, 53, 56, 55, 48, 55, 72, 16};
    for (int c = 0; c < 8; ++c) EXPECT_EQ(counts[c], expected[c]) << c;
    // The skipped row never updates previous, so apple at 252 with category 3 still passes the
    // non-decreasing check although green_apple before it has category 4.
    EXPECT_EQ(ZTEmojiInfo(251).Shortcode, "green_apple");
    EXPECT_EQ(ZTEmojiInfo(251).Category, 4);
    EXPECT_EQ(ZTEmojiInfo(252).Shortcode, "apple");
    EXPECT_EQ(ZTEmojiInfo(252).Category, 3);
    EXPECT_EQ(ZTEmojiInfo(0).Shortcode, "grinning");
    EXPECT_EQ(ZTEmojiInfo(442).Shortcode, "flag_jp");
}

TEST(EmojiCatalogue, EntriesAreWellFormedAndUnique) {
    // insert(...).second is false when the code or short code already appeared in an earlier row,
    // which flags a duplicate.
    std::set<std::string> codes, names;
    for (int32_t i = 0; i < ZTEmojiCount(); ++i) {
        const TZTEmojiInfo e = ZTEmojiInfo(i);
        EXPECT_TRUE(codes.insert(e.Code).second) << e.Shortcode;
        EXPECT_TRUE(names.insert(e.Shortcode).second) << e.Shortcode;
        for (char c : e.Shortcode)
            EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '+' ||
                        c == '-')
                << e.Shortcode;
        EXPECT_FALSE(e.Keywords.empty()) << e.Shortcode;
        // Keywords must come out of ZTLowerDE unchanged, so they hold no capital that it folds,
        // and must contain no double space.
        EXPECT_EQ(e.Keywords, ZTLowerDE(e.Keywords)) << e.Shortcode;
        EXPECT_EQ(e.Keywords.find("  "), std::string::npos) << e.Shortcode;
        // Every emoji is one whole cluster.
        EXPECT_EQ(ZTEmojiClusterLen(e.Code, 1), int32_t(e.Code.size())) << e.Shortcode;
        // Round trip: looking up each row's short code yields that same row's code.
        EXPECT_EQ(ZTFindEmojiByShortcode(e.Shortcode), e.Code) << e.Shortcode;
    }
}

TEST(EmojiCatalogue, QuotedRows) {
    const TZTEmojiInfo tech = ZTEmojiInfo(IndexOf("technologist"));
    EXPECT_EQ(tech.Category, 1);
    EXPECT_EQ(tech.Code, "\U0001F9D1\u200D\U0001F4BB");
    EXPECT_EQ(tech.Keywords, "entwickler programmierer");
    const TZTEmojiInfo heart = ZTEmojiInfo(IndexOf("heart"));
    EXPECT_EQ(heart.Code, "\u2764\uFE0F");
    EXPECT_EQ(heart.Keywords, "herz rot liebe");
    // Keywords store umlauts and ß as UTF-8 bytes, lower case as written.
    EXPECT_EQ(ZTEmojiInfo(251).Keywords, "grüner apfel");
    EXPECT_EQ(ZTEmojiInfo(IndexOf("white_flag")).Keywords, "weiße flagge");
    EXPECT_EQ(ZTEmojiInfo(IndexOf("flag_de")).Code, "\U0001F1E9\U0001F1EA");
}

TEST(EmojiCatalogue, OutOfRangeAccessIsEmpty) {
    // A negative index, one past the last row and a far-off value all lie outside 0..442.
    for (int32_t i : {-1, 443, 1 << 30}) {
        const TZTEmojiInfo e = ZTEmojiInfo(i);
        EXPECT_EQ(e.Category, -1);
        EXPECT_TRUE(e.Code.empty());
        EXPECT_TRUE(e.Shortcode.empty());
    }
}

TEST(EmojiCatalogue, CategoryNames) {
    EXPECT_EQ(ZTEmojiCategoryName(0), "Smileys");
    EXPECT_EQ(ZTEmojiCategoryName(1), "Gesten und Personen");
    EXPECT_EQ(ZTEmojiCategoryName(5), "Reisen und Aktivitäten");
    EXPECT_EQ(ZTEmojiCategoryName(7), "Flaggen");
    // Indices outside 0..7 give an empty name.
    EXPECT_EQ(ZTEmojiCategoryName(-1), "");
    EXPECT_EQ(ZTEmojiCategoryName(8), "");
}

TEST(EmojiCatalogue, ShortcodeLookup) {
    EXPECT_EQ(ZTFindEmojiByShortcode("grinning"), "\U0001F600");
    // Lookup ignores case but not colons: GRINNING matches, while :smile: with its colons finds
    // nothing.
    EXPECT_EQ(ZTFindEmojiByShortcode("GRINNING"), "\U0001F600");
    EXPECT_EQ(ZTFindEmojiByShortcode("+1"), "\U0001F44D");
    EXPECT_EQ(ZTFindEmojiByShortcode("-1"), "\U0001F44E");
    EXPECT_EQ(ZTFindEmojiByShortcode("100"), "\U0001F4AF");
    EXPECT_EQ(ZTFindEmojiByShortcode("grinnin"), "");
    EXPECT_EQ(ZTFindEmojiByShortcode(""), "");
    EXPECT_EQ(ZTFindEmojiByShortcode(":smile:"), "");
}

TEST(EmojiCatalogue, LowerDE) {
    EXPECT_EQ(ZTLowerDE("ÄÖÜ Straße ABC xyz"), "äöü straße abc xyz");
    EXPECT_EQ(ZTLowerDE("äöü"), "äöü");
    // Other Latin capitals and stray bytes stay; a lone lead byte does not swallow a letter.
    EXPECT_EQ(ZTLowerDE("ÉÀ"), "ÉÀ");
    // The first C3 is followed by an ASCII A, not a continuation byte, so it stays and the A is
    // still lowered; the C3 at the very end stays too.
    EXPECT_EQ(ZTLowerDE("\xC3"
                        "A\xC3"),
              "\xC3"
              "a\xC3");
}

TEST(EmojiSearch, QueriesFindTheirEntries) {
    const std::vector<std::string> smile = {"smiley", "smile", "sweat_smile", "slight_smile"};
    // Colons, surrounding spaces and capitals in the query are all dropped or folded, so the three
    // forms give the same four rows.
    EXPECT_EQ(Shortcodes(ZTSearchEmoji("smile", -1)), smile);
    EXPECT_EQ(Shortcodes(ZTSearchEmoji(":smile:", -1)), smile);
    EXPECT_EQ(Shortcodes(ZTSearchEmoji("  :SMILE:  ", -1)), smile);
    EXPECT_EQ(Shortcodes(ZTSearchEmoji("Apfel", -1)),
              (std::vector<std::string>{"green_apple", "apple"}));
    // The second argument limits results to one category: with 3, green_apple (category 4) drops
    // out and apple remains.
    EXPECT_EQ(Shortcodes(ZTSearchEmoji("Apfel", 3)), (std::vector<std::string>{"apple"}));
    EXPECT_EQ(Shortcodes(ZTSearchEmoji("\U0001F1E9\U0001F1EA", -1)),
              (std::vector<std::string>{"flag_de"}));
    // A query starting with a capital umlaut still finds its row, so the search folds Ö as well as
    // ASCII capitals.
    EXPECT_EQ(Shortcodes(ZTSearchEmoji("Österreich", -1)), (std::vector<std::string>{"flag_at"}));
    EXPECT_TRUE(ZTSearchEmoji("zzzqqq", -1).empty());
}

TEST(EmojiSearch, EmptyQueryListsACategoryOrEverything) {
    EXPECT_EQ(ZTSearchEmoji("", -1).size(), 443u);
    // With its colons gone the query is empty, so it lists every row like the empty string.
    EXPECT_EQ(ZTSearchEmoji("::", -1).size(), 443u);
    // A lone space also counts as empty; with category 7 it yields the 16 flags, starting at row
    // 427.
    const TZTIntegerArray flags = ZTSearchEmoji(" ", 7);
    ASSERT_EQ(flags.size(), 16u);
    EXPECT_EQ(flags.front(), 427);
    // Category 8 lies past the last one, so even the empty query finds nothing.
    EXPECT_TRUE(ZTSearchEmoji("", 8).empty());
}

TEST(EmojiSearch, GermanWordsAUserWouldType) {
    struct Case {
        const char* Query;
        const char* Expected;
    };
    for (Case c : {Case{"Herz", "heart"},
                   {"Katze", "cat"},
                   {"Hund", "dog"},
                   {"Flugzeug", "airplane"},
                   {"Geburtstag", "birthday"},
                   {"Kaffee", "coffee"},
                   {"Daumen", "+1"},
                   {"Brief", "envelope"},
                   {"Fußball", "soccer"},
                   {"Lupe", "mag"},
                   {"Regenbogen", "rainbow"},
                   {"Weinen", "cry"}}) {
        // Only membership among the first five hits is checked, so reordering within that window
        // keeps this passing.
        const TZTIntegerArray hits = ZTSuggestEmoji(c.Query, 5);
        ASSERT_FALSE(hits.empty()) << c.Query;
        const auto names = Shortcodes(hits);
        EXPECT_NE(std::find(names.begin(), names.end(), c.Expected), names.end()) << c.Query;
    }
}

TEST(EmojiSuggest, RanksShortcodeThenKeywordThenSubstring) {
    // The first ten names of the expected head start with he; the six after them do not, as the
    // test name's ranking by keyword and then substring requires.
    const std::vector<std::string> names = Shortcodes(ZTSuggestEmoji("he", 30));
    ASSERT_EQ(names.size(), 30u);
    const std::vector<std::string> head = {
        "heart_eyes",    "head_bandage", "hear_no_evil",      "heart_hands",
        "health_worker", "heart",        "heart_exclamation", "heartbeat",
        "headphones",    "helicopter",   "innocent",          "smiling_hearts",
        "hot_face",      "sob",          "raising_hand",      "orange_heart"};
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 16), head);
    // All 30 results are distinct, so no row is reported twice across the passes.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 30u);
    // A leading colon is ignored, a limit is honoured.
    EXPECT_EQ(Shortcodes(ZTSuggestEmoji(":he", 3)),
              (std::vector<std::string>{"heart_eyes", "head_bandage", "hear_no_evil"}));
}

TEST(EmojiSuggest, SubstringPassComesLast) {
    // "Zielflagge" only contains "flagge", so chequered_flag follows every flag with the
    // word, although it stands before most of them in the catalogue.
    const auto names = Shortcodes(ZTSuggestEmoji("Flagge", 20));
    // Fifteen results under a limit of 20: fewer rows match, so the limit only caps and never
    // pads.
    ASSERT_EQ(names.size(), 15u);
    EXPECT_EQ(names.front(), "white_flag");
    EXPECT_EQ(names[13], "flag_jp");
    EXPECT_EQ(names.back(), "chequered_flag");
}

TEST(EmojiSuggest, EmptyQueryOrNoRoom) {
    // An empty query, a bare colon, and a limit of zero or below all give an empty list.
    EXPECT_TRUE(ZTSuggestEmoji("", 10).empty());
    EXPECT_TRUE(ZTSuggestEmoji(":", 10).empty());
    EXPECT_TRUE(ZTSuggestEmoji("x", 0).empty());
    EXPECT_TRUE(ZTSuggestEmoji("x", -1).empty());
}
