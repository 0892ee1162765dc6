/*
 * Lays out emoji in UTF-8 text as cells: each cluster is drawn from a picture taken from the
 * built-in container or a folder of PNG files, possibly split into animation frames, or else as
 * text in the emoji font. Lookup and FontShapesAsOne cache their answers per cluster, failures
 * included. The setters clear these caches when the picture source or the font changes, and they
 * raise FGeneration so that outside width caches forget. Measure and Draw both split the text with
 * WalkClusters and size every cluster by CellWidth. DrawGlyph records where animated glyphs went
 * in FAnimated, which BeginPaint empties.
 */
#include "render/qt/ztemojiset.h"

#include <QCoreApplication>
#include <QFile>
#include <QGlyphRun>
#include <QTextLayout>
#include <chrono>

#include "model/zttext.h"
#include "render/qt/ztcanvas.h"
#include "render/ztemoji.h"
#include "render/ztemojigfx.h"

namespace {

constexpr const char* DefaultFontName = "Segoe UI Emoji";

int64_t SteadyMilliseconds() {
    using namespace std::chrono;
    // A steady clock, so animation frames do not jump when the wall clock is changed.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Splits a strip of square frames side by side; empty when it is no such strip or a
// frame cannot be made.
std::vector<QImage> SplitStrip(const QImage& AStrip) {
    const int64_t w = AStrip.width(), h = AStrip.height();
    // A strip needs at least two square frames, a width that is an exact multiple of the height,
    // and no more than MaxStripFrames: 360 x 72 gives 5 frames, while a single 72 x 72 square
    // stays a still picture.
    if (w < 2 * h || w % h != 0 || w / h > TZTEmojiSet::MaxStripFrames) return {};
    std::vector<QImage> frames;
    for (int64_t f = 0; f < w / h; ++f) {
        // Every frame is converted to premultiplied ARGB; any frame that fails drops the whole
        // strip.
        QImage frame = AStrip.copy(int(f * h), 0, int(h), int(h))
                           .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (frame.isNull()) return {};
        frames.push_back(std::move(frame));
    }
    return frames;
}

// Walks a text: AOnPlain gets each stretch without emoji, AOnCluster each cluster.
template <typename TPlain, typename TCluster>
void WalkClusters(std::string_view AText, TPlain AOnPlain, TCluster AOnCluster) {
    // Positions count from 1, so every substr takes p - 1.
    int64_t plainStart = 1;
    int64_t p = 1;
    const int64_t n = int64_t(AText.size());
    while (p <= n) {
        const int32_t len = ZTEmojiClusterLen(AText, p);
        if (len > 0) {
            if (p > plainStart)
                AOnPlain(AText.substr(size_t(plainStart - 1), size_t(p - plainStart)));
            AOnCluster(std::string(AText.substr(size_t(p - 1), size_t(len))));
            p += len;
            plainStart = p;
        } else {
            // Bytes outside clusters advance by their UTF-8 sequence length, at least one byte, so
            // the walk always moves forward.
            p += std::max(1, ZTUTF8SeqLen(uint8_t(AText[size_t(p - 1)])));
        }
    }
    // The text left after the last cluster: "hi", a 4-byte cluster, then "!" (7 bytes) ends with
    // plainStart = 7 and n + 1 = 8, so "!" is passed on its own.
    if (n + 1 > plainStart) AOnPlain(AText.substr(size_t(plainStart - 1)));
}

// Whether AFont alone, without falling back to other fonts, shapes the whole text
// into exactly one glyph it has.
bool ShapesAsOneGlyph(QFont AFont, const std::string& AText) {
    // Without merging, no fallback font can supply a glyph, and index 0, the font's missing glyph,
    // rejects the text.
    AFont.setStyleStrategy(QFont::NoFontMerging);
    QTextLayout layout(QString::fromStdString(AText), AFont);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    int glyphs = 0;
    for (const QGlyphRun& run : layout.glyphRuns())
        for (const quint32 index : run.glyphIndexes()) {
            if (index == 0) return false;
            ++glyphs;
        }
    // Glyphs are counted over all runs, so two runs of one glyph each also fail.
    return glyphs == 1;
}

} // namespace

TZTEmojiSet::TZTEmojiSet() : Clock(SteadyMilliseconds) {}

void TZTEmojiSet::SetPath(const std::string& AValue) {
    if (FPath == AValue) return;
    FPath = AValue;
    Clear();
}

void TZTEmojiSet::SetUseImages(bool AValue) {
    if (FUseImages == AValue) return;
    FUseImages = AValue;
    Clear();
}

void TZTEmojiSet::SetUseResource(bool AValue) {
    if (FUseResource == AValue) return;
    FUseResource = AValue;
    Clear();
}

std::string TZTEmojiSet::FontName() const {
    return FFontName.empty() ? DefaultFontName : FFontName;
}

void TZTEmojiSet::SetFontName(const std::string& AValue) {
    if (FFontName == AValue) return;
    FFontName = AValue;
    FFontShapes.clear();
    ++FGeneration; // the glyphs stay, but emoji drawn as text change their width
}

void TZTEmojiSet::Clear() {
    FGlyphs.clear();
    FFontShapes.clear();
    FAnimated.clear();
    ++FGeneration;
}

const TZTEmojiGlyph* TZTEmojiSet::Lookup(const std::string& ACluster) {
    if (!FUseImages) return nullptr;
    auto it = FGlyphs.find(ACluster);
    // A failed load is stored as a null entry, so a missing picture is looked for once until
    // Clear.
    if (it == FGlyphs.end()) it = FGlyphs.emplace(ACluster, LoadGlyph(ACluster)).first;
    return it->second.get();
}

bool TZTEmojiSet::CanDraw(const std::string& ACluster) {
    return Lookup(ACluster) || FontShapesAsOne(ACluster);
}

bool TZTEmojiSet::FontShapesAsOne(const std::string& ACluster) {
    auto it = FFontShapes.find(ACluster);
    if (it == FFontShapes.end())
        it = FFontShapes.emplace(ACluster, ShapesAsOneGlyph(EmojiFont(QFont()), ACluster)).first;
    return it->second;
}

QFont TZTEmojiSet::ClusterFont(const QFont& AFont, const std::string& ACluster) {
    QFont font = EmojiFont(AFont);
    // Qt picks a font per code point: a sequence the emoji font has as one picture
    // must be shaped by that font alone, or its parts come out side by side.
    if (FontShapesAsOne(ACluster)) font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

std::string TZTEmojiSet::ReadGlyphFile(const std::string& ACluster) const {
    QString folder = FPath.empty()
                         ? QCoreApplication::applicationDirPath() + QStringLiteral("/Emoji")
                         : QString::fromStdString(FPath);
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    QFile file(folder + QString::fromStdString(ZTEmojiFileName(ACluster)) + QStringLiteral(".png"));
    // Files over MaxGlyphFileSize are refused before reading; the read takes at most one byte
    // more, and the check is repeated in case the file grew after size() was read.
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxGlyphFileSize) return {};
    const QByteArray bytes = file.read(MaxGlyphFileSize + 1);
    if (bytes.size() > MaxGlyphFileSize) return {};
    return bytes.toStdString();
}

std::unique_ptr<TZTEmojiGlyph> TZTEmojiSet::LoadGlyph(const std::string& ACluster) const {
    std::optional<std::string> data;
    // The built-in container goes first when enabled; the folder is read when it gives nothing.
    if (FUseResource) data = ZTEmojiGfxGet(ZTEmojiFileName(ACluster));
    if (!data) data = ReadGlyphFile(ACluster);
    // ReadGlyphFile returns an empty string on every failure, so empty means no picture.
    if (data->empty()) return nullptr;
    QImage picture;
    if (!picture.loadFromData(reinterpret_cast<const uchar*>(data->data()), int(data->size()),
                              "PNG") ||
        picture.width() < 1 || picture.height() < 1)
        return nullptr;
    auto glyph = std::make_unique<TZTEmojiGlyph>();
    glyph->Frames = SplitStrip(picture);
    // A glyph holds either frames or a still picture, never both.
    if (glyph->Frames.empty()) glyph->Pic = std::move(picture);
    return glyph;
}

QFont TZTEmojiSet::EmojiFont(const QFont& AFont) const {
    TZTFont name;
    name.Name = FontName();
    QFont font = AFont;
    // Only the families change; size, weight and style stay those of AFont.
    font.setFamilies(ZTQFont(name).families());
    return font;
}

int32_t TZTEmojiSet::CellWidth(const QFont& AFont, const QPaintDevice* ADevice,
                               const std::string& ACluster) {
    const int32_t h = ZTTextHeight(AFont, ADevice);
    // Picture cells are an eighth wider than the text height: h = 16 gives 18; font emoji take
    // their drawn width, or h when that is below 1.
    if (Lookup(ACluster)) return h + h / 8;
    const int32_t w = ZTTextWidth(ClusterFont(AFont, ACluster), ADevice, ACluster);
    return w < 1 ? h : w;
}

int32_t TZTEmojiSet::Measure(const QFont& AFont, const QPaintDevice* ADevice,
                             std::string_view AText) {
    int64_t width = 0;
    WalkClusters(
        AText, [&](std::string_view APlain) { width += ZTTextWidth(AFont, ADevice, APlain); },
        [&](const std::string& ACluster) { width += CellWidth(AFont, ADevice, ACluster); });
    // Summed in 64 bits and capped at INT32_MAX.
    return int32_t(std::min<int64_t>(width, INT32_MAX));
}

void TZTEmojiSet::DrawGlyph(TZTCanvas& ACanvas, const TZTEmojiGlyph& AGlyph, const QRect& ASquare) {
    // Qt rectangle to toolkit rectangle: a square at left 10 and 16 wide gets right edge 26, so
    // the picture fills exactly the square.
    const QRect target =
        ZTToolkitRect(ASquare.left(), ASquare.top(), ASquare.left() + ASquare.width(),
                      ASquare.top() + ASquare.height());
    if (AGlyph.Frames.empty()) {
        ACanvas.StretchDraw(target, AGlyph.Pic);
        return;
    }
    // The raised value is stored, and it keeps the division below away from zero.
    if (FFrameMs < 10) FFrameMs = 10;
    // The frame follows the clock: 1000 ms at 80 ms per frame over 5 frames gives 12 % 5 = frame
    // 2.
    const int64_t frame = (Clock() / FFrameMs) % int64_t(AGlyph.Frames.size());
    ACanvas.StretchDraw(target, AGlyph.Frames[size_t(frame)]);
    FAnimated.push_back(ASquare);
}

void TZTEmojiSet::Draw(TZTCanvas& ACanvas, int X, int Y, std::string_view AText) {
    const QPaintDevice* device = ACanvas.Painter().device();
    // Pictures are squares of the text height, centred in their cell: w = 18 and h = 16 shift the
    // square right by 1.
    const int32_t h = ACanvas.TextHeight();
    int64_t x = X;
    WalkClusters(
        AText,
        [&](std::string_view APlain) {
            ACanvas.TextOut(int(x), Y, APlain);
            x += ACanvas.TextWidth(APlain);
        },
        [&](const std::string& ACluster) {
            const int32_t w = CellWidth(ACanvas.Font(), device, ACluster);
            if (const TZTEmojiGlyph* glyph = Lookup(ACluster)) {
                DrawGlyph(ACanvas, *glyph, QRect(int(x + (w - h) / 2), Y, h, h));
            } else {
                // A copy, since SetFont replaces the font that Font() refers to; it is restored
                // after the cluster so the following plain text keeps the caller's font.
                const QFont font = ACanvas.Font();
                ACanvas.SetFont(ClusterFont(font, ACluster), ACanvas.FontColor());
                ACanvas.TextOut(int(x), Y, ACluster);
                ACanvas.SetFont(font, ACanvas.FontColor());
            }
            // Both branches advance by the cell width, the same width that Measure adds for the
            // cluster.
            x += w;
        });
}
