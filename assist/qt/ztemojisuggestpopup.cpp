/*
 * Draws the list of emoji suggestions on top of TZTListPopup, which supplies the cursor, keys and
 * mouse. SetHits feeds the catalogue indices, and CalcSize fixes the row height that SetHits and
 * Paint reuse. Pick closes the list before handing the selected emoji to OnPick.
 */
#include "assist/qt/ztemojisuggestpopup.h"

#include "render/qt/ztcanvas.h"

void TZTEmojiSuggestPopup::SetHits(const TZTIntegerArray& AHits) {
    FHits = AHits;
    ResetRows(int32_t(FHits.size()));
    // An open panel is resized with the same height formula as CalcSize, using the row height from
    // the last CalcSize.
    if (IsOpen()) SetPanelHeight(VisibleRows() * FRowH + 2);
}

std::string TZTEmojiSuggestPopup::SelectedEmoji() const {
    return FHits.empty() ? std::string() : ZTEmojiInfo(FHits[size_t(Selected())]).Code;
}

void TZTEmojiSuggestPopup::Pick() {
    const std::string Emoji = SelectedEmoji();
    if (Emoji.empty()) return;
    Close();
    if (OnPick) OnPick(*this, Emoji);
}

void TZTEmojiSuggestPopup::CalcSize(int32_t& AWidth, int32_t& AHeight) {
    // Text height plus 8 pixels; the emoji is drawn 6 pixels smaller than the row.
    FRowH = TextHeight() + 8;
    AWidth = std::max(TextWidth("M") * 26, Scaled(220));
    AHeight = VisibleRows() * FRowH + 2;
}

void TZTEmojiSuggestPopup::Paint(TZTCanvas& ACanvas) {
    const TZTPopupColors& C = Colors();
    const int32_t W = width(), H = height();
    ACanvas.FillRect(ZTToolkitRect(0, 0, W, H), C.Window);
    ACanvas.FrameRect(ZTToolkitRect(0, 0, W, H), C.Frame);
    const QFont Normal = font();
    QFont Bold = Normal;
    Bold.setBold(true);
    const int32_t S = FRowH - 6;
    // Clamped to the last hit: TopRow 3, 8 visible rows and 5 hits give Last = min(10, 4) = 4.
    const int32_t Last = std::min(TopRow() + VisibleRows() - 1, int32_t(FHits.size()) - 1);
    int32_t Y = 1;
    for (int32_t I = TopRow(); I <= Last; ++I) {
        const bool Sel = I == Selected();
        const TZTEmojiInfo Info = ZTEmojiInfo(FHits[size_t(I)]);
        ACanvas.FillRect(ZTToolkitRect(1, Y, W - 1, Y + FRowH), Sel ? C.Highlight : C.Window);
        DrawEmoji(ACanvas, Info.Code, S, QRect(6, Y, S, FRowH));
        int32_t X = S + 12;
        const TZTColor Text = Sel ? C.HighlightText : C.Text;
        const std::string Code = ":" + Info.Shortcode + ":";
        ACanvas.SetFont(Bold, Text);
        ACanvas.TextOut(X, Y + 4, Code);
        X += ACanvas.TextWidth(Code) + 10;
        ACanvas.SetFont(Normal, Sel ? Text : C.GrayText);
        // Keywords are clipped 4 pixels before the right edge and turn grey except on the
        // highlighted row.
        ACanvas.TextRect(ZTToolkitRect(X, Y, W - 4, Y + FRowH), X, Y + 4, Info.Keywords);
        Y += FRowH;
    }
}
