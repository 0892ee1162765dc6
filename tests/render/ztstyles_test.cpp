/*
 * Tests of TZTStyles: how ApplyFont turns a font spec and a base font into name, size, style and
 * colour, how BaseSize, zoom and the clamping setters behave, how Params scales layout values with
 * resolution and zoom, and how scheme colours, blends and the monospace font name are chosen. The
 * fixture installs a font list and a base font before each test. After each test it clears the
 * font list provider and the colour resolver, because both are set through global functions and
 * would otherwise carry into later tests. Apply runs ApplyFont on a fresh TZTFont against that
 * base.
 */
#include "render/ztstyles.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

class StylesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Courier New is in the list so that code runs in these tests get it as their monospace
        // font.
        ZTSetFontListProvider([] { return std::vector<std::string>{"Arial", "Courier New"}; });
        Base.Name = "Segoe UI";
        Base.Size = 10;
        Base.Color = ZTRGB(1, 2, 3);
    }
    void TearDown() override {
        ZTSetFontListProvider(nullptr);
        ZTSetColorResolver(nullptr);
    }
    TZTFont Apply(const TZTFontSpec& ASpec) const {
        TZTFont f;
        Styles.ApplyFont(f, ASpec, Base);
        return f;
    }

    TZTStyles Styles;
    TZTFont Base;
};

// With base size 10, the expected sizes are 180, 150 and 120 percent for the three heading levels
// and 90 percent for code.
TEST_F(StylesTest, AutomaticSizesFollowTheRolePercentages) {
    const struct {
        TZTFontRole Role;
        int32_t Size;
    } cases[] = {{mfrNormal, 10},   {mfrHeading1, 18}, {mfrHeading2, 15},
                 {mfrHeading3, 12}, {mfrQuote, 10},    {mfrCode, 9}};
    for (const auto& c : cases)
        EXPECT_EQ(Apply(ZTFontSpec(c.Role, false, false, false, false)).Size, c.Size) << c.Role;
}

TEST_F(StylesTest, ApplyFontPicksNameStylesAndColour) {
    const TZTFont h1 = Apply(ZTFontSpec(mfrHeading1, false, true, false, false));
    EXPECT_EQ(h1.Name, "Segoe UI");
    EXPECT_EQ(h1.Style, (TZTFontStyles{fsBold, fsItalic}));
    EXPECT_EQ(h1.Color, ZTRGB(1, 2, 3));

    // Inline code in heading 1: the role size scaled by code size / base size.
    const TZTFont code = Apply(ZTFontSpec(mfrHeading1, false, false, true, false));
    // Heading 1 is 18 and code is 9 against a base of 10, so 18 * 9 / 10 = 16.2, expected as 16;
    // the heading's bold stays on the code run.
    EXPECT_EQ(code.Size, 16);
    EXPECT_EQ(code.Name, "Courier New");
    EXPECT_TRUE(code.Style.Has(fsBold));

    EXPECT_EQ(Apply(ZTFontSpec(mfrCode, false, false, false, false)).Name, "Courier New");
    // Once Normal has a font name, quote text takes it, while the quote colour stays its grey
    // default.
    Styles.Normal().SetFontName("Body");
    EXPECT_EQ(Apply(ZTFontSpec(mfrQuote, false, false, false, false)).Name, "Body");
    EXPECT_EQ(Apply(ZTFontSpec(mfrQuote, false, false, false, false)).Color, clGrayText);

    const TZTFont link = Apply(ZTFontSpec(mfrNormal, true, false, false, true));
    EXPECT_EQ(link.Style, (TZTFontStyles{fsBold, fsUnderline}));
    EXPECT_EQ(link.Color, ZTRGB(0, 102, 204));
    // Setting the link colour back to clDefault gives the same blue as before, so an unset and a
    // default link colour give one result.
    Styles.Link().SetColor(clDefault);
    EXPECT_EQ(Apply(ZTFontSpec(mfrNormal, false, false, false, true)).Color, ZTRGB(0, 102, 204));
    // An explicit code colour wins over the quote colour for inline code inside a quote.
    Styles.Code().SetColor(ZTRGB(9, 9, 9));
    EXPECT_EQ(Apply(ZTFontSpec(mfrQuote, false, false, true, false)).Color, ZTRGB(9, 9, 9));
}

