// Links, images, autolinks, bare addresses, fields and gaps.
#include <algorithm>

#include "model/ztchars.h"
#include "model/ztfields.h"
#include "model/ztinline_internal.h"
#include "model/ztlinkrefs.h"
#include "model/zttext.h"

using namespace ztinline;

namespace {

// NotFound is the same value the scan index returns, so results of its look-ups compare against it
// directly.
constexpr size_t NotFound = TScanIndex::NotFound;
// Upper bound for each image side; larger written sizes are cut to it.
constexpr int32_t MaxImageSide = 10000;

bool IsLinkBlank(char C) {
    return C == ' ' || C == '\t' || C == '\n';
}

size_t SkipLinkBlanks(std::string_view S, size_t APos) {
    while (APos < S.size() && IsLinkBlank(S[APos])) ++APos;
    return APos;
}

// True for an empty view, which lets a missing width or height count as valid digits.
bool AllDigits(std::string_view S) {
    for (char c : S)
        if (c < '0' || c > '9') return false;
    return true;
}

// Blanks, an optional title (read and dropped), blanks and the closing ")".
size_t ReadLinkTail(std::string_view S, size_t AAt, TScanIndex& AIndex) {
    // AAt is right after the destination. With no title the next non-blank byte must be ")"; any
    // failure returns 0, which callers treat as "no link".
    size_t p = SkipLinkBlanks(S, AAt);
    if (p < S.size() && (S[p] == '"' || S[p] == '\'' || S[p] == '(')) {
        if (S[p] == '(') {
            // A "(" title ends at the next unescaped ")" found by the index; that ")" is then
            // stepped over before looking for the closing one.
            p = AIndex.ClosingParen(p + 1);
            if (p == NotFound) return 0;
        } else {
            const char quote = S[p++];
            while (p < S.size() && S[p] != quote) p += S[p] == '\\' ? 2 : 1;
            if (p >= S.size()) return 0;
        }
        p = SkipLinkBlanks(S, p + 1);
    }
    return p < S.size() && S[p] == ')' ? p + 1 : 0;
}

// The "(destination title)" after "]"; AAt is just after the "(". Returns the
// position after ")" or 0.
size_t ReadTarget(std::string_view S, size_t AAt, TScanIndex& AIndex, std::string& ADest) {
    size_t p = SkipLinkBlanks(S, AAt);
    // An angle destination may hold blanks and ")", so it bypasses the blank/paren end rule used
    // below.
    if (p < S.size() && S[p] == '<') {
        p = ReadAngleDestination(S, p, ADest);
        return p ? ReadLinkTail(S, p, AIndex) : 0;
    }
    const size_t end = AIndex.DestinationEnd(p);
    // A plain destination must be followed by a blank, ")" or the end of text; anything else, such
    // as an unbalanced "(", means no link.
    if (end < S.size() && !IsLinkBlank(S[end]) && S[end] != ')' && S[end] != ' ') return 0;
    // Many links can share one destination end; its tail is read once.
    if (AIndex.TailFrom != end) {
        AIndex.TailFrom = end;
        AIndex.TailEnd = ReadLinkTail(S, end, AIndex);
    }
    // The destination is only set when the tail was read; it is unescaped, but entities are left
    // as written.
    if (AIndex.TailEnd) ADest = UnescapePunct(S.substr(p, end - p));
    return AIndex.TailEnd;
}

// Splits "|W", "|WxH", "|xH" or "|Wx" off an image's alternative text.
void SplitImageSize(std::string_view& AAlt, int32_t& AWidth, int32_t& AHeight) {
    // The last "|" is used, so "a|b|240" keeps "a|b" as the text. An odd number of backslashes
    // before it means the bar is escaped and no size is split off.
    const size_t bar = AAlt.rfind('|');
    if (bar == std::string_view::npos) return;
    size_t slashes = 0;
    while (slashes < bar && AAlt[bar - 1 - slashes] == '\\') ++slashes;
    if (slashes % 2 == 1) return;
    const std::string_view part = AAlt.substr(bar + 1);
    // "|240x120" gives width 240 and height 120; "|240" gives 240 and 0; "|x120" gives 0 and 120.
    // "|x", "|abc" or a side over five digits leave the text whole. "|99999" is capped to 10000.
    if (part.empty() || part.size() > 11) return;
    const size_t x = part.find('x');
    const std::string_view w = part.substr(0, x);
    const std::string_view h = x == std::string_view::npos ? "" : part.substr(x + 1);
    if ((w.empty() && h.empty()) || w.size() > 5 || h.size() > 5 || !AllDigits(w) || !AllDigits(h))
        return;
    auto value = [](std::string_view ADigits) {
        int32_t v = 0;
        for (char c : ADigits) v = v * 10 + (c - '0');
        return std::min(v, MaxImageSide);
    };
    AWidth = value(w);
    AHeight = value(h);
    // The size text is removed only after every check passed.
    AAlt = AAlt.substr(0, bar);
}

bool IsEmailLocalChar(char C) {
    return ZTIsAlnumAscii(uint8_t(C)) ||
           std::string_view(".!#$%&'*+/=?^_`{|}~-").find(C) != std::string_view::npos;
}

// Exactly one "@", with something on both sides; the domain may hold only letters, digits, "-" and
// "." and may not start or end with "-" or ".". No dot is required, so "a@b" counts.
bool IsEmail(std::string_view AText) {
    const size_t at = AText.find('@');
    if (at == std::string_view::npos || at == 0 || at + 1 == AText.size() ||
        AText.find('@', at + 1) != std::string_view::npos)
        return false;
    for (char c : AText.substr(0, at))
        if (!IsEmailLocalChar(c)) return false;
    const std::string_view domain = AText.substr(at + 1);
    for (char c : domain)
        if (!ZTIsAlnumAscii(uint8_t(c)) && c != '-' && c != '.') return false;
    const char first = domain.front(), last = domain.back();
    return first != '-' && first != '.' && last != '-' && last != '.';
}

bool IsBareAddressStart(std::string_view S, size_t AAt) {
    // An address starts only where ZTCodePointBefore reports whitespace, "(" or an emphasis
    // delimiter, so addresses glued to words stay text.
    const uint32_t prev = ZTCodePointBefore(S, int64_t(AAt) + 1);
    return ZTIsWhitespaceCP(prev) || prev == '(' || prev == '*' || prev == '_' || prev == '~';
}

bool IsTrailingPunct(char C) {
    // Bytes stripped from the end of a bare address, so a sentence's closing period or quote is
    // not part of the link.
    return std::string_view("!\"'*,.:;?_~").find(C) != std::string_view::npos;
}

// The value of a gap, from AAt up to "}}": where it ends and whether "}}" ends it.
// A gap value can hold "{{?x=", so the last scan is kept: a value starting inside
// it ends where that one ended.
size_t GapValueEnd(std::string_view S, size_t AAt, TScanIndex& AIndex, bool& AClosed) {
    // A value starting inside the last scanned range reuses its result, so nested "{{?x=" inside
    // one value cost no new scan. The cache key holds only the last range.
    if (AIndex.GapValueFrom != NotFound && AAt >= AIndex.GapValueFrom &&
        AAt <= AIndex.GapValueEnd) {
        AClosed = AIndex.GapValueClosed;
        return AIndex.GapValueEnd;
    }
    size_t p = AAt;
    AClosed = false;
    while (p < S.size()) {
        const uint8_t c = uint8_t(S[p]);
        // A backslash before a printable byte skips both, so "\}}" does not close the value.
        if (c == '\\' && p + 1 < S.size() && uint8_t(S[p + 1]) > 0x1F) {
            p += 2;
        } else if (c < 0x20) {
            break;
        } else if (c == '}' && p + 1 < S.size() && S[p + 1] == '}') {
            AClosed = true;
            break;
        } else {
            ++p;
        }
    }
    AIndex.GapValueFrom = AAt;
    AIndex.GapValueEnd = p;
    AIndex.GapValueClosed = AClosed;
    return p;
}

// Every backslash is dropped and the byte after it kept as is; a lone backslash at the end stays.
std::string UnescapeGapValue(std::string_view S) {
    std::string out;
    out.reserve(S.size());
    for (size_t p = 0; p < S.size(); ++p) {
        if (S[p] == '\\' && p + 1 < S.size()) ++p;
        out += S[p];
    }
    return out;
}

bool IsNameStop(uint8_t C) {
    // Bytes that end a field or gap name; the byte found decides what may follow: "*", "=" or
    // "}}".
    return C < 0x20 || C == '*' || C == '=' || C == '\\' || C == '{' || C == '|' || C == '}';
}

bool ClosesField(std::string_view S, size_t AAt) {
    return S.substr(AAt, 2) == "}}";
}

// "[text][label]", "[label][]" or "[label]" whose brackets open at AOpen and close
// at AClose: the position after the reference with its destination in ADest, or 0.
// A full reference to an undefined label is no link, not even a shortcut one.
size_t ReadReference(std::string_view S, size_t AOpen, size_t AClose, const TZTLinkRefs& ARefs,
                     TScanIndex& AIndex, std::string& ADest) {
    // Without a following "[...]" the bracket text itself is the label (a shortcut reference). A
    // following "[]" keeps that label but is consumed; a following "[label]" replaces it. An
    // unmatched or invalid second bracket is left for the tokenizer, and the first brackets are
    // tried as a shortcut.
    const std::string_view inner = S.substr(AOpen + 1, AClose - AOpen - 1);
    size_t end = AClose + 1;
    std::string_view label = inner;
    if (end < S.size() && S[end] == '[') {
        const size_t labelClose = AIndex.MatchingBracket(end);
        const std::string_view full =
            labelClose == NotFound ? std::string_view() : S.substr(end + 1, labelClose - end - 1);
        if (labelClose != NotFound && (full.empty() || ZTIsLinkLabel(full))) {
            if (!full.empty()) label = full;
            end = labelClose + 1;
        }
    }
    // An unknown label yields 0, so the brackets stay literal text.
    const std::string* url = ARefs.Find(label);
    if (!url) return 0;
    ADest = *url;
    return end;
}

} // namespace

