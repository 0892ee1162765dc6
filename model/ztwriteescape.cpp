// Escaping of literal text and the small formatters of code spans, destinations
// and entities.
#include <array>

#include "model/zttext.h"
#include "model/ztwriter.h"
#include "model/ztwriteraw.h"

namespace {

// Bytes that can start syntax somewhere; everything else is copied in bulk.
constexpr std::array<bool, 256> SpecialBytes = [] {
    std::array<bool, 256> t{};
    for (unsigned char c : std::string_view("\\*<[`]|&_~+{:")) t[c] = true;
    return t;
}();

bool IsWordCP(uint32_t CP) {
    return !ZTIsWhitespaceCP(CP) && !ZTIsPunctCP(CP);
}

// 1-based byte position of index I, for the text helpers.
int64_t Pos(size_t I) {
    return int64_t(I) + 1;
}

bool LooksLikeEntity(std::string_view S, size_t AAmp) {
    size_t i = AAmp + 1;
    const size_t limit = AAmp + 1 + 32;
    while (i < S.size() && i < limit && (ZTIsAlnumAscii(uint8_t(S[i])) || S[i] == '#')) ++i;
    return i > AAmp + 1 && i < S.size() && S[i] == ';';
}

bool UnderscoreStaysPlain(std::string_view S, size_t I) {
    if (I == 0 || I + 1 >= S.size()) return false;
    return IsWordCP(ZTCodePointBefore(S, Pos(I))) && IsWordCP(ZTCodePointAt(S, Pos(I + 1)));
}

bool EndsWithNoCase(std::string_view S, std::string_view ASuffix) {
    if (S.size() < ASuffix.size()) return false;
    const std::string_view tail = S.substr(S.size() - ASuffix.size());
    for (size_t i = 0; i < tail.size(); ++i) {
        if ((tail[i] | 0x20) != ASuffix[i]) return false;
    }
    return true;
}

// "http://" or "https://" must not appear, or the reader links a bare address.
bool ColonStartsAddress(std::string_view S, size_t I) {
    if (S.substr(I + 1, 2) != "//") return false;
    const std::string_view before = S.substr(0, I);
    return EndsWithNoCase(before, "http") || EndsWithNoCase(before, "https");
}

// Only a run of exactly two plus signs means anything; the first of such a run
// is escaped when the run could open or close underline.
bool EscapePlusRun(std::string_view S, size_t I, size_t AEnd, bool AInUnderline) {
    if (AInUnderline || AEnd >= S.size()) return true;
    const uint32_t next = ZTCodePointAt(S, Pos(AEnd));
    if (ZTIsWhitespaceCP(next)) return false;
    if (!ZTIsPunctCP(next)) return true;
    const uint32_t prev = ZTCodePointBefore(S, Pos(I));
    return ZTIsWhitespaceCP(prev) || ZTIsPunctCP(prev);
}

bool IsBlankOrEnd(std::string_view S, size_t I) {
    return I >= S.size() || S[I] == ' ' || S[I] == '\t';
}

// Text at the start of a line must not read as a heading, quote, list item or rule.
void ProtectLineStart(std::string_view S, std::string& AOut) {
    if (S.empty()) return;
    const char first = S[0];
    if (first == '#' || first == '>') {
        AOut.insert(0, 1, '\\');
    } else if (first == '+' && IsBlankOrEnd(S, 1)) {
        if (AOut[0] != '\\') AOut.insert(0, 1, '\\');
    } else if (first == '-' && (IsBlankOrEnd(S, 1) || S[1] == '-')) {
        AOut.insert(0, 1, '\\');
    } else if (ZTIsAsciiDigit(first)) {
        size_t i = 0;
        while (i < S.size() && ZTIsAsciiDigit(S[i])) ++i;
        // Digits are never escaped, so the marker sits at the same index in AOut.
        if (i < S.size() && (S[i] == '.' || S[i] == ')') && IsBlankOrEnd(S, i + 1)) {
            AOut.insert(i, 1, '\\');
        }
    } else if (first == '=' && S.find_first_not_of('=') == std::string_view::npos) {
        AOut.insert(0, 1, '\\');
    }
}

} // namespace

