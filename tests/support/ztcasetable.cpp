/*
 * Reads reader-case tables from the test data directory into TZTCase records and decodes the
 * placeholder glyphs in their inputs. ZTReadCaseTable runs a small state machine over the lines: a
 * header line opens a case, the lines after it add to its expected dump, and a blank line closes
 * it. Read problems do not throw. Instead they become cases whose Expected holds an error message,
 * so a test that compares dumps fails with that text.
 */
#include "support/ztcasetable.h"

#include <fstream>

namespace {

struct TSymbol {
    std::string_view Glyph;
    char Ch;
};

constexpr TSymbol Symbols[] = {{"\xE2\x8F\x8E", '\n'},    // ⏎
                               {"\xE2\x87\xA5", '\t'},    // ⇥
                               {"\xE2\x90\xA0", ' '},     // ␠
                               {"\xE2\x90\x80", '\0'},    // ␀
                               {"\xE2\x90\x81", '\x01'}}; // ␁

bool StartsWith(std::string_view S, std::string_view APrefix) {
    return S.substr(0, APrefix.size()) == APrefix;
}

} // namespace

std::string ZTDecodeCaseText(std::string_view AText) {
    std::string out;
    // Walks the input byte by byte. At each position, the first glyph of Symbols that matches is
    // replaced and skipped whole; otherwise one byte is copied, so other multibyte text passes
    // through unchanged.
    for (size_t p = 0; p < AText.size();) {
        bool replaced = false;
        for (const TSymbol& s : Symbols) {
            if (StartsWith(AText.substr(p), s.Glyph)) {
                out += s.Ch;
                p += s.Glyph.size();
                replaced = true;
                break;
            }
        }
        if (!replaced) out += AText[p++];
    }
    return out;
}

std::vector<TZTCase> ZTReadCaseTable(const std::string& AFileName) {
    std::vector<TZTCase> cases;
    std::ifstream in(std::string(ZT_TEST_DATA) + "/" + AFileName);
    if (!in) {
        cases.push_back({AFileName, 0, true, "", "cannot open " + AFileName + "\n"});
        return cases;
    }
    std::string line;
    int number = 0;
    bool open = false;
    while (std::getline(in, line)) {
        ++number;
        // Drops a trailing CR so that tables saved with CR LF read the same.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Comment lines are skipped even inside an open case, and they do not close it.
        if (StartsWith(line, "//")) continue;
        if (line.empty()) {
            open = false;
            continue;
        }
        const bool align = StartsWith(line, "in: ") || line == "in:";
        const bool plain = StartsWith(line, "plain: ") || line == "plain:";
        const bool foreign = StartsWith(line, "foreign: ") || line == "foreign:";
        // A header line met while a case is open is taken as an expected line, not as a new case.
        if (!open && (align || plain || foreign)) {
            const size_t colon = line.find(':');
            const std::string_view text =
                std::string_view(line).substr(std::min(line.size(), colon + 2));
            // Align is set for both in and foreign cases, and cleared only for plain ones.
            cases.push_back({AFileName, number, !plain, ZTDecodeCaseText(text), "", foreign});
            open = true;
        } else if (open) {
            if (line != "(empty)") cases.back().Expected += line + "\n";
        } else {
            cases.push_back({AFileName, number, true, "", "stray line: " + line + "\n"});
        }
    }
    return cases;
}
