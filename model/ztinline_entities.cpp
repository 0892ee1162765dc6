// Character references: numeric ones and a small table of named ones.
#include "model/ztinline_internal.h"
#include "model/zttext.h"

namespace {

// One accepted name, without "&" and ";", with the code point it stands for.
struct TNamedEntity {
    std::string_view Name;
    uint32_t CP;
};

// Searched from the front on every named reference; names must match exactly, so "auml" and "Auml"
// are different entries.
constexpr TNamedEntity NamedEntities[] = {
    {"amp", 0x26},     {"lt", 0x3C},      {"gt", 0x3E},      {"quot", 0x22},    {"apos", 0x27},
    {"nbsp", 0xA0},    {"copy", 0xA9},    {"reg", 0xAE},     {"trade", 0x2122}, {"mdash", 0x2014},
    {"ndash", 0x2013}, {"rsquo", 0x2019}, {"ldquo", 0x201C}, {"rdquo", 0x201D}, {"laquo", 0xAB},
    {"raquo", 0xBB},   {"euro", 0x20AC},  {"pound", 0xA3},   {"yen", 0xA5},     {"cent", 0xA2},
    {"lsquo", 0x2018}, {"sect", 0xA7},    {"para", 0xB6},    {"middot", 0xB7},  {"bull", 0x2022},
    {"deg", 0xB0},     {"plusmn", 0xB1},  {"times", 0xD7},   {"divide", 0xF7},  {"hellip", 0x2026},
    {"auml", 0xE4},    {"ouml", 0xF6},    {"uuml", 0xFC},    {"Auml", 0xC4},    {"Ouml", 0xD6},
    {"Uuml", 0xDC},    {"szlig", 0xDF},   {"larr", 0x2190},
};

// A ninth digit stops the digit loop, and since it is not ";" the reference stays literal:
// "&#123456789;" yields 0.
constexpr size_t MaxDigits = 8;
constexpr size_t MaxName = 10;

int DigitValue(char C, bool AHex) {
    if (AHex) return ZTHexDigitValue(C);
    return ZTIsAsciiDigit(C) ? C - '0' : -1;
}

// AAt is at "&" and AAt + 1 at "#". Returns the whole length including "&" and ";", appending only
// on success. "&#x41;" reads hex digits "41", finds ";" and returns 6; "&#x;" and "&#12" without
// ";" return 0.
size_t ReadNumeric(std::string_view S, size_t AAt, std::string& AOut) {
    size_t p = AAt + 2;
    const bool hex = p < S.size() && (S[p] == 'x' || S[p] == 'X');
    if (hex) ++p;
    const size_t first = p;
    uint32_t value = 0;
    while (p < S.size() && p - first < MaxDigits && DigitValue(S[p], hex) >= 0)
        value = value * (hex ? 16 : 10) + uint32_t(DigitValue(S[p++], hex));
    if (p == first || p >= S.size() || S[p] != ';') return 0;
    // Code points below 32 become a space, so "&#10;" appends " " rather than a line feed.
    AOut += ZTCodePointToUTF8(value < 32 ? 32 : value);
    return p + 1 - AAt;
}

size_t ReadNamed(std::string_view S, size_t AAt, std::string& AOut) {
    size_t p = AAt + 1;
    while (p < S.size() && p - AAt - 1 < MaxName && ZTIsAlnumAscii(uint8_t(S[p]))) ++p;
    // A name of 0 bytes, one cut at MaxName, or one ended by anything but ";" is no reference.
    if (p == AAt + 1 || p >= S.size() || S[p] != ';') return 0;
    const std::string_view name = S.substr(AAt + 1, p - AAt - 1);
    for (const TNamedEntity& e : NamedEntities) {
        if (e.Name == name) {
            AOut += ZTCodePointToUTF8(e.CP);
            return p + 1 - AAt;
        }
    }
    return 0;
}

} // namespace

size_t ztinline::ReadEntity(std::string_view S, size_t AAt, std::string& AOut) {
    // Needs "&" plus at least one byte after it; the byte after "&" chooses numeric or named.
    if (AAt + 1 >= S.size() || S[AAt] != '&') return 0;
    return S[AAt + 1] == '#' ? ReadNumeric(S, AAt, AOut) : ReadNamed(S, AAt, AOut);
}

std::string ZTDecodeEntities(std::string_view S) {
    std::string out;
    out.reserve(S.size());
    size_t p = 0;
    while (p < S.size()) {
        // Bytes between references are copied unchanged. A failed reference keeps its "&" and
        // scanning resumes one byte later, so "&&amp;" becomes "&&".
        const size_t amp = S.find('&', p);
        if (amp == std::string_view::npos) break;
        out.append(S.substr(p, amp - p));
        const size_t len = ztinline::ReadEntity(S, amp, out);
        if (len == 0) out += '&';
        p = amp + (len ? len : 1);
    }
    out.append(S.substr(p));
    return out;
}
