#include "control/ztscrollbar.h"

#include <QPainter>
#include <QStyle>

TZTScrollBar::TZTScrollBar(Qt::Orientation AOrientation, QWidget* AParent)
    : QScrollBar(AOrientation, AParent) {}

bool TZTScrollBar::SameLook(const QStyleOptionSlider& AOption, qreal ARatio) const {
    const QStyleOptionSlider& k = FLook;
    return !FPicture.isNull() && FRatio == ARatio && FStyle == style() &&
           FPalette == AOption.palette.cacheKey() && k.rect == AOption.rect &&
           k.state == AOption.state && k.direction == AOption.direction &&
           k.orientation == AOption.orientation && k.minimum == AOption.minimum &&
           k.maximum == AOption.maximum && k.sliderPosition == AOption.sliderPosition &&
           k.sliderValue == AOption.sliderValue && k.singleStep == AOption.singleStep &&
           k.pageStep == AOption.pageStep && k.upsideDown == AOption.upsideDown &&
           k.subControls == AOption.subControls && k.activeSubControls == AOption.activeSubControls;
}

void TZTScrollBar::paintEvent(QPaintEvent* AEvent) {
    if (FPressed || underMouse() || isSliderDown() ||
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
    if (!SameLook(option, ratio)) {
        ++FStyleDraws;
        FPicture = QPixmap(size() * ratio);
        FPicture.setDevicePixelRatio(ratio);
        FPicture.fill(Qt::transparent);
        QPainter painter(&FPicture);
        style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, this);
        FLook = option;
        FRatio = ratio;
        FStyle = style();
        FPalette = option.palette.cacheKey();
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
