#include "render/qt/ztglyphcache.h"

#include <QPaintDevice>
#include <QTextLayout>
#include <QTextOption>

#include "render/qt/ztcanvas.h"

namespace {

QList<QGlyphRun> Shape(const QFont& AFont, const QPaintDevice* ADevice,
                       Qt::LayoutDirection ADirection, std::string_view AText) {
    const QString text = QString::fromUtf8(AText.data(), qsizetype(AText.size()));
    QTextLayout layout(text, AFont, const_cast<QPaintDevice*>(ADevice));
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(ADirection);
    layout.setTextOption(option);
    // Without it the layout drops its glyphs at its end and shapes again for the runs.
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid()) return {};
    QList<QGlyphRun> runs = line.glyphRuns();
    // Baseline at y = 0, exactly: the painter adds the caller's baseline to it.
    const qreal baseline = line.ascent();
    for (QGlyphRun& run : runs) {
        QList<QPointF> positions = run.positions();
        for (QPointF& p : positions) p.ry() -= baseline;
        run.setPositions(positions);
    }
    return runs;
}

} // namespace

int32_t TZTGlyphCache::FontId(const QFont& AFont, const QPaintDevice* ADevice,
                              Qt::LayoutDirection ADirection) {
    const int dpi = ADevice->logicalDpiY();
    const auto matches = [&](size_t AIndex) {
        const TFontEntry& f = FFonts[AIndex];
        return f.Dpi == dpi && f.Direction == ADirection && f.Font == AFont;
    };
    // Text mostly comes in runs of one font: try the last one first.
    if (FLastFont < FFonts.size() && matches(FLastFont)) return int32_t(FLastFont);
    for (FLastFont = 0; FLastFont < FFonts.size(); ++FLastFont)
        if (matches(FLastFont)) return int32_t(FLastFont);
    if (FFonts.size() >= CMaxFonts) Clear();
    FFonts.push_back({AFont, dpi, ADirection, ZTTextAscent(AFont, ADevice)});
    FLastFont = FFonts.size() - 1;
    return int32_t(FLastFont);
}

const QList<QGlyphRun>& TZTGlyphCache::Runs(int32_t AFontId, const QPaintDevice* ADevice,
                                            std::string_view AText) {
    FKey.assign(reinterpret_cast<const char*>(&AFontId), sizeof AFontId);
    FKey.append(AText);
    if (const auto it = FCurrent.find(FKey); it != FCurrent.end()) return it->second;
    auto node = FPrevious.extract(FKey);
    if (FCurrent.size() >= CGeneration) {
        FPrevious = std::move(FCurrent);
        FCurrent.clear();
    }
    if (node) return FCurrent.insert(std::move(node)).position->second;
    const TFontEntry& font = Font(AFontId);
    return FCurrent.emplace(FKey, Shape(font.Font, ADevice, font.Direction, AText)).first->second;
}

void TZTGlyphCache::Clear() {
    FFonts.clear();
    FCurrent.clear();
    FPrevious.clear();
}
