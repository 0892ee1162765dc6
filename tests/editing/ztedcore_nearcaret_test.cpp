// Keys in a long paragraph read only the text near the caret. What they read there
// must decide exactly what the whole container decides: slices of the container
// text, emoji cluster steps and snaps, on random containers.
#include <gtest/gtest.h>

#include "editing/ztedcore.h"
#include "model/zttext.h"
#include "render/ztemoji.h"
#include "support/ztrandomdoc.h"

namespace {

std::string CpSubstr(std::string_view AText, int32_t AFrom, int32_t ATo) {
    AFrom = std::max(AFrom, 0);
    if (AFrom >= ATo) return {};
    const int64_t a = ZTUTF8Offset(AText, AFrom);
    const int64_t b = ZTUTF8Offset(AText, ATo);
    return std::string(AText.substr(size_t(a), size_t(b - a)));
}

class NearCaret : public testing::TestWithParam<uint32_t> {};

TEST_P(NearCaret, SlicesAreTheContainerTextsParts) {
    TZTRandom rng(GetParam());
    TZTDocument doc;
    TZTRandomDocOptions o;
    o.ReaderNormal = GetParam() % 2 == 0;
    ZTRandomDocument(rng, doc, o);
    TZTEditCore core(doc);
    for (int32_t b = 0; b < doc.Count(); ++b) {
        for (int32_t c = 0; c < core.CellCount(b); ++c) {
            const TZTPos p = ZTPos(b, c, 0);
            const std::string text = core.ContainerText(p);
            const int32_t len = core.ContainerLen(p);
            ASSERT_EQ(ZTUTF8Length(text), len);
            for (int k = 0; k < 6; ++k) {
                const int32_t from = ZTUniform(rng, -2, len + 2);
                const int32_t to = ZTUniform(rng, from - 1, len + 3);
                ASSERT_EQ(core.ContainerSlice(p, from, to), CpSubstr(text, from, to))
                    << "block " << b << " cell " << c << " " << from << ".." << to;
            }
        }
    }
}

// Emoji of every cluster form between stretches of text long enough to push the
// clusters out of the window a step reads.
std::string EmojiText(TZTRandom& ARng) {
    static const char* const Pieces[] = {
        "\xF0\x9F\x98\x80",                 // grinning face
        "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", // thumbs up, skin tone
        "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7", // family
        "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA",                                         // flag
        "\xF0\x9F\x87\xA9",          // lone regional indicator
        "1\xEF\xB8\x8F\xE2\x83\xA3", // keycap
        "\xE2\x9D\xA4\xEF\xB8\x8F",  // heart with selector
        "\xE2\x80\x8D",              // stray joiner
        "\xEF\xB8\x8F",              // stray selector
        "a",
        " ",
        "ü",
        "#",
        "\x80",
        "ein Stück Text, das länger ist als das Fenster eines Schritts. ",
    };
    std::string s;
    const int32_t n = ZTUniform(ARng, 1, 40);
    for (int32_t i = 0; i < n; ++i) s += ZTPick(ARng, Pieces);
    return s;
}

TEST_P(NearCaret, ClusterStepsAndSnapsMatchTheWholeText) {
    TZTRandom rng(GetParam());
    TZTDocument doc;
    doc.AddBlock(mbParagraph).Runs.AddText(EmojiText(rng), {}, "");
    if (ZTUniform(rng, 0, 1)) doc.Blocks(0).Runs.AddBreak();
    doc.Blocks(0).Runs.AddText(EmojiText(rng), {}, "");
    TZTEditCore core(doc);
    core.SetAutoEmoticons(false);
    const TZTPos start = ZTPos(0, 0, 0);
    const std::string text = core.ContainerText(start);
    const int32_t len = core.ContainerLen(start);
    for (int k = 0; k < 12; ++k) {
        const int32_t off = ZTUniform(rng, 0, len);
        const int32_t st = off > 0 ? ZTClusterOffset(text, off, -1) : off;
        const int32_t en = off > 0 ? ZTClusterOffset(text, st, 1) : off;
        const bool inside = off > 0 && st < off && off < en;
        core.SetCaret(start, false);
        core.SetCaret(ZTPos(0, 0, off), false);
        ASSERT_EQ(core.Caret().Offset, inside ? en : off) << "forward snap at " << off;
        core.SetCaret(ZTPos(0, 0, len), false);
        core.SetCaret(ZTPos(0, 0, off), false);
        ASSERT_EQ(core.Caret().Offset, inside ? st : off) << "backward snap at " << off;

        const int32_t q = core.Caret().Offset;
        if (q > 0) {
            ASSERT_TRUE(core.Backspace(false));
            ASSERT_EQ(core.Caret().Offset, ZTClusterOffset(text, q, -1)) << "backspace at " << q;
            ASSERT_TRUE(core.Undo());
        }
        // Clusters found from different offsets may overlap: the caret can snap on.
        core.SetCaret(ZTPos(0, 0, q), false);
        const int32_t r = core.Caret().Offset;
        if (r < len) {
            ASSERT_TRUE(core.DeleteForward(false));
            ASSERT_EQ(len - core.ContainerLen(start), ZTClusterOffset(text, r, 1) - r)
                << "delete at " << r;
            ASSERT_TRUE(core.Undo());
        }
        ASSERT_EQ(core.ContainerText(start), text);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, NearCaret, testing::ValuesIn(ZTTestSeeds(60)));

} // namespace
