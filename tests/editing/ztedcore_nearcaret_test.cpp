// Keys in a long paragraph read only the text near the caret. What they read there
// must decide exactly what the whole container decides: slices of the container
// text, emoji cluster steps and snaps, word boundaries and words, and the text the
// typing shortcuts read, on random containers.
#include <gtest/gtest.h>

#include "editing/ztedcore.h"
#include "editing/zttypscan.h"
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

// Words, blanks and punctuation of every class, some longer than the first window a
// word step reads, with line feeds, objects, emoji and malformed bytes between them.
std::string WordText(TZTRandom& ARng, bool AWithBreaks) {
    static const char* const Pieces[] = {
        "Wort",
        " ",
        "  ",
        "\t",
        ",",
        "...",
        "ü",
        "\xE2\x80\x94",     // em dash
        "\xC2\xA0",         // no-break space
        "\xE3\x80\x80",     // ideographic space
        "\xF0\x9F\x98\x80", // emoji
        "\x80",
        "\xEF\xBF\xBC",
        "http://example.com/x",
        "**",
        "_",
        "`",
        "[a](b",
        "{{x}",
        "Name: ___",
        ". ",
        "~~",
    };
    std::string s;
    const int32_t n = ZTUniform(ARng, 0, 60);
    for (int32_t i = 0; i < n; ++i) {
        const int32_t k = ZTUniform(ARng, 0, 24);
        if (k == 0)
            s += std::string(size_t(ZTUniform(ARng, 200, 2500)), 'a');
        else if (k == 1)
            s += std::string(size_t(ZTUniform(ARng, 200, 2500)), ' ');
        else if (k == 2)
            s += std::string(size_t(ZTUniform(ARng, 200, 600)), ',');
        else if (k == 3 && AWithBreaks)
            s += '\n';
        else
            s += ZTPick(ARng, Pieces);
    }
    return s;
}

// A paragraph of text runs, breaks and pictures, or a code block.
void WordDocument(TZTRandom& ARng, TZTDocument& ADoc) {
    if (ZTUniform(ARng, 0, 3) == 0) {
        ADoc.AddBlock(mbCodeBlock).Code = WordText(ARng, true);
        return;
    }
    TZTBlock& blk = ADoc.AddBlock(mbParagraph);
    const int32_t runs = ZTUniform(ARng, 1, 5);
    for (int32_t r = 0; r < runs; ++r) {
        TZTInlineStyles st;
        if (ZTUniform(ARng, 0, 2) == 0) st.Include(misBold);
        blk.Runs.AddText(WordText(ARng, false), st, "");
        const int32_t k = ZTUniform(ARng, 0, 3);
        if (k == 0) blk.Runs.AddBreak();
        if (k == 1) blk.Runs.AddImage("bild", "b.png", 0, 0);
    }
    blk.Runs.Normalize();
}

TEST_P(NearCaret, WordWindowsDecideAsTheWholeTextOrSayTheyCannot) {
    TZTRandom rng(GetParam());
    const std::string text = WordText(rng, true);
    const auto len = int32_t(ZTUTF8Length(text));
    for (int k = 0; k < 40; ++k) {
        const int32_t from = ZTUniform(rng, 0, len);
        const int32_t to = ZTUniform(rng, from, len);
        const std::string part = CpSubstr(text, from, to);
        const TZTTextWindow window{.Text = part, .MoreBefore = from > 0, .MoreAfter = to < len};
        const int32_t off = ZTUniform(rng, from - 3, to + 3);
        const int dir = ZTUniform(rng, 0, 1) ? 1 : -1;
        int32_t got = 0;
        if (ZTWordBoundaryIn(window, off - from, dir, got)) {
            ASSERT_EQ(got + from, ZTWordBoundary(text, off, dir))
                << "boundary " << dir << " at " << off << " in " << from << ".." << to;
        }
        int32_t a = 0, b = 0, wa = 0, wb = 0;
        ZTWordRange(text, off, wa, wb);
        if (ZTWordRangeIn(window, off - from, a, b)) {
            ASSERT_TRUE(a + from == wa && b + from == wb)
                << "range at " << off << " in " << from << ".." << to;
        }
        // The whole text as a window always tells.
        ASSERT_TRUE(ZTWordBoundaryIn({.Text = text}, off, dir, got));
    }
}

