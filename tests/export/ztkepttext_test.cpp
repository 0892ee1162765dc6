#include <gtest/gtest.h>

#include <string>

#include "export/ztkepttext.h"
#include "support/ztrandomdoc.h"

namespace {

// Text that packs well (Markdown), that does not pack at all (random bytes, zeros
// included), or both, in lengths around the packer's 256 KiB pieces.
std::string RandomText(TZTRandom& ARng) {
    static const size_t Lengths[] = {
        1, 2, 100, (256u << 10) - 1, 256u << 10, (256u << 10) + 1, (512u << 10) + 7, 1u << 20};
    const size_t length = ZTPick(ARng, Lengths) + size_t(ZTUniform(ARng, 0, 3));
    std::string text;
    while (text.size() < length) {
        if (ZTUniform(ARng, 0, 1) == 0) {
            text += ZTRandomMarkdown(ARng, 50);
        } else {
            for (int i = 0; i < 4096; ++i) text += char(ARng());
        }
    }
    text.resize(length);
    return text;
}

class KeptTextSeeds : public ::testing::TestWithParam<uint32_t> {};

// The kept text against a plain std::string: whatever the worker has done by the time
// the text is asked for, it comes back byte for byte, and a text replaced or cleared
// is gone.
TEST_P(KeptTextSeeds, GivesBackExactlyWhatWasKept) {
    TZTRandom rng(GetParam());
    TZTKeptText kept;
    std::string simple;
    for (int step = 0; step < 6; ++step) {
        switch (ZTUniform(rng, 0, 4)) {
        case 0:
        case 1:
            simple = RandomText(rng);
            kept.Keep(simple);
            if (ZTUniform(rng, 0, 1) == 0) kept.WaitPacked();
            break;
        case 2:
            kept.Clear();
            simple.clear();
            break;
        default: {
            const std::string text = kept.Take();
            ASSERT_EQ(text.size(), simple.size());
            ASSERT_TRUE(text == simple) << "step " << step;
            simple.clear();
            break;
        }
        }
        ASSERT_EQ(kept.Size(), simple.size());
        ASSERT_EQ(kept.Empty(), simple.empty());
    }
    EXPECT_TRUE(kept.Take() == simple);
    EXPECT_TRUE(kept.Empty());
}

INSTANTIATE_TEST_SUITE_P(KeptText, KeptTextSeeds, ::testing::ValuesIn(ZTTestSeeds(24)));

TEST(KeptText, MarkdownIsHeldPackedOnceTheWorkerIsDone) {
    TZTRandom rng(7);
    std::string text;
    while (text.size() < (1u << 20)) text += ZTRandomMarkdown(rng, 40);
    TZTKeptText kept;
    kept.Keep(text);
    EXPECT_TRUE(kept.WaitPacked());
    EXPECT_EQ(kept.Size(), text.size());
    EXPECT_TRUE(kept.Take() == text);
    EXPECT_TRUE(kept.Empty());
    EXPECT_TRUE(kept.Take().empty());
}

TEST(KeptText, AnEmptyTextKeepsNothing) {
    TZTKeptText kept;
    kept.Keep("");
    EXPECT_TRUE(kept.Empty());
    EXPECT_FALSE(kept.WaitPacked());
    EXPECT_EQ(kept.Take(), "");
}

} // namespace
