#pragma once
// The toolbar's buttons and their order list, without any toolkit: the button table
// (key, icon stem, caption, group, hint), the button sets and presets, and the order
// list that says which buttons a toolbar shows, where, and where separators stand.
// The keys are a stored format (order lists and layout texts keep them).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/ztset.h"

enum TZTToolbarButton : uint8_t {
    tbNew,
    tbOpen,
    tbSave,
    tbExportMarkdown,
    tbExportHtml,
    tbExportText,
    tbCut,
    tbCopy,
    tbPaste,
    tbPasteText,
    tbUndo,
    tbRedo,
    tbBold,
    tbItalic,
    tbStrike,
    tbUnderline,
    tbCode,
    tbLink,
    tbBlockFormat,
    tbParagraph,
    tbHeading1,
    tbHeading2,
    tbHeading3,
    tbQuote,
    tbCodeBlock,
    tbBulletList,
    tbNumberList,
    tbAlignLeft,
    tbAlignCenter,
    tbAlignRight,
    tbInsertFile,
    tbImage,
    tbTable,
    tbRowInsert,
    tbRowDelete,
    tbColInsert,
    tbColDelete,
    tbEmoji,
    tbSnippets,
    tbZoomIn,
    tbZoomOut,
    tbDarkMode,
    tbReadOnly,
    tbFormMode,
    tbFieldDate,
    tbFieldTime,
    tbFieldUser,
    tbFieldCustom,
    tbGap,
    tbGapClear,
    tbGapsClearAll,
    tbGapPrev,
    tbGapNext,
    tbGapCheck,
    tbFreezeFields
};
constexpr int ZT_TOOLBAR_BUTTON_COUNT = tbFreezeFields + 1;
using TZTToolbarButtons = TZTSet<TZTToolbarButton, uint64_t>;

enum TZTToolbarPreset : uint8_t {
    tpCustom,
    tpStandard,
    tpAll,
    tpFile,
    tpClipboard,
    tpInput,
    tpFormat,
    tpParagraph,
    tpInsert,
    tpView,
    tpForm
};

enum TZTToolbarIconSize : uint8_t { tisAuto, tis16, tis24, tis32, tis48 };

// Groups: 0 "Datei", 1 "Zwischenablage", 2 "Eingaben", 3 "Formatierung",
// 4 "Absatzformate", 5 "Objekte einfügen", 6 "Ansicht", 7 "Formulare".
constexpr int ZT_TOOLBAR_GROUP_COUNT = 8;

// The separator entry of an order list.
inline constexpr std::string_view ZT_TOOLBAR_SEPARATOR = "-";

inline constexpr TZTToolbarButtons ZT_ALL_TOOLBAR_BUTTONS =
    TZTToolbarButtons::FromBits((uint64_t(1) << ZT_TOOLBAR_BUTTON_COUNT) - 1);
inline constexpr TZTToolbarButtons ZT_STANDARD_TOOLBAR_BUTTONS{
    tbNew,         tbOpen,       tbSave,        tbCut,        tbCopy,       tbPaste,
    tbPasteText,   tbUndo,       tbRedo,        tbBold,       tbItalic,     tbUnderline,
    tbCode,        tbLink,       tbBlockFormat, tbBulletList, tbNumberList, tbAlignLeft,
    tbAlignCenter, tbAlignRight, tbImage,       tbTable,      tbEmoji,      tbSnippets,
    tbZoomIn,      tbZoomOut};
// The buttons of the dialect's extensions, hidden while the editor writes standard
// Markdown only.
inline constexpr TZTToolbarButtons ZT_EXTENSION_TOOLBAR_BUTTONS{
    tbUnderline, tbAlignLeft, tbAlignCenter, tbAlignRight, tbFieldDate,
    tbFieldTime, tbFieldUser, tbFieldCustom, tbGap};

// The buttons that show a pressed state.
TZTToolbarButtons ZTToolbarToggleButtons();

std::string ZTToolbarButtonKey(TZTToolbarButton AButton);
// True and the button whose key equals AKey trimmed and lower-cased; false (and tbNew)
// for an empty or unknown key.
bool ZTToolbarButtonFromKey(std::string_view AKey, TZTToolbarButton& AButton);
std::string ZTToolbarButtonCaption(TZTToolbarButton AButton);
std::string ZTToolbarButtonHint(TZTToolbarButton AButton);
// The icon resource stem ("BOLD"); empty for the paragraph-format list.
std::string ZTToolbarIconStem(TZTToolbarButton AButton);
int ZTToolbarGroupOf(TZTToolbarButton AButton);
// Empty outside 0 .. 7.
std::string ZTToolbarGroupName(int AGroup);
TZTToolbarButtons ZTToolbarPresetButtons(TZTToolbarPreset APreset);

// The size's name in a layout text: "auto", "16", "24", "32", "48".
std::string ZTToolbarIconSizeName(TZTToolbarIconSize ASize);
// Pixels of a fixed size; the automatic size picks the one nearest to 24 px scaled
// to the screen's dots per inch (the smaller on a tie).
int ZTToolbarIconPixels(TZTToolbarIconSize ASize, int ADpi);

using TZTOrderList = std::vector<std::string>;

// The groups in the order Datei, Zwischenablage, Ansicht, Eingaben, Formatierung,
// Absatzformate, Objekte einfügen, Formulare, each with "-" before it.
TZTOrderList ZTToolbarDefaultOrder();
// Every button exactly once (the ones never placed appended behind, grouped), no
// leading, doubled or trailing separator; unknown, doubled and "~" entries dropped.
void ZTToolbarNormalizeOrder(TZTOrderList& AOrder);
// The full key list and the visible set an order list stands for. An empty list is
// the default order with the standard buttons; "~key" keeps a place but hides the
// button; buttons the list does not name are appended hidden.
void ZTToolbarOrderToLayout(const TZTOrderList& AOrder, TZTOrderList& AKeys,
                            TZTToolbarButtons& AVisible);
// The order list that stands for a key list and a visible set: empty for the
// default order with the standard buttons, else every entry with "~" before hidden keys.
TZTOrderList ZTToolbarLayoutToOrder(const TZTOrderList& AKeys, TZTToolbarButtons AVisible);
// The preset whose order and visible set these are; tpCustom when none.
TZTToolbarPreset ZTToolbarPresetOf(const TZTOrderList& AOrder);
