/*
 * Layout and selection arithmetic for the popup panels, with no drawing. It places a panel inside
 * a bounding area, keeps the selected list or grid entry scrolled into view, hit-tests list rows,
 * finds the word and ":" token that the snippet and emoji suggestions start from, builds the emoji
 * picker's entries and picks the colour set for each scheme. TZTPopupCursor is the only type that
 * keeps state here. Its column and row counts are at least 1, both by default and after Reset, and
 * SetSelected and ScrollRows rely on that when they divide by FCols.
 */
#include "assist/ztpopup.h"

#include <algorithm>

#include "model/zttext.h"

TZTRect ZTPlacePopup(const TZTRect& AAnchor, int32_t AWidth, int32_t AHeight,
                     const TZTRect& AArea) {
    // The size is cut to the area first, so each clamp below has a non-empty range; a 500-wide
    // panel in a 300-wide area becomes 300 wide.
    const int32_t W = std::clamp(AWidth, 0, std::max(0, AArea.Right - AArea.Left));
    const int32_t H = std::clamp(AHeight, 0, std::max(0, AArea.Bottom - AArea.Top));
    int32_t Left = AAnchor.Left;
    // The preferred spot is 2 units below the anchor, with the left edges aligned.
    int32_t Top = AAnchor.Bottom + 2;
    // Flipped above when it would overrun the bottom: with area bottom 100, anchor 90..95 and H
    // 20, Top 97 gives 117 > 100, so Top = 90 - 20 - 2 = 68.
    if (Top + H > AArea.Bottom) Top = std::max(AAnchor.Top - H - 2, AArea.Top);
    Left = std::max(std::min(Left, AArea.Right - W), AArea.Left);
    // An anchor above or left of the area still gives a panel inside it.
    Top = std::max(std::min(Top, AArea.Bottom - H), AArea.Top);
    // The result is a rectangle whose right and bottom are left and top plus the cut size.
    return {Left, Top, Left + W, Top + H};
}

void TZTPopupCursor::Reset(int32_t ACount, int32_t ACols, int32_t ARows) {
    // Negative counts become 0, and columns and rows become at least 1 so SetSelected and
    // ScrollRows can divide by them.
    FCount = std::max(ACount, 0);
    FCols = std::max(ACols, 1);
    FRows = std::max(ARows, 1);
    FSelected = 0;
    FTop = 0;
}

void TZTPopupCursor::SetSelected(int32_t AIndex) {
    FSelected = FCount > 0 ? std::clamp(AIndex, 0, FCount - 1) : 0;
    // Scrolls as little as needed: with 4 columns, 3 visible rows and top 0, selecting 13 lands in
    // row 3, so FTop becomes 1 and rows 1..3 show.
    const int32_t Row = FSelected / FCols;
    if (Row < FTop)
        FTop = Row;
    else if (Row >= FTop + FRows)
        FTop = Row - FRows + 1;
}

void TZTPopupCursor::ScrollRows(int32_t ADelta) {
    // Rows are rounded up: 10 entries in 4 columns take 3 rows, and with 2 visible rows FTop may
    // only be 0 or 1.
    const int32_t RowCount = (FCount + FCols - 1) / FCols;
    FTop = std::clamp(FTop + ADelta, 0, std::max(0, RowCount - FRows));
}

int32_t ZTListVisibleRows(int32_t ACount) {
    return std::clamp(ACount, 1, 8);
}

int32_t ZTListRowAt(int32_t Y, int32_t ARowH, const TZTPopupCursor& ACursor) {
    // Y 0 is the border line, and rows then span ARowH each: with ARowH 20, Y 1..20 is the first
    // visible row and Y 21 the second. Below the visible rows or past the last entry gives -1.
    if (ARowH <= 0 || Y <= 0 || Y >= ACursor.Rows() * ARowH + 1) return -1;
    const int32_t Row = (Y - 1) / ARowH + ACursor.Top();
    return Row < ACursor.Count() ? Row : -1;
}

int32_t ZTSnippetWordStart(std::string_view AText, int32_t ACaret) {
    const int64_t End = ZTUTF8Offset(AText, ACaret);
    int64_t P = std::min<int64_t>(End, int64_t(AText.size())) + 1; // 1-based, after the caret
    // Start begins as the caret's code-point index and drops by one per code point stepped over,
    // so the result stays in code points while P walks bytes.
    int32_t Start = int32_t(ZTUTF8Length(AText.substr(0, size_t(P - 1))));
    while (P > 1) {
        // Step back to the lead byte of the code point before P.
        int64_t Q = P - 1;
        while (Q > 1 && (uint8_t(AText[size_t(Q - 1)]) & 0xC0) == 0x80) --Q;
        const uint32_t CP = ZTCodePointAt(AText, Q);
        // Only whitespace and U+FFFC end the word, so punctuation belongs to it; reaching the text
        // start returns 0.
        if (ZTIsWhitespaceCP(CP) || CP == 0xFFFC) break;
        P = Q;
        --Start;
    }
    return Start;
}

bool ZTEmojiSuggestToken(std::string_view ABefore, std::string& AToken) {
    AToken.clear();
    const auto IsToken = [](char C) {
        return ZTIsAlnumAscii(uint8_t(C)) || C == '_' || C == '+' || C == '-';
    };
    size_t Start = ABefore.size();
    while (Start > 0 && IsToken(ABefore[Start - 1])) --Start;
    // Needs a colon right before the run and at least two name characters: "hi :sm" gives "sm",
    // while "hi :s" fails.
    if (Start == 0 || ABefore[Start - 1] != ':' || ABefore.size() - Start < 2) return false;
    const size_t Colon = Start - 1;
    // A colon at the very start needs no preceding character; otherwise "a:sm" or "12:30" yields
    // nothing.
    if (Colon > 0) {
        static constexpr std::string_view CBefore = "\t\n \"'([";
        if (CBefore.find(ABefore[Colon - 1]) == std::string_view::npos) return false;
    }
    AToken = std::string(ABefore.substr(Start));
    return true;
}

TZTIntegerArray ZTEmojiPickerHits(std::string_view AQuery, int32_t ACategory,
                                  const std::function<bool(int32_t AIndex)>& ADrawable) {
    // An empty query lists ACategory; a typed query searches with category -1 and ignores
    // ACategory.
    TZTIntegerArray Hits =
        AQuery.empty() ? ZTSearchEmoji({}, ACategory) : ZTSearchEmoji(AQuery, -1);
    // Without ADrawable every hit is kept.
    if (ADrawable) std::erase_if(Hits, [&](int32_t I) { return !ADrawable(I); });
    return Hits;
}

TZTPopupColors ZTPopupColors(TZTColorScheme AScheme) {
    // The ten values follow the field order of TZTPopupColors, from Window to GrayText.
    if (AScheme == mcsDark)
        return {ZTRGB(37, 37, 38),   ZTRGB(96, 96, 100),   ZTRGB(220, 220, 220),
                ZTRGB(52, 101, 164), ZTRGB(255, 255, 255), ZTRGB(51, 51, 55),
                ZTRGB(90, 90, 96),   ZTRGB(70, 70, 76),    ZTRGB(220, 220, 220),
                ZTRGB(150, 150, 150)};
    return {clWindow,  clWindowFrame, clWindowText,   clHighlight, clHighlightText,
            clBtnFace, clBtnShadow,   clBtnHighlight, clBtnText,   clGrayText};
}
