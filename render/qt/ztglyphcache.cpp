#include "render/qt/ztglyphcache.h"

#include <QPaintDevice>
#include <QTextOption>

#include "render/qt/ztcanvas.h"

namespace {

// Whether positions in the shaped line are plain prefix widths: the text reads left to
// right and is one line of glyphs, without the tabs, separators and soft hyphens that
// the line layout places differently from a measured string.
bool PlainLeftToRight(const QString& AText) {
    for (qsizetype i = 0; i < AText.size(); ++i) {
        char32_t c = AText.at(i).unicode();
        if (c < 0x20 || c == 0x9C || c == 0xAD || c == 0x2028 || c == 0x2029) return false;
        // Right-to-left scripts start at U+0590.
        if (c < 0x0590) continue;
        if (QChar::isHighSurrogate(c) && i + 1 < AText.size() && AText.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(AText.at(i), AText.at(i + 1));
            ++i;
        }
        switch (QChar::direction(c)) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirAN:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirRLI:
        case QChar::DirFSI:
            return false;
        default:
            break;
        }
    }
    return true;
}

} // namespace

template <typename TValue> TValue* TZTGlyphCache::TRecent<TValue>::Find(const std::string& AKey) {
    const auto it = FIndex.find(AKey);
    if (it == FIndex.end()) return nullptr;
    FOrder.splice(FOrder.begin(), FOrder, it->second);
    return &it->second->second;
}

template <typename TValue>
TValue& TZTGlyphCache::TRecent<TValue>::Add(const std::string& AKey, TValue AValue) {
    if (FIndex.size() >= FMax) {
        FIndex.erase(FOrder.back().first);
        FOrder.pop_back();
    }
    FOrder.emplace_front(AKey, std::move(AValue));
    FIndex.emplace(FOrder.front().first, FOrder.begin());
    return FOrder.front().second;
}

template <typename TValue> void TZTGlyphCache::TRecent<TValue>::Clear() {
    FIndex.clear();
    FOrder.clear();
}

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

void TZTGlyphCache::SetKey(int32_t AFontId, std::string_view AText) {
    FKey.assign(reinterpret_cast<const char*>(&AFontId), sizeof AFontId);
    FKey.append(AText);
}

TZTGlyphCache::TShaped& TZTGlyphCache::Shaped(int32_t AFontId, const QPaintDevice* ADevice,
                                              std::string_view AText) {
    if (auto* kept = FShaped.Find(FKey)) return **kept;
    const TFontEntry& font = Font(AFontId);
    auto shaped = std::make_unique<TShaped>();
    QTextLayout& layout = shaped->Layout;
    layout.setText(QString::fromUtf8(AText.data(), qsizetype(AText.size())));
    // The device's resolution picks the font's size in pixels, as the painter's.
    layout.setFont(QFont(font.Font, ADevice));
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(font.Direction);
    layout.setTextOption(option);
    // Kept shaped: the runs and every caret position come from this one shaping.
    layout.setCacheEnabled(true);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    shaped->Plain = PlainLeftToRight(layout.text());
    return *FShaped.Add(FKey, std::move(shaped));
}

const QList<QGlyphRun>& TZTGlyphCache::Runs(int32_t AFontId, const QPaintDevice* ADevice,
                                            std::string_view AText) {
    SetKey(AFontId, AText);
    if (auto* kept = FRuns.Find(FKey)) return *kept;
    QList<QGlyphRun> runs;
    const QTextLine line = Shaped(AFontId, ADevice, AText).Layout.lineAt(0);
    if (line.isValid()) {
        runs = line.glyphRuns();
        // Baseline at y = 0, exactly: the painter adds the caller's baseline to it.
        const qreal baseline = line.ascent();
        for (QGlyphRun& run : runs) {
            QList<QPointF> positions = run.positions();
            for (QPointF& p : positions) p.ry() -= baseline;
            run.setPositions(positions);
        }
    }
    return FRuns.Add(FKey, std::move(runs));
}

std::optional<qreal> TZTGlyphCache::CaretX(int32_t AFontId, const QPaintDevice* ADevice,
                                           std::string_view AText, int32_t ACount) {
    SetKey(AFontId, AText);
    const TShaped& shaped = Shaped(AFontId, ADevice, AText);
    const QTextLine line = shaped.Layout.lineAt(0);
    if (!shaped.Plain || !line.isValid()) return std::nullopt;
    const QString& text = shaped.Layout.text();
    if (ACount < 0) return line.cursorToX(int(text.size()));
    // Characters count code points; the layout counts UTF-16 units.
    int index = 0;
    for (int32_t n = 0; n < ACount && index < text.size(); ++n)
        index += text.at(index).isHighSurrogate() && index + 1 < text.size() ? 2 : 1;
    return line.cursorToX(index);
}

void TZTGlyphCache::Clear() {
    FFonts.clear();
    FRuns.Clear();
    FShaped.Clear();
}
