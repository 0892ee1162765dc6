/*
 * Turns the editable style set into concrete fonts, text colours, decoration colours and pixel
 * spacings, and resolves colours and the monospace font name for it. System colours and clDefault
 * go through an installable resolver, or a built-in light palette when none is installed. The
 * monospace name is looked up once from an installable font list and cached until a new list is
 * installed. Each text style's OnChange forwards to the set's Changed, so edits anywhere reach the
 * one handler of TZTStyles. Setters clamp their input, return early on an unchanged value and only
 * then notify.
 */
#include "render/ztstyles.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace {

// A colour whose top byte equals this one's top byte is a system colour; ZTColorToRGB tests just
// that byte.
constexpr TZTColor ZT_SYSTEM_COLOR_BASE = 0x80000000;
constexpr TZTColor ZT_DEFAULT_LINK_COLOR = ZTRGB(0, 102, 204);

// A light palette for builds without a GUI: window white, text black.
TZTColor DefaultPalette(TZTColor AColor) {
    // Used only while no resolver is installed; unknown system colours fall through to black.
    switch (AColor) {
    case clDefault:
        return ZTRGB(0, 0, 0);
    case clWindow:
        return ZTRGB(255, 255, 255);
    case clWindowText:
        return ZTRGB(0, 0, 0);
    case clGrayText:
        return ZTRGB(128, 128, 128);
    default:
        return ZTRGB(0, 0, 0);
    }
}

// Function-local statics are built on first use, so they exist whenever another translation unit
// first reaches them.
TZTColorResolver& ColorResolver() {
    static TZTColorResolver resolver;
    return resolver;
}

TZTFontListProvider& FontListProvider() {
    static TZTFontListProvider provider;
    return provider;
}

std::optional<std::string>& CachedMonoName() {
    static std::optional<std::string> name;
    return name;
}

// The candidates are tried in this order, so the first one installed wins; a missing provider, an
// empty list, no match or a throwing provider all give "monospace".
std::string LookUpMonoName() {
    static const char* const Candidates[] = {"Consolas", "Lucida Console", "Courier New"};
    if (!FontListProvider()) return "monospace";
    try {
        const std::vector<std::string> installed = FontListProvider()();
        for (const char* name : Candidates)
            if (std::find(installed.begin(), installed.end(), name) != installed.end()) return name;
    } catch (...) {
        // An unreadable font list leaves the toolkit's own substitute.
    }
    return "monospace";
}

// Rounds to the nearest integer, halves to even.
int32_t RoundHalfEven(double AValue) {
    // Example: 2.5 has floor 2 and fraction 0.5, and 2 is even, so 2; 3.5 gives 4; 2.6 gives 3.
    const double floor = std::floor(AValue);
    const double frac = AValue - floor;
    if (frac > 0.5) return int32_t(floor) + 1;
    if (frac < 0.5) return int32_t(floor);
    return std::fmod(floor, 2.0) == 0.0 ? int32_t(floor) : int32_t(floor) + 1;
}

int32_t PercentOf(int32_t APercent, int32_t AValue) {
    // The 64-bit product cannot overflow; +50 rounds halves up for non-negative values, e.g.
    // PercentOf(150, 5) = (750 + 50) / 100 = 8.
    return int32_t((int64_t(APercent) * AValue + 50) / 100);
}

int32_t RolePercent(TZTFontRole ARole) {
    // Percent of the base size when the role's style has no size; with base 11, Heading1 is (1980
    // + 50) / 100 = 20.
    switch (ARole) {
    case mfrHeading1:
        return 180;
    case mfrHeading2:
        return 145;
    case mfrHeading3:
        return 120;
    case mfrCode:
        return 92;
    default:
        return 100;
    }
}

// Inline code inside another role is scaled by this ratio relative to the role's own size.
constexpr int32_t ZT_INLINE_CODE_PERCENT = 92;

} // namespace

void ZTSetColorResolver(TZTColorResolver AResolver) {
    ColorResolver() = std::move(AResolver);
}

TZTColor ZTColorToRGB(TZTColor AColor) {
    // Only the top byte is tested, so direct colours with any low 24 bits pass straight through,
    // masked to 0x00BBGGRR.
    const bool system = (AColor & 0xFF000000) == ZT_SYSTEM_COLOR_BASE;
    if (!system && AColor != clDefault) return AColor & 0x00FFFFFF;
    // The resolver's answer is masked as well, so its top byte never reaches the caller.
    const TZTColor resolved = ColorResolver() ? ColorResolver()(AColor) : DefaultPalette(AColor);
    return resolved & 0x00FFFFFF;
}

