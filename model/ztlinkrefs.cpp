/*
 * Reads Markdown link reference definitions from the start of a paragraph's text and stores their
 * destinations under normalized labels. ZTReadLinkRefDef reads one definition (bracketed label,
 * colon, angle or plain destination, optional title) and returns the bytes it spans.
 * ZTTakeLinkRefDefs repeats it and erases what was read. Find normalizes labels the same way Add
 * does, so lookups match definitions.
 */
#include "model/ztlinkrefs.h"

#include "model/ztcasefold.h"
#include "model/ztchars.h"
#include "model/ztinline_internal.h"

namespace {

constexpr size_t MaxLabel = 999;

// Spaces and tabs, and at most one line feed among them; AFeed tells whether one was.
size_t SkipBlanksOneFeed(std::string_view S, size_t APos, bool& AFeed) {
    AFeed = false;
    while (APos < S.size()) {
        // A second line feed stops the skip, so a blank line ends a definition.
        if (S[APos] == '\n' && !AFeed)
            AFeed = true;
        else if (!ZTIsBlank(S[APos]))
            break;
        ++APos;
    }
    return APos;
}

// The position after blanks when a line feed or the end follows them, else 0.
size_t LineEnd(std::string_view S, size_t APos) {
    while (APos < S.size() && ZTIsBlank(S[APos])) ++APos;
    // The end of the text counts as a line end, so the last definition needs no line feed.
    if (APos == S.size()) return APos;
    return S[APos] == '\n' ? APos + 1 : 0;
}

// A destination without angle brackets: no controls or blanks, parentheses balanced.
size_t ReadPlainDestination(std::string_view S, size_t AAt, std::string& ADest) {
    size_t p = AAt;
    int depth = 0;
    while (p < S.size() && uint8_t(S[p]) > ' ') {
        // An escaped parenthesis is skipped whole and leaves the depth unchanged.
        if (S[p] == '\\' && p + 1 < S.size() && ZTIsAsciiPunct(uint8_t(S[p + 1]))) {
            p += 2;
            continue;
        }
        if (S[p] == '(') ++depth;
        // An unmatched closer fails at once, as in "a)b"; an unclosed "a(b" fails below.
        if (S[p] == ')' && --depth < 0) return 0;
        ++p;
    }
    if (p == AAt || depth != 0) return 0;
    ADest = ztinline::UnescapePunct(S.substr(AAt, p - AAt));
    return p;
}

// A title in quotes or parentheses at AAt: the position after its closer, or 0.
size_t ReadTitle(std::string_view S, size_t AAt) {
    if (AAt >= S.size()) return 0;
    const char open = S[AAt];
    const char close = open == '(' ? ')' : open;
    if (open != '"' && open != '\'' && open != '(') return 0;
    for (size_t p = AAt + 1; p < S.size(); ++p) {
        if (S[p] == '\\' && p + 1 < S.size()) {
            ++p;
        } else if (S[p] == close) {
            return p + 1;
        } else if (open == '(' && S[p] == '(') {
            return 0;
        }
    }
    return 0;
}

} // namespace

size_t ZTReadLinkRefDef(std::string_view S, TZTLinkRefs& ARefs) {
    // The definition must start at the first byte; no indentation is skipped.
    if (S.empty() || S[0] != '[') return 0;
    size_t q = 1;
    while (q < S.size() && S[q] != ']') q += S[q] == '\\' ? 2 : 1;
    // If no ']' is found, q reaches or passes the end and this check fails.
    if (q + 1 >= S.size() || S[q + 1] != ':') return 0;
    const std::string_view label = S.substr(1, q - 1);
    if (!ZTIsLinkLabel(label)) return 0;
    bool feed = false;
    size_t p = SkipBlanksOneFeed(S, q + 2, feed);
    std::string url;
    p = p < S.size() && S[p] == '<' ? ztinline::ReadAngleDestination(S, p, url)
                                    : ReadPlainDestination(S, p, url);
    if (p == 0) return 0;
    const size_t afterDest = p;
    // The destination must end at a blank, a line feed or the end of the text.
    if (afterDest < S.size() && !ZTIsBlank(S[afterDest]) && S[afterDest] != '\n') return 0;
    const size_t titleAt = SkipBlanksOneFeed(S, afterDest, feed);
    size_t end = 0;
    // A title is only tried when blanks separate it from the destination, and it must end its
    // line.
    if (const size_t afterTitle = titleAt > afterDest ? ReadTitle(S, titleAt) : 0)
        end = LineEnd(S, afterTitle);
    // A title that fails on the next line leaves the definition on its own line.
    if (end == 0) end = LineEnd(S, afterDest);
    // Example: in "[a]: /u\n'bad' x" the title line has trailing text, so the definition ends
    // after "/u\n" with no title.
    if (end == 0) return 0;
    ARefs.Add(label, std::move(url));
    return end;
}

void TZTLinkRefs::Add(std::string_view ALabel, std::string AUrl) {
    // try_emplace leaves an existing entry untouched, so the first definition of a label wins.
    FUrls.try_emplace(NormalLabel(ALabel), std::move(AUrl));
}

const std::string* TZTLinkRefs::Find(std::string_view ALabel) const {
    if (FUrls.empty() || !ZTIsLinkLabel(ALabel)) return nullptr;
    const auto it = FUrls.find(NormalLabel(ALabel));
    return it == FUrls.end() ? nullptr : &it->second;
}

std::string TZTLinkRefs::NormalLabel(std::string_view ALabel) {
    std::string out;
    out.reserve(ALabel.size());
    bool blank = false;
    for (char c : ALabel) {
        if (ZTIsBlank(c) || c == '\n') {
            // Blanks before any content set no pending space, and a pending space is only written
            // before the next content, so "  Foo \t Bar " becomes "Foo Bar" before folding.
            blank = !out.empty();
            continue;
        }
        if (blank) out += ' ';
        blank = false;
        out += c;
    }
    return ZTFoldCase(out);
}

bool ZTIsLinkLabel(std::string_view ALabel) {
    if (ALabel.size() > MaxLabel) return false;
    bool content = false;
    for (size_t p = 0; p < ALabel.size(); ++p) {
        const char c = ALabel[p];
        // An escape counts as content and hides the next character, so "\]" is allowed.
        if (c == '\\' && p + 1 < ALabel.size()) {
            content = true;
            ++p;
        } else if (c == '[' || c == ']') {
            return false;
        } else if (!ZTIsBlank(c) && c != '\n') {
            content = true;
        }
    }
    return content;
}

void ZTTakeLinkRefDefs(std::string& AText, TZTLinkRefs& ARefs) {
    size_t taken = 0;
    // The loop stops at the first text that is not a definition; only the prefix read is erased.
    while (const size_t len = ZTReadLinkRefDef(std::string_view(AText).substr(taken), ARefs))
        taken += len;
    AText.erase(0, taken);
}
