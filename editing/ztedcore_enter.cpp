// Enter: splitting blocks, continuing and leaving lists, quotes, headings and
// code blocks, and moving down through tables.
#include "editing/ztedcore.h"
#include "model/zttext.h"

// Splits the block at P.Offset: P.Block keeps the text before it and a new block of ASecondKind,
// inserted right after, takes the text after it. A new block of the same kind continues the first:
// it copies level and ordering, and a quote marks it Joined. An ordered item takes the next
// number, capped at ZT_MAX_LIST_NUMBER (3 gives 4; at the cap it stays at the cap).
TZTBlock& TZTEditCore::SplitBlock(const TZTPos& P, TZTBlockKind ASecondKind) {
    TZTBlock& first = FDoc.Blocks(P.Block);
    TZTBlock& second = FDoc.InsertBlock(P.Block + 1, ASecondKind);
    if (ASecondKind == first.Kind) {
        second.Level = first.Level;
        second.Ordered = first.Ordered;
        if (first.Ordered) second.Number = std::min(first.Number, ZT_MAX_LIST_NUMBER - 1) + 1;
        second.Joined = ASecondKind == mbQuote;
    }
    // The runs after the offset move over as they are: nothing of the block is
    // counted or copied but the run the offset splits.
    if (first.Runs.CharCountUpTo(int64_t(P.Offset) + 1) <= P.Offset) return second;
    std::vector<std::unique_ptr<TZTRun>> tail;
    // SplitAt returns the index of the first run after the offset; runs are extracted from the end
    // down to that index, so tail holds them in reverse and is added back to front.
    for (int32_t at = first.Runs.SplitAt(P.Offset); first.Runs.Count() > at;)
        tail.push_back(first.Runs.Extract(first.Runs.Count() - 1));
    for (auto it = tail.rbegin(); it != tail.rend(); ++it) second.Runs.Add(std::move(*it));
    second.Runs.Compact();
    first.Runs.Compact();
    return second;
}

bool TZTEditCore::EnterInParagraph(TZTBlock& ABlock, const TZTPos& P) {
    const TZTRunList& runs = ABlock.Runs;
    // A plain line needs auto-format on and exactly one unstyled, unlinked, non-empty text run,
    // with the caret at its end (no character counted past the offset).
    const bool plainLine = FAutoFormat && runs.Count() == 1 && runs[0].Kind == mrText &&
                           runs[0].Styles.Empty() && runs[0].Url.empty() && !runs[0].Text.empty() &&
                           runs.CharCountUpTo(P.Offset + 1) <= P.Offset;
    // A fence line becomes a code block whose language is the line's text after its first three
    // characters; the caret goes to the block's start and no block is added.
    if (plainLine && IsFenceText(runs[0].Text)) {
        const std::string lang = runs[0].Text.substr(3);
        ChangeKind(ABlock, mbCodeBlock);
        ABlock.Lang = lang;
        SetSel(ZTPos(P.Block, 0, 0), ZTPos(P.Block, 0, 0));
        return true;
    }
    // A rule line becomes a rule with an empty paragraph after it for the caret; any other Enter
    // splits the block, and the new paragraph keeps the alignment.
    if (plainLine && IsRuleText(runs[0].Text)) {
        ChangeKind(ABlock, mbRule);
        FDoc.InsertBlock(P.Block + 1, mbParagraph);
    } else {
        SplitBlock(P, mbParagraph).Align = ABlock.Align;
    }
    FCaret = ZTPos(P.Block + 1, 0, 0);
    return true;
}

