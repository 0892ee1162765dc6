// Escaping and the address filters of the HTML output.
#include "export/zthtml.h"
#include "model/ztchars.h"

#include <array>

namespace {

// Blanks and control characters, as a browser strips them from the ends of an address.
bool IsEdgeBlank(char C) {
    return static_cast<unsigned char>(C) <= 0x20;
}

bool IsSchemeChar(char C) {
    return ZTIsAlnumAscii(uint8_t(C)) || C == '+' || C == '-' || C == '.';
}

std::string_view TrimEdgeBlanks(std::string_view S) {
    while (!S.empty() && IsEdgeBlank(S.front())) S.remove_prefix(1);
    while (!S.empty() && IsEdgeBlank(S.back())) S.remove_suffix(1);
    return S;
}

// Blanks, controls, quotes, angle brackets, backslash and backtick cannot stand in an
// address written into an attribute: they are percent-encoded.
std::string CleanAddress(std::string_view AUrl) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : TrimEdgeBlanks(AUrl)) {
        const auto b = static_cast<unsigned char>(c);
        if (b < '!' || b == 0x7F || c == '"' || c == '<' || c == '>' || c == '\\' || c == '`') {
            out += '%';
            out += Hex[b >> 4];
            out += Hex[b & 15];
        } else {
            out += c;
        }
    }
    return out;
}

// The lower-cased scheme, or empty when the address has none (a relative address).
std::string SchemeOf(std::string_view AUrl) {
    for (size_t i = 0; i < AUrl.size(); ++i) {
        const char c = AUrl[i];
        if (c == ':') {
            if (i == 0) return {};
            return ZTLowerAscii(AUrl.substr(0, i));
        }
        if (c == '#' || c == '/' || c == '?') return {};
        if (i == 0 ? !ZTIsAsciiLetter(c) : !IsSchemeChar(c)) return {};
    }
    return {};
}

} // namespace

std::string ZTEscapeHtml(std::string_view S) {
    // What each byte becomes: itself (empty entry), an entity, or nothing (dropped
    // control bytes, marked by a single NUL).
    static const auto Replacement = [] {
        std::array<std::string_view, 256> table{};
        for (int b = 0; b < 0x20; ++b)
            if (b != '\t' && b != '\n' && b != '\r') table[size_t(b)] = std::string_view("", 1);
        table[0x7F] = std::string_view("", 1);
        table['&'] = "&amp;";
        table['<'] = "&lt;";
        table['>'] = "&gt;";
        table['"'] = "&quot;";
        table['\''] = "&#39;";
        return table;
    }();
    std::string out;
    out.reserve(S.size() + S.size() / 8);
    size_t plain = 0; // start of the bytes not yet copied
    for (size_t i = 0; i < S.size(); ++i) {
        const std::string_view r = Replacement[static_cast<unsigned char>(S[i])];
        if (r.empty()) continue;
        out.append(S.data() + plain, i - plain);
        if (r[0] != '\0') out += r;
        plain = i + 1;
    }
    out.append(S.data() + plain, S.size() - plain);
    return out;
}

std::string ZTSafeLinkUrl(std::string_view AUrl) {
    std::string url = CleanAddress(AUrl);
    const std::string scheme = SchemeOf(url);
    if (scheme == "http" || scheme == "https" || scheme == "mailto" || scheme == "tel") return url;
    return {};
}

std::string ZTSafeImageUrl(std::string_view AUrl) {
    std::string url = CleanAddress(AUrl);
    const std::string scheme = SchemeOf(url);
    if (scheme == "https") return url;
    if (scheme.empty() && !url.starts_with("//")) return url;
    return {};
}
