#include "control/ztscrollbar.h"

#include <QPainter>
#include <QStyle>

TZTScrollBar::TZTScrollBar(Qt::Orientation AOrientation, QWidget* AParent)
    : QScrollBar(AOrientation, AParent) {}

TZTScrollBar::TLook TZTScrollBar::LookOf(const QStyleOptionSlider& AOption, qreal ARatio) const {
    // The numbers reach the picture only through where the slider lies and whether the
    // ends are reached (a style may grey out an arrow): a value or range change that moves the
    // slider by less than a pixel draws nothing new.
    return {
        AOption.rect,
        style()->subControlRect(QStyle::CC_ScrollBar, &AOption, QStyle::SC_ScrollBarSlider, this),
        AOption.sliderValue <= AOption.minimum,
        AOption.sliderValue >= AOption.maximum,
        AOption.state,
        AOption.direction,
        AOption.orientation,
        AOption.upsideDown,
        AOption.palette.cacheKey(),
        style(),
        ARatio};
}

void TZTScrollBar::paintEvent(QPaintEvent* AEvent) {
    // Some styles fill a disabled bar with a dither pattern whose phase follows the
    // window; a bar that cannot scroll is drawn live too.
    if (FPressed || underMouse() || isSliderDown() || !isEnabled() || minimum() >= maximum() ||
        style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, this)) {
        ++FStyleDraws;
        QScrollBar::paintEvent(AEvent);
        return;
    }
    // What QScrollBar paints when no part of it is hovered or pressed.
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_All;
    option.activeSubControls = QStyle::SC_None;
    const qreal ratio = devicePixelRatioF();
    const TLook look = LookOf(option, ratio);
    if (FPicture.isNull() || !(look == FLook)) {
        ++FStyleDraws;
        FPicture = QPixmap(size() * ratio);
        FPicture.setDevicePixelRatio(ratio);
        FPicture.fill(Qt::transparent);
        QPainter painter(&FPicture);
        style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, this);
        FLook = look;
    }
    QPainter(this).drawPixmap(0, 0, FPicture);
}

void TZTScrollBar::mousePressEvent(QMouseEvent* AEvent) {
    FPressed = true;
    QScrollBar::mousePressEvent(AEvent);
}

void TZTScrollBar::mouseReleaseEvent(QMouseEvent* AEvent) {
    QScrollBar::mouseReleaseEvent(AEvent);
    FPressed = false;
    update();
}
