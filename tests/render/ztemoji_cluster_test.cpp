#include <gtest/gtest.h>

#include "model/zttext.h"
#include "render/ztemoji.h"

#include <random>

namespace {

const std::string DE = "\U0001F1E9\U0001F1EA"; // flag: two regional indicators
const std::string RI = "\U0001F1E9";           // one regional indicator
const std::string Grin = "\U0001F600";
const std::string Tech = "\U0001F9D1\u200D\U0001F4BB";
const std::string Family = "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466";
const std::string Thumb = "\U0001F44D\U0001F3FD"; // with a skin tone
const std::string Keycap1 = "1\uFE0F\u20E3";

} // namespace

TEST(EmojiCluster, Lengths) {
    struct Case {
        std::string Text;
        int32_t Len;
    };
    const Case cases[] = {
        {Keycap1, 7},   // digit, FE0F, keycap
        {"1\uFE0F", 0}, // a digit without keycap is no emoji
        {"1\u20E3", 0}, // keycap needs the selector first
        {"#", 0},
        {"#\uFE0F\u20E3", 7},
        {"*\uFE0F\u20E3x", 7},
        {DE, 8},
        {RI, 4},
        {RI + "a", 4},
        {"\u2764", 0}, // text-default without selector
        {"\u2764\uFE0F", 6},
        {"\u00A9", 0},
        {"\u00A9\uFE0F", 5},
        {"\u2764\uFE0E", 0}, // text selector: stays text
        {Tech, 11},
        {Tech + "\u200D", 11},      // a trailing joiner is not part of it
        {Grin + "\u200D" + "a", 4}, // joiner before a non-emoji
        {Family, 25},
        {"\U0001F9D1\u200D\u2695\uFE0F", 13}, // joined text-default with selector
        {Thumb, 8},
        {"A\U0001F3FD", 0}, // a modifier after a letter
        {"\U0001F3F4\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F", 28}, // tags
        {"\u231A", 3}, // default emoji in the BMP
        {"\u2B50", 3},
        {"\u2B55x", 3},
        {"\u2194", 0},
        {"\u2194\uFE0F", 6},
        {"abc", 0},
        {"\u00E4", 0}, // ä: lead byte C3, no emoji
        {"", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ZTEmojiClusterLen(c.Text, 1), c.Len) << c.Text;
}

TEST(EmojiCluster, PositionsOutsideTheText) {
    EXPECT_EQ(ZTEmojiClusterLen(Grin, 0), 0);
    EXPECT_EQ(ZTEmojiClusterLen(Grin, 5), 0);
    EXPECT_EQ(ZTEmojiClusterLen("a" + Grin, 2), 4);
    // A truncated emoji is a stray byte, not a cluster.
    EXPECT_EQ(ZTEmojiClusterLen(Grin.substr(0, 3), 1), 0);
}

TEST(EmojiCluster, ThreeRegionalIndicatorsAreAFlagAndASingle) {
    const std::string three = DE + RI;
    EXPECT_EQ(ZTEmojiClusterLen(three, 1), 8);
    EXPECT_EQ(ZTEmojiClusterLen(three, 9), 4);
}

TEST(EmojiCluster, EmojiBase) {
    EXPECT_TRUE(ZTIsEmojiBase(0x1F1E6, 0));
    EXPECT_TRUE(ZTIsEmojiBase(0x1F600, 0));
    EXPECT_TRUE(ZTIsEmojiBase(0x2705, 0));
    EXPECT_FALSE(ZTIsEmojiBase(0x2764, 0));
    EXPECT_TRUE(ZTIsEmojiBase(0x2764, 0xFE0F));
    EXPECT_TRUE(ZTIsEmojiBase('7', 0xFE0F));
    EXPECT_FALSE(ZTIsEmojiBase('7', 0x20E3));
    EXPECT_FALSE(ZTIsEmojiBase('A', 0xFE0F));
    EXPECT_TRUE(ZTIsEmojiBase(0x1F170, 0xFE0F));
    EXPECT_FALSE(ZTIsEmojiBase(0x1F170, 0));
    EXPECT_TRUE(ZTIsEmojiBase(0x1F18E, 0));
}

TEST(EmojiCluster, HasEmojiBytes) {
    EXPECT_FALSE(ZTTextHasEmojiBytes("Grüße, plain Latin text"));
    EXPECT_FALSE(ZTTextHasEmojiBytes(""));
    EXPECT_TRUE(ZTTextHasEmojiBytes("x" + Grin));
    EXPECT_TRUE(ZTTextHasEmojiBytes("\u2764"));
    EXPECT_TRUE(ZTTextHasEmojiBytes("\u00A9\uFE0F"));
}

TEST(EmojiCluster, StepsOverWholeClusters) {
    struct Case {
        std::string Text;
        int32_t Offset, Dir, Expected;
    };
    const Case cases[] = {
        {"a" + DE + "b", 3, -1, 1}, // Backspace after a flag takes both indicators
        {"a" + DE + "b", 1, 1, 3},   {"a" + Tech + "b", 4, -1, 1},
        {"a" + Tech + "b", 1, 1, 4}, {"a" + Tech + "b", 4, 1, 5},
        {Family, 7, -1, 0},          {Family, 0, 1, 7},
        {Thumb, 2, -1, 0},           {"x" + Keycap1, 4, -1, 1},
        {"x" + Keycap1, 1, 1, 4},    {"ab" + Grin, 2, -1, 1}, // plain code points step by one
        {"ab" + Grin, 0, 1, 1},      {"abc", 2, -1, 1},       // no emoji bytes at all
        {"ab" + Grin, 0, -1, -1}, // at the start: the plain step, for the caller to snap
        {"ab" + Grin, 3, 1, 4},   // at the end likewise
        {"ab" + Grin, 9, -1, 8},  // beyond the end: untouched
        {"ab" + Grin, -2, 1, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZTClusterOffset(c.Text, c.Offset, c.Dir), c.Expected)
            << c.Text << " @" << c.Offset << " dir " << c.Dir;
}

TEST(EmojiCluster, RegionalIndicatorRunsPairFromTheirStart) {
    // Forward steps pair indicators from the start of a run; backward steps agree, so an
    // odd run ends in a lone indicator and every flag stays whole.
    for (int run = 1; run <= 9; ++run) {
        std::string text = "x";
        for (int i = 0; i < run; ++i) text += RI;
        text += "y";
        const int32_t count = run + 2;
        std::vector<int32_t> forward = {0};
        for (int32_t o = 0; o < count;) forward.push_back(o = ZTClusterOffset(text, o, 1));
        std::vector<int32_t> backward = {count};
        for (int32_t o = count; o > 0;)
            backward.insert(backward.begin(), o = ZTClusterOffset(text, o, -1));
        EXPECT_EQ(forward, backward) << "run of " << run;
        // One stop per pair; the lone indicator of an odd run is a stop of its own.
        EXPECT_EQ(int(forward.size()), 3 + (run + 1) / 2) << "run of " << run;
    }
}

TEST(EmojiCluster, BackwardSearchLooksAtMostThirteenCodePoints) {
    // A joined sequence longer than the window: from its end the search no longer
    // reaches its start and finds the nearest start inside the window.
    std::string longSequence = Grin;
    for (int i = 0; i < 7; ++i) longSequence += "\u200D" + Grin; // 15 code points
    EXPECT_EQ(ZTClusterOffset(longSequence, 15, -1), 2);
    std::string shortSequence = Grin;
    for (int i = 0; i < 6; ++i) shortSequence += "\u200D" + Grin; // 13 code points
    EXPECT_EQ(ZTClusterOffset(shortSequence, 13, -1), 0);
}

TEST(EmojiCluster, OffsetAgreesWithTheClusterLengthsOnMixedText) {
    const std::string text =
        "Hi " + Grin + " " + DE + DE + RI + Tech + Keycap1 + "\u2764\uFE0F!" + Family;
    // Walk forward with lengths in bytes, and check both directions stop at the same offsets.
    std::vector<int32_t> stops = {0};
    int64_t p = 1;
    int32_t offset = 0;
    while (p <= int64_t(text.size())) {
        const int32_t len = ZTEmojiClusterLen(text, p);
        const int64_t next = len > 0 ? p + len : p + ZTUTF8SeqLen(uint8_t(text[size_t(p - 1)]));
        offset += int32_t(ZTUTF8Length(text.substr(size_t(p - 1), size_t(next - p))));
        stops.push_back(offset);
        p = next;
    }
    for (size_t i = 0; i + 1 < stops.size(); ++i) {
        EXPECT_EQ(ZTClusterOffset(text, stops[i], 1), stops[i + 1]) << i;
        EXPECT_EQ(ZTClusterOffset(text, stops[i + 1], -1), stops[i]) << i;
    }
}

TEST(EmojiMatch, Emoticons) {
    struct Case {
        const char* Before;
        bool Typed;
        int32_t Len; // 0: no match
        std::string Emoji;
    };
    const Case cases[] = {
        {"x :)", true, 2, "\U0001F642"},
        {"x:)", false, 0, ""},
        {"x:)", true, 0, ""}, // no boundary before it
        {"(:)", true, 2, "\U0001F642"},
        {"[;)", true, 2, "\U0001F609"},
        {"\":(", true, 2, "\U0001F641"},
        {":)", true, 2, "\U0001F642"}, // at the start of the text
        {"hi :-D", false, 3, "\U0001F600"},
        {"hi :-D", true, 0, ""},
        {"hi :D", false, 2, "\U0001F600"},
        {"lol xD", false, 2, "\U0001F606"},
        {"a >:(", true, 3, "\U0001F620"}, // longer emoticon first
        {"a>:(", true, 0, ""},            // ">:(" has no boundary, ":(" neither
        {"a </3", true, 3, "\U0001F494"},
        {"a <3", true, 2, "\u2764\uFE0F"},
        {"O:)", true, 3, "\U0001F607"},
        {"\u00A0:|", true, 2, "\U0001F610"}, // any Unicode whitespace is a boundary
        {"", true, 0, ""},
        {")", true, 0, ""},
    };
    for (const Case& c : cases) {
        int32_t len = -1;
        std::string emoji = "stale";
        EXPECT_EQ(ZTMatchEmoticon(c.Before, c.Typed, len, emoji), c.Len > 0) << c.Before;
        EXPECT_EQ(len, c.Len) << c.Before;
        EXPECT_EQ(emoji, c.Emoji) << c.Before;
    }
}

TEST(EmojiMatch, Shortcodes) {
    const std::string name40 = "abcdefghij_abcdefghij_abcdefghij_abcdefg"; // 40 bytes
    ASSERT_EQ(name40.size(), 40u);
    struct Case {
        std::string Before;
        int32_t Len;
        std::string Emoji;
    };
    const Case cases[] = {
        {"see :smile:", 7, "\U0001F604"},
        {":smile:", 7, "\U0001F604"},
        {"x:smile:", 0, ""}, // no boundary
        {"(:+1:", 4, "\U0001F44D"},
        {"ok :-1:", 4, "\U0001F44E"},
        {":SMILE:", 7, "\U0001F604"},
        {"::", 0, ""},
        {":::", 0, ""}, // no name between the colons
        {":nope:", 0, ""},
        {":smile", 0, ""},
        {"smile:", 0, ""},
        {":sm ile:", 0, ""},
        {":" + name40 + ":", 0, ""}, // 40 name bytes but no such entry
        {":x" + name40 + ":", 0, ""},
    };
    for (const Case& c : cases) {
        int32_t len = -1;
        std::string emoji = "stale";
        EXPECT_EQ(ZTMatchShortcode(c.Before, len, emoji), c.Len > 0) << c.Before;
        EXPECT_EQ(len, c.Len) << c.Before;
        EXPECT_EQ(emoji, c.Emoji) << c.Before;
    }
}

TEST(EmojiMatch, ShortcodeNameLengthLimit) {
    // The longest short code of the catalogue matches; names of 40 and 41 bytes are
    // scanned safely and, naming no entry, match nothing.
    const std::string name = "stuck_out_tongue_closed_eyes";
    int32_t len = 0;
    std::string emoji;
    EXPECT_TRUE(ZTMatchShortcode("x :" + name + ":", len, emoji));
    EXPECT_EQ(len, 30);
    EXPECT_EQ(emoji, "\U0001F61D");
    for (size_t n : {40u, 41u, 200u}) {
        EXPECT_FALSE(ZTMatchShortcode(":" + std::string(n, 'a') + ":", len, emoji)) << n;
        EXPECT_EQ(len, 0);
    }
}

TEST(EmojiCluster, RandomTextStepsAgreeBothWays) {
    // Pieces that join into clusters of at most 13 code points, and runs of at most 12
    // regional indicators, so every backward step can see its cluster start.
    const std::vector<std::string> pieces = {"a",
                                             " ",
                                             "\u00E4",
                                             "\u2764",
                                             "\u2764\uFE0F",
                                             Grin,
                                             DE,
                                             RI,
                                             Tech,
                                             Thumb,
                                             Keycap1,
                                             "\uFE0F",
                                             "\U0001F3FD",
                                             "1",
                                             "#",
                                             "\u00A9\uFE0F",
                                             "\x80",
                                             "\xF0\x9F",
                                             Family,
                                             "\U0001F3F4\U000E0067\U000E0062\U000E007F"};
    const unsigned seed = unsigned(testing::UnitTest::GetInstance()->random_seed());
    std::mt19937 random(seed);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const int count = int(random() % 7);
        for (int i = 0; i < count; ++i) text += pieces[random() % pieces.size()];
        const int32_t n = int32_t(ZTUTF8Length(text));
        std::vector<int32_t> forward = {0};
        for (int32_t o = 0; o < n;) {
            const int32_t next = ZTClusterOffset(text, o, 1);
            ASSERT_GT(next, o) << "seed " << seed;
            forward.push_back(o = next);
        }
        ASSERT_EQ(forward.back(), n) << "seed " << seed;
        std::vector<int32_t> backward = {n};
        for (int32_t o = n; o > 0;)
            backward.insert(backward.begin(), o = ZTClusterOffset(text, o, -1));
        ASSERT_EQ(forward, backward) << "seed " << seed << " round " << round;
    }
}
