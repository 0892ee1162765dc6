/*
 * Checks the text helpers against fixed examples. Code points are encoded to UTF-8, and malformed
 * bytes are decoded by falling back to the lead byte. Lead bytes give sequence lengths, and code
 * points are sorted into whitespace and punctuation. Text is trimmed, counted and split into
 * words, and percent escapes are decoded and paths encoded. Each test calls the helpers directly
 * and needs no setup, so the tests can run in any order.
 */
#include <gtest/gtest.h>

#include "model/zttext.h"

TEST(Text, EncodeReplacesInvalidCodePoints) {
    // Zero, the first surrogate value and the first value past the Unicode range all encode to the
    // same three-byte sequence, so the encoder never emits an invalid sequence. Valid values take
    // one to four bytes depending on their size.
    EXPECT_EQ(ZTCodePointToUTF8(0), "\xEF\xBF\xBD");
    EXPECT_EQ(ZTCodePointToUTF8(0xD800), "\xEF\xBF\xBD");
    EXPECT_EQ(ZTCodePointToUTF8(0x110000), "\xEF\xBF\xBD");
    EXPECT_EQ(ZTCodePointToUTF8('A'), "A");
    EXPECT_EQ(ZTCodePointToUTF8(0xE4), "\xC3\xA4");
    EXPECT_EQ(ZTCodePointToUTF8(0x20AC), "\xE2\x82\xAC");
    EXPECT_EQ(ZTCodePointToUTF8(0x1F600), "\xF0\x9F\x98\x80");
}

TEST(Text, DecodeFallsBackToTheLeadByte) {
    int len = 0;
    // A two-byte cut of a three-byte sequence returns the lead byte's own value with a step of 1,
    // so a walk goes on at the next byte.
    EXPECT_EQ(ZTCodePointAt("\xE2\x82", 1, len), 0xE2u);
    EXPECT_EQ(len, 1);
    // A lead byte followed by an ordinary ASCII letter is not a sequence either, and again only
    // the lead byte is consumed.
    EXPECT_EQ(ZTCodePointAt("\xC3\x41", 1, len), 0xC3u);
    EXPECT_EQ(len, 1);
    // Positions are 1-based: position 2 is the lead byte after "a", and the two-byte letter is
    // read whole with a step of 2.
    EXPECT_EQ(ZTCodePointAt("a\xC3\xA4", 2, len), 0xE4u);
    EXPECT_EQ(len, 2);
    // Position 0 and any position past the last byte return 0.
    EXPECT_EQ(ZTCodePointAt("abc", 0, len), 0u);
    EXPECT_EQ(ZTCodePointAt("abc", 4, len), 0u);
}

TEST(Text, CodePointBefore) {
    // At the start of the text, even empty text, the code point before reads as a line feed, so
    // the start behaves like the start of a line.
    EXPECT_EQ(ZTCodePointBefore("", 1), 0x0Au);
    EXPECT_EQ(ZTCodePointBefore("abc", 1), 0x0Au);
    EXPECT_EQ(ZTCodePointBefore("a\xC3\xA4", 4), 0xE4u);
    EXPECT_EQ(ZTCodePointBefore("a\xA4", 3), 0xA4u);       // stray continuation byte
    EXPECT_EQ(ZTCodePointBefore("ab", 99), uint32_t('b')); // clamped to the end
}

TEST(Text, SequenceLengths) {
    struct Case {
        uint8_t Byte;
        int Len;
    };
    // Continuation bytes, the overlong leads 0xC0 and 0xC1, and leads above 0xF4 all give length
    // 1, so each such byte is stepped over alone.
    for (Case c : {Case{0x41, 1},
                   {0x80, 1},
                   {0xC0, 1},
                   {0xC1, 1},
                   {0xC2, 2},
                   {0xDF, 2},
                   {0xE0, 3},
                   {0xEF, 3},
                   {0xF0, 4},
                   {0xF4, 4},
                   {0xF5, 1},
                   {0xFF, 1}})
        EXPECT_EQ(ZTUTF8SeqLen(c.Byte), c.Len) << int(c.Byte);
}

