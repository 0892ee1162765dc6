// The toolbar's button table, sets, presets and order lists.
#include <gtest/gtest.h>

#include <set>

#include "toolbar/zttoolbar.h"

namespace {

// Entries are joined with commas. An empty list gives "", and a leading empty entry adds no comma,
// so {"", "a"} gives "a".
std::string Join(const TZTOrderList& AList) {
    std::string R;
    for (const std::string& E : AList) R += (R.empty() ? "" : ",") + E;
    return R;
}

// Every comma starts a new entry, and the loop also runs at Start == size, so "" gives one empty
// entry and "a," gives "a" and "".
TZTOrderList Split(const std::string& AText) {
    TZTOrderList R;
    size_t Start = 0;
    while (Start <= AText.size()) {
        size_t End = AText.find(',', Start);
        if (End == std::string::npos) End = AText.size();
        R.push_back(AText.substr(Start, End - Start));
        Start = End + 1;
    }
    return R;
}

// Counts a button set by iterating over it, one step per member.
int CountOf(TZTToolbarButtons ASet) {
    int N = 0;
    for ([[maybe_unused]] TZTToolbarButton B : ASet) ++N;
    return N;
}

// The expected default order: 55 button keys in groups with 7 "-" separators between them, 62
// entries in all.
const char* const CDefaultOrder =
    "new,open,save,exportmarkdown,exporthtml,exporttext,-,cut,copy,paste,pastetext,-,zoomin,"
    "zoomout,darkmode,readonly,formmode,-,undo,redo,-,bold,italic,strike,underline,code,link,-,"
    "blockformat,paragraph,heading1,heading2,heading3,quote,codeblock,bulletlist,numberlist,"
    "alignleft,aligncenter,alignright,-,insertfile,image,table,rowinsert,rowdelete,colinsert,"
    "coldelete,emoji,snippets,-,fielddate,fieldtime,fielduser,fieldcustom,gap,gapclear,"
    "gapsclearall,gapprev,gapnext,gapcheck,freezefields";

// All 55 keys and captions are distinct. Icon stems are distinct too, except for block format,
// whose stem is empty and is left out, hence 54. Every key maps back to its own button, and every
// button has a hint and a named group.
TEST(ZTToolbarTable, KeysIconsGroupsAndCaptionsAreDistinctAndComplete) {
    std::set<std::string> Keys, Icons, Captions;
    for (int I = 0; I < ZT_TOOLBAR_BUTTON_COUNT; ++I) {
        const auto B = TZTToolbarButton(I);
        Keys.insert(ZTToolbarButtonKey(B));
        if (B != tbBlockFormat) Icons.insert(ZTToolbarIconStem(B));
        Captions.insert(ZTToolbarButtonCaption(B));
        TZTToolbarButton Back;
        ASSERT_TRUE(ZTToolbarButtonFromKey(ZTToolbarButtonKey(B), Back));
        EXPECT_EQ(Back, B);
        EXPECT_FALSE(ZTToolbarButtonHint(B).empty());
        EXPECT_FALSE(ZTToolbarGroupName(ZTToolbarGroupOf(B)).empty());
    }
    EXPECT_EQ(Keys.size(), 55u);
    EXPECT_EQ(Icons.size(), 54u);
    EXPECT_EQ(Captions.size(), 55u);
    EXPECT_EQ(ZTToolbarIconStem(tbBlockFormat), "");
}

TEST(ZTToolbarTable, RowsOfTheTable) {
    struct TRow {
        TZTToolbarButton Button;
        const char *Key, *Icon, *Caption;
        int Group;
        const char* Hint;
    };
    // A sample of rows from the table, covering group indices 0 through 7.
    const TRow Rows[] = {
        {tbNew, "new", "NEW", "Neu", 0, "Neu (leeres Dokument)"},
        {tbExportHtml, "exporthtml", "EXPORTHTML", "Exportieren als HTML", 0,
         "Als HTML-Seite oder PDF speichern…"},
        {tbPasteText, "pastetext", "PASTETEXT", "Als Text einfügen", 1,
         "Als Text einfügen (Strg+Umschalt+V)"},
        {tbRedo, "redo", "REDO", "Wiederholen", 2, "Wiederholen (Strg+Y)"},
        {tbUnderline, "underline", "UNDERLINE", "Unterstrichen", 3,
         "Unterstrichen (Strg+U, beim Tippen: ++Text++)"},
        {tbBlockFormat, "blockformat", "", "Absatzformat (Auswahlliste)", 4, "Absatzformat"},
        {tbBulletList, "bulletlist", "BULLETS", "Aufzählung", 4, "Aufzählung (Strg+Umschalt+8)"},
        {tbRowInsert, "rowinsert", "ROWINSERT", "Tabellenzeile einfügen", 5,
         "Zeile darunter einfügen (Strg+Enter; darüber: Strg+Umschalt+Enter)"},
        {tbDarkMode, "darkmode", "DARKMODE", "Dunkel / Hell", 6, "Dunkles Farbschema"},
        {tbGapPrev, "gapprev", "GAPPREV", "Vorheriges Formularfeld", 7,
         "Zum vorigen Formularfeld (Umschalt+Tab)"},
        {tbFreezeFields, "freezefields", "FREEZE", "Felder in Text umwandeln", 7,
         "Felder in festen Text umwandeln"},
    };
    for (const TRow& R : Rows) {
        EXPECT_EQ(ZTToolbarButtonKey(R.Button), R.Key);
        EXPECT_EQ(ZTToolbarIconStem(R.Button), R.Icon);
        EXPECT_EQ(ZTToolbarButtonCaption(R.Button), R.Caption);
        EXPECT_EQ(ZTToolbarGroupOf(R.Button), R.Group);
        EXPECT_EQ(ZTToolbarButtonHint(R.Button), R.Hint);
    }
    // Group names exist only for indices 0..7; 8 and -1 give "".
    EXPECT_EQ(ZTToolbarGroupName(5), "Objekte einfügen");
    EXPECT_EQ(ZTToolbarGroupName(8), "");
    EXPECT_EQ(ZTToolbarGroupName(-1), "");
}

// Lookup trims blanks and ignores case. Each failed lookup resets the output to tbNew, so B
// changes from tbBold to tbNew; the "~" prefix, separators and trailing commas are not accepted as
// keys.
TEST(ZTToolbarTable, KeysAreFoundTrimmedAndInAnyCase) {
    TZTToolbarButton B = tbLink;
    EXPECT_TRUE(ZTToolbarButtonFromKey("  BoLd ", B));
    EXPECT_EQ(B, tbBold);
    for (const char* Bad : {"", "   ", "~bold", "bol", "-", "bold,"}) {
        EXPECT_FALSE(ZTToolbarButtonFromKey(Bad, B)) << Bad;
        EXPECT_EQ(B, tbNew);
    }
}

TEST(ZTToolbarSets, SetsAndPresets) {
    EXPECT_EQ(CountOf(ZT_ALL_TOOLBAR_BUTTONS), 55);
    EXPECT_EQ(CountOf(ZT_STANDARD_TOOLBAR_BUTTONS), 26);
    EXPECT_EQ(CountOf(ZT_EXTENSION_TOOLBAR_BUTTONS), 9);
    EXPECT_TRUE(ZTToolbarToggleButtons().Has(tbLink));
    EXPECT_TRUE(ZTToolbarToggleButtons().Has(tbAlignRight));
    EXPECT_FALSE(ZTToolbarToggleButtons().Has(tbBlockFormat));
    EXPECT_FALSE(ZTToolbarToggleButtons().Has(tbZoomIn));
    // 20 buttons can be toggled: link and alignment among them, but not block format or zoom.
    EXPECT_EQ(CountOf(ZTToolbarToggleButtons()), 6 + 11 + 3);
    EXPECT_TRUE(ZTToolbarPresetButtons(tpCustom).Empty());
    EXPECT_EQ(ZTToolbarPresetButtons(tpAll), ZT_ALL_TOOLBAR_BUTTONS);
    // The custom preset has no buttons of its own, and the input preset shows only undo and redo.
    EXPECT_EQ(ZTToolbarPresetButtons(tpInput), (TZTToolbarButtons{tbUndo, tbRedo}));
    EXPECT_EQ(CountOf(ZTToolbarPresetButtons(tpForm)), 11);
    EXPECT_EQ(CountOf(ZTToolbarPresetButtons(tpView)), 5);
}

TEST(ZTToolbarIcons, AutomaticSizeFollowsTheScreen) {
    // With tisAuto, 96 DPI and everything below it down to 48 gives 24 or 16: 96, 100 and 112 give
    // 24; 72 and 48 give 16; 120 and 144 give 32; 192 and 384 give 48. Fixed sizes ignore the DPI.
    const std::pair<int, int> Cases[] = {{96, 24}, {120, 32}, {144, 32}, {192, 48}, {112, 24},
                                         {72, 16}, {48, 16},  {384, 48}, {100, 24}};
    for (auto [Dpi, Px] : Cases) EXPECT_EQ(ZTToolbarIconPixels(tisAuto, Dpi), Px) << Dpi;
    EXPECT_EQ(ZTToolbarIconPixels(tis16, 192), 16);
    EXPECT_EQ(ZTToolbarIconPixels(tis48, 96), 48);
}

TEST(ZTToolbarOrder, DefaultOrder) {
    EXPECT_EQ(Join(ZTToolbarDefaultOrder()), CDefaultOrder);
}

TEST(ZTToolbarOrder, NormalisationDropsWhatCannotStandAndAppendsTheRestGrouped) {
    // Normalising drops the leading "-", merges "-,-", drops the unknown "xyz", the "~italic"
    // entry and the duplicate BOLD, and trims " link ". The trailing "-" stays and separates these
    // entries from the buttons appended after them, starting with "new".
    TZTOrderList Order = Split("-,bold,-,-,xyz,~italic,BOLD, link ,-");
    ZTToolbarNormalizeOrder(Order);
    ASSERT_GE(Order.size(), 4u);
    EXPECT_EQ(Join(TZTOrderList(Order.begin(), Order.begin() + 4)), "bold,-,link,-");
    EXPECT_EQ(Order[4], "new");
    std::set<std::string> Buttons;
    // A valid order never starts or ends with a separator, never has two in a row, and names each
    // of the 55 buttons exactly once.
    for (size_t I = 0; I < Order.size(); ++I) {
        if (Order[I] == "-") {
            EXPECT_NE(I, 0u);
            EXPECT_NE(I, Order.size() - 1);
            EXPECT_NE(Order[I - 1], "-");
        } else {
            EXPECT_TRUE(Buttons.insert(Order[I]).second) << Order[I];
        }
    }
    EXPECT_EQ(Buttons.size(), 55u);
    // Normalising twice changes nothing.
    TZTOrderList Again = Order;
    ZTToolbarNormalizeOrder(Again);
    EXPECT_EQ(Again, Order);
}

TEST(ZTToolbarOrder, OrderToLayoutMarksHiddenAndAppendedButtons) {
    TZTOrderList Keys;
    TZTToolbarButtons Visible;
    // Unlike normalising, "~italic" keeps its place here but stays hidden, while "xyz" and BOLD
    // are dropped and "-,-" collapses. The 53 remaining buttons are appended in their groups,
    // giving 55 keys and 9 separators.
    ZTToolbarOrderToLayout(Split("bold,-,-,~italic,xyz,BOLD"), Keys, Visible);
    ASSERT_GE(Keys.size(), 5u);
    EXPECT_EQ(Join(TZTOrderList(Keys.begin(), Keys.begin() + 5)), "bold,-,italic,-,new");
    EXPECT_EQ(Visible, TZTToolbarButtons{tbBold});
    EXPECT_EQ(Keys.size(), 55u + 9u) << "53 appended buttons in their groups";

    // An empty order means the default layout: the default keys with the standard buttons visible.
    ZTToolbarOrderToLayout({}, Keys, Visible);
    EXPECT_EQ(Join(Keys), CDefaultOrder);
    EXPECT_EQ(Visible, ZT_STANDARD_TOOLBAR_BUTTONS);

    // "~ key" with blanks, and entries that are only blanks.
    ZTToolbarOrderToLayout(Split(" ~  link ,  , paste"), Keys, Visible);
    EXPECT_EQ(Keys[0], "link");
    EXPECT_EQ(Visible, TZTToolbarButtons{tbPaste});
}

// The standard layout on the default order is stored as an empty list. Any other visible set
// writes all 62 entries, with hidden keys prefixed by "~", so with only bold visible the list
// starts with "~new".
TEST(ZTToolbarOrder, LayoutToOrderIsCompactForTheStandardLayout) {
    EXPECT_TRUE(
        ZTToolbarLayoutToOrder(ZTToolbarDefaultOrder(), ZT_STANDARD_TOOLBAR_BUTTONS).empty());
    const TZTOrderList All =
        ZTToolbarLayoutToOrder(ZTToolbarDefaultOrder(), ZT_ALL_TOOLBAR_BUTTONS);
    EXPECT_EQ(All.size(), 62u);
    EXPECT_EQ(Join(All), CDefaultOrder);
    const TZTOrderList Std =
        ZTToolbarLayoutToOrder(ZTToolbarDefaultOrder(), TZTToolbarButtons{tbBold});
    EXPECT_EQ(Std.size(), 62u);
    EXPECT_EQ(Std[0], "~new");
    // Back again: the same keys and visible set.
    TZTOrderList Keys;
    TZTToolbarButtons Visible;
    ZTToolbarOrderToLayout(Std, Keys, Visible);
    EXPECT_EQ(Join(Keys), CDefaultOrder);
    EXPECT_EQ(Visible, TZTToolbarButtons{tbBold});
}

TEST(ZTToolbarOrder, PresetOfAnOrder) {
    EXPECT_EQ(ZTToolbarPresetOf({}), tpStandard);
    // Each preset from tpStandard through tpForm is recognised again from the order built from its
    // buttons; the loop relies on these enum values being contiguous.
    for (int P = tpStandard; P <= tpForm; ++P) {
        const auto Preset = TZTToolbarPreset(P);
        EXPECT_EQ(ZTToolbarPresetOf(ZTToolbarLayoutToOrder(ZTToolbarDefaultOrder(),
                                                           ZTToolbarPresetButtons(Preset))),
                  Preset);
    }
    // A moved button makes any order custom, even with a preset's visible set.
    TZTOrderList Moved = ZTToolbarLayoutToOrder(ZTToolbarDefaultOrder(), ZT_ALL_TOOLBAR_BUTTONS);
    std::swap(Moved[0], Moved[1]);
    EXPECT_EQ(ZTToolbarPresetOf(Moved), tpCustom);
    EXPECT_EQ(ZTToolbarPresetOf(ZTToolbarLayoutToOrder(ZTToolbarDefaultOrder(), {tbBold})),
              tpCustom);
}

} // namespace
