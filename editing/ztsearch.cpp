/*
 * Compiles a search pattern into RE2 with UTF-8 encoding, the case option and literal matching
 * unless RegExp is set. FindIn scans one container's text for non-empty, non-overlapping matches,
 * drops those that are not whole words when WholeWord is set, and turns byte offsets into
 * code-point offsets as it goes. Expand builds replacement text from a match with RE2's Rewrite.
 * FindInRange walks every cell of every block in a range, fetches that cell's ContainerText, and
 * keeps only the matches inside the optional span.
 */
#include "editing/ztsearch.h"

#include <re2/re2.h>

#include "editing/ztedcore.h"
#include "model/zttext.h"

namespace {

// Letters, digits and everything else that is neither blank nor punctuation; an
// image, field or gap is no part of a word.
bool IsWordCP(uint32_t ACP) {
    return ACP != 0xFFFC && !ZTIsWhitespaceCP(ACP) && !ZTIsPunctCP(ACP);
}

// Literal mode makes every pattern character stand for itself when RegExp is off. With error
// logging off, a compile failure shows only through ok() and error().
re2::RE2::Options PatternOptions(const TZTSearchOptions& AOptions) {
    re2::RE2::Options o;
    o.set_encoding(re2::RE2::Options::EncodingUTF8);
    o.set_case_sensitive(AOptions.MatchCase);
    o.set_literal(!AOptions.RegExp);
    o.set_log_errors(false);
    // 64 << 20 is 67108864 bytes, the memory RE2 may use for this pattern.
    o.set_max_mem(int64_t(64) << 20);
    return o;
}

size_t NextCodePointStart(std::string_view AText, size_t APos) {
    // At or past the end it returns size + 1, so FindIn's loop test pos <= size fails and the scan
    // stops.
    if (APos >= AText.size()) return AText.size() + 1;
    // A lead byte whose sequence length reads as zero or negative still advances one byte, so the
    // scan always moves forward.
    return APos + size_t(std::max(1, ZTUTF8SeqLen(uint8_t(AText[APos]))));
}

} // namespace

namespace {

// The matches in blocks AFirst .. ALast; with AFrom and ATo only those wholly inside.
void FindInRange(const TZTEditCore& ACore, const TZTSearchPattern& APattern, int32_t AFirst,
                 int32_t ALast, const TZTPos* AFrom, const TZTPos* ATo, TZTMatchArray& AOut) {
    // An empty or broken pattern adds nothing to AOut.
    if (!APattern.Valid()) return;
    std::vector<TZTTextMatch> found;
    const int32_t last = std::min(ALast, ACore.Doc().Count() - 1);
    for (int32_t b = std::max(AFirst, 0); b <= last; ++b) {
        for (int32_t c = 0; c < ACore.CellCount(b); ++c) {
            // Without a range, lo and hi take in every offset, so no match is filtered out.
            int32_t lo = 0, hi = INT32_MAX;
            // AFrom and ATo are passed together. When ContainerSpan returns false, the cell is
            // skipped. Otherwise lo and hi bound the code-point offsets a match may cover.
            if (AFrom && !ACore.ContainerSpan(b, c, *AFrom, *ATo, lo, hi)) continue;
            const std::string text = ACore.ContainerText(ZTPos(b, c, 0));
            // FindIn appends, so the buffer is emptied for each cell.
            found.clear();
            APattern.FindIn(text, found);
            // Start and End are code-point offsets, the same unit as lo, hi and TZTPos offsets.
            for (const TZTTextMatch& m : found)
                if (m.Start >= lo && m.End <= hi)
                    AOut.push_back({ZTPos(b, c, m.Start), ZTPos(b, c, m.End)});
        }
    }
}

} // namespace

TZTSearchPattern::TZTSearchPattern(std::string_view APattern, const TZTSearchOptions& AOptions)
    : FOptions(AOptions) {
    // With an empty pattern FRe stays null. Valid() is then false, so no method reaches FRe.
    if (APattern.empty()) {
        FError = "Kein Suchtext";
        return;
    }
    FRe = std::make_unique<re2::RE2>(re2::StringPiece(APattern.data(), APattern.size()),
                                     PatternOptions(AOptions));
    if (!FRe->ok()) FError = "Ungültiger regulärer Ausdruck\n" + FRe->error();
}

