#pragma once
// How text looks before it is measured: font roles and font requests, the layout
// spacing parameters, the user-adjustable style set, decoration colours derived
// from background and text, and the two colour schemes of the editor.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/ztset.h"

// Colours in the toolkit's order 0x00BBGGRR. clDefault means "not set, inherit";
// 0x80000000 + index is a system colour that the colour resolver turns into RGB.
using TZTColor = uint32_t;
constexpr TZTColor clDefault = 0x20000000;
constexpr TZTColor clWindow = 0x80000005;
constexpr TZTColor clWindowFrame = 0x80000006;
constexpr TZTColor clWindowText = 0x80000008;
constexpr TZTColor clHighlight = 0x8000000D;
constexpr TZTColor clHighlightText = 0x8000000E;
constexpr TZTColor clBtnFace = 0x8000000F;
constexpr TZTColor clBtnShadow = 0x80000010;
constexpr TZTColor clGrayText = 0x80000011;
constexpr TZTColor clBtnText = 0x80000012;
constexpr TZTColor clBtnHighlight = 0x80000014;

constexpr TZTColor ZTRGB(uint8_t R, uint8_t G, uint8_t B) {
    return TZTColor(R) | (TZTColor(G) << 8) | (TZTColor(B) << 16);
}
constexpr uint8_t ZTRed(TZTColor C) {
    return uint8_t(C & 0xFF);
}
constexpr uint8_t ZTGreen(TZTColor C) {
    return uint8_t((C >> 8) & 0xFF);
}
constexpr uint8_t ZTBlue(TZTColor C) {
    return uint8_t((C >> 16) & 0xFF);
}

// Turns a system colour or clDefault into a direct colour. The GUI layer installs
// one that reads its palette; without it a light default palette answers.
using TZTColorResolver = std::function<TZTColor(TZTColor AColor)>;
void ZTSetColorResolver(TZTColorResolver AResolver);
// The direct 0x00BBGGRR colour of any colour value.
TZTColor ZTColorToRGB(TZTColor AColor);
// A blended direct colour; APercent is the weight of B.
TZTColor ZTBlendColor(TZTColor A, TZTColor B, int32_t APercent);

// The names of the installed screen fonts; may throw when they cannot be read.
using TZTFontListProvider = std::function<std::vector<std::string>()>;
// Installs the font list and forgets the cached monospace name.
void ZTSetFontListProvider(TZTFontListProvider AProvider);
// The first installed of Consolas, Lucida Console, Courier New, else "monospace";
// looked up once and cached.
std::string ZTMonoFontName();

enum TZTFontStyle : uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TZTFontStyles = TZTSet<TZTFontStyle>;

enum TZTFontRole : uint8_t { mfrNormal, mfrHeading1, mfrHeading2, mfrHeading3, mfrQuote, mfrCode };

// A font request: two specs name the same font only when all five fields match.
struct TZTFontSpec {
    TZTFontRole Role = mfrNormal;
    bool Bold = false;
    bool Italic = false;
    bool Mono = false; // inline code inside a role other than code
    bool Link = false;

    friend constexpr bool operator==(const TZTFontSpec&, const TZTFontSpec&) = default;
};

constexpr TZTFontSpec ZTFontSpec(TZTFontRole ARole, bool ABold, bool AItalic, bool AMono,
                                 bool ALink) {
    return TZTFontSpec{ARole, ABold, AItalic, AMono, ALink};
}

// Spacing of the layout in device pixels (TabSize in average character widths,
// ImageScale in percent).
struct TZTLayoutParams {
    int32_t Margin;
    int32_t ParagraphGap;
    // Above a heading, in place of ParagraphGap.
    int32_t HeadingGap;
    int32_t ListGap;
    int32_t Indent;
    int32_t MarkerGap;
    int32_t QuoteIndent;
    int32_t CodePadding;
    int32_t CellPadding;
    int32_t LineGap;
    int32_t RuleHeight;
    int32_t TabSize;
    int32_t ImagePad;
    int32_t ImageScale;

