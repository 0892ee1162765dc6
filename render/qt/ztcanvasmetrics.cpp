/*
 * Measures text, ascents, descents, image sizes and field texts for layout, using Qt fonts built
 * by the style set and measured on a small bitmap whose resolution is the logical DPI. Select
 * turns a font request into a QFont and remembers only the last one, while MetricsOf, Ascent and
 * Descent keep one entry per request key. TextWidth puts two hash-indexed slot tables in front of
 * MeasureWidth, which may read long texts from the glyph cache's shaping. Reset empties every one
 * of these caches; SetBaseFont and SetLogicalDpi call it, and TextWidth clears the widths when the
 * emoji set's generation moves.
 */
#include "render/qt/ztcanvasmetrics.h"

#include <QFontMetricsF>
#include <cmath>
#include <cstring>
#include <new>

#include "render/qt/ztcanvas.h"
#include "render/qt/ztimagecache.h"
#include "render/ztemoji.h"

namespace {

QImage MeasuringBitmap(qreal ALogicalDpi) {
    QImage bitmap(8, 8, QImage::Format_ARGB32_Premultiplied);
    // Dots per metre from dots per inch: at 96 DPI, 96 / 0.0254 = 3779.5, rounded to 3780, so Qt
    // reads the bitmap as 96 DPI.
    const int dotsPerMeter = int(std::lround(ALogicalDpi / 0.0254));
    bitmap.setDotsPerMeterX(dotsPerMeter);
    bitmap.setDotsPerMeterY(dotsPerMeter);
    return bitmap;
}

// Role sits above the four flag bits: Role 2 with Bold and Link gives 2 << 4 | 8 | 1 = 41.
uint8_t SpecKey(const TZTFontSpec& AFont) {
    return uint8_t(AFont.Role << 4 | AFont.Bold << 3 | AFont.Italic << 2 | AFont.Mono << 1 |
                   AFont.Link);
}

} // namespace

TZTCanvasMetrics::TZTCanvasMetrics(const TZTStyles& AStyles, const QFont& ABaseFont,
                                   TZTImageCache* AImages, qreal ALogicalDpi)
    : FStyles(AStyles), FImages(AImages), FLogicalDpi(ALogicalDpi > 0 ? ALogicalDpi : 96),
      FBitmap(MeasuringBitmap(FLogicalDpi)) {
    // Done before any font is made here, so colours and installed fonts resolve through Qt.
    ZTInstallQtPlatform();
    // Sets the ascent and descent tables to -1 (not measured) and allocates the width tables,
    // which every later measurement reads.
    Reset();
    FBaseFont = ZTFontOf(ABaseFont, clDefault, FLogicalDpi);
}

void TZTCanvasMetrics::ClearWidths() const {
    // Zeroed memory is a table of empty slots; the pages of the large one are touched
    // only as texts land on them.
    FRecent.reset(static_cast<TWidthSlot*>(std::calloc(RecentSlots, sizeof(TWidthSlot))));
    FWidths.reset(static_cast<TWidthSlot*>(std::calloc(WidthSlots, sizeof(TWidthSlot))));
    // The unique pointers have already released the old tables, so a failed allocation leaves
    // nothing behind.
    if (!FRecent || !FWidths) throw std::bad_alloc();
}

void TZTCanvasMetrics::Reset() {
    FSelected = false;
    ClearWidths();
    FGlyphs.Clear();
    for (auto& metrics : FMetrics) metrics.reset();
    FAscents.fill(-1);
    FDescents.fill(-1);
}

void TZTCanvasMetrics::SetBaseFont(const QFont& AFont) {
    FBaseFont = ZTFontOf(AFont, clDefault, FLogicalDpi);
    Reset();
}

void TZTCanvasMetrics::SetLogicalDpi(qreal AValue) {
    // Zero, negative or unchanged values leave every cache as it is.
    if (AValue <= 0 || AValue == FLogicalDpi) return;
    FLogicalDpi = AValue;
    FBitmap = MeasuringBitmap(AValue);
    // The base font follows the new resolution, rounded: 119.6 gives 120.
    FBaseFont.PixelsPerInch = int32_t(std::lround(AValue));
    Reset();
}

const QFont& TZTCanvasMetrics::Select(const TZTFontSpec& AFont) const {
    // Only the last request is kept, so the returned reference changes when another request is
    // selected.
    if (FSelected && FSpec == AFont) return FFont;
    TZTFont font;
    FStyles.ApplyFont(font, AFont, FBaseFont);
    FFont = ZTQFont(font);
    FSpec = AFont;
    FSelected = true;
    return FFont;
}

const QFontMetricsF& TZTCanvasMetrics::MetricsOf(const TZTFontSpec& AFont) const {
    std::optional<QFontMetricsF>& metrics = FMetrics[SpecKey(AFont) % SpecSlots];
    // Built once per key from the selected font on the measuring bitmap, so point sizes are
    // measured at FLogicalDpi.
    if (!metrics) metrics.emplace(Select(AFont), &FBitmap);
    return *metrics;
}

