// Picture recognition and decoding for the PDF writer.
#include <gtest/gtest.h>

#include "export/ztpdfimage.h"
#include "export/ztzlib.h"
#include "ztpdftestbytes.h"

namespace {

// A 3 x 2 picture: red, green, blue / white, black, half-transparent black.
TZTRgba Sample(uint32_t X, uint32_t Y) {
    // Pixels is indexed row first, so Sample(2, 1) is the last, half-transparent pixel; X must
    // stay below 3 and Y below 2.
    static const TZTRgba Pixels[2][3] = {{{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}},
                                         {{255, 255, 255, 255}, {0, 0, 0, 255}, {0, 0, 0, 128}}};
    return Pixels[Y][X];
}

// Same colours at full alpha, for formats and colour types that carry no transparency.
TZTRgba Opaque(uint32_t X, uint32_t Y) {
    TZTRgba c = Sample(X, Y);
    c.A = 255;
    return c;
}

std::string Rgb(const TZTPdfImage& AImage) {
    // The size passed is the packed RGB byte count, three bytes per pixel, multiplied in 64 bits
    // so that large pictures do not wrap; Alpha below uses one byte per pixel.
    return ZTZDecompress(AImage.Data, int64_t(AImage.Width) * AImage.Height * 3);
}

std::string Alpha(const TZTPdfImage& AImage) {
    return ZTZDecompress(AImage.Alpha, int64_t(AImage.Width) * AImage.Height);
}

// Opaque's six pixels packed row by row as RGB, which every decoder must give when nothing is
// translucent.
const std::string OpaqueRgb = std::string("\xFF\0\0\0\xFF\0\0\0\xFF\xFF\xFF\xFF\0\0\0\0\0\0", 18);

TEST(ZTPdfImage, DecodedPicturesBecomeRgbOverWhiteWithAlphaOnlyWhenNeeded) {
    struct TCase {
        const char* Name;
        std::string Data;
        bool Translucent;
    };
    const std::vector<TCase> cases = {
        {"PNG RGB", ZTMakePng(3, 2, 2, 8, false, Opaque), false},
        {"PNG RGBA", ZTMakePng(3, 2, 6, 8, false, Sample), true},
        {"PNG palette", ZTMakePng(3, 2, 3, 8, false, Sample), true},
        {"PNG 16-bit RGBA", ZTMakePng(3, 2, 6, 16, false, Sample), true},
        {"PNG 16-bit RGB", ZTMakePng(3, 2, 2, 16, false, Opaque), false},
        {"PNG interlaced", ZTMakePng(3, 2, 6, 8, true, Sample), true},
        {"BMP", ZTMakeBmp(3, 2, Opaque), false},
    };
    // Every case must decode to three components at 3 x 2; only the translucent ones keep an alpha
    // plane, five bytes of 0xFF and then 0x80 for the last pixel.
    for (const TCase& c : cases) {
        const auto image = ZTPdfDecodeImage(c.Data);
        ASSERT_NE(image, nullptr) << c.Name;
        EXPECT_FALSE(image->IsJpeg) << c.Name;
        EXPECT_EQ(image->Components, 3) << c.Name;
        EXPECT_EQ(image->Width, 3) << c.Name;
        EXPECT_EQ(image->Height, 2) << c.Name;
        std::string expected = OpaqueRgb;
        // Offset 15 is the last pixel, (1 * 3 + 2) * 3; white shows through 127 of 255 parts,
        // giving 0x7F in each channel.
        if (c.Translucent) expected.replace(15, 3, "\x7F\x7F\x7F"); // black at 128 over white
        EXPECT_EQ(Rgb(*image), expected) << c.Name;
        if (c.Translucent)
            EXPECT_EQ(Alpha(*image), std::string("\xFF\xFF\xFF\xFF\xFF\x80", 6)) << c.Name;
        else
            EXPECT_TRUE(image->Alpha.empty()) << c.Name;
    }
}

TEST(ZTPdfImage, GreyGifAndTransparentPixels) {
    // Colour type 0 writes only R as the grey sample, so 10 and 200 must come back repeated in all
    // three channels.
    auto grey = ZTPdfDecodeImage(ZTMakePng(2, 1, 0, 8, false, [](uint32_t X, uint32_t) {
        return TZTRgba{uint8_t(X ? 200 : 10), 0, 0, 255};
    }));
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(Rgb(*grey), "\x0A\x0A\x0A\xC8\xC8\xC8");
    auto gif = ZTPdfDecodeImage(ZTMakeGif());
    ASSERT_NE(gif, nullptr);
    EXPECT_EQ(Rgb(*gif), std::string("\xFF\0\0", 3));
    // A fully transparent pixel keeps nothing of its colour: it must become plain white, and its
    // alpha byte of 0 is still kept.
    auto clear = ZTPdfDecodeImage(ZTMakePng(1, 1, 6, 8, false, [](uint32_t, uint32_t) {
        return TZTRgba{10, 20, 30, 0};
    }));
    ASSERT_NE(clear, nullptr);
    EXPECT_EQ(Rgb(*clear), "\xFF\xFF\xFF");
    EXPECT_EQ(Alpha(*clear), std::string(1, '\0'));
}

TEST(ZTPdfImage, JpegPassesThroughWithItsHeader) {
    // 0xC2 is a progressive frame; the bytes must pass through unchanged, with size and component
    // count read from the frame header.
    const std::string progressive = ZTMakeJpegHeader(0xC2, 640, 480, 3);
    auto image = ZTPdfDecodeImage(progressive);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->IsJpeg);
    EXPECT_EQ(image->Width, 640);
    EXPECT_EQ(image->Height, 480);
    EXPECT_EQ(image->Components, 3);
    EXPECT_EQ(image->Data, progressive);
    EXPECT_TRUE(image->Alpha.empty());
    image = ZTPdfDecodeImage(ZTMakeJpegHeader(0xC0, 10, 10, 1));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Components, 1);
    // 4000 x 3000 is exactly 12,000,000 pixels and must still be accepted, while 4001 x 3000 below
    // is refused.
    EXPECT_NE(ZTPdfDecodeImage(ZTMakeJpegHeader(0xC1, 4000, 3000, 3)), nullptr);
}