// Only a backslash before ASCII punctuation is removed: "\)" becomes ")", but "\a" stays "\a".
std::string ztinline::UnescapePunct(std::string_view S) {
    std::string out;
    out.reserve(S.size());
    for (size_t p = 0; p < S.size(); ++p) {
        if (S[p] == '\\' && p + 1 < S.size() && ZTIsAsciiPunct(uint8_t(S[p + 1]))) ++p;
        out += S[p];
    }
    return out;
}

size_t ztinline::ReadAngleDestination(std::string_view S, size_t AAt, std::string& ADest) {
    size_t p = AAt + 1;
    while (p < S.size() && S[p] != '>') {
        // A line feed or "<" before ">" means no angle destination; an escaped ">" does not end
        // it.
        if (S[p] == '\n' || S[p] == '<') return 0;
        if (S[p] == '\\' && p + 1 < S.size() && ZTIsAsciiPunct(uint8_t(S[p + 1]))) ++p;
        ++p;
    }
    if (p >= S.size()) return 0;
    ADest = UnescapePunct(S.substr(AAt + 1, p - AAt - 1));
    return p + 1;
}

size_t ztinline::ReadLink(std::string_view S, size_t AAt, bool AImage, int ADepth,
                          TScanIndex& AIndex, TRunVector& AOut) {
    // For an image AAt is at "!" and the "[" follows it.
    const size_t open = AImage ? AAt + 1 : AAt;
    const size_t close = AIndex.MatchingBracket(open);
    if (close == NotFound) return 0;
    std::string dest;
    size_t end =
        close + 1 < S.size() && S[close + 1] == '(' ? ReadTarget(S, close + 2, AIndex, dest) : 0;
    // An inline "(...)" target wins; references are tried only when it fails and definitions
    // exist.
    if (end == 0 && AIndex.Refs) end = ReadReference(S, open, close, *AIndex.Refs, AIndex, dest);
    // An empty destination is no link, but an image with one is still read.
    if (end == 0 || (!AImage && dest.empty())) return 0;

    std::string_view inner = S.substr(open + 1, close - open - 1);
    int32_t width = 0, height = 0;
    // The size is split off first, so "|240x120" never shows up in the alternative text.
    if (AImage) SplitImageSize(inner, width, height);
    TZTRunList runs;
    // Link text is read with links off, so links cannot nest; image descriptions may still hold
    // links.
    ParseNested(inner, AImage, runs, ADepth + 1, AIndex.Refs);
    if (AImage) {
        auto image =
            std::make_unique<TZTRun>(mrImage, runs.PlainText(), TZTInlineStyles{}, std::move(dest));
        image->Width = width;
        image->Height = height;
        AOut.push_back(std::move(image));
        return end;
    }
    const bool pictures =
        std::any_of(runs.begin(), runs.end(), [](const TZTRun* r) { return r->Kind == mrImage; });
    // "[](x)" or text that reduces to nothing stays literal, unless the text holds an image.
    if (!pictures && runs.PlainText().empty()) return 0;
    const size_t first = AOut.size();
    while (runs.Count() > 0) AOut.push_back(runs.Extract(runs.Count() - 1));
    std::reverse(AOut.begin() + long(first), AOut.end());
    for (size_t i = first; i < AOut.size(); ++i) {
        if (AOut[i]->Kind == mrText) AOut[i]->Url = dest;
        if (AOut[i]->Kind == mrImage) AOut[i]->Value = dest;
    }
    return end;
}

