/*
 * Applies the same random inserts, extractions and erasures to a TZTGapVector and a deque and
 * checks that both hold the same elements.
 */
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <random>

#include "model/ztgapvector.h"

// Random inserts and removals at random places behave as on a plain sequence.
TEST(GapVector, MatchesAPlainSequence) {
    // A fixed seed replays the same steps on every run.
    std::mt19937 rng(5);
    TZTGapVector<std::unique_ptr<int>> gap;
    std::deque<int> plain;
    for (int step = 0; step < 20000; ++step) {
        const size_t at = plain.empty() ? 0 : rng() % (plain.size() + 1);
        const int op = int(rng() % 10);
        // An empty sequence always inserts, so removal never meets an empty one.
        if (op < 6 || plain.empty()) {
            gap.insert(at, std::make_unique<int>(step));
            plain.insert(plain.begin() + long(at), step);
        } else {
            const size_t i = std::min(at, plain.size() - 1);
            if (op < 8) {
                EXPECT_EQ(*gap.extract(i), plain[i]);
            } else {
                gap.erase(i);
            }
            plain.erase(plain.begin() + long(i));
        }
        ASSERT_EQ(gap.size(), plain.size());
        // Comparing all elements only every 97th step keeps the 20000 steps cheap; the size is
        // checked every step.
        if (step % 97 == 0) {
            for (size_t i = 0; i < plain.size(); ++i) ASSERT_EQ(*gap[i], plain[i]) << step;
        }
    }
    EXPECT_THROW(gap.at(plain.size()), std::out_of_range);
    gap.clear();
    EXPECT_TRUE(gap.empty());
}