TEST(Text, CharacterClasses) {
    // The ideographic space counts as whitespace but the zero-width space does not.
    EXPECT_TRUE(ZTIsWhitespaceCP(0x3000));
    EXPECT_FALSE(ZTIsWhitespaceCP(0x200B));
    EXPECT_TRUE(ZTIsPunctCP('!'));
    // Symbols beyond ASCII such as 0xA7, 0xD7, 0x2014 and 0x1F600 count as punctuation, while
    // letters such as 0xAA, 0xE4 and 0x4E00 and the no-break space 0xA0 do not.
    EXPECT_FALSE(ZTIsPunctCP(0xA0));
    EXPECT_TRUE(ZTIsPunctCP(0xA7));
    EXPECT_FALSE(ZTIsPunctCP(0xAA));
    EXPECT_TRUE(ZTIsPunctCP(0xD7));
    EXPECT_FALSE(ZTIsPunctCP(0xE4));
    EXPECT_TRUE(ZTIsPunctCP(0x1F600));
    EXPECT_TRUE(ZTIsPunctCP(0x2014));
    EXPECT_FALSE(ZTIsPunctCP(0x4E00));
}

TEST(Text, TrimAndCount) {
    // Spaces and tabs are trimmed, but the trailing CR/LF is kept.
    EXPECT_EQ(ZTTrimSpaces(" \t \t"), "");
    EXPECT_EQ(ZTTrimSpaces(" a\r\n"), "a\r\n");
    // The offset takes a count of code points and returns bytes: one code point is the two-byte
    // letter (2), 5 clamps to the whole text (3), and -1 clamps to 0.
    EXPECT_EQ(ZTUTF8Offset("\xC3\xA4"
                           "b",
                           1),
              2);
    EXPECT_EQ(ZTUTF8Offset("\xC3\xA4"
                           "b",
                           5),
              3);
    EXPECT_EQ(ZTUTF8Offset("\xC3\xA4"
                           "b",
                           -1),
              0);
    EXPECT_EQ(ZTUTF8Length("\xC3\xA4"
                           "b"),
              2);
    // Malformed text counts the way ZTCodePointAt steps through it.
    EXPECT_EQ(ZTUTF8Length("\xA4\xA4x"), 3);
    EXPECT_EQ(ZTUTF8Offset("\xA4\xA4x", 2), 2);
    // A cut sequence counts each of its bytes, so the two bytes make 2.
    EXPECT_EQ(ZTUTF8Length("\xE2\x82"), 2);
}

TEST(Text, WordBoundaries) {
    // Moving forward from 0 skips "foo" and the spaces and lands at 5, the start of "bar". Moving
    // back from 8 lands at that same start. A position past the end clamps to 3.
    EXPECT_EQ(ZTWordBoundary("foo  bar", 0, 1), 5);
    EXPECT_EQ(ZTWordBoundary("foo  bar", 8, -1), 5);
    EXPECT_EQ(ZTWordBoundary("foo, bar", 3, 1), 5);
    EXPECT_EQ(ZTWordBoundary("foo", 99, 1), 3);
    EXPECT_EQ(ZTWordBoundary("  foo", 2, -1), 0);
    int32_t a = -1, b = -1;
    // A stretch of blanks is its own range: in "a  b" position 1 gives 1..3. Empty text gives
    // 0..0.
    ZTWordRange("a  b", 1, a, b);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 3);
    ZTWordRange("", 0, a, b);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    // Position 9 clamps to the end, and the range found is the punctuation at 2..4.
    ZTWordRange("ab,,", 9, a, b);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 4);
}

TEST(Text, PercentCoding) {
    // An escape that is cut short or not hex stays as written. Only %2f is decoded, and "+" is not
    // turned into a space.
    EXPECT_EQ(ZTUrlDecode("%4"), "%4");
    EXPECT_EQ(ZTUrlDecode("%zz"), "%zz");
    EXPECT_EQ(ZTUrlDecode("a%2fb+"), "a/b+");
    // Spaces, parentheses, "#", "?" and a literal "%" are escaped, while UTF-8 bytes pass through
    // unchanged.
    EXPECT_EQ(ZTUrlEncodePath("My Pic (1).png"), "My%20Pic%20%281%29.png");
    EXPECT_EQ(ZTUrlEncodePath("a%20b"), "a%2520b");
    EXPECT_EQ(ZTUrlEncodePath("Bild #2?.png"), "Bild%20%232%3F.png");
    EXPECT_EQ(ZTUrlEncodePath("\xC3\xA4.png"), "\xC3\xA4.png");
}
