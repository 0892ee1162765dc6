// Table editing. Backspace needs the row test; the commands report that they
// changed nothing until they are built.
#include "editing/ztedcore.h"

bool TZTEditCore::RowIsEmpty(const TZTBlock& ABlock, int32_t ARow) const {
    if (ARow < 0 || ARow >= int32_t(ABlock.Rows.size())) return false;
    for (const auto& cell : ABlock.Rows[size_t(ARow)]->Cells)
        if (cell->Runs.CharCount() > 0) return false;
    return true;
}

bool TZTEditCore::TableCellAt(int32_t& ABlock, int32_t& ARow, int32_t& ACol, int32_t& ACols) const {
    ABlock = -1;
    ARow = ACol = ACols = 0;
    return false;
}

bool TZTEditCore::CaretInTable() const {
    return false;
}
void TZTEditCore::NormalizeTable(TZTBlock&) const {}
bool TZTEditCore::InsertTable(int32_t, int32_t) {
    return false;
}
bool TZTEditCore::InsertTableRow(bool) {
    return false;
}
bool TZTEditCore::DeleteTableRow() {
    return DoDeleteTableRow(false);
}
bool TZTEditCore::DoDeleteTableRow(bool) {
    return false;
}
bool TZTEditCore::InsertTableColumn(bool) {
    return false;
}
bool TZTEditCore::DeleteTableColumn() {
    return false;
}
TZTAlign TZTEditCore::TableColumnAlign() const {
    return maNone;
}
bool TZTEditCore::SetTableColumnAlign(TZTAlign) {
    return false;
}
