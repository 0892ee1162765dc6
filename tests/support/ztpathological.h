#pragma once
// Inputs that make a naive Markdown reader quadratic: thousands of unclosed
// openers, scans that could run to the end of the text from every start
// character, deep nesting. Shared by the reader tests (which check that reading
// ends and the text survives) and the benchmarks (which time it).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct TZTPathologicalPattern {
    const char* Name;
    std::string (*Make)(size_t ABytes);
};

// AUnit repeated until the text holds at least ABytes bytes.
inline std::string ZTRepeatToSize(std::string_view AUnit, size_t ABytes) {
    std::string s;
    s.reserve(ABytes + AUnit.size());
    while (s.size() < ABytes) s += AUnit;
    return s;
}

// Backtick runs of growing length, none of them closed.
inline std::string ZTBacktickLengths(size_t ABytes) {
    std::string s;
    for (size_t k = 1; s.size() < ABytes; ++k) s += std::string(k, '`') + "a";
    return s;
}

// List items, each nested one deeper than the one before.
inline std::string ZTNestedLists(size_t ABytes) {
    std::string s;
    for (size_t k = 0; s.size() < ABytes; ++k) s += std::string(k % 400 * 2, ' ') + "- a\n";
    return s;
}

// Images nested in the alternative text of images.
inline std::string ZTNestedImages(size_t ABytes) {
    std::string s;
    while (s.size() < ABytes) {
        std::string open, close;
        for (int k = 0; k < 300; ++k) {
            open += "![a";
            close += "](u)";
        }
        s += open + close + " ";
    }
    return s;
}

// A table as wide as the text allows.
inline std::string ZTWideTable(size_t ABytes) {
    const size_t cols = ABytes / 8 + 1;
    return ZTRepeatToSize("a|", cols * 2) + "\n" + ZTRepeatToSize("-|", cols * 2) + "\n" +
           ZTRepeatToSize("a|", cols * 2) + "\n";
}

inline const std::vector<TZTPathologicalPattern>& ZTPathologicalPatterns() {
    static const std::vector<TZTPathologicalPattern> patterns = {
        {"open_brackets", [](size_t n) { return ZTRepeatToSize("[", n); }},
        {"open_brackets_text", [](size_t n) { return ZTRepeatToSize("[a", n); }},
        {"close_brackets", [](size_t n) { return ZTRepeatToSize("a]", n); }},
        {"bracket_paren", [](size_t n) { return ZTRepeatToSize("[a](", n); }},
        {"open_stars", [](size_t n) { return ZTRepeatToSize("*a ", n); }},
        {"both_stars", [](size_t n) { return ZTRepeatToSize("a*", n); }},
        {"open_underscores", [](size_t n) { return ZTRepeatToSize("_a ", n); }},
        {"mixed_delimiters", [](size_t n) { return ZTRepeatToSize("*a **a _a __a ", n); }},
        {"open_tildes", [](size_t n) { return ZTRepeatToSize("~~a ", n); }},
        {"open_plus", [](size_t n) { return ZTRepeatToSize("++a ", n); }},
        {"backticks", [](size_t n) { return ZTRepeatToSize("``a`", n); }},
        {"backtick_lengths", ZTBacktickLengths},
        {"open_angles", [](size_t n) { return ZTRepeatToSize("<", n); }},
        {"angle_text", [](size_t n) { return ZTRepeatToSize("<a", n); }},
        {"angle_address", [](size_t n) { return ZTRepeatToSize("<a:a", n); }},
        {"open_fields", [](size_t n) { return ZTRepeatToSize("{{", n); }},
        {"open_gap_values", [](size_t n) { return ZTRepeatToSize("{{?a=", n); }},
        {"open_gap_escapes", [](size_t n) { return ZTRepeatToSize("{{?a=\\}", n); }},
        {"open_titles_quote", [](size_t n) { return ZTRepeatToSize("[a](b '", n); }},
        {"open_titles_paren", [](size_t n) { return ZTRepeatToSize("[a](b (", n); }},
        {"open_destinations", [](size_t n) { return ZTRepeatToSize("[a](b", n); }},
        {"open_destination_parens", [](size_t n) { return ZTRepeatToSize("[a](b(", n); }},
        {"open_angle_destinations", [](size_t n) { return ZTRepeatToSize("[a](<b", n); }},
        {"shared_destination_end", [](size_t n) { return ZTRepeatToSize("[a](b", n) + "      x"; }},
        {"nested_images", ZTNestedImages},
        {"bare_addresses", [](size_t n) { return ZTRepeatToSize("(http://a)", n); }},
        {"address_parens", [](size_t n) { return "http://a" + ZTRepeatToSize(")", n); }},
        {"open_entities", [](size_t n) { return ZTRepeatToSize("&#1&a", n); }},
        {"emphasis_edges", [](size_t n) { return ZTRepeatToSize("**&#32;a&#32;** ", n); }},
        {"hard_breaks", [](size_t n) { return ZTRepeatToSize("a  \n", n); }},
        {"escapes", [](size_t n) { return ZTRepeatToSize("\\", n) + "a"; }},
        {"nested_quotes", [](size_t n) { return ZTRepeatToSize(">", n) + " a"; }},
        {"quote_lines", [](size_t n) { return ZTRepeatToSize("> a\n", n); }},
        {"nested_lists", ZTNestedLists},
        {"list_markers", [](size_t n) { return ZTRepeatToSize("- ", n) + "a"; }},
        {"pipes", [](size_t n) { return ZTRepeatToSize("|", n) + "\n|-|\na"; }},
        {"pipe_lines", [](size_t n) { return ZTRepeatToSize("a|\n", n); }},
        {"wide_table", ZTWideTable},
        {"align_braces", [](size_t n) { return "a " + ZTRepeatToSize("{", n) + "}"; }},
    };
    return patterns;
}
