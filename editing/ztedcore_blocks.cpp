// Block formats: converting the blocks under the selection to paragraphs,
// headings, quotes, code blocks or lists, and the format query for the toolbar.
#include <algorithm>
#include <tuple>

#include "editing/ztedcore.h"
#include "model/zttext.h"

namespace {

// Converts the blocks under the selection to one chosen format and reports the caret block's
// format for the toolbar. Tables and rules are never converted. SetBlockFormat opens a transaction
// and walks the selection from its last block backward. It splits the selection into runs of
// adjacent convertible blocks, since tables and rules end a run, and hands each run to
// ConvertGroup. For code, a run becomes one merged code block, and caret and anchor are remapped
// into it. For any other format, each block changes in place, and a code block is first turned
// back into runs. Caret and anchor are then snapped, and lists are renumbered only when something
// changed.
bool Convertible(const TZTBlock& ABlock) {
    return ABlock.Kind != mbTable && ABlock.Kind != mbRule;
}

// The code of a code block as one block of text: lines become text runs, line
// feeds line breaks, so every code point keeps its offset.
void CodeToRuns(TZTBlock& ABlock) {
    // Old runs are dropped, because the code text is the only source.
    ABlock.Runs.Clear();
    const std::string_view code = ABlock.Code;
    size_t start = 0;
    // The loop also runs with start equal to the size, so a trailing line feed still gets its
    // break. Example: "a\n" gives run "a" then a break. Empty code gives no runs at all.
    while (start <= code.size()) {
        const size_t lf = std::min(code.find('\n', start), code.size());
        // An empty line adds no text run, only its break.
        if (lf > start) ABlock.Runs.AddText(code.substr(start, lf - start), {}, "");
        if (lf == code.size()) break;
        ABlock.Runs.AddBreak();
        start = lf + 1;
    }
}

} // namespace

TZTBlockFormat TZTEditCore::CurrentBlockFormat() const {
    // An empty document reads as a paragraph. Otherwise the caret's block index is clamped into
    // range before it is read.
    if (FDoc.Count() == 0) return bfParagraph;
    const TZTBlock& b = FDoc.Blocks(std::clamp(FCaret.Block, 0, FDoc.Count() - 1));
    switch (b.Kind) {
    case mbHeading:
        // Any heading level other than 1 or 2 reports Heading 3.
        return b.Level == 1 ? bfHeading1 : b.Level == 2 ? bfHeading2 : bfHeading3;
    case mbQuote:
        return bfQuote;
    case mbCodeBlock:
        return bfCode;
    case mbListItem:
        return b.Ordered ? bfNumberList : bfBulletList;
    default:
        return bfParagraph;
    }
}

bool TZTEditCore::CanFormatBlock() const {
    // An empty document allows any format. Otherwise only the caret block is checked, not the
    // whole selection.
    if (FDoc.Count() == 0) return true;
    return Convertible(FDoc.Blocks(std::clamp(FCaret.Block, 0, FDoc.Count() - 1)));
}

bool TZTEditCore::ToggleBlockFormat(TZTBlockFormat AFormat) {
    // Choosing the format already in force at the caret switches back to paragraph. On an empty
    // document the format is applied as it is.
    if (FDoc.Count() > 0 && AFormat == CurrentBlockFormat()) return SetBlockFormat(bfParagraph);
    return SetBlockFormat(AFormat);
}

// Numbering is redone after the conversion over exactly the items whose numbers
// change, so a format change inside a long list snapshots only a few items.
bool TZTEditCore::SetBlockFormat(TZTBlockFormat AFormat) {
    BeginTx(ukOther, 0);
    PrepareTarget();
    // A block count that differs from FTxCountBefore counts as a change by itself, so EndTx gets
    // true even when no block converts.
    bool changed = FDoc.Count() != FTxCountBefore;
    TZTPos s, e;
    GetSelection(s, e);
    const int32_t first = std::clamp(s.Block, 0, FDoc.Count() - 1);
    // From the end, so a code merge never moves a group not yet visited.
    for (int32_t i = std::clamp(e.Block, first, FDoc.Count() - 1); i >= first;) {
        if (!Convertible(FDoc.Blocks(i))) {
            --i;
            continue;
        }
        int32_t j = i;
        while (j > first && Convertible(FDoc.Blocks(j - 1))) --j;
        changed |= ConvertGroup(j, i, AFormat);
        i = j - 1;
    }
    // Conversions can change the kind and length of the blocks under caret and anchor, so both are
    // snapped back to valid positions.
    FCaret = SnapPos(FCaret);
    FAnchor = SnapPos(FAnchor);
    if (changed) RenumberTx();
    EndTx(changed);
    return changed;
}

bool TZTEditCore::ConvertGroup(int32_t AFirst, int32_t ALast, TZTBlockFormat AFormat) {
    // Code takes the whole group into one block. Other formats go block by block, and only the
    // group's first block is flagged as first.
    if (AFormat == bfCode) return ConvertGroupToCode(AFirst, ALast);
    bool changed = false;
    for (int32_t i = AFirst; i <= ALast; ++i)
        changed |= ConvertBlock(FDoc.Blocks(i), AFormat, i == AFirst);
    return changed;
}

