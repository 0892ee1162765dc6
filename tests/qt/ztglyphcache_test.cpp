// Text drawn from kept glyph runs must look exactly like text shaped as it is drawn:
// for every script and style, after the text, its font or its colour changed, and for
// random documents painted one after the other through one cache.
#include <QObject>
#include <QPainter>
#include <gtest/gtest.h>

#include "model/ztparser.h"
#include "model/zttext.h"
#include "render/qt/ztcanvasmetrics.h"
#include "render/qt/ztglyphcache.h"
#include "render/qt/ztimagecache.h"
#include "render/qt/ztpaint.h"
#include "render/ztemoji.h"
#include "support/ztrandomdoc.h"

namespace {

constexpr int PictureWidth = 420;
constexpr TZTColor White = ZTRGB(255, 255, 255);

QFont BaseFont(int APointSize = 10) {
    QFont font;
    font.setFamilies({"Liberation Sans"});
    font.setPointSize(APointSize);
    return font;
}

struct TLook {
    int PointSize = 10;
    TZTColor FontColor = ZTRGB(0, 0, 0);
};

class GlyphCacheTest : public ::testing::Test {
protected:
    void Build(std::string_view AMarkdown) {
        Doc.Clear();
        ZTParseMarkdown(AMarkdown, Doc, true);
        LayOut();
    }
    void LayOut() {
        Layout.SetMetrics(&Metrics);
        Layout.Build(&Doc, PictureWidth);
    }
    // The document painted through AGlyphs, or shaping every text as it is drawn.
    QImage Paint(TZTGlyphCache* AGlyphs, const TLook& ALook = {}) const {
        const int height = std::clamp(Layout.TotalHeight(), 1, 4000);
        QImage picture(PictureWidth, height, QImage::Format_RGB32);
        picture.fill(Qt::magenta);
        QPainter painter(&picture);
        TZTCanvas canvas(painter, AGlyphs);
        TZTPaintOptions options;
        options.BaseFont = BaseFont(ALook.PointSize);
        options.BackColor = White;
        options.FontColor = ALook.FontColor;
        options.Clip = QRect(0, 0, PictureWidth, height);
        options.Images = const_cast<TZTImageCache*>(&Images);
        options.HasSelection = true;
        options.SelStart = ZTPos(0, 0, 1);
        options.SelEnd = ZTPos(0, 0, 3);
        options.SelColor = ZTRGB(51, 153, 255);
        ZTPaintLayout(canvas, Layout, Styles, options);
        return picture;
    }
    // Paints with the shared cache (warm from whatever was painted before) and without.
    void ExpectCachedEqualsUncached(const std::string& AWhat, const TLook& ALook = {}) {
        const QImage uncached = Paint(nullptr, ALook);
        EXPECT_TRUE(Paint(&Glyphs, ALook) == uncached) << AWhat << " (first paint)";
        EXPECT_TRUE(Paint(&Glyphs, ALook) == uncached) << AWhat << " (from the cache)";
    }

