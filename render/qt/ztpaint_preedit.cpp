/*
 * Draws a text fragment that holds part of an input-method composition. SegmentBounds cuts the
 * fragment at every span edge inside it, and each segment is then drawn with the background,
 * colour and underline of the span covering its first character. Segment x positions come from
 * prefix widths, taken from the layout's metrics when present so they agree with the layout.
 */
#include "render/qt/ztpaint_preedit.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "model/zttext.h"
#include "render/qt/ztemojiset.h"
#include "render/ztemoji.h"

namespace {

// The span describing composition character AIndex; null where none does.
const TZTPreeditSpan* SpanAt(const TZTPreedit& APreedit, int32_t AIndex) {
    // When spans overlap, the last one in the list that covers the index wins.
    const TZTPreeditSpan* found = nullptr;
    for (const TZTPreeditSpan& s : APreedit.Spans)
        if (s.Start <= AIndex && AIndex < s.Start + s.Length) found = &s;
    return found;
}

// Fragment-relative character indices where the look changes, both ends included.
std::vector<int32_t> SegmentBounds(const TZTPreedit& APreedit, int32_t AStart, int32_t ACount) {
    // Edges are made relative to the fragment and kept only strictly inside it. For example, with
    // AStart 5, ACount 4 and a span at 6 of length 2, the edges are 1 and 3, giving bounds {0, 1,
    // 3, 4}.
    std::vector<int32_t> bounds{0, ACount};
    for (const TZTPreeditSpan& s : APreedit.Spans)
        for (const int32_t edge : {s.Start - AStart, s.Start + s.Length - AStart})
            if (edge > 0 && edge < ACount) bounds.push_back(edge);
    std::sort(bounds.begin(), bounds.end());
    bounds.erase(std::unique(bounds.begin(), bounds.end()), bounds.end());
    return bounds;
}

} // namespace

void ZTPreeditUnderline(TZTCanvas& ACanvas, int32_t X1, int32_t X2, int32_t AY,
                        TZTPreeditUnderline AStyle, TZTColor AColor) {
    // Styles other than solid and dotted draw nothing.
    if (AStyle == mpuSolid) ACanvas.Line(X1, AY, X2, AY, AColor);
    if (AStyle == mpuDotted)
        for (int32_t x = X1; x < X2; x += 2) ACanvas.Line(x, AY, x + 1, AY, AColor);
}

void ZTPaintPreedit(TZTCanvas& ACanvas, const TZTLayout& ALayout, const TZTFragment& AFragment,
                    const TZTFont& AFont, const TZTPreeditPlace& APlace, TZTEmojiSet* AEmoji) {
    const TZTPreedit& preedit = ALayout.Preedit();
    const std::string_view text = AFragment.Text;
    // Indices count UTF-8 code points; ZTUTF8Offset turns them into byte offsets.
    const int32_t count = int32_t(ZTUTF8Length(text));
    TZTFont font = AFont;
    ACanvas.SetFont(font);
    const auto xOf = [&](int32_t AIndex) {
        // x of a character index is the fragment's X plus the width of the text before it.
        const std::string_view prefix = text.substr(0, size_t(ZTUTF8Offset(text, AIndex)));
        return APlace.X + (ALayout.Metrics() ? ALayout.Metrics()->TextWidth(prefix, AFragment.Font)
                                             : ACanvas.TextWidth(prefix));
    };
    const std::vector<int32_t> bounds = SegmentBounds(preedit, AFragment.PreeditStart, count);
    for (size_t i = 0; i + 1 < bounds.size(); ++i) {
        const int32_t a = bounds[i];
        const int32_t b = bounds[i + 1];
        const int32_t x1 = xOf(a);
        const int32_t x2 = xOf(b);
        const TZTPreeditSpan* span = SpanAt(preedit, AFragment.PreeditStart + a);
        if (span && span->Back != clDefault)
            ACanvas.FillRect(
                ZTToolkitRect(x1, APlace.LineTop, x2, APlace.LineTop + APlace.LineHeight),
                span->Back);
        // The colour is reset for every segment, so a span's foreground never spills into the next
        // segment.
        font.Color = span && span->Fore != clDefault ? span->Fore : AFont.Color;
        ACanvas.SetFont(font);
        const size_t from = size_t(ZTUTF8Offset(text, a));
        const std::string_view piece = text.substr(from, size_t(ZTUTF8Offset(text, b)) - from);
        if (AEmoji && ZTTextHasEmojiBytes(piece))
            AEmoji->Draw(ACanvas, x1, APlace.TextTop, piece);
        else
            ACanvas.TextOut(x1, APlace.TextTop, piece);
        // Segments covered by no span get neither background nor underline; the underline takes
        // the segment's text colour.
        if (span)
            ZTPreeditUnderline(ACanvas, x1, x2, APlace.UnderlineY, span->Underline, font.Color);
    }
}
