/*
 * Decides a picture's format from its first bytes. It walks a JPEG's markers to its frame header
 * and keeps the file as it is. It decodes PNG, GIF and BMP with stb_image to RGBA, then composites
 * the pixels over white and zlib-compresses them. Every path checks the pixel limit before any
 * pixel data is made.
 */
#include "export/ztpdfimage.h"

#include "export/ztzlib.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_GIF
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wpedantic"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace {

constexpr size_t MinImageBytes = 16;

// Big-endian, the byte order of JPEG segment lengths and frame sizes.
uint32_t BE16(std::string_view AData, size_t APos) {
    return (uint32_t(uint8_t(AData[APos])) << 8) | uint8_t(AData[APos + 1]);
}

enum TPictureFormat { pfNone, pfPng, pfGif, pfBmp };

TPictureFormat FormatOf(std::string_view AData) {
    if (AData.size() < 12) return pfNone;
    if (AData.substr(0, 8) == "\x89PNG\r\n\x1a\n") return pfPng;
    if (AData.substr(0, 3) == "GIF") return pfGif;
    if (AData.substr(0, 2) == "BM") return pfBmp;
    return pfNone;
}

bool FitsPixelLimit(int64_t AWidth, int64_t AHeight) {
    // The product is 64-bit, so even 65535 × 65535 cannot overflow.
    return AWidth >= 1 && AHeight >= 1 && AWidth * AHeight <= ZT_PDF_MAX_PIXELS;
}

// Composites every pixel over white; keeps the alpha bytes only when one is not opaque.
std::unique_ptr<TZTPdfImage> FromRgba(const stbi_uc* APixels, int32_t AWidth, int32_t AHeight) {
    // This cannot overflow, because the caller has already checked the pixel limit.
    const size_t count = size_t(AWidth) * size_t(AHeight);
    std::string rgb(count * 3, '\0');
    std::string alpha(count, '\0');
    bool translucent = false;
    for (size_t i = 0; i < count; ++i) {
        const stbi_uc* p = APixels + 4 * i;
        const uint32_t a = p[3];
        for (size_t c = 0; c < 3; ++c)
            rgb[3 * i + c] = char(a == 255 ? p[c] : (p[c] * a + 255 * (255 - a)) / 255);
        translucent |= a < 255;
        alpha[i] = char(a);
    }
    auto image = std::make_unique<TZTPdfImage>();
    image->Width = AWidth;
    image->Height = AHeight;
    image->Data = ZTZCompress(rgb);
    if (translucent) image->Alpha = ZTZCompress(alpha);
    return image;
}

std::unique_ptr<TZTPdfImage> DecodePicture(std::string_view AData) {
    // stb_image takes the length as an int, hence the INT32_MAX cap.
    if (FormatOf(AData) == pfNone || AData.size() > size_t(INT32_MAX)) return nullptr;
    const auto* bytes = reinterpret_cast<const stbi_uc*>(AData.data());
    int w = 0, h = 0, channels = 0;
    // This reads only the header, so a huge image is refused before any pixel buffer exists.
    if (!stbi_info_from_memory(bytes, int(AData.size()), &w, &h, &channels)) return nullptr;
    if (!FitsPixelLimit(w, h)) return nullptr;
    // Asking for 4 channels makes every source come out as RGBA, the layout FromRgba reads.
    stbi_uc* pixels = stbi_load_from_memory(bytes, int(AData.size()), &w, &h, &channels, 4);
    if (!pixels) return nullptr;
    std::unique_ptr<TZTPdfImage> image;
    // The limit is checked again on the size the full decode reports.
    if (FitsPixelLimit(w, h)) image = FromRgba(pixels, w, h);
    stbi_image_free(pixels);
    return image;
}

} // namespace

bool ZTJpegInfo(std::string_view AData, int32_t& AWidth, int32_t& AHeight, int32_t& AComponents) {
    AWidth = AHeight = AComponents = 0;
    const size_t n = AData.size();
    if (n < 4 || uint8_t(AData[0]) != 0xFF || uint8_t(AData[1]) != 0xD8) return false;
    size_t pos = 2;
    // pos + 4 < n keeps the marker and its two length bytes readable.
    while (pos + 4 < n) {
        if (uint8_t(AData[pos]) != 0xFF) {
            ++pos;
            continue;
        }
        const uint8_t m = uint8_t(AData[pos + 1]);
        if (m == 0xFF) {
            ++pos;
        } else if (m == 0xD8 || m == 0x01 || (m >= 0xD0 && m <= 0xD7) || m == 0x00) {
            pos += 2;
        } else if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC) {
            if (pos + 10 >= n) return false;
            // Frame header: precision at pos + 4, height at pos + 5, width at pos + 7, component
            // count at pos + 9; only C0, C1 and C2 with 8-bit samples pass.
            if ((m != 0xC0 && m != 0xC1 && m != 0xC2) || uint8_t(AData[pos + 4]) != 8) return false;
            AHeight = int32_t(BE16(AData, pos + 5));
            AWidth = int32_t(BE16(AData, pos + 7));
            AComponents = uint8_t(AData[pos + 9]);
            return AWidth > 0 && AHeight > 0 && (AComponents == 1 || AComponents == 3);
        } else if (m == 0xDA) {
            // A scan that starts before any frame header means no usable size.
            return false;
        } else {
            // The length counts its own two bytes, plus two for the marker: a length of 16 moves
            // pos by 18.
            pos += BE16(AData, pos + 2) + 2;
        }
    }
    return false;
}

std::unique_ptr<TZTPdfImage> ZTPdfDecodeImage(std::string_view AData) {
    if (AData.size() < MinImageBytes) return nullptr;
    int32_t w = 0, h = 0, components = 0;
    // A file that fails the JPEG check goes on to DecodePicture, whose format check refuses JPEG
    // data.
    if (ZTJpegInfo(AData, w, h, components)) {
        if (!FitsPixelLimit(w, h)) return nullptr;
        auto image = std::make_unique<TZTPdfImage>();
        image->Width = w;
        image->Height = h;
        image->IsJpeg = true;
        image->Components = components;
        image->Data = std::string(AData);
        return image;
    }
    return DecodePicture(AData);
}
