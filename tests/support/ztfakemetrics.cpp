/*
 * Gives TZTFakeMetrics fixed widths, ascents and descents from per-role tables. Image sizes and
 * field texts come from the Images and Fields maps, and names not found there go to TZTMetrics.
 */
#include "support/ztfakemetrics.h"

#include "model/zttext.h"

namespace {

bool IsEmoji(uint32_t ACP) {
    return (ACP >= 0x1F000 && ACP <= 0x1FAFF) || (ACP >= 0x2600 && ACP <= 0x27BF);
}

int32_t CharWidth(uint32_t ACP, int32_t ABase) {
    if (IsEmoji(ACP)) return ZT_FAKE_EMOJI_CELL;
    switch (ACP) {
    case 'i':
    case 'l':
    case '.':
    case ',':
    case '\'':
        return ABase / 2;
    case 'm':
    case 'w':
    case 'M':
    case 'W':
        return ABase + 3;
    default:
        return ABase;
    }
}

} // namespace

int32_t TZTFakeMetrics::BaseWidth(const TZTFontSpec& AFont) {
    // Indexed by TZTFontSpec::Role in the order normal, heading 1 to 3, quote, code; Role must be
    // one of these six values.
    static const int32_t RoleWidth[] = {6, 11, 9, 8, 6, 7};
    const int32_t base = AFont.Mono ? 7 : RoleWidth[AFont.Role];
    return base + (AFont.Bold ? 1 : 0);
}

int32_t TZTFakeMetrics::TextWidth(std::string_view AText, const TZTFontSpec& AFont) const {
    const int32_t base = BaseWidth(AFont);
    int32_t width = 0;
    uint32_t prev = 0;
    // ZTCodePointAt takes 1-based positions and sets len to the bytes of the code point it read,
    // so p advances by whole UTF-8 sequences.
    for (size_t p = 1; p <= AText.size();) {
        int len = 1;
        const uint32_t cp = ZTCodePointAt(AText, int64_t(p), len);
        width += CharWidth(cp, base);
        // Example in normal text: "." is 3 and " " is 6, so the pair measures 3 + 6 - 1 = 8.
        if (prev == '.' && cp == ' ') width -= ZT_FAKE_KERN;
        prev = cp;
        p += size_t(len);
    }
    return width;
}

int32_t TZTFakeMetrics::Ascent(const TZTFontSpec& AFont) const {
    static const int32_t RoleAscent[] = {10, 18, 15, 13, 10, 9};
    return AFont.Mono ? 9 : RoleAscent[AFont.Role];
}

int32_t TZTFakeMetrics::Descent(const TZTFontSpec& AFont) const {
    static const int32_t RoleDescent[] = {3, 6, 5, 4, 3, 3};
    return AFont.Mono ? 3 : RoleDescent[AFont.Role];
}

bool TZTFakeMetrics::ImageSize(const std::string& AUrl, int32_t& AWidth, int32_t& AHeight) const {
    const auto it = Images.find(AUrl);
    // Sources not in Images get the base class's answer.
    if (it == Images.end()) return TZTMetrics::ImageSize(AUrl, AWidth, AHeight);
    AWidth = it->second.first;
    AHeight = it->second.second;
    return true;
}

std::string TZTFakeMetrics::FieldText(const std::string& AName, bool& AResolved) const {
    const auto it = Fields.find(AName);
    if (it == Fields.end()) return TZTMetrics::FieldText(AName, AResolved);
    AResolved = true;
    return it->second;
}
