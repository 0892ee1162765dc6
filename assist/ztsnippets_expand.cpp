// Filling in snippet placeholders, and the text helpers that go with it.
#include "assist/ztsnippets.h"

#include "model/ztchars.h"
#include "model/zttext.h"

#include <cstdio>

namespace {

// Placeholder names are 1 to 32 name bytes; a longer run is not taken as a placeholder.
constexpr int64_t MaxPlaceholderName = 32;

// ASCII letters, digits and underscore only, so a name with a blank or an umlaut never forms a
// placeholder.
bool IsNameByte(char C) {
    return ZTIsAlnumAscii(uint8_t(C)) || C == '_';
}

// Replaces every non-overlapping occurrence, left to right, without rescanning.
std::string ReplaceAll(std::string_view S, std::string_view AFrom, std::string_view ATo) {
    std::string out;
    size_t pos = 0;
    // For example, replacing " ," with "," in "a ,, ," gives "a,,,".
    for (size_t hit; (hit = S.find(AFrom, pos)) != std::string_view::npos; pos = hit + AFrom.size())
        out.append(S.substr(pos, hit - pos)).append(ATo);
    return out.append(S.substr(pos));
}

// After an empty value: no blank before punctuation, no two blanks in a row anywhere.
std::string TidyAfterEmptyValue(std::string_view S) {
    // For example, "Hallo {name}, schön" with an empty name first gives "Hallo , schön" and then
    // "Hallo, schön".
    std::string s = ReplaceAll(S, " ,", ",");
    s = ReplaceAll(s, " !", "!");
    s = ReplaceAll(s, " .", ".");
    s = ReplaceAll(s, " ?", "?");
    std::string out;
    // Doubled blanks are squeezed across the whole text, not only next to the empty value.
    for (char c : s)
        if (!(c == ' ' && !out.empty() && out.back() == ' ')) out += c;
    return out;
}

// 1-based position of the second "}" of the pair that closes "{{" at I, or 0. A backslash
// escapes the byte after it.
int64_t FindDoubleBraceEnd(std::string_view S, int64_t I) {
    const int64_t n = int64_t(S.size());
    for (int64_t k = I + 2; k < n; ++k) {
        if (S[size_t(k - 1)] == '}' && S[size_t(k)] == '}') return k + 1;
        // Skipping the byte after a backslash keeps an escaped "}" from counting as the first
        // closing brace.
        if (S[size_t(k - 1)] == '\\') ++k;
    }
    return 0;
}

std::string TwoDigits(int AValue) {
    char buf[16];
    // 16 bytes hold any int with its sign; %02d pads 0..9 with a zero and leaves longer numbers
    // whole.
    std::snprintf(buf, sizeof buf, "%02d", AValue);
    return buf;
}

std::string Field(char ALetter, size_t ARepeat, const std::tm& ANow) {
    switch (ALetter) {
    case 'y':
        // One or two y give the last two digits of the year, three or more the full year. For the
        // other fields, two or more letters pad to two digits and a single letter pads nothing.
        return ARepeat <= 2 ? TwoDigits((ANow.tm_year + 1900) % 100)
                            : std::to_string(ANow.tm_year + 1900);
    case 'm':
        return ARepeat >= 2 ? TwoDigits(ANow.tm_mon + 1) : std::to_string(ANow.tm_mon + 1);
    case 'd':
        return ARepeat >= 2 ? TwoDigits(ANow.tm_mday) : std::to_string(ANow.tm_mday);
    case 'h':
        return ARepeat >= 2 ? TwoDigits(ANow.tm_hour) : std::to_string(ANow.tm_hour);
    case 'n':
        return ARepeat >= 2 ? TwoDigits(ANow.tm_min) : std::to_string(ANow.tm_min);
    // Only 's' reaches the default, since ZTFormatSnippetDate passes only y, m, d, h, n and s.
    default:
        return ARepeat >= 2 ? TwoDigits(ANow.tm_sec) : std::to_string(ANow.tm_sec);
    }
}

// A line that starts a block of its own, so the break before or after it stays soft.
bool IsBlockStart(std::string_view ALine) {
    size_t i = 0;
    while (i < ALine.size() && uint8_t(ALine[i]) <= 0x20) ++i;
    const std::string_view s = ALine.substr(i);
    if (s.empty() || std::string_view("#*+->|").find(s.front()) != std::string_view::npos)
        return true;
    // Code fences count as block starts; "`" alone does not.
    if (s.starts_with("```")) return true;
    size_t digits = 0;
    while (digits < s.size() && ZTIsAsciiDigit(s[digits])) ++digits;
    // Ordered list items: digits, then "." or ")", then a blank, as in "12. " or "3) "; "12."
    // alone does not count.
    return digits > 0 && digits + 1 < s.size() && (s[digits] == '.' || s[digits] == ')') &&
           s[digits + 1] == ' ';
}

std::vector<std::string_view> SplitLines(std::string_view S) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i < S.size(); ++i) {
        if (S[i] != '\n' && S[i] != '\r') continue;
        lines.push_back(S.substr(start, i - start));
        // CR, LF and CR LF each end one line, and the last piece is always added, so "a\r\nb\n"
        // gives "a", "b" and "".
        if (S[i] == '\r' && i + 1 < S.size() && S[i + 1] == '\n') ++i;
        start = i + 1;
    }
    lines.push_back(S.substr(start));
    return lines;
}

} // namespace

