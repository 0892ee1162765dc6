#pragma once
// Text and image measurement for the screen: Qt fonts chosen by the style set,
// measured at the widget's logical resolution, emoji measured through the image
// cache's emoji set. Widths of short texts (words) are cached per font and text;
// font metrics, ascent and descent per font request. The glyph runs painting draws
// live here too, so that whatever changes the fonts forgets them with the widths.
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <array>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/ztfields.h"
#include "render/qt/ztglyphcache.h"
#include "render/ztlayout.h"

class TZTImageCache;

class TZTCanvasMetrics : public TZTMetrics {
public:
    TZTCanvasMetrics(const TZTStyles& AStyles, const QFont& ABaseFont, TZTImageCache* AImages,
                     qreal ALogicalDpi = 96);

    // Forgets the selected font and every cached width; call it when the base font
    // or the style set changed.
    void Reset();
    void SetBaseFont(const QFont& AFont);
    qreal LogicalDpi() const { return FLogicalDpi; }
    void SetLogicalDpi(qreal AValue);
    // The Qt font of a font request (also selects it).
    const QFont& Select(const TZTFontSpec& AFont) const;
    // The measuring device: fonts in points are measured at its resolution.
    const QPaintDevice* Device() const { return &FBitmap; }

    int32_t TextWidth(std::string_view AText, const TZTFontSpec& AFont) const override;
    // Read from the text shaped whole, as it is drawn.
    int32_t PrefixWidth(std::string_view AText, int32_t ACount,
                        const TZTFontSpec& AFont) const override;
    int32_t Ascent(const TZTFontSpec& AFont) const override;
    int32_t Descent(const TZTFontSpec& AFont) const override;
    bool ImageSize(const std::string& AUrl, int32_t& AWidth, int32_t& AHeight) const override;
    std::string FieldText(const std::string& AName, bool& AResolved) const override;

    // The shaped texts of the screen's paint.
    TZTGlyphCache& Glyphs() const { return FGlyphs; }
    // Whether long texts are measured by the shaping that paints them, which is then
    // kept: right for what the view shows, wasted on laying out a whole document.
    bool ShapesForPaint() const { return FShapesForPaint; }
    void SetShapesForPaint(bool AValue) { FShapesForPaint = AValue; }

    TZTFieldResolver OnResolve;

private:
    int32_t MeasureWidth(std::string_view AText, const TZTFontSpec& AFont) const;
    // TZTGlyphCache::CaretX of the text in the font of the request.
    std::optional<qreal> ShapedCaretX(std::string_view AText, int32_t ACount,
                                      const TZTFontSpec& AFont) const;
    const QFontMetricsF& MetricsOf(const TZTFontSpec& AFont) const;

    // One slot for every font request (role, bold, italic, mono, link).
    static constexpr size_t SpecSlots = 128;
    // Texts up to this length are cached; words repeat, whole lines hardly ever.
    static constexpr size_t MaxCachedText = 32;
    // A width by the hash of its font request byte and text. Widths live in two tables
    // of such slots, indexed by the hash: a small one of the most recent, which stays in
    // the processor's cache, and a large one that a document's vocabulary fits. A slot
    // holds the last text that landed on it, so neither table ever allocates or frees
    // per text (freeing a map of a document's words at once stalled a key for 0.2 s).
    struct TWidthSlot {
        size_t Hash;
        uint8_t Length; // 0: empty slot
        char Text[MaxCachedText + 1];
        int32_t Width;
    };
    static constexpr size_t RecentSlots = 4096;
    static constexpr size_t WidthSlots = size_t(1) << 17;
    struct TFreeSlots {
        void operator()(TWidthSlot* ASlots) const { std::free(ASlots); }
    };
    using TSlots = std::unique_ptr<TWidthSlot[], TFreeSlots>;
    void ClearWidths() const;

    const TZTStyles& FStyles;
    TZTFont FBaseFont;
    TZTImageCache* FImages;
    qreal FLogicalDpi;
    QImage FBitmap;
    mutable bool FSelected = false;
    mutable TZTFontSpec FSpec;
    mutable QFont FFont;
    mutable std::array<std::optional<QFontMetricsF>, SpecSlots> FMetrics;
    mutable std::array<int32_t, SpecSlots> FAscents;
    mutable std::array<int32_t, SpecSlots> FDescents;
    mutable TSlots FRecent;
    mutable TSlots FWidths;
    mutable std::string FKey;
    mutable uint32_t FEmojiGeneration = 0;
    mutable TZTGlyphCache FGlyphs;
    bool FShapesForPaint = true;
};

// Measures without keeping shaped texts while it lives: for layout far from the view.
class TZTMeasureFar {
public:
    explicit TZTMeasureFar(TZTCanvasMetrics& AMetrics)
        : FMetrics(AMetrics), FBefore(AMetrics.ShapesForPaint()) {
        AMetrics.SetShapesForPaint(false);
    }
    ~TZTMeasureFar() { FMetrics.SetShapesForPaint(FBefore); }
    TZTMeasureFar(const TZTMeasureFar&) = delete;
    TZTMeasureFar& operator=(const TZTMeasureFar&) = delete;

private:
    TZTCanvasMetrics& FMetrics;
    const bool FBefore;
};