TZTColor ZTBlendColor(TZTColor A, TZTColor B, int32_t APercent) {
    const TZTColor a = ZTColorToRGB(A);
    const TZTColor b = ZTColorToRGB(B);
    const auto mix = [APercent](uint8_t x, uint8_t y) {
        // Weighted mean per channel, truncated: white with black at 40 % is 255 * 60 / 100 = 153;
        // 0 gives A, 100 gives B.
        return uint8_t((int32_t(x) * (100 - APercent) + int32_t(y) * APercent) / 100);
    };
    return ZTRGB(mix(ZTRed(a), ZTRed(b)), mix(ZTGreen(a), ZTGreen(b)), mix(ZTBlue(a), ZTBlue(b)));
}

void ZTSetFontListProvider(TZTFontListProvider AProvider) {
    FontListProvider() = std::move(AProvider);
    // Forgetting the cache makes the next ZTMonoFontName query the new list.
    CachedMonoName().reset();
}

std::string ZTMonoFontName() {
    if (!CachedMonoName()) CachedMonoName() = LookUpMonoName();
    return *CachedMonoName();
}

TZTLayoutParams ZTDefaultLayoutParams(int32_t AScale) {
    const auto s = [AScale](int32_t AValue) { return PercentOf(AScale, AValue); };
    // Fields in declaration order; at scale 150 Margin is 12 and HeadingGap 12 + 6 = 18, while
    // TabSize stays 4 and ImageScale 100.
    return TZTLayoutParams{s(8), s(8), s(8) + s(8) / 2, s(2), s(24), s(6), s(16), s(6),
                           s(5), s(2), s(14),           4,    s(4),  100};
}

TZTSchemeColors ZTSchemeColors(TZTColorScheme AScheme) {
    if (AScheme == mcsDark)
        return {ZTRGB(30, 30, 30), ZTRGB(220, 220, 220), ZTRGB(110, 170, 255),
                ZTRGB(165, 165, 165)};
    // The light scheme hands back system colours, so the resolver, not this code, decides their
    // RGB.
    return {clWindow, clWindowText, ZT_DEFAULT_LINK_COLOR, clGrayText};
}

// ---- TZTTextStyle -----------------------------------------------------------

TZTTextStyle::TZTTextStyle(std::function<void()> AOnChange, TZTColor ADefaultColor,
                           TZTFontStyles ADefaultStyle)
    : OnChange(std::move(AOnChange)), FColor(ADefaultColor), FStyle(ADefaultStyle),
      FDefaultColor(ADefaultColor), FDefaultStyle(ADefaultStyle) {}

void TZTTextStyle::Changed() {
    if (OnChange) OnChange();
}

void TZTTextStyle::SetFontName(const std::string& AValue) {
    if (FFontName == AValue) return;
    FFontName = AValue;
    Changed();
}

void TZTTextStyle::SetSize(int32_t AValue) {
    // Negative sizes become 0, which means automatic size.
    AValue = std::max(AValue, 0);
    if (FSize == AValue) return;
    FSize = AValue;
    Changed();
}

void TZTTextStyle::SetColor(TZTColor AValue) {
    if (FColor == AValue) return;
    FColor = AValue;
    Changed();
}

void TZTTextStyle::SetStyle(TZTFontStyles AValue) {
    if (FStyle == AValue) return;
    FStyle = AValue;
    Changed();
}

void TZTTextStyle::Assign(const TZTTextStyle& ASource) {
    // Notifies even when every copied value already matched; the defaults are left as they were.
    if (&ASource == this) return;
    FFontName = ASource.FFontName;
    FSize = ASource.FSize;
    FColor = ASource.FColor;
    FStyle = ASource.FStyle;
    Changed();
}

// ---- TZTStyles: properties --------------------------------------------------

TZTStyles::TZTStyles()
    : FNormal([this] { Changed(); }, clDefault, {}),
      FHeading1([this] { Changed(); }, clDefault, {fsBold}),
      FHeading2([this] { Changed(); }, clDefault, {fsBold}),
      FHeading3([this] { Changed(); }, clDefault, {fsBold}),
      FQuote([this] { Changed(); }, clGrayText, {}), FCode([this] { Changed(); }, clDefault, {}),
      FLink([this] { Changed(); }, ZT_DEFAULT_LINK_COLOR, {fsUnderline}) {}

void TZTStyles::Changed() {
    if (OnChange) OnChange();
}

void TZTStyles::SetValue(int32_t& AField, int32_t AValue) {
    if (AField == AValue) return;
    AField = AValue;
    Changed();
}

void TZTStyles::SetValue(TZTColor& AField, TZTColor AValue) {
    if (AField == AValue) return;
    AField = AValue;
    Changed();
}

