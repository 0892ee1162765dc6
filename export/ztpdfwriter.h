#pragma once
// The PDF writer's working state for one export; private to export/ztpdf*.cpp.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "export/ztpdf.h"
#include "export/ztpdfimage.h"
#include "render/ztlayout.h"

namespace ztpdf {

struct TFontUse {
    TZTPdfFace Face = pfSans;
    const TZTPdfFont* Font = nullptr;
    std::unique_ptr<TZTPdfFont> Owned; // a font read from the options' FontFiles
    bool Used = false;
    std::vector<uint32_t> GlyphCP; // per glyph: the first code point drawn with it, 0 = unused
    std::string ResName;
    int32_t ObjNum = 0;
};

struct TImageUse {
    std::unique_ptr<TZTPdfImage> Image;
    std::string ResName; // set when first drawn
    int32_t ObjNum = 0;
};

struct TLink {
    int32_t X1, Y1, X2, Y2; // PDF user space, units
    std::string Url;        // 7-bit
};

struct TPage {
    std::string Content;
    std::vector<TLink> Links;
    std::vector<int32_t> Widgets;
};

struct TWidget {
    int32_t Field;
    int32_t X1, Y1, X2, Y2;
    int32_t Size;
    int32_t Page;
};

struct TGapField {
    std::string Name;
    std::string Value;
    bool Required = false;
    std::vector<int32_t> Widgets;
};

// Numbers in units written as points with at most one decimal; colour channels 0..1.
void PutPN(std::string& AOut, int64_t AValue);
std::string PN(int64_t AValue);
std::string CN(uint8_t AChannel);
// "N 0 R": a reference to object N.
inline std::string Ref(int32_t N) {
    return std::to_string(N) + " 0 R";
}
// Four upper-case hex digits; a code point as one or two UTF-16 units in hex.
void PutHex4(std::string& AOut, uint32_t AValue);
void PutUtf16Hex(std::string& AOut, uint32_t ACodePoint);
// PDF strings: a literal with escapes, or UTF-16 hex when a byte is not 7-bit text.
std::string PdfLit(std::string_view S);
std::string PdfText(std::string_view S);
std::string Utf8ToWinAnsi(std::string_view S);

class TPdfExp;

// The layout's measurements on the embedded fonts and decoded pictures.
class TPdfMetrics : public TZTMetrics {
public:
    explicit TPdfMetrics(TPdfExp& AWriter) : FWriter(AWriter) {}
    int32_t TextWidth(std::string_view AText, const TZTFontSpec& AFont) const override;
    int32_t Ascent(const TZTFontSpec& AFont) const override;
    int32_t Descent(const TZTFontSpec& AFont) const override;
    bool ImageSize(const std::string& AUrl, int32_t& AWidth, int32_t& AHeight) const override;
    std::string FieldText(const std::string& AName, bool& AResolved) const override;
    int32_t GapMinWidth(const TZTFontSpec& AFont) const override;

private:
    TPdfExp& FWriter;
};

class TPdfExp {
public:
    TPdfExp(const TZTPdfOptions& AOptions, TZTPdfMode AMode);
    std::string Run(const TZTDocument& ADoc);

    // ---- Fonts and measuring (ztpdf_text.cpp) ----
    TFontUse& FontOf(const TZTFontSpec& ASpec);
    int32_t PtSize(const TZTFontSpec& ASpec) const;
    int32_t AscentOf(const TFontUse& AUse, int32_t ASize) const;
    int32_t DescentOf(const TFontUse& AUse, int32_t ASize) const;
    int32_t TextWidthOf(TFontUse& AUse, int32_t ASize, std::string_view AText);
    bool Resolve(const std::string& AName, std::string& AValue) const;
    TImageUse* UseImage(const std::string& AUrl);

private:
    friend class TPdfMetrics;

    TFontUse& UseFace(TZTPdfFace AFace);
    bool MapCP(TFontUse& AUse, uint32_t ACodePoint, bool ARegister, int32_t& AGlyph) const;
    int32_t EmojiCell(const TFontUse& AUse, int32_t ASize) const;
    TImageUse* EmojiImage(std::string_view ACluster);
    bool LoadImageBytes(const std::string& AUrl, std::string& ABytes) const;

