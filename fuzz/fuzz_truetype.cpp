// Reads arbitrary bytes as a TrueType file and as a font container, then asks what the
// PDF writer asks: glyphs, advances, metrics.
#include "export/ztpdffont.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void Exercise(const TZTPdfFont& AFont) {
    if (AFont.NumGlyphs() < 2 || AFont.UnitsPerEm() < 16 || AFont.UnitsPerEm() > 16384)
        std::abort();
    for (const uint32_t cp : {0u, 32u, 65u, 255u, 256u, 0x20ACu, 0xFFFFu, 0x1F600u, 0x10FFFFu}) {
        const int32_t gid = AFont.Glyph(cp);
        if (gid < 0 || gid >= AFont.NumGlyphs()) std::abort();
        AFont.Advance(gid);
    }
    AFont.Advance(-1);
    AFont.Advance(AFont.NumGlyphs() + 10);
    for (int i = -1; i <= 4; ++i) AFont.BBox(i);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
    const std::string bytes(reinterpret_cast<const char*>(AData), ASize);
    TZTPdfFont font(bytes, std::string(), false);
    if (font.Parse()) Exercise(font);
    for (const auto& face : ZTPdfReadFontContainer(bytes))
        if (face) Exercise(*face);
    return 0;
}
