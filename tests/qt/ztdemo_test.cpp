// The demo renders its window offscreen: a picture with the start text and the
// landscape, not a blank window.
#include <gtest/gtest.h>

#include <set>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// The demo is built beside the tests: <build>/demo/ztdemo.
QString DemoProgram() {
    return QDir::cleanPath(QCoreApplication::applicationDirPath() +
                           QStringLiteral("/../demo/ztdemo"));
}

int RunDemo(const QStringList& AArguments) {
    QProcess Demo;
    Demo.start(DemoProgram(), AArguments);
    if (!Demo.waitForFinished(60000)) return -1;
    return Demo.exitStatus() == QProcess::NormalExit ? Demo.exitCode() : -1;
}

TEST(ZTDemo, ScreenshotShowsTextAndPicture) {
    if (!QFileInfo::exists(DemoProgram())) GTEST_SKIP() << "ztdemo is not built";
    QTemporaryDir Dir;
    const QString Out = Dir.filePath(QStringLiteral("shot.png"));
    ASSERT_EQ(RunDemo({QStringLiteral("--screenshot"), Out}), 0);
    const QImage Shot(Out);
    ASSERT_FALSE(Shot.isNull());
    EXPECT_GE(Shot.width(), 800);
    std::set<QRgb> Colors;
    int Dark = 0, Green = 0;
    for (int Y = 0; Y < Shot.height(); Y += 2)
        for (int X = 0; X < Shot.width(); X += 2) {
            const QColor C = Shot.pixelColor(X, Y);
            Colors.insert(C.rgb());
            Dark += C.lightness() < 60;
            Green += C.green() > C.red() + 40 && C.green() > C.blue() + 40;
        }
    EXPECT_GT(Colors.size(), 100u) << "the picture's colours";
    EXPECT_GT(Dark, 200) << "text";
    EXPECT_GT(Green, 200) << "the landscape's meadow";
}

TEST(ZTDemo, ScreenshotOfAMissingFileFails) {
    if (!QFileInfo::exists(DemoProgram())) GTEST_SKIP() << "ztdemo is not built";
    QTemporaryDir Dir;
    EXPECT_EQ(RunDemo({QStringLiteral("--screenshot"), Dir.filePath(QStringLiteral("shot.png")),
                       Dir.filePath(QStringLiteral("fehlt.md"))}),
              1);
}

} // namespace
