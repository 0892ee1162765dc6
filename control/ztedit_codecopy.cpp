// The copy button in the top-right corner of a code block under the mouse: the
// first click copies the whole code, each further click the next non-blank line,
// and the copied range flashes green for a moment.
#include <algorithm>

#include <QPainter>
#include <QTimer>

#include "clipboard/ztclipboard.h"
#include "control/ztedit.h"
#include "render/qt/ztcanvas.h"

namespace {

// A translucent tint over what is painted already; the 2 x 2 corners stay untouched,
// so the tint has clipped corners.
void BlendRect(QPainter& APainter, const QRect& ARect, const QColor& AColor, int32_t APercent) {
    // The tint reads back pixels already painted, so it only works when the painter draws on a
    // QImage; on any other device, or for an empty rectangle, nothing is tinted.
    const auto* Canvas = dynamic_cast<const QImage*>(APainter.device());
    if (ARect.isEmpty() || !Canvas) return;
    const qreal Ratio = Canvas->devicePixelRatio();
    // The logical rectangle is scaled to physical pixels so the copied part matches the image. For
    // example, ratio 2 turns a 40 x 20 rect at (10, 5) into 80 x 40 at (20, 10).
    const QRect Device(ARect.topLeft() * Ratio, ARect.size() * Ratio);
    QImage Part = Canvas->copy(Device).convertToFormat(QImage::Format_RGB32);
    const TZTColor Tint = ZTColorOf(AColor);
    const int W = Part.width(), H = Part.height();
    for (int Y = 0; Y < H; ++Y) {
        auto* Line = reinterpret_cast<QRgb*>(Part.scanLine(Y));
        // A pixel is skipped only when it lies in the first or last two rows and also in the first
        // or last two columns. For W = H = 10, rows 0, 1, 8 and 9 skip columns 0, 1, 8 and 9.
        const bool InnerRow = Y >= 2 && Y <= H - 3;
        for (int X = 0; X < W; ++X) {
            if (!InnerRow && (X < 2 || X > W - 3)) continue;
            const TZTColor Mixed =
                ZTBlendColor(ZTRGB(qRed(Line[X]), qGreen(Line[X]), qBlue(Line[X])), Tint, APercent);
            Line[X] = qRgb(ZTRed(Mixed), ZTGreen(Mixed), ZTBlue(Mixed));
        }
    }
    // Restoring the ratio makes drawImage map the physical-size part back onto the logical
    // rectangle one to one.
    Part.setDevicePixelRatio(Ratio);
    APainter.drawImage(QRectF(ARect), Part);
}

} // namespace

// Adds the scroll offset to turn the point into a document Y. Returns the block only if it is a
// code block and the point lies inside both its vertical span and its content width from the
// margin. Returns -1 otherwise, and also whenever the copy button is switched off.
int32_t TZTEdit::CodeBlockAt(QPoint APoint) {
    if (!FCodeCopyButton) return -1;
    EnsureLayout();
    const int32_t Y = APoint.y() + FScrollY;
    const int32_t B = FLayout.BlockAtY(Y);
    if (B < 0 || B >= FLayout.Count() || FDoc.Blocks(B).Kind != mbCodeBlock) return -1;
    const TZTBlockLayout& L = FLayout.Blocks(B);
    const int32_t Margin = FLayout.Params().Margin;
    if (Y < L.Top || Y >= L.Top + L.Height) return -1;
    if (APoint.x() < Margin || APoint.x() >= Margin + L.ContentWidth) return -1;
    return B;
}

// The label comes from the copy state kept for this block and its code, so it can change between
// clicks. It is empty for an index out of range.
std::string TZTEdit::CodeButtonLabel(int32_t ABlock) {
    if (ABlock < 0 || ABlock >= FDoc.Count()) return {};
    return FCodeCopy.Label(ABlock, FDoc.Blocks(ABlock).Code);
}

// The control font, scaled by the zoom like the text around the button.
QFont TZTEdit::CodeButtonFont() const {
    QFont F = font();
    // Only point-sized fonts are scaled. For example, 10 pt at 150 % gives 15 pt, and at 5 % the 0
    // pt result is raised to 1. A pixel-sized font reports pointSize -1 and stays as it is.
    if (F.pointSize() > 0) F.setPointSize(std::max(F.pointSize() * ZoomPercent() / 100, 1));
    return F;
}

int32_t TZTEdit::CodeIconSize() const {
    // The icon is two pixels smaller than the text line, but never under 10 pixels.
    return std::max(ZTTextHeight(CodeButtonFont(), this) - 2, 10);
}

// The rectangle is in widget coordinates: its right edge sits 6 px inside the block's content, its
// top 4 px below the block top, minus the scroll. For example, an icon of 14 and a label 40 wide
// give W = 14 + 10 + 40 + 4 = 68.
bool TZTEdit::CodeButtonRect(int32_t ABlock, QRect& ARect) {
    EnsureLayout();
    if (ABlock < 0 || ABlock >= FLayout.Count() || FDoc.Blocks(ABlock).Kind != mbCodeBlock)
        return false;
    const QFont F = CodeButtonFont();
    const std::string Label = CodeButtonLabel(ABlock);
    const int32_t Icon = CodeIconSize();
    int32_t W = Icon + 10;
    if (!Label.empty()) W += ZTTextWidth(F, this, Label) + 4;
    const int32_t H = std::max(ZTTextHeight(F, this), Icon) + 6;
    const TZTBlockLayout& L = FLayout.Blocks(ABlock);
    const int32_t X2 = FLayout.Params().Margin + L.ContentWidth - 6;
    const int32_t Y1 = L.Top - FScrollY + 4;
    ARect = QRect(X2 - W, Y1, W, H);
    return true;
}

