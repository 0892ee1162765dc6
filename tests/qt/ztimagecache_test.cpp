/*
 * Tests TZTImageCache against a fresh temporary base folder. LoadLocal resolves a relative URL
 * below that folder, refuses anything outside its rules, and decodes the file. Get caches
 * successes and failures alike until Clear is called. The OnLoad hook is asked first, and the base
 * folder decides only when the hook leaves AHandled false. The Sender object given to the cache at
 * construction is what OnLoad receives.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string_view>

#include "render/qt/ztimagecache.h"

namespace {

// A 1 x 1 GIF: Qt reads GIF but does not write it.
constexpr char TinyGif[] = "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00"
                           "!\xf9\x04\x01\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00"
                           "\x00\x02\x02D\x01\x00;";

// Saved pictures are 3 x 2, so the size checks below compare against this source.
QImage Solid(int AWidth, int AHeight, QColor AColor) {
    QImage image(AWidth, AHeight, QImage::Format_ARGB32);
    image.fill(AColor);
    return image;
}

// A base folder with a few pictures; every test gets a fresh one.
class ImageCacheTest : public ::testing::Test {
protected:
    // pic.png is written in every test, so even tests that clear the base path start with one
    // loadable file and a sub folder.
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        QDir(Dir.path()).mkpath("sub");
        Cache.SetBasePath(Dir.path().toStdString());
        WritePicture("pic.png");
    }

    QString PathOf(const QString& AName) const { return Dir.path() + "/" + AName; }
    void WritePicture(const QString& AName, const char* AFormat = "PNG") const {
        // A fatal assertion in a void helper only returns from the helper, so a failed save is
        // reported here and the test goes on.
        ASSERT_TRUE(Solid(3, 2, Qt::red).save(PathOf(AName), AFormat));
    }
    void WriteBytes(const QString& AName, std::string_view ABytes) const {
        QFile file(PathOf(AName));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ABytes.data(), qint64(ABytes.size()));
    }
    // A valid PNG padded with trailing bytes to exactly ASize bytes.
    void WritePaddedPicture(const QString& AName, qint64 ASize) const {
        // resize pads with trailing bytes, so only the file size changes; the test relies on the
        // decoder ignoring them.
        WritePicture(AName);
        QFile file(PathOf(AName));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.resize(ASize));
    }
    // Success needs both a true return and a non-null picture, so a true result with an empty
    // image still fails.
    bool Loads(const std::string& AUrl) {
        QImage picture;
        return Cache.LoadLocal(AUrl, picture) && !picture.isNull();
    }

    // Sender is declared before Cache, so it exists when its address is passed and is destroyed
    // after Cache.
    QTemporaryDir Dir;
    QObject Sender;
    TZTImageCache Cache{&Sender};
};

TEST_F(ImageCacheTest, LoadsRelativePathsBelowTheBaseFolder) {
    WritePicture("sub/deep.png");
    WritePicture("my pic.png");
    WritePicture("UPPER.PNG");
    WritePicture("photo.jpeg", "JPG");
    // sizeof counts the literal's terminating NUL, hence the - 1.
    WriteBytes("anim.gif", std::string_view(TinyGif, sizeof TinyGif - 1));
    WritePicture("old.bmp", "BMP");
    for (const char* url : {"pic.png", "sub/deep.png", "sub\\deep.png", "my%20pic.png", "UPPER.PNG",
                            "photo.jpeg", "anim.gif", "old.bmp"})
        EXPECT_TRUE(Loads(url)) << url;
    QImage picture;
    ASSERT_TRUE(Cache.LoadLocal("pic.png", picture));
    EXPECT_EQ(picture.size(), QSize(3, 2));
}

// Most files named here exist, so a false result comes from the path rules rather than from
// absence.
TEST_F(ImageCacheTest, RefusesPathsOutsideTheRulesEvenWhenTheFileExists) {
    WritePicture("sub/x.png");
    WritePicture("pic.tiff");
    WritePicture("noext");
    struct TCase {
        std::string Url;
        const char* Why;
    };
    const TCase cases[] = {
        {"", "empty"},
        {"C:pic.png", "drive colon"},
        {"sub/../pic.png", "climbs with .."},
        {"..%2Fpic.png", "encoded climb"},
        {"sub%2F..%2Fpic.png", "encoded climb inside"},
        {"/" + Dir.path().toStdString() + "/pic.png", "leading slash"},
        {"\\pic.png", "leading backslash"},
        {"%2Fpic.png", "encoded leading slash"},
        {"pic.tiff", "extension outside the list"},
        {"noext", "no extension"},
        {"pic.png.txt", "extension is the last one"},
        {"missing.png", "missing file"},
        {"sub", "a folder"},
    };
    for (const TCase& c : cases) EXPECT_FALSE(Loads(c.Url)) << c.Why << ": " << c.Url;
}

TEST_F(ImageCacheTest, NothingLoadsWithoutABaseFolder) {
    Cache.SetBasePath("");
    EXPECT_FALSE(Loads("pic.png"));
}

// The limit is inclusive: exactly MaxFileSize bytes loads, one byte more is refused.
TEST_F(ImageCacheTest, FilesUpToTenMebibytesLoad) {
    WritePaddedPicture("limit.png", TZTImageCache::MaxFileSize);
    WritePaddedPicture("over.png", TZTImageCache::MaxFileSize + 1);
    EXPECT_TRUE(Loads("limit.png"));
    EXPECT_FALSE(Loads("over.png"));
}

TEST_F(ImageCacheTest, BrokenPictureFails) {
    QFile file(PathOf("broken.png"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    EXPECT_FALSE(Loads("broken.png"));
    // A decode failure makes Get return nullptr rather than an empty picture.
    EXPECT_EQ(Cache.Get("broken.png"), nullptr);
}

// The first Get caches the miss, so writing the file later has no effect until Clear drops the
// cache.
TEST_F(ImageCacheTest, FailureIsRememberedUntilClear) {
    EXPECT_EQ(Cache.Get("later.png"), nullptr);
    WritePicture("later.png");
    EXPECT_EQ(Cache.Get("later.png"), nullptr);
    Cache.Clear();
    const QImage* picture = Cache.Get("later.png");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->size(), QSize(3, 2));
    EXPECT_EQ(Cache.Get("later.png"), picture); // kept, not loaded again
}

// A hook result counts only when AHandled is set and the picture is non-null; an exception from
// the hook is treated as a failure.
TEST_F(ImageCacheTest, OnLoadSuppliesPicturesTheFolderRefuses) {
    QObject* seenSender = nullptr;
    int calls = 0;
    Cache.OnLoad = [&](QObject* ASender, const std::string& AUrl, QImage& APicture,
                       bool& AHandled) {
        seenSender = ASender;
        ++calls;
        if (AUrl == "mem:blue") {
            APicture = Solid(5, 4, Qt::blue);
            AHandled = true;
        } else if (AUrl == "mem:empty") {
            AHandled = true; // handled, but left the picture empty
        } else if (AUrl == "mem:throws") {
            throw std::runtime_error("decoder failed");
        }
    };
    const QImage* blue = Cache.Get("mem:blue");
    ASSERT_NE(blue, nullptr);
    EXPECT_EQ(blue->pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(seenSender, &Sender);
    EXPECT_EQ(Cache.Get("mem:empty"), nullptr);
    EXPECT_EQ(Cache.Get("mem:throws"), nullptr);
    // Not handled: the base folder decides.
    EXPECT_NE(Cache.Get("pic.png"), nullptr);
    // One call per distinct URL, pic.png included, since the hook is asked before the folder.
    EXPECT_EQ(calls, 4);
    Cache.Get("mem:throws");
    EXPECT_EQ(calls, 4); // the failure was remembered
}

} // namespace