    friend constexpr bool operator==(const TZTLayoutParams&, const TZTLayoutParams&) = default;
};

// The default spacing scaled to AScale percent; TabSize and ImageScale never scale.
TZTLayoutParams ZTDefaultLayoutParams(int32_t AScale);

// A font as the toolkit holds it. Size is in points; a size of 0 with a pixel
// Height and PixelsPerInch describes a font given in pixels.
struct TZTFont {
    std::string Name;
    int32_t Size = 0;
    int32_t Height = 0;
    int32_t PixelsPerInch = 96;
    TZTFontStyles Style;
    TZTColor Color = clDefault;
};

// One text style: font name, point size (0 = automatic), colour and font styles.
class TZTTextStyle {
public:
    TZTTextStyle(std::function<void()> AOnChange, TZTColor ADefaultColor,
                 TZTFontStyles ADefaultStyle);
    TZTTextStyle(const TZTTextStyle&) = delete;
    TZTTextStyle& operator=(const TZTTextStyle&) = delete;

    const std::string& FontName() const { return FFontName; }
    void SetFontName(const std::string& AValue);
    int32_t Size() const { return FSize; }
    void SetSize(int32_t AValue);
    TZTColor Color() const { return FColor; }
    void SetColor(TZTColor AValue);
    TZTFontStyles Style() const { return FStyle; }
    void SetStyle(TZTFontStyles AValue);
    TZTColor DefaultColor() const { return FDefaultColor; }
    TZTFontStyles DefaultStyle() const { return FDefaultStyle; }

    // Copies name, size, colour and styles (not the defaults); one notification.
    void Assign(const TZTTextStyle& ASource);

    std::function<void()> OnChange;

private:
    void Changed();

    std::string FFontName;
    int32_t FSize = 0;
    TZTColor FColor;
    TZTFontStyles FStyle;
    TZTColor FDefaultColor;
    TZTFontStyles FDefaultStyle;
};

enum TZTColorScheme : uint8_t { mcsLight, mcsDark };

// The colours a scheme sets: the control's background and font colour, and the
// colours of the link and quote styles.
struct TZTSchemeColors {
    TZTColor Background;
    TZTColor Text;
    TZTColor Link;
    TZTColor Quote;
};
TZTSchemeColors ZTSchemeColors(TZTColorScheme AScheme);

// The style set of an editor: seven text styles, decoration colours (clDefault =
// derived from background and text), spacings at 96 dpi and 100 %, and the zoom.
class TZTStyles {
public:
    TZTStyles();
    TZTStyles(const TZTStyles&) = delete;
    TZTStyles& operator=(const TZTStyles&) = delete;

    const TZTTextStyle& Normal() const { return FNormal; }
    const TZTTextStyle& Heading1() const { return FHeading1; }
    const TZTTextStyle& Heading2() const { return FHeading2; }
    const TZTTextStyle& Heading3() const { return FHeading3; }
    const TZTTextStyle& Quote() const { return FQuote; }
    const TZTTextStyle& Code() const { return FCode; }
    const TZTTextStyle& Link() const { return FLink; }
    TZTTextStyle& Normal() { return FNormal; }
    TZTTextStyle& Heading1() { return FHeading1; }
    TZTTextStyle& Heading2() { return FHeading2; }
    TZTTextStyle& Heading3() { return FHeading3; }
    TZTTextStyle& Quote() { return FQuote; }
    TZTTextStyle& Code() { return FCode; }
    TZTTextStyle& Link() { return FLink; }
    // Setting a text style copies the argument; the set never takes it over.
    void SetNormal(const TZTTextStyle& AValue) { FNormal.Assign(AValue); }
    void SetHeading1(const TZTTextStyle& AValue) { FHeading1.Assign(AValue); }
    void SetHeading2(const TZTTextStyle& AValue) { FHeading2.Assign(AValue); }
    void SetHeading3(const TZTTextStyle& AValue) { FHeading3.Assign(AValue); }
    void SetQuote(const TZTTextStyle& AValue) { FQuote.Assign(AValue); }
    void SetCode(const TZTTextStyle& AValue) { FCode.Assign(AValue); }
    void SetLink(const TZTTextStyle& AValue) { FLink.Assign(AValue); }