void TZTStyles::SetMargin(int32_t AValue) {
    // Margin and the spacings floor at 0, the indent at 8 and the zoom is held in 25..800.
    SetValue(FMargin, std::max(AValue, 0));
}
void TZTStyles::SetParagraphSpacing(int32_t AValue) {
    SetValue(FParagraphSpacing, std::max(AValue, 0));
}
void TZTStyles::SetHeadingSpacing(int32_t AValue) {
    SetValue(FHeadingSpacing, std::max(AValue, 0));
}
void TZTStyles::SetIndent(int32_t AValue) {
    SetValue(FIndent, std::max(AValue, 8));
}
void TZTStyles::SetZoom(int32_t AValue) {
    SetValue(FZoom, std::clamp(AValue, 25, 800));
}

void TZTStyles::Assign(const TZTStyles& ASource) {
    if (&ASource == this) return;
    // Each text style's Assign fires its own OnChange, which forwards here, so OnChange runs seven
    // times for the styles and once more at the end.
    FNormal.Assign(ASource.FNormal);
    FHeading1.Assign(ASource.FHeading1);
    FHeading2.Assign(ASource.FHeading2);
    FHeading3.Assign(ASource.FHeading3);
    FQuote.Assign(ASource.FQuote);
    FCode.Assign(ASource.FCode);
    FLink.Assign(ASource.FLink);
    FQuoteBarColor = ASource.FQuoteBarColor;
    FCodeBackColor = ASource.FCodeBackColor;
    FRuleColor = ASource.FRuleColor;
    FTableBorderColor = ASource.FTableBorderColor;
    FTableHeaderColor = ASource.FTableHeaderColor;
    FMargin = ASource.FMargin;
    FParagraphSpacing = ASource.FParagraphSpacing;
    FHeadingSpacing = ASource.FHeadingSpacing;
    FIndent = ASource.FIndent;
    Changed();
}

TZTSchemeColors TZTStyles::ApplyScheme(TZTColorScheme AScheme) {
    const TZTSchemeColors colors = ZTSchemeColors(AScheme);
    {
        // The handler comes back even when a setter throws.
        struct TDetach {
            // Refers to OnChange itself; Saved holds the handler taken out, and the destructor
            // puts it back even if a setter throws.
            std::function<void()>& Handler;
            std::function<void()> Saved;
            ~TDetach() { Handler = std::move(Saved); }
        } detach{OnChange, std::exchange(OnChange, nullptr)};
        // With OnChange empty, the Changed calls forwarded by these setters do nothing, so only
        // the Changed below notifies.
        FLink.SetColor(colors.Link);
        FQuote.SetColor(colors.Quote);
    }
    Changed();
    return colors;
}

// ---- TZTStyles: fonts and colours -------------------------------------------

const TZTTextStyle& TZTStyles::StyleOf(TZTFontRole ARole) const {
    switch (ARole) {
    case mfrHeading1:
        return FHeading1;
    case mfrHeading2:
        return FHeading2;
    case mfrHeading3:
        return FHeading3;
    case mfrQuote:
        return FQuote;
    case mfrCode:
        return FCode;
    default:
        // mfrNormal and any role not listed map to the normal style; link is not a role and never
        // comes back from here.
        return FNormal;
    }
}

int32_t TZTStyles::BaseSize(const TZTFont& ABaseFont) const {
    // The normal style's explicit size overrides the base font; otherwise a pixel Height is turned
    // into points, e.g. -16 at 96 ppi gives 16 * 72 / 96 = 12, with 11 as the last resort.
    if (FNormal.Size() > 0) return FNormal.Size();
    int32_t size = ABaseFont.Size;
    if (size <= 0 && ABaseFont.Height != 0 && ABaseFont.PixelsPerInch > 0)
        size = RoundHalfEven(std::abs(double(ABaseFont.Height)) * 72.0 / ABaseFont.PixelsPerInch);
    return size > 0 ? size : 11;
}

