/*
 * Checks that TZTCanvasMetrics gives the same text widths whether it answers from its cache or
 * measures anew, over several font specs and texts, and that Reset and SetBaseFont drop widths
 * that no longer hold. The fixture owns the styles, an image cache parented to a QObject, and one
 * long-lived metrics object. Fresh builds a throwaway metrics object over the same styles and
 * images, so each comparison sets a warm cache against a cold one. Further tests cover emoji
 * measured through the image cache's set, ascent plus descent against the text height, measuring
 * at a doubled resolution, and field text and image size lookups.
 */
#include <QObject>
#include <gtest/gtest.h>

#include "render/qt/ztcanvas.h"
#include "render/qt/ztcanvasmetrics.h"
#include "render/qt/ztimagecache.h"

namespace {

const std::string Grinning = "\xF0\x9F\x98\x80";

// Every metrics object here is built from this font, so cached and fresh widths start from the
// same base; each call returns a new QFont, so one test's changes stay in that test.
QFont BaseFont() {
    QFont font;
    font.setFamilies({"Liberation Sans"});
    font.setPointSize(10);
    return font;
}

// The specs differ in role as well as in the boolean flags, so a cache keyed on too little would
// mix up their widths.
const TZTFontSpec Specs[] = {
    ZTFontSpec(mfrNormal, false, false, false, false),
    ZTFontSpec(mfrNormal, true, false, false, false),
    ZTFontSpec(mfrNormal, false, true, false, true),
    ZTFontSpec(mfrHeading1, false, false, false, false),
    ZTFontSpec(mfrCode, false, false, false, false),
    ZTFontSpec(mfrQuote, false, false, true, false),
};
// The texts include the empty string, narrow and wide letters, non-ASCII letters, a tab and the
// Grinning bytes between two letters, so the cache must key on the whole text.
const std::string Texts[] = {"",     "a",     "Hallo Welt", "W",
                             "iiii", "Grüße", "tab\there",  "x" + Grinning + "y"};

class CanvasMetricsTest : public ::testing::Test {
protected:
    // The width measured from scratch, without any cache.
    int32_t Fresh(std::string_view AText, const TZTFontSpec& ASpec) const {
        // The const_cast is needed because Fresh is const while the constructor takes a non-const
        // image cache; a new object per call has nothing cached.
        const TZTCanvasMetrics fresh(Styles, BaseFont(), const_cast<TZTImageCache*>(&Images));
        return fresh.TextWidth(AText, ASpec);
    }
    // Every spec is paired with every text, 6 × 8 = 48 comparisons; AWhen tells which round a
    // failure came from.
    void ExpectSameAsFresh(const char* AWhen) {
        for (const TZTFontSpec& request : Specs)
            for (const std::string& text : Texts)
                EXPECT_EQ(Metrics.TextWidth(text, request), Fresh(text, request))
                    << AWhen << ": \"" << text << "\" role " << int(request.Role);
    }

