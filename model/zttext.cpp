/*
 * Converts between UTF-8 bytes and code points and classifies code points for word moves and
 * emphasis. Decoding never fails: ZTCodePointAt returns a malformed or cut-off sequence as its
 * lead byte alone, one byte long. The counting and decoding functions here step with it, so
 * lengths, offsets and decoded vectors agree on where characters fall. Word boundaries and ranges
 * decode a window and class each code point as whitespace, punctuation or word. Their window forms
 * return false when the answer could depend on text beyond an edge. Percent decoding and path
 * encoding work byte by byte.
 */
#include "model/zttext.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

namespace {

// Continuation bytes have the form 10xxxxxx.
bool IsContinuation(uint8_t B) {
    return (B & 0xC0) == 0x80;
}

// The first byte index from AFrom (below ALimit) that is not ASCII, or ALimit.
// Long paragraphs are counted on every key, so ASCII is skipped eight bytes at once.
size_t SkipAscii(std::string_view S, size_t AFrom, size_t ALimit) {
    // A byte is non-ASCII when its top bit is set, so masking eight bytes at once shows whether
    // any of them is.
    constexpr uint64_t HighBits = 0x8080808080808080ull;
    size_t i = AFrom;
    while (i + 8 <= ALimit) {
        uint64_t word;
        // memcpy reads the eight bytes without any alignment requirement.
        std::memcpy(&word, S.data() + i, 8);
        const uint64_t high = word & HighBits;
        if (high != 0) {
            // On little-endian the first byte in memory is the lowest, so trailing zero bits
            // divided by eight give its index. A high value of 0x8000 gives 15/8 = 1, the second
            // byte.
            if constexpr (std::endian::native == std::endian::little)
                return i + size_t(std::countr_zero(high) / 8);
            else
                return i + size_t(std::countl_zero(high) / 8);
        }
        i += 8;
    }
    while (i < ALimit && uint8_t(S[i]) < 0x80) ++i;
    return i;
}

// 0 whitespace, 1 punctuation, 2 word.
int CharClass(uint32_t CP) {
    if (ZTIsWhitespaceCP(CP)) return 0;
    if (ZTIsPunctCP(CP)) return 1;
    return 2;
}

} // namespace

std::string ZTCodePointToUTF8(uint32_t CP) {
    if (CP == 0 || CP > 0x10FFFF || (CP >= 0xD800 && CP <= 0xDFFF)) CP = 0xFFFD;
    std::string s;
    // The two-byte form holds 11 bits, three bytes hold 16, and four bytes hold up to 21. For
    // example, U+00E9 gives 0xC3 0xA9.
    if (CP < 0x80) {
        s += char(CP);
    } else if (CP < 0x800) {
        s += char(0xC0 | (CP >> 6));
        s += char(0x80 | (CP & 0x3F));
    } else if (CP < 0x10000) {
        s += char(0xE0 | (CP >> 12));
        s += char(0x80 | ((CP >> 6) & 0x3F));
        s += char(0x80 | (CP & 0x3F));
    } else {
        s += char(0xF0 | (CP >> 18));
        s += char(0x80 | ((CP >> 12) & 0x3F));
        s += char(0x80 | ((CP >> 6) & 0x3F));
        s += char(0x80 | (CP & 0x3F));
    }
    return s;
}

int ZTUTF8SeqLen(uint8_t AByte) {
    if (AByte < 0x80) return 1;
    // 0xC0 and 0xC1 could only encode ASCII in two bytes, and 0xF5 and above go beyond U+10FFFF.
    // Like continuation bytes, they count as single bytes.
    if (AByte >= 0xC2 && AByte <= 0xDF) return 2;
    if (AByte >= 0xE0 && AByte <= 0xEF) return 3;
    if (AByte >= 0xF0 && AByte <= 0xF4) return 4;
    return 1;
}

uint32_t ZTCodePointAt(std::string_view S, int64_t P, int& ALen) {
    ALen = 1;
    const int64_t n = int64_t(S.size());
    // P counts from 1; a position outside 1..size gives 0 with length 1.
    if (P < 1 || P > n) return 0;
    const uint8_t b = uint8_t(S[size_t(P - 1)]);
    const int len = ZTUTF8SeqLen(b);
    if (len == 1) return b;
    // A sequence cut off by the end of the string yields its lead byte alone.
    if (P + len - 1 > n) return b;
    // Keeps the payload bits of the lead byte: 5, 4 or 3 of them.
    uint32_t value = b & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
    for (int k = 1; k < len; ++k) {
        const uint8_t c = uint8_t(S[size_t(P - 1 + k)]);
        // A non-continuation byte inside the sequence makes the lead byte stand alone with length
        // 1, so the next step starts at the byte after it.
        if (!IsContinuation(c)) return b;
        value = (value << 6) | (c & 0x3F);
    }
    ALen = len;
    return value;
}

uint32_t ZTCodePointAt(std::string_view S, int64_t P) {
    int len = 1;
    return ZTCodePointAt(S, P, len);
}