TZTSearchPattern::~TZTSearchPattern() = default;

// A boundary lies between a word and a non-word code point, or between a word and the text's edge.
// Example: "cat" in "cats" passes at byte 0, where nothing is before and "c" is after. It fails at
// byte 3, where "t" is before and "s" is after, so both sides are word characters.
bool TZTSearchPattern::WordBounded(std::string_view AText, size_t AFrom, size_t ATo) const {
    // Byte positions of the text helpers count from 1.
    auto boundary = [AText](size_t APos) {
        const bool before = APos > 0 && IsWordCP(ZTCodePointBefore(AText, int64_t(APos) + 1));
        const bool after = APos < AText.size() && IsWordCP(ZTCodePointAt(AText, int64_t(APos) + 1));
        return before != after;
    };
    return boundary(AFrom) && boundary(ATo);
}

void TZTSearchPattern::FindIn(std::string_view AText, std::vector<TZTTextMatch>& AOut) const {
    if (!Valid()) return;
    const re2::StringPiece text(AText.data(), AText.size());
    size_t pos = 0;
    re2::StringPiece m;
    int32_t cp = 0;
    // counted is the byte up to which cp has been counted. Matches come left to right, so each
    // byte is measured once and the conversion stays linear.
    size_t counted = 0;
    // AByte must not be below counted: this first converts from and then to, in that order.
    auto cpAt = [&](size_t AByte) {
        cp += int32_t(ZTUTF8Length(AText.substr(counted, AByte - counted)));
        counted = AByte;
        return cp;
    };
    // pos may equal the size, which lets a match at the very end be tried.
    while (pos <= AText.size() &&
           FRe->Match(text, pos, AText.size(), re2::RE2::UNANCHORED, &m, 1)) {
        const size_t from = size_t(m.data() - AText.data());
        const size_t to = from + m.size();
        if (from == to || (FOptions.WholeWord && !WordBounded(AText, from, to))) {
            // An empty match marks no text; a part of a word is retried one character on.
            pos = NextCodePointStart(AText, from);
            continue;
        }
        // start is taken before cpAt(to), because each call moves cp and counted forward.
        const int32_t start = cpAt(from);
        AOut.push_back({from, to, start, cpAt(to)});
        // The next search starts at the match's end, so matches never overlap.
        pos = to;
    }
}

std::string TZTSearchPattern::Expand(std::string_view AText, const TZTTextMatch& AMatch,
                                     std::string_view ATemplate) const {
    // Without RegExp the template is literal, and a broken pattern can expand nothing.
    if (!FOptions.RegExp || !Valid()) return std::string(ATemplate);
    // Groups are capped at nine, so with the whole match there are at most ten pieces, "\0" to
    // "\9".
    const int groups = 1 + std::min(FRe->NumberOfCapturingGroups(), 9);
    std::vector<re2::StringPiece> parts(static_cast<size_t>(groups));
    const re2::StringPiece text(AText.data(), AText.size());
    std::string out;
    const re2::StringPiece rewrite(ATemplate.data(), ATemplate.size());
    // The match's bytes are matched again, anchored at both ends, to get the groups. If that match
    // or Rewrite fails, the template comes back unchanged.
    if (!FRe->Match(text, AMatch.From, AMatch.To, re2::RE2::ANCHOR_BOTH, parts.data(), groups) ||
        !FRe->Rewrite(&out, rewrite, parts.data(), groups))
        return std::string(ATemplate);
    return out;
}

void ZTFindInBlocks(const TZTEditCore& ACore, const TZTSearchPattern& APattern, int32_t AFirst,
                    int32_t ALast, TZTMatchArray& AOut) {
    FindInRange(ACore, APattern, AFirst, ALast, nullptr, nullptr, AOut);
}

TZTMatchArray ZTFindAll(const TZTEditCore& ACore, const TZTSearchPattern& APattern, bool ARange,
                        const TZTPos& AFrom, const TZTPos& ATo) {
    TZTMatchArray result;
    if (ARange)
        FindInRange(ACore, APattern, AFrom.Block, ATo.Block, &AFrom, &ATo, result);
    else
        FindInRange(ACore, APattern, 0, ACore.Doc().Count() - 1, nullptr, nullptr, result);
    return result;
}
