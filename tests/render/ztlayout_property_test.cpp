// Properties over random documents: a partial rebuild gives exactly the layout
// of a full build, and every caret position survives PosToPoint → PointToPos.
#include <array>
#include <gtest/gtest.h>

#include "ztlayout_random.h"

namespace {

// Each parameter is a seed from which TRandomCase draws the document, the settings and, in the
// rebuild test, every edit, so one seed replays one failure.
class LayoutProperty : public ::testing::TestWithParam<uint32_t> {};

TEST_P(LayoutProperty, PartialRebuildMatchesFullBuild) {
    SCOPED_TRACE("seed " + std::to_string(GetParam()));
    // The layout built in the constructor is edited in place for all 25 steps, so a drift left by
    // one partial rebuild is carried into the next comparison instead of being reset.
    TRandomCase t(GetParam(), 25);
    TZTRandom& rng = t.Rng;
    TZTDocument& doc = t.Doc;
    TZTLayout& partial = t.Layout;
    for (int step = 0; step < 25; ++step) {
        // first may equal Count, and the edit then appends at the end; oldCount is capped both at
        // 3 and at the blocks left after first, which is 0 in that case.
        const int32_t first = ZTUniform(rng, 0, doc.Count());
        const int32_t oldCount = ZTUniform(rng, 0, std::min(3, doc.Count() - first));
        TZTDocument fresh;
        // The replacement blocks come from a separate small random document, so the block count
        // can grow or shrink with each edit.
        ZTRandomDocument(rng, fresh, DocOptions(rng, 3));
        const int32_t newCount = fresh.Count();
        // Deleting at the same index removes oldCount consecutive blocks, and taking block 0 of
        // fresh each time moves its blocks over in their order.
        for (int32_t i = 0; i < oldCount; ++i) doc.DeleteBlock(first);
        for (int32_t i = 0; i < newCount; ++i)
            doc.InsertBlockObject(first + i, fresh.ExtractBlock(0));
        // Only the replaced range is named: oldCount blocks at first became newCount blocks, and
        // the result must still equal a full build.
        partial.Rebuild(first, oldCount, newCount);

        // The reference gets the same metrics, settings and width but is built from scratch;
        // ZTLayoutDifference yields an empty string only when the two layouts agree.
        TZTLayout full;
        Configure(full, t.Metrics, t.Settings);
        full.Build(&doc, t.Settings.Width);
        ASSERT_EQ(ZTLayoutDifference(partial, full), "")
            << "step " << step << ": " << first << " " << oldCount << " -> " << newCount;
    }
}

TEST_P(LayoutProperty, PointToPosInvertsPosToPoint) {
    SCOPED_TRACE("seed " + std::to_string(GetParam()));
    const TRandomCase t(GetParam(), 12);
    const TZTLayout& layout = t.Layout;
    const int32_t margin = layout.Params().Margin;
    for (int32_t bi = 0; bi < layout.Count(); ++bi) {
        const TZTBlockLayout& b = layout.Blocks(bi);
        for (int32_t ci = 0; ci < int32_t(b.Containers.size()); ++ci) {
            const TZTContainer& c = *b.Containers[size_t(ci)];
            // off runs up to CharCount inclusive, so the caret after the last character is tested
            // too.
            for (int32_t off = 0; off <= c.CharCount; ++off) {
                const TZTLine& line = c.Lines[size_t(layout.FindLineIndex(c, off))];
                // Inside hanging spaces every offset shows at the line end.
                if (off > line.CaretEnd && off < line.CharStart + line.CharCount) continue;
                const TZTPos pos = ZTPos(bi, ci, off);
                int32_t x = 0, y = 0, h = 0;
                ASSERT_TRUE(layout.PosToPoint(pos, x, y, h));
                // Text overflowing a squeezed cell reaches into the next column.
                if (b.ColCount > 0 && c.Col + 1 < b.ColCount &&
                    x - margin >= b.ColX[size_t(c.Col + 1)])
                    continue;
                // The round trip must give back the same block, cell and offset, not merely an
                // equivalent spot.
                ASSERT_EQ(layout.PointToPos(x, y), pos)
                    << "block " << bi << " cell " << ci << " offset " << off;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, LayoutProperty, ::testing::ValuesIn(ZTTestSeeds(200)));

// Each range is wrong for a one-block layout whose document has grown to three blocks: {0,0,1}
// names one insert where two were made, {-1,0,2} starts before the first block, {5,0,2} past the
// last, and {0,2,4} removes two from a layout of one.
TEST(LayoutRebuild, RangeThatDoesNotFitFallsBackToAFullBuild) {
    const TZTFakeMetrics metrics;
    for (const auto& range : {std::array<int32_t, 3>{0, 0, 1}, {-1, 0, 2}, {5, 0, 2}, {0, 2, 4}}) {
        TZTDocument doc;
        doc.AddBlock(mbParagraph).Runs.AddText("a", {}, "");
        TZTLayout layout;
        layout.SetMetrics(&metrics);
        layout.Build(&doc, 200);
        // The rules are added after Build, so the layout is stale and only the range passed to
        // Rebuild describes the change.
        doc.AddBlock(mbRule);
        doc.AddBlock(mbRule);
        layout.Rebuild(range[0], range[1], range[2]);
        TZTLayout full;
        full.SetMetrics(&metrics);
        full.Build(&doc, 200);
        EXPECT_EQ(ZTLayoutDifference(layout, full), "") << range[0] << " " << range[1];
    }
}

} // namespace