uint32_t ZTCodePointBefore(std::string_view S, int64_t P) {
    // At the start of the text a line feed is reported, as if a line ended just before it.
    if (P <= 1) return 0x0A;
    const int64_t n = int64_t(S.size());
    // A P past the end is treated as the position just after the last byte.
    if (P > n + 1) P = n + 1;
    int64_t q = P - 1;
    while (q > 1 && IsContinuation(uint8_t(S[size_t(q - 1)])) && P - q < 4) --q;
    int len = 1;
    const uint32_t cp = ZTCodePointAt(S, q, len);
    // The decoded sequence is taken only if it ends exactly before P; otherwise the single byte
    // before P is returned as the character.
    if (q + len == P) return cp;
    return uint8_t(S[size_t(P - 2)]);
}

bool ZTIsWhitespaceCP(uint32_t CP) {
    return (CP >= 0x09 && CP <= 0x0D) || CP == 0x20 || CP == 0xA0 || CP == 0x1680 ||
           (CP >= 0x2000 && CP <= 0x200A) || CP == 0x2028 || CP == 0x2029 || CP == 0x202F ||
           CP == 0x205F || CP == 0x3000;
}

bool ZTIsPunctCP(uint32_t CP) {
    if (CP < 0x80) return ZTIsAsciiPunct(uint8_t(CP));
    // C1 controls and the no-break space are not punctuation.
    if (CP <= 0xA0) return false;
    if (CP <= 0xFF) {
        return (CP >= 0xA1 && CP <= 0xA9) || CP == 0xAB || CP == 0xAC ||
               (CP >= 0xAE && CP <= 0xB1) || CP == 0xB4 || (CP >= 0xB6 && CP <= 0xB8) ||
               CP == 0xBB || CP == 0xBF || CP == 0xD7 || CP == 0xF7;
    }
    return (CP >= 0x2010 && CP <= 0x2027) || (CP >= 0x2030 && CP <= 0x205E) ||
           (CP >= 0x2190 && CP <= 0x2BFF) || (CP >= 0x3001 && CP <= 0x3003) ||
           (CP >= 0x3008 && CP <= 0x3020) || (CP >= 0xFE30 && CP <= 0xFE6B) ||
           (CP >= 0xFF01 && CP <= 0xFF0F) || (CP >= 0xFF1A && CP <= 0xFF20) ||
           (CP >= 0xFF3B && CP <= 0xFF40) || (CP >= 0xFF5B && CP <= 0xFF65) ||
           (CP >= 0x1F000 && CP <= 0x1FAFF);
}

std::string ZTTrimSpaces(std::string_view S) {
    size_t a = 0, b = S.size();
    while (a < b && (S[a] == ' ' || S[a] == '\t')) ++a;
    while (b > a && (S[b - 1] == ' ' || S[b - 1] == '\t')) --b;
    return std::string(S.substr(a, b - a));
}

void ZTUTF8Walk(std::string_view S, int64_t ALimit, int64_t& ABytes, int64_t& ACount) {
    const size_t n = S.size();
    size_t i = 0;
    int64_t count = 0;
    // Each round counts a run of ASCII bytes, capped at the code points still allowed, then one
    // multibyte or malformed step. For "aé" with limit 2: one ASCII byte, then a two-byte step,
    // giving 3 bytes and count 2. A limit below 1 gives 0 and 0.
    while (count < ALimit && i < n) {
        // Capping the scan at ALimit - count keeps a long ASCII run from being read past the
        // limit.
        const size_t ascii = SkipAscii(S, i, std::min(n, i + size_t(ALimit - count)));
        count += int64_t(ascii - i);
        i = ascii;
        if (count >= ALimit || i >= n) break;
        int len = 1;
        ZTCodePointAt(S, int64_t(i) + 1, len);
        i += size_t(len);
        ++count;
    }
    ABytes = int64_t(i);
    ACount = count;
}

std::vector<uint32_t> ZTDecodeCodePoints(std::string_view S) {
    std::vector<uint32_t> cps;
    // There is at most one code point per byte, so reserving size() avoids any regrowth.
    cps.reserve(S.size());
    const size_t n = S.size();
    for (size_t i = 0; i < n;) {
        const size_t ascii = SkipAscii(S, i, n);
        for (; i < ascii; ++i) cps.push_back(uint8_t(S[i]));
        if (i >= n) break;
        int len = 1;
        cps.push_back(ZTCodePointAt(S, int64_t(i) + 1, len));
        i += size_t(len);
    }
    return cps;
}

// Counted in ZTCodePointAt steps so that stray continuation bytes count the same
// way everywhere.
int64_t ZTUTF8Length(std::string_view S) {
    // INT64_MAX as the limit means no cap.
    return ZTUTF8LengthUpTo(S, INT64_MAX);
}

int64_t ZTUTF8LengthUpTo(std::string_view S, int64_t ALimit) {
    int64_t bytes = 0, count = 0;
    ZTUTF8Walk(S, ALimit, bytes, count);
    return count;
}

int64_t ZTUTF8Offset(std::string_view S, int64_t ACharCount) {
    int64_t bytes = 0, count = 0;
    ZTUTF8Walk(S, ACharCount, bytes, count);
    return bytes;
}