    // Members initialise in declaration order, so Owner must come before Images, and Styles and
    // Images before Metrics, which is built from them.
    QObject Owner;
    TZTStyles Styles;
    TZTImageCache Images{&Owner};
    TZTCanvasMetrics Metrics{Styles, BaseFont(), &Images};
};

TEST_F(CanvasMetricsTest, CachedWidthsEqualMeasuringEachTime) {
    // The first round fills the cache and the second answers from it; both must match fresh
    // measuring.
    ExpectSameAsFresh("first");
    ExpectSameAsFresh("cached");
    // Interleaved fonts must not answer from the wrong font's entry.
    const TZTFontSpec normal = Specs[0], heading = Specs[3];
    EXPECT_LT(Metrics.TextWidth("Hallo", normal), Metrics.TextWidth("Hallo", heading));
    // After the heading's width was cached, the normal font must still answer with its own width.
    EXPECT_EQ(Metrics.TextWidth("Hallo", normal), Fresh("Hallo", normal));
}

TEST_F(CanvasMetricsTest, ResetForgetsWidthsOfChangedStyles) {
    const TZTFontSpec normal = Specs[0];
    const int32_t before = Metrics.TextWidth("Hallo Welt", normal);
    Styles.Normal().SetSize(20);
    // Reset follows the style change, so widths cached at the old size are not used for the next
    // measurement.
    Metrics.Reset();
    EXPECT_GT(Metrics.TextWidth("Hallo Welt", normal), before);
    ExpectSameAsFresh("after a style change");
    QFont bigger = BaseFont();
    bigger.setPointSize(30);
    // The fresh object below is built over these same styles, so both sides see the Normal style
    // with size 0 and differ only if old widths were kept.
    Styles.Normal().SetSize(0);
    Metrics.SetBaseFont(bigger);
    const TZTCanvasMetrics fresh(Styles, bigger, &Images);
    // The width after SetBaseFont must equal that of an object built with the 30-point font from
    // the start, so no width cached before the switch may be used.
    EXPECT_EQ(Metrics.TextWidth("Hallo Welt", normal), fresh.TextWidth("Hallo Welt", normal));
}

TEST_F(CanvasMetricsTest, EmojiAreMeasuredThroughTheSet) {
    const TZTFontSpec normal = Specs[0];
    const std::string text = "ab" + Grinning;
    // The expected values use the same font and device the metrics use, taken from Select and
    // Device.
    const QFont& font = Metrics.Select(normal);
    const int32_t height = ZTTextHeight(font, Metrics.Device());
    // With images in use the Grinning bytes count as the text height plus an eighth of it, in
    // integer division: a height of 16 adds 16 + 2 = 18 to the width of "ab".
    EXPECT_EQ(Metrics.TextWidth(text, normal),
              ZTTextWidth(font, Metrics.Device(), "ab") + height + height / 8);
    // Changing the set changes the width at once, without a Reset.
    Images.Emoji().SetUseImages(false);
    // With images off, the width the metrics give must be exactly what the set's own Measure
    // returns for the whole text.
    EXPECT_EQ(Metrics.TextWidth(text, normal),
              Images.Emoji().Measure(font, Metrics.Device(), text));
    // Changing the set's font name must take effect the same way, with no Reset in between.
    Images.Emoji().SetFontName("Liberation Mono");
    EXPECT_EQ(Metrics.TextWidth(text, normal),
              Images.Emoji().Measure(font, Metrics.Device(), text));
    // Without an image cache emoji are plain text.
    const TZTCanvasMetrics plain(Styles, BaseFont(), nullptr);
    EXPECT_EQ(plain.TextWidth(text, normal),
              ZTTextWidth(plain.Select(normal), plain.Device(), text));
}

TEST_F(CanvasMetricsTest, AscentAndDescentMakeTheTextHeight) {
    for (const TZTFontSpec& request : Specs) {
        // Every spec must split its text height into a positive ascent and a non-negative descent.
        const int32_t ascent = Metrics.Ascent(request), descent = Metrics.Descent(request);
        EXPECT_GT(ascent, 0);
        EXPECT_GE(descent, 0);
        EXPECT_EQ(ascent + descent, ZTTextHeight(Metrics.Select(request), Metrics.Device()));
    }
    EXPECT_GT(Metrics.Ascent(Specs[3]), Metrics.Ascent(Specs[0])) << "heading 1 is larger";
}

TEST_F(CanvasMetricsTest, MeasuresAtTheLogicalResolution) {
    const TZTFontSpec normal = Specs[0];
    // The fourth argument is the resolution; the width at 192 must lie within a tenth of double
    // the width that at96 holds.
    const TZTCanvasMetrics high(Styles, BaseFont(), &Images, 192);
    const int32_t at96 = Metrics.TextWidth("Hallo Welt", normal);
    // Hinting keeps it from being exactly twice as wide.
    EXPECT_NEAR(high.TextWidth("Hallo Welt", normal), 2 * at96, at96 / 10);
}

TEST_F(CanvasMetricsTest, FieldTextAndImageSize) {
    bool resolved = true;
    // Without a resolver an unknown field shows as its name in double braces and is reported
    // unresolved.
    EXPECT_EQ(Metrics.FieldText("kunde", resolved), "{{kunde}}");
    EXPECT_FALSE(resolved);
    // The resolver answers only for kunde and returns false for any other name.
    Metrics.OnResolve = [](const std::string& AName, std::string& AValue) {
        if (AName != "kunde") return false;
        AValue = "Meier";
        return true;
    };
    EXPECT_EQ(Metrics.FieldText("kunde", resolved), "Meier");
    EXPECT_TRUE(resolved);
    // datum is refused by the resolver, so its resolution must come from the built-in fields.
    Metrics.FieldText("datum", resolved);
    EXPECT_TRUE(resolved) << "built-in fields still resolve";

    // Starting both at -1 shows that a failed lookup writes 0 into them instead of leaving them
    // unchanged.
    int32_t w = -1, h = -1;
    EXPECT_FALSE(Metrics.ImageSize("none.png", w, h));
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    // The hook ignores the name and hands back a 30 × 20 picture marked handled, so the size comes
    // from that picture.
    Images.OnLoad = [](QObject*, const std::string&, QImage& APicture, bool& AHandled) {
        APicture = QImage(30, 20, QImage::Format_ARGB32);
        AHandled = true;
    };
    EXPECT_TRUE(Metrics.ImageSize("mem:pic", w, h));
    EXPECT_EQ(w, 30);
    EXPECT_EQ(h, 20);
}

} // namespace
