// Faces, sizes, glyphs, measuring and the pictures of images and emoji.
#include "export/ztpdfwriter.h"
#include "model/zttext.h"
#include "render/ztemoji.h"
#include "render/ztemojigfx.h"
#include "render/ztimagefile.h"

namespace ztpdf {
namespace {

// Percent of the base size per font role: normal, heading 1..3, quote, code.
constexpr std::array<int32_t, 6> RolePercent = {100, 180, 145, 120, 100, 92};
// Lower bound for every size PtSize returns.
constexpr int32_t MinTextSize = 10;

// Control and formatting characters that produce neither a glyph nor a width.
bool IsInvisible(uint32_t CP) {
    // MapCP rejects these, so they add neither glyph codes nor width.
    return CP <= 31 || (CP >= 127 && CP <= 159) || CP == 173 || (CP >= 8203 && CP <= 8207) ||
           (CP >= 8234 && CP <= 8238) || CP == 8288 || CP == 65039 || CP == 65279;
}

} // namespace

// Creates the TFontUse for a face on first request and keeps it in FFonts; later calls return the
// same object, so references held elsewhere stay valid.
TFontUse& TPdfExp::UseFace(TZTPdfFace AFace) {
    std::unique_ptr<TFontUse>& slot = FFonts[AFace];
    if (slot) return *slot;
    auto use = std::make_unique<TFontUse>();
    use->Face = AFace;
    if (!FOptions.FontFiles[AFace].empty())
        use->Owned = ZTPdfLoadFontFile(FOptions.FontFiles[AFace]);
    // A configured font file takes precedence; if loading yields nothing the built-in face is
    // used, and with neither the export throws.
    use->Font = use->Owned ? use->Owned.get() : ZTPdfBuiltinFont(AFace);
    if (!use->Font)
        throw EZTPdfError("Keine Schrift für das PDF verfügbar (eingebaute Schrift fehlt)");
    // One slot per glyph id plus one, all 0, meaning no code point recorded yet.
    use->GlyphCP.assign(size_t(use->Font->NumGlyphs()) + 1, 0);
    slot = std::move(use);
    return *slot;
}

TFontUse& TPdfExp::FontOf(const TZTFontSpec& ASpec) {
    // Mono and code win over bold and italic: they always use the single mono face.
    if (ASpec.Mono || ASpec.Role == mfrCode) return UseFace(pfMono);
    const bool bold = ASpec.Bold || ASpec.Role == mfrHeading1 || ASpec.Role == mfrHeading2 ||
                      ASpec.Role == mfrHeading3;
    if (bold) return UseFace(ASpec.Italic ? pfSansBoldItalic : pfSansBold);
    return UseFace(ASpec.Italic ? pfSansItalic : pfSans);
}

int32_t TPdfExp::PtSize(const TZTFontSpec& ASpec) const {
    // Rounded percentage of the base size: base 100 with heading 1 gives (180 * 100 + 50) / 100 =
    // 180. Role indexes the six-entry table directly, and inline mono shrinks to 92% once more.
    int32_t size = (RolePercent[ASpec.Role] * FBaseSize + 50) / 100;
    if (ASpec.Mono && ASpec.Role != mfrCode) size = (size * 92 + 50) / 100;
    return std::max(size, MinTextSize);
}

int32_t TPdfExp::AscentOf(const TFontUse& AUse, int32_t ASize) const {
    // Font metrics are per 1000 units, so this scales to ASize with rounding.
    return (AUse.Font->Ascent() * ASize + 500) / 1000;
}

int32_t TPdfExp::DescentOf(const TFontUse& AUse, int32_t ASize) const {
    return (AUse.Font->Descent() * ASize + 500) / 1000;
}

int32_t TPdfExp::EmojiCell(const TFontUse& AUse, int32_t ASize) const {
    // Cell is the line height plus an eighth: ascent 900 and descent 200 at size 100 give h = 110
    // and a cell of 123.
    const int32_t h = ((AUse.Font->Ascent() + AUse.Font->Descent()) * ASize + 500) / 1000;
    return h + h / 8;
}

bool TPdfExp::MapCP(TFontUse& AUse, uint32_t ACodePoint, bool ARegister, int32_t& AGlyph) const {
    if (IsInvisible(ACodePoint)) return false;
    AGlyph = AUse.Font->Glyph(ACodePoint);
    // A missing glyph falls back to '?', recorded as '?'; if even that is missing, the character
    // is dropped.
    if (AGlyph == 0) {
        AGlyph = AUse.Font->Glyph('?');
        ACodePoint = '?';
        if (AGlyph == 0) return false;
    }
    uint32_t& entry = AUse.GlyphCP[size_t(AGlyph)];
    // Only the first code point registered for a glyph is kept; measuring passes false, so only
    // drawn text registers.
    if (ARegister && entry == 0) entry = ACodePoint;
    return true;
}

// Follows DrawTextU step for step, so measured width matches drawn width: pictured emoji clusters
// count one cell, other characters their advance.
int32_t TPdfExp::TextWidthOf(TFontUse& AUse, int32_t ASize, std::string_view AText) {
    const bool emoji = ZTTextHasEmojiBytes(AText);
    int64_t advances = 0;
    int64_t cells = 0;
    for (size_t p = 0; p < AText.size();) {
        if (emoji) {
            const int32_t len = ZTEmojiClusterLen(AText, int64_t(p) + 1);
            if (len > 0 && EmojiImage(AText.substr(p, size_t(len)))) {
                cells += EmojiCell(AUse, ASize);
                p += size_t(len);
                continue;
            }
        }
        int len = 1;
        const uint32_t cp = ZTCodePointAt(AText, int64_t(p) + 1, len);
        int32_t glyph = 0;
        if (MapCP(AUse, cp, false, glyph)) advances += AUse.Font->Advance(glyph);
        p += size_t(std::max(len, 1));
    }
    // Advances are summed in font units and scaled once, so rounding happens a single time.
    const int64_t width = (int64_t(ASize) * advances + 500) / 1000 + cells;
    return int32_t(std::min<int64_t>(width, INT32_MAX));
}

void TPdfExp::FlushGlyphs(TFontUse& AUse, int32_t ASize, int32_t& AX, int32_t ABaseline,
                          std::string& AHex, int64_t& AAdvance, TZTColor C) {
    // Writes the pending glyph codes as one text object at AX, then moves AX by their width and
    // clears the buffer; an empty buffer writes nothing.
    if (AHex.empty()) return;
    SetFill(C);
    std::string& out = FPage->Content;
    out += "BT /";
    out += AUse.ResName;
    out += ' ';
    PutPN(out, ASize);
    out += " Tf ";
    PutPN(out, PX(AX));
    out += ' ';
    PutPN(out, PY(ABaseline));
    out += " Td <";
    out += AHex;
    out += "> Tj ET\n";
    AX += int32_t((int64_t(ASize) * AAdvance + 500) / 1000);
    AHex.clear();
    AAdvance = 0;
}

void TPdfExp::DrawTextU(TFontUse& AUse, int32_t ASize, int32_t X, int32_t ABaseline,
                        std::string_view S, TZTColor C) {
    if (S.empty()) return;
    if (!AUse.Used) {
        // Resource names are handed out in order of first drawing, F1, F2 and so on.
        AUse.Used = true;
        AUse.ResName = "F" + std::to_string(++FFontCounter);
    }
    const bool emoji = ZTTextHasEmojiBytes(S);
    std::string hex;
    int64_t advance = 0;
    int32_t x = X;
    for (size_t p = 0; p < S.size();) {
        if (emoji) {
            const int32_t len = ZTEmojiClusterLen(S, int64_t(p) + 1);
            TImageUse* picture = len > 0 ? EmojiImage(S.substr(p, size_t(len))) : nullptr;
            if (picture) {
                // Pending glyphs are flushed first so x is already past them when the picture is
                // placed.
                FlushGlyphs(AUse, ASize, x, ABaseline, hex, advance, C);
                const int32_t cell = EmojiCell(AUse, ASize);
                const int32_t h =
                    ((AUse.Font->Ascent() + AUse.Font->Descent()) * ASize + 500) / 1000;
                // The picture is an h-by-h square centred in the cell, its top on the ascent line.
                DrawImageU(*picture, x + (cell - h) / 2, ABaseline - AscentOf(AUse, ASize), h, h);
                x += cell;
                p += size_t(len);
                continue;
            }
        }
        int len = 1;
        const uint32_t cp = ZTCodePointAt(S, int64_t(p) + 1, len);
        int32_t glyph = 0;
        if (MapCP(AUse, cp, true, glyph)) {
            PutHex4(hex, uint32_t(glyph));
            advance += AUse.Font->Advance(glyph);
        }
        p += size_t(std::max(len, 1));
    }
    FlushGlyphs(AUse, ASize, x, ABaseline, hex, advance, C);
}

// ---- Pictures ---------------------------------------------------------------------

bool TPdfExp::LoadImageBytes(const std::string& AUrl, std::string& ABytes) const {
    // When OnLoadImage is set it alone decides: failure, empty or oversized data means no image,
    // with no fall back to local files.
    if (FOptions.OnLoadImage) {
        std::string bytes;
        if (!FOptions.OnLoadImage(AUrl, bytes) || bytes.empty() ||
            int64_t(bytes.size()) > ZT_MAX_IMAGE_FILE_SIZE)
            return false;
        ABytes = std::move(bytes);
        return true;
    }
    return ZTReadLocalImage(FOptions.ImageBasePath, AUrl, ABytes);
}

TImageUse* TPdfExp::UseImage(const std::string& AUrl) {
    // The "U:" and "E:" prefixes keep image URLs and emoji clusters apart in FImages.
    const std::string key = "U:" + AUrl;
    auto it = FImages.find(key);
    if (it != FImages.end()) return it->second.get();
    std::unique_ptr<TImageUse> use;
    std::string bytes;
    if (LoadImageBytes(AUrl, bytes)) {
        if (auto image = ZTPdfDecodeImage(bytes)) {
            use = std::make_unique<TImageUse>();
            use->Image = std::move(image);
        }
    }
    // A failed load is cached as null too, so each missing image is tried once.
    return FImages.emplace(key, std::move(use)).first->second.get();
}

TImageUse* TPdfExp::EmojiImage(std::string_view ACluster) {
    std::string key = "E:";
    key += ACluster;
    auto it = FImages.find(key);
    if (it != FImages.end()) return it->second.get();
    std::unique_ptr<TImageUse> use;
    if (const auto png = ZTEmojiGfxGet(ZTEmojiFileName(ACluster))) {
        auto image = ZTPdfDecodeImage(*png);
        // A strip at least twice as wide as high is an animation: the font glyph serves.
        if (image && int64_t(image->Width) < 2 * int64_t(image->Height)) {
            use = std::make_unique<TImageUse>();
            use->Image = std::move(image);
        }
    }
    // Clusters without a usable picture are cached as null, so TextWidthOf and DrawTextU treat
    // them as text.
    return FImages.emplace(std::move(key), std::move(use)).first->second.get();
}

} // namespace ztpdf