    // ---- Drawing primitives (ztpdf_draw.cpp); x and y in content coordinates ----
    int64_t PY(int64_t AY) const { return FPageH - FMarginTop - AY; }
    int64_t PX(int64_t AX) const { return FMarginLeft + AX; }
    void SetFill(TZTColor AColor);
    void SetStroke(TZTColor AColor);
    void SetLineWidth(int32_t AWidth);
    void FillRectU(int32_t X, int32_t Y, int32_t W, int32_t H, TZTColor C);
    void StrokeRectU(int32_t X, int32_t Y, int32_t W, int32_t H, int32_t L, TZTColor C);
    void LineU(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t L, TZTColor C);
    void RoundRectU(int32_t X, int32_t Y, int32_t W, int32_t H, int32_t R, TZTColor C);
    void CircleU(int32_t CX, int32_t CY, int32_t D, bool AFill, TZTColor C);
    void DrawImageU(TImageUse& AImage, int32_t X, int32_t Y, int32_t W, int32_t H);
    void DrawTextU(TFontUse& AUse, int32_t ASize, int32_t X, int32_t ABaseline, std::string_view S,
                   TZTColor C);
    void FlushGlyphs(TFontUse& AUse, int32_t ASize, int32_t& AX, int32_t ABaseline,
                     std::string& AHex, int64_t& AAdvance, TZTColor C);

    // ---- Pagination and page content (ztpdf_place.cpp, ztpdf_frags.cpp) ----
    void NewPage();
    void PlaceBlock(int32_t AIndex);
    int32_t FirstUnitHeight(const TZTBlockLayout& B) const;
    void PlaceText(const TZTBlockLayout& B, int32_t AGap);
    void PlaceTable(const TZTBlockLayout& B, int32_t AGap);
    void DrawSlice(const TZTBlockLayout& B, int32_t Y0, int32_t Y1, int32_t AGap, bool AFirst,
                   bool ALast);
    void DrawTableSlice(const TZTBlockLayout& B, int32_t ARow0, int32_t ARow1, bool ARepeatHeader,
                        int32_t ATop);
    void DrawMarker(const TZTBlockLayout& B, int32_t AOriginY);
    void DrawLine(const TZTBlockLayout& B, const TZTContainer& C, const TZTLine& L, int32_t AX,
                  int32_t AY);
    void DrawTextFrag(const TZTFragment& F, int32_t AX, int32_t ATop, int32_t ABaseline,
                      const TZTLine& L);
    void DrawImageFrag(const TZTFragment& F, int32_t AX, int32_t ABaseline);
    void AddLink(int32_t X, int32_t Y, int32_t W, int32_t H, std::string_view AUrl);
    void AddWidget(const TZTBlockLayout& B, const TZTContainer& C, const TZTFragment& F, int32_t AX,
                   int32_t ABaseline);
    void DrawFooters();

    // ---- The file (ztpdf_file.cpp, ztpdf_fontobj.cpp, ztpdf_form.cpp) ----
    std::string WriteFile();
    void W(std::string_view S) { FOut += S; }
    void BeginObj(int32_t N);
    void EndObj() { W("endobj\n"); }
    void PutObj(int32_t N, std::string_view ABody);
    void PutStreamData(int32_t N, std::string_view ADict, std::string_view AData);
    void PutStream(int32_t N, std::string_view ADict, std::string_view AData, bool APack);
    void WriteFontObjects(const TFontUse& AUse);
    void WriteImageObjects(const TImageUse& AUse);
    void WriteFormObjects(const std::vector<int32_t>& APageNums, int32_t AFirstWidget,
                          int32_t AFirstParent);
    std::string CreationDate() const;

    TZTPdfOptions FOptions;
    TZTPdfMode FMode;
    TZTFieldResolver FResolver;
    std::unique_ptr<TZTDocument> FDoc;
    TPdfMetrics FMetrics;
    TZTLayout FLayout;
    std::array<std::unique_ptr<TFontUse>, ZT_PDF_FACE_COUNT> FFonts;
    int32_t FFontCounter = 0;
    std::map<std::string, std::unique_ptr<TImageUse>> FImages; // "U:" url or "E:" cluster
    int32_t FImageCounter = 0;
    std::vector<TPage> FPages;
    std::vector<TWidget> FWidgets;
    std::vector<TGapField> FFields;
    std::map<std::string, int32_t> FFieldIndex;
    int32_t FPageW = 0, FPageH = 0;
    int32_t FMarginLeft = 0, FMarginTop = 0, FMarginRight = 0, FMarginBottom = 0;
    int32_t FContentW = 0, FContentH = 0;
    int32_t FBaseSize = 110;
    int32_t FCurY = 0;
    bool FAtTop = true;
    TPage* FPage = nullptr;
    int64_t FLastFill = -1;
    int64_t FLastStroke = -1;
    int32_t FLastWidth = -1;
    std::string FOut;
    std::vector<int64_t> FOffsets;
    // Container indexes of a table's rows, made once per table.
    std::vector<std::vector<const TZTContainer*>> FRowCells;
};

} // namespace ztpdf
