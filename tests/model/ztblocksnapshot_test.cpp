// The snapshot that shares a document's blocks: whatever changes after it was taken
// (announced before it happens), reading it gives the document as it was, block by
// block and as Markdown, read at once, interleaved with the changes, or on a thread
// of its own.
#include <gtest/gtest.h>

#include <thread>

#include "model/ztblocksnapshot.h"
#include "model/ztwriter.h"
#include "support/ztrandomdoc.h"

namespace {

// Replaces blocks AFirst .. AFirst + AOld - 1 of ADoc by ANew random paragraphs; a
// replacement of equal count also edits blocks in place. Blocks are announced before
// they change or go, as the editing core announces them.
void RandomChange(TZTRandom& R, TZTDocument& ADoc, TZTBlockSnapshot& ASnapshot) {
    const int32_t first = ZTUniform(R, 0, ADoc.Count());
    const int32_t oldCount = ZTUniform(R, 0, std::min(3, ADoc.Count() - first));
    const int32_t newCount = ZTUniform(R, 0, 3);
    const int32_t common = std::min(oldCount, newCount);
    // The index is only where the search starts: sometimes a wrong one is given.
    for (int32_t i = first; i < first + oldCount; ++i)
        ASnapshot.BeforeChange(ADoc.Blocks(i),
                               ZTUniform(R, 0, 3) ? i : ZTUniform(R, -2, ADoc.Count() + 2));
    for (int32_t i = first; i < first + common; ++i)
        ADoc.Blocks(i).Runs.AddText("+" + std::to_string(ZTUniform(R, 0, 999)), {}, {});
    for (int32_t i = common; i < oldCount; ++i) ADoc.DeleteBlock(first + common);
    for (int32_t i = common; i < newCount; ++i)
        ADoc.InsertBlock(first + i, mbParagraph)
            .Runs.AddText("neu " + std::to_string(ZTUniform(R, 0, 999)), {}, {});
}

// The Markdown of the blocks read one by one.
std::string WrittenFrom(std::vector<std::unique_ptr<TZTBlock>>& ABlocks) {
    TZTDocument doc;
    for (auto& block : ABlocks) doc.InsertBlockObject(doc.Count(), std::move(block));
    return ZTWriteMarkdown(doc);
}

class BlockSnapshotTest : public ::testing::TestWithParam<uint32_t> {};

} // namespace

