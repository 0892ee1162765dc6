// Packed blocks: every field comes back, whatever it holds, and broken bytes never
// crash the unpacking.
#include <gtest/gtest.h>

#include <climits>

#include "model/ztblockpack.h"
#include "support/ztdump.h"
#include "support/ztrandomdoc.h"

namespace {

// The same block field by field: its dump, and its packed bytes, which hold the
// fields the dump leaves out (sizes of text runs, a gap's value on a text run, ...).
void ExpectRoundTrip(const TZTBlock& ABlock) {
    const std::string packed = ZTPackBlock(ABlock);
    const std::unique_ptr<TZTBlock> back = ZTUnpackBlock(packed);
    EXPECT_EQ(ZTDumpBlock(*back), ZTDumpBlock(ABlock));
    EXPECT_EQ(ZTPackBlock(*back), packed);
}

TZTRun& AddOddRun(TZTRunList& ARuns, TZTRunKind AKind, int32_t AValue) {
    TZTRun& run = ARuns.Add(std::make_unique<TZTRun>(AKind, std::string("a\0\n\xFF\xC3\xA4", 6),
                                                     TZTInlineStyles{misBold, misCode}, "u"));
    run.Value = std::string(300, 'v');
    run.Width = AValue;
    run.Height = ~AValue;
    run.Required = true;
    return run;
}

class BlockPackTest : public ::testing::TestWithParam<uint32_t> {};

} // namespace

// The packing knows every field of runs and blocks; a new field must be packed too
// (model/ztblockpack.cpp), else the recovery journal would lose it.
TEST(BlockPack, KnowsEveryField) {
    EXPECT_EQ(sizeof(TZTRun), 48u);
    EXPECT_EQ(sizeof(TZTBlock), 104u);
    EXPECT_EQ(sizeof(TZTTableCell), sizeof(TZTRunList));
    EXPECT_EQ(sizeof(TZTTableRow), sizeof(std::vector<std::unique_ptr<TZTTableCell>>));
}

// Values at the edges of their types, and fields a block kind does not use.
TEST(BlockPack, OddValuesComeBack) {
    for (const int32_t value : {0, 1, -1, 63, 64, -64, -65, 127, 128, INT32_MAX, INT32_MIN}) {
        for (const TZTBlockKind kind : {mbParagraph, mbTable, mbCodeBlock, mbRule}) {
            TZTBlock block(kind);
            block.Level = value;
            block.Number = ~value;
            block.Ordered = true;
            block.Joined = true;
            block.Align = maRight;
            block.Code = std::string(200, 'c') + "\n\t";
            block.Lang = "py";
            block.Aligns = {maCenter, maNone, maLeft};
            for (const TZTRunKind run : {mrText, mrImage, mrBreak, mrField, mrGap})
                AddOddRun(block.Runs, run, value);
            block.AddRow();
            TZTTableRow& row = block.AddRow();
            row.Cells.push_back(std::make_unique<TZTTableCell>());
            row.Cells.push_back(std::make_unique<TZTTableCell>());
            AddOddRun(row.Cells.back()->Runs, mrGap, value);
            SCOPED_TRACE(std::to_string(value) + " kind " + std::to_string(kind));
            ExpectRoundTrip(block);
        }
    }
}

TEST_P(BlockPackTest, RandomBlocksComeBack) {
    TZTRandom R(GetParam());
    TZTDocument doc;
    ZTRandomDocument(R, doc, {.MaxBlocks = 30, .ReaderNormal = ZTUniform(R, 0, 1) == 0});
    for (int32_t i = 0; i < doc.Count(); ++i) {
        SCOPED_TRACE("seed " + std::to_string(GetParam()) + " block " + std::to_string(i));
        ExpectRoundTrip(doc.Blocks(i));
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, BlockPackTest, ::testing::ValuesIn(ZTTestSeeds(100)));

// Cut short or with bytes changed, the bytes still give a block, at once: a count
// read from damaged bytes never reserves more than the bytes could hold.
TEST(BlockPack, DamagedBytesGiveSomeBlock) {
    TZTRandom R(7);
    TZTDocument doc;
    ZTRandomDocument(R, doc, {.MaxBlocks = 20, .ReaderNormal = false});
    for (int32_t i = 0; i < doc.Count(); ++i) {
        const std::string packed = ZTPackBlock(doc.Blocks(i));
        for (size_t cut = 0; cut < packed.size(); ++cut)
            EXPECT_NE(ZTUnpackBlock(std::string_view(packed).substr(0, cut)), nullptr);
        std::string damaged = packed;
        for (int k = 0; k < 20 && !damaged.empty(); ++k)
            damaged[size_t(ZTUniform(R, 0, int32_t(damaged.size()) - 1))] = char(0xFF);
        EXPECT_NE(ZTUnpackBlock(damaged), nullptr);
    }
    EXPECT_NE(ZTUnpackBlock(std::string(64, char(0xFF))), nullptr);
}
