// How the gap being edited looks: a frame around its chip, the selected part of the
// value, and the gap caret.
#include <algorithm>

#include <QPainter>

#include "control/ztedit.h"
#include "render/qt/ztcanvas.h"

// The x position comes from laying out the shown value, which includes any composition, at the
// shown caret index. The bar's width follows the screen's density and is clamped to 1 or 2 pixels:
// for example, logicalDpiY 144 gives 1, 192 gives 2, and 288 would give 3 but is clamped to 2.
bool TZTEdit::GapCaretRect(QRect& ARect) {
    const TZTGapEditor& Gap = FCore->GapEditor();
    const TZTRun* Run = Gap.Run();
    TZTRect R;
    TZTFontSpec Font;
    int32_t X = 0;
    if (!Run || !FLayout.ChipInfo(Gap.Pos(), R, Font) ||
        !FLayout.ChipCaretX(Gap.Pos(), GapShownValue(), GapShownCaret(), X))
        return false;
    const int32_t W = std::clamp(logicalDpiY() / 96, 1, 2);
    // The bar stands 2 pixels inside the chip at the top and bottom, and scrolling moves it into
    // widget coordinates. Its height is at least 1, so a chip 4 pixels tall or less still shows a
    // caret.
    ARect = QRect(X, R.Top + 2 - FScrollY, W, std::max(R.Bottom - R.Top - 4, 1));
    return true;
}

void TZTEdit::DrawGapOverlay(QPainter& APainter) {
    const TZTGapEditor& Gap = FCore->GapEditor();
    const TZTRun* Run = Gap.Run();
    TZTRect R;
    TZTFontSpec Font;
    if (!Run || !FLayout.ChipInfo(Gap.Pos(), R, Font)) return;
    // The chip rectangle comes in layout coordinates. Shifting it once here puts both the frame
    // and the selection fill in widget coordinates.
    R.Top -= FScrollY;
    R.Bottom -= FScrollY;
    const QColor Highlight = palette().color(QPalette::Highlight);
    APainter.save();
    APainter.setRenderHint(QPainter::Antialiasing, false);
    APainter.setBrush(Qt::NoBrush);
    // A 2 pixel pen centred inside the chip's edge, as the toolkit draws it.
    APainter.setPen(QPen(Highlight, 2));
    // Insetting by 1 on each side puts the 2 pixel pen's centre 1 pixel inside the chip edge, so
    // the whole stroke stays within the chip.
    APainter.drawRoundedRect(
        QRectF(R.Left + 1, R.Top + 1, R.Right - R.Left - 2, R.Bottom - R.Top - 2), 3, 3);
    APainter.restore();

    int32_t X1 = 0, X2 = 0;
    const std::string Shown = GapShownValue();
    // Selection ends are value indices, and GapShownIndex moves those past a composition so the
    // fill lines up with the text as shown. The selected text is then drawn again over the fill in
    // the highlighted text colour.
    if (Gap.SelStart() != Gap.SelEnd() &&
        FLayout.ChipCaretX(Gap.Pos(), Shown, GapShownIndex(Gap.SelStart()), X1) &&
        FLayout.ChipCaretX(Gap.Pos(), Shown, GapShownIndex(Gap.SelEnd()), X2)) {
        TZTCanvas Canvas(APainter);
        Canvas.FillRect(ZTToolkitRect(X1, R.Top + 1, X2, R.Bottom - 1), ZTColorOf(Highlight));
        TZTFont Face;
        FStyles.ApplyFont(Face, Font, ZTFontOf(font(), TextColor(), logicalDpiY()));
        Face.Color = ZTColorOf(palette().color(QPalette::HighlightedText));
        Canvas.SetFont(Face);
        Canvas.TextOut(X1, R.Top + 1, Gap.SelectedText());
    }
    QRect Caret;
    // The caret is drawn last, over the frame and the selection. It is left out while blinking
    // off, without focus, or when the composition hides its cursor.
    if (hasFocus() && FCaretOn && !CaretHidden() && GapCaretRect(Caret))
        APainter.fillRect(Caret, ResolvedColor(TextColor()));
}
