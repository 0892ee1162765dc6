// Table editing: inserting tables, rows and columns, deleting rows and columns,
// column alignment, and Tab between cells. Every structural command first pads
// the table to a full rectangle, so rows and alignments agree on the columns.
#include <algorithm>

#include "editing/ztedcore.h"

namespace {

constexpr int32_t MaxColumns = 20;
constexpr int32_t MaxInsertedRows = 50;

void PadCells(TZTTableRow& ARow, int32_t ACols) {
    while (int32_t(ARow.Cells.size()) < ACols)
        ARow.Cells.push_back(std::make_unique<TZTTableCell>());
}

std::unique_ptr<TZTTableRow> EmptyRow(int32_t ACols) {
    auto row = std::make_unique<TZTTableRow>();
    PadCells(*row, ACols);
    return row;
}

bool IsEmptyParagraph(const TZTBlock& ABlock) {
    return ABlock.Kind == mbParagraph && ABlock.Runs.CharCount() == 0;
}

} // namespace

bool TZTEditCore::RowIsEmpty(const TZTBlock& ABlock, int32_t ARow) const {
    if (ARow < 0 || ARow >= int32_t(ABlock.Rows.size())) return false;
    for (const auto& cell : ABlock.Rows[size_t(ARow)]->Cells)
        if (cell->Runs.CharCount() > 0) return false;
    return true;
}

bool TZTEditCore::TableCellAt(int32_t& ABlock, int32_t& ARow, int32_t& ACol, int32_t& ACols) const {
    ABlock = -1;
    ARow = ACol = ACols = 0;
    if (FDoc.Count() == 0) return false;
    const TZTPos p = SnapPos(FCaret);
    const TZTBlock& b = FDoc.Blocks(p.Block);
    const int32_t cols = ZTTableColCount(b);
    if (b.Kind != mbTable || cols <= 0) return false;
    ABlock = p.Block;
    ARow = p.Cell / cols;
    ACol = p.Cell % cols;
    ACols = cols;
    return true;
}

bool TZTEditCore::CaretInTable() const {
    int32_t bi, r, c, cols;
    return TableCellAt(bi, r, c, cols);
}

void TZTEditCore::NormalizeTable(TZTBlock& ABlock) const {
    const int32_t cols = ZTTableColCount(ABlock);
    if (int32_t(ABlock.Aligns.size()) < cols) ABlock.Aligns.resize(size_t(cols), maNone);
    for (auto& row : ABlock.Rows) PadCells(*row, cols);
}

// A new table replaces an empty paragraph at the caret, else goes after the
// caret's block; two tables never touch, so a paragraph separates it from a
// table before it, and one follows it when nothing or a table would.
bool TZTEditCore::InsertTable(int32_t ARows, int32_t ACols) {
    const int32_t rows = std::clamp(ARows, 1, MaxInsertedRows);
    const int32_t cols = std::clamp(ACols, 1, MaxColumns);
    BeginTx(ukOther, 1);
    DeleteSelectionInternal();
    PrepareTarget();
    const int32_t at = FCaret.Block;
    const bool afterTable = at > 0 && FDoc.Blocks(at - 1).Kind == mbTable;
    int32_t idx = at + 1;
    if (IsEmptyParagraph(FDoc.Blocks(at)) && !afterTable) {
        FDoc.DeleteBlock(at);
        idx = at;
    } else if (FDoc.Blocks(at).Kind == mbTable) {
        FDoc.InsertBlock(idx++, mbParagraph);
    }
    TZTBlock& table = FDoc.InsertBlock(idx, mbTable);
    table.Aligns.assign(size_t(cols), maNone);
    for (int32_t r = 0; r < rows; ++r) PadCells(table.AddRow(), cols);
    if (idx + 1 >= FDoc.Count() || FDoc.Blocks(idx + 1).Kind == mbTable)
        FDoc.InsertBlock(idx + 1, mbParagraph);
    SetSel(ZTPos(idx, 0, 0), ZTPos(idx, 0, 0));
    RenumberTx();
    EndTx(true);
    return true;
}

// No row goes above the header row.
bool TZTEditCore::InsertTableRow(bool ABelow) {
    int32_t bi, r, c, cols;
    if (!TableCellAt(bi, r, c, cols)) return false;
    BeginTx(ukOther, 0);
    TZTBlock& t = FDoc.Blocks(bi);
    NormalizeTable(t);
    const int32_t at = ABelow || r == 0 ? r + 1 : r;
    t.Rows.insert(t.Rows.begin() + at, EmptyRow(cols));
    SetSel(ZTPos(bi, at * cols + c, 0), ZTPos(bi, at * cols + c, 0));
    EndTx(true);
    return true;
}

