/*
 * Covers the helpers behind the editor's popups. ZTPlacePopup puts a panel of given width and
 * height next to an anchor rectangle inside a screen area. TZTPopupCursor is set up with
 * Reset(count, columns, visible rows) and then keeps Top so that the selection stays in view. The
 * remaining tests cover the snippet word start, emoji token detection, picker hit filtering and
 * the popup colors.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "assist/ztpopup.h"

namespace {

TEST(PopupPlacement, StaysOnTheScreenAtEveryEdge) {
    const TZTRect Screen{0, 0, 1000, 800};
    struct TCase {
        const char* Name;
        TZTRect Anchor;
        TZTRect Expected;
    };
    // Worked case "room below": the top is the anchor bottom 120 plus 2, which is 122, and adding
    // height 100 gives 222. At the bottom edge the panel ends 2 above the anchor: 750 - 2 = 748,
    // and 748 - 100 = 648. Past the right edge, right is pulled back to 1000 and left becomes 800.
    const TCase Cases[] = {
        {"room below", {100, 100, 102, 120}, {100, 122, 300, 222}},
        {"bottom edge: above the anchor", {100, 750, 102, 770}, {100, 648, 300, 748}},
        {"right edge: shifted left", {900, 100, 902, 120}, {800, 122, 1000, 222}},
        {"left edge: never past 0", {-50, 100, -48, 120}, {0, 122, 200, 222}},
        {"top edge and no room above", {100, -30, 102, -10}, {100, 0, 300, 100}},
        {"bottom right corner", {990, 790, 992, 800}, {800, 688, 1000, 788}},
    };
    for (const TCase& C : Cases) {
        EXPECT_EQ(ZTPlacePopup(C.Anchor, 200, 100, Screen), C.Expected) << C.Name;
    }
}

TEST(PopupPlacement, APanelLargerThanTheScreenIsCutToIt) {
    const TZTRect Screen{100, 50, 500, 350};
    // A 900 by 900 panel in a 400 by 300 area is cut to the area itself.
    EXPECT_EQ(ZTPlacePopup({200, 200, 200, 210}, 900, 900, Screen), (TZTRect{100, 50, 500, 350}));
    // Above the anchor only when it fits there; else it keeps to the area's top.
    EXPECT_EQ(ZTPlacePopup({200, 100, 200, 340}, 50, 50, Screen), (TZTRect{200, 50, 250, 100}));
}

TEST(PopupCursor, ListScrollsToKeepTheSelectionVisible) {
    TZTPopupCursor C;
    // ZTListVisibleRows caps 12 entries at 8 visible rows.
    C.Reset(12, 1, ZTListVisibleRows(12));
    EXPECT_EQ(C.Rows(), 8);
    // Selecting 9 with 8 rows visible scrolls Top to 9 - 8 + 1 = 2.
    C.SetSelected(9);
    EXPECT_EQ(C.Top(), 2);
    C.SetSelected(1);
    EXPECT_EQ(C.Top(), 1);
    // Selections past either end are clamped to 0 and count - 1.
    C.SetSelected(99);
    EXPECT_EQ(C.Selected(), 11);
    C.SetSelected(-5);
    EXPECT_EQ(C.Selected(), 0);
    EXPECT_EQ(C.Top(), 0);
    // With no entries the cursor still reports one row, and every selection stays 0.
    C.Reset(0, 1, ZTListVisibleRows(0));
    EXPECT_EQ(C.Rows(), 1) << "an empty list keeps one row";
    C.SetSelected(3);
    EXPECT_EQ(C.Selected(), 0);
}

TEST(PopupCursor, RowAtMapsPointsToEntries) {
    TZTPopupCursor C;
    C.Reset(3, 1, ZTListVisibleRows(3));
    // Row height 20: y 0 gives -1, y 1 to 20 give row 0 and y 21 gives row 1. For three rows the
    // last hit is y 60. A row height of 0 always gives -1.
    EXPECT_EQ(ZTListRowAt(0, 20, C), -1);
    EXPECT_EQ(ZTListRowAt(1, 20, C), 0);
    EXPECT_EQ(ZTListRowAt(21, 20, C), 1);
    EXPECT_EQ(ZTListRowAt(60, 20, C), 2);
    EXPECT_EQ(ZTListRowAt(61, 20, C), -1);
    EXPECT_EQ(ZTListRowAt(10, 0, C), -1);
}

TEST(PopupCursor, GridScrollsByRowsAndWheelStopsAtTheLastScreen) {
    TZTPopupCursor C;
    // 100 entries in 8 columns need ceil(100 / 8) = 13 rows. Entry 60 sits in row 60 / 8 = 7, so 6
    // visible rows start at 7 - 6 + 1 = 2.
    C.Reset(100, 8, 6); // 13 rows of 8
    C.SetSelected(60);  // row 7
    EXPECT_EQ(C.Top(), 2);
    C.SetSelected(8);
    EXPECT_EQ(C.Top(), 1);
    // Wheel scrolling moves only Top, and stops at 13 - 6 = 7.
    C.ScrollRows(50);
    EXPECT_EQ(C.Top(), 7) << "13 rows, 6 visible";
    EXPECT_EQ(C.Selected(), 8) << "the wheel keeps the selection";
    C.Reset(40, 8, 6); // five rows: no scrolling at all
    C.ScrollRows(3);
    EXPECT_EQ(C.Top(), 0);
}

TEST(SnippetWord, StartsAfterWhitespaceOrAnObject) {
    // Offsets are in code points. The word runs back from the caret to the nearest whitespace or
    // U+FFFC.
    EXPECT_EQ(ZTSnippetWordStart("Hallo gru", 9), 6);
    EXPECT_EQ(ZTSnippetWordStart("gru", 3), 0);
    EXPECT_EQ(ZTSnippetWordStart("Hallo ", 6), 6) << "after a space the word is empty";
    EXPECT_EQ(ZTSnippetWordStart("a\xEF\xBF\xBC"
                                 "bc",
                                 4),
              2)
        << "U+FFFC ends the walk";
    // Caret 5 sits after the five code points of "Grüße", even though those take seven bytes.
    EXPECT_EQ(ZTSnippetWordStart("Grüße xy", 5), 0) << "offsets count code points";
    EXPECT_EQ(ZTSnippetWordStart("ab cd", 4), 3);
    EXPECT_EQ(ZTSnippetWordStart("ab", 9), 0) << "a caret past the end is clamped";
}

TEST(EmojiSuggestToken, NeedsTwoLettersAfterAColonThatStartsAWord) {
    struct TCase {
        const char* Before;
        bool Applies;
        const char* Token;
    };
    // The colon must open the text or follow whitespace, a newline, "(", a quote or "[". At least
    // two token characters must follow it, and "+", "-" and "_" count as token characters. A miss
    // clears Token.
    const TCase Cases[] = {
        {":he", true, "he"},   {"Ich :herz", true, "herz"}, {"(:thumbs_up", true, "thumbs_up"},
        {"\":+1", true, "+1"}, {"[:a-b", true, "a-b"},      {"Zeile\n:ok", true, "ok"},
        {":h", false, ""},     {"Ich:herz", false, ""},     {"herz", false, ""},
        {": he", false, ""},   {"::", false, ""},           {"12:30", false, ""},
    };
    for (const TCase& C : Cases) {
        std::string Token = "x";
        EXPECT_EQ(ZTEmojiSuggestToken(C.Before, Token), C.Applies) << C.Before;
        EXPECT_EQ(Token, C.Token) << C.Before;
    }
}

TEST(EmojiPickerHits, SearchesAllCategoriesAndLeavesOutWhatCannotBeDrawn) {
    // Category 0 searches every category, the same as ZTSearchEmoji with -1. Other categories are
    // passed through. A null predicate keeps every hit.
    const TZTIntegerArray Cats = ZTEmojiPickerHits("katze", 0, nullptr);
    ASSERT_FALSE(Cats.empty());
    EXPECT_EQ(Cats, ZTSearchEmoji("katze", -1));
    EXPECT_EQ(ZTEmojiPickerHits("", 2, nullptr), ZTSearchEmoji("", 2));
    const int32_t Refused = Cats.front();
    const TZTIntegerArray Drawable =
        ZTEmojiPickerHits("katze", 0, [&](int32_t AIndex) { return AIndex != Refused; });
    EXPECT_EQ(Drawable.size(), Cats.size() - 1);
    EXPECT_EQ(std::count(Drawable.begin(), Drawable.end(), Refused), 0);
}

TEST(PopupColors, DarkSchemeIsDarkAndLightUsesTheSystem) {
    const TZTPopupColors Dark = ZTPopupColors(mcsDark);
    // Dark uses fixed dark window and light text colors, while light returns the system colors
    // clWindow and clHighlight.
    EXPECT_LT(ZTRed(Dark.Window) + ZTGreen(Dark.Window) + ZTBlue(Dark.Window), 150);
    EXPECT_GT(ZTRed(Dark.Text), 180);
    EXPECT_EQ(ZTPopupColors(mcsLight).Window, clWindow);
    EXPECT_EQ(ZTPopupColors(mcsLight).Highlight, clHighlight);
}

} // namespace