// A word document of one seed, its editing core and its container's whole text.
struct TWordCase {
    explicit TWordCase(uint32_t ASeed) : Rng(ASeed) {
        WordDocument(Rng, Doc);
        Text = Core.ContainerText(ZTPos(0, 0, 0));
    }
    TZTRandom Rng;
    TZTDocument Doc;
    TZTEditCore Core{Doc};
    std::string Text;
};

TEST_P(NearCaret, WordStepsAndWordsMatchTheWholeText) {
    TWordCase w(GetParam());
    TZTRandom& rng = w.Rng;
    TZTEditCore& core = w.Core;
    const std::string& text = w.Text;
    const int32_t len = core.ContainerLen(ZTPos(0, 0, 0));
    for (int k = 0; k < 30; ++k) {
        const int32_t off =
            ZTUniform(rng, 0, 9) == 0 ? ZTUniform(rng, -3, len + 600) : ZTUniform(rng, 0, len);
        const TZTPos p = ZTPos(0, 0, off);
        for (const int dir : {-1, 1})
            ASSERT_EQ(core.ContainerWordBoundary(p, dir), ZTWordBoundary(text, off, dir))
                << "boundary " << dir << " at " << off << " of " << len;
        int32_t a = 0, b = 0, wa = 0, wb = 0;
        core.ContainerWordRange(p, a, b);
        ZTWordRange(text, off, wa, wb);
        ASSERT_TRUE(a == wa && b == wb)
            << "word at " << off << ": " << a << ".." << b << " for " << wa << ".." << wb;
    }
}

// The text the typing shortcuts read holds the container's code points and tells the
// caret's line as decoding the whole container would, asked in any order.
TEST_P(NearCaret, TypedTextIsTheWholeTextNearTheCaret) {
    TWordCase w(GetParam());
    TZTRandom& rng = w.Rng;
    TZTEditCore& core = w.Core;
    const std::string& text = w.Text;
    std::vector<uint32_t> cps;
    for (int64_t p = 1; p <= int64_t(text.size());) {
        int n = 1;
        cps.push_back(ZTCodePointAt(text, p, n));
        p += n;
    }
    const auto len = int32_t(cps.size());
    for (int k = 0; k < 8; ++k) {
        const int32_t c =
            ZTUniform(rng, 0, 9) == 0 ? ZTUniform(rng, 0, len + 200) : ZTUniform(rng, 0, len);
        const TZTTypText typed(core, ZTPos(0, 0, c));
        if (c > len) {
            ASSERT_LT(typed.End(), c);
            continue;
        }
        ASSERT_EQ(typed.End(), std::min(c + 1, len));
        int32_t lineStart = c;
        while (lineStart > 0 && cps[size_t(lineStart - 1)] != '\n') --lineStart;
        for (int q = 0; q < 60; ++q) {
            // Mostly near the caret, as the rules ask, sometimes anywhere.
            const int32_t i =
                ZTUniform(rng, 0, 3) ? c - ZTUniform(rng, -2, 80) : ZTUniform(rng, -2, c + 2);
            ASSERT_EQ(typed.InLine(i), i >= lineStart) << "line at " << i << ", caret " << c;
            if (i >= 0 && i < typed.End()) {
                ASSERT_EQ(typed[i], cps[size_t(i)]) << "code point " << i << ", caret " << c;
            }
        }
        for (const char mark : {'*', '_', ','}) {
            // A fresh text each time, so that the search starts with little decoded.
            const TZTTypText fresh(core, ZTPos(0, 0, c));
            const int32_t from = c - ZTUniform(rng, -1, 3000);
            int32_t want = std::min(from, std::min(c + 1, len) - 1);
            while (want >= lineStart && cps[size_t(want)] != uint32_t(mark) &&
                   cps[size_t(want)] != ZT_OBJECT_CP)
                --want;
            ASSERT_EQ(fresh.FindBack(from, mark), want >= lineStart ? want : -1)
                << "search for " << mark << " from " << from << ", caret " << c;
        }
        const int32_t a = ZTUniform(rng, 0, c);
        const int32_t b = ZTUniform(rng, a, std::min(a + 50, c));
        std::string want;
        for (int32_t i = a; i < b; ++i) want += ZTCodePointToUTF8(cps[size_t(i)]);
        ASSERT_EQ(typed.Text(a, b), want);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, NearCaret, testing::ValuesIn(ZTTestSeeds(60)));

} // namespace