// Blocks are read in order at random moments between changes, snapshots taken and
// returned again and again, some given up half read; written in pieces too.
TEST_P(BlockSnapshotTest, ReadsTheDocumentAsTaken) {
    TZTRandom R(GetParam());
    TZTDocument doc;
    ZTRandomDocument(R, doc, {.MaxBlocks = 20});
    TZTBlockSnapshot snapshot;
    for (int round = 0; round < 12; ++round) {
        snapshot.Take(doc);
        const std::string expected = ZTWriteMarkdown(doc);
        std::vector<std::unique_ptr<TZTBlock>> read;
        const bool givenUp = ZTUniform(R, 0, 5) == 0;
        while (int32_t(read.size()) < snapshot.Count()) {
            if (givenUp && ZTUniform(R, 0, 3) == 0) break;
            if (ZTUniform(R, 0, 2) == 0) {
                RandomChange(R, doc, snapshot);
            } else {
                read.push_back(snapshot.Read(int32_t(read.size())));
            }
        }
        if (!givenUp) {
            ASSERT_EQ(WrittenFrom(read), expected) << "seed " << GetParam();
        }
        snapshot.Return();
        // Written whole by the writer in pieces, the journal's way, with changes before.
        snapshot.Take(doc);
        const std::string now = ZTWriteMarkdown(doc);
        for (int i = ZTUniform(R, 0, 4); i > 0; --i) RandomChange(R, doc, snapshot);
        const size_t pieceBytes = size_t(ZTUniform(R, 0, 64));
        std::string pieces;
        size_t lastPiece = pieceBytes;
        ZTWriteMarkdown(TZTSnapshotSource(snapshot), pieceBytes, [&](std::string_view APiece) {
            EXPECT_GE(lastPiece, pieceBytes) << "only the last piece may be short";
            EXPECT_FALSE(APiece.empty());
            lastPiece = APiece.size();
            pieces += APiece;
        });
        snapshot.Return();
        ASSERT_EQ(pieces, now) << "seed " << GetParam();
        for (int i = ZTUniform(R, 0, 3); i > 0; --i) RandomChange(R, doc, snapshot);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, BlockSnapshotTest, ::testing::ValuesIn(ZTTestSeeds(100)));

// A block that changes after it was read, or goes while no snapshot is taken, is not
// copied; an address a new block takes after the old one went is not mistaken for it.
TEST(BlockSnapshot, CopiesOnlyBlocksChangedBeforeTheyAreRead) {
    TZTDocument doc;
    for (int i = 0; i < 4; ++i) doc.AddBlock(mbParagraph).Runs.AddText(std::to_string(i), {}, {});
    TZTBlockSnapshot snapshot;
    snapshot.BeforeChange(doc.Blocks(0), 0); // none taken: nothing to do
    doc.Blocks(0).Runs.AddText("a", {}, {});
    snapshot.Take(doc);
    EXPECT_EQ(snapshot.Read(0)->Runs.PlainText(), "0a");
    snapshot.BeforeChange(doc.Blocks(0), 0);
    doc.Blocks(0).Runs.AddText("b", {}, {});
    snapshot.BeforeChange(doc.Blocks(3), 3);
    doc.DeleteBlock(3);
    TZTBlock& fresh = doc.InsertBlock(3, mbParagraph);
    fresh.Runs.AddText("neu", {}, {});
    snapshot.BeforeChange(fresh, 3);
    snapshot.BeforeChange(doc.Blocks(2), 2);
    snapshot.BeforeChange(doc.Blocks(2), 2);
    doc.Blocks(2).Runs.AddText("c", {}, {});
    EXPECT_EQ(snapshot.Read(1)->Runs.PlainText(), "1");
    EXPECT_EQ(snapshot.Read(2)->Runs.PlainText(), "2");
    EXPECT_EQ(snapshot.Read(3)->Runs.PlainText(), "3");
    EXPECT_THROW(snapshot.Read(2), std::logic_error);
    snapshot.Return();
    snapshot.Take(doc);
    EXPECT_EQ(ZTWriteMarkdown(TZTSnapshotSource(snapshot)), "0ab\n\n1\n\n2c\n\nneu");
    snapshot.Return();
}

// A document replaced as a whole cancels the snapshot: reading fails from then on,
// also for blocks packed before.
TEST(BlockSnapshot, CancelledSnapshotIsNotRead) {
    TZTDocument doc;
    doc.AddBlock(mbParagraph).Runs.AddText("a", {}, {});
    doc.AddBlock(mbParagraph).Runs.AddText("b", {}, {});
    TZTBlockSnapshot snapshot;
    snapshot.Take(doc);
    snapshot.BeforeChange(doc.Blocks(1), 1);
    snapshot.Cancel();
    doc.Clear();
    EXPECT_THROW(snapshot.Read(0), TZTSnapshotCancelled);
    EXPECT_THROW(snapshot.Read(1), TZTSnapshotCancelled);
    snapshot.Return();
    doc.AddBlock(mbParagraph).Runs.AddText("c", {}, {});
    snapshot.Take(doc);
    EXPECT_EQ(snapshot.Read(0)->Runs.PlainText(), "c");
    snapshot.Return();
}

// The reader on a thread of its own while the document changes under it (run under
// the sanitizers, this is where a block read while it changes would show).
TEST(BlockSnapshot, ReaderThreadSeesTheDocumentAsTaken) {
    TZTRandom R(7);
    TZTDocument doc;
    for (int i = 0; i < 2000; ++i)
        doc.AddBlock(mbParagraph).Runs.AddText("Absatz " + std::to_string(i), {}, {});
    TZTBlockSnapshot snapshot;
    for (int round = 0; round < 5; ++round) {
        snapshot.Take(doc);
        const std::string expected = ZTWriteMarkdown(doc);
        std::string written;
        std::thread reader([&] { written = ZTWriteMarkdown(TZTSnapshotSource(snapshot)); });
        for (int i = 0; i < 300; ++i) RandomChange(R, doc, snapshot);
        reader.join();
        snapshot.Return();
        ASSERT_EQ(written, expected) << "round " << round;
    }
}
