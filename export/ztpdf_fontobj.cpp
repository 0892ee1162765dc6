// The five objects of an embedded font: Type0 font, CID font with the widths of the
// glyphs drawn, descriptor, the TrueType file, and the ToUnicode map.
#include "export/ztpdfwriter.h"

namespace ztpdf {
namespace {

// Indexed by face; each base name gets the "ZTPDFA+" subset tag.
constexpr std::array<std::string_view, ZT_PDF_FACE_COUNT> BaseNames = {
    "LiberationSans", "LiberationSans-Bold", "LiberationSans-Italic", "LiberationSans-BoldItalic",
    "LiberationMono"};
// Code-to-Unicode pairs per beginbfchar section; the CMap format allows at most 100.
constexpr size_t MapBlock = 100;

// 32 non-symbolic, 1 fixed pitch, 64 italic, 262144 force bold: bold italic gives 32 + 64 + 262144
// = 262240.
int32_t FontFlags(TZTPdfFace AFace) {
    int32_t flags = 32;
    if (AFace == pfMono) flags += 1;
    if (AFace == pfSansItalic || AFace == pfSansBoldItalic) flags += 64;
    if (AFace == pfSansBold || AFace == pfSansBoldItalic) flags += 262144;
    return flags;
}

// GlyphCP maps a glyph id to its code point, with 0 for glyphs not drawn; glyph 0 is skipped.
// Example: 250 used glyphs give sections of 100, 100 and 50.
std::string ToUnicodeMap(const std::vector<uint32_t>& AGlyphCP) {
    std::vector<std::pair<uint32_t, uint32_t>> used;
    for (size_t g = 1; g < AGlyphCP.size(); ++g)
        if (AGlyphCP[g] != 0) used.emplace_back(uint32_t(g), AGlyphCP[g]);
    std::string map = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    for (size_t i = 0; i < used.size(); i += MapBlock) {
        const size_t n = std::min(MapBlock, used.size() - i);
        map += std::to_string(n) + " beginbfchar\n";
        for (size_t k = i; k < i + n; ++k) {
            const auto [glyph, cp] = used[k];
            map += '<';
            PutHex4(map, glyph);
            map += "> <";
            PutUtf16Hex(map, cp);
            map += ">\n";
        }
        map += "endbfchar\n";
    }
    return map + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend";
}

} // namespace

// Objects n to n+4 in the order WriteFile reserved; with Identity-H and an identity CIDToGIDMap,
// content strings are glyph ids.
void TPdfExp::WriteFontObjects(const TFontUse& AUse) {
    const TZTPdfFont& font = *AUse.Font;
    const int32_t n = AUse.ObjNum;
    const std::string name = "ZTPDFA+" + std::string(BaseNames[AUse.Face]);
    PutObj(n, "<< /Type /Font /Subtype /Type0 /BaseFont /" + name +
                  " /Encoding /Identity-H /DescendantFonts [" + Ref(n + 1) + "] /ToUnicode " +
                  Ref(n + 4) + " >>");
    // Only drawn glyphs get a width, as "g [w]"; any other glyph falls back to /DW 1000.
    std::string widths;
    for (size_t g = 1; g < AUse.GlyphCP.size(); ++g)
        if (AUse.GlyphCP[g] != 0)
            widths += std::to_string(g) + " [" + std::to_string(font.Advance(int32_t(g))) + "] ";
    PutObj(n + 1, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name +
                      " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
                      " /FontDescriptor " +
                      Ref(n + 2) + " /DW 1000 /W [" + widths + "] /CIDToGIDMap /Identity >>");
    const bool italic = AUse.Face == pfSansItalic || AUse.Face == pfSansBoldItalic;
    PutObj(n + 2, "<< /Type /FontDescriptor /FontName /" + name + " /Flags " +
                      std::to_string(FontFlags(AUse.Face)) + " /FontBBox [" +
                      std::to_string(font.BBox(0)) + " " + std::to_string(font.BBox(1)) + " " +
                      std::to_string(font.BBox(2)) + " " + std::to_string(font.BBox(3)) +
                      "] /ItalicAngle " + (italic ? "-12" : "0") + " /Ascent " +
                      std::to_string(font.Ascent()) + " /Descent -" +
                      std::to_string(font.Descent()) + " /CapHeight " +
                      std::to_string(font.CapHeight()) + " /StemV 80 /FontFile2 " + Ref(n + 3) +
                      " >>");
    // Length1 is the uncompressed font size; the deflated bytes come ready from the font.
    const std::string length1 = "/Length1 " + std::to_string(font.Raw().size());
    if (FOptions.Compress)
        PutStreamData(n + 3, length1 + " /Filter /FlateDecode", font.GetZData());
    else
        PutStreamData(n + 3, length1, font.Raw());
    PutStream(n + 4, "", ToUnicodeMap(AUse.GlyphCP), true);
}

} // namespace ztpdf
