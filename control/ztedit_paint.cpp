// Painting into the back buffer, the caret and its blink, the image handles.
#include <algorithm>
#include <utility>

#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

#include "control/ztedit.h"
#include "control/ztfinder.h"
#include "control/ztspelling.h"
#include "render/qt/ztcanvas.h"
#include "render/qt/ztcanvasmetrics.h"
#include "render/qt/ztpaint.h"

namespace {

// The integer blend the selection and flash colours use: APercent of AFore.
TZTColor MixColor(TZTColor AFore, TZTColor ABack, int32_t APercent) {
    return ZTBlendColor(ABack, AFore, APercent);
}

} // namespace

QColor TZTEdit::ResolvedColor(TZTColor AColor) const {
    return ZTQColor(AColor);
}

void TZTEdit::TrackAnimatedEmoji(const QRect& AClip) {
    // Rectangles outside this paint were not redrawn and still need their ticks.
    std::erase_if(FAnimRects, [&](const QRect& R) { return R.intersects(AClip); });
    // After the stale rectangles inside this clip are dropped, the emoji set's current animated
    // rectangles are appended.
    const TZTEmojiSet& Emoji = FImages->Emoji();
    for (int32_t I = 0; I < Emoji.AnimatedCount(); ++I) FAnimRects.push_back(Emoji.AnimatedRect(I));
    // The timer runs only while some animated rectangle is known, so a document without animated
    // emoji gets no ticks.
    if (FAnimRects.empty())
        FEmojiTimer->stop();
    else if (!FEmojiTimer->isActive())
        FEmojiTimer->start();
}

void TZTEdit::EmojiTick() {
    // While hidden, the timer keeps running but requests no repaint.
    if (!isVisible()) return;
    // Each frame repaints the animated emoji only.
    for (const QRect& R : FAnimRects) update(R.translated(contentsRect().topLeft()));
}

TZTColor TZTEdit::TextColor() const {
    return FFontColor == clDefault ? clWindowText : FFontColor;
}

void TZTEdit::paintEvent(QPaintEvent* AEvent) {
    EnsureLayout();
    const QRect Client = contentsRect();
    const qreal Ratio = devicePixelRatioF();
    // The back buffer is sized in device pixels. The clip is converted to client coordinates and
    // limited to the client area.
    const QSize Need = Client.size() * Ratio;
    QRect Clip = AEvent->rect().translated(-Client.topLeft()) & QRect(QPoint(0, 0), Client.size());
    // A new buffer, after a resize or a change of pixel ratio, has undefined content, so the whole
    // client area is repainted into it.
    if (FBackBuffer.size() != Need) {
        FBackBuffer = QImage(Need, QImage::Format_RGB32);
        FBackBuffer.setDevicePixelRatio(Ratio);
        Clip = QRect(QPoint(0, 0), Client.size());
    }
    if (!Clip.isEmpty()) {
        QPainter Buffer(&FBackBuffer);
        Buffer.setClipRect(Clip);
        PaintContent(Buffer, Clip);
    }
    QPainter Widget(this);
    // The source rectangle is scaled to device pixels. With a ratio of 2, the clip (10,10,50,20)
    // reads (20,20,100,40) from the buffer.
    const QRectF Source(Clip.x() * Ratio, Clip.y() * Ratio, Clip.width() * Ratio,
                        Clip.height() * Ratio);
    Widget.drawImage(QRectF(Clip.translated(Client.topLeft())), FBackBuffer, Source);
    // The frame and margins are drawn straight onto the widget, outside the buffer.
    PaintFrameAndMargins(Widget);
    ViewPainted();
}

TZTPaintOptions TZTEdit::LayoutPaintOptions(const QRect& AClip, int32_t AScrollY) const {
    TZTPaintOptions Options;
    Options.HasSelection = FCore->HasSelection();
    if (Options.HasSelection) FCore->GetSelection(Options.SelStart, Options.SelEnd);
    Options.BaseFont = font();
    Options.BackColor = ZTColorToRGB(FColor);
    Options.FontColor = TextColor();
    // The selection is the palette highlight blended at 40% into the background, and the flash is
    // green at 35%.
    Options.SelColor =
        MixColor(ZTColorOf(palette().color(QPalette::Highlight)), Options.BackColor, 40);
    Options.Clip = AClip;
    Options.ScrollY = AScrollY;
    Options.Images = FImages.get();
    Options.FlashBlock = FFlashBlock;
    Options.FlashFrom = FFlashFrom;
    Options.FlashTo = FFlashTo;
    Options.FlashColor = MixColor(ZTRGB(0, 128, 0), Options.BackColor, 35);
    return Options;
}

