// Kept-source writing: unedited text comes back byte for byte, and whatever was
// edited, the kept-source text reads back as the normal writer's text does.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "model/ztparser.h"
#include "model/ztwriter.h"
#include "support/ztcasetable.h"
#include "support/ztdump.h"
#include "support/ztkeptread.h"
#include "support/ztrandomdoc.h"

namespace {

constexpr bool ForeignModes[] = {false, true};

std::string ReadFile(const std::filesystem::path& APath) {
    std::ifstream in(APath, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A paragraph of blanks ("&#32;") reads as a block that the writer leaves out;
// the kept text must read as the normal writer's, so it is left out as well.
bool HoldsBlankParagraph(const TZTDocument& ADoc) {
    for (int32_t i = 0; i < ADoc.Count(); ++i)
        if (ADoc.Blocks(i).Kind == mbParagraph && ZTIsBlankParagraph(ADoc.Blocks(i))) return true;
    return false;
}

// NUL bytes are the one thing the reader drops before it reads.
void ExpectUnchanged(const std::string& AText, const std::string& AWhat) {
    std::string expected = AText;
    std::erase(expected, '\0');
    for (bool foreign : ForeignModes) {
        TZTKeptDoc doc;
        ZTReadKept(AText, foreign, doc);
        if (HoldsBlankParagraph(doc.Doc)) continue;
        EXPECT_EQ(ZTWriteMarkdown(doc.Doc, doc.Map), expected) << AWhat << " foreign " << foreign;
    }
}

// The project's Markdown: the README, the demo's text, the fuzz corpora and every
// input of the reader's case tables (NUL bytes are dropped by the reader).
TEST(KeepSource, ProjectMarkdownComesBackByteForByte) {
    const std::filesystem::path root =
        std::filesystem::path(ZT_TEST_DATA).parent_path().parent_path();
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string rel = std::filesystem::relative(entry.path(), root).string();
        if (entry.path().extension() != ".md" || rel.rfind("build", 0) == 0) continue;
        ExpectUnchanged(ReadFile(entry.path()), rel);
        ++files;
    }
    EXPECT_GE(files, 10);
    for (const char* table : {"reader_blocks.txt", "reader_foreign.txt", "reader_inline.txt"})
        for (const TZTCase& c : ZTReadCaseTable(table))
            ExpectUnchanged(c.Input, c.File + ":" + std::to_string(c.Line));
}

class KeepSourceSeeds : public testing::TestWithParam<uint32_t> {};

TEST_P(KeepSourceSeeds, RandomTextComesBackByteForByte) {
    TZTRandom rng(GetParam());
    ExpectUnchanged(ZTRandomForeignMarkdown(rng, 14), "seed " + std::to_string(GetParam()));
}

// One random change to the model, as any editing command might leave it.
void EditModel(TZTRandom& ARng, TZTDocument& ADoc) {
    TZTDocument donor;
    ZTRandomDocument(ARng, donor, {.MaxBlocks = 3, .ReaderNormal = ZTUniform(ARng, 0, 3) > 0});
    const int32_t n = ADoc.Count();
    const int32_t at = ZTUniform(ARng, 0, n);
    switch (ZTUniform(ARng, 0, 5)) {
    case 0:
        if (n > 0 && at < n) ADoc.DeleteBlock(at);
        break;
    case 1:
        if (donor.Count() > 0) ADoc.InsertBlockObject(at, donor.ExtractBlock(0));
        break;
    case 2:
        if (at < n && ADoc.Blocks(at).HasRuns())
            ADoc.Blocks(at).Runs.AddText(ZTUniform(ARng, 0, 1) ? "x" : " y", {}, {});
        break;
    case 3:
        if (at + 1 < n) ADoc.InsertBlockObject(ZTUniform(ARng, 0, n - 1), ADoc.ExtractBlock(at));
        break;
    case 4:
        if (at < n && ADoc.Blocks(at).Kind == mbQuote) ADoc.Blocks(at).Joined ^= true;
        break;
    default:
        if (at < n && ADoc.Blocks(at).Kind == mbListItem)
            ADoc.Blocks(at).Level = std::max(0, ADoc.Blocks(at).Level + ZTUniform(ARng, -1, 1));
        break;
    }
    if (ADoc.Count() > 0) ADoc.RenumberLists(0, ADoc.Count() - 1);
}

TEST_P(KeepSourceSeeds, EditedTextReadsBackAsTheNormalWritersText) {
    TZTRandom rng(GetParam());
    const std::string text = ZTRandomForeignMarkdown(rng, 16);
    for (bool foreign : ForeignModes) {
        TZTKeptDoc doc;
        ZTReadKept(text, foreign, doc);
        const int32_t edits = ZTUniform(rng, 1, 4);
        for (int32_t k = 0; k < edits; ++k) EditModel(rng, doc.Doc);
        const std::string kept = ZTWriteMarkdown(doc.Doc, doc.Map);
        const std::string normal = ZTWriteMarkdown(doc.Doc);
        ASSERT_EQ(ZTReadFileDump(kept, foreign), ZTReadFileDump(normal, foreign))
            << "seed " << GetParam() << " foreign " << foreign << "\n--- text:\n"
            << text << "\n--- kept:\n"
            << kept << "\n--- normal:\n"
            << normal << "\n--- edited:\n"
            << ZTDumpDocument(doc.Doc);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, KeepSourceSeeds, testing::ValuesIn(ZTTestSeeds(300)));

} // namespace
