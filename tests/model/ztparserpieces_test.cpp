// The reader in pieces gives the blocks of the whole read, numbered alike, however
// the pieces fall: random texts long enough for several pieces, and lists that run
// across the places where a piece ends.
#include <gtest/gtest.h>

#include "model/ztparser.h"
#include "model/ztwriter.h"
#include "support/ztdump.h"
#include "support/ztrandomdoc.h"

namespace {

std::string WholeDump(const std::string& AText, const TZTReadOptions& AOptions) {
    TZTDocument doc;
    ZTParseMarkdown(AText, doc, AOptions);
    return ZTDumpDocument(doc);
}

std::string PiecesDump(const std::string& AText, const TZTReadOptions& AOptions, int32_t& APieces) {
    std::string dump;
    APieces = 0;
    ZTReadMarkdownPieces(AText, AOptions, [&](TZTDocument& APiece) {
        ++APieces;
        dump += ZTDumpDocument(APiece);
    });
    return dump;
}

class ReaderPieces : public testing::TestWithParam<uint32_t> {};

TEST_P(ReaderPieces, GiveTheBlocksOfTheWholeRead) {
    TZTRandom rng(GetParam());
    // Written documents, so that no open fence swallows the rest; neighbours may
    // join into one list or quote, which then runs across the end of a piece.
    std::string text;
    for (int i = 0; i < 400; ++i) {
        TZTDocument doc;
        ZTRandomDocument(rng, doc);
        text += ZTWriteMarkdown(doc) + "\n\n";
    }
    for (bool foreign : {false, true}) {
        const TZTReadOptions options{.Align = true, .Foreign = foreign};
        int32_t pieces = 0;
        const std::string dump = PiecesDump(text, options, pieces);
        EXPECT_GT(pieces, 1) << "the text is long enough for several pieces";
        EXPECT_EQ(dump, WholeDump(text, options))
            << "seed " << GetParam() << " foreign " << foreign;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, ReaderPieces, testing::ValuesIn(ZTTestSeeds(4)));

// One long nested numbered list and quotes: numbering and joining go on across pieces.
TEST(ReaderPiecesOnce, ListsAndQuotesRunAcrossPieces) {
    std::string text;
    for (int i = 1; i <= 2500; ++i) {
        text += std::to_string(i) + ". item\n";
        if (i % 7 == 0) text += "   1. nested\n   2. nested\n";
    }
    text += "\n";
    for (int i = 0; i < 1500; ++i) text += "> quote " + std::to_string(i) + "\n>\n";
    text += "\n{{Name}} and {{?Ort=Bonn}}\n";
    int32_t pieces = 0;
    const TZTReadOptions options;
    EXPECT_EQ(PiecesDump(text, options, pieces), WholeDump(text, options));
    EXPECT_GT(pieces, 3);
}

TEST(ReaderPiecesOnce, EmptyTextGivesNoBlocks) {
    int32_t blocks = 0;
    ZTReadMarkdownPieces("", {}, [&](TZTDocument& APiece) { blocks += APiece.Count(); });
    EXPECT_EQ(blocks, 0);
}

} // namespace
