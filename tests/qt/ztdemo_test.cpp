// The demo renders its window offscreen: a picture with the panel, the toolbar's
// icons, the start text and the landscape, not a blank window.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// The demo is built beside the tests: <build>/demo/ztdemo.
QString DemoProgram() {
    // Resolved from the test binary's own directory, so the demo is found whatever the working
    // directory is.
    return QDir::cleanPath(QCoreApplication::applicationDirPath() +
                           QStringLiteral("/../demo/ztdemo"));
}

// Returns the demo's exit code, or -1 when it does not finish within 60 seconds or does not exit
// normally; standard output is handed back only when AOutput is given.
int RunDemo(const QStringList& AArguments, QString* AOutput = nullptr) {
    QProcess Demo;
    Demo.start(DemoProgram(), AArguments);
    if (!Demo.waitForFinished(60000)) return -1;
    if (AOutput) *AOutput = QString::fromUtf8(Demo.readAllStandardOutput());
    return Demo.exitStatus() == QProcess::NormalExit ? Demo.exitCode() : -1;
}

struct TControl {
    QString Kind;
    QRect Place;
    QString Text;
};

// The lines "class<TAB>x y w h<TAB>text" the demo lists after its screenshot.
std::vector<TControl> Controls(const QString& AOutput) {
    std::vector<TControl> R;
    for (const QString& Line : AOutput.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList Parts = Line.split(QLatin1Char('\t'));
        // Lines that do not split into exactly three tab-separated parts are skipped, so other
        // output from the demo is ignored.
        if (Parts.size() != 3) continue;
        const QStringList N = Parts[1].split(QLatin1Char(' '));
        R.push_back(
            {Parts[0], QRect(N[0].toInt(), N[1].toInt(), N[2].toInt(), N[3].toInt()), Parts[2]});
    }
    return R;
}

// A trailing * in AText makes it a prefix, so a caption with a value after its colon can be found;
// the first match wins and nullptr means none.
const TControl* Find(const std::vector<TControl>& AControls, const QString& AText) {
    for (const TControl& C : AControls)
        if (C.Text == AText ||
            (AText.endsWith(QLatin1Char('*')) && C.Text.startsWith(AText.chopped(1))))
            return &C;
    return nullptr;
}

// Pixels clearly darker than the area's brightest one: something is drawn there.
int InkIn(const QImage& AShot, const QRect& AArea) {
    // The area is clipped to the image first, so pixelColor is only asked for points inside it.
    const QRect A = AArea & AShot.rect();
    int Light = 0;
    for (int Y = A.top(); Y <= A.bottom(); ++Y)
        for (int X = A.left(); X <= A.right(); ++X)
            Light = std::max(Light, AShot.pixelColor(X, Y).lightness());
    // A pixel counts as ink when its lightness is more than 30 below the area's brightest, so a
    // plain area of one colour counts 0.
    int Ink = 0;
    for (int Y = A.top(); Y <= A.bottom(); ++Y)
        for (int X = A.left(); X <= A.right(); ++X)
            Ink += AShot.pixelColor(X, Y).lightness() < Light - 30;
    return Ink;
}

TEST(ZTDemo, ScreenshotShowsTextAndPicture) {
    if (!QFileInfo::exists(DemoProgram())) GTEST_SKIP() << "ztdemo is not built";
    QTemporaryDir Dir;
    const QString Out = Dir.filePath(QStringLiteral("shot.png"));
    QString Listing;
    ASSERT_EQ(RunDemo({QStringLiteral("--screenshot"), Out}, &Listing), 0);
    const QImage Shot(Out);
    ASSERT_FALSE(Shot.isNull());
    EXPECT_GE(Shot.width(), 800);
    std::set<QRgb> Colors;
    int Dark = 0, Green = 0;
    // Every second pixel in each direction is sampled, a quarter of the picture.
    for (int Y = 0; Y < Shot.height(); Y += 2)
        for (int X = 0; X < Shot.width(); X += 2) {
            const QColor C = Shot.pixelColor(X, Y);
            Colors.insert(C.rgb());
            Dark += C.lightness() < 60;
            // A pixel counts as green when its green channel exceeds both red and blue by more
            // than 40.
            Green += C.green() > C.red() + 40 && C.green() > C.blue() + 40;
        }
    EXPECT_GT(Colors.size(), 100u) << "the picture's colours";
    EXPECT_GT(Dark, 200) << "text";
    EXPECT_GT(Green, 200) << "the landscape's meadow";

    // The panel's captions and the standard toolbar, each drawn where it stands.
    const std::vector<TControl> List = Controls(Listing);
    for (const char* Caption :
         {"Insert image ...", "Image size ...", "ImageResize", "ImageBasePath: *"}) {
        const TControl* C = Find(List, QString::fromUtf8(Caption));
        ASSERT_NE(C, nullptr) << Caption << "\n" << Listing.toStdString();
        // 38 is the border both checks share: captions end above it and tool buttons start at or
        // below it.
        EXPECT_LT(C->Place.bottom(), 38) << Caption << " stands in the top panel";
        EXPECT_GT(InkIn(Shot, C->Place), 20) << Caption;
    }
    int Buttons = 0;
    for (const TControl& C : List) {
        // Every QToolButton in the listing is counted, so a button added or removed changes the
        // total checked below.
        if (C.Kind != QStringLiteral("QToolButton")) continue;
        ++Buttons;
        EXPECT_GE(C.Place.top(), 38) << "the toolbar is below the panel";
        EXPECT_GT(InkIn(Shot, C.Place), 15) << C.Text.toStdString() << ": its icon is drawn";
    }
    EXPECT_EQ(Buttons, 25 + 4) << "the standard buttons (the 26th is the paragraph list), the "
                                  "HTML export and the three view switches";
    EXPECT_NE(Find(List, QStringLiteral("Dunkel / Hell")), nullptr);
    EXPECT_NE(Find(List, QStringLiteral("Fett")), nullptr);
}

// Given a file that does not exist, the screenshot run must end with exit code 1, which is neither
// a timeout nor a crash, since RunDemo reports both of those as -1.
TEST(ZTDemo, ScreenshotOfAMissingFileFails) {
    if (!QFileInfo::exists(DemoProgram())) GTEST_SKIP() << "ztdemo is not built";
    QTemporaryDir Dir;
    EXPECT_EQ(RunDemo({QStringLiteral("--screenshot"), Dir.filePath(QStringLiteral("shot.png")),
                       Dir.filePath(QStringLiteral("fehlt.md"))}),
              1);
}

} // namespace
