/*
 * Exports a document as PDF. TPdfExp::Run converts the millimetre options to units and checks the
 * room left for text. It clones the document and fills or resolves its fields in the clone, then
 * lays it out through TPdfMetrics, which takes every font and image measure back from the same
 * exporter. Run then places the blocks on pages, adds footers and assembles the whole file in
 * memory. ZTWritePdf copies the bytes to the stream only after Run has returned, so an exception
 * leaves the stream untouched. ZTDocumentHasGaps looks only at the runs of paragraph-like blocks
 * and of table cells.
 */
#include "export/ztpdf.h"

#include <algorithm>
#include <cmath>

#include "export/ztfilleddoc.h"
#include "export/ztpdfwriter.h"

namespace ztpdf {
namespace {

// Smallest content width or height accepted: 600 units are 60 points, about 21 mm.
constexpr int32_t MinContentSize = 600;
// Base size bounds in tenths of a point, so the font size is clamped to 6 to 40 points.
constexpr int32_t MinBaseSize = 60;
constexpr int32_t MaxBaseSize = 400;
constexpr int32_t LayoutScale = 750;

// 720 units per inch over 25.4 mm per inch, rounded: 210 mm gives 5952.76, so 5953; 297 mm gives
// 8419.
int32_t MmToUnits(double AMillimetres) {
    return int32_t(std::lround(AMillimetres * 720.0 / 25.4));
}

} // namespace

// The metrics hold a reference to this exporter, so layout measures come from the fonts and images
// the writer will embed; the resolver adds the built-in fields to the host's callback.
TPdfExp::TPdfExp(const TZTPdfOptions& AOptions, TZTPdfMode AMode)
    : FOptions(AOptions), FMode(AMode),
      FResolver(ZTFieldResolverWithBuiltins(AOptions.OnResolveField)), FMetrics(*this) {}

bool TPdfExp::Resolve(const std::string& AName, std::string& AValue) const {
    return FResolver(AName, AValue);
}

std::string TPdfExp::Run(const TZTDocument& ADoc) {
    FPageW = MmToUnits(FOptions.PageWidth);
    FPageH = MmToUnits(FOptions.PageHeight);
    FMarginLeft = MmToUnits(FOptions.MarginLeft);
    FMarginTop = MmToUnits(FOptions.MarginTop);
    FMarginRight = MmToUnits(FOptions.MarginRight);
    FMarginBottom = MmToUnits(FOptions.MarginBottom);
    // With the defaults: 5953 - 850 - 567 = 4536 units wide and 8419 - 567 - 567 = 7285 high.
    FContentW = FPageW - FMarginLeft - FMarginRight;
    FContentH = FPageH - FMarginTop - FMarginBottom;
    // Thrown before any layout or output is made.
    if (FContentW < MinContentSize || FContentH < MinContentSize)
        throw EZTPdfError("Die Seitenränder lassen keinen Platz für Text");
    // FontSize 11 gives 110; 0.4 would give 4 and is raised to 60.
    FBaseSize =
        int32_t(std::clamp<long>(std::lround(FOptions.FontSize * 10), MinBaseSize, MaxBaseSize));

    // Fields are filled into a clone, which leaves the caller's document unchanged.
    FDoc = ZTCloneDocument(ADoc);
    const TZTFieldResolver resolve = [this](const std::string& N, std::string& V) {
        return Resolve(N, V);
    };
    if (FMode == pmFlat)
        ZTFlattenFields(*FDoc, resolve, ZT_GAP_BLANK);
    else
        ZTResolveFields(*FDoc, resolve);

    // Margin is 0 because the page margins are already taken off FContentW, the width the layout
    // is built for.
    TZTLayoutParams params = ZTDefaultLayoutParams(LayoutScale);
    params.Margin = 0;
    params.ImageScale = LayoutScale;
    FLayout.SetMetrics(&FMetrics);
    FLayout.SetParams(params);
    FLayout.SetOutlineNumbers(FOptions.OutlineNumbers);
    FLayout.SetParagraphAlign(FOptions.ParagraphAlign);
    FLayout.SetDecimalAlign(FOptions.DecimalAlign);
    FLayout.SetDecimalChar(FOptions.DecimalSeparator);
    FLayout.Build(FDoc.get(), FContentW);

    // A page must exist before the first block is placed; footers come last because they need the
    // final page count.
    NewPage();
    for (int32_t i = 0; i < FLayout.Count(); ++i) PlaceBlock(i);
    if (FOptions.PageNumbers) DrawFooters();
    return WriteFile();
}

// ---- Metrics --------------------------------------------------------------------

int32_t TPdfMetrics::TextWidth(std::string_view AText, const TZTFontSpec& AFont) const {
    return FWriter.TextWidthOf(FWriter.FontOf(AFont), FWriter.PtSize(AFont), AText);
}

int32_t TPdfMetrics::Ascent(const TZTFontSpec& AFont) const {
    return FWriter.AscentOf(FWriter.FontOf(AFont), FWriter.PtSize(AFont));
}

int32_t TPdfMetrics::Descent(const TZTFontSpec& AFont) const {
    return FWriter.DescentOf(FWriter.FontOf(AFont), FWriter.PtSize(AFont));
}

bool TPdfMetrics::ImageSize(const std::string& AUrl, int32_t& AWidth, int32_t& AHeight) const {
    const TImageUse* use = FWriter.UseImage(AUrl);
    AWidth = use ? use->Image->Width : 0;
    AHeight = use ? use->Image->Height : 0;
    return use != nullptr;
}

// An unresolved field is measured and shown as "{{name}}".
std::string TPdfMetrics::FieldText(const std::string& AName, bool& AResolved) const {
    std::string value;
    AResolved = FWriter.Resolve(AName, value);
    return AResolved ? value : "{{" + AName + "}}";
}

// A gap is at least as wide as twenty zeros in its font.
int32_t TPdfMetrics::GapMinWidth(const TZTFontSpec& AFont) const {
    return TextWidth(std::string(20, '0'), AFont);
}

} // namespace ztpdf

TZTPdfOptions ZTPdfDefaultOptions() {
    return TZTPdfOptions();
}

void ZTWritePdf(const TZTDocument& ADoc, std::ostream& AStream, const TZTPdfOptions& AOptions,
                TZTPdfMode AMode) {
    const std::string file = ztpdf::TPdfExp(AOptions, AMode).Run(ADoc);
    AStream.write(file.data(), std::streamsize(file.size()));
}

// Only blocks with runs and the cells of table rows are searched; the first gap found ends the
// search.
bool ZTDocumentHasGaps(const TZTDocument& ADoc) {
    const auto hasGap = [](const TZTRunList& ARuns) {
        for (const auto& run : ARuns)
            if (run->Kind == mrGap) return true;
        return false;
    };
    for (int32_t i = 0; i < ADoc.Count(); ++i) {
        const TZTBlock& b = ADoc.Blocks(i);
        if (b.HasRuns() && hasGap(b.Runs)) return true;
        for (const auto& row : b.Rows)
            for (const auto& cell : row->Cells)
                if (hasGap(cell->Runs)) return true;
    }
    return false;
}
