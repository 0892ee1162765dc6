/*
 * Connects the component's colours, fonts and rectangles to Qt painting. Free functions convert
 * colours and fonts in both directions and measure text, and ZTInstallQtPlatform registers palette
 * colours and the installed font list once. TZTCanvas wraps a QPainter: SetFont keeps a converted
 * QFont, and each drawing method turns a toolkit rectangle, whose right and bottom are exclusive,
 * into the Qt pixels it covers. The shape and image methods, TextRect and the slanted or thick
 * lines save and restore painter state around their work. TextOut leaves its pen and any font it
 * sets on the painter.
 */
#include "render/qt/ztcanvas.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPalette>

#include "render/qt/ztglyphcache.h"
#include <array>
#include <cmath>
#include <cstdlib>

namespace {

QString ToQString(std::string_view AText) {
    // The length is passed explicitly, so the view need not be null-terminated.
    return QString::fromUtf8(AText.data(), qsizetype(AText.size()));
}

// The installed family that stands in for a font missing here, by kind.
QString FallbackFamily(const QString& AFamily) {
    struct TFallback {
        const char* Name;
        const char* Family;
    };
    static constexpr std::array<TFallback, 14> Fallbacks{{
        {"Arial", "Liberation Sans"},
        {"Helvetica", "Liberation Sans"},
        {"Segoe UI", "Liberation Sans"},
        {"Tahoma", "Liberation Sans"},
        {"Verdana", "Liberation Sans"},
        {"Calibri", "Liberation Sans"},
        {"MS Sans Serif", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
        {"Consolas", "Liberation Mono"},
        {"Lucida Console", "Liberation Mono"},
        {"monospace", "Liberation Mono"},
        {"Segoe UI Emoji", "Noto Color Emoji"},
        {"default", "Liberation Sans"},
    }};
    // Names are matched case-insensitively and in full, and the first match wins. A name missing
    // from the table is returned unchanged.
    for (const TFallback& f : Fallbacks)
        if (AFamily.compare(QLatin1String(f.Name), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(f.Family);
    return AFamily;
}

// The Qt rectangle of the pixels a toolkit rectangle covers.
QRect CoveredPixels(const QRect& AToolkitRect) {
    // Right and bottom count as exclusive edges. For example, left 2 and right 5 give a width of
    // 3, which covers pixels 2, 3 and 4. A rectangle whose right is not past its left comes out
    // empty, and callers use this to skip drawing.
    return QRect(AToolkitRect.topLeft(), QSize(AToolkitRect.right() - AToolkitRect.left(),
                                               AToolkitRect.bottom() - AToolkitRect.top()));
}

// The path through the pixel centres of a toolkit rectangle's outermost rows and
// columns, where a 1 pixel outline of it runs.
QRectF OutlinePath(const QRect& AToolkitRect) {
    const QRect covered = CoveredPixels(AToolkitRect);
    // Covered pixels 2 to 4 give x 2.5 with width 2, so a 1 pixel pen strokes pixels 2 and 4 and
    // stays inside the rectangle.
    return QRectF(covered.left() + 0.5, covered.top() + 0.5, covered.width() - 1,
                  covered.height() - 1);
}

QString InstalledFamily(const QString& AFamily) {
    // The family list is read once, on the first call. The fallback is used only if it is itself
    // installed; otherwise the requested name is returned.
    static const QStringList families = QFontDatabase::families();
    if (AFamily.isEmpty() || families.contains(AFamily, Qt::CaseInsensitive)) return AFamily;
    const QString fallback = FallbackFamily(AFamily);
    return families.contains(fallback, Qt::CaseInsensitive) ? fallback : AFamily;
}

// Qt's palette for the system colours the component uses; others read as black.
TZTColor PaletteColor(TZTColor AColor) {
    // The palette is read on every call, so a changed palette takes effect at once.
    const QPalette palette = QApplication::palette();
    QColor c;
    switch (AColor) {
    case clWindow:
        c = palette.color(QPalette::Base);
        break;
    case clDefault:
    case clWindowText:
        c = palette.color(QPalette::Text);
        break;
    case clGrayText: {
        // Readable grey text, as the placeholder colour laid over the base: Qt's
        // disabled text is far lighter than the grey text of other desktops.
        const QColor text = palette.color(QPalette::Text);
        const QColor base = palette.color(QPalette::Base);
        const int a = palette.color(QPalette::PlaceholderText).alpha();
        // The placeholder alpha weights text against base. For example, with a=128, text 0 and
        // base 255, the result is (0*128 + 255*127)/255 = 127.
        auto mix = [a](int AText, int ABase) { return (AText * a + ABase * (255 - a)) / 255; };
        c = QColor(mix(text.red(), base.red()), mix(text.green(), base.green()),
                   mix(text.blue(), base.blue()));
        break;
    }
    case clHighlight:
        c = palette.color(QPalette::Highlight);
        break;
    case clHighlightText:
        c = palette.color(QPalette::HighlightedText);
        break;
    case clBtnFace:
        c = palette.color(QPalette::Button);
        break;
    case clBtnText:
        c = palette.color(QPalette::ButtonText);
        break;
    case clBtnShadow:
        c = palette.color(QPalette::Mid);
        break;
    case clBtnHighlight:
        c = palette.color(QPalette::Light);
        break;
    case clWindowFrame:
        c = palette.color(QPalette::Dark);
        break;
    default:
        c = Qt::black;
        break;
    }
    return ZTColorOf(c);
}

} // namespace

TZTColor ZTColorOf(const QColor& AColor) {
    // Alpha is dropped.
    return ZTRGB(uint8_t(AColor.red()), uint8_t(AColor.green()), uint8_t(AColor.blue()));
}

QColor ZTQColor(TZTColor AColor) {
    // The colour is resolved to plain RGB first and then split into channels.
    const TZTColor rgb = ZTColorToRGB(AColor);
    return QColor(ZTRed(rgb), ZTGreen(rgb), ZTBlue(rgb));
}

QFont ZTQFont(const TZTFont& AFont) {
    QFont font;
    const QString family = InstalledFamily(QString::fromStdString(AFont.Name));
    if (!family.isEmpty()) font.setFamilies({family});
    if (family.contains(QLatin1String("Mono"), Qt::CaseInsensitive))
        font.setStyleHint(QFont::Monospace);
    // A point size wins over a pixel height, and the height's sign is dropped. With neither set,
    // QFont's default size stays.
    if (AFont.Size > 0)
        font.setPointSize(AFont.Size);
    else if (AFont.Height != 0)
        font.setPixelSize(std::abs(AFont.Height));
    font.setBold(AFont.Style.Has(fsBold));
    font.setItalic(AFont.Style.Has(fsItalic));
    font.setUnderline(AFont.Style.Has(fsUnderline));
    font.setStrikeOut(AFont.Style.Has(fsStrikeOut));
    return font;
}

TZTFont ZTFontOf(const QFont& AFont, TZTColor AColor, qreal ALogicalDpi) {
    TZTFont font;
    font.Name = AFont.family().toStdString();
    // Qt reports -1 for the size unit the font was not set in; it is stored as 0.
    font.Size = AFont.pointSize() > 0 ? AFont.pointSize() : 0;
    font.Height = AFont.pixelSize() > 0 ? AFont.pixelSize() : 0;
    font.PixelsPerInch = int32_t(std::lround(ALogicalDpi));
    if (AFont.bold()) font.Style.Include(fsBold);
    if (AFont.italic()) font.Style.Include(fsItalic);
    if (AFont.underline()) font.Style.Include(fsUnderline);
    if (AFont.strikeOut()) font.Style.Include(fsStrikeOut);
    font.Color = AColor;
    return font;
}

void ZTInstallQtPlatform() {
    static bool installed = false;
    // Later calls do nothing. The font list provider asks QFontDatabase on every call, unlike the
    // cached list in InstalledFamily.
    if (installed) return;
    installed = true;
    ZTSetColorResolver(PaletteColor);
    ZTSetFontListProvider([] {
        std::vector<std::string> names;
        for (const QString& family : QFontDatabase::families())
            names.push_back(family.toStdString());
        return names;
    });
}

int32_t ZTTextAscent(const QFont& AFont, const QPaintDevice* ADevice) {
    return int32_t(std::lround(QFontMetricsF(AFont, ADevice).ascent()));
}

int32_t ZTTextHeight(const QFont& AFont, const QPaintDevice* ADevice) {
    const QFontMetricsF metrics(AFont, ADevice);
    // Ascent and descent are rounded separately, to match the rounded ascent TextOut puts above
    // the baseline. For example, 11.5 and 3.5 give 12 + 4 = 16, not 15.
    return int32_t(std::lround(metrics.ascent()) + std::lround(metrics.descent()));
}

int32_t ZTTextWidth(const QFont& AFont, const QPaintDevice* ADevice, std::string_view AText) {
    // Empty text returns 0 without building font metrics.
    if (AText.empty()) return 0;
    return int32_t(std::lround(QFontMetricsF(AFont, ADevice).horizontalAdvance(ToQString(AText))));
}

TZTCanvas::TZTCanvas(QPainter& APainter, TZTGlyphCache* AGlyphs)
    : FPainter(APainter), FGlyphs(AGlyphs), FFont(APainter.font()) {}

void TZTCanvas::SetFont(const TZTFont& AFont) {
    // Text comes in runs of one font; the family lookup is worth skipping.
    const bool same = FFontFrom && FFontFrom->Name == AFont.Name && FFontFrom->Size == AFont.Size &&
                      FFontFrom->Height == AFont.Height && FFontFrom->Style == AFont.Style;
    if (!same) {
        FFontFrom = AFont;
        FFont = ZTQFont(AFont);
    }
    FFontColor = AFont.Color;
}

void TZTCanvas::SetFont(const QFont& AFont, TZTColor AColor) {
    // Clearing FFontFrom makes the next SetFont with a TZTFont convert again.
    FFontFrom.reset();
    FFont = AFont;
    FFontColor = AColor;
}

void TZTCanvas::FillRect(const QRect& AToolkitRect, TZTColor AColor) {
    const QRect r = CoveredPixels(AToolkitRect);
    if (!r.isEmpty()) FPainter.fillRect(r, ZTQColor(AColor));
}

void TZTCanvas::FrameRect(const QRect& AToolkitRect, TZTColor AColor, int AWidth) {
    const int l = AToolkitRect.left(), t = AToolkitRect.top();
    const int r = AToolkitRect.right(), b = AToolkitRect.bottom();
    // The four bands are AWidth thick and clipped to the rectangle, so they overlap at the
    // corners. A width of half the rectangle or more fills it completely.
    if (r <= l || b <= t || AWidth < 1) return;
    FillRect(ZTToolkitRect(l, t, r, std::min(b, t + AWidth)), AColor);
    FillRect(ZTToolkitRect(l, std::max(t, b - AWidth), r, b), AColor);
    FillRect(ZTToolkitRect(l, t, std::min(r, l + AWidth), b), AColor);
    FillRect(ZTToolkitRect(std::max(l, r - AWidth), t, r, b), AColor);
}

void TZTCanvas::RoundRect(const QRect& AToolkitRect, int AEllipseW, int AEllipseH, TZTColor AFill,
                          TZTColor APen, Qt::PenStyle APenStyle) {
    if (CoveredPixels(AToolkitRect).isEmpty()) return;
    FPainter.save();
    // Antialiasing is off and the cosmetic pen stays 1 device pixel wide. The ellipse sizes are
    // halved into corner radii, and a zero size draws square corners.
    FPainter.setRenderHint(QPainter::Antialiasing, false);
    const QRectF outline = OutlinePath(AToolkitRect);
    QPen pen(ZTQColor(APen), 1, APenStyle);
    pen.setCosmetic(true);
    FPainter.setPen(pen);
    FPainter.setBrush(ZTQColor(AFill));
    if (AEllipseW > 0 && AEllipseH > 0)
        FPainter.drawRoundedRect(outline, AEllipseW / 2.0, AEllipseH / 2.0);
    else
        FPainter.drawRect(outline);
    FPainter.restore();
}

void TZTCanvas::Ellipse(const QRect& AToolkitRect, TZTColor APen, bool AFilled) {
    if (CoveredPixels(AToolkitRect).isEmpty()) return;
    FPainter.save();
    // The shape is antialiased and, when filled, filled with the pen colour.
    FPainter.setRenderHint(QPainter::Antialiasing, true);
    FPainter.setPen(QPen(ZTQColor(APen), 1));
    FPainter.setBrush(AFilled ? QBrush(ZTQColor(APen)) : QBrush(Qt::NoBrush));
    FPainter.drawEllipse(OutlinePath(AToolkitRect));
    FPainter.restore();
}

void TZTCanvas::Line(int X1, int Y1, int X2, int Y2, TZTColor AColor, int AWidth) {
    // A zero-length line draws nothing. Stepping the end point back makes it exclusive: for
    // example, (0,0) to (10,3) draws to (9,3).
    if (X1 == X2 && Y1 == Y2) return;
    // Qt draws the end point too: step it back by one pixel along the longer axis.
    const int dx = X2 - X1, dy = Y2 - Y1;
    int ex = X2, ey = Y2;
    if (std::abs(dx) >= std::abs(dy))
        ex -= dx > 0 ? 1 : -1;
    else
        ey -= dy > 0 ? 1 : -1;
    if (AWidth <= 1) {
        // A 1 pixel line along an axis is exactly a thin rectangle.
        if (dy == 0 || dx == 0) {
            // The +1 is needed because toolkit rectangles are exclusive. For example, (5,2) to
            // (5,8) steps back to y 7, and the rectangle (5,2,6,8) fills y 2 to 7.
            FillRect(ZTToolkitRect(std::min(X1, ex), std::min(Y1, ey), std::max(X1, ex) + 1,
                                   std::max(Y1, ey) + 1),
                     AColor);
            return;
        }
    }
    FPainter.save();
    FPainter.setRenderHint(QPainter::Antialiasing, false);
    FPainter.setPen(QPen(ZTQColor(AColor), AWidth, Qt::SolidLine, Qt::FlatCap));
    // The 0.5 offsets place the line on pixel centres, and FlatCap keeps the ends from extending
    // past them.
    FPainter.drawLine(QPointF(X1 + 0.5, Y1 + 0.5), QPointF(ex + 0.5, ey + 0.5));
    FPainter.restore();
}

void TZTCanvas::TextOut(int X, int Y, std::string_view AText) {
    if (AText.empty()) return;
    // Y is the top of the text, and the baseline lies one ascent below it.
    FPainter.setPen(ZTQColor(FFontColor));
    const QPaintDevice* device = FPainter.device();
    // The painter draws one underline or strike line through a decorated text's parts
    // in other fonts; glyph runs would each draw their own, so such text is not cached.
    if (FGlyphs && !FFont.underline() && !FFont.strikeOut() && !FFont.overline()) {
        // The cached font is looked up by QFont, device and layout direction.
        const int32_t font = FGlyphs->FontId(FFont, device, FPainter.layoutDirection());
        const QPointF baseline(X, Y + FGlyphs->Font(font).Ascent);
        for (const QGlyphRun& run : FGlyphs->Runs(font, device, AText))
            FPainter.drawGlyphRun(baseline, run);
        return;
    }
    FPainter.setFont(FFont);
    FPainter.drawText(QPointF(X, Y + ZTTextAscent(FFont, device)), ToQString(AText));
}

void TZTCanvas::TextRect(const QRect& AClip, int X, int Y, std::string_view AText) {
    const QRect clip = CoveredPixels(AClip);
    if (clip.isEmpty()) return;
    FPainter.save();
    // The clip is intersected with any clip already set, and it is restored afterwards.
    FPainter.setClipRect(clip, Qt::IntersectClip);
    TextOut(X, Y, AText);
    FPainter.restore();
}

int32_t TZTCanvas::TextWidth(std::string_view AText) const {
    return ZTTextWidth(FFont, FPainter.device(), AText);
}

int32_t TZTCanvas::TextHeight() const {
    return ZTTextHeight(FFont, FPainter.device());
}

void TZTCanvas::StretchDraw(const QRect& AToolkitRect, const QImage& AImage) {
    const QRect r = CoveredPixels(AToolkitRect);
    // A null image draws nothing, and scaling to the rectangle is smoothed.
    if (r.isEmpty() || AImage.isNull()) return;
    FPainter.save();
    FPainter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    FPainter.drawImage(r, AImage);
    FPainter.restore();
}
