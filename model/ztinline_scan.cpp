// Look-up tables that answer the reader's forward scans without rescanning.
#include <algorithm>

#include "model/ztinline_internal.h"
#include "model/zttext.h"

using namespace ztinline;

namespace {

constexpr size_t NotFound = TScanIndex::NotFound;

size_t RunEnd(std::string_view S, size_t AAt) {
    const char c = S[AAt];
    while (AAt < S.size() && S[AAt] == c) ++AAt;
    return AAt;
}

} // namespace

void TScanIndex::Reset(std::string_view S) {
    FText = S;
    FHaveBackticks = FHaveBrackets = FHaveParens = FHaveControls = false;
    FBacktickRuns.clear();
    FBrackets.clear();
    FOpenParens.clear();
    FCloseParens.clear();
    FClosersByDepth.clear();
    FControls.clear();
    GapValueFrom = GapValueEnd = TailFrom = TailEnd = NotFound;
    GapValueClosed = false;
}

void TScanIndex::BuildBackticks() {
    FHaveBackticks = true;
    size_t p = FText.find('`');
    while (p != std::string_view::npos) {
        const size_t end = RunEnd(FText, p);
        FBacktickRuns.emplace_back(end - p, p);
        p = FText.find('`', end);
    }
    std::sort(FBacktickRuns.begin(), FBacktickRuns.end());
}

size_t TScanIndex::CodeSpanCloser(size_t AFrom, size_t ALength) {
    if (!FHaveBackticks) BuildBackticks();
    const auto it = std::lower_bound(FBacktickRuns.begin(), FBacktickRuns.end(),
                                     std::make_pair(ALength, AFrom));
    if (it == FBacktickRuns.end() || it->first != ALength || it->second - AFrom >= LookAhead)
        return NotFound;
    return it->second;
}

// One pass pairs every bracket the way a scan from its "[" would: a backslash
// skips the next byte and a code span is skipped whole.
void TScanIndex::BuildBrackets() {
    FHaveBrackets = true;
    std::vector<size_t> open;
    size_t p = 0;
    while (p < FText.size()) {
        const char c = FText[p];
        if (c == '\\') {
            p += 2;
        } else if (c == '`') {
            const size_t end = RunEnd(FText, p);
            const size_t closer = CodeSpanCloser(end, end - p);
            p = closer == NotFound ? end : closer + (end - p);
        } else {
            if (c == '[') {
                open.push_back(FBrackets.size());
                FBrackets.emplace_back(p, NotFound);
            } else if (c == ']' && !open.empty()) {
                FBrackets[open.back()].second = p;
                open.pop_back();
            }
            ++p;
        }
    }
}

// The same scan from one "[" that the pass above did not reach (it lay inside
// something the pass skipped but the tokenizer did not).
size_t TScanIndex::ScanBracket(size_t AOpen, size_t ALimit) {
    size_t depth = 0;
    size_t p = AOpen;
    while (p < FText.size() && p - AOpen < ALimit) {
        const char c = FText[p];
        if (c == '\\') {
            p += 2;
            continue;
        }
        if (c == '`') {
            const size_t end = RunEnd(FText, p);
            const size_t closer = CodeSpanCloser(end, end - p);
            p = closer == NotFound ? end : closer + (end - p);
            continue;
        }
        if (c == '[') ++depth;
        if (c == ']' && --depth == 0) return p;
        ++p;
    }
    return NotFound;
}

// The pass and the scan agree wherever the pass reached: the table only keeps
// many brackets from being scanned again and again. Ordinary links close soon
// and are scanned directly, without the table.
size_t TScanIndex::MatchingBracket(size_t AOpen) {
    constexpr size_t DirectScan = 256;
    if (!FHaveBrackets) {
        const size_t close = ScanBracket(AOpen, DirectScan);
        if (close != NotFound || FText.size() - AOpen <= DirectScan) return close;
        BuildBrackets();
    }
    const auto it =
        std::lower_bound(FBrackets.begin(), FBrackets.end(), std::make_pair(AOpen, size_t(0)));
    if (it == FBrackets.end() || it->first != AOpen) return ScanBracket(AOpen, LookAhead);
    if (it->second == NotFound || it->second - AOpen >= LookAhead) return NotFound;
    return it->second;
}

// Whether an odd run of backslashes stands right before APos; such a character
// is escaped from wherever a scan started, as long as it started before the run.
bool TScanIndex::Escaped(size_t APos) const {
    size_t k = 0;
    while (k < APos && FText[APos - 1 - k] == '\\') ++k;
    return k % 2 == 1;
}

void TScanIndex::BuildParens() {
    FHaveParens = true;
    long long depth = 0;
    for (size_t p = 0; p < FText.size(); ++p) {
        const char c = FText[p];
        if ((c != '(' && c != ')') || Escaped(p)) continue;
        if (c == '(') {
            FOpenParens.push_back(p);
            ++depth;
        } else {
            FCloseParens.push_back(p);
            FClosersByDepth.emplace_back(depth, p);
            --depth;
        }
    }
    std::sort(FClosersByDepth.begin(), FClosersByDepth.end());
}

void TScanIndex::BuildControls() {
    FHaveControls = true;
    for (size_t p = 0; p < FText.size(); ++p)
        if (uint8_t(FText[p]) <= 0x20) FControls.push_back(p);
}

size_t TScanIndex::DestinationEnd(size_t AFrom) {
    // Ordinary destinations are short and scanned directly; the tables answer the rest.
    constexpr size_t DirectScan = 256;
    size_t open = 0;
    size_t p = AFrom;
    const size_t limit = FHaveParens ? 0 : DirectScan;
    for (; p < FText.size() && p - AFrom < limit; ++p) {
        const char c = FText[p];
        if (uint8_t(c) <= 0x20) return p;
        if (c == '\\' && p + 1 < FText.size() && ZTIsAsciiPunct(uint8_t(FText[p + 1]))) {
            ++p;
        } else if (c == '(') {
            ++open;
        } else if (c == ')') {
            if (open == 0) return p;
            --open;
        }
    }
    if (p >= FText.size()) return FText.size();

    if (!FHaveParens) BuildParens();
    if (!FHaveControls) BuildControls();
    size_t end = FText.size();
    const auto ctrl = std::lower_bound(FControls.begin(), FControls.end(), AFrom);
    if (ctrl != FControls.end()) end = *ctrl;
    // Depth before AFrom: the first ")" after it with the same depth is unbalanced.
    const auto opens = std::lower_bound(FOpenParens.begin(), FOpenParens.end(), AFrom);
    const auto closes = std::lower_bound(FCloseParens.begin(), FCloseParens.end(), AFrom);
    const long long depth = (opens - FOpenParens.begin()) - (closes - FCloseParens.begin());
    const auto closer = std::lower_bound(FClosersByDepth.begin(), FClosersByDepth.end(),
                                         std::make_pair(depth, AFrom));
    if (closer != FClosersByDepth.end() && closer->first == depth)
        end = std::min(end, closer->second);
    return end;
}

size_t TScanIndex::ClosingParen(size_t AFrom) {
    if (!FHaveParens) BuildParens();
    const auto it = std::lower_bound(FCloseParens.begin(), FCloseParens.end(), AFrom);
    return it == FCloseParens.end() ? NotFound : *it;
}