int32_t ZTWordBoundary(std::string_view S, int32_t AOffset, int ADir) {
    int32_t result = 0;
    // The window has no text before or after it, so the result is always decided.
    ZTWordBoundaryIn({.Text = S}, AOffset, ADir, result);
    return result;
}

void ZTWordRange(std::string_view S, int32_t AOffset, int32_t& AStart, int32_t& AEnd) {
    ZTWordRangeIn({.Text = S}, AOffset, AStart, AEnd);
}

// A scan that stops at the window's edge with more text beyond it has not decided.
bool ZTWordBoundaryIn(const TZTTextWindow& AWindow, int32_t AOffset, int ADir, int32_t& AResult) {
    const std::vector<uint32_t> cps = ZTDecodeCodePoints(AWindow.Text);
    const int32_t n = int32_t(cps.size());
    // An offset beyond the window on a side where text goes on cannot be answered; other offsets
    // are clamped to 0..n.
    if ((AOffset > n && AWindow.MoreAfter) || (AOffset < 0 && AWindow.MoreBefore)) return false;
    int32_t i = AOffset < 0 ? 0 : (AOffset > n ? n : AOffset);
    // Moving left skips whitespace, then the run of the class before it. In "ab, cd", from offset
    // 6 it stops at 4 (before c), and from 4 it stops at 2.
    if (ADir < 0) {
        while (i >= 1 && ZTIsWhitespaceCP(cps[size_t(i - 1)])) --i;
        if (i > 0) {
            const int c = CharClass(cps[size_t(i - 1)]);
            while (i >= 1 && CharClass(cps[size_t(i - 1)]) == c) --i;
        }
        AResult = i;
        // Reaching 0 with text before the window is undecided, because the run may continue beyond
        // the edge.
        return i > 0 || !AWindow.MoreBefore;
    }
    // Moving right skips the run of the current class unless it is whitespace, then any
    // whitespace. In "ab, cd", from 0 it stops at 2, before the comma.
    if (i < n) {
        const int c = CharClass(cps[size_t(i)]);
        if (c != 0)
            while (i < n && CharClass(cps[size_t(i)]) == c) ++i;
        while (i < n && ZTIsWhitespaceCP(cps[size_t(i)])) ++i;
    }
    AResult = i;
    return i < n || !AWindow.MoreAfter;
}

bool ZTWordRangeIn(const TZTTextWindow& AWindow, int32_t AOffset, int32_t& AStart, int32_t& AEnd) {
    AStart = 0;
    AEnd = 0;
    const std::vector<uint32_t> cps = ZTDecodeCodePoints(AWindow.Text);
    const int32_t n = int32_t(cps.size());
    // An offset at or beyond the end where text continues is undecided. An empty window is decided
    // only when it is the whole text, giving the range 0..0.
    if ((AOffset >= n && AWindow.MoreAfter) || (AOffset < 0 && AWindow.MoreBefore)) return false;
    if (n == 0) return !AWindow.MoreBefore && !AWindow.MoreAfter;
    // The offset is clamped to the last code point, so the end of the text takes the run that ends
    // there.
    const int32_t at = AOffset < 0 ? 0 : (AOffset > n - 1 ? n - 1 : AOffset);
    const int c = CharClass(cps[size_t(at)]);
    AStart = at;
    while (AStart > 0 && CharClass(cps[size_t(AStart - 1)]) == c) --AStart;
    AEnd = at + 1;
    while (AEnd < n && CharClass(cps[size_t(AEnd)]) == c) ++AEnd;
    // Undecided when the run touches an edge beyond which text goes on.
    return (AStart > 0 || !AWindow.MoreBefore) && (AEnd < n || !AWindow.MoreAfter);
}

std::string ZTUrlDecode(std::string_view S) {
    std::string out;
    out.reserve(S.size());
    for (size_t i = 0; i < S.size(); ++i) {
        // Only a % followed by two hex digits inside the string is decoded; any other % is copied
        // as it stands.
        if (S[i] == '%' && i + 2 < S.size() && ZTHexDigitValue(S[i + 1]) >= 0 &&
            ZTHexDigitValue(S[i + 2]) >= 0) {
            // For example, %2F gives 2*16+15 = 47.
            out += char(ZTHexDigitValue(S[i + 1]) * 16 + ZTHexDigitValue(S[i + 2]));
            i += 2;
        } else {
            out += S[i];
        }
    }
    return out;
}

std::string ZTUrlEncodePath(std::string_view S) {
    static const char Hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(S.size());
    for (char ch : S) {
        const uint8_t b = uint8_t(ch);
        // '#' and '?' too: a file named "Bild #2.png" must not turn into a fragment.
        const bool encode = b < 0x20 || b == ' ' || b == '"' || b == '%' || b == '(' || b == ')' ||
                            b == '<' || b == '>' || b == '\\' || b == '#' || b == '?';
        // Each encoded byte becomes % and two uppercase hex digits, so a space gives %20.
        if (encode) {
            out += '%';
            out += Hex[b >> 4];
            out += Hex[b & 15];
        } else {
            out += ch;
        }
    }
    return out;
}
