#pragma once
// Pictures for the PDF writer. The format is told by the first bytes, never by a file
// name: JPEG files pass through as they are (the viewer decodes them); PNG, GIF and BMP
// are decoded to 8-bit RGB, composited over white, with an 8-bit alpha channel kept only
// when some pixel is not opaque; both are stored as zlib streams.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// The largest pixel count accepted (width × height).
constexpr int64_t ZT_PDF_MAX_PIXELS = 12000000;

struct TZTPdfImage {
    int32_t Width = 0;
    int32_t Height = 0;
    bool IsJpeg = false;
    int32_t Components = 3; // a JPEG's 1 (grey) or 3; decoded pictures always 3
    std::string Data;       // the JPEG file, or the zlib stream of the RGB samples
    std::string Alpha;      // empty, or the zlib stream of one alpha byte per pixel
};

// A JPEG's frame header: size and components of a baseline, extended or progressive
// 8-bit grey or colour frame; false for anything else.
bool ZTJpegInfo(std::string_view AData, int32_t& AWidth, int32_t& AHeight, int32_t& AComponents);
// The picture in AData, or nullptr when it is no supported picture or holds more than
// ZT_PDF_MAX_PIXELS pixels; the size is checked before anything is decoded.
std::unique_ptr<TZTPdfImage> ZTPdfDecodeImage(std::string_view AData);
