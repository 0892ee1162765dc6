// Positions and containers: what a position addresses, snapping and stepping.
#include <algorithm>
#include <climits>

#include "editing/ztedcore.h"
#include "model/zttext.h"
#include "render/ztemoji.h"

namespace {

constexpr std::string_view ObjectChar = "\xEF\xBF\xBC";

// Appends a run's text so that each of its code points stays one code point of
// the container text: a malformed byte becomes U+FFFD, so that it cannot merge
// with the bytes of the neighbouring run.
void AppendRunText(std::string& AOut, std::string_view AText) {
    // Bytes from start up to i are valid and still pending, so each valid stretch is copied with
    // one append instead of byte by byte.
    size_t start = 0; // the valid stretch not yet appended
    size_t i = 0;
    while (i < AText.size()) {
        // An ASCII byte is a whole code point on its own, so it needs no decoding.
        if (uint8_t(AText[i]) < 0x80) {
            ++i;
            continue;
        }
        int len = 1;
        const uint32_t cp = ZTCodePointAt(AText, int64_t(i) + 1, len);
        // A byte at or above 0x80 that decodes with a length of one is treated as malformed. For
        // "a\xFFb", i = 1 flushes "a", appends U+FFFD and sets start to 2, and the final append
        // copies "b".
        if (len == 1 && cp >= 0x80) {
            AOut.append(AText.substr(start, i - start));
            AOut += ZTCodePointToUTF8(0xFFFD);
            start = i + 1;
        }
        i += size_t(len);
    }
    AOut.append(AText.substr(start));
}

// Keeps 64-bit lengths within the int32_t range that positions use; values below INT32_MAX,
// negative ones included, pass through unchanged.
int32_t ClampLen(int64_t ALen) {
    return int32_t(std::min<int64_t>(ALen, INT32_MAX));
}

} // namespace

// A rule has no container, a table has one per cell and every other kind has one. A table with 3
// rows and 4 columns gives 12, even when a row holds fewer cells. A block index out of range gives
// 0.
int32_t TZTEditCore::CellCount(int32_t ABlock) const {
    if (ABlock < 0 || ABlock >= FDoc.Count()) return 0;
    const TZTBlock& b = FDoc.Blocks(ABlock);
    switch (b.Kind) {
    case mbRule:
        return 0;
    case mbTable: {
        const int64_t cells = int64_t(b.Rows.size()) * ZTTableColCount(b);
        return ClampLen(cells);
    }
    default:
        return 1;
    }
}

// A rule has no text container, and neither does a table with no rows or no columns.
bool TZTEditCore::BlockHasText(int32_t AIndex) const {
    return CellCount(AIndex) >= 1;
}

namespace {

// The table cell's runs; with ACreate a ragged row is filled up to the cell.
TZTTableCell* TableCell(TZTBlock& ABlock, int32_t ACell, bool ACreate) {
    const int32_t cols = ZTTableColCount(ABlock);
    if (ABlock.Kind != mbTable || cols <= 0 || ABlock.Rows.empty() || ACell < 0) return nullptr;
    // Cells are numbered row by row: with 3 columns, cell 7 is row 2, column 1.
    const size_t row = size_t(ACell / cols);
    const size_t col = size_t(ACell % cols);
    if (row >= ABlock.Rows.size()) return nullptr;
    auto& cells = ABlock.Rows[row]->Cells;
    // A row shorter than the column count has no cell here; only with ACreate is it padded with
    // empty cells up to col.
    if (col >= cells.size()) {
        if (!ACreate) return nullptr;
        while (cells.size() <= col) cells.push_back(std::make_unique<TZTTableCell>());
    }
    return cells[col].get();
}

// A block with runs of its own is one container, so ACell is ignored for it; any other block is
// looked up as a table cell.
TZTRunList* RunsOf(TZTDocument& ADoc, int32_t ABlock, int32_t ACell, bool ACreate) {
    if (ABlock < 0 || ABlock >= ADoc.Count()) return nullptr;
    TZTBlock& b = ADoc.Blocks(ABlock);
    if (b.HasRuns()) return &b.Runs;
    TZTTableCell* cell = TableCell(b, ACell, ACreate);
    return cell ? &cell->Runs : nullptr;
}

} // namespace

// Neither CellRuns overload adds cells, so a missing cell in a ragged row gives null.
const TZTRunList* TZTEditCore::CellRuns(int32_t ABlock, int32_t ACell) const {
    return RunsOf(FDoc, ABlock, ACell, false);
}

