/*
 * Gives every floating panel its window behaviour: a frameless tool-tip window that shows without
 * taking the focus, is placed next to an anchor rectangle on the control's screen and is drawn
 * through a TZTCanvas. OpenAt sets the font, calls the subclass's DoShow and then CalcSize, and
 * only after that places and shows the window. Painting goes through the subclass's Paint. A
 * single-shot timer keeps animated emoji moving by asking for one more repaint after each paint.
 * Mouse presses, moves and vertical wheel turns are passed to the subclass's MouseDown, MouseMove
 * and HandleWheel.
 */
#include "assist/qt/ztpopupbase.h"

#include <algorithm>

#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWheelEvent>

#include "render/qt/ztcanvas.h"
#include "render/qt/ztemojiset.h"

TZTPopupBase::TZTPopupBase(QWidget* AOwner)
    : QWidget(AOwner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      FColors(ZTPopupColors(mcsLight)) {
    // WA_ShowWithoutActivating together with WindowDoesNotAcceptFocus keeps the editor's window
    // active while the panel is shown.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // With WA_OpaquePaintEvent Qt does not clear the background first, so each Paint must fill the
    // whole panel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    setCursor(Qt::ArrowCursor);
    FFrameTimer = new QTimer(this);
    // The timer fires once per start; paintEvent starts it again while animated emoji are drawn,
    // so each frame asks for the next one.
    FFrameTimer->setSingleShot(true);
    connect(FFrameTimer, &QTimer::timeout, this, [this] { update(); });
    hide();
}

void TZTPopupBase::SetColors(const TZTPopupColors& AValue) {
    FColors = AValue;
    // A closed panel picks up the new colours at its next paint.
    if (IsOpen()) update();
}

void TZTPopupBase::OpenAt(QWidget* AControl, const QRect& ARect, const QFont& AFont) {
    if (!AControl) return;
    FForm = AControl->window();
    // The font is set before CalcSize so that the size is measured in the new font.
    setFont(AFont);
    // DoShow runs before CalcSize so a subclass can prepare its rows before its size is measured.
    DoShow();
    int32_t W = 0, H = 0;
    CalcSize(W, H);
    // When the control has no screen, the form's size at the origin serves as the area to stay
    // within.
    const QRect Area = AControl->screen() ? AControl->screen()->availableGeometry()
                                          : QRect(QPoint(0, 0), FForm->size());
    const QPoint TopLeft = AControl->mapToGlobal(ARect.topLeft());
    // The anchor's right and bottom edges are its left and top plus the rectangle's width and
    // height, all in global coordinates.
    const TZTRect Anchor{TopLeft.x(), TopLeft.y(), TopLeft.x() + ARect.width(),
                         TopLeft.y() + ARect.height()};
    const TZTRect Placed = ZTPlacePopup(
        Anchor, W, H,
        {Area.left(), Area.top(), Area.left() + Area.width(), Area.top() + Area.height()});
    setGeometry(Placed.Left, Placed.Top, Placed.Right - Placed.Left, Placed.Bottom - Placed.Top);
    show();
    raise();
    update();
}

void TZTPopupBase::Close() {
    // A hidden panel returns here, so OnClosed fires once for each time the panel is open.
    if (!isVisible()) return;
    hide();
    if (OnClosed) OnClosed(*this);
}

void TZTPopupBase::SetPanelHeight(int32_t AHeight) {
    // The resize happens only when the height changes, but the panel is repainted in either case.
    if (AHeight != height()) resize(width(), AHeight);
    update();
}

int32_t TZTPopupBase::TextHeight() const {
    return ZTTextHeight(font(), this);
}

int32_t TZTPopupBase::TextWidth(std::string_view AText) const {
    return ZTTextWidth(font(), this, AText);
}

void TZTPopupBase::paintEvent(QPaintEvent*) {
    QPainter Painter(this);
    TZTCanvas Canvas(Painter);
    Canvas.SetFont(font(), FColors.Text);
    if (FEmoji) FEmoji->BeginPaint();
    Paint(Canvas);
    // The timer is started only when it is not already running, and never for less than 20 ms: a
    // FrameMs of 10 waits 20 ms.
    if (FEmoji && FEmoji->AnimatedCount() > 0 && !FFrameTimer->isActive())
        FFrameTimer->start(std::max(FEmoji->FrameMs(), 20));
}

void TZTPopupBase::DrawEmoji(TZTCanvas& ACanvas, const std::string& AEmoji, int32_t APixels,
                             const QRect& ABox) {
    // The caller's font and colour are saved and put back at the end, so its drawing carries on
    // unchanged after the emoji.
    const QFont Saved = ACanvas.Font();
    const TZTColor Color = ACanvas.FontColor();
    QFont Font = font();
    // The pixel size is kept at 1 or more.
    Font.setPixelSize(std::max(APixels, 1));
    ACanvas.SetFont(Font, FColors.Text);
    const int32_t H = ACanvas.TextHeight();
    if (FEmoji) {
        const int32_t W = FEmoji->Measure(Font, this, AEmoji);
        // The emoji is centred in the box: a box 40 wide with an emoji 24 wide starts 8 pixels in.
        FEmoji->Draw(ACanvas, ABox.left() + (ABox.width() - W) / 2,
                     ABox.top() + (ABox.height() - H) / 2, AEmoji);
    } else {
        // Without an emoji set, the emoji is drawn as text at a fixed offset from the box's
        // corner.
        ACanvas.TextOut(ABox.left() + 4, ABox.top() + 2, AEmoji);
    }
    ACanvas.SetFont(Saved, Color);
}

bool TZTPopupBase::CanDrawEmoji(const std::string& AEmoji) const {
    // Without an emoji set, every emoji counts as drawable.
    return !FEmoji || FEmoji->CanDraw(AEmoji);
}

void TZTPopupBase::mousePressEvent(QMouseEvent* AEvent) {
    // OnPopupMouseDown is called before the subclass handles the press.
    if (OnPopupMouseDown) OnPopupMouseDown(*this);
    MouseDown(AEvent->button(), AEvent->position().toPoint());
    AEvent->accept();
}

void TZTPopupBase::mouseMoveEvent(QMouseEvent* AEvent) {
    MouseMove(AEvent->position().toPoint());
}

void TZTPopupBase::wheelEvent(QWheelEvent* AEvent) {
    // The wheel event is accepted even when the panel does not use it; only a nonzero vertical
    // turn on an open panel reaches HandleWheel.
    AEvent->accept();
    const int Delta = AEvent->angleDelta().y();
    if (Delta != 0 && IsOpen()) HandleWheel(Delta);
}
