/*
 * Reads the built-in fonts from the "ZTPF" container into one slot per face, and loads a single
 * TrueType file from disk. Each font from the container keeps its compressed block as its zlib
 * data. A font loaded from disk gets an empty one. The built-in set is read into a function-local
 * static on first request and shared after that.
 */
#include <fstream>

#include "export/ztpdffont.h"
#include "export/ztzlib.h"
#include "resources/ztresources.h"

namespace {

constexpr std::array<std::string_view, ZT_PDF_FACE_COUNT> FaceKeys = {"sans", "sansb", "sansi",
                                                                      "sansbi", "mono"};
constexpr int64_t MaxFontFileSize = 25165824;

// The caller must ensure APos + 4 <= AData.size(); there is no bounds check here.
uint32_t LE32(std::string_view AData, size_t APos) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v |= uint32_t(uint8_t(AData[APos + i])) << (8 * i);
    return v;
}

int FaceOfKey(std::string_view AName) {
    for (size_t i = 0; i < FaceKeys.size(); ++i)
        if (FaceKeys[i] == AName) return int(i);
    return -1;
}

} // namespace

std::string_view ZTPdfFaceKey(TZTPdfFace AFace) {
    return FaceKeys[AFace];
}

TZTPdfFontSet ZTPdfReadFontContainer(std::string_view AData) {
    TZTPdfFontSet fonts;
    if (AData.size() < 12 || AData.substr(0, 4) != "ZTPF" || LE32(AData, 4) != 1) return fonts;
    // The 64-bit arithmetic on 32-bit fields keeps every pos and offset sum below from wrapping.
    const uint64_t count = LE32(AData, 8);
    const uint64_t size = AData.size();
    uint64_t pos = 12;
    for (uint64_t i = 0; i < count; ++i) {
        if (pos + 1 > size) break;
        const uint64_t nameLen = uint8_t(AData[pos]);
        // An entry takes 1 + nameLen + 12 bytes; "sans" needs 17.
        if (pos + 1 + nameLen + 12 > size) break;
        const std::string_view name = AData.substr(pos + 1, nameLen);
        const uint64_t offset = LE32(AData, pos + 1 + nameLen);
        const uint64_t packed = LE32(AData, pos + 5 + nameLen);
        const uint64_t raw = LE32(AData, pos + 9 + nameLen);
        // pos moves on before the data check, so an unknown name can be skipped with continue.
        pos += 13 + nameLen;
        if (offset + packed > size) break;
        const int face = FaceOfKey(name);
        // An unknown name is skipped; a later entry with the same name that parses replaces the
        // earlier face.
        if (face < 0) continue;
        const std::string_view z = AData.substr(offset, packed);
        std::string bytes = ZTZDecompress(z, int64_t(raw));
        if (bytes.empty()) continue;
        // The stored block becomes the font's zlib data, so GetZData need not compress it again.
        auto font = std::make_unique<TZTPdfFont>(std::move(bytes), std::string(z), true);
        if (font->Parse()) fonts[size_t(face)] = std::move(font);
    }
    return fonts;
}

const TZTPdfFont* ZTPdfBuiltinFont(TZTPdfFace AFace) {
    static const TZTPdfFontSet Fonts = ZTPdfReadFontContainer(ZTResource("pdffonts.ztpf"));
    // An out-of-range face, or one the container lacked, gives nullptr.
    return size_t(AFace) < Fonts.size() ? Fonts[AFace].get() : nullptr;
}

std::unique_ptr<TZTPdfFont> ZTPdfLoadFontFile(const std::string& AFileName) {
    // Opening at the end lets tellg report the file size.
    std::ifstream in(AFileName, std::ios::binary | std::ios::ate);
    if (!in) return nullptr;
    const std::streamoff size = in.tellg();
    if (size < 64 || size > MaxFontFileSize) return nullptr;
    std::string raw(size_t(size), '\0');
    in.seekg(0);
    if (!in.read(raw.data(), size)) return nullptr;
    auto font = std::make_unique<TZTPdfFont>(std::move(raw), std::string(), false);
    if (!font->Parse()) return nullptr;
    return font;
}
