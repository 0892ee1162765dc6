// The inline reader's fast scan for the first byte that is not plain text.
#include <gtest/gtest.h>

#include <string>

#include "model/ztinline_internal.h"
#include "support/ztrandomdoc.h"

namespace {

// The scan's definition, one byte at a time.
size_t FirstSpecial(std::string_view S, size_t AFrom) {
    const std::string_view specials = "\n!&*+<[\\_`{~";
    for (size_t p = AFrom; p < S.size(); ++p) {
        if (specials.find(S[p]) != std::string_view::npos) return p;
        if (S.substr(p, 4) == "http") return p;
    }
    return S.size();
}

} // namespace

// Specials and "http" on both sides of the sixteen-byte steps and at the end.
TEST(PlainScan, Cases) {
    const std::string x15(15, 'x'), x16(16, 'x'), x17(17, 'x');
    const struct {
        std::string Text;
        size_t From;
        size_t Expected;
    } cases[] = {
        {"", 0, 0},
        {"plain text", 0, 10},
        {x15 + "*" + x16, 0, 15},
        {x16 + "*" + x16, 0, 16},
        {x17 + "`" + x16, 0, 17},
        {x15 + "http" + x16, 0, 15},
        {x15 + "htt" + "p", 0, 15},      // the address test ends exactly at the text's end
        {x16 + "htt", 0, 19},            // "htt" at the end starts nothing
        {x15 + "htp http" + x16, 0, 19}, // an "h" alone is plain
        {x16 + "\xc3\xa4~", 0, 18},      // bytes above 0x7F are plain
        {"*" + x16 + "*", 1, 17},
        {x16 + "\n" + x16, 17, 33},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ztinline::SkipPlain(c.Text, c.From), c.Expected) << c.Text;
}

TEST(PlainScan, AgreesWithTheByteScanOnRandomText) {
    const char* pieces[] = {"a", "h", "ht", "http", "ttp", " ", "\t",       "\n",
                            "!", "&", "*",  "+",    "<",   "[", "\\",       "_",
                            "`", "{", "~",  "]",    "#",   "|", "\xc3\xa4", "xxxxxxxx"};
    for (uint32_t seed : ZTTestSeeds(200)) {
        TZTRandom rng(seed);
        std::string text;
        const int32_t count = ZTUniform(rng, 0, 60);
        for (int32_t i = 0; i < count; ++i) {
            // Mostly plain, so that the scan crosses many sixteen-byte steps.
            text += ZTUniform(rng, 0, 3) == 0 ? ZTPick(rng, pieces) : "plainword";
        }
        for (size_t from = 0; from <= text.size(); ++from)
            ASSERT_EQ(ztinline::SkipPlain(text, from), FirstSpecial(text, from))
                << "seed " << seed << " from " << from;
    }
}
