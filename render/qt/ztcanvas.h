#pragma once
// The canvas adapter. The toolkit's rectangles exclude their right and bottom edges
// and its lines their end point; Qt's include them. Every drawing call of the painter
// and the control goes through TZTCanvas, which converts once.
//
// A "toolkit rectangle" here is a QRect built from its corner points,
// QRect(QPoint(Left, Top), QPoint(Right, Bottom)) (see ZTToolkitRect): its right()
// and bottom() are the first column and row outside it.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <optional>
#include <string_view>

#include "render/ztstyles.h"

class TZTGlyphCache;

// A colour as Qt takes it; system colours and clDefault resolve through the styles'
// colour resolver.
QColor ZTQColor(TZTColor AColor);
// The direct colour of a Qt colour (alpha dropped).
TZTColor ZTColorOf(const QColor& AColor);
// The Qt font of a toolkit font: name, point size (or pixel height), styles. Fonts
// that are not installed fall back to the Liberation families of the same kind.
QFont ZTQFont(const TZTFont& AFont);
// The toolkit font of a Qt font, for the style set's font rules; AColor is the
// control's font colour and ALogicalDpi the device resolution of a pixel-sized font.
TZTFont ZTFontOf(const QFont& AFont, TZTColor AColor, qreal ALogicalDpi = 96);
// The rectangle whose right and bottom edges are excluded, as the canvas takes it.
inline QRect ZTToolkitRect(int ALeft, int ATop, int ARight, int ABottom) {
    return QRect(QPoint(ALeft, ATop), QPoint(ARight, ABottom));
}
// Installs the Qt palette as colour resolver and Qt's font list as the installed
// fonts. Runs once; the canvas metrics call it, so the control need not.
void ZTInstallQtPlatform();

// The height of a line of text in a font, the toolkit's text height of "Hg":
// rounded ascent plus rounded descent, so it always equals Ascent + Descent.
int32_t ZTTextHeight(const QFont& AFont, const QPaintDevice* ADevice);
// The toolkit's text width: the advance of the text, rounded.
int32_t ZTTextWidth(const QFont& AFont, const QPaintDevice* ADevice, std::string_view AText);
// The rounded ascent of a font.
int32_t ZTTextAscent(const QFont& AFont, const QPaintDevice* ADevice);

class TZTCanvas {
public:
    // With AGlyphs, text is drawn from the glyph runs it keeps, shaped once per text.
    explicit TZTCanvas(QPainter& APainter, TZTGlyphCache* AGlyphs = nullptr);
    TZTCanvas(const TZTCanvas&) = delete;
    TZTCanvas& operator=(const TZTCanvas&) = delete;

    QPainter& Painter() { return FPainter; }

    // The text font and its colour; text is drawn transparently (clear brush).
    void SetFont(const TZTFont& AFont);
    void SetFont(const QFont& AFont, TZTColor AColor);
    const QFont& Font() const { return FFont; }
    TZTColor FontColor() const { return FFontColor; }

    void FillRect(const QRect& AToolkitRect, TZTColor AColor);
    // A frame of AWidth pixels inside the rectangle.
    void FrameRect(const QRect& AToolkitRect, TZTColor AColor, int AWidth = 1);
    // Filled and outlined with a 1 pixel pen inside the rectangle; the corners are
    // rounded by an ellipse of AEllipseW x AEllipseH (0 for square corners).
    void RoundRect(const QRect& AToolkitRect, int AEllipseW, int AEllipseH, TZTColor AFill,
                   TZTColor APen, Qt::PenStyle APenStyle = Qt::SolidLine);
    // An ellipse inside the rectangle, outlined in APen; filled when AFilled.
    void Ellipse(const QRect& AToolkitRect, TZTColor APen, bool AFilled);
    // A line from (X1, Y1) up to, not including, (X2, Y2).
    void Line(int X1, int Y1, int X2, int Y2, TZTColor AColor, int AWidth = 1);

    // Text in the current font with its top-left corner at (X, Y).
    void TextOut(int X, int Y, std::string_view AText);
    // The same, cut off outside the toolkit rectangle AClip.
    void TextRect(const QRect& AClip, int X, int Y, std::string_view AText);
    int32_t TextWidth(std::string_view AText) const;
    int32_t TextHeight() const;

    // The picture scaled into the toolkit rectangle.
    void StretchDraw(const QRect& AToolkitRect, const QImage& AImage);

private:
    QPainter& FPainter;
    TZTGlyphCache* FGlyphs;
    QFont FFont;
    // The font FFont was made from, when it was made from one.
    std::optional<TZTFont> FFontFrom;
    TZTColor FFontColor = 0;
};
