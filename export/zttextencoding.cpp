/*
 * Tells strict UTF-8 from other bytes and turns non-UTF-8 text into UTF-8. ValidSequence is the
 * shared decoder. ZTCheckUtf8Text and ZTLegacyToUtf8 both walk the text with it, stepping over a
 * valid sequence as a whole and over any other byte one at a time. The checker only counts invalid
 * bytes and NUL bytes. The converter copies valid sequences unchanged and maps each other byte on
 * its own through Cp1252.
 */
#include "export/zttextencoding.h"

#include "model/zttext.h"

namespace {

// Length of the valid UTF-8 sequence at P, 0 when none starts there.
int ValidSequence(std::string_view S, size_t P) {
    const auto B = [&](size_t I) { return uint8_t(S[I]); };
    const uint8_t Lead = B(P);
    if (Lead < 0x80) return 1;
    int Len;
    uint32_t Min, CP;
    // Lead bytes 0xC0, 0xC1 and 0xF5 and up reach the final return 0. E2 82 AC picks Len 3 with CP
    // 2, which becomes 0x82 and then 0x20AC.
    if (Lead >= 0xC2 && Lead <= 0xDF)
        Len = 2, Min = 0x80, CP = Lead & 0x1F;
    else if (Lead >= 0xE0 && Lead <= 0xEF)
        Len = 3, Min = 0x800, CP = Lead & 0x0F;
    else if (Lead >= 0xF0 && Lead <= 0xF4)
        Len = 4, Min = 0x10000, CP = Lead & 0x07;
    else
        return 0;
    // A sequence cut off by the end of the text is invalid, and no byte past S is read.
    if (P + Len > S.size()) return 0;
    for (int I = 1; I < Len; ++I) {
        if ((B(P + I) & 0xC0) != 0x80) return 0;
        CP = (CP << 6) | (B(P + I) & 0x3F);
    }
    // An overlong form fails the Min test; for example E0 80 80 gives CP 0, which is below 0x800.
    if (CP < Min || CP > 0x10FFFF || (CP >= 0xD800 && CP <= 0xDFFF)) return 0;
    return Len;
}

// Windows-1252 0x80 .. 0x9F; 0 marks the unassigned bytes.
constexpr uint16_t CCp1252[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                  0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

uint32_t Cp1252(uint8_t AByte) {
    if (AByte < 0x80 || AByte >= 0xA0) return AByte;
    const uint32_t CP = CCp1252[AByte - 0x80];
    return CP ? CP : 0xFFFD;
}

} // namespace

TZTTextCheck ZTCheckUtf8Text(std::string_view AText) {
    TZTTextCheck R;
    for (size_t P = 0; P < AText.size();) {
        // NUL is a valid one-byte sequence, so it counts only here and never as invalid.
        if (AText[P] == '\0') ++R.NulBytes;
        const int Len = ValidSequence(AText, P);
        if (Len == 0) ++R.InvalidBytes;
        // Advancing by one lets the next byte start a valid sequence, so a lone C3 before 'a'
        // costs one invalid byte.
        P += Len ? Len : 1;
    }
    return R;
}

std::string ZTLegacyToUtf8(std::string_view AText) {
    std::string R;
    R.reserve(AText.size() + AText.size() / 8);
    for (size_t P = 0; P < AText.size();) {
        const int Len = ValidSequence(AText, P);
        // This test comes before Len because NUL would otherwise pass as valid and be copied.
        if (AText[P] == '\0') {
            R += ZTCodePointToUTF8(0xFFFD);
            ++P;
        } else if (Len) {
            R.append(AText.substr(P, Len));
            P += Len;
        } else {
            // Reached only by bytes 0x80 and up; 0xE9 alone becomes U+00E9.
            R += ZTCodePointToUTF8(Cp1252(uint8_t(AText[P])));
            ++P;
        }
    }
    return R;
}
