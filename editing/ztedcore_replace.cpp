// Replacing what a search found: each container is rewritten from its last match
// to its first, so the offsets of the matches before stay valid.
#include <algorithm>

#include "editing/ztedcore.h"
#include "editing/ztsearch.h"
#include "model/zttext.h"

namespace {

// This is the same marker ContainerText emits for each non-text run; a match that contains it
// covers an object.
constexpr std::string_view ObjectChar = "\xEF\xBF\xBC";

// Matches and Texts are parallel: Texts[i] replaces Matches[i].
struct TContainerPlan {
    TZTPos Container;
    std::vector<TZTMatch> Matches;
    std::vector<std::string> Texts;
};

// The matches of APattern in one container with their replacement texts; a match
// that covers an image, field or gap cannot be replaced and is only counted.
TContainerPlan PlanContainer(const TZTEditCore& ACore, const TZTPos& AContainer,
                             const TZTSearchPattern& APattern, std::string_view ATemplate,
                             int32_t ALo, int32_t AHi, int32_t& ASkipped) {
    // A match outside ALo..AHi is dropped without being counted. From and To index the bytes of
    // text, while Start and End become container offsets. Code blocks have no object runs, so the
    // marker test is skipped for them.
    TContainerPlan plan{AContainer, {}, {}};
    const bool code = ACore.Doc().Blocks(AContainer.Block).Kind == mbCodeBlock;
    const std::string text = ACore.ContainerText(AContainer);
    std::vector<TZTTextMatch> found;
    APattern.FindIn(text, found);
    for (const TZTTextMatch& m : found) {
        if (m.Start < ALo || m.End > AHi) continue;
        if (!code && std::string_view(text).substr(m.From, m.To - m.From).find(ObjectChar) !=
                         std::string_view::npos) {
            ++ASkipped;
            continue;
        }
        plan.Matches.push_back({ZTPos(AContainer.Block, AContainer.Cell, m.Start),
                                ZTPos(AContainer.Block, AContainer.Cell, m.End)});
        plan.Texts.push_back(APattern.Expand(text, m, ATemplate));
    }
    return plan;
}

} // namespace

// In a code block, character offsets are turned into byte offsets of Code and the text is replaced
// there with its newlines kept. Elsewhere, newlines become spaces. The replacement takes the
// styles and link of the match's first character when that character is text; otherwise it is
// inserted unstyled.
void TZTEditCore::ReplaceInContainer(const TZTPos& AContainer,
                                     const std::vector<TZTMatch>& AMatches,
                                     const std::vector<std::string>& ATexts) {
    TZTBlock& b = FDoc.Blocks(AContainer.Block);
    const bool inTable = b.Kind == mbTable;
    // The i-- > 0 form counts down without wrapping when there are no matches.
    for (size_t i = AMatches.size(); i-- > 0;) {
        const int32_t from = AMatches[i].From.Offset;
        const int32_t to = AMatches[i].To.Offset;
        // Each replacement text is cleaned first, with a table cell cleaned as such, before it is
        // inserted.
        std::string text = CleanText(ATexts[i], inTable);
        if (b.Kind == mbCodeBlock) {
            const int64_t a = ZTUTF8Offset(b.Code, from);
            b.Code.replace(size_t(a), size_t(ZTUTF8Offset(b.Code, to) - a), text);
            continue;
        }
        std::replace(text.begin(), text.end(), '\n', ' ');
        TZTRunList* runs = CellRuns(AContainer.Block, AContainer.Cell);
        if (!runs) continue;
        TZTRunList first;
        runs->CopyRange(from, from + 1, first);
        const bool styled = first.Count() > 0 && first[0].Kind == mrText;
        runs->DeleteRange(from, to);
        runs->InsertTextAt(from, text, styled ? first[0].Styles : TZTInlineStyles{},
                           styled ? std::string_view(first[0].Url) : std::string_view());
    }
}

// The container is planned again, limited to the match's range, and exactly that match must come
// back. A stale match, or one covering an object, is refused with false before any transaction
// starts.
bool TZTEditCore::ReplaceMatch(const TZTMatch& AMatch, const TZTSearchPattern& APattern,
                               std::string_view ATemplate) {
    const TZTPos container = ZTPos(AMatch.From.Block, AMatch.From.Cell, 0);
    if (AMatch.From.Block < 0 || AMatch.From.Block >= FDoc.Count() ||
        AMatch.From.Cell >= CellCount(AMatch.From.Block))
        return false;
    int32_t skipped = 0;
    TContainerPlan plan = PlanContainer(*this, container, APattern, ATemplate, AMatch.From.Offset,
                                        AMatch.To.Offset, skipped);
    if (plan.Matches.size() != 1 || !(plan.Matches[0] == AMatch)) return false;
    BeginTx(ukOther, 0);
    TxCover(AMatch.From.Block, AMatch.From.Block);
    ReplaceInContainer(container, plan.Matches, plan.Texts);
    const TZTPos start = AMatch.From;
    TZTPos end = start;
    // Example: a match starting at offset 4 replaced by "abc" selects 4..7.
    end.Offset += int32_t(ZTUTF8Length(plan.Texts[0]));
    SetSel(SnapPos(start), SnapPos(end));
    EndTx(true);
    return true;
}

// Every container is planned before any edit, so all matches are found in the unchanged text.
// Without AInSelection the range 0..INT32_MAX covers each whole container. Returns the number of
// replacements; when nothing matches it returns 0 without starting a transaction.
int32_t TZTEditCore::ReplaceAll(const TZTSearchPattern& APattern, std::string_view ATemplate,
                                bool AInSelection, int32_t& ASkipped) {
    ASkipped = 0;
    if (!APattern.Valid()) return 0;
    TZTPos s, e;
    GetSelection(s, e);
    std::vector<TContainerPlan> plans;
    std::vector<int32_t> blocks;
    const int32_t first = AInSelection ? std::max(s.Block, 0) : 0;
    const int32_t last = AInSelection ? std::min(e.Block, FDoc.Count() - 1) : FDoc.Count() - 1;
    for (int32_t b = first; b <= last; ++b)
        for (int32_t c = 0; c < CellCount(b); ++c) {
            int32_t lo = 0, hi = INT32_MAX;
            if (AInSelection && !ContainerSpan(b, c, s, e, lo, hi)) continue;
            TContainerPlan plan =
                PlanContainer(*this, ZTPos(b, c, 0), APattern, ATemplate, lo, hi, ASkipped);
            if (plan.Matches.empty()) continue;
            // The cells of one block are planned one after another, so comparing with the last
            // entry keeps blocks free of duplicates and in ascending order.
            if (blocks.empty() || blocks.back() != b) blocks.push_back(b);
            plans.push_back(std::move(plan));
        }
    if (plans.empty()) return 0;
    // The transaction snapshots only the changed blocks, not a selection spanning
    // the whole document; undo puts the caret at the selection's start.
    SetSel(s, s);
    BeginTx(ukOther, 0);
    TxCoverBlocks(blocks);
    int32_t count = 0;
    for (const TContainerPlan& plan : plans) {
        ReplaceInContainer(plan.Container, plan.Matches, plan.Texts);
        count += int32_t(plan.Matches.size());
    }
    // The caret is snapped because a replacement may have shortened its container.
    const TZTPos caret = SnapPos(FCaret);
    SetSel(caret, caret);
    EndTx(true);
    return count;
}
