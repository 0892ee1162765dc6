// Attribute values from a tag's attribute text.
#include <algorithm>

#include "clipboard/zthtmlbuilder.h"
#include "model/ztchars.h"
#include "model/ztinline.h"
#include "model/zttext.h"

namespace zthtmlin {

namespace {

bool IsSeparator(char C) {
    return C == '\t' || C == '\n' || C == '\r' || C == ' ' || C == '/';
}

bool IsBlank(char C) {
    return C == '\t' || C == '\n' || C == '\r' || C == ' ';
}

} // namespace

// Walks the name/value pairs left to right and returns the first whose lowercased name equals
// AName, so AName must be lowercase to match. A name without "=" has an empty value, so "checked"
// gives "" just like an absent attribute.
std::string GetAttr(std::string_view AAttrs, std::string_view AName) {
    const size_t n = AAttrs.size();
    size_t p = 0;
    while (p < n) {
        while (p < n && IsSeparator(AAttrs[p])) ++p;
        const size_t nameStart = p;
        while (p < n && !IsSeparator(AAttrs[p]) && AAttrs[p] != '=' && AAttrs[p] != '>') ++p;
        if (p == nameStart) {
            // Skipping the stray character keeps the loop moving forward.
            ++p; // a stray "=" or ">"
            continue;
        }
        const std::string name = ZTLowerAscii(AAttrs.substr(nameStart, p - nameStart));
        while (p < n && IsBlank(AAttrs[p])) ++p;
        std::string_view value;
        if (p < n && AAttrs[p] == '=') {
            ++p;
            while (p < n && IsBlank(AAttrs[p])) ++p;
            if (p < n && (AAttrs[p] == '"' || AAttrs[p] == '\'')) {
                // An unclosed quote runs to the end of the text; close is then n, and p moves past
                // n, which ends the loop.
                const size_t close = std::min(AAttrs.find(AAttrs[p], p + 1), n);
                value = AAttrs.substr(p + 1, close - p - 1);
                p = close + 1;
            } else {
                const size_t from = p;
                while (p < n && !IsBlank(AAttrs[p]) && AAttrs[p] != '>') ++p;
                value = AAttrs.substr(from, p - from);
            }
        }
        if (name == AName) return ZTDecodeEntities(value);
    }
    return {};
}

int32_t AttrInt(std::string_view AAttrs, std::string_view AName) {
    // Examples: " 120PX " trims and lowers to "120px", drops "px" and gives 120. "123456" has six
    // digits and gives 0, and "-5" gives 0. "99999" is capped to 10000. The five-digit limit also
    // keeps stoi from overflowing.
    std::string v = ZTLowerAscii(ZTTrimSpaces(GetAttr(AAttrs, AName)));
    if (v.ends_with("px")) v.resize(v.size() - 2);
    if (v.empty() || v.size() > 5 ||
        !std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    return std::min(std::stoi(v), 10000);
}

} // namespace zthtmlin