    QObject Owner;
    TZTStyles Styles;
    TZTImageCache Images{&Owner};
    TZTCanvasMetrics Metrics{Styles, BaseFont(), &Images};
    TZTDocument Doc;
    TZTLayout Layout;
    TZTGlyphCache Glyphs;
};

TEST_F(GlyphCacheTest, CachedTextLooksLikeTextShapedWhileDrawing) {
    const char* Cases[] = {
        "Hallo Welt, Grüße aus Köln. Straße, Fjord, office, ﬁ-Ligatur.",
        "# Überschrift\n\n## Zweite Ebene mit *Kursiv*",
        "**fett** *kursiv* ***beides*** ~~durch~~ `code` [Verweis](https://example.org)",
        "```\nint main() { return 0; }\n\tTab\n```",
        "> Zitat mit **fett**\n\n- Punkt\n- zwei\n\n1. eins\n2. zwei",
        "مرحبا بالعالم and some English between עברית",
        "漢字とかなのまじった文と English",
        "e\u0301 a\u0308 combining marks, ǅ Ǳ",
        "Ein sehr langer Absatz, der über mehrere Zeilen umbricht, damit jede Zeile ihren "
        "eigenen Text bekommt und die Zeilen einander nicht gleichen, auch nicht am Ende.",
        "| Name | Wert |\n|---|---:|\n| Äpfel | 1,5 |\n| Birnen | 12 |",
        "Text with an emoji \xF0\x9F\x98\x80 inside",
    };
    for (const char* markdown : Cases) {
        Build(markdown);
        ExpectCachedEqualsUncached(markdown);
    }
}

// One cache through a sequence of changes: every paint shows the current text, font
// and colour, never what an entry kept from before.
TEST_F(GlyphCacheTest, ChangedTextFontOrColourNeverPaintsStale) {
    struct TState {
        const char* Markdown;
        TLook Look;
    };
    const TState States[] = {
        {"Hallo Welt", {}},
        {"Hallo Welt!", {}},                    // text grew by one character
        {"Hallo Wel", {}},                      // and shrank
        {"**Hallo Welt**", {}},                 // bold
        {"*Hallo Welt*", {}},                   // italic
        {"`Hallo Welt`", {}},                   // mono
        {"# Hallo Welt", {}},                   // heading size
        {"Hallo Welt", {12, ZTRGB(0, 0, 0)}},   // larger base font
        {"Hallo Welt", {10, ZTRGB(200, 0, 0)}}, // colour only
        {"Hallo Welt", {}},                     // back to the first look
    };
    for (const TState& state : States) {
        Metrics.SetBaseFont(BaseFont(state.Look.PointSize));
        Build(state.Markdown);
        ExpectCachedEqualsUncached(state.Markdown, state.Look);
    }
}

TEST_F(GlyphCacheTest, KeepsABoundedNumberOfTexts) {
    QImage device(8, 8, QImage::Format_RGB32);
    const int32_t font = Glyphs.FontId(BaseFont(), &device, Qt::LeftToRight);
    const size_t texts = 3 * TZTGlyphCache::CMaxRuns;
    for (size_t i = 0; i < texts; ++i) {
        Glyphs.Runs(font, &device, "Text " + std::to_string(i));
        // Caret positions of every text keep its shaping, which has a bound of its own.
        Glyphs.CaretX(font, &device, "Text " + std::to_string(i), 2);
    }
    EXPECT_EQ(Glyphs.Count(), TZTGlyphCache::CMaxRuns);
    // The texts of the last paint are there, whatever went before them.
    EXPECT_EQ(Glyphs.Runs(font, &device, "Text " + std::to_string(texts - 1)).size(), 1);
    EXPECT_EQ(Glyphs.Count(), TZTGlyphCache::CMaxRuns);
    // A different font on the same text is a different entry.
    QFont boldFont = BaseFont();
    boldFont.setBold(true);
    const int32_t other = Glyphs.FontId(boldFont, &device, Qt::LeftToRight);
    EXPECT_NE(other, Glyphs.FontId(BaseFont(), &device, Qt::LeftToRight));
    EXPECT_NE(Glyphs.Runs(other, &device, "Wort").front().rawFont(),
              Glyphs.Runs(font, &device, "Wort").front().rawFont());
}

// The caret between two letters stands where the second one is drawn, kerning
// included: positions come from the very shaping that draws the text.
TEST_F(GlyphCacheTest, CaretPositionsAreWhereTheGlyphsAreDrawn) {
    QImage device(8, 8, QImage::Format_RGB32);
    const int32_t font = Glyphs.FontId(BaseFont(14), &device, Qt::LayoutDirectionAuto);
    for (const std::string text :
         {"AVATAR To WaVa schreibt Tabelle", "Straße für Köln", "Ein Wort, noch eins; Yo! LT"}) {
        const QList<QGlyphRun> runs = Glyphs.Runs(font, &device, text);
        ASSERT_EQ(runs.size(), 1) << text;
        const QList<QPointF> positions = runs.front().positions();
        const int32_t chars = int32_t(ZTUTF8Length(text));
        ASSERT_EQ(positions.size(), chars) << "one glyph per character in " << text;
        for (int32_t k = 0; k < chars; ++k)
            EXPECT_EQ(Glyphs.CaretX(font, &device, text, k), positions[k].x())
                << text << " before character " << k;
    }
}

TEST_F(GlyphCacheTest, CaretPositionsCountCharactersNotUtf16Units) {
    QImage device(8, 8, QImage::Format_RGB32);
    const int32_t font = Glyphs.FontId(BaseFont(), &device, Qt::LayoutDirectionAuto);
    const std::string wide = "\xF0\xA0\x80\x8B"; // U+2000B, two UTF-16 units
    const std::optional<qreal> afterWide = Glyphs.CaretX(font, &device, wide + "ab", 1);
    ASSERT_TRUE(afterWide);
    EXPECT_EQ(*afterWide, *Glyphs.CaretX(font, &device, wide, -1));
    EXPECT_LT(*afterWide, *Glyphs.CaretX(font, &device, wide + "ab", 2));
    EXPECT_EQ(*Glyphs.CaretX(font, &device, "ab", 0), 0);
    EXPECT_EQ(*Glyphs.CaretX(font, &device, "ab", 9), *Glyphs.CaretX(font, &device, "ab", -1));
    // Texts whose positions are not prefix widths of one line of glyphs.
    for (const std::string text :
         {"Hebräisch עברית", "Tab\there", "eins\xE2\x80\xA8zwei", "Trenn\xC2\xADstrich"})
        EXPECT_FALSE(Glyphs.CaretX(font, &device, text, 2)) << text;
}

// Long texts are measured from the shaping that draws them; the width must be the one
// measuring the string gives, to the pixel, or lines would break elsewhere.
TEST_F(GlyphCacheTest, WidthsAndPrefixesOfLongTextsAsMeasured) {
    const std::string Texts[] = {
        "Ein sehr langer Absatz, der über mehrere Zeilen umbricht und AVATAR WaVa schreibt",
        "Tabelle schnell layout engine renders text while typing Überschrift Straße",
        "漢字とかなのまじった文と English mixed with more Latin text here",
        "e\u0301 a\u0308 combining marks, ǅ Ǳ office ﬁnance and more text than 32 bytes",
        "مرحبا بالعالم and some English between עברית, long enough for the shaping",
        "Text with an emoji \xF0\x9F\x98\x80 inside and enough text to be long",
        "Tabs\tinside\ta text that is long enough to be measured whole, tab by tab",
    };
    const TZTCanvasMetrics fresh(Styles, BaseFont(), &Images);
    for (const TZTFontSpec face : {ZTFontSpec(mfrNormal, false, false, false, false),
                                   ZTFontSpec(mfrNormal, true, true, false, false),
                                   ZTFontSpec(mfrHeading2, false, false, false, false),
                                   ZTFontSpec(mfrCode, false, false, true, false)}) {
        const QFont font = Metrics.Select(face);
        for (const std::string& text : Texts) {
            const bool emoji = ZTTextHasEmojiBytes(text);
            if (!emoji) {
                EXPECT_EQ(Metrics.TextWidth(text, face), ZTTextWidth(font, Metrics.Device(), text))
                    << text;
            }
            // Prefixes of right-to-left text, tabs and emoji are measured alone as before.
            TZTGlyphCache& glyphs = Metrics.Glyphs();
            const bool drawnOrder = !emoji && glyphs.CaretX(glyphs.FontId(font, Metrics.Device(),
                                                                          Qt::LayoutDirectionAuto),
                                                            Metrics.Device(), text, 0);
            const int32_t chars = int32_t(ZTUTF8Length(text));
            int32_t last = 0;
            for (int32_t k = 0; k <= chars; ++k) {
                const int32_t x = Metrics.PrefixWidth(text, k, face);
                EXPECT_EQ(x, fresh.PrefixWidth(text, k, face)) << text << " at " << k;
                // Within a pixel or two of the prefix measured alone: only kerning with
                // the next letter differs.
                const std::string_view prefix =
                    std::string_view(text).substr(0, size_t(ZTUTF8Offset(text, k)));
                if (drawnOrder) {
                    EXPECT_NEAR(x, Metrics.TextWidth(prefix, face), 2) << text << " at " << k;
                    EXPECT_GE(x, last) << text << " at " << k;
                } else {
                    EXPECT_EQ(x, Metrics.TextWidth(prefix, face)) << text << " at " << k;
                }
                last = x;
            }
        }
    }
}

class GlyphCacheRandomTest : public GlyphCacheTest,
                             public ::testing::WithParamInterface<uint32_t> {};

// Random documents of every block kind, painted one after another through one cache.
TEST_P(GlyphCacheRandomTest, RandomDocumentsPaintAsUncached) {
    TZTRandom rng(GetParam());
    for (int round = 0; round < 3; ++round) {
        Doc.Clear();
        ZTRandomDocument(rng, Doc);
        LayOut();
        ExpectCachedEqualsUncached("seed " + std::to_string(GetParam()) + " round " +
                                   std::to_string(round));
    }
}

// Every text fragment of random documents is as wide as the string measured alone.
TEST_P(GlyphCacheRandomTest, FragmentWidthsAsMeasured) {
    TZTRandom rng(GetParam());
    for (int round = 0; round < 3; ++round) {
        Doc.Clear();
        ZTRandomDocument(rng, Doc);
        LayOut();
        for (int32_t b = 0; b < Layout.Count(); ++b)
            for (const auto& container : Layout.Blocks(b).Containers)
                for (const TZTFragment& f : container->Frags) {
                    if (f.Kind != mfkText || f.Width == 0 || ZTTextHasEmojiBytes(f.Text)) continue;
                    EXPECT_EQ(f.Width,
                              ZTTextWidth(Metrics.Select(f.Font), Metrics.Device(), f.Text))
                        << "seed " << GetParam() << " \"" << f.Text << "\"";
                }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, GlyphCacheRandomTest, ::testing::ValuesIn(ZTTestSeeds(6)));

} // namespace
