/*
 * A seeded random test of ZTPackSpellMarks and ZTUnpackSpellMarks, plus the checker's Store and
 * Cached compared with a plain map. RandomMarks mostly builds marks the way the checker finds
 * them, and sometimes uses arbitrary values including the int32 extremes. 24 seeds each run 200
 * steps.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <unordered_map>

#include "assist/ztspellcheck.h"
#include "assist/ztspellmarkpack.h"
#include "support/ztrandomdoc.h"

namespace {

constexpr int32_t CMin = std::numeric_limits<int32_t>::min();
constexpr int32_t CMax = std::numeric_limits<int32_t>::max();

// Marks as the checker finds them (cells rising, words left to right, short gaps) or,
// now and then, any values at all, extremes included.
TZTSpellMarks RandomMarks(TZTRandom& ARng) {
    TZTSpellMarks marks;
    // One list in four is wild.
    const bool wild = ZTUniform(ARng, 0, 3) == 0;
    // A list holds up to 8 marks half the time and up to 300 otherwise.
    const int32_t count = ZTUniform(ARng, 0, ZTUniform(ARng, 0, 1) ? 8 : 300);
    int32_t cell = 0, end = 0;
    for (int32_t i = 0; i < count; ++i) {
        TZTSpellMark m;
        if (wild) {
            constexpr int32_t CExtremes[] = {CMin, CMin + 1, -1, 0, 1, CMax - 1, CMax};
            const auto any = [&] {
                return ZTUniform(ARng, 0, 2) == 0 ? ZTPick(ARng, CExtremes)
                                                  : ZTUniform(ARng, CMin, CMax);
            };
            m = {any(), any(), any()};
        } else {
            // About one mark in ten moves to a later cell and starts again from offset 0.
            if (ZTUniform(ARng, 0, 9) == 0) {
                cell += ZTUniform(ARng, 1, 40);
                end = 0;
            }
            // The next word starts 1 to 20 positions after the previous end, or up to 100,000, and
            // is 1 to 15 long, or up to 5,000.
            m = {cell, end + ZTUniform(ARng, 1, ZTUniform(ARng, 0, 1) ? 20 : 100000),
                 ZTUniform(ARng, 1, ZTUniform(ARng, 0, 1) ? 15 : 5000)};
            end = m.Offset + m.Length;
        }
        marks.push_back(m);
    }
    return marks;
}

class SpellMarkPackSeeds : public ::testing::TestWithParam<uint32_t> {};

// Packing gives back exactly the marks, and the checker hands out what was stored,
// against a plain map of mark vectors.
TEST_P(SpellMarkPackSeeds, PackedMarksComeBackExactly) {
    TZTRandom rng(GetParam());
    TZTSpellChecker checker;
    std::unordered_map<uint64_t, TZTSpellMarks> plain;
    // unpacked starts out non-empty, so unpacking must replace its contents rather than append to
    // them.
    TZTSpellMarks unpacked = {{7, 7, 7}};
    for (int step = 0; step < 200; ++step) {
        const uint64_t key = uint64_t(ZTUniform(rng, 0, 40));
        const TZTSpellMarks marks = RandomMarks(rng);
        ZTUnpackSpellMarks(ZTPackSpellMarks(marks), unpacked);
        ASSERT_EQ(unpacked, marks) << "step " << step;
        if (ZTUniform(rng, 0, 1)) {
            // Store returns the marks it holds. Storing under a key already in use replaces the
            // old marks, just as the map does.
            ASSERT_EQ(checker.Store(key, marks), marks);
            plain[key] = marks;
        }
        const uint64_t asked = uint64_t(ZTUniform(rng, 0, 40));
        const TZTSpellMarks* cached = checker.Cached(asked);
        const auto it = plain.find(asked);
        ASSERT_EQ(cached != nullptr, it != plain.end()) << "step " << step;
        if (cached) {
            ASSERT_EQ(*cached, it->second) << "step " << step;
        }
    }
    // The cache count must equal the number of distinct keys stored.
    EXPECT_EQ(checker.CachedCount(), plain.size());
}

INSTANTIATE_TEST_SUITE_P(SpellMarkPack, SpellMarkPackSeeds, ::testing::ValuesIn(ZTTestSeeds(24)));

TEST(SpellMarkPack, WordsCloseTogetherTakeThreeBytesEach) {
    TZTSpellMarks marks;
    // Offsets 1, 11, 21 and so on with length 8 leave a gap of 2 after each mark. That packs to 3
    // bytes per mark, 300 in all, and no marks pack to nothing.
    for (int32_t i = 0; i < 100; ++i) marks.push_back({0, i * 10 + 1, 8});
    EXPECT_EQ(ZTPackSpellMarks(marks).size(), 300u);
    EXPECT_TRUE(ZTPackSpellMarks({}).empty());
}

} // namespace
