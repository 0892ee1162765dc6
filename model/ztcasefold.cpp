/*
 * Folds UTF-8 text for comparing it without regard to case. ZTFoldCase reads one code point at a
 * time and lowers ASCII directly. It replaces a code point listed in CExpansions with that entry's
 * multi-letter string. Any other code point goes through FoldSimple, which searches the sorted
 * CRanges. Code points that neither table changes, and bytes that start no complete sequence, are
 * copied byte for byte.
 */
#include "model/ztcasefold.h"

#include <cstdint>

#include "model/zttext.h"

namespace {

// A stretch of capitals: with Pairs every other code point from First on is a
// capital whose small letter follows it; otherwise each folds to itself + Delta.
struct TFoldRange {
    // Inclusive bounds; ranges must stay ascending and must not overlap, since FoldSimple stops at
    // the first range that starts above the code point.
    uint32_t First, Last;
    // Signed and added to the code point; ignored when Pairs is set.
    int32_t Delta;
    // For a Pairs range starting at 0x0100, 0x0102 lies at even offset 2 and folds to 0x0103,
    // while 0x0103 stays as it is.
    bool Pairs;
};

// Unicode's simple folding (status C) of the scripts the header names, in order.
constexpr TFoldRange CRanges[] = {
    {0x0041, 0x005A, 32, false},  {0x00B5, 0x00B5, 775, false},  {0x00C0, 0x00D6, 32, false},
    {0x00D8, 0x00DE, 32, false},  {0x0100, 0x012F, 1, true},     {0x0132, 0x0137, 1, true},
    {0x0139, 0x0148, 1, true},    {0x014A, 0x0177, 1, true},     {0x0178, 0x0178, -121, false},
    {0x0179, 0x017E, 1, true},    {0x017F, 0x017F, -268, false}, {0x0345, 0x0345, 116, false},
    {0x0370, 0x0373, 1, true},    {0x0376, 0x0377, 1, true},     {0x037F, 0x037F, 116, false},
    {0x0386, 0x0386, 38, false},  {0x0388, 0x038A, 37, false},   {0x038C, 0x038C, 64, false},
    {0x038E, 0x038F, 63, false},  {0x0391, 0x03A1, 32, false},   {0x03A3, 0x03AB, 32, false},
    {0x03C2, 0x03C2, 1, false},   {0x03CF, 0x03CF, 8, false},    {0x03D0, 0x03D0, -30, false},
    {0x03D1, 0x03D1, -25, false}, {0x03D5, 0x03D5, -15, false},  {0x03D6, 0x03D6, -22, false},
    {0x03D8, 0x03EF, 1, true},    {0x03F0, 0x03F0, -54, false},  {0x03F1, 0x03F1, -48, false},
    {0x03F4, 0x03F4, -60, false}, {0x03F5, 0x03F5, -64, false},  {0x03F7, 0x03F8, 1, true},
    {0x03F9, 0x03F9, -7, false},  {0x03FA, 0x03FB, 1, true},     {0x03FD, 0x03FF, -130, false},
    {0x0400, 0x040F, 80, false},  {0x0410, 0x042F, 32, false},   {0x0460, 0x0481, 1, true},
    {0x048A, 0x04BF, 1, true},    {0x04C0, 0x04C0, 15, false},   {0x04C1, 0x04CE, 1, true},
    {0x04D0, 0x052F, 1, true},    {0x0531, 0x0556, 48, false},   {0x1E00, 0x1E95, 1, true},
    {0x1E9B, 0x1E9B, -58, false}, {0x1EA0, 0x1EFF, 1, true},     {0xFF21, 0xFF3A, 32, false},
};

// Full folding (status F): capitals and ligatures that fold to more than one letter.
struct TFoldExpansion {
    uint32_t Code;
    // UTF-8 bytes appended in place of the code point.
    const char* Folded;
};

// Searched linearly for each multi-byte code point, so the order of its entries does not matter.
constexpr TFoldExpansion CExpansions[] = {
    {0x00DF, "ss"},
    {0x0130, "i\u0307"},
    {0x0149, "\u02BCn"},
    {0x0390, "\u03B9\u0308\u0301"},
    {0x03B0, "\u03C5\u0308\u0301"},
    {0x0587, "\u0565\u0582"},
    {0x1E96, "h\u0331"},
    {0x1E97, "t\u0308"},
    {0x1E98, "w\u030A"},
    {0x1E99, "y\u030A"},
    {0x1E9A, "a\u02BE"},
    {0x1E9E, "ss"},
    {0xFB00, "ff"},
    {0xFB01, "fi"},
    {0xFB02, "fl"},
    {0xFB03, "ffi"},
    {0xFB04, "ffl"},
    {0xFB05, "st"},
    {0xFB06, "st"},
};

uint32_t FoldSimple(uint32_t ACode) {
    for (const TFoldRange& r : CRanges) {
        // The ranges are ascending, so once one starts above ACode no later range can hold it.
        if (ACode < r.First) break;
        if (ACode > r.Last) continue;
        if (r.Pairs) return (ACode - r.First) % 2 == 0 ? ACode + 1 : ACode;
        // Done in 64 bits so that a negative Delta such as -121 subtracts from the code point.
        return uint32_t(int64_t(ACode) + r.Delta);
    }
    // Lower-case letters and every code point outside all ranges fold to themselves.
    return ACode;
}

} // namespace

std::string ZTFoldCase(std::string_view AText) {
    std::string out;
    out.reserve(AText.size());
    // p is a 1-based byte position, the form ZTCodePointAt takes; the substr below subtracts one.
    int64_t p = 1;
    const int64_t n = int64_t(AText.size());
    while (p <= n) {
        int len = 1;
        // ZTCodePointAt sets len to the number of bytes it consumed, which advances p.
        const uint32_t code = ZTCodePointAt(AText, p, len);
        const std::string_view source = AText.substr(size_t(p - 1), size_t(len));
        p += len;
        // ASCII is lowered byte by byte: 'Q' becomes 'q'.
        if (code < 0x80) {
            out += ZTLowerAscii(char(code));
            continue;
        }
        // A byte that leads no complete sequence stands for itself, not for U+0080..U+00FF.
        if (len == 1) {
            out += source;
            continue;
        }
        const TFoldExpansion* expansion = nullptr;
        for (const TFoldExpansion& e : CExpansions)
            if (e.Code == code) expansion = &e;
        // Full folding is tried first: 0x00DF, which is in no CRanges entry, becomes "ss" here. A
        // code point that neither table changes is copied as its source bytes, not re-encoded.
        if (expansion)
            out += expansion->Folded;
        else if (const uint32_t folded = FoldSimple(code); folded != code)
            out += ZTCodePointToUTF8(folded);
        else
            out += source;
    }
    return out;
}
