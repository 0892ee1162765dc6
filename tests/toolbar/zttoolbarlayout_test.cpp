// The layout text: building, parsing, their round trip and what parsing ignores.
#include <gtest/gtest.h>

#include "toolbar/zttoolbarlayout.h"

namespace {

// Size and Wrap hold the values the parse starts from, since parsing leaves them unchanged when
// the text does not set them.
struct TParsed {
    TZTOrderList Keys;
    TZTToolbarButtons Visible;
    TZTToolbarIconSize Size;
    bool Wrap;
};

// By default a parse starts from 32-pixel icons and no wrapping.
TParsed Parse(const std::string& AText, TZTToolbarIconSize ASize = tis32, bool AWrap = false) {
    TParsed R{{}, {}, ASize, AWrap};
    ZTToolbarParseLayoutText(AText, R.Keys, R.Visible, R.Size, R.Wrap);
    return R;
}

std::string Rebuild(const TParsed& AParsed) {
    return ZTToolbarBuildLayoutText(AParsed.Keys, AParsed.Visible, AParsed.Size, AParsed.Wrap);
}

// The layout text is settings first, then every key, with hidden ones prefixed by "~"; unlike the
// order list, the standard layout is written out in full.
TEST(ZTToolbarLayoutText, StandardLayout) {
    const std::string Text = ZTToolbarBuildLayoutText(ZTToolbarDefaultOrder(),
                                                      ZT_STANDARD_TOOLBAR_BUTTONS, tisAuto, true);
    EXPECT_EQ(Text.rfind("size:auto,wrap:1,new,open,save,~exportmarkdown,", 0), 0u) << Text;
    EXPECT_TRUE(Text.ends_with(",~gapcheck,~freezefields")) << Text;
}

// Text without settings keeps the starting size and wrap. Only the two named keys are visible, and
// the rebuilt text appends the remaining 53 buttons hidden.
TEST(ZTToolbarLayoutText, OnlyTwoKeysKeepSizeAndWrap) {
    const TParsed P = Parse("bold,italic", tis48, false);
    EXPECT_EQ(P.Size, tis48);
    EXPECT_FALSE(P.Wrap);
    EXPECT_EQ(P.Visible, (TZTToolbarButtons{tbBold, tbItalic}));
    const std::string Text = Rebuild(P);
    EXPECT_EQ(Text.rfind("size:48,wrap:0,bold,italic,-,~new,~open,", 0), 0u) << Text;
    int Hidden = 0;
    for (char C : Text) Hidden += C == '~';
    EXPECT_EQ(Hidden, 53);
}

// Texts, the size and wrap they start from, and what parsing makes of them.
TEST(ZTToolbarLayoutText, SettingsTable) {
    struct TCase {
        const char* Text;
        TZTToolbarIconSize Size;
        bool Wrap;
    };
    // Keys and values are trimmed and case is ignored. Unknown size values (64, empty, "24px",
    // "16:24") leave the size unchanged, and a later setting overrides an earlier one. Any wrap
    // value other than 0 turns wrapping on, "no" and the empty value included; unknown settings
    // are skipped.
    const TCase Cases[] = {
        {"size:16", tis16, false},
        {"SIZE : Auto ", tisAuto, false},
        {" size:48 , wrap : 1", tis48, true},
        {"size:64", tis32, false},
        {"size:", tis32, false},
        {"size:24px", tis32, false},
        {"wrap:no", tis32, true},
        {"wrap:0", tis32, false},
        {"WRAP: 0 ", tis32, false},
        {"wrap:", tis32, true},
        {"colour:red,bold", tis32, false},
        {"size:16:24", tis32, false},
        {"size:16,size:24", tis24, false},
        {",,,", tis32, false},
    };
    for (const TCase& C : Cases) {
        const TParsed P = Parse(C.Text);
        EXPECT_EQ(P.Size, C.Size) << C.Text;
        EXPECT_EQ(P.Wrap, C.Wrap) << C.Text;
    }
}

// Texts that name no usable button fall back to the default order with the standard
// buttons; damaged ones keep what they name.
TEST(ZTToolbarLayoutText, DamagedTextsTable) {
    // Empty, blank-only or settings-only text falls back to the standard set, but unknown keys,
    // separators alone or only hidden keys give no visible buttons. A key mentioned once without
    // "~" is visible, whatever the order; ";" is not a separator, so "bold;italic" is one unknown
    // key.
    const std::pair<const char*, TZTToolbarButtons> Cases[] = {
        {"", ZT_STANDARD_TOOLBAR_BUTTONS},
        {"   ", ZT_STANDARD_TOOLBAR_BUTTONS},
        {"size:16,wrap:0", ZT_STANDARD_TOOLBAR_BUTTONS},
        {"xyz", {}},
        {"-,-,-", {}},
        {"~bold", {}},
        {"bold,bold,~bold", {tbBold}},
        {"~bold,bold", {tbBold}},
        {"BOLD , Italic", {tbBold, tbItalic}},
        {"bold;italic", {}},
        {"link,unbekannt:1,paste", {tbLink, tbPaste}},
    };
    for (const auto& [Text, Visible] : Cases) {
        const TParsed P = Parse(Text);
        EXPECT_EQ(P.Visible, Visible) << Text;
        TZTOrderList Norm = P.Keys;
        ZTToolbarNormalizeOrder(Norm);
        EXPECT_EQ(Norm, P.Keys) << Text << ": the key list is normalised";
    }
}

// The custom order has two keys swapped and an extra separator. Each parse starts from the
// opposite wrap value, so the wrap can only come from the text, and rebuilding the parsed result
// must give back the same text.
TEST(ZTToolbarLayoutText, BuildAndParseAreInverse) {
    TZTOrderList Custom = ZTToolbarDefaultOrder();
    std::swap(Custom[0], Custom[5]);
    Custom.insert(Custom.begin() + 2, "-");
    const TParsed Layouts[] = {
        {ZTToolbarDefaultOrder(), ZT_STANDARD_TOOLBAR_BUTTONS, tisAuto, true},
        {ZTToolbarDefaultOrder(), ZT_ALL_TOOLBAR_BUTTONS, tis16, false},
        {ZTToolbarDefaultOrder(), {}, tis48, true},
        {Custom, {tbSave, tbBold, tbGapCheck}, tis24, false},
    };
    for (const TParsed& L : Layouts) {
        const std::string Text = Rebuild(L);
        const TParsed Back = Parse(Text, tis32, !L.Wrap);
        EXPECT_EQ(Back.Size, L.Size);
        EXPECT_EQ(Back.Wrap, L.Wrap);
        EXPECT_EQ(Back.Visible, L.Visible) << Text;
        EXPECT_EQ(Rebuild(Back), Text);
    }
}

} // namespace
