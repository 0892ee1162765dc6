/*
 * Lowering and prefix helpers built on the constexpr ZTLowerAscii(char); each returns a new string
 * or a verdict and leaves the input untouched.
 */
#include "model/ztchars.h"

std::string ZTLowerAscii(std::string_view S) {
    std::string s(S);
    for (char& c : s) c = ZTLowerAscii(c);
    return s;
}

// ALowerPrefix is compared as given, so it must already be lower case; a prefix such as "Bild"
// never matches.
bool ZTStartsWithNoCase(std::string_view S, std::string_view ALowerPrefix) {
    if (S.size() < ALowerPrefix.size()) return false;
    for (size_t i = 0; i < ALowerPrefix.size(); ++i)
        if (ZTLowerAscii(S[i]) != ALowerPrefix[i]) return false;
    return true;
}

std::string ZTLowerDE(std::string_view S) {
    std::string s(S);
    for (size_t i = 0; i < s.size(); ++i) {
        const uint8_t b = uint8_t(s[i]);
        // Only a 0xC3 lead byte is examined; any other byte from 0x80 up passes through
        // ZTLowerAscii unchanged.
        if (b == 0xC3 && i + 1 < s.size()) {
            const uint8_t n = uint8_t(s[i + 1]);
            // Ä Ö Ü → ä ö ü: the lower-case forms sit 0x20 higher.
            if (n == 0x84 || n == 0x96 || n == 0x9C) s[++i] = char(n + 0x20);
        } else {
            s[i] = ZTLowerAscii(char(b));
        }
    }
    return s;
}
