#pragma once
// What the popup panels compute without drawing anything: where a panel goes next to
// the caret, which row or cell is selected and scrolled into view, the word the
// snippet list works on, the ":name" token of the emoji suggestions, the emoji the
// picker offers, and the panels' colours in each colour scheme.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "render/ztemoji.h"
#include "render/ztlayout.h"
#include "render/ztstyles.h"

// The top-left corner and size of a panel of AWidth x AHeight shown next to AAnchor,
// both in the same coordinates as AArea (the screen): below the anchor, above it when
// there is no room below, shifted left at the right edge, and never outside the area
// (a panel larger than the area is cut to it).
TZTRect ZTPlacePopup(const TZTRect& AAnchor, int32_t AWidth, int32_t AHeight, const TZTRect& AArea);

// The highlighted entry of a list or grid and its first visible row. Entries fill
// rows of ACols; ARows rows are visible.
class TZTPopupCursor {
public:
    int32_t Count() const { return FCount; }
    int32_t Selected() const { return FSelected; }
    int32_t Top() const { return FTop; }
    // New entries: the first one selected and at the top.
    void Reset(int32_t ACount, int32_t ACols, int32_t ARows);
    // Clamps to the entries (0 when there are none) and scrolls the row into view.
    void SetSelected(int32_t AIndex);
    // Scrolls by rows without moving the selection, never past the last full screen.
    void ScrollRows(int32_t ADelta);
    int32_t Cols() const { return FCols; }
    int32_t Rows() const { return FRows; }

private:
    int32_t FCount = 0;
    int32_t FCols = 1;
    int32_t FRows = 1;
    int32_t FSelected = 0;
    int32_t FTop = 0;
};

// Rows a list panel shows: its entries, at least 1 and at most 8.
int32_t ZTListVisibleRows(int32_t ACount);
// The entry under Y in a list starting at y = 1, or -1.
int32_t ZTListRowAt(int32_t Y, int32_t ARowH, const TZTPopupCursor& ACursor);

// The code-point offset where the word before ACaret begins: the walk back stops at
// whitespace and at objects (U+FFFC).
int32_t ZTSnippetWordStart(std::string_view AText, int32_t ACaret);

// The name typed after ":" at the end of ABefore (the container text before the
// caret): at least two of A-Z a-z 0-9 _ + -, the colon at the start or after a blank,
// a quote, "(" or "[". False when there is no such token.
bool ZTEmojiSuggestToken(std::string_view ABefore, std::string& AToken);

// The picker's entries: a search over all categories while a query is typed, else
// the category; entries ADrawable refuses are left out.
TZTIntegerArray ZTEmojiPickerHits(std::string_view AQuery, int32_t ACategory,
                                  const std::function<bool(int32_t AIndex)>& ADrawable);

// The colours a panel is drawn with.
struct TZTPopupColors {
    TZTColor Window;
    TZTColor Frame;
    TZTColor Text;
    TZTColor Highlight;
    TZTColor HighlightText;
    TZTColor ButtonFace;
    TZTColor ButtonShadow;
    TZTColor ButtonHighlight;
    TZTColor ButtonText;
    TZTColor GrayText;
};
// The light scheme uses the system colours, the dark one its own.
TZTPopupColors ZTPopupColors(TZTColorScheme AScheme);
