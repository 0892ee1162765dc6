#pragma once
// Measures and draws text with emoji: every emoji cluster becomes a picture from the
// built-in container or a glyph folder, an animated picture strip, or, without a
// picture, text in the emoji font.
#include <QFont>
#include <QImage>
#include <QRect>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TZTCanvas;

// One loaded glyph: a still picture, or the frames of an animated strip.
struct TZTEmojiGlyph {
    QImage Pic;                 // null for an animation
    std::vector<QImage> Frames; // empty for a still picture
};

class TZTEmojiSet {
public:
    static constexpr int64_t MaxGlyphFileSize = 2097152;
    static constexpr int32_t MaxStripFrames = 200;

    TZTEmojiSet();
    TZTEmojiSet(const TZTEmojiSet&) = delete;
    TZTEmojiSet& operator=(const TZTEmojiSet&) = delete;

    // Folder of glyph files "emoji_u….png"; empty = "Emoji" beside the program.
    const std::string& Path() const { return FPath; }
    void SetPath(const std::string& AValue);
    // Draw emoji as pictures (else always in the emoji font).
    bool UseImages() const { return FUseImages; }
    void SetUseImages(bool AValue);
    // Look in the built-in container before the folder.
    bool UseResource() const { return FUseResource; }
    void SetUseResource(bool AValue);
    // The font of emoji without a picture; empty reads as "Segoe UI Emoji".
    std::string FontName() const;
    void SetFontName(const std::string& AValue);
    // Milliseconds per animation frame; below 10 is raised to 10 when drawn.
    int32_t FrameMs() const { return FFrameMs; }
    void SetFrameMs(int32_t AValue) { FFrameMs = AValue; }

    // Forgets every glyph, failures too.
    void Clear();
    // The glyph of a cluster, loaded on first use; nullptr without a picture.
    const TZTEmojiGlyph* Lookup(const std::string& ACluster);
    // Whether the cluster draws as one picture: its glyph, or else one glyph of the
    // emoji font for the whole cluster (not a row of its parts).
    bool CanDraw(const std::string& ACluster);

    // The width of one emoji cell, and of a text with emoji, in AFont on ADevice.
    int32_t CellWidth(const QFont& AFont, const QPaintDevice* ADevice, const std::string& ACluster);
    int32_t Measure(const QFont& AFont, const QPaintDevice* ADevice, std::string_view AText);
    // Draws the text in the canvas's font with its top-left corner at (X, Y).
    void Draw(TZTCanvas& ACanvas, int X, int Y, std::string_view AText);

    // Where animated glyphs were drawn since the last BeginPaint (Qt rectangles).
    void BeginPaint() { FAnimated.clear(); }
    int32_t AnimatedCount() const { return int32_t(FAnimated.size()); }
    QRect AnimatedRect(int32_t AIndex) const { return FAnimated.at(size_t(AIndex)); }

    // Changes whenever widths measured through the set may change (glyphs cleared,
    // font changed), so width caches know when to forget.
    uint32_t Generation() const { return FGeneration; }

    // Milliseconds since an arbitrary start; animations pick their frame from it.
    std::function<int64_t()> Clock;

private:
    std::unique_ptr<TZTEmojiGlyph> LoadGlyph(const std::string& ACluster) const;
    std::string ReadGlyphFile(const std::string& ACluster) const;
    QFont EmojiFont(const QFont& AFont) const;
    bool FontShapesAsOne(const std::string& ACluster);
    // The emoji font for drawing one cluster without a picture.
    QFont ClusterFont(const QFont& AFont, const std::string& ACluster);
    void DrawGlyph(TZTCanvas& ACanvas, const TZTEmojiGlyph& AGlyph, const QRect& ASquare);

    std::string FPath;
    bool FUseImages = true;
    bool FUseResource = true;
    std::string FFontName;
    int32_t FFrameMs = 80;
    std::map<std::string, std::unique_ptr<TZTEmojiGlyph>, std::less<>> FGlyphs;
    // Clusters without a picture: whether the emoji font shapes each into one glyph.
    std::map<std::string, bool, std::less<>> FFontShapes;
    std::vector<QRect> FAnimated;
    uint32_t FGeneration = 0;
};