TEST_F(StylesTest, BaseSizeFromPointsPixelsOrFallback) {
    TZTFont pixels;
    // A negative Height is read as pixels: 15 px at 96 per inch is 15 * 72 / 96 = 11.25 points.
    pixels.Height = -15;
    pixels.PixelsPerInch = 96;
    EXPECT_EQ(Styles.BaseSize(pixels), 11); // 11.25 rounds to 11
    pixels.Height = -14;                    // 10.5 rounds to even
    EXPECT_EQ(Styles.BaseSize(pixels), 10);
    // With Height 0 the expected 11 is a fallback, and a Normal size set explicitly takes
    // precedence over it.
    pixels.Height = 0;
    EXPECT_EQ(Styles.BaseSize(pixels), 11);
    Styles.Normal().SetSize(13);
    EXPECT_EQ(Styles.BaseSize(pixels), 13);
}

TEST_F(StylesTest, ZoomScalesAndSizesStayPositive) {
    // At 50 percent zoom, size 9 becomes 4.5, expected as 5; at 25 percent, size 1 would be 0.25,
    // and the result is kept at 1 so that no font gets size zero.
    Styles.SetZoom(50);
    Styles.Normal().SetSize(9);
    EXPECT_EQ(Apply(ZTFontSpec(mfrNormal, false, false, false, false)).Size, 5);
    Styles.Normal().SetSize(1);
    Styles.SetZoom(25);
    EXPECT_EQ(Apply(ZTFontSpec(mfrNormal, false, false, false, false)).Size, 1);
}

TEST_F(StylesTest, SettersClampAndNotifyOnlyOnChange) {
    int changes = 0;
    Styles.OnChange = [&] { ++changes; };
    // Zoom is clamped to 25..800, Indent to at least 8, and margin, paragraph spacing and role
    // sizes to at least 0.
    Styles.SetZoom(10);
    EXPECT_EQ(Styles.Zoom(), 25);
    Styles.SetZoom(1000);
    EXPECT_EQ(Styles.Zoom(), 800);
    Styles.SetIndent(3);
    EXPECT_EQ(Styles.Indent(), 8);
    Styles.SetMargin(-5);
    EXPECT_EQ(Styles.Margin(), 0);
    Styles.SetParagraphSpacing(-1);
    EXPECT_EQ(Styles.ParagraphSpacing(), 0);
    Styles.Heading2().SetSize(-4);
    EXPECT_EQ(Styles.Heading2().Size(), 0);
    // Only calls that change a stored value notify: six calls give five notifications, so one of
    // them left its value as it was.
    EXPECT_EQ(changes, 5);
    // Each of these stores a value already held (900 clamps to the current 800), so the count
    // stays at five.
    Styles.SetZoom(900);
    Styles.SetRuleColor(clDefault);
    Styles.Normal().SetStyle({});
    EXPECT_EQ(changes, 5);
}

TEST_F(StylesTest, AssignCopiesStylesButNotZoom) {
    TZTStyles other;
    other.SetZoom(200);
    other.SetIndent(30);
    other.SetRuleColor(ZTRGB(5, 5, 5));
    other.Quote().SetFontName("Serif");
    int changes = 0;
    Styles.OnChange = [&] { ++changes; };
    // Assign takes indent, rule colour and role fonts from other, but keeps the receiver's zoom of
    // 100; Quote keeps its grey default colour.
    Styles.Assign(other);
    EXPECT_EQ(Styles.Zoom(), 100);
    EXPECT_EQ(Styles.Indent(), 30);
    EXPECT_EQ(Styles.RuleColor(), ZTRGB(5, 5, 5));
    EXPECT_EQ(Styles.Quote().FontName(), "Serif");
    EXPECT_EQ(Styles.Quote().DefaultColor(), clGrayText);
    EXPECT_GE(changes, 1);
}