size_t ztinline::ReadAutolink(std::string_view S, size_t AAt, TRunVector& AOut) {
    size_t p = AAt + 1;
    while (p < S.size() && S[p] != '>') {
        // Blanks, control bytes and "<" before ">" mean no autolink; the target rule then decides.
        if (uint8_t(S[p]) < '!' || S[p] == '<') return 0;
        ++p;
    }
    if (p >= S.size()) return 0;
    std::string url, shown;
    if (!ZTAutolinkTarget(S.substr(AAt + 1, p - AAt - 1), url, shown)) return 0;
    AOut.push_back(
        std::make_unique<TZTRun>(mrText, std::move(shown), TZTInlineStyles{}, std::move(url)));
    return p + 1;
}

size_t ztinline::ReadBareAddress(std::string_view S, size_t AAt, TRunVector& AOut) {
    const std::string_view rest = S.substr(AAt);
    const size_t scheme = rest.starts_with("http://") ? 7 : rest.starts_with("https://") ? 8 : 0;
    if (scheme == 0 || !IsBareAddressStart(S, AAt)) return 0;
    if (scheme >= rest.size() || !ZTIsAlnumAscii(uint8_t(rest[scheme]))) return 0;
    size_t end = scheme;
    long long balance = 0; // ")" minus "("
    while (end < rest.size() && uint8_t(rest[end]) >= '!' && rest[end] != '<') {
        balance += rest[end] == ')' ? 1 : rest[end] == '(' ? -1 : 0;
        ++end;
    }
    while (end > scheme) {
        const char last = rest[end - 1];
        if (IsTrailingPunct(last)) {
            --end;
        } else if (last == ')' && balance > 0) {
            --balance;
            --end;
        } else {
            break;
        }
    }
    if (end == scheme) return 0;
    const std::string address(rest.substr(0, end));
    AOut.push_back(std::make_unique<TZTRun>(mrText, address, TZTInlineStyles{}, address));
    return AAt + end;
}

