#pragma once
// Hand-made input for the PDF font and picture readers: small TrueType files with
// chosen tables, and PNG, BMP, GIF and JPEG files with chosen headers.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

// A TrueType file of a few glyphs. Tables named in Drop are left out; Truncate cuts
// the finished file to that many bytes (0 keeps it whole).
struct TZTTestFont {
    uint32_t UnitsPerEm = 2048;
    uint32_t NumGlyphs = 4;
    uint32_t NumHMetrics = 3;
    std::vector<uint32_t> Advances = {1024, 569, 1139}; // one per long metric
    int32_t Ascent = 1854;
    int32_t Descent = -434;
    uint32_t Os2Version = 3;
    int32_t CapHeight = 1409;
    std::map<uint32_t, uint32_t> Cmap4 = {{'A', 1}, {'B', 2}, {'?', 3}};
    std::map<uint32_t, uint32_t> Cmap12; // empty: no format 12 subtable
    std::vector<std::string> Drop;
    size_t Truncate = 0;
};
std::string ZTMakeTestFont(const TZTTestFont& AFont);

struct TZTRgba {
    uint8_t R, G, B, A;
};
using TZTPixelFn = std::function<TZTRgba(uint32_t X, uint32_t Y)>;

// PNG of colour type 0 (grey), 2 (RGB), 3 (palette with transparency from the alpha of
// the first 256 distinct colours) or 6 (RGBA), depth 8 or 16, optionally interlaced.
std::string ZTMakePng(uint32_t AWidth, uint32_t AHeight, int AColorType, int ADepth,
                      bool AInterlaced, const TZTPixelFn& APixel);
// 24-bit bottom-up BMP.
std::string ZTMakeBmp(uint32_t AWidth, uint32_t AHeight, const TZTPixelFn& APixel);
// A 1 x 1 red GIF.
std::string ZTMakeGif();
// SOI, an APP0 segment, a frame header of marker ASof, then SOS and EOI.
std::string ZTMakeJpegHeader(uint8_t ASof, uint32_t AWidth, uint32_t AHeight, int AComponents,
                             int APrecision = 8);
