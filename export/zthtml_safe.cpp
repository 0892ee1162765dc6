// Escaping and the address filters of the HTML output.
#include "export/zthtml.h"

namespace {

// Blanks and control characters, as a browser strips them from the ends of an address.
bool IsEdgeBlank(char C) {
    return static_cast<unsigned char>(C) <= 0x20;
}

bool IsAsciiLetter(char C) {
    return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z');
}

bool IsSchemeChar(char C) {
    return IsAsciiLetter(C) || (C >= '0' && C <= '9') || C == '+' || C == '-' || C == '.';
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
            std::string scheme(AUrl.substr(0, i));
            for (char& s : scheme)
                if (s >= 'A' && s <= 'Z') s = char(s - 'A' + 'a');
            return scheme;
        }
        if (c == '#' || c == '/' || c == '?') return {};
        if (i == 0 ? !IsAsciiLetter(c) : !IsSchemeChar(c)) return {};
    }
    return {};
}

} // namespace

std::string ZTEscapeHtml(std::string_view S) {
    std::string out;
    out.reserve(S.size() + S.size() / 8);
    for (char c : S) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default: {
            const auto b = static_cast<unsigned char>(c);
            const bool dropped = (b < 0x20 && c != '\t' && c != '\n' && c != '\r') || b == 0x7F;
            if (!dropped) out += c;
        }
        }
    }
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