std::string TZTSnippets::ResolvePlaceholder(std::string_view AName, const std::tm& ANow,
                                            const TZTExpandPlaceholderEvent& AExtra, void* ASender,
                                            bool& AHandled) const {
    std::string value;
    AHandled = false;
    // The store's own handler runs only when AExtra left AHandled false. A handled value is
    // returned as the handler set it, unescaped, even when empty.
    if (AExtra) AExtra(ASender, AName, value, AHandled);
    if (!AHandled && OnExpandPlaceholder)
        OnExpandPlaceholder(const_cast<TZTSnippets*>(this), AName, value, AHandled);
    if (AHandled) return value;
    // Built-in names match in any ASCII case; the two names are Markdown-escaped, while the
    // greeting and dates are not.
    AHandled = true;
    const std::string name = ZTLowerAscii(AName);
    if (name == "name") return ZTEscapeSnippetValue(FPartnerName);
    if (name == "ich") return ZTEscapeSnippetValue(FOwnName);
    if (name == "gruss") return ZTGreeting(ANow);
    if (name == "datum") return ZTFormatSnippetDate(FDateFormat, ANow);
    if (name == "uhrzeit") return ZTFormatSnippetDate(FTimeFormat, ANow);
    // Unknown names leave AHandled false, and ExpandAt then copies the braces and name as typed.
    AHandled = false;
    return {};
}

std::string TZTSnippets::ExpandAt(std::string_view AText, const std::tm& ANow,
                                  const TZTExpandPlaceholderEvent& AExtra, void* ASender) const {
    const int64_t n = int64_t(AText.size());
    std::string out;
    // Set when any handled placeholder came out empty, which triggers the blank and punctuation
    // tidy at the end.
    bool anyEmpty = false;
    // Once "{{" finds no closing pair, no later "{{" can (their scans meet), so the scan
    // runs once per text instead of once per "{{".
    int64_t unclosedFrom = n + 1;
    // i is 1-based, so AText[i - 1] is the current byte.
    int64_t i = 1;
    while (i <= n) {
        const char c = AText[size_t(i - 1)];
        // A closed "{{...}}" token is copied whole, so single-brace placeholders inside it are not
        // filled.
        if (c == '{' && i < n && AText[size_t(i)] == '{' && i < unclosedFrom) {
            const int64_t end = FindDoubleBraceEnd(AText, i);
            if (end > 0) {
                out.append(AText.substr(size_t(i - 1), size_t(end - i + 1)));
                i = end + 1;
                continue;
            }
            // The unclosed "{{" falls through to the single-brace check at the same "{". So
            // "{{name}" gives "{" plus the value of {name}, because the second "{" is not tried as
            // a double brace again.
            unclosedFrom = i;
        }
        if (c == '{') {
            int64_t j = i + 1;
            while (j <= n && j - i <= MaxPlaceholderName && IsNameByte(AText[size_t(j - 1)])) ++j;
            // The run must end on "}" and hold at least one byte, so "{}" and "{a b}" stay text.
            if (j <= n && AText[size_t(j - 1)] == '}' && j > i + 1) {
                bool handled = false;
                const std::string value = ResolvePlaceholder(
                    AText.substr(size_t(i), size_t(j - i - 1)), ANow, AExtra, ASender, handled);
                if (handled) {
                    anyEmpty = anyEmpty || value.empty();
                    out += value;
                    i = j + 1;
                    continue;
                }
            }
        }
        // Anything that is no placeholder is copied byte by byte, so multibyte characters pass
        // through unchanged.
        out += c;
        ++i;
    }
    return anyEmpty ? TidyAfterEmptyValue(out) : out;
}

std::string ZTEscapeSnippetValue(std::string_view AText) {
    std::string out;
    for (char c : AText) {
        // For example, "a_b" becomes "a\_b".
        if (std::string_view("#*<>[\\]_`|~").find(c) != std::string_view::npos) out += '\\';
        out += c;
    }
    return out;
}

std::string ZTGreeting(const std::tm& ANow) {
    if (ANow.tm_hour < 10) return "Guten Morgen";
    if (ANow.tm_hour < 18) return "Guten Tag";
    return "Guten Abend";
}

std::string ZTFormatSnippetDate(std::string_view APattern, const std::tm& ANow) {
    std::string out;
    size_t i = 0;
    while (i < APattern.size()) {
        const char c = APattern[i];
        if (c == '"' || c == '\'') {
            // Text between matching quotes is copied without them. An unclosed quote copies the
            // rest and ends the loop, and two quotes in a row add nothing.
            const size_t close = APattern.find(c, i + 1);
            const size_t end = close == std::string_view::npos ? APattern.size() : close;
            out.append(APattern.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        // Field letters match in any case; every other character, other letters included, is
        // copied.
        const char letter = ZTLowerAscii(c);
        if (std::string_view("ymdhns").find(letter) == std::string_view::npos) {
            out += c;
            ++i;
            continue;
        }
        size_t repeat = 1;
        while (i + repeat < APattern.size() && (APattern[i + repeat] | 0x20) == letter) ++repeat;
        out += Field(letter, repeat, ANow);
        i += repeat;
    }
    return out;
}

std::string ZTSnippetHardBreaks(std::string_view AMarkdown) {
    // A text without LF is returned unchanged, including one that breaks lines with CR only.
    if (AMarkdown.find('\n') == std::string_view::npos) return std::string(AMarkdown);
    const std::vector<std::string_view> lines = SplitLines(AMarkdown);
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        out.append(line);
        if (i + 1 == lines.size()) break;
        // A line already ending in a backslash or two blanks keeps its own hard break.
        const bool hard = line.ends_with('\\') || line.ends_with("  ");
        // Breaks next to a block start, blank lines included, stay soft so that lists, headings
        // and paragraph gaps stay apart. "a\nb\n" becomes "a\" CR LF "b", because the trailing
        // empty line keeps the break after "b" soft.
        if (!hard && !IsBlockStart(line) && !IsBlockStart(lines[i + 1])) out += '\\';
        out += "\r\n";
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}