TEST_F(StylesTest, ParamsAtSeveralResolutionsAndZooms) {
    // Params(0) equals Params(96), so a resolution of zero is read as 96 per inch.
    const TZTLayoutParams p96 = Styles.Params(0);
    EXPECT_EQ(p96, Styles.Params(96));
    EXPECT_EQ(p96.Margin, 8);
    EXPECT_EQ(p96.QuoteIndent, 16);
    EXPECT_EQ(p96.TabSize, 4);

    // 144 per inch is a scale of 150: margin 8 becomes 12, quote indent 16 becomes 24 and indent
    // 24 becomes 36.
    const TZTLayoutParams p144 = Styles.Params(144);
    EXPECT_EQ(p144.Margin, 12);
    EXPECT_EQ(p144.QuoteIndent, 24);
    EXPECT_EQ(p144.Indent, 36);
    EXPECT_EQ(p144.RuleHeight, 21);

    EXPECT_EQ(Styles.Params(120).ListGap, 3); // scale 125: (125*2+50) div 100
    Styles.SetZoom(200);
    const TZTLayoutParams z = Styles.Params(96);
    EXPECT_EQ(z.Margin, 16);
    EXPECT_EQ(z.ImageScale, 200);
    // Tab size stays 4 under zoom, while ImageScale takes the zoom value itself.
    EXPECT_EQ(z.TabSize, 4);
    EXPECT_EQ(z.CellPadding, 10);
    Styles.SetZoom(33);
    EXPECT_EQ(Styles.Params(96).Indent, 8); // (24*33+50) div 100
}

TEST_F(StylesTest, HeadingSpacingAddsToTheGapAboveHeadings) {
    EXPECT_EQ(Styles.Params(96).HeadingGap, 12); // 1.5 paragraph gaps
    Styles.SetHeadingSpacing(16);
    // Heading spacing is added on top of the gap: 12 + 16 = 28. The whole gap scales with zoom (28
    // * 2 = 56), and the paragraph gap does not change.
    EXPECT_EQ(Styles.Params(96).HeadingGap, 28);
    EXPECT_EQ(Styles.Params(96).ParagraphGap, 8);
    Styles.SetZoom(200);
    EXPECT_EQ(Styles.Params(96).HeadingGap, 56);
    Styles.SetHeadingSpacing(-3);
    EXPECT_EQ(Styles.HeadingSpacing(), 0);
    TZTStyles Other;
    Other.SetHeadingSpacing(10);
    Styles.Assign(Other);
    EXPECT_EQ(Styles.HeadingSpacing(), 10);
}

TEST(DefaultLayoutParams, ScalesAllButTabSizeAndImageScale) {
    const TZTLayoutParams p = ZTDefaultLayoutParams(150);
    // At 150 percent every length is scaled, while TabSize stays 4 and ImageScale stays 100.
    EXPECT_EQ(p, (TZTLayoutParams{12, 12, 18, 3, 36, 9, 24, 9, 8, 3, 21, 4, 6, 100}));
}

TEST(BlendColor, DecorationGreysForBothSchemes) {
    TZTStyles s;
    const struct {
        TZTColorScheme Scheme;
        int CodeBack, QuoteBar, Rule, Border, Header;
    } cases[] = {{mcsLight, 237, 153, 165, 178, 234}, {mcsDark, 43, 106, 96, 87, 45}};
    for (const auto& c : cases) {
        const TZTSchemeColors colors = ZTSchemeColors(c.Scheme);
        const auto grey = [](int v) { return ZTRGB(uint8_t(v), uint8_t(v), uint8_t(v)); };
        EXPECT_EQ(s.EffectiveCodeBack(colors.Background, colors.Text), grey(c.CodeBack));
        EXPECT_EQ(s.EffectiveQuoteBar(colors.Background, colors.Text), grey(c.QuoteBar));
        EXPECT_EQ(s.EffectiveRule(colors.Background, colors.Text), grey(c.Rule));
        EXPECT_EQ(s.EffectiveTableBorder(colors.Background, colors.Text), grey(c.Border));
        EXPECT_EQ(s.EffectiveTableHeader(colors.Background, colors.Text), grey(c.Header));
    }
    // An explicit rule colour is used as it is, without blending.
    s.SetRuleColor(ZTRGB(1, 2, 3));
    EXPECT_EQ(s.EffectiveRule(clWindow, clWindowText), ZTRGB(1, 2, 3));
}