void TZTStyles::ApplyFont(TZTFont& AFont, const TZTFontSpec& ASpec,
                          const TZTFont& ABaseFont) const {
    const TZTTextStyle& s = StyleOf(ASpec.Role);
    const int32_t base = BaseSize(ABaseFont);
    // Example with base 11 and no sizes set: normal gives 11, Heading1 gives 20.
    int64_t size = s.Size() > 0 ? s.Size() : PercentOf(RolePercent(ASpec.Role), base);
    std::string name = s.FontName();
    if (name.empty()) {
        if (ASpec.Role == mfrCode)
            name = ZTMonoFontName();
        else if (!FNormal.FontName().empty())
            name = FNormal.FontName();
        else
            name = ABaseFont.Name;
    }
    TZTFontStyles styles = s.Style();
    if (ASpec.Mono && ASpec.Role != mfrCode) {
        // Inline mono takes the code style's name, else the monospace name, and the code style's
        // font styles are added.
        name = FCode.FontName().empty() ? ZTMonoFontName() : FCode.FontName();
        const int32_t codeSize =
            FCode.Size() > 0 ? FCode.Size() : PercentOf(ZT_INLINE_CODE_PERCENT, base);
        // Scales by codeSize/base with rounding; base 11 gives codeSize 10, so normal 11 becomes
        // (110 + 5) / 11 = 10 and Heading1 20 becomes 18. BaseSize never returns less than 1, so
        // the division is defined.
        size = (size * codeSize + base / 2) / base;
        styles = styles + FCode.Style();
    }
    if (ASpec.Bold) styles.Include(fsBold);
    if (ASpec.Italic) styles.Include(fsItalic);
    if (ASpec.Link) styles = styles + FLink.Style();
    // Zoom rounds half up: 18 at 150 % is (2700 + 50) / 100 = 27.
    if (FZoom != 100) size = (int64_t(FZoom) * size + 50) / 100;
    AFont.Name = name;
    AFont.Size = int32_t(std::clamp<int64_t>(size, 1, INT32_MAX));
    // Height 0 leaves Size in points as the one measure of the font.
    AFont.Height = 0;
    AFont.Style = styles;
    AFont.Color = TextColor(ASpec, ABaseFont.Color);
}

TZTColor TZTStyles::TextColor(const TZTFontSpec& ASpec, TZTColor ADefaultColor) const {
    // Checks run from most to least specific; a link with no colour set takes the fixed default
    // link colour, never the text colour.
    if (ASpec.Link) return FLink.Color() == clDefault ? ZT_DEFAULT_LINK_COLOR : FLink.Color();
    if (ASpec.Mono && FCode.Color() != clDefault) return FCode.Color();
    if (StyleOf(ASpec.Role).Color() != clDefault) return StyleOf(ASpec.Role).Color();
    if (FNormal.Color() != clDefault) return FNormal.Color();
    return ADefaultColor;
}

namespace {
TZTColor Effective(TZTColor AProperty, TZTColor ABack, TZTColor AText, int32_t APercent) {
    // An explicit colour wins; otherwise the colour sits APercent of the way from background to
    // text, e.g. code background on white with black text is 255 * 93 / 100 = 237.
    return AProperty != clDefault ? AProperty : ZTBlendColor(ABack, AText, APercent);
}
} // namespace

TZTColor TZTStyles::EffectiveCodeBack(TZTColor ABack, TZTColor AText) const {
    return Effective(FCodeBackColor, ABack, AText, 7);
}
TZTColor TZTStyles::EffectiveQuoteBar(TZTColor ABack, TZTColor AText) const {
    return Effective(FQuoteBarColor, ABack, AText, 40);
}
TZTColor TZTStyles::EffectiveRule(TZTColor ABack, TZTColor AText) const {
    return Effective(FRuleColor, ABack, AText, 35);
}
TZTColor TZTStyles::EffectiveTableBorder(TZTColor ABack, TZTColor AText) const {
    return Effective(FTableBorderColor, ABack, AText, 30);
}
TZTColor TZTStyles::EffectiveTableHeader(TZTColor ABack, TZTColor AText) const {
    return Effective(FTableHeaderColor, ABack, AText, 8);
}

TZTLayoutParams TZTStyles::Params(int32_t APixelsPerInch) const {
    // A non-positive PixelsPerInch is taken as 96.
    const int64_t ppi = APixelsPerInch > 0 ? APixelsPerInch : 96;
    // DPI and zoom combine into one percentage: 144 ppi at zoom 125 gives 150 * 125 + 50 over 100
    // = 188, so a margin of 8 becomes 15.
    const int32_t scale = int32_t(((ppi * 100) / 96 * FZoom + 50) / 100);
    TZTLayoutParams p = ZTDefaultLayoutParams(scale);
    p.Margin = PercentOf(scale, FMargin);
    p.ParagraphGap = PercentOf(scale, FParagraphSpacing);
    // 1.5 paragraph gaps plus the scaled extra heading spacing.
    p.HeadingGap = p.ParagraphGap + p.ParagraphGap / 2 + PercentOf(scale, FHeadingSpacing);
    p.Indent = PercentOf(scale, FIndent);
    // Two thirds of the indent, rounded: the default 24 at scale 100 gives 16, matching
    // ZTDefaultLayoutParams.
    p.QuoteIndent = int32_t(((int64_t(FIndent) * 2 * scale) / 3 + 50) / 100);
    // Images follow the zoom alone, not the pixels per inch.
    p.ImageScale = FZoom;
    return p;
}
