// Property tests of writer and reader together, one seed per test instance;
// ZT_SEEDS raises the number of seeds.
#include <gtest/gtest.h>

#include "model/ztparser.h"
#include "model/ztwriter.h"
#include "support/ztdump.h"
#include "support/ztrandomdoc.h"

namespace {

std::string ReadDump(const std::string& AMarkdown) {
    TZTDocument doc;
    ZTParseMarkdown(AMarkdown, doc, true);
    return ZTDumpDocument(doc);
}

class RoundTrip : public testing::TestWithParam<uint32_t> {};

// A document of the reader's shape reads back field by field.
TEST_P(RoundTrip, ReaderShapedDocumentReadsBack) {
    TZTRandom rng(GetParam());
    TZTDocument doc;
    ZTRandomDocument(rng, doc);
    const std::string md = ZTWriteMarkdown(doc);
    EXPECT_EQ(ReadDump(md), ZTDumpDocument(doc)) << "seed " << GetParam() << ", Markdown:\n" << md;
}

// Whatever the reader makes of any text, the writer writes so that it reads back
// the same, and writing that again changes nothing.
TEST_P(RoundTrip, WritingReadTextIsAFixedPoint) {
    TZTRandom rng(GetParam());
    const std::string text = ZTRandomMarkdown(rng, 12);
    TZTDocument first, second;
    ZTParseMarkdown(text, first, true);
    const std::string md = ZTWriteMarkdown(first);
    ZTParseMarkdown(md, second, true);
    EXPECT_EQ(ZTDumpDocument(second), ZTDumpDocument(first)) << "seed " << GetParam() << ", text:\n"
                                                             << text << "\nwritten:\n"
                                                             << md;
    EXPECT_EQ(ZTWriteMarkdown(second), md) << "seed " << GetParam() << ", text:\n" << text;
}

// Any document, even one the reader could not give, settles after one round.
TEST_P(RoundTrip, AnyDocumentSettlesAfterOneRound) {
    TZTRandom rng(GetParam());
    TZTDocument doc, once;
    ZTRandomDocument(rng, doc, {.MaxBlocks = 12, .ReaderNormal = false});
    const std::string md = ZTWriteMarkdown(doc);
    ZTParseMarkdown(md, once, true);
    const std::string again = ZTWriteMarkdown(once);
    EXPECT_EQ(ReadDump(again), ZTDumpDocument(once)) << "seed " << GetParam() << ", first:\n"
                                                     << md << "\nsecond:\n"
                                                     << again;
}

INSTANTIATE_TEST_SUITE_P(Seeds, RoundTrip, testing::ValuesIn(ZTTestSeeds(300)));

} // namespace