bool TZTEditCore::ConvertBlock(TZTBlock& ABlock, TZTBlockFormat AFormat, bool AFirstOfGroup) {
    bool changed = false;
    // A code block becomes a paragraph with its text as runs before the target format applies.
    // That step alone counts as a change.
    if (ABlock.Kind == mbCodeBlock) {
        CodeToRuns(ABlock);
        ChangeKind(ABlock, mbParagraph);
        changed = true;
    }
    // The snapshot holds kind, level, number, ordered and joined, so a block already in the target
    // state reports no change.
    auto state = [&ABlock] {
        return std::tuple(ABlock.Kind, ABlock.Level, ABlock.Number, ABlock.Ordered, ABlock.Joined);
    };
    const auto before = state();
    switch (AFormat) {
    case bfHeading1:
    case bfHeading2:
    case bfHeading3:
        ChangeKind(ABlock, mbHeading);
        // The three heading formats must be consecutive. Example: bfHeading2 gives level 1 + 1 =
        // 2.
        ABlock.Level = 1 + int32_t(AFormat - bfHeading1);
        break;
    case bfQuote:
        // An existing quote is left as it is, including its Joined flag.
        if (ABlock.Kind == mbQuote) break;
        ChangeKind(ABlock, mbQuote);
        // Every block of the group except the first gets Joined set. The first gets Joined
        // cleared.
        ABlock.Joined = !AFirstOfGroup;
        break;
    case bfBulletList:
    case bfNumberList: {
        const bool wasItem = ABlock.Kind == mbListItem;
        const bool wasOrdered = wasItem && ABlock.Ordered;
        ChangeKind(ABlock, mbListItem);
        // Only a block that was not a list item has its level reset to 0, so list items keep their
        // nesting.
        if (!wasItem) ABlock.Level = 0;
        ABlock.Ordered = AFormat == bfNumberList;
        // Bullets carry number 0. A block that becomes numbered starts at 1, and an already
        // numbered item keeps its number until RenumberTx.
        if (!ABlock.Ordered)
            ABlock.Number = 0;
        else if (!wasOrdered)
            ABlock.Number = 1;
        break;
    }
    default:
        ChangeKind(ABlock, mbParagraph);
        break;
    }
    return changed || state() != before;
}

bool TZTEditCore::ConvertGroupToCode(int32_t AFirst, int32_t ALast) {
    TZTBlock& head = FDoc.Blocks(AFirst);
    // A lone code block converted to code is left alone. A group of several blocks is always
    // merged, even if it holds code blocks.
    if (AFirst == ALast && head.Kind == mbCodeBlock) return false;
    std::vector<int32_t> starts, lens;
    std::string code;
    for (int32_t i = AFirst; i <= ALast; ++i) {
        // Blocks are joined by one line feed each. starts and lens record where each block's text
        // begins in the merged code and how long it is, in code points. Example: "ab" and "cde"
        // give "ab\ncde", with starts 0 and 3 and lens 2 and 3.
        if (i > AFirst) code += '\n';
        const std::string text = MovedText(BlockCodeText(FDoc.Blocks(i)));
        starts.push_back(int32_t(ZTUTF8Length(code)));
        lens.push_back(int32_t(ZTUTF8Length(text)));
        code += text;
    }
    // The language survives only when the head already was a code block. It is read before
    // ChangeKind.
    const std::string lang = head.Kind == mbCodeBlock ? std::string(head.Lang) : std::string();
    ChangeKind(head, mbCodeBlock);
    head.Code = std::move(code);
    head.Lang = lang;
    // Positions after the group shift up by the number of blocks removed. A position inside the
    // group moves into the head's cell 0 at its block's start plus its clamped offset. Example:
    // offset 1 in "cde" above becomes 3 + 1 = 4.
    auto mapPos = [&](TZTPos& P) {
        if (P.Block > ALast) {
            P.Block -= ALast - AFirst;
        } else if (P.Block >= AFirst) {
            const size_t k = size_t(P.Block - AFirst);
            P = ZTPos(AFirst, 0, starts[k] + std::clamp(P.Offset, 0, lens[k]));
        }
    };
    mapPos(FCaret);
    mapPos(FAnchor);
    // Blocks are deleted from the end so that indices still to delete keep their places. Positions
    // were mapped before these deletes.
    for (int32_t i = ALast; i > AFirst; --i) FDoc.DeleteBlock(i);
    return true;
}

std::string TZTEditCore::BlockCodeText(const TZTBlock& ABlock) const {
    return ABlock.Kind == mbCodeBlock ? std::string(ABlock.Code) : RunsToLines(ABlock.Runs);
}

// Images add their Text, fields and gaps add their text resolved with a default resolver, and
// breaks become line feeds.
std::string TZTEditCore::RunsToLines(const TZTRunList& ARuns) {
    std::string s;
    for (const auto& run : ARuns) {
        switch (run->Kind) {
        case mrText:
        case mrImage:
            s += run->Text;
            break;
        case mrBreak:
            s += '\n';
            break;
        case mrField:
        case mrGap:
            s += ZTFieldText(*run, TZTFieldResolver(), "");
            break;
        }
    }
    return s;
}
