// Caret and selection moves, and the plain text of the selection.
#include "editing/ztedcore.h"
#include "model/zttext.h"

void TZTEditCore::SetSel(const TZTPos& AAnchor, const TZTPos& ACaret) {
    FAnchor = AAnchor;
    FCaret = ACaret;
}

// The target is snapped, then moved to a cluster edge in the direction of travel; it counts as
// forward when it is not before the caret. Without extend, the anchor follows the caret.
void TZTEditCore::SetCaret(const TZTPos& P, bool AExtend) {
    const TZTSelState old = MakeSel(FAnchor, FCaret);
    TZTPos np = SnapPos(P);
    np = ClusterSnap(np, ComparePos(np, FCaret) >= 0);
    FCaret = np;
    if (!AExtend) FAnchor = np;
    // Moving off FEmoCaret ends the emoji state.
    if (FEmoOn && !(np == FEmoCaret)) FEmoOn = false;
    // The pending state ends when the caret leaves FPendAt or the anchor no longer sits at the
    // caret's block and offset.
    if (FPendOn && (!(np == FPendAt) || FAnchor.Block != np.Block || FAnchor.Offset != np.Offset))
        FPendOn = false;
    // SelectionChanged fires only when the selection really differs.
    if (!SameSel(old, MakeSel(FAnchor, FCaret))) SelectionChanged();
}

void TZTEditCore::MoveChar(int ADir, bool AExtend) {
    // A plain move with a selection collapses it to its start or end edge, without stepping.
    if (!AExtend && HasSelection()) {
        TZTPos s, e;
        GetSelection(s, e);
        SetCaret(ADir < 0 ? s : e, false);
        return;
    }
    SetCaret(StepChar(FCaret, ADir), AExtend);
}

void TZTEditCore::MoveWord(int ADir, bool AExtend) {
    const int32_t n = ContainerWordBoundary(FCaret, ADir);
    const TZTPos next =
        n == FCaret.Offset ? StepChar(FCaret, ADir) : ZTPos(FCaret.Block, FCaret.Cell, n);
    SetCaret(next, AExtend);
}

void TZTEditCore::MoveDocument(bool AToEnd, bool AExtend) {
    SetCaret(AToEnd ? LastTextPos() : FirstTextPos(), AExtend);
}

void TZTEditCore::SelectAll() {
    const TZTSelState old = MakeSel(FAnchor, FCaret);
    SetSel(FirstTextPos(), LastTextPos());
    if (!SameSel(old, MakeSel(FAnchor, FCaret))) SelectionChanged();
}

void TZTEditCore::SelectWord(const TZTPos& P) {
    const TZTPos q = SnapPos(P);
    int32_t a = 0, b = 0;
    ContainerWordRange(q, a, b);
    SetSel(ZTPos(q.Block, q.Cell, a), ZTPos(q.Block, q.Cell, b));
    // This is notified unconditionally, even when the word was already selected.
    SelectionChanged();
}

void TZTEditCore::SelectContainer(const TZTPos& P) {
    const TZTPos q = SnapPos(P);
    SetSel(ZTPos(q.Block, q.Cell, 0), ZTPos(q.Block, q.Cell, ContainerLen(q)));
    SelectionChanged();
}

std::string TZTEditCore::SelectedPlainText() const {
    if (!HasSelection()) return {};
    TZTPos s, e;
    GetSelection(s, e);
    std::string out;
    bool first = true;
    int32_t prevBlock = -1, prevRow = -1;
    // Blocks are walked from start to end, and each block's cells in order, clipped to the
    // selection. A non-table block has one container. Cells in one table row are joined by tabs,
    // and everything else by line feeds. Example: in a 3-column table, cells 1 and 2 share row 0
    // and give "x\ty".
    for (int32_t b = std::max(s.Block, 0); b <= e.Block && b < FDoc.Count(); ++b) {
        const int32_t cells = CellCount(b);
        const int32_t cols = FDoc.Blocks(b).Kind == mbTable ? ZTTableColCount(FDoc.Blocks(b)) : 1;
        for (int32_t c = 0; c < cells; ++c) {
            if (b == s.Block && c < s.Cell) continue;
            if (b == e.Block && c > e.Cell) break;
            const TZTPos p = ZTPos(b, c, 0);
            const std::string text = ContainerText(p);
            const int32_t len = ContainerLen(p);
            const bool isStart = b == s.Block && c == s.Cell;
            const bool isEnd = b == e.Block && c == e.Cell;
            const int32_t from = std::clamp(isStart ? s.Offset : 0, 0, len);
            // The end is never below the start, so a reversed span yields an empty piece.
            const int32_t to = std::clamp(isEnd ? e.Offset : len, from, len);
            if (!first) out += (b == prevBlock && c / cols == prevRow) ? '\t' : '\n';
            first = false;
            prevBlock = b;
            prevRow = c / cols;
            // Offsets are code points, and ZTUTF8Offset turns them into byte positions for the
            // copy.
            const int64_t a = ZTUTF8Offset(text, from);
            out.append(text, size_t(a), size_t(ZTUTF8Offset(text, to) - a));
        }
    }
    std::string cleaned;
    cleaned.reserve(out.size());
    for (size_t i = 0; i < out.size(); ++i) {
        // Each occurrence of this three-byte sequence is dropped from the result.
        if (out.compare(i, 3, "\xEF\xBF\xBC") == 0) {
            i += 2;
            continue;
        }
        cleaned += out[i];
    }
    return cleaned;
}