TEST(BlendColor, ChannelsBlendSeparatelyAndSystemColoursResolve) {
    // Each channel moves 25 percent of the way towards the second colour: 0 to 25, 100 to 75, and
    // 200 - 150 * 0.25 = 162.5, expected as 162.
    EXPECT_EQ(ZTBlendColor(ZTRGB(0, 100, 200), ZTRGB(100, 0, 50), 25), ZTRGB(25, 75, 162));
    // A resolver makes a system colour such as clWindow blend as the RGB it returns; without a
    // resolver, clWindow resolves to white.
    ZTSetColorResolver([](TZTColor c) { return c == clWindow ? ZTRGB(200, 0, 0) : 0u; });
    EXPECT_EQ(ZTBlendColor(clWindow, ZTRGB(0, 0, 0), 50), ZTRGB(100, 0, 0));
    EXPECT_EQ(ZTColorToRGB(ZTRGB(7, 8, 9)), ZTRGB(7, 8, 9));
    ZTSetColorResolver(nullptr);
    EXPECT_EQ(ZTColorToRGB(clWindow), ZTRGB(255, 255, 255));
}

TEST(ColorScheme, ApplyingSetsLinkAndQuoteWithOneNotification) {
    TZTStyles s;
    int changes = 0;
    s.OnChange = [&] { ++changes; };
    // ApplyScheme returns the scheme's colours and sets the link and quote colours. It leaves the
    // code background at clDefault and notifies once per call, however many values it changes.
    const TZTSchemeColors dark = s.ApplyScheme(mcsDark);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(dark.Background, ZTRGB(30, 30, 30));
    EXPECT_EQ(dark.Text, ZTRGB(220, 220, 220));
    EXPECT_EQ(s.Link().Color(), ZTRGB(110, 170, 255));
    EXPECT_EQ(s.Quote().Color(), ZTRGB(165, 165, 165));
    EXPECT_EQ(s.CodeBackColor(), clDefault);
    const TZTSchemeColors light = s.ApplyScheme(mcsLight);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(light.Background, clWindow);
    EXPECT_EQ(light.Text, clWindowText);
    EXPECT_EQ(s.Link().Color(), ZTRGB(0, 102, 204));
    EXPECT_EQ(s.Quote().Color(), clGrayText);
}

TEST(MonoFontName, FirstInstalledCandidateElseMonospaceAndCached) {
    // The result follows the candidate list, not the order of the installed list: Consolas is
    // picked even though Lucida Console comes first.
    ZTSetFontListProvider([] { return std::vector<std::string>{"Lucida Console", "Consolas"}; });
    EXPECT_EQ(ZTMonoFontName(), "Consolas");
    ZTSetFontListProvider([] { return std::vector<std::string>{"Arial"}; });
    EXPECT_EQ(ZTMonoFontName(), "monospace");
    int calls = 0;
    // Installing a provider starts a fresh lookup, and the result is cached, even the fallback
    // after a throw: two name calls make one provider call.
    ZTSetFontListProvider([&]() -> std::vector<std::string> {
        ++calls;
        throw std::runtime_error("no font list");
    });
    EXPECT_EQ(ZTMonoFontName(), "monospace");
    EXPECT_EQ(ZTMonoFontName(), "monospace");
    EXPECT_EQ(calls, 1);
    ZTSetFontListProvider(nullptr);
}

} // namespace
