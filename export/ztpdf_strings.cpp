// Text in PDF syntax: literal and UTF-16 strings, and WinAnsi bytes for form appearances.
#include "export/ztpdfwriter.h"
#include "model/zttext.h"

namespace ztpdf {
namespace {

// Windows-1252 bytes 128..159 of the code points that have one.
int WinAnsiHigh(uint32_t CP) {
    struct TPair {
        uint16_t CodePoint;
        uint8_t Byte;
    };
    // Searched linearly; a code point not listed gives -1.
    static constexpr TPair Pairs[] = {
        {338, 140},  {339, 156},  {352, 138},  {353, 154},  {376, 159},  {381, 142},  {382, 158},
        {402, 131},  {710, 136},  {732, 152},  {8211, 150}, {8212, 151}, {8216, 145}, {8217, 146},
        {8218, 130}, {8220, 147}, {8221, 148}, {8222, 132}, {8224, 134}, {8225, 135}, {8226, 149},
        {8230, 133}, {8240, 137}, {8249, 139}, {8250, 155}, {8364, 128}, {8482, 153}};
    for (const TPair& p : Pairs)
        if (p.CodePoint == CP) return p.Byte;
    return -1;
}

} // namespace

void PutHex4(std::string& AOut, uint32_t AValue) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    // Four uppercase hex digits, high nibble first: 0xE9 gives "00E9". Only the low 16 bits are
    // written.
    for (int shift = 12; shift >= 0; shift -= 4) AOut += Hex[(AValue >> shift) & 15];
}

void PutUtf16Hex(std::string& AOut, uint32_t ACodePoint) {
    // Code points above 0xFFFF become a surrogate pair. Example: 0x1F600 - 0x10000 = 0xF600;
    // 0xF600 >> 10 = 0x3D gives D83D, and 0xF600 & 0x3FF = 0x200 gives DE00.
    if (ACodePoint > 0xFFFF) {
        PutHex4(AOut, 0xD800 + ((ACodePoint - 0x10000) >> 10));
        PutHex4(AOut, 0xDC00 + ((ACodePoint - 0x10000) & 0x3FF));
    } else {
        PutHex4(AOut, ACodePoint);
    }
}

std::string PdfLit(std::string_view S) {
    std::string out = "(";
    for (const char ch : S) {
        const auto b = uint8_t(ch);
        // Bytes outside 32..126 become three-digit octal escapes: byte 200 gives 3, 1, 0, so
        // "\310".
        if (b < 32 || b >= 127) {
            out += '\\';
            out += char('0' + (b >> 6));
            out += char('0' + ((b >> 3) & 7));
            out += char('0' + (b & 7));
        } else {
            if (ch == '(' || ch == ')' || ch == '\\') out += '\\';
            out += ch;
        }
    }
    out += ')';
    return out;
}

std::string PdfText(std::string_view S) {
    bool plain = true;
    // Printable ASCII, plus byte 127 which PdfLit escapes, stays a literal string; any other byte
    // switches to a UTF-16 hex string that opens with the FEFF byte-order mark.
    for (const char ch : S) plain = plain && uint8_t(ch) >= 32 && uint8_t(ch) <= 127;
    if (plain) return PdfLit(S);
    std::string out = "<FEFF";
    for (size_t p = 0; p < S.size();) {
        int len = 1;
        const uint32_t cp = ZTCodePointAt(S, int64_t(p) + 1, len);
        // ZTCodePointAt takes a 1-based position; advancing by at least 1 keeps the loop moving
        // even if len comes back 0.
        p += size_t(std::max(len, 1));
        PutUtf16Hex(out, cp);
    }
    out += '>';
    return out;
}

std::string Utf8ToWinAnsi(std::string_view S) {
    std::string out;
    for (size_t p = 0; p < S.size();) {
        int len = 1;
        const uint32_t cp = ZTCodePointAt(S, int64_t(p) + 1, len);
        p += size_t(std::max(len, 1));
        // Printable ASCII and 160..255 map to the byte of the same value; controls and 127..159
        // are not kept as is and end up as '?' unless the table has them.
        if ((cp >= 32 && cp <= 126) || (cp >= 160 && cp <= 255))
            out += char(cp);
        else if (const int b = WinAnsiHigh(cp); b >= 0)
            out += char(b);
        else
            out += '?';
    }
    return out;
}

} // namespace ztpdf
