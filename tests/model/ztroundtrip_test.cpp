// Property tests of writer and reader together, one seed per test instance;
// ZT_SEEDS raises the number of seeds.
#include <gtest/gtest.h>

#include "model/ztparser.h"
#include "model/ztwriter.h"
#include "support/ztdump.h"
#include "support/ztrandomdoc.h"

namespace {

// Each property holds for the dialect alone and with the constructs of Markdown
// written elsewhere.
constexpr bool ForeignModes[] = {false, true};

TZTReadOptions Mode(bool AForeign) {
    return {.Align = true, .Foreign = AForeign};
}

std::string ReadDump(const std::string& AMarkdown, bool AForeign) {
    TZTDocument doc;
    ZTParseMarkdown(AMarkdown, doc, Mode(AForeign));
    return ZTDumpDocument(doc);
}

class RoundTrip : public testing::TestWithParam<uint32_t> {};

// A document of the reader's shape reads back field by field.
TEST_P(RoundTrip, ReaderShapedDocumentReadsBack) {
    TZTRandom rng(GetParam());
    TZTDocument doc;
    ZTRandomDocument(rng, doc);
    const std::string md = ZTWriteMarkdown(doc);
    for (bool foreign : ForeignModes)
        EXPECT_EQ(ReadDump(md, foreign), ZTDumpDocument(doc))
            << "seed " << GetParam() << " foreign " << foreign << ", Markdown:\n"
            << md;
}

// Whatever the reader makes of any text, the writer writes so that it reads back
// the same, and writing that again changes nothing.
TEST_P(RoundTrip, WritingReadTextIsAFixedPoint) {
    TZTRandom rng(GetParam());
    const std::string text = ZTRandomMarkdown(rng, 12);
    for (bool foreign : ForeignModes) {
        TZTDocument first, second;
        ZTParseMarkdown(text, first, Mode(foreign));
        const std::string md = ZTWriteMarkdown(first);
        ZTParseMarkdown(md, second, Mode(foreign));
        EXPECT_EQ(ZTDumpDocument(second), ZTDumpDocument(first))
            << "seed " << GetParam() << " foreign " << foreign << ", text:\n"
            << text << "\nwritten:\n"
            << md;
        EXPECT_EQ(ZTWriteMarkdown(second), md) << "seed " << GetParam() << ", text:\n" << text;
    }
}

// Any document, even one the reader could not give, settles after one round.
TEST_P(RoundTrip, AnyDocumentSettlesAfterOneRound) {
    TZTRandom rng(GetParam());
    TZTDocument doc, once;
    ZTRandomDocument(rng, doc, {.MaxBlocks = 12, .ReaderNormal = false});
    const std::string md = ZTWriteMarkdown(doc);
    for (bool foreign : ForeignModes) {
        ZTParseMarkdown(md, once, Mode(foreign));
        const std::string again = ZTWriteMarkdown(once);
        EXPECT_EQ(ReadDump(again, foreign), ZTDumpDocument(once))
            << "seed " << GetParam() << " foreign " << foreign << ", first:\n"
            << md << "\nsecond:\n"
            << again;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RoundTrip, testing::ValuesIn(ZTTestSeeds(300)));

} // namespace
