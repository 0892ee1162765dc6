// Kept-source saving under random editing sessions over Markdown from elsewhere:
// whenever the document is written (at the end of every session and now and then
// in the middle), the kept-source text reads back as the normal writer's text
// does, and undoing every step gives back the file byte for byte.
#include <gtest/gtest.h>

#include "model/ztblockhash.h"
#include "model/ztwriter.h"
#include "support/ztdump.h"
#include "support/ztkeptread.h"
#include "support/ztrandomdoc.h"
#include "ztedscript.h"
#include "ztedsession.h"

namespace {

// Source blocks whose content occurs once in the file: while such a content is
// still in the document exactly once, nothing touched it.
std::vector<int32_t> SingleSourceBlocks(const TZTSourceMap& AMap, const TZTDocument& ADoc) {
    std::vector<int32_t> out;
    std::string scratch;
    for (int32_t j = 0; j < AMap.Count(); ++j) {
        int32_t inSource = 0, inDoc = 0;
        for (int32_t k = 0; k < AMap.Count(); ++k) inSource += AMap.Hash(k) == AMap.Hash(j);
        for (int32_t i = 0; i < ADoc.Count(); ++i)
            inDoc += ZTBlockHash(ADoc.Blocks(i), scratch) == AMap.Hash(j);
        if (inSource == 1 && inDoc == 1) out.push_back(j);
    }
    return out;
}

class KeepSourceSession : public testing::TestWithParam<uint32_t> {
protected:
    // The kept-source text reads as the normal text; untouched paragraphs and
    // headings (outside the neighbourhoods of rule 3) keep their bytes.
    void CheckWritten(const TZTKeptDoc& ADoc, bool AForeign, const std::string& AWhere) {
        const std::string kept = ZTWriteMarkdown(ADoc.Doc, ADoc.Map);
        const std::string normal = ZTWriteMarkdown(ADoc.Doc);
        ASSERT_EQ(ZTReadFileDump(kept, AForeign), ZTReadFileDump(normal, AForeign))
            << AWhere << "\n--- kept:\n"
            << kept << "\n--- normal:\n"
            << normal;
        // Two definitions of one label can make the writer keep nothing.
        if (ADoc.Map.DefinitionCount() > 1) return;
        for (int32_t j : SingleSourceBlocks(ADoc.Map, ADoc.Doc)) {
            const std::string_view source = ADoc.Map.Block(j);
            const size_t indent = source.find_first_not_of(" \t");
            const bool plain = indent < 4 &&
                               source.substr(0, indent).find('\t') == std::string::npos &&
                               !ADoc.Map.FollowsDefinitions(j);
            if (!plain || !(j + 1 < ADoc.Map.Count() || !ADoc.Map.EndsOpen())) continue;
            bool simple = false;
            std::vector<int64_t> items;
            for (int32_t i = 0; i < ADoc.Doc.Count(); ++i) {
                std::string scratch;
                const TZTBlock& b = ADoc.Doc.Blocks(i);
                if (ZTBlockHash(b, scratch) != ADoc.Map.Hash(j)) continue;
                simple = b.Kind == mbParagraph || b.Kind == mbHeading;
                // A block whose later lines could be an underline or a fence among
                // other items may read differently written after a list item (among
                // its items) or, read among items itself, after another block than
                // its source neighbour (away from them).
                if (ADoc.Map.ItemsHoldBlocks() && !ADoc.Map.ReadsAmongAnyItems(j)) {
                    const TZTBlock* before = i > 0 ? &ADoc.Doc.Blocks(i - 1) : nullptr;
                    const bool neighbour =
                        before && j > 0 && ZTBlockHash(*before, scratch) == ADoc.Map.Hash(j - 1);
                    ADoc.Map.OpenItems(j, items);
                    if ((before && before->Kind == mbListItem) || (!items.empty() && !neighbour))
                        simple = false;
                }
            }
            if (simple) {
                EXPECT_NE(kept.find(source), std::string::npos)
                    << AWhere << ": untouched block " << j << " lost its bytes\n--- kept:\n"
                    << kept;
            }
        }
    }
};

TEST_P(KeepSourceSession, KeptTextReadsBackAsNormalTextAndUndoRestoresTheFile) {
    const uint32_t seed = GetParam();
    TZTRandom rng(seed);
    const bool foreign = seed % 2 == 0;
    const std::string text = ZTRandomForeignMarkdown(rng, ZTUniform(rng, 1, 24));
    TZTKeptDoc doc;
    ZTReadKept(text, foreign, doc);
    const std::string start = ZTDumpDocument(doc.Doc);
    TZTEditCore core(doc.Doc);
    std::string script;
    bool whole = true;
    const int32_t steps = ZTUniform(rng, 1, 40);
    for (int32_t k = 0; k < steps; ++k) {
        const std::string line = ZTRandomScriptLine(rng, core);
        script += line + "\n";
        whole = whole && line.rfind("limit", 0) != 0;
        ZTRunScriptLine(core, line);
        if (k + 1 == steps || ZTUniform(rng, 0, 9) == 0)
            CheckWritten(doc, foreign,
                         "seed " + std::to_string(seed) + ", text:\n" + text + "\n--- script:\n" +
                             script);
        if (HasFatalFailure()) return;
    }
    if (!whole) return;
    while (core.Undo()) {}
    // The core starts on the file as read, without the owner placing the caret.
    ASSERT_EQ(ZTDumpDocument(doc.Doc), start) << "seed " << seed << ", undone script:\n" << script;
    std::string expected = text;
    std::erase(expected, '\0');
    for (int32_t i = 0; i < doc.Doc.Count(); ++i)
        if (doc.Doc.Blocks(i).Kind == mbParagraph && ZTIsBlankParagraph(doc.Doc.Blocks(i))) return;
    EXPECT_EQ(ZTWriteMarkdown(doc.Doc, doc.Map), expected)
        << "seed " << seed << ", undone script:\n"
        << script;
}

INSTANTIATE_TEST_SUITE_P(Seeds, KeepSourceSession, testing::ValuesIn(ZTTestSeeds(200)));

} // namespace
