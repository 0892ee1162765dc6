// Escaping of the HTML output.
#include "export/zthtml.h"

#include <array>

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