std::string ZTEscapeMarkdown(std::string_view S, bool ALineStart, bool AInCell, bool AInLinkText,
                             bool AInUnderline) {
    std::string out;
    out.reserve(S.size() + S.size() / 8 + 2);
    const size_t n = S.size();
    size_t i = 0;
    while (i < n) {
        size_t plain = i;
        while (plain < n && !SpecialBytes[uint8_t(S[plain])]) ++plain;
        out.append(S, i, plain - i);
        i = plain;
        if (i >= n) break;
        const char c = S[i];
        bool escape = false;
        switch (c) {
        case '\\':
        case '*':
        case '<':
        case '[':
        case '`':
            escape = true;
            break;
        case ']':
            escape = AInLinkText;
            break;
        case '|':
            escape = AInCell;
            break;
        case '&':
            escape = LooksLikeEntity(S, i);
            break;
        case '_':
            escape = !UnderscoreStaysPlain(S, i);
            break;
        case '~':
            escape = i == 0 || i + 1 == n || S[i - 1] == '~' || S[i + 1] == '~';
            break;
        case '{':
            escape = i + 1 < n && S[i + 1] == '{';
            break;
        case ':':
            escape = ColonStartsAddress(S, i);
            break;
        case '+': {
            size_t end = i;
            while (end < n && S[end] == '+') ++end;
            if (end - i == 2 && EscapePlusRun(S, i, end, AInUnderline)) out += '\\';
            out.append(end - i, '+');
            i = end;
            continue;
        }
        default:
            break;
        }
        if (escape) out += '\\';
        out += c;
        ++i;
    }
    if (ALineStart) ProtectLineStart(S, out);
    return out;
}

std::string ZTFormatCodeSpan(std::string_view AText, bool AInCell) {
    size_t longest = 0;
    for (size_t i = 0; i < AText.size();) {
        if (AText[i] != '`') {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < AText.size() && AText[end] == '`') ++end;
        longest = std::max(longest, end - i);
        i = end;
    }
    const std::string fence(longest + 1, '`');
    const bool allBlank = AText.find_first_not_of(" \t") == std::string_view::npos;
    const bool pad = !AText.empty() && (AText.front() == '`' || AText.back() == '`' ||
                                        (AText.front() == ' ' && AText.back() == ' ' && !allBlank));
    std::string out = fence;
    if (pad) out += ' ';
    for (char c : AText) {
        if (c == '|' && AInCell) out += '\\';
        out += c;
    }
    if (pad) out += ' ';
    out += fence;
    return out;
}

std::string ZTFormatDest(std::string_view AUrl, bool AInCell) {
    std::string dest;
    dest.reserve(AUrl.size() + 2);
    bool angle = AUrl.empty();
    for (char c : AUrl) {
        if (c == '\\') dest += '\\';
        if (uint8_t(c) < '!' || c == '(' || c == ')' || c == '<' || c == '>') angle = true;
        dest += c;
    }
    std::string out;
    out.reserve(dest.size() + 4);
    if (angle) out += '<';
    for (char c : dest) {
        if (angle && (c == '<' || c == '>')) {
            out += '\\';
        } else if (angle && c == '\n') {
            out += "%0A";
            continue;
        } else if (angle && c == '\r') {
            // A carriage return would end the line for the block reader.
            out += "%0D";
            continue;
        } else if (AInCell && c == '|') {
            out += '\\';
        }
        out += c;
    }
    if (angle) out += '>';
    return out;
}

std::string ZTNumericEntity(std::string_view AChar) {
    int len = 1;
    const uint32_t cp = ZTCodePointAt(AChar, 1, len);
    // Values below a space read back as a space; malformed bytes would change.
    if (cp < 0x20 || size_t(len) != AChar.size() || ZTCodePointToUTF8(cp) != AChar) return {};
    return "&#" + std::to_string(cp) + ";";
}