TZTRunList* TZTEditCore::CellRuns(int32_t ABlock, int32_t ACell) {
    return RunsOf(FDoc, ABlock, ACell, false);
}

// Unlike CellRuns, this may grow a ragged table row, so it can change the document.
TZTRunList* TZTEditCore::EnsureCellRuns(int32_t ABlock, int32_t ACell) {
    return RunsOf(FDoc, ABlock, ACell, true);
}

// A code block keeps its text in Code rather than in runs, so its length is measured there. A
// missing cell counts as length 0.
int32_t TZTEditCore::ContainerLen(const TZTPos& P) const {
    if (P.Block < 0 || P.Block >= FDoc.Count()) return 0;
    const TZTBlock& b = FDoc.Blocks(P.Block);
    if (b.Kind == mbCodeBlock) return ClampLen(ZTUTF8Length(b.Code));
    const TZTRunList* runs = CellRuns(P.Block, P.Cell);
    return runs ? ClampLen(runs->CharCount()) : 0;
}

// A break becomes '\n' and every run that is neither text nor break becomes ObjectChar, so each
// such run takes one code point of the text.
std::string TZTEditCore::ContainerText(const TZTPos& P) const {
    if (P.Block < 0 || P.Block >= FDoc.Count()) return {};
    const TZTBlock& b = FDoc.Blocks(P.Block);
    if (b.Kind == mbCodeBlock) return std::string(b.Code);
    const TZTRunList* runs = CellRuns(P.Block, P.Cell);
    std::string s;
    if (!runs) return s;
    for (const auto& r : *runs) {
        if (r->Kind == mrText)
            AppendRunText(s, r->Text);
        else if (r->Kind == mrBreak)
            s += '\n';
        else
            s += ObjectChar;
    }
    return s;
}

// A block before the start snaps to the start of block 0. A block past the end snaps to the last
// block with offset INT32_MAX, which the final clamp turns into its end. Example: with 5 blocks
// and P.Block 9 this gives (4, 0, INT32_MAX). If block 4 is a rule and block 3 a paragraph, the
// backward search gives (3, 0, INT32_MAX), clamped to (3, 0, length).
TZTPos TZTEditCore::SnapPos(const TZTPos& P) const {
    const int32_t n = FDoc.Count();
    if (n == 0) return ZTPos(0, 0, 0);
    TZTPos q = P.Block < 0 ? ZTPos(0, 0, 0) : P.Block >= n ? ZTPos(n - 1, 0, INT32_MAX) : P;
    // A block without text is left forward first, to the start of the next text block, and only
    // then backward, to the end of the previous one. A document with no text block at all gives
    // (0, 0, 0).
    if (!BlockHasText(q.Block)) {
        int32_t i = q.Block + 1;
        while (i < n && !BlockHasText(i)) ++i;
        if (i < n) return ZTPos(i, 0, 0);
        i = q.Block - 1;
        while (i >= 0 && !BlockHasText(i)) --i;
        if (i < 0) return ZTPos(0, 0, 0);
        q = ZTPos(i, CellCount(i) - 1, INT32_MAX);
    }
    // At this point q.Block has text, so CellCount is at least 1 and the clamp bounds stay
    // ordered.
    q.Cell = std::clamp(q.Cell, 0, CellCount(q.Block) - 1);
    q.Offset = std::clamp(q.Offset, 0, ContainerLen(q));
    return q;
}

TZTPos TZTEditCore::FirstTextPos() const {
    for (int32_t i = 0; i < FDoc.Count(); ++i)
        if (BlockHasText(i)) return ZTPos(i, 0, 0);
    return ZTPos(0, 0, 0);
}

TZTPos TZTEditCore::LastTextPos() const {
    for (int32_t i = FDoc.Count() - 1; i >= 0; --i) {
        if (!BlockHasText(i)) continue;
        // The position p only serves to ask for the length of the last cell.
        const TZTPos p = ZTPos(i, CellCount(i) - 1, 0);
        return ZTPos(i, p.Cell, ContainerLen(p));
    }
    return ZTPos(0, 0, 0);
}