bool TZTEditCore::DeleteTableRow() {
    return DoDeleteTableRow(false);
}

// The header row and one body row always stay.
bool TZTEditCore::DoDeleteTableRow(bool ACaretBack) {
    int32_t bi, r, c, cols;
    if (!TableCellAt(bi, r, c, cols)) return false;
    TZTBlock& t = FDoc.Blocks(bi);
    const auto rows = int32_t(t.Rows.size());
    if (r == 0 || rows <= 2) return false;
    BeginTx(ukOther, 0);
    NormalizeTable(t);
    t.Rows.erase(t.Rows.begin() + r);
    TZTPos p = ZTPos(bi, std::min(r, rows - 2) * cols + c, 0);
    if (ACaretBack) {
        p.Cell = r * cols - 1;
        p.Offset = ContainerLen(p);
    }
    SetSel(p, p);
    EndTx(true);
    return true;
}

bool TZTEditCore::InsertTableColumn(bool ARight) {
    int32_t bi, r, c, cols;
    if (!TableCellAt(bi, r, c, cols) || cols >= MaxColumns) return false;
    BeginTx(ukOther, 0);
    TZTBlock& t = FDoc.Blocks(bi);
    NormalizeTable(t);
    const int32_t idx = ARight ? c + 1 : c;
    for (auto& row : t.Rows)
        row->Cells.insert(row->Cells.begin() + idx, std::make_unique<TZTTableCell>());
    t.Aligns.insert(t.Aligns.begin() + idx, maNone);
    const TZTPos p = ZTPos(bi, r * (cols + 1) + idx, 0);
    SetSel(p, p);
    EndTx(true);
    return true;
}

bool TZTEditCore::DeleteTableColumn() {
    int32_t bi, r, c, cols;
    if (!TableCellAt(bi, r, c, cols) || cols <= 1) return false;
    BeginTx(ukOther, 0);
    TZTBlock& t = FDoc.Blocks(bi);
    NormalizeTable(t);
    for (auto& row : t.Rows) row->Cells.erase(row->Cells.begin() + c);
    t.Aligns.erase(t.Aligns.begin() + c);
    const TZTPos p = ZTPos(bi, r * (cols - 1) + std::min(c, cols - 2), 0);
    SetSel(p, p);
    EndTx(true);
    return true;
}

TZTAlign TZTEditCore::TableColumnAlign() const {
    int32_t bi, r, c, cols;
    if (!TableCellAt(bi, r, c, cols)) return maNone;
    const TZTAlignArray& aligns = FDoc.Blocks(bi).Aligns;
    return c < int32_t(aligns.size()) ? aligns[size_t(c)] : maNone;
}

// Column alignment is plain table syntax: allowed under StandardOnly, and left
// is kept as left.
bool TZTEditCore::SetTableColumnAlign(TZTAlign AAlign) {
    int32_t bi, r, c, cols;
    if (!TableCellAt(bi, r, c, cols)) return false;
    TZTBlock& t = FDoc.Blocks(bi);
    if (c < int32_t(t.Aligns.size()) && t.Aligns[size_t(c)] == AAlign) return false;
    BeginTx(ukOther, 0);
    NormalizeTable(t);
    t.Aligns[size_t(c)] = AAlign;
    EndTx(true);
    return true;
}

// Tab walks the cells row by row and appends a row after the last cell.
bool TZTEditCore::TabInTable(const TZTPos& S, bool AShift) {
    if (AShift) {
        if (S.Cell > 0) SetCaret(ZTPos(S.Block, S.Cell - 1, 0), false);
        return true;
    }
    if (S.Cell < CellCount(S.Block) - 1) {
        SetCaret(ZTPos(S.Block, S.Cell + 1, 0), false);
        return true;
    }
    BeginTx(ukOther, 0);
    TZTBlock& t = FDoc.Blocks(S.Block);
    NormalizeTable(t);
    const int32_t cols = ZTTableColCount(t);
    const TZTPos p = ZTPos(S.Block, int32_t(t.Rows.size()) * cols, 0);
    t.Rows.push_back(EmptyRow(cols));
    SetSel(p, p);
    EndTx(true);
    return true;
}