void TZTEdit::PaintContent(QPainter& APainter, const QRect& AClip) {
    TZTCanvas Canvas(APainter, &FMetrics->Glyphs());
    ZTPaintLayout(Canvas, FLayout, FStyles, LayoutPaintOptions(AClip, FScrollY));
    if (FFinder) FFinder->Paint(APainter, AClip);
    FSpelling->Paint(APainter, AClip);
    TrackAnimatedEmoji(AClip);
    DrawImageHandles(APainter);
    DrawGapOverlay(APainter);
    DrawGapPreedit(APainter);
    DrawCodeButton(APainter);
    // The caret is painted last, over the overlays, and only when focused, in its visible blink
    // phase, editable, not in form mode, with no gap being edited and not hidden.
    if (hasFocus() && FCaretOn && !FReadOnly && !FFormMode && !FCore->GapEditor().Active() &&
        !CaretHidden())
        APainter.fillRect(CaretRect(), ResolvedColor(TextColor()));
}

void TZTEdit::DrawImageHandles(QPainter& APainter) {
    // This is the same test ImageHandleAt uses for hit testing.
    if (Locked() || !FImageResize || StandardMarkdownOnly()) return;
    TZTRect R;
    TZTRun* Run = nullptr;
    if (!SelectedImageRect(R, Run)) return;
    // Converts from layout to client coordinates, as ImageHandleAt does.
    R.Top -= FScrollY;
    R.Bottom -= FScrollY;
    const QColor Highlight = palette().color(QPalette::Highlight);
    APainter.save();
    APainter.setBrush(Qt::NoBrush);
    APainter.setPen(QPen(Highlight, 2));
    APainter.drawRect(QRect(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top));
    APainter.setPen(QPen(ResolvedColor(clWindow), 1));
    APainter.setBrush(Highlight);
    for (int Handle = 0; Handle < 3; ++Handle) {
        // QPainter outlines one pixel beyond the right and bottom edge: shrink by one.
        const QRect H = ImageHandleRect(R, Handle);
        APainter.drawRect(H.adjusted(0, 0, -1, -1));
    }
    APainter.restore();
}

// ---- Caret blink ----

void TZTEdit::UpdateCaretTimer() {
    // Setting FCaretOn makes the caret show at once. It blinks only while the control has focus
    // and is editable.
    FCaretOn = true;
    if (hasFocus() && !FReadOnly)
        FCaretTimer->start();
    else
        FCaretTimer->stop();
}

void TZTEdit::RestartBlink() {
    FCaretOn = true;
    // Restarting an active timer resets its interval, so after every action the caret stays
    // visible for a full period. A stopped timer is not started here.
    if (FCaretTimer->isActive()) FCaretTimer->start();
}

void TZTEdit::CaretTick() {
    FCaretOn = !FCaretOn;
    RepaintCaret();
}

void TZTEdit::RepaintCaret() {
    // Blinking repaints the caret's few pixels only, never the layout.
    update(CaretRect().translated(contentsRect().topLeft()).adjusted(-1, -1, 1, 1));
}

void TZTEdit::focusInEvent(QFocusEvent* AEvent) {
    QFrame::focusInEvent(AEvent);
    UpdateCaretTimer();
    // The focus reason is passed on so that EnterFormGap can decide, for example on Tab, whether
    // to start editing a gap.
    EnterFormGap(AEvent->reason());
    update();
    NotifyStateListeners();
}

void TZTEdit::focusOutEvent(QFocusEvent* AEvent) {
    FinishComposition();
    QFrame::focusOutEvent(AEvent);
    // The edited gap is given up only for the focus reasons FocusBetweenControls accepts.
    if (FocusBetweenControls(AEvent->reason())) DeactivateGap();
    // A click on a panel may take the focus on some platforms: that click keeps them open.
    if (!std::exchange(FPopupMouse, false)) ClosePopups();
    UpdateCaretTimer();
    update();
    NotifyStateListeners();
}