size_t ztinline::ReadField(std::string_view S, size_t AAt, TScanIndex& AIndex, TRunVector& AOut) {
    // Needs at least five bytes from AAt, as in "{{a}}"; AAt must lie inside S.
    if (S.size() - AAt - 1 < 4) return 0;
    size_t p = AAt + 2;
    const bool gap = S[p] == '?';
    if (gap) ++p;
    const size_t nameStart = p;
    while (p < S.size() && !IsNameStop(uint8_t(S[p]))) ++p;
    const std::string_view name = S.substr(nameStart, p - nameStart);
    if (!gap) {
        // A plain field needs a valid name directly followed by "}}"; "{{a b}}" or "{{a*}}" fail
        // here.
        if (!ZTIsValidFieldName(name) || !ClosesField(S, p)) return 0;
        AOut.push_back(std::make_unique<TZTRun>(mrField, std::string(name)));
        return p + 2;
    }
    // Gap syntax is "{{?name}}", "{{?name*}}" or "{{?name*=value}}"; the name is cleaned first and
    // an empty result means no gap.
    std::string cleanName = ZTCleanGapName(name);
    if (cleanName.empty()) return 0;
    const bool required = p < S.size() && S[p] == '*';
    if (required) ++p;
    std::string value;
    if (p < S.size() && S[p] == '=') {
        bool closed = false;
        const size_t end = GapValueEnd(S, p + 1, AIndex, closed);
        // An unclosed value makes the whole gap literal.
        if (!closed) return 0;
        value = UnescapeGapValue(S.substr(p + 1, end - p - 1));
        p = end;
    }
    if (!ClosesField(S, p)) return 0;
    auto run = std::make_unique<TZTRun>(mrGap, std::move(cleanName));
    run->Value = ZTCleanGapValue(value);
    run->Required = required;
    AOut.push_back(std::move(run));
    return p + 2;
}

bool ZTAutolinkTarget(std::string_view AText, std::string& AUrl, std::string& AShown) {
    AUrl.clear();
    AShown.clear();
    if (AText.empty()) return false;
    for (char c : AText)
        if (uint8_t(c) < '!' || c == '<' || c == '>') return false;
    const size_t colon = AText.find(':');
    // A scheme of 2 to 32 bytes starting with a letter makes a link target as written. If the
    // colon fails those bounds, the e-mail rule is tried; if the scheme has a wrong byte, the text
    // is no autolink.
    if (colon != std::string_view::npos && colon >= 2 && colon <= 32 && ZTIsAsciiLetter(AText[0])) {
        for (char c : AText.substr(0, colon))
            if (!ZTIsAlnumAscii(uint8_t(c)) && c != '+' && c != '-' && c != '.') return false;
        AUrl = AText;
    } else if (IsEmail(AText)) {
        AUrl = "mailto:" + std::string(AText);
    } else {
        return false;
    }
    const std::string_view url = AUrl;
    AShown = url.starts_with("mailto:") && url.size() > 7 ? url.substr(7) : url;
    return true;
}