bool TZTEditCore::EnterInTable(const TZTPos& P) {
    const TZTBlock& table = FDoc.Blocks(P.Block);
    const int32_t cols = ZTTableColCount(table);
    // Cells are numbered row by row, so Cell / cols is the row: with 3 columns and 3 rows, cell 4
    // is in row 1 and Enter moves to cell 7, one row down in the same column, changing nothing.
    if (P.Cell / cols < int32_t(table.Rows.size()) - 1) {
        FCaret = ZTPos(P.Block, P.Cell + cols, 0);
        return false;
    }
    // From the last row the caret moves to the next block when it has text; otherwise an empty
    // paragraph is inserted there, the only case here that reports a change.
    if (BlockHasText(P.Block + 1)) {
        FCaret = ZTPos(P.Block + 1, 0, 0);
        return false;
    }
    FDoc.InsertBlock(P.Block + 1, mbParagraph);
    FCaret = ZTPos(P.Block + 1, 0, 0);
    return true;
}

bool TZTEditCore::EnterInBlock(TZTBlock& ABlock, const TZTPos& P) {
    // Whether runs follow the caret, and whether the block has any: no kind needs more.
    const int64_t len = ABlock.Runs.CharCountUpTo(int64_t(P.Offset) + 1);
    switch (ABlock.Kind) {
    case mbParagraph:
        return EnterInParagraph(ABlock, P);
    case mbHeading:
        // Enter at the end of a heading adds a paragraph below rather than another heading.
        if (P.Offset < len)
            SplitBlock(P, mbHeading);
        else
            FDoc.InsertBlock(P.Block + 1, mbParagraph);
        FCaret = ZTPos(P.Block + 1, 0, 0);
        return true;
    case mbQuote:
        // Enter in an empty quote leaves the quote by turning that block into a paragraph in
        // place.
        if (len == 0) {
            ChangeKind(ABlock, mbParagraph);
            return true;
        }
        SplitBlock(P, mbQuote).Align = ABlock.Align;
        FCaret = ZTPos(P.Block + 1, 0, 0);
        return true;
    case mbCodeBlock:
        // At the end of a code block whose text ends in a newline, Enter drops that newline and
        // opens a paragraph below, so two Enters at the end leave the block; anywhere else a
        // newline is typed.
        if (P.Offset >= ContainerLen(P) && !ABlock.Code.empty() && ABlock.Code.back() == '\n') {
            ABlock.Code.pop_back();
            FDoc.InsertBlock(P.Block + 1, mbParagraph);
            FCaret = ZTPos(P.Block + 1, 0, 0);
        } else {
            InsertAtCaret("\n");
        }
        return true;
    case mbListItem:
        // A list item with text splits even with the caret at its start; an empty top-level item
        // becomes a paragraph, and an empty nested item moves up one level.
        if (len > 0) {
            SplitBlock(P, mbListItem);
            FCaret = ZTPos(P.Block + 1, 0, 0);
        } else if (ABlock.Level <= 0) {
            ChangeKind(ABlock, mbParagraph);
        } else {
            --ABlock.Level;
        }
        return true;
    case mbTable:
        return EnterInTable(P);
    case mbRule:
        return false;
    }
    return false;
}

bool TZTEditCore::InsertEnter() {
    // A gap made from the line is a change of its own even where Enter then
    // only moves the caret (inside a table).
    const bool gapMade = TryGapBeforeEnter();
    // When TryTableBeforeEnter handles the key, Enter ends here without opening a transaction.
    if (TryTableBeforeEnter()) return true;
    BeginTx(ukOther, 1);
    DeleteSelectionInternal();
    // When PrepareTarget made a line, that line is Enter's whole effect and no block is split.
    const bool madeLine = PrepareTarget();
    // A change in block count, or a selection that existed when the transaction began, counts as a
    // change even if Enter itself only moves the caret.
    bool changed = FDoc.Count() != FTxCountBefore || !(FTxBefore.Anchor == FTxBefore.Caret);
    const TZTPos p = FCaret;
    if (!madeLine) changed |= EnterInBlock(FDoc.Blocks(p.Block), p);
    // The selection collapses onto the new caret.
    FAnchor = FCaret;
    if (changed) RenumberTx();
    EndTx(changed);
    return changed || gapMade;
}
