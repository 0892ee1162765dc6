// The block copy that follows a document: after any mix of reported changes and
// refreshes in slices, the copy writes the same Markdown as the document.
#include <gtest/gtest.h>

#include "model/ztblockpack.h"
#include "model/ztblocksnapshot.h"
#include "model/ztwriter.h"
#include "support/ztrandomdoc.h"

namespace {

std::string Written(TZTBlockSnapshot& ASnapshot) {
    const TZTLentBlocks lent = ASnapshot.Lend();
    std::string text = ZTWriteMarkdown(TZTLentSource(lent));
    ASnapshot.Return();
    return text;
}

// The same written in pieces of at least APieceBytes (the journal's way), joined.
std::string WrittenInPieces(TZTBlockSnapshot& ASnapshot, size_t APieceBytes) {
    const TZTLentBlocks lent = ASnapshot.Lend();
    std::string text;
    size_t lastPiece = APieceBytes;
    ZTWriteMarkdown(TZTLentSource(lent), APieceBytes, [&](std::string_view APiece) {
        EXPECT_GE(lastPiece, APieceBytes) << "only the last piece may be short";
        EXPECT_FALSE(APiece.empty());
        lastPiece = APiece.size();
        text += APiece;
    });
    ASnapshot.Return();
    return text;
}

std::string PlainText(std::string_view ABlock) {
    return ZTUnpackBlock(ABlock)->Runs.PlainText();
}

// Replaces blocks AFirst .. AFirst + AOld - 1 of ADoc by ANew random paragraphs and
// reports it; a replacement of equal count also edits blocks in place.
void RandomChange(TZTRandom& R, TZTDocument& ADoc, TZTBlockSnapshot& ASnapshot) {
    const int32_t first = ZTUniform(R, 0, ADoc.Count());
    const int32_t oldCount = ZTUniform(R, 0, std::min(3, ADoc.Count() - first));
    const int32_t newCount = ZTUniform(R, 0, 3);
    const int32_t common = std::min(oldCount, newCount);
    for (int32_t i = first; i < first + common; ++i)
        ADoc.Blocks(i).Runs.AddText("+" + std::to_string(ZTUniform(R, 0, 999)), {}, {});
    for (int32_t i = common; i < oldCount; ++i) ADoc.DeleteBlock(first + common);
    for (int32_t i = common; i < newCount; ++i)
        ADoc.InsertBlock(first + i, mbParagraph)
            .Runs.AddText("neu " + std::to_string(ZTUniform(R, 0, 999)), {}, {});
    ASnapshot.Changed(first, oldCount, newCount);
}

class BlockSnapshotTest : public ::testing::TestWithParam<uint32_t> {};

} // namespace

TEST_P(BlockSnapshotTest, FollowsChangesBetweenSlices) {
    TZTRandom R(GetParam());
    TZTDocument doc;
    ZTRandomDocument(R, doc, {.MaxBlocks = 20});
    TZTBlockSnapshot snapshot;
    snapshot.Reset(doc.Count());
    for (int step = 0; step < 60; ++step) {
        if (ZTUniform(R, 0, 2) > 0) RandomChange(R, doc, snapshot);
        // A zero budget copies one block a call: changes land between the slices.
        if (!snapshot.Refresh(doc, std::chrono::nanoseconds(ZTUniform(R, 0, 1) ? 0 : 1000000)))
            continue;
        const std::string expected = ZTWriteMarkdown(doc);
        ASSERT_EQ(Written(snapshot), expected) << "seed " << GetParam();
        ASSERT_EQ(WrittenInPieces(snapshot, size_t(ZTUniform(R, 0, 64))), expected)
            << "seed " << GetParam();
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, BlockSnapshotTest, ::testing::ValuesIn(ZTTestSeeds(100)));

// While a list is lent, changed and removed blocks stay alive and unchanged for it;
// unchanged blocks are not copied again.
TEST(BlockSnapshot, LentListStaysValidThroughChanges) {
    TZTDocument doc;
    for (int i = 0; i < 4; ++i) doc.AddBlock(mbParagraph).Runs.AddText(std::to_string(i), {}, {});
    TZTBlockSnapshot snapshot;
    snapshot.Reset(doc.Count());
    ASSERT_TRUE(snapshot.Refresh(doc, std::chrono::seconds(1)));
    const TZTLentBlocks before = snapshot.Lend();
    doc.Blocks(2).Runs.AddText("x", {}, {});
    snapshot.Changed(2, 1, 1);
    doc.DeleteBlock(3);
    snapshot.Changed(3, 1, 0);
    snapshot.Reset(doc.Count());
    ASSERT_TRUE(snapshot.Refresh(doc, std::chrono::seconds(1)));
    EXPECT_EQ(PlainText(before[2]), "2");
    EXPECT_EQ(PlainText(before[3]), "3");
    snapshot.Return();
    doc.Blocks(0).Runs.AddText("y", {}, {});
    snapshot.Changed(0, 1, 1);
    ASSERT_TRUE(snapshot.Refresh(doc, std::chrono::seconds(1)));
    const TZTLentBlocks after = snapshot.Lend();
    EXPECT_EQ(PlainText(after[0]), "0y");
    EXPECT_EQ(PlainText(after[2]), "2x");
    snapshot.Return();
}

// A change that was not reported shows as a different block count: the copy starts over
// instead of writing the wrong blocks.
TEST(BlockSnapshot, CountMismatchStartsOver) {
    TZTDocument doc;
    doc.AddBlock(mbParagraph).Runs.AddText("a", {}, {});
    TZTBlockSnapshot snapshot;
    snapshot.Reset(1);
    ASSERT_TRUE(snapshot.Refresh(doc, std::chrono::seconds(1)));
    doc.AddBlock(mbParagraph).Runs.AddText("b", {}, {});
    ASSERT_TRUE(snapshot.Refresh(doc, std::chrono::seconds(1)));
    EXPECT_EQ(Written(snapshot), "a\n\nb");
}
