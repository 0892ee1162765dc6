// The client area: the reading column's side margins (at most MaxTextWidth em of text)
// and the find bar below the text.
// The margins widen the frame's contents margins, so the client area that layout,
// mouse and painting use is the column itself; the frame and the scroll bar stay at
// the window's edge.
#include <algorithm>

#include <QFontInfo>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include "control/ztedit.h"
#include "control/ztfindbar.h"

void TZTEdit::SetMaxTextWidth(int32_t AValue) {
    AValue = std::max(AValue, 0);
    if (FMaxTextWidth == AValue) return;
    FMaxTextWidth = AValue;
    UpdateReadingMargins();
}

void TZTEdit::UpdateReadingMargins() {
    int32_t Side = 0;
    if (FMaxTextWidth > 0) {
        const int64_t Inner = int64_t(width()) - 2 * frameWidth();
        const int64_t Em = int64_t(QFontInfo(font()).pixelSize()) * ZoomPercent() / 100;
        const int64_t Column = Em * FMaxTextWidth +
                               2 * int64_t(FStyles.Params(logicalDpiY()).Margin) + ScrollBarWidth();
        Side = int32_t(std::max<int64_t>(0, (Inner - Column) / 2));
    }
    // The find bar takes the bottom of the control; the text view above it shrinks.
    const int Bar = FFindBar && FFindBar->isVisible() ? FFindBar->sizeHint().height() : 0;
    const int Frame = frameWidth();
    const QMargins Margins(Frame + Side, Frame, Frame + Side, Frame + Bar);
    if (contentsMargins() == Margins) return;
    RememberAnchor();
    setContentsMargins(Margins);
    PlaceScrollBar();
    InvalidateLayout();
}

void TZTEdit::PaintFrameAndMargins(QPainter& APainter) {
    const int32_t Side = contentsMargins().left() - frameWidth();
    if (Side > 0) {
        const QRect Client = contentsRect();
        const QColor Back = ResolvedColor(FColor);
        APainter.fillRect(QRect(Client.left() - Side, Client.top(), Side, Client.height()), Back);
        APainter.fillRect(QRect(Client.right() + 1, Client.top(), Side, Client.height()), Back);
    }
    // QFrame::drawFrame would frame the column; the frame belongs around the widget.
    QStyleOptionFrame Option;
    initStyleOption(&Option);
    Option.rect = rect();
    style()->drawControl(QStyle::CE_ShapedFrame, &Option, &APainter, this);
}