TEST(ZTPdfImage, RefusedPictures) {
    struct TCase {
        const char* Name;
        std::string Data;
    };
    std::string scanFirst = "\xFF\xD8\xFF\xDA";
    scanFirst += std::string("\0\x08", 2) + std::string(20, '\0');
    std::string lyingPng = ZTMakePng(3, 2, 2, 8, false, Opaque);
    lyingPng[19] = '\x09'; // IHDR height 9 with data for 2 rows
    std::string hugePng = ZTMakePng(1, 1, 2, 8, false, Opaque);
    // Bytes 16 and 20 are the high bytes of the IHDR width and height, so both become 0x10000001.
    hugePng[16] = hugePng[20] = '\x10'; // claims 268 million pixels a side
    const std::vector<TCase> cases = {
        {"15 bytes of PNG", ZTMakePng(3, 2, 2, 8, false, Opaque).substr(0, 15)},
        {"CMYK JPEG", ZTMakeJpegHeader(0xC0, 10, 10, 4)},
        {"12-bit JPEG", ZTMakeJpegHeader(0xC1, 10, 10, 3, 12)},
        {"lossless JPEG", ZTMakeJpegHeader(0xC3, 10, 10, 3)},
        {"arithmetic JPEG", ZTMakeJpegHeader(0xC9, 10, 10, 3)},
        {"JPEG over the pixel limit", ZTMakeJpegHeader(0xC0, 4001, 3000, 3)},
        {"JPEG of width 0", ZTMakeJpegHeader(0xC0, 0, 10, 3)},
        {"scan before the frame", scanFirst},
        {"BM without a bitmap", "BM" + std::string(60, '\x01')},
        {"lying PNG height", lyingPng},
        {"PNG over the pixel limit", hugePng},
        {"BMP over the pixel limit",
         [] {
             std::string b = ZTMakeBmp(1, 1, Opaque);
             // Bytes 18 and 22 start the little-endian width and height of the info header, so
             // both become 0x1000.
             b[18] = b[22] = '\0', b[19] = b[23] = '\x10'; // 4096 x 4096
             return b;
         }()},
        {"unknown format", std::string(64, 'x')},
        {"TIFF", "II*\0" + std::string(60, '\0')},
    };
    for (const TCase& c : cases) EXPECT_EQ(ZTPdfDecodeImage(c.Data), nullptr) << c.Name;
}

TEST(ZTPdfImage, PixelLimitIsInclusive) {
    // 4000 x 3000 = 12,000,000 is the largest accepted; a 1-pixel-wider PNG header fails
    // before any row is decoded.
    std::string png = ZTMakePng(1, 1, 2, 8, false, Opaque);
    // Bytes 16 to 19 hold the big-endian width, now 0x00000FA1, and bytes 20 to 23 the height, now
    // 0x00000BB8.
    png[18] = '\x0F', png[19] = '\xA1'; // width 4001
    png[22] = '\x0B', png[23] = '\xB8'; // height 3000
    EXPECT_EQ(ZTPdfDecodeImage(png), nullptr);
}

} // namespace
