#pragma once
// Deterministic measurement for layout, painter and editing tests, so that no
// installed font changes a result.
//
// Width of a code point in a font:
//   base width of the role: normal 6, heading1 11, heading2 9, heading3 8, quote 6,
//   code 7; inline code (Mono) 7 whatever the role; bold adds 1
//   narrow  i l . , '        half the base width (bold included), rounded down
//   wide    m w M W          base width + 3
//   emoji   U+1F000–U+1FAFF and U+2600–U+27BF: one fixed cell, ZT_FAKE_EMOJI_CELL
// One kerning pair: a space after "." is ZT_FAKE_KERN narrower, so joined text
// measures less than the sum of its pieces.
// Ascent / descent: normal and quote 10/3, heading1 18/6, heading2 15/5,
// heading3 13/4, code and inline code 9/3.
// Images and field texts come from the two tables; everything else is the
// base behaviour of TZTMetrics.
#include <map>
#include <string>
#include <utility>

#include "render/ztlayout.h"

constexpr int32_t ZT_FAKE_EMOJI_CELL = 16;
constexpr int32_t ZT_FAKE_KERN = 1;

class TZTFakeMetrics : public TZTMetrics {
public:
    int32_t TextWidth(std::string_view AText, const TZTFontSpec& AFont) const override;
    int32_t Ascent(const TZTFontSpec& AFont) const override;
    int32_t Descent(const TZTFontSpec& AFont) const override;
    bool ImageSize(const std::string& AUrl, int32_t& AWidth, int32_t& AHeight) const override;
    std::string FieldText(const std::string& AName, bool& AResolved) const override;

    // Base width of a character in a font (the width of "a").
    static int32_t BaseWidth(const TZTFontSpec& AFont);

    std::map<std::string, std::pair<int32_t, int32_t>> Images; // natural sizes by source
    std::map<std::string, std::string> Fields;                 // resolved texts by name
};
