/*
 * Checks the random document generators that the property tests rely on. For 300 seeds, in both
 * reader-normal and free mode, each block's runs must be compact, headings must stay at levels 1
 * to 6, blocks without runs must hold none, and reader-normal paragraphs must never be empty. A
 * second test checks that one seed always gives the same document.
 */
#include <gtest/gtest.h>

#include "support/ztdump.h"
#include "support/ztrandomdoc.h"

namespace {

// A compact list has no empty text run and no two neighbours of equal format.
bool IsCompact(const TZTRunList& ARuns) {
    for (int32_t i = 0; i < ARuns.Count(); ++i) {
        if (ARuns[i].Kind == mrText && ARuns[i].Text.empty()) return false;
        // Neighbours of equal format should have been merged into one run.
        if (i > 0 && ARuns[i - 1].SameFormat(ARuns[i])) return false;
    }
    return true;
}

} // namespace

// The generators feed every property test: their documents must keep the model's rules.
TEST(RandomDocument, KeepsTheModelInvariants) {
    for (bool normal : {true, false}) {
        for (uint32_t seed = 1; seed <= 300; ++seed) {
            TZTRandom rng(seed);
            TZTDocument doc;
            ZTRandomDocument(rng, doc, {.MaxBlocks = 12, .ReaderNormal = normal});
            for (int32_t i = 0; i < doc.Count(); ++i) {
                const TZTBlock& b = doc.Blocks(i);
                SCOPED_TRACE("seed " + std::to_string(seed) + ": " + ZTDumpBlock(b));
                EXPECT_TRUE(IsCompact(b.Runs));
                if (b.Kind == mbHeading) {
                    EXPECT_GE(b.Level, 1);
                    EXPECT_LE(b.Level, 6);
                }
                if (!b.HasRuns()) {
                    EXPECT_EQ(b.Runs.Count(), 0);
                }
                // Only the reader-normal mode is held to non-empty paragraphs.
                if (normal && b.Kind == mbParagraph) {
                    EXPECT_GT(b.Runs.Count(), 0);
                }
            }
        }
    }
}

// Two generators with the same seed must give identical dumps.
TEST(RandomDocument, SameSeedSameDocument) {
    TZTRandom a(7), b(7);
    TZTDocument da, db;
    ZTRandomDocument(a, da);
    ZTRandomDocument(b, db);
    EXPECT_EQ(ZTDumpDocument(da), ZTDumpDocument(db));
    TZTRandom c(7);
    EXPECT_EQ(ZTRandomMarkdown(c, 20).empty(), false);
}
