/*
 * Tests how an emoji set draws emoji: pictures come from the built-in container or from a glyph
 * folder, wide strips become animation frames, and without a picture the emoji font draws the
 * cluster. The fixture draws into a fresh 200x40 white picture through a TZTCanvas and reads
 * pixels back. Square gives the cell's picture square, centred in the cell width, and InkIn counts
 * non-white pixels in a rectangle. The container is searched before the folder; UseFolderOnly
 * turns it off so that folder files alone decide. Lookups are cached, failures included, until
 * Clear, which also changes Generation; BeginPaint empties the animated rectangles gathered while
 * drawing.
 */
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "render/qt/ztcanvas.h"
#include "render/qt/ztemojiset.h"
#include "render/ztemojigfx.h"

namespace {

const std::string Grinning = "\xF0\x9F\x98\x80"; // U+1F600, in the built-in container
const std::string Melting = "\xF0\x9F\xAB\xA0";  // U+1FAE0, an emoji without a picture

// Draws with an emoji set into a white picture and reads its pixels back.
class EmojiSetTest : public ::testing::Test {
protected:
    // The temporary folder must exist before any test writes glyph files into it, and a fixed
    // family and pixel size keep text heights the same from run to run.
    void SetUp() override {
        ASSERT_TRUE(Folder.isValid());
        Font.setFamilies({"Liberation Sans"});
        Font.setPixelSize(20);
    }

    // A picture file in the glyph folder: frames of the given colours side by side.
    void WriteGlyph(const std::string& ACluster, std::initializer_list<QColor> AFrames,
                    int ASize = 8) {
        // Frames of ASize x ASize lie left to right, so the width is ASize times the number of
        // colours: three colours at 8 pixels give a 24x8 PNG.
        QImage strip(ASize * int(AFrames.size()), ASize, QImage::Format_ARGB32);
        int x = 0;
        for (const QColor& colour : AFrames) {
            for (int y = 0; y < ASize; ++y)
                for (int i = 0; i < ASize; ++i) strip.setPixelColor(x + i, y, colour);
            x += ASize;
        }
        ASSERT_TRUE(strip.save(GlyphPath(ACluster), "PNG"));
    }
    QString GlyphPath(const std::string& ACluster) const {
        // The name comes from ZTEmojiFileName plus ".png"; the set finds the file under this name
        // once its path points at the folder.
        return Folder.path() + "/" + QString::fromStdString(ZTEmojiFileName(ACluster)) + ".png";
    }
    void UseFolderOnly() {
        Set.SetUseResource(false);
        Set.SetPath(Folder.path().toStdString());
    }

    // Draws AText at (AX, AY) on a fresh white picture.
    void Draw(std::string_view AText, int AX = 10, int AY = 5) {
        // A new picture on each call, so ink from an earlier Draw is never counted.
        Picture = QImage(200, 40, QImage::Format_ARGB32);
        Picture.fill(Qt::white);
        QPainter painter(&Picture);
        TZTCanvas canvas(painter);
        canvas.SetFont(Font, ZTRGB(0, 0, 0));
        Set.Draw(canvas, AX, AY, AText);
    }
    // The square a single emoji cell at (AX, AY) is drawn into.
    QRect Square(const std::string& ACluster, int AX = 10, int AY = 5) {
        const int h = ZTTextHeight(Font, &Picture);
        const int w = Set.CellWidth(Font, &Picture, ACluster);
        // The square's side is the text height, and it is centred in the cell: a height of 23 and
        // a cell of 25 give a left edge of AX + (25 - 23) / 2 = AX + 1.
        return QRect(AX + (w - h) / 2, AY, h, h);
    }
    int InkIn(const QRect& ARect) const {
        int ink = 0;
        // Both bounds are inclusive, because QRect's right() and bottom() are the last pixels
        // inside the rectangle.
        for (int y = ARect.top(); y <= ARect.bottom(); ++y)
            for (int x = ARect.left(); x <= ARect.right(); ++x)
                if (Picture.pixelColor(x, y) != QColor(Qt::white)) ++ink;
        return ink;
    }

