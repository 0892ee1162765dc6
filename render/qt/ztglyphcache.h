#pragma once
// Shaped text for the screen. Shaping a text (finding its glyphs and their positions)
// costs more than drawing it, and a repaint after a key shows almost only texts the
// last paint showed too. The cache keeps the glyph runs of each text it shaped, keyed
// by the text itself and the full font, device resolution and text direction, so an
// entry can only ever be drawn for the very text and font it was shaped from.
//
// The shaped texts themselves are kept a while too: where the caret stands inside a
// text is read from the very shaping that draws it, so measuring a prefix for a caret,
// a selection or a spelling wave shapes nothing again.
//
// Bounded by count, least recently used first out: each new entry beyond the bound
// drops the one unused longest, so what the screen shows stays, what scrolled away
// long ago goes, and no paint pays for dropping thousands of entries at once.
#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QTextLayout>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class QPaintDevice;

class TZTGlyphCache {
public:
    // A font as the cache knows it: the number Runs takes and the rounded ascent.
    struct TFontEntry {
        QFont Font;
        int Dpi = 0;
        Qt::LayoutDirection Direction = Qt::LeftToRight;
        int32_t Ascent = 0;
    };

    // The number of a font on a device for a painter's text direction, valid until the
    // next call (a new font may make room by clearing the cache).
    int32_t FontId(const QFont& AFont, const QPaintDevice* ADevice, Qt::LayoutDirection ADirection);
    const TFontEntry& Font(int32_t AFontId) const { return FFonts[size_t(AFontId)]; }
    // The glyph runs of AText, laid out in one line with the baseline at y = 0 and
    // the start at x = 0, as the painter draws the text itself.
    const QList<QGlyphRun>& Runs(int32_t AFontId, const QPaintDevice* ADevice,
                                 std::string_view AText);
    // The x of the caret after the first ACount characters of AText (all of them when
    // ACount < 0) as Runs places them: at the end, the text's width. None when the text
    // holds right-to-left characters, whose logical prefix is not one stretch from the
    // start, or tabs, line separators or soft hyphens.
    std::optional<qreal> CaretX(int32_t AFontId, const QPaintDevice* ADevice,
                                std::string_view AText, int32_t ACount);
    // Forgets every font and text; call it when installed fonts change.
    void Clear();
    size_t Count() const { return FRuns.Count(); }

    // Glyph runs kept: a few dozen screens' worth.
    static constexpr size_t CMaxRuns = 3072;
    // Shaped texts kept: a few screens' worth.
    static constexpr size_t CMaxShaped = 384;

private:
    // Entries by key, the least recently used dropped beyond a bound.
    template <typename TValue> class TRecent {
    public:
        explicit TRecent(size_t AMax) : FMax(AMax) {}
        // The entry of AKey, now the most recent; null when there is none.
        TValue* Find(const std::string& AKey);
        // Adds AValue under AKey, which must not be there yet.
        TValue& Add(const std::string& AKey, TValue AValue);
        void Clear();
        size_t Count() const { return FIndex.size(); }

    private:
        using TOrder = std::list<std::pair<std::string, TValue>>; // most recent first
        const size_t FMax;
        TOrder FOrder;
        // Keys view the strings in FOrder's nodes, which never move.
        std::unordered_map<std::string_view, typename TOrder::iterator> FIndex;
    };
    struct TShaped {
        QTextLayout Layout;
        bool Plain = true;
    };
    // The shaped text under FKey.
    TShaped& Shaped(int32_t AFontId, const QPaintDevice* ADevice, std::string_view AText);
    void SetKey(int32_t AFontId, std::string_view AText);
    // Distinct fonts before everything starts over (zooming makes new ones).
    static constexpr size_t CMaxFonts = 64;

    std::vector<TFontEntry> FFonts;
    size_t FLastFont = 0;
    TRecent<QList<QGlyphRun>> FRuns{CMaxRuns};
    TRecent<std::unique_ptr<TShaped>> FShaped{CMaxShaped};
    std::string FKey;
};
