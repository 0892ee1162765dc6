/*
 * Shows snippet entries as rows of a bold short name followed by a grey title, with a wrapped
 * preview of the highlighted entry in a strip under the list. SetItems replaces the entries and
 * resets the rows of the TZTListPopup base. Pick closes the panel and then reports the selected
 * entry through OnPick. OnPreview supplies the preview text.
 */
#include "assist/qt/ztsnippetpopup.h"

#include <QPainter>

#include "render/qt/ztcanvas.h"

void TZTSnippetPopup::SetItems(const std::vector<TZTSnippetItem*>& AItems) {
    FItems = AItems;
    // ResetRows receives the new entry count, so the base's row state matches FItems.
    ResetRows(int32_t(FItems.size()));
    if (IsOpen()) update();
}

TZTSnippetItem* TZTSnippetPopup::SelectedItem() const {
    // When the list is not empty, Selected is used as an index into FItems.
    return FItems.empty() ? nullptr : FItems[size_t(Selected())];
}

void TZTSnippetPopup::Pick() {
    TZTSnippetItem* Item = SelectedItem();
    if (!Item) return;
    // Close comes before OnPick, so OnClosed has already fired and the panel is hidden while the
    // pick handler runs.
    Close();
    if (OnPick) OnPick(*this, Item);
}

void TZTSnippetPopup::CalcSize(int32_t& AWidth, int32_t& AHeight) {
    const int32_t H = TextHeight();
    FRowH = H + 6;
    // The width is 44 widths of "M" or 280 pixels scaled by the zoom, whichever is larger: with an
    // "M" 8 pixels wide at 100 %, 352 wins over 280.
    AWidth = std::max(TextWidth("M") * 44, Scaled(280));
    // Below the rows there is room for four lines of preview text plus 16 pixels of margin.
    AHeight = VisibleRows() * FRowH + 4 * H + 16;
}

void TZTSnippetPopup::Paint(TZTCanvas& ACanvas) {
    const TZTPopupColors& C = Colors();
    const int32_t W = width(), H = height();
    ACanvas.FillRect(ZTToolkitRect(0, 0, W, H), C.Window);
    ACanvas.FrameRect(ZTToolkitRect(0, 0, W, H), C.Frame);
    const QFont Normal = font();
    // An empty list shows only a grey note, with no rows and no preview strip.
    if (FItems.empty()) {
        ACanvas.SetFont(Normal, C.GrayText);
        ACanvas.TextOut(8, 4, "Kein Textbaustein passt");
        return;
    }
    QFont Bold = Normal;
    Bold.setBold(true);
    int32_t Y = 1;
    // Last stops at the final entry, so a list shorter than the visible rows leaves empty space
    // below.
    const int32_t Last = std::min(TopRow() + VisibleRows() - 1, int32_t(FItems.size()) - 1);
    for (int32_t I = TopRow(); I <= Last; ++I) {
        const bool Sel = I == Selected();
        const TZTSnippetItem& Item = *FItems[size_t(I)];
        ACanvas.FillRect(ZTToolkitRect(1, Y, W - 1, Y + FRowH), Sel ? C.Highlight : C.Window);
        const TZTColor Text = Sel ? C.HighlightText : C.Text;
        ACanvas.SetFont(Bold, Text);
        ACanvas.TextOut(6, Y + 3, Item.Kuerzel());
        // The title starts 16 pixels after the short name's own width, so titles do not line up
        // across rows.
        const int32_t KeyW = ACanvas.TextWidth(Item.Kuerzel()) + 16;
        ACanvas.SetFont(Normal, Sel ? Text : C.GrayText);
        ACanvas.TextRect(ZTToolkitRect(KeyW + 6, Y, W - 4, Y + FRowH), KeyW + 6, Y + 3,
                         Item.DisplayTitle());
        Y += FRowH;
    }
    // The separator is drawn under the last painted row; everything from there to the bottom is
    // the preview strip.
    ACanvas.Line(1, Y, W - 1, Y, C.ButtonShadow);
    ACanvas.FillRect(ZTToolkitRect(1, Y + 1, W - 1, H - 1), C.ButtonFace);
    const std::string Preview = OnPreview && SelectedItem() ? OnPreview(*this, SelectedItem()) : "";
    if (Preview.empty()) return;
    QPainter& P = ACanvas.Painter();
    // The preview is clipped to the strip so that long wrapped text cannot spill over the frame.
    const QRect Box(6, Y + 4, W - 12, H - Y - 8);
    P.save();
    P.setClipRect(Box);
    P.setFont(Normal);
    P.setPen(ZTQColor(C.Text));
    P.drawText(Box, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
               QString::fromStdString(Preview));
    P.restore();
}