// Steps one container offset, not one cluster. At a container's edge it moves to the neighbouring
// cell or to the nearest block with text, skipping rules. At either end of the document it returns
// P unchanged.
TZTPos TZTEditCore::StepChar(const TZTPos& P, int ADir) const {
    if (ADir < 0) {
        if (P.Offset > 0) return ZTPos(P.Block, P.Cell, P.Offset - 1);
        if (P.Cell > 0) {
            const TZTPos prev = ZTPos(P.Block, P.Cell - 1, 0);
            return ZTPos(P.Block, prev.Cell, ContainerLen(prev));
        }
        // The min keeps the backward search inside the document when P.Block lies past its end.
        for (int32_t i = std::min(P.Block, FDoc.Count()) - 1; i >= 0; --i) {
            if (!BlockHasText(i)) continue;
            const TZTPos last = ZTPos(i, CellCount(i) - 1, 0);
            return ZTPos(i, last.Cell, ContainerLen(last));
        }
        return P;
    }
    if (P.Offset < ContainerLen(P)) return ZTPos(P.Block, P.Cell, P.Offset + 1);
    if (P.Block >= 0 && P.Block < FDoc.Count() && P.Cell < CellCount(P.Block) - 1)
        return ZTPos(P.Block, P.Cell + 1, 0);
    // The max keeps the forward search from starting at a negative block.
    for (int32_t i = std::max(P.Block + 1, 0); i < FDoc.Count(); ++i)
        if (BlockHasText(i)) return ZTPos(i, 0, 0);
    return P;
}

// Only text containing emoji bytes is examined. If the offset lies strictly inside a cluster, it
// moves to the cluster's end or start. Example: for a cluster spanning offsets 4 to 7, offset 5
// goes to 7 forward or 4 backward. An offset on a boundary is returned unchanged.
TZTPos TZTEditCore::ClusterSnap(const TZTPos& P, bool AForward) const {
    if (P.Offset <= 0 || P.Block < 0 || P.Block >= FDoc.Count()) return P;
    const std::string txt = ContainerText(P);
    if (!ZTTextHasEmojiBytes(txt)) return P;
    const int32_t st = ZTClusterOffset(txt, P.Offset, -1);
    const int32_t en = ZTClusterOffset(txt, st, 1);
    if (st < P.Offset && P.Offset < en) return ZTPos(P.Block, P.Cell, AForward ? en : st);
    return P;
}

int32_t TZTEditCore::ClusterStep(const std::string& AText, int32_t AOffset, int ADir) {
    return ZTClusterOffset(AText, AOffset, ADir < 0 ? -1 : 1);
}

// Returns the anchor and caret in document order, so S never comes after E.
void TZTEditCore::GetSelection(TZTPos& S, TZTPos& E) const {
    S = FAnchor;
    E = FCaret;
    if (ComparePos(S, E) > 0) std::swap(S, E);
}

// Gives the part of one container that lies inside the selection: the start container from
// S.Offset, the end container up to E.Offset, and every container between them whole. Returns
// false when that part is empty. Example: S = E = (2, 0, 3) gives 3..3 and false.
bool TZTEditCore::ContainerSpan(int32_t ABlock, int32_t ACell, const TZTPos& S, const TZTPos& E,
                                int32_t& AFrom, int32_t& ATo) const {
    AFrom = 0;
    ATo = 0;
    if (ABlock < S.Block || ABlock > E.Block) return false;
    if (ABlock == S.Block && ACell < S.Cell) return false;
    if (ABlock == E.Block && ACell > E.Cell) return false;
    const int32_t len = ContainerLen(ZTPos(ABlock, ACell, 0));
    const bool isStart = ABlock == S.Block && ACell == S.Cell;
    const bool isEnd = ABlock == E.Block && ACell == E.Cell;
    AFrom = std::max(isStart ? S.Offset : 0, 0);
    ATo = std::min(isEnd ? E.Offset : len, len);
    return AFrom < ATo;
}

// Visits each text run that overlaps the selected span of its container. A run that only touches
// the span is excluded: a run covering 0..5 is not visited for the span 5..8. Returns false as
// soon as AVisit returns false.
bool TZTEditCore::EachSelectedTextRun(const std::function<bool(const TZTRun& ARun)>& AVisit) const {
    TZTPos s, e;
    GetSelection(s, e);
    for (int32_t b = std::max(s.Block, 0); b <= e.Block && b < FDoc.Count(); ++b) {
        for (int32_t c = 0; c < CellCount(b); ++c) {
            int32_t from = 0, to = 0;
            const TZTRunList* runs = CellRuns(b, c);
            if (!runs || !ContainerSpan(b, c, s, e, from, to)) continue;
            int64_t p = 0;
            for (const auto& r : *runs) {
                const int64_t len = ZTRunLength(*r);
                // Non-text runs still advance p, so the offsets stay aligned with ContainerSpan's.
                if (r->Kind == mrText && p < to && p + len > from && !AVisit(*r)) return false;
                p += len;
            }
        }
    }
    return true;
}
