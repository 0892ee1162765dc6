// Deleting: ranges and selections, Backspace and Delete inside containers and
// at every kind of block edge.
#include <climits>

#include "editing/ztedcore.h"
#include "model/zttext.h"

// Offsets are code points. In a code block they become byte positions in Code; other containers
// delete a run range. An empty or reversed range, or a block out of range, does nothing.
void TZTEditCore::DeleteInContainer(int32_t ABlock, int32_t ACell, int32_t AFrom, int32_t ATo) {
    if (ABlock < 0 || ABlock >= FDoc.Count() || AFrom >= ATo) return;
    TZTBlock& b = FDoc.Blocks(ABlock);
    if (b.Kind == mbCodeBlock) {
        const int64_t a = ZTUTF8Offset(b.Code, AFrom);
        b.Code.erase(size_t(a), size_t(ZTUTF8Offset(b.Code, ATo) - a));
        return;
    }
    if (TZTRunList* runs = CellRuns(ABlock, ACell)) runs->DeleteRange(AFrom, ATo);
}

// Within one block, the first container loses its tail, the inner cells are cleared and the last
// container loses its head. Across blocks, the two end blocks are trimmed the same way and the
// blocks between them are deleted. The ends are then merged when both hold runs or both hold code,
// and two tables get a paragraph between them.
void TZTEditCore::DeleteRange(const TZTPos& S, const TZTPos& E) {
    auto clearCells = [this](int32_t ABlock, int32_t AFrom, int32_t ATo) {
        for (int32_t c = AFrom; c <= ATo; ++c)
            DeleteInContainer(ABlock, c, 0, ContainerLen(ZTPos(ABlock, c, 0)));
    };
    if (S.Block == E.Block) {
        if (S.Cell == E.Cell) {
            DeleteInContainer(S.Block, S.Cell, S.Offset, E.Offset);
            return;
        }
        DeleteInContainer(S.Block, S.Cell, S.Offset, ContainerLen(S));
        clearCells(S.Block, S.Cell + 1, E.Cell - 1);
        DeleteInContainer(E.Block, E.Cell, 0, E.Offset);
        return;
    }
    DeleteInContainer(S.Block, S.Cell, S.Offset, ContainerLen(S));
    clearCells(S.Block, S.Cell + 1, CellCount(S.Block) - 1);
    clearCells(E.Block, 0, E.Cell - 1);
    DeleteInContainer(E.Block, E.Cell, 0, E.Offset);
    // Blocks are deleted from the back so that lower indices stay valid.
    for (int32_t i = E.Block - 1; i > S.Block; --i) FDoc.DeleteBlock(i);
    // No block follows S to merge with.
    if (S.Block + 1 >= FDoc.Count()) return;
    TZTBlock& first = FDoc.Blocks(S.Block);
    TZTBlock& second = FDoc.Blocks(S.Block + 1);
    if (first.HasRuns() && second.HasRuns()) {
        first.Runs.AppendRuns(second.Runs);
        FDoc.DeleteBlock(S.Block + 1);
    } else if (first.Kind == mbCodeBlock && second.Kind == mbCodeBlock) {
        first.Code += second.Code;
        FDoc.DeleteBlock(S.Block + 1);
    } else if (first.Kind == mbTable && second.Kind == mbTable) {
        // As after a paste or a new table, no two tables touch.
        FDoc.InsertBlock(S.Block + 1, mbParagraph);
    }
}

bool TZTEditCore::DeleteSelectionInternal() {
    if (!HasSelection()) return false;
    TZTPos s, e;
    GetSelection(s, e);
    DeleteRange(s, e);
    // The caret lands at the snapped start and the selection collapses.
    FCaret = SnapPos(s);
    FAnchor = FCaret;
    return true;
}

bool TZTEditCore::DeleteSelection() {
    if (!HasSelection()) return false;
    BeginTx(ukOther, 1);
    DeleteSelectionInternal();
    RenumberTx();
    EndTx(true);
    return true;
}

// For a paragraph, a rule above is deleted, and a text block above absorbs this paragraph with the
// caret at the join. A non-empty paragraph, or one below a block without text, only moves the
// caret back. An empty paragraph under a block with text is removed, and the caret goes to the end
// of that block's last cell.
bool TZTEditCore::BackspaceAtBlockStart(const TZTPos& P) {
    TZTBlock& blk = FDoc.Blocks(P.Block);
    switch (blk.Kind) {
    case mbParagraph: {
        if (P.Block == 0) return false;
        TZTBlock& prev = FDoc.Blocks(P.Block - 1);
        if (prev.Kind == mbRule) {
            BeginTx(ukOther, 1);
            FDoc.DeleteBlock(P.Block - 1);
            SetSel(ZTPos(P.Block - 1, 0, 0), ZTPos(P.Block - 1, 0, 0));
            RenumberTx();
            EndTx(true);
            return true;
        }
        if (prev.HasRuns()) {
            BeginTx(ukOther, 1);
            // The join offset is the previous block's length before the append. Example: "ab" plus
            // "cd" puts the caret at 2.
            const auto n = int32_t(prev.Runs.CharCount());
            prev.Runs.AppendRuns(blk.Runs);
            FDoc.DeleteBlock(P.Block);
            SetSel(ZTPos(P.Block - 1, 0, n), ZTPos(P.Block - 1, 0, n));
            RenumberTx();
            EndTx(true);
            return true;
        }
        if (blk.Runs.CharCount() > 0 || !BlockHasText(P.Block - 1)) {
            SetCaret(StepChar(P, -1), false);
            return false;
        }
        BeginTx(ukOther, 1);
        FDoc.DeleteBlock(P.Block);
        // INT32_MAX is snapped down to the end of the last cell.
        FCaret = SnapPos(ZTPos(P.Block - 1, CellCount(P.Block - 1) - 1, INT32_MAX));
        FAnchor = FCaret;
        RenumberTx();
        EndTx(true);
        return true;
    }
    // Headings, quotes and list items keep their text and only become paragraphs.
    case mbHeading:
    case mbQuote:
    case mbListItem:
        BeginTx(ukOther, 1);
        ChangeKind(blk, mbParagraph);
        RenumberTx();
        EndTx(true);
        return true;
    case mbCodeBlock:
        // A non-empty code block only moves the caret back. An empty one becomes a paragraph.
        if (!blk.Code.empty()) {
            SetCaret(StepChar(P, -1), false);
            return false;
        }
        BeginTx(ukOther, 1);
        ChangeKind(blk, mbParagraph);
        EndTx(true);
        return true;
    default:
        return false;
    }
}

