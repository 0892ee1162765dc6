/*
 * Draws the key overview table and scrolls it. CalcSize measures every key entry to size the
 * columns and the panel; Paint draws a header row, the visible window of rows from FTopRow and two
 * footer lines. Keys and wheel change only FTopRow, through SetTop, which clamps it.
 */
#include "assist/qt/ztkeyhelppopup.h"

#include "assist/ztkeyhelp.h"
#include "render/qt/ztcanvas.h"

namespace {

constexpr const char* CFooter =
    "macOS: ⌘ statt Strg. Für Strg+Leertaste, Strg+M und Strg+Umschalt+Q die Control-Taste "
    "nehmen (⌘ ist dort vom System belegt).";
constexpr const char* CScrollHint =
    "Blättern mit Pfeilen, Bild auf/ab oder Mausrad · Esc oder F1 schließt";

} // namespace

int32_t TZTKeyHelpPopup::VisibleRows() const {
    if (FRowH <= 0) return 1;
    // Three rows are reserved: the column header and two footer lines. At a height of 400 and
    // FRowH 20 that leaves (400 - 60) / 20 = 17 rows, and never fewer than 1.
    return std::max((height() - 3 * FRowH) / FRowH, 1);
}

QRect TZTKeyHelpPopup::RowRect(int32_t ARow) const {
    if (ARow < FTopRow || ARow >= std::min(FTopRow + VisibleRows(), FRows)) return {};
    return QRect(1, FRowH + 1 + (ARow - FTopRow) * FRowH, width() - 2, FRowH);
}

void TZTKeyHelpPopup::SetTop(int32_t AValue) {
    // Clamped to 0 through FRows - VisibleRows: with 40 rows and 17 visible the top stops at 23;
    // End passes FRows and lands there. With fewer rows than fit, the result is 0.
    AValue = std::max(std::min(AValue, FRows - VisibleRows()), 0);
    if (AValue == FTopRow) return;
    FTopRow = AValue;
    update();
}

bool TZTKeyHelpPopup::HandleKey(int AKey, Qt::KeyboardModifiers) {
    switch (AKey) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
        return true; // held for the next shortcut: the overview stays
    case Qt::Key_Escape:
    case Qt::Key_F1:
        Close();
        return true;
    case Qt::Key_PageUp:
        SetTop(FTopRow - VisibleRows());
        return true;
    case Qt::Key_PageDown:
        SetTop(FTopRow + VisibleRows());
        return true;
    case Qt::Key_End:
        SetTop(FRows);
        return true;
    case Qt::Key_Home:
        SetTop(0);
        return true;
    case Qt::Key_Up:
        SetTop(FTopRow - 1);
        return true;
    case Qt::Key_Down:
        SetTop(FTopRow + 1);
        return true;
    default:
        // Any other key goes on to the editor.
        Close();
        return false;
    }
}

bool TZTKeyHelpPopup::HandleWheel(int ADelta) {
    // The wheel scrolls three rows per event.
    SetTop(FTopRow + (ADelta <= 0 ? 3 : -3));
    return true;
}

void TZTKeyHelpPopup::CalcSize(int32_t& AWidth, int32_t& AHeight) {
    QFont Bold = font();
    Bold.setBold(true);
    FRowH = TextHeight() + 4;
    FRows = ZTKeyRowCount();
    int32_t KeyW = 0, ActW = 0;
    for (int32_t I = 0; I < ZTKeyCount(); ++I) {
        const TZTKeyInfo Info = ZTKeyInfo(I);
        KeyW = std::max(KeyW, ZTTextWidth(Bold, this, Info.Keys));
        ActW = std::max(ActW, TextWidth(Info.Action));
    }
    const int32_t M = TextWidth("M");
    // Each column is its widest entry plus 16 pixels, capped at 22 or 26 widths of "M"; the third
    // column gets 24.
    FColKey = std::min(KeyW + 16, M * 22);
    FColAct = std::min(ActW + 16, M * 26);
    AWidth = FColKey + FColAct + M * 24;
    // The rows plus the header and the two footer lines, shrunk to leave 8 pixels around the form
    // when there is one.
    AHeight = (FRows + 3) * FRowH;
    if (Form()) {
        AWidth = std::min(AWidth, Form()->width() - 16);
        AHeight = std::min(AHeight, Form()->height() - 16);
    }
    // A top row past the last row, for example after the table shrank, starts over at 0.
    if (FTopRow > FRows - 1) FTopRow = 0;
}

void TZTKeyHelpPopup::Paint(TZTCanvas& ACanvas) {
    const TZTPopupColors& C = Colors();
    const int32_t W = width(), H = height();
    ACanvas.FillRect(ZTToolkitRect(0, 0, W, H), C.Window);
    ACanvas.FrameRect(ZTToolkitRect(0, 0, W, H), C.Frame);
    const int32_t Xa = FColKey + 8;
    const int32_t Xt = FColAct + Xa;
    const QFont Normal = font();
    QFont Bold = Normal;
    Bold.setBold(true);
    ACanvas.FillRect(ZTToolkitRect(1, 1, W - 1, FRowH + 1), C.ButtonFace);
    ACanvas.SetFont(Bold, C.ButtonText);
    ACanvas.TextOut(8, 3, "Taste");
    ACanvas.TextOut(Xa, 3, "Wirkung");
    ACanvas.TextOut(Xt, 3, "Schneller beim Tippen");
    const int32_t Last = std::min(FTopRow + VisibleRows() - 1, FRows - 1);
    int32_t Y = FRowH + 1;
    for (int32_t Row = FTopRow; Row <= Last; ++Row, Y += FRowH) {
        bool Header = false;
        const TZTKeyInfo Info = ZTKeyInfo(ZTKeyRowEntry(Row, Header));
        if (Header) {
            ACanvas.SetFont(Bold, C.Highlight);
            ACanvas.TextOut(8, Y + 2, Info.Group);
            continue;
        }
        ACanvas.SetFont(Bold, C.Text);
        // Keys are indented to x = 16, under the group header text at x = 8.
        ACanvas.TextRect(ZTToolkitRect(8, Y, Xa - 6, Y + FRowH), 16, Y + 2, Info.Keys);
        ACanvas.SetFont(Normal, C.Text);
        ACanvas.TextRect(ZTToolkitRect(Xa, Y, Xt - 6, Y + FRowH), Xa, Y + 2, Info.Action);
        ACanvas.SetFont(Normal, C.GrayText);
        ACanvas.TextRect(ZTToolkitRect(Xt, Y, W - 6, Y + FRowH), Xt, Y + 2, Info.Typing);
    }
    ACanvas.SetFont(Normal, C.GrayText);
    // The footer takes the second-last line; the scroll hint appears on the last line only when
    // rows are hidden.
    ACanvas.TextRect(ZTToolkitRect(8, H - 2 * FRowH, W - 8, H - 2), 8, H - 2 * FRowH + 2, CFooter);
    if (Scrolls())
        ACanvas.TextRect(ZTToolkitRect(8, H - FRowH, W - 8, H - 2), 8, H - FRowH + 2, CScrollHint);
}