    TZTColor QuoteBarColor() const { return FQuoteBarColor; }
    void SetQuoteBarColor(TZTColor AValue) { SetValue(FQuoteBarColor, AValue); }
    TZTColor CodeBackColor() const { return FCodeBackColor; }
    void SetCodeBackColor(TZTColor AValue) { SetValue(FCodeBackColor, AValue); }
    TZTColor RuleColor() const { return FRuleColor; }
    void SetRuleColor(TZTColor AValue) { SetValue(FRuleColor, AValue); }
    TZTColor TableBorderColor() const { return FTableBorderColor; }
    void SetTableBorderColor(TZTColor AValue) { SetValue(FTableBorderColor, AValue); }
    TZTColor TableHeaderColor() const { return FTableHeaderColor; }
    void SetTableHeaderColor(TZTColor AValue) { SetValue(FTableHeaderColor, AValue); }

    int32_t Margin() const { return FMargin; }
    void SetMargin(int32_t AValue);
    int32_t ParagraphSpacing() const { return FParagraphSpacing; }
    void SetParagraphSpacing(int32_t AValue);
    // Extra space above headings, for reading layouts (0: 1.5 paragraph gaps only).
    int32_t HeadingSpacing() const { return FHeadingSpacing; }
    void SetHeadingSpacing(int32_t AValue);
    int32_t Indent() const { return FIndent; }
    void SetIndent(int32_t AValue);
    int32_t Zoom() const { return FZoom; }
    void SetZoom(int32_t AValue);

    // Copies text styles, decoration colours and spacings (not the zoom).
    void Assign(const TZTStyles& ASource);
    // Sets the link and quote colours of a scheme with one notification; the
    // caller applies Background and Text of the result to the control.
    TZTSchemeColors ApplyScheme(TZTColorScheme AScheme);

    const TZTTextStyle& StyleOf(TZTFontRole ARole) const;
    int32_t BaseSize(const TZTFont& ABaseFont) const;
    void ApplyFont(TZTFont& AFont, const TZTFontSpec& ASpec, const TZTFont& ABaseFont) const;
    TZTColor TextColor(const TZTFontSpec& ASpec, TZTColor ADefaultColor) const;

    TZTColor EffectiveCodeBack(TZTColor ABack, TZTColor AText) const;
    TZTColor EffectiveQuoteBar(TZTColor ABack, TZTColor AText) const;
    TZTColor EffectiveRule(TZTColor ABack, TZTColor AText) const;
    TZTColor EffectiveTableBorder(TZTColor ABack, TZTColor AText) const;
    TZTColor EffectiveTableHeader(TZTColor ABack, TZTColor AText) const;

    TZTLayoutParams Params(int32_t APixelsPerInch) const;

    std::function<void()> OnChange;

private:
    void Changed();
    void SetValue(int32_t& AField, int32_t AValue);
    void SetValue(TZTColor& AField, TZTColor AValue);

    TZTTextStyle FNormal;
    TZTTextStyle FHeading1;
    TZTTextStyle FHeading2;
    TZTTextStyle FHeading3;
    TZTTextStyle FQuote;
    TZTTextStyle FCode;
    TZTTextStyle FLink;
    TZTColor FQuoteBarColor = clDefault;
    TZTColor FCodeBackColor = clDefault;
    TZTColor FRuleColor = clDefault;
    TZTColor FTableBorderColor = clDefault;
    TZTColor FTableHeaderColor = clDefault;
    int32_t FMargin = 8;
    int32_t FParagraphSpacing = 8;
    int32_t FHeadingSpacing = 0;
    int32_t FIndent = 24;
    int32_t FZoom = 100;
};