bool TZTEditCore::Backspace(bool AWord) {
    if (FDoc.Count() == 0) return false;
    if (HasSelection()) return DeleteSelection();
    // While the emoji state is on and the caret is still at FEmoCaret, Backspace undoes the last
    // step instead of deleting.
    if (FEmoOn && FCaret == FEmoCaret && CanUndo()) {
        FEmoOn = false;
        return Undo();
    }
    const TZTPos p = SnapPos(FCaret);
    if (p.Offset >= 1) {
        // A word step can stop inside an emoji cluster; it widens to the whole cluster.
        const int32_t from =
            AWord
                ? ClusterSnap(
                      ZTPos(p.Block, p.Cell, ContainerWordBoundary(p, -1)), false)
                      .Offset
                : ClusterStepAt(p, -1);
        BeginTx(ukBackspace, 0);
        DeleteInContainer(p.Block, p.Cell, from, p.Offset);
        SetSel(ZTPos(p.Block, p.Cell, from), ZTPos(p.Block, p.Cell, from));
        EndTx(true);
        return true;
    }
    if (FDoc.Blocks(p.Block).Kind == mbTable) {
        const int32_t cols = ZTTableColCount(FDoc.Blocks(p.Block));
        // At the first cell of a row below the first, an empty row is removed. Example: with 3
        // columns, cell 6 is row 2, column 0. Otherwise the caret only steps back.
        if (p.Cell % cols == 0 && p.Cell / cols > 0 &&
            RowIsEmpty(FDoc.Blocks(p.Block), p.Cell / cols) && DoDeleteTableRow(true))
            return true;
        SetCaret(StepChar(p, -1), false);
        return false;
    }
    return BackspaceAtBlockStart(p);
}

bool TZTEditCore::DeleteAtBlockEnd(const TZTPos& P) {
    // The last block has nothing after it to join or remove.
    if (P.Block + 1 >= FDoc.Count()) return false;
    TZTBlock& blk = FDoc.Blocks(P.Block);
    TZTBlock& nxt = FDoc.Blocks(P.Block + 1);
    if (nxt.Kind == mbRule) {
        BeginTx(ukOther, 1);
        FDoc.DeleteBlock(P.Block + 1);
        RenumberTx();
        EndTx(true);
        return true;
    }
    if (blk.HasRuns() && nxt.HasRuns()) {
        BeginTx(ukOther, 1);
        blk.Runs.AppendRuns(nxt.Runs);
        FDoc.DeleteBlock(P.Block + 1);
        RenumberTx();
        EndTx(true);
        return true;
    }
    // An empty text block before a block with text is removed itself, and the caret goes to the
    // start of what follows.
    if (blk.HasRuns() && blk.Runs.CharCount() == 0 && BlockHasText(P.Block + 1)) {
        BeginTx(ukOther, 1);
        FDoc.DeleteBlock(P.Block);
        SetSel(ZTPos(P.Block, 0, 0), ZTPos(P.Block, 0, 0));
        RenumberTx();
        EndTx(true);
        return true;
    }
    // In every other case the caret only steps forward.
    SetCaret(StepChar(P, 1), false);
    return false;
}

bool TZTEditCore::DeleteForward(bool AWord) {
    if (FDoc.Count() == 0) return false;
    if (HasSelection()) return DeleteSelection();
    const TZTPos p = SnapPos(FCaret);
    // This is true when content follows the caret within its container; otherwise the block edge
    // cases apply.
    if (p.Offset < ContainerLenUpTo(p, p.Offset + 1)) {
        const int32_t till =
            AWord ? ClusterSnap(
                        ZTPos(p.Block, p.Cell, ContainerWordBoundary(p, 1)), true)
                        .Offset
                  : ClusterStepAt(p, 1);
        BeginTx(ukDelete, 0);
        DeleteInContainer(p.Block, p.Cell, p.Offset, till);
        SetSel(p, p);
        EndTx(true);
        return true;
    }
    // The end of a table cell never merges with what follows, so the caret just moves on.
    if (FDoc.Blocks(p.Block).Kind == mbTable) {
        SetCaret(StepChar(p, 1), false);
        return false;
    }
    return DeleteAtBlockEnd(p);
}
