// A layout made piece by piece (estimated heights, the viewed blocks first, the rest
// in slices, queries on blocks not yet laid out, edits in between, layouts released
// away from the view) ends exactly as a full build, and the blocks around the view are
// exact before it ends.
#include <gtest/gtest.h>

#include "ztlayout_random.h"

namespace {

void Replace(TZTRandom& ARng, TZTDocument& ADoc, TZTLayout& ALayout) {
    const int32_t first = ZTUniform(ARng, 0, ADoc.Count());
    const int32_t oldCount = ZTUniform(ARng, 0, std::min(3, ADoc.Count() - first));
    TZTDocument fresh;
    ZTRandomDocument(ARng, fresh, DocOptions(ARng, 3));
    const int32_t newCount = fresh.Count();
    for (int32_t i = 0; i < oldCount; ++i) ADoc.DeleteBlock(first);
    for (int32_t i = 0; i < newCount; ++i) ADoc.InsertBlockObject(first + i, fresh.ExtractBlock(0));
    ALayout.Rebuild(first, oldCount, newCount);
}

// The laid-out blocks around ABlock stand where a full build puts them, relative to it.
void ExpectExactAround(const TZTLayout& ALazy, const TZTLayout& AFull, int32_t ABlock) {
    int32_t lo = ABlock, hi = ABlock;
    while (lo > 0 && !ALazy.IsPending(lo - 1)) --lo;
    while (hi + 1 < ALazy.Count() && !ALazy.IsPending(hi + 1)) ++hi;
    const int32_t top = ALazy.Blocks(ABlock).Top;
    const int32_t fullTop = AFull.Blocks(ABlock).Top;
    for (int32_t i = lo; i <= hi; ++i) {
        ASSERT_EQ(ALazy.Blocks(i).Top - top, AFull.Blocks(i).Top - fullTop) << "block " << i;
        ASSERT_EQ(ALazy.Blocks(i).Height, AFull.Blocks(i).Height) << "block " << i;
    }
}

class LazyLayoutProperty : public ::testing::TestWithParam<uint32_t> {};

TEST_P(LazyLayoutProperty, BackgroundLayoutWithEditsAndScrollsMatchesFullBuild) {
    SCOPED_TRACE("seed " + std::to_string(GetParam()));
    TRandomCase t(GetParam(), 40);
    TZTRandom& rng = t.Rng;
    TZTLayout& lazy = t.Layout;
    lazy.BuildLazy(&t.Doc, t.Settings.Width);
    const auto fullBuild = [&](TZTLayout& AFull) {
        Configure(AFull, t.Metrics, t.Settings);
        AFull.Build(&t.Doc, t.Settings.Width);
    };
    for (int step = 0; step < 30 && t.Doc.Count() > 0; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        const int32_t block = ZTUniform(rng, 0, t.Doc.Count() - 1);
        switch (ZTUniform(rng, 0, 4)) {
        case 0:
            Replace(rng, t.Doc, lazy);
            break;
        case 1: { // the user scrolls to a block: the screens around it become exact
            lazy.EnsureAround(block, ZTUniform(rng, 0, 400), ZTUniform(rng, 0, 400));
            TZTLayout full;
            fullBuild(full);
            ExpectExactAround(lazy, full, block);
            break;
        }
        case 2: { // a slice of a few blocks
            int32_t budget = ZTUniform(rng, 1, 5);
            lazy.LayoutSlice([&] { return --budget <= 0; });
            break;
        }
        case 3: { // layouts away from a window are dropped; heights and places stay
            const int32_t total = lazy.TotalHeight();
            const int32_t last = std::min(block + ZTUniform(rng, 0, 3), lazy.Count() - 1);
            lazy.ReleaseUnless([&](int32_t AIndex) { return AIndex >= block && AIndex <= last; });
            ASSERT_LE(lazy.HeldCount(), last - block + 1);
            ASSERT_EQ(lazy.TotalHeight(), total);
            break;
        }
        default: { // a query on one block lays out that block alone, exactly
            TZTLayout full;
            fullBuild(full);
            const TZTBlockLayout& b = lazy.Blocks(block);
            ASSERT_EQ(b.Height, full.Blocks(block).Height);
            ASSERT_FALSE(lazy.IsPending(block));
        }
        }
    }
    while (lazy.LayoutSlice([] { return false; })) {}
    ASSERT_TRUE(lazy.Complete());
    for (int32_t i = 0; i < lazy.Count(); ++i) ASSERT_FALSE(lazy.IsPending(i)) << i;
    TZTLayout full;
    fullBuild(full);
    ASSERT_EQ(ZTLayoutDifference(lazy, full), "");
    // Released all, every block comes back as it was, and the layout holds it again.
    lazy.ReleaseUnless([](int32_t) { return false; });
    ASSERT_EQ(lazy.HeldCount(), 0);
    ASSERT_TRUE(lazy.Complete());
    ASSERT_EQ(ZTLayoutDifference(lazy, full), "");
    ASSERT_EQ(lazy.HeldCount(), lazy.Count());
    ASSERT_TRUE(lazy.Complete());
}

INSTANTIATE_TEST_SUITE_P(Seeds, LazyLayoutProperty, ::testing::ValuesIn(ZTTestSeeds(100)));

TEST(LazyLayout, EstimatesCoverTheDocumentBeforeAnythingIsLaidOut) {
    const TZTFakeMetrics metrics;
    TZTDocument doc;
    for (int i = 0; i < 50; ++i) doc.AddBlock(mbParagraph).Runs.AddText("Wort für Wort", {}, "");
    TZTLayout layout;
    layout.SetMetrics(&metrics);
    layout.BuildLazy(&doc, 300);
    EXPECT_FALSE(layout.Complete());
    EXPECT_TRUE(layout.IsPending(49));
    // The estimate of short one-line paragraphs is their real height.
    TZTLayout full;
    full.SetMetrics(&metrics);
    full.Build(&doc, 300);
    EXPECT_EQ(layout.TotalHeight(), full.TotalHeight());
    EXPECT_EQ(layout.BlockAtY(full.Blocks(30).Top), 30);
}

} // namespace
