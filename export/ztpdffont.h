#pragma once
// TrueType fonts for the PDF writer: just enough of a font file to map code points to
// glyphs, measure advances and describe the font, plus the five built-in faces kept in
// the "ZTPF" container (Liberation Sans in four styles and Liberation Mono).
//
// Container layout, integers 32-bit unsigned little-endian: "ZTPF", version 1, entry
// count N, then N directory entries (name length byte, ASCII name, data offset from the
// container start, compressed length, uncompressed length); each data block is a zlib
// stream of one TrueType file.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

enum TZTPdfFace : uint8_t { pfSans, pfSansBold, pfSansItalic, pfSansBoldItalic, pfMono };
constexpr int ZT_PDF_FACE_COUNT = 5;

// The container key of a face: "sans", "sansb", "sansi", "sansbi", "mono".
std::string_view ZTPdfFaceKey(TZTPdfFace AFace);

// One parsed TrueType file. Every read stays inside Raw, whatever the file says.
class TZTPdfFont {
public:
    TZTPdfFont(std::string ARaw, std::string AZ, bool ABuiltin);

    // Reads the tables the writer needs; false when the file is unusable.
    bool Parse();

    const std::string& Raw() const { return FRaw; }
    bool Builtin() const { return FBuiltin; }
    int32_t UnitsPerEm() const { return FUnitsPerEm; }
    int32_t NumGlyphs() const { return FNumGlyphs; }
    // Thousandths of an em; the descent is positive.
    int32_t Ascent() const { return FAscent; }
    int32_t Descent() const { return FDescent; }
    int32_t CapHeight() const { return FCapHeight; }
    int32_t CmapFormat() const { return FCmapFormat; }

    // The glyph of a code point; 0 (the missing glyph) when the font has none.
    int32_t Glyph(uint32_t ACodePoint) const;
    // Advance width in thousandths of an em, rounded.
    int32_t Advance(int32_t AGid) const;
    // 0 xMin, 1 yMin, 2 xMax, 3 yMax in thousandths of an em; other indexes give 0.
    int32_t BBox(int32_t AIndex) const;
    // The font file as a zlib stream, compressed on first use when not stored.
    const std::string& GetZData() const;

private:
    uint32_t U16(int64_t AOfs) const;
    int32_t S16(int64_t AOfs) const;
    int64_t U32(int64_t AOfs) const;
    // Offset and length of a table; false when missing or not inside the file.
    bool FindTable(std::string_view ATag, int64_t& AOfs, int64_t& ALen) const;
    bool ParseCmap();
    int32_t LookupGlyph(uint32_t ACodePoint) const;
    int32_t LookupFormat4(uint32_t ACodePoint) const;
    int32_t LookupFormat12(uint32_t ACodePoint) const;

    std::string FRaw;
    mutable std::string FZ;
    bool FBuiltin;
    int32_t FUnitsPerEm = 0;
    int32_t FNumGlyphs = 0;
    int32_t FNumHMetrics = 0;
    int64_t FHmtxOfs = 0;
    int32_t FAscent = 0;
    int32_t FDescent = 0;
    int32_t FCapHeight = 0;
    std::array<int32_t, 4> FBBox{};
    int32_t FCmapFormat = 0;
    int64_t FCmapOfs = 0;
    mutable std::array<int32_t, 256> FLatinGid{};
};

using TZTPdfFontSet = std::array<std::unique_ptr<TZTPdfFont>, ZT_PDF_FACE_COUNT>;

// The faces a container holds. A broken container yields none; an entry that breaks
// the layout ends the reading, the faces before it stay.
TZTPdfFontSet ZTPdfReadFontContainer(std::string_view AData);
// The shared built-in font of a face, or nullptr. The container is read once per process.
const TZTPdfFont* ZTPdfBuiltinFont(TZTPdfFace AFace);
// A font read from a TrueType file of 64 bytes to 24 MiB, or nullptr on any failure.
std::unique_ptr<TZTPdfFont> ZTPdfLoadFontFile(const std::string& AFileName);