int32_t TZTCanvasMetrics::MeasureWidth(std::string_view AText, const TZTFontSpec& AFont) const {
    if (AText.empty()) return 0;
    // Texts with emoji are summed cell by cell by the emoji set, never shaped here.
    if (FImages && ZTTextHasEmojiBytes(AText))
        return FImages->Emoji().Measure(Select(AFont), &FBitmap, AText);
    // A long text is mostly a line's worth of words about to be drawn: measured from
    // the shaping that will draw it (its width to the last bit, as horizontalAdvance).
    if (FShapesForPaint && AText.size() > MaxCachedText)
        if (const std::optional<qreal> width = ShapedCaretX(AText, -1, AFont))
            return int32_t(std::lround(*width));
    // Short texts, or any text while shaping for paint is off, take Qt's advance, rounded.
    const QString text = QString::fromUtf8(AText.data(), qsizetype(AText.size()));
    return int32_t(std::lround(MetricsOf(AFont).horizontalAdvance(text)));
}

// A count of -1, as MeasureWidth passes it, asks for the whole text.
std::optional<qreal> TZTCanvasMetrics::ShapedCaretX(std::string_view AText, int32_t ACount,
                                                    const TZTFontSpec& AFont) const {
    // The direction the editor's painter has, so that its shaping is the one read.
    const int32_t font = FGlyphs.FontId(Select(AFont), &FBitmap, Qt::LayoutDirectionAuto);
    return FGlyphs.CaretX(font, &FBitmap, AText, ACount);
}

int32_t TZTCanvasMetrics::TextWidth(std::string_view AText, const TZTFontSpec& AFont) const {
    // Checked before any lookup, so no width measured under an older emoji set is returned.
    if (FImages && FImages->Emoji().Generation() != FEmojiGeneration) {
        ClearWidths();
        FEmojiGeneration = FImages->Emoji().Generation();
    }
    // The key is one request byte plus the text, so at most 32 + 1 = 33 bytes, the size of a
    // slot's Text.
    if (AText.size() > MaxCachedText) return MeasureWidth(AText, AFont);
    // The request byte in front gives the same word in two fonts two different keys.
    FKey.assign(1, char(SpecKey(AFont)));
    FKey.append(AText);
    const size_t hash = std::hash<std::string>{}(FKey);
    // An empty slot has Length 0 and never matches, since every key is at least one byte long.
    const auto holds = [&](const TWidthSlot& ASlot) {
        return ASlot.Hash == hash && ASlot.Length == FKey.size() &&
               std::memcmp(ASlot.Text, FKey.data(), FKey.size()) == 0;
    };
    const auto put = [&](TWidthSlot& ASlot, int32_t AWidth) {
        ASlot.Hash = hash;
        ASlot.Length = uint8_t(FKey.size());
        std::memcpy(ASlot.Text, FKey.data(), FKey.size());
        ASlot.Width = AWidth;
    };
    // The recent table is tried first; on a miss the large table answers, or is overwritten with a
    // fresh measurement, and the recent slot then copies that width, dropping whatever text it
    // held.
    TWidthSlot& recent = FRecent[hash % RecentSlots];
    if (holds(recent)) return recent.Width;
    TWidthSlot& kept = FWidths[hash % WidthSlots];
    if (!holds(kept)) put(kept, MeasureWidth(AText, AFont));
    put(recent, kept.Width);
    return kept.Width;
}

int32_t TZTCanvasMetrics::PrefixWidth(std::string_view AText, int32_t ACount,
                                      const TZTFontSpec& AFont) const {
    // Zero or negative counts take no width.
    if (ACount <= 0) return 0;
    // Emoji are pictures the painter places itself, not glyphs of the shaped text.
    if (!(FImages && ZTTextHasEmojiBytes(AText)))
        if (const std::optional<qreal> x = ShapedCaretX(AText, ACount, AFont))
            return int32_t(std::lround(*x));
    // Used for texts with emoji, or when shaping gives no position.
    return TZTMetrics::PrefixWidth(AText, ACount, AFont);
}

int32_t TZTCanvasMetrics::Ascent(const TZTFontSpec& AFont) const {
    int32_t& ascent = FAscents[SpecKey(AFont) % SpecSlots];
    // A negative value marks a key whose ascent is not measured yet.
    if (ascent < 0) {
        ascent = int32_t(std::lround(MetricsOf(AFont).ascent()));
        // A font reporting no ascent gets four fifths of its text height: height 20 gives 16.
        if (ascent <= 0) ascent = ZTTextHeight(Select(AFont), &FBitmap) * 4 / 5;
    }
    return ascent;
}

int32_t TZTCanvasMetrics::Descent(const TZTFontSpec& AFont) const {
    int32_t& descent = FDescents[SpecKey(AFont) % SpecSlots];
    if (descent < 0) {
        descent = int32_t(std::lround(MetricsOf(AFont).descent()));
        if (descent <= 0)
            descent = std::max(0, ZTTextHeight(Select(AFont), &FBitmap) - Ascent(AFont));
    }
    return descent;
}

bool TZTCanvasMetrics::ImageSize(const std::string& AUrl, int32_t& AWidth, int32_t& AHeight) const {
    // Zero sizes are returned with false when no image cache or no picture exists; true needs both
    // sides positive.
    AWidth = 0;
    AHeight = 0;
    const QImage* picture = FImages ? FImages->Get(AUrl) : nullptr;
    if (!picture) return false;
    AWidth = picture->width();
    AHeight = picture->height();
    return AWidth > 0 && AHeight > 0;
}

std::string TZTCanvasMetrics::FieldText(const std::string& AName, bool& AResolved) const {
    std::string value;
    // The OnResolve handler goes first, then the built-in fields; an unresolved name comes back in
    // braces, so "Title" shows as "{{Title}}".
    AResolved = (OnResolve && OnResolve(AName, value)) || ZTBuiltinField(AName, value);
    return AResolved ? value : "{{" + AName + "}}";
}