    QTemporaryDir Folder;
    QFont Font;
    // The picture has a size from the start, because some tests measure against it before any
    // Draw.
    QImage Picture{200, 40, QImage::Format_ARGB32};
    TZTEmojiSet Set;
};

TEST_F(EmojiSetTest, ContainerPictureIsDrawnIntoTheCellSquare) {
    const TZTEmojiGlyph* glyph = Set.Lookup(Grinning);
    ASSERT_NE(glyph, nullptr);
    // A container picture is one 64x64 image with no frames, so it adds no animated rectangle.
    EXPECT_EQ(glyph->Pic.size(), QSize(64, 64));
    EXPECT_TRUE(glyph->Frames.empty());
    Draw(Grinning);
    const QRect square = Square(Grinning);
    // The cell is the square plus one eighth of it, using integer division: a height of 24 gives a
    // cell width of 24 + 3 = 27.
    EXPECT_EQ(Set.CellWidth(Font, &Picture, Grinning), square.height() + square.height() / 8);
    const QColor centre = Picture.pixelColor(square.center());
    EXPECT_GT(centre.red(), 180) << "a yellow face";
    EXPECT_LT(centre.blue(), 120);
    // Nothing outside the square.
    EXPECT_EQ(InkIn(QRect(0, 0, square.left(), 40)), 0);
    EXPECT_EQ(InkIn(QRect(square.right() + 1, 0, 200 - square.right() - 1, 40)), 0);
    EXPECT_EQ(Set.AnimatedCount(), 0);
}

TEST_F(EmojiSetTest, FolderPicturesAndTheOrderOfSources) {
    WriteGlyph(Grinning, {Qt::blue});
    Set.SetPath(Folder.path().toStdString());
    Draw(Grinning);
    // The blue folder picture is ignored while the container is on; once SetUseResource(false) is
    // set, the same call draws it.
    EXPECT_NE(Picture.pixelColor(Square(Grinning).center()), QColor(Qt::blue))
        << "the built-in container comes first";
    Set.SetUseResource(false);
    Draw(Grinning);
    EXPECT_EQ(Picture.pixelColor(Square(Grinning).center()), QColor(Qt::blue));
}

TEST_F(EmojiSetTest, OversizedOrBrokenGlyphFilesGiveNoPicture) {
    UseFolderOnly();
    WriteGlyph(Grinning, {Qt::blue});
    QFile big(GlyphPath(Grinning));
    ASSERT_TRUE(big.open(QIODevice::ReadWrite));
    // The file is grown to one byte past MaxGlyphFileSize so that the size limit rejects it; a
    // file whose bytes are not a PNG also gives no glyph.
    ASSERT_TRUE(big.resize(TZTEmojiSet::MaxGlyphFileSize + 1));
    big.close();
    EXPECT_EQ(Set.Lookup(Grinning), nullptr);
    QFile broken(GlyphPath(Melting));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("no png");
    broken.close();
    EXPECT_EQ(Set.Lookup(Melting), nullptr);
}

TEST_F(EmojiSetTest, FailuresAreCachedUntilCleared) {
    UseFolderOnly();
    EXPECT_EQ(Set.Lookup(Melting), nullptr);
    WriteGlyph(Melting, {Qt::green});
    // The first miss is cached, so the file written afterwards is not seen until Clear, which also
    // changes Generation.
    EXPECT_EQ(Set.Lookup(Melting), nullptr);
    const uint32_t generation = Set.Generation();
    Set.Clear();
    EXPECT_NE(Set.Generation(), generation);
    EXPECT_NE(Set.Lookup(Melting), nullptr);
}

TEST_F(EmojiSetTest, StripIsAnimatedByFrameTime) {
    UseFolderOnly();
    WriteGlyph(Grinning, {Qt::red, Qt::green, Qt::blue});
    int64_t now = 0;
    // The clock is a variable here, so the test chooses the frame. At 100 ms per frame, the times
    // 50, 150, 250 and 350 pick frames 0, 1, 2 and then 0 again, which gives red, green, blue,
    // red.
    Set.Clock = [&now] { return now; };
    Set.SetFrameMs(100);
    const TZTEmojiGlyph* glyph = Set.Lookup(Grinning);
    ASSERT_NE(glyph, nullptr);
    EXPECT_EQ(glyph->Frames.size(), 3u);
    // A strip keeps only its frames, and Pic stays null.
    EXPECT_TRUE(glyph->Pic.isNull());
    const QColor expected[] = {Qt::red, Qt::green, Qt::blue, Qt::red};
    for (int step = 0; step < 4; ++step) {
        now = step * 100 + 50;
        // BeginPaint empties the list of animated rectangles, so each step finds exactly one,
        // equal to the square just drawn.
        Set.BeginPaint();
        Draw(Grinning);
        const QRect square = Square(Grinning);
        EXPECT_EQ(Picture.pixelColor(square.center()), expected[step]) << "at " << now << " ms";
        ASSERT_EQ(Set.AnimatedCount(), 1);
        EXPECT_EQ(Set.AnimatedRect(0), square);
    }
    // A second Draw without BeginPaint adds a second rectangle to the first.
    Draw(Grinning, 60);
    EXPECT_EQ(Set.AnimatedCount(), 2) << "rectangles add up until the next paint";
    Set.BeginPaint();
    EXPECT_EQ(Set.AnimatedCount(), 0);
    // A frame time below 10 ms is raised to 10.
    Set.SetFrameMs(5);
    Draw(Grinning);
    EXPECT_EQ(Set.FrameMs(), 10);
}

TEST_F(EmojiSetTest, WhichPicturesAreStrips) {
    UseFolderOnly();
    struct TCase {
        int Width, Height;
        size_t Frames;
    };
    // A strip needs a width that is a whole multiple, at least two, of its height, and it gets
    // width / height frames: 640x64 gives 10 frames and 400x2 gives 200. 402x2 would give 201
    // frames and is read as one picture, and so are 96x64, square and tall pictures.
    const TCase cases[] = {{640, 64, 10}, {128, 64, 2}, {64, 128, 0}, {96, 64, 0},
                           {400, 2, 200}, {402, 2, 0},  {64, 64, 0}};
    for (const TCase& c : cases) {
        QImage picture(c.Width, c.Height, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        ASSERT_TRUE(picture.save(GlyphPath(Grinning), "PNG"));
        // Clear is needed in each round, because the lookup of the previous file is cached.
        Set.Clear();
        const TZTEmojiGlyph* glyph = Set.Lookup(Grinning);
        ASSERT_NE(glyph, nullptr);
        EXPECT_EQ(glyph->Frames.size(), c.Frames) << c.Width << " x " << c.Height;
        EXPECT_EQ(glyph->Pic.isNull(), c.Frames > 0);
        if (c.Frames > 0) {
            // Each frame is a square with the picture's height as its side.
            EXPECT_EQ(glyph->Frames[0].size(), QSize(c.Height, c.Height));
        }
    }
}

TEST_F(EmojiSetTest, WithoutAPictureTheEmojiFontDrawsTheCluster) {
    // With no picture, the cell still has a width from the font, ink lands inside it, and nothing
    // is animated.
    UseFolderOnly(); // an empty folder: no pictures at all
    EXPECT_EQ(Set.Lookup(Grinning), nullptr);
    Draw(Grinning);
    const int width = Set.CellWidth(Font, &Picture, Grinning);
    EXPECT_GT(width, 0);
    EXPECT_GT(InkIn(QRect(10, 5, width, 30)), 0);
    EXPECT_EQ(Set.AnimatedCount(), 0);

    TZTEmojiSet textOnly;
    // A fresh set with images off finds no picture even in the container; its cell width equals
    // the font fallback above, and its font is "Segoe UI Emoji".
    textOnly.SetUseImages(false);
    EXPECT_EQ(textOnly.Lookup(Grinning), nullptr) << "pictures are off";
    EXPECT_EQ(textOnly.CellWidth(Font, &Picture, Grinning), width);
    EXPECT_EQ(textOnly.FontName(), "Segoe UI Emoji");
}

TEST_F(EmojiSetTest, MeasureAddsPlainRunsAndCells) {
    const int cell = Set.CellWidth(Font, &Picture, Grinning);
    const int ab = ZTTextWidth(Font, &Picture, "ab");
    const int cd = ZTTextWidth(Font, &Picture, "cd");
    // Measure adds plain runs, measured as text, and emoji cells: two emoji are two cells, and
    // text with no emoji is its plain text width.
    EXPECT_EQ(Set.Measure(Font, &Picture, "ab" + Grinning + "cd"), ab + cell + cd);
    EXPECT_EQ(Set.Measure(Font, &Picture, Grinning + Grinning), 2 * cell);
    EXPECT_EQ(Set.Measure(Font, &Picture, "abcd"), ZTTextWidth(Font, &Picture, "abcd"));
    // Plain text around a picture is drawn beside it, not under it.
    Draw("ab" + Grinning);
    // Ink lies within the first ab pixels, and the picture's square starts right after them.
    EXPECT_GT(InkIn(QRect(10, 5, ab, 25)), 0);
    const QRect square = Square(Grinning, 10 + ab);
    EXPECT_GT(Picture.pixelColor(square.center()).red(), 180);
}

} // namespace

namespace {

const std::string Family =
    "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";
const std::string Rainbow = "\xF0\x9F\x8F\xB3\xEF\xB8\x8F\xE2\x80\x8D\xF0\x9F\x8C\x88";
const std::string HeartOnFire = "\xE2\x9D\xA4\xEF\xB8\x8F\xE2\x80\x8D\xF0\x9F\x94\xA5";
// Cat, ZWJ, pizza: joined by the text rules, but no font has a picture for it.
const std::string CatPizza = "\xF0\x9F\x90\xB1\xE2\x80\x8D\xF0\x9F\x8D\x95";

TEST_F(EmojiSetTest, SequencesWithoutAPictureDrawAsOneGlyphOfTheEmojiFont) {
    // The sequences below depend on this font, so the test is skipped where it is missing.
    if (!QFontDatabase::families().contains("Noto Color Emoji"))
        GTEST_SKIP() << "the colour emoji font is not installed";
    // The width of one single emoji is the bound: a sequence may be at most One + One / 4 wide, so
    // 24 allows 30.
    const int32_t One = Set.Measure(Font, &Picture, Melting);
    for (const std::string& Sequence : {Family, Rainbow, HeartOnFire}) {
        EXPECT_EQ(Set.Lookup(Sequence), nullptr) << "not in the container";
        EXPECT_TRUE(Set.CanDraw(Sequence));
        EXPECT_LE(Set.Measure(Font, &Picture, Sequence), One + One / 4)
            << "one glyph wide, not a row of its parts";
    }
    Draw(Rainbow, 10, 5);
    int Red = 0, Blue = 0;
    for (int y = 0; y < Picture.height(); ++y)
        for (int x = 0; x < Picture.width(); ++x) {
            const QColor c = Picture.pixelColor(x, y);
            Red += c.red() > 180 && c.green() < 80 && c.blue() < 80;
            Blue += c.blue() > 150 && c.red() < 80;
            // Every pixel from x = 10 + One + One / 4 onwards must stay white.
            EXPECT_TRUE(x < 10 + One + One / 4 || c == QColor(Qt::white)) << "ink past one cell";
        }
    EXPECT_GT(Red, 5) << "the rainbow's red stripe";
    EXPECT_GT(Blue, 5) << "the rainbow's blue stripe";
    // CanDraw is false for a joined cluster that the font would show as two pictures, and true for
    // an emoji the container holds.
    EXPECT_FALSE(Set.CanDraw(CatPizza)) << "the font would draw two pictures";
    EXPECT_TRUE(Set.CanDraw(Grinning));
}

} // namespace
