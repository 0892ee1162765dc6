/*
 * Base behaviour of a single-column popup list. FCursor holds the count, selection and top row;
 * keys, wheel and mouse all go through SetSelected, which repaints. A subclass supplies the rows
 * through ResetRows and implements Pick.
 */
#include "assist/qt/ztlistpopup.h"

void TZTListPopup::ResetRows(int32_t ACount) {
    FCursor.Reset(ACount, 1, ZTListVisibleRows(ACount));
}

QRect TZTListPopup::RowRect(int32_t AIndex) const {
    const int32_t Row = AIndex - TopRow();
    if (AIndex < 0 || AIndex >= Count() || Row < 0 || Row >= VisibleRows()) return {};
    return QRect(1, 1 + Row * FRowH, width() - 2, FRowH);
}

void TZTListPopup::SetSelected(int32_t AIndex) {
    FCursor.SetSelected(AIndex);
    update();
}

bool TZTListPopup::HandleKey(int AKey, Qt::KeyboardModifiers AModifiers) {
    Qt::KeyboardModifiers Refused = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (!FShiftKeys) Refused |= Qt::ShiftModifier;
    // Ctrl, Alt and Meta combinations are always refused, and Shift too unless the list was built
    // with AShiftKeys.
    if (AModifiers & Refused) return false;
    switch (AKey) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Pick();
        return true;
    case Qt::Key_Escape:
        Close();
        return true;
    case Qt::Key_PageUp:
        SetSelected(Selected() - VisibleRows());
        return true;
    case Qt::Key_PageDown:
        SetSelected(Selected() + VisibleRows());
        return true;
    case Qt::Key_Up:
        SetSelected(Selected() - 1);
        return true;
    case Qt::Key_Down:
        SetSelected(Selected() + 1);
        return true;
    default:
        return false;
    }
}

bool TZTListPopup::HandleWheel(int ADelta) {
    // The wheel moves the highlight by one entry: zero or negative delta moves down.
    SetSelected(Selected() + (ADelta <= 0 ? 1 : -1));
    return true;
}

void TZTListPopup::MouseDown(Qt::MouseButton AButton, QPoint APoint) {
    if (AButton != Qt::LeftButton) return;
    const int32_t Row = RowAt(APoint.y());
    if (Row < 0) return;
    SetSelected(Row);
    Pick();
}

void TZTListPopup::MouseMove(QPoint APoint) {
    const int32_t Row = RowAt(APoint.y());
    if (Row >= 0 && Row != Selected()) SetSelected(Row);
}
