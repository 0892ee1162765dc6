// Pasting blocks: the first and last fragment blocks join the text before and
// after the caret, the rest goes in between, and the neighbourhood is repaired
// so that no two tables touch and no table or rule ends the document.
#include <climits>

#include "editing/ztedcore.h"
#include "model/ztfragment.h"

namespace {

// A fragment block merges into the text at the caret when it has runs and is either a paragraph or
// of the target's own kind.
bool Joins(const TZTBlock& AFragBlock, const TZTBlock& ATarget) {
    return AFragBlock.HasRuns() &&
           (AFragBlock.Kind == mbParagraph || AFragBlock.Kind == ATarget.Kind);
}

} // namespace

void TZTEditCore::PasteBlocks(const TZTDocument& AFrag) {
    const TZTPos p = FCaret;
    const int64_t len = FDoc.Blocks(p.Block).Runs.CharCount();
    // An empty block at the caret is deleted and replaced. Otherwise the head is the text before
    // the caret and the tail the text after it, and ins is where fragment blocks go: after the
    // head, or at the caret block when that block is all tail.
    const bool blank = p.Offset == 0 && len == 0;
    const bool hasHead = p.Offset > 0;
    bool hasTail = !blank && p.Offset < len;
    int32_t ins = hasHead ? p.Block + 1 : p.Block;
    if (blank) {
        FDoc.DeleteBlock(p.Block);
    } else if (hasHead && hasTail) {
        TZTBlock& head = FDoc.Blocks(p.Block);
        // With text on both sides the block splits, leaving the head at p.Block and the tail at
        // ins.
        SplitBlock(p, head.Kind).Align = head.Align;
    }
    int32_t first = 0, last = AFrag.Count() - 1;
    int64_t headLen = 0, tailLen = 0;
    if (hasHead && Joins(AFrag.Blocks(0), FDoc.Blocks(p.Block))) {
        headLen = InsertRunsInto(FDoc.Blocks(p.Block).Runs, p.Offset, AFrag.Blocks(0).Runs);
        first = 1;
    }
    // The last fragment block merges into the start of the tail, and last drops so that block is
    // not inserted too. Pasting three paragraphs in the middle of block 5: the first joins block
    // 5, the third starts block 6, the second goes in at 6, and the tail ends at 7.
    const bool tailMerged = last >= first && hasTail && Joins(AFrag.Blocks(last), FDoc.Blocks(ins));
    if (tailMerged) tailLen = InsertRunsInto(FDoc.Blocks(ins).Runs, 0, AFrag.Blocks(last--).Runs);
    for (int32_t i = first; i <= last; ++i)
        FDoc.InsertBlockObject(ins + i - first, AFrag.Blocks(i).Clone());
    int32_t lastIdx = ins + last - first;
    int32_t t2Idx = lastIdx + 1;
    // An empty paragraph goes between any two touching tables in the pasted range, including a
    // table just before it, and each one shifts the end indices.
    for (int32_t i = std::max(ins, 1); i <= lastIdx; ++i)
        if (FDoc.Blocks(i).Kind == mbTable && FDoc.Blocks(i - 1).Kind == mbTable) {
            FDoc.InsertBlock(i, mbParagraph);
            ++lastIdx;
            ++t2Idx;
        }
    const bool inserted = lastIdx >= ins;
    const TZTBlockKind lastKind = inserted ? FDoc.Blocks(lastIdx).Kind : mbParagraph;
    // A table or rule that ends the paste gets a paragraph after it when nothing, a table or a
    // block without text follows.
    if (inserted && (lastKind == mbTable || lastKind == mbRule) &&
        (lastIdx + 1 >= FDoc.Count() || FDoc.Blocks(lastIdx + 1).Kind == mbTable ||
         !BlockHasText(lastIdx + 1))) {
        FDoc.InsertBlock(lastIdx + 1, mbParagraph);
        ++t2Idx;
    }
    if (blank && FDoc.Count() == 0) FDoc.InsertBlock(0, mbParagraph);
    FixPasted(ins - 1, t2Idx + 1);
    // The caret goes after the pasted text at the start of the tail, after the merged head text,
    // at the end of the last pasted block with text, or else to the start of the block after it.
    if (tailMerged)
        FCaret = ZTPos(t2Idx, 0, int32_t(tailLen));
    else if (!inserted)
        FCaret =
            hasHead ? ZTPos(p.Block, 0, p.Offset + int32_t(headLen)) : SnapPos(ZTPos(ins, 0, 0));
    else if (lastKind != mbTable && lastKind != mbRule && BlockHasText(lastIdx))
        FCaret = SnapPos(ZTPos(lastIdx, CellCount(lastIdx) - 1, INT32_MAX));
    else
        FCaret = SnapPos(ZTPos(lastIdx + 1, 0, 0));
}

void TZTEditCore::FixPasted(int32_t AFrom, int32_t ATo) {
    ZTRepairNesting(FDoc, AFrom, ATo);
}