// Repaints only when the hovered block or the over-the-button state changes, not on every mouse
// move.
void TZTEdit::UpdateCodeHover(QPoint APoint) {
    const int32_t Hover = CodeBlockAt(APoint);
    QRect R;
    const bool Hot = Hover >= 0 && CodeButtonRect(Hover, R) && R.contains(APoint);
    if (Hover == FCodeHover && Hot == FCodeHot) return;
    FCodeHover = Hover;
    FCodeHot = Hot;
    update();
}

// Forgets the copy progress and hover, and ends a running flash so no stale range stays tinted.
void TZTEdit::ResetCodeCopy() {
    FCodeCopy.Reset();
    FCodeHover = -1;
    FCodeHot = false;
    if (FFlashBlock >= 0) {
        FFlashBlock = -1;
        FFlashTimer->stop();
    }
}

// FCodeCopy.Click chooses the text and line range to copy; when it returns false nothing changes
// and nothing is put on the clipboard. The flash range is stored before the timer starts and
// repaint runs, so the paint already sees it.
bool TZTEdit::CodeCopyClick(int32_t ABlock) {
    if (ABlock < 0 || ABlock >= FDoc.Count()) return false;
    TZTCodeCopy Copy;
    if (!FCodeCopy.Click(ABlock, FDoc.Blocks(ABlock).Code, Copy)) return false;
    FFlashBlock = ABlock;
    FFlashFrom = Copy.From;
    FFlashTo = Copy.To;
    FFlashTimer->start();
    ZTClipboardPutText(Copy.Text);
    update();
    // The host hears the copied text with the line number and count that the copy state reported.
    if (OnCodeCopy) OnCodeCopy(*this, Copy.Text, Copy.Line, Copy.LineCount);
    return true;
}

// A left click on the button copies and nothing else happens: no caret move, no focus.
bool TZTEdit::ClickOnCodeButton(QPoint APoint) {
    const int32_t B = CodeBlockAt(APoint);
    QRect R;
    if (B < 0 || !CodeButtonRect(B, R) || !R.contains(APoint)) return false;
    // Dropping the pending link and the selecting state keeps this press from later acting as a
    // link click or a drag selection.
    FDownUrl.clear();
    FSelecting = false;
    CodeCopyClick(B);
    return true;
}

// The timer is stopped on its first tick, so each flash lasts exactly one interval.
void TZTEdit::FlashTick() {
    FFlashTimer->stop();
    FFlashBlock = -1;
    update();
}

void TZTEdit::DrawCodeButton(QPainter& APainter) {
    QRect R;
    // Drawn only for the code block under the mouse, and only while the feature is on.
    if (!FCodeCopyButton || FCodeHover < 0 || !CodeButtonRect(FCodeHover, R)) return;
    const std::string Label = CodeButtonLabel(FCodeHover);
    // The tint is stronger (45 %) when the pointer is over the button itself, lighter (22 %) when
    // it is only over the block.
    BlendRect(APainter, R, palette().color(QPalette::Highlight), FCodeHot ? 45 : 22);
    const TZTColor Fore = TextColor();
    APainter.save();
    APainter.setRenderHint(QPainter::Antialiasing, false);
    APainter.setBrush(Qt::NoBrush);
    QPen Border(ResolvedColor(ZTBlendColor(FColor, clGrayText, 70)), 1);
    Border.setCosmetic(true);
    APainter.setPen(Border);
    // The half-pixel inset puts the 1 px cosmetic line on pixel centres, so it stays crisp with
    // antialiasing off.
    APainter.drawRoundedRect(QRectF(R).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    APainter.restore();

    // Two overlapping sheets: the back one open where the front one covers it.
    TZTCanvas Canvas(APainter);
    const int32_t Icon = CodeIconSize();
    // Each sheet is 70 % of the icon and is offset by the rest. For Icon 20: S = 14 and O = 6, the
    // back sheet spans (X, Y) to (X+14, Y+14), and the front spans (X+6, Y+6) to (X+20, Y+20).
    const int32_t S = Icon * 7 / 10;
    const int32_t O = Icon - S;
    const int32_t X = R.left() + 5;
    const int32_t Y = R.top() + (R.height() - Icon) / 2;
    // The stroke grows with the icon: 24 px gives 2, and anything under 24 gives 1.
    const int32_t Pen = std::max(Icon / 12, 1);
    // The back sheet is an open polyline. It runs from the front sheet's left edge along the
    // bottom, up, across the top and down to the front sheet's top, leaving the covered corner
    // undrawn.
    const QPoint Back[] = {{X + O, Y + S}, {X, Y + S}, {X, Y}, {X + S, Y}, {X + S, Y + O}};
    for (size_t I = 0; I + 1 < std::size(Back); ++I)
        Canvas.Line(Back[I].x(), Back[I].y(), Back[I + 1].x(), Back[I + 1].y(), Fore, Pen);
    Canvas.FrameRect(ZTToolkitRect(X + O, Y + O, X + O + S + 1, Y + O + S + 1), Fore, Pen);
    if (Label.empty()) return;
    Canvas.SetFont(CodeButtonFont(), Fore);
    // The label starts 4 px after the icon and is centred vertically in the button.
    Canvas.TextOut(X + Icon + 4, R.top() + (R.height() - Canvas.TextHeight()) / 2, Label);
}
