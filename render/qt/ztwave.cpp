/*
 * Draws a zigzag wave either by stroking a path or by copying a cached picture of the same width.
 * Draw strokes the path when the painter does not map pixels one to one, when the pen is not thin,
 * solid and opaque, or when the wave is wider than the cache allows. Otherwise it draws each width
 * once into an image in FPictures and copies that image from then on. Every cached picture is in
 * FColor, and the cache is emptied when the pen colour changes or the cache is full.
 */
#include "render/qt/ztwave.h"

#include <algorithm>

#include <QPainter>
#include <QPainterPath>

void ZTDrawWavePath(QPainter& APainter, int AX1, int AX2, int AY) {
    if (AX2 <= AX1) return;
    constexpr int step = TZTWaveDrawer::CStep, height = TZTWaveDrawer::CHeight;
    QPainterPath path(QPointF(AX1, AY + height));
    bool up = true;
    // The path starts on the bottom row at AX1 and then alternates between the top and bottom
    // rows. For AX1 = 10 and AX2 = 15 the points are 12 (top), 14 (bottom) and 16, cut to 15
    // (top), so the wave ends exactly at AX2.
    for (int x = AX1 + step; x < AX2 + step; x += step, up = !up)
        path.lineTo(std::min(x, AX2), up ? AY : AY + height);
    APainter.drawPath(path);
}

void TZTWaveDrawer::Draw(QPainter& APainter, int AX1, int AX2, int AY) {
    const int width = AX2 - AX1;
    if (width <= 0) return;
    const QPen pen = APainter.pen();
    // Only under these conditions do the picture's pixels land on the device exactly as a stroke
    // would, so a copy can stand in for the path.
    const bool oneToOne = APainter.transform().type() <= QTransform::TxTranslate &&
                          APainter.device()->devicePixelRatio() == 1 &&
                          !APainter.testRenderHint(QPainter::Antialiasing) &&
                          pen.style() == Qt::SolidLine && pen.width() <= 1 &&
                          APainter.compositionMode() == QPainter::CompositionMode_SourceOver;
    if (!oneToOne || width > CMaxPictureWidth || pen.color().alpha() != 255) {
        ZTDrawWavePath(APainter, AX1, AX2, AY);
        return;
    }
    // All cached pictures share one colour, so a new colour makes every stored picture wrong, and
    // the size cap bounds memory.
    if (pen.color() != FColor || FPictures.size() >= CMaxPictures) {
        FPictures.clear();
        FColor = pen.color();
    }
    QImage& picture = FPictures[width];
    if (picture.isNull()) {
        // One pixel of room on every side of what the path touches.
        picture = QImage(width + 3, CHeight + 3, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter wave(&picture);
        wave.setPen(pen);
        wave.setBrush(Qt::NoBrush);
        ZTDrawWavePath(wave, 1, 1 + width, 1);
    }
    // The picture holds the wave starting at its own x = 1 and y = 1, so shifting it by -1 puts
    // that pixel at AX1, AY.
    APainter.drawImage(QPoint(AX1 - 1, AY - 1), picture);
}
