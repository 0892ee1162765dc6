// The address policy: which link, image and form addresses the component lets
// through, and how it cleans them.
#include "model/ztaddress.h"
#include "model/ztchars.h"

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

// A form action is refused rather than cleaned when it holds any of these.
bool IsRefusedActionByte(char C) {
    const auto b = static_cast<unsigned char>(C);
    return b <= 0x20 || b == 0x7F || C == '"' || C == '\'' || C == '<' || C == '>' || C == '\\' ||
           C == '`';
}

} // namespace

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

std::string ZTSafeFormAction(std::string_view AUrl) {
    const std::string_view u = TrimEdgeBlanks(AUrl);
    if (u.empty() || u.size() > 2000) return {};
    for (char c : u)
        if (IsRefusedActionByte(c)) return {};
    if (ZTStartsWithNoCase(u, "https://")) {
        if (u.size() < 10 || std::string_view("#/:?@").find(u[8]) != std::string_view::npos)
            return {};
        return std::string(u);
    }
    if (u.starts_with("//")) return {};
    // A relative address: a colon before any path, query or fragment would be a scheme.
    const size_t stop = u.find_first_of("#/?:");
    if (stop != std::string_view::npos && u[stop] == ':') return {};
    return std::string(u);
}
