// Waves copied from a kept picture must show the very pixels the path draws: every
// width, position and colour, cut by a clip, at the picture's size limit and beyond.
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <string>

#include "render/qt/ztwave.h"

namespace {

struct TWaveCase {
    int X1;
    int Width;
    int Y;
    QColor Color;
    QRect Clip; // empty: none
};

QImage Painted(const TWaveCase& ACase, TZTWaveDrawer* ADrawer) {
    QImage picture(1200, 12, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(ACase.Color, 1));
    painter.setBrush(Qt::NoBrush);
    if (!ACase.Clip.isEmpty()) painter.setClipRect(ACase.Clip);
    if (ADrawer)
        ADrawer->Draw(painter, ACase.X1, ACase.X1 + ACase.Width, ACase.Y);
    else
        ZTDrawWavePath(painter, ACase.X1, ACase.X1 + ACase.Width, ACase.Y);
    return picture;
}

TEST(WaveTest, KeptPicturesDrawWhatThePathDraws) {
    std::vector<TWaveCase> cases;
    const QColor red(220, 0, 0), light(255, 90, 90);
    for (int width = 0; width <= 41; ++width)
        for (int x1 : {0, 5, 6, 7}) cases.push_back({x1 + 3, width, 2 + x1 % 3, red, {}});
    cases.push_back({10, 1024, 4, red, {}});                  // the widest picture
    cases.push_back({10, 1100, 4, red, {}});                  // drawn as a path
    cases.push_back({20, 30, 4, light, {}});                  // another colour
    cases.push_back({20, 30, 4, red, {}});                    // and back
    cases.push_back({20, 30, 4, red, {25, 0, 9, 12}});        // cut on both sides
    cases.push_back({20, 30, 4, red, {0, 5, 100, 12}});       // its top row cut
    cases.push_back({-5, 12, 0, red, {}});                    // starting left of the picture
    cases.push_back({20, 30, 4, QColor(220, 0, 0, 128), {}}); // translucent: a path
    TZTWaveDrawer drawer;
    for (int round = 0; round < 2; ++round)
        for (const TWaveCase& c : cases)
            EXPECT_TRUE(Painted(c, &drawer) == Painted(c, nullptr))
                << "x1 " << c.X1 << " width " << c.Width << " y " << c.Y
                << (round ? " (kept)" : " (first)");
}

TEST(WaveTest, ScaledPaintersGetThePath) {
    QImage picture(200, 24, QImage::Format_RGB32);
    picture.setDevicePixelRatio(2);
    QImage expected = picture;
    for (QImage* target : {&picture, &expected}) {
        target->fill(Qt::white);
        QPainter painter(target);
        painter.setPen(QPen(QColor(220, 0, 0), 1));
        if (target == &picture)
            TZTWaveDrawer().Draw(painter, 3, 40, 4);
        else
            ZTDrawWavePath(painter, 3, 40, 4);
    }
    EXPECT_TRUE(picture == expected);
}

} // namespace
