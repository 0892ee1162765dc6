/*
 * The toolbar's buttons are described in one static table indexed by the button enumeration, and
 * the lookups here read keys, captions, hints, icon stems and groups from it. A default order
 * walks the groups in a fixed sequence with a separator between groups. Normalisation turns any
 * order list into one holding each button once, without leading, doubled or trailing separators.
 * Stored orders mark hidden buttons with a "~" prefix and convert to and from a key list plus a
 * visible set, with an empty list standing for the default layout. Presets are fixed button sets
 * or single groups, recognised only on the default order.
 */
#include "toolbar/zttoolbar.h"

#include <array>
#include <cmath>
#include <cstdlib>

#include "model/zttext.h"
#include "render/ztemoji.h"

namespace {

// Key is the identifier written in layout text, Icon the icon stem, Caption the text in the
// customise list, Group an index into CGroupNames and Hint the tooltip.
struct TButtonInfo {
    const char* Key;
    const char* Icon;
    const char* Caption;
    int Group;
    const char* Hint;
};

// One row per button, in enumeration order.
constexpr std::array<TButtonInfo, ZT_TOOLBAR_BUTTON_COUNT> CButtons{{
    {"new", "NEW", "Neu", 0, "Neu (leeres Dokument)"},
    {"open", "OPEN", "Öffnen", 0, "Öffnen…"},
    {"save", "SAVE", "Speichern", 0, "Speichern"},
    {"exportmarkdown", "EXPORTMD", "Exportieren als ausgefülltes Markdown", 0,
     "Als ausgefülltes Markdown speichern…"},
    {"exporthtml", "EXPORTHTML", "Exportieren als HTML", 0, "Als HTML-Seite oder PDF speichern…"},
    {"exporttext", "EXPORTTEXT", "Exportieren als Nur-Text", 0, "Als Nur-Text speichern…"},
    {"cut", "CUT", "Ausschneiden", 1, "Ausschneiden (Strg+X)"},
    {"copy", "COPY", "Kopieren", 1, "Kopieren (Strg+C)"},
    {"paste", "PASTE", "Einfügen", 1, "Einfügen (Strg+V)"},
    {"pastetext", "PASTETEXT", "Als Text einfügen", 1, "Als Text einfügen (Strg+Umschalt+V)"},
    {"undo", "UNDO", "Rückgängig", 2, "Rückgängig (Strg+Z)"},
    {"redo", "REDO", "Wiederholen", 2, "Wiederholen (Strg+Y)"},
    {"bold", "BOLD", "Fett", 3, "Fett (Strg+B)"},
    {"italic", "ITALIC", "Kursiv", 3, "Kursiv (Strg+I)"},
    {"strike", "STRIKE", "Durchgestrichen", 3, "Durchgestrichen (Strg+Umschalt+X)"},
    {"underline", "UNDERLINE", "Unterstrichen", 3, "Unterstrichen (Strg+U, beim Tippen: ++Text++)"},
    {"code", "CODE", "Code im Text", 3, "Code im Text (Strg+E)"},
    {"link", "LINK", "Link", 3, "Link setzen oder ändern (Strg+K)"},
    {"blockformat", "", "Absatzformat (Auswahlliste)", 4, "Absatzformat"},
    {"paragraph", "PARAGRAPH", "Absatz", 4, "Absatz (Strg+0)"},
    {"heading1", "HEADING1", "Überschrift 1", 4, "Überschrift 1 (Strg+1)"},
    {"heading2", "HEADING2", "Überschrift 2", 4, "Überschrift 2 (Strg+2)"},
    {"heading3", "HEADING3", "Überschrift 3", 4, "Überschrift 3 (Strg+3)"},
    {"quote", "QUOTE", "Zitat", 4, "Zitat (Strg+Umschalt+Q)"},
    {"codeblock", "CODEBLOCK", "Codeblock", 4, "Codeblock (Strg+Umschalt+C)"},
    {"bulletlist", "BULLETS", "Aufzählung", 4, "Aufzählung (Strg+Umschalt+8)"},
    {"numberlist", "NUMBERS", "Nummerierung", 4, "Nummerierung (Strg+Umschalt+7)"},
    {"alignleft", "ALIGNLEFT", "Linksbündig", 4, "Linksbündig (Strg+L)"},
    {"aligncenter", "ALIGNCENTER", "Zentriert", 4,
     "Zentriert (Strg+M, beim Tippen: Text {.mitte})"},
    {"alignright", "ALIGNRIGHT", "Rechtsbündig", 4,
     "Rechtsbündig (Strg+R, beim Tippen: Text {.rechts})"},
    {"insertfile", "INSERTFILE", "Markdown-Datei einfügen", 5, "Markdown-Datei einfügen…"},
    {"image", "IMAGE", "Bild", 5, "Bild einfügen (Strg+Umschalt+I)"},
    {"table", "TABLE", "Tabelle", 5, "Tabelle einfügen (Strg+Umschalt+T)"},
    {"rowinsert", "ROWINSERT", "Tabellenzeile einfügen", 5,
     "Zeile darunter einfügen (Strg+Enter; darüber: Strg+Umschalt+Enter)"},
    {"rowdelete", "ROWDELETE", "Tabellenzeile löschen", 5,
     "Zeile löschen (Strg+Umschalt+Entf; leere Zeile: Rücktaste)"},
    {"colinsert", "COLINSERT", "Tabellenspalte einfügen", 5,
     "Spalte rechts einfügen (Strg+Umschalt+Plus)"},
    {"coldelete", "COLDELETE", "Tabellenspalte löschen", 5, "Spalte löschen (Strg+Umschalt+Minus)"},
    {"emoji", "EMOJI", "Emoji", 5, "Emoji einfügen (Strg+Umschalt+E)"},
    {"snippets", "SNIPPETS", "Textbaustein", 5,
     "Textbaustein oder Befehl einfügen (Strg+Leertaste)"},
    {"zoomin", "ZOOMIN", "Schrift größer", 6, "Schrift größer (Strg+Plus)"},
    {"zoomout", "ZOOMOUT", "Schrift kleiner", 6, "Schrift kleiner (Strg+Minus)"},
    {"darkmode", "DARKMODE", "Dunkel / Hell", 6, "Dunkles Farbschema"},
    {"readonly", "READONLY", "Bearbeiten / nur lesen", 6, "Nur lesen (Schreibschutz)"},
    {"formmode", "FORMMODE", "Formularmodus", 6, "Formularmodus: nur die Formularfelder ausfüllen"},
    {"fielddate", "FIELDDATE", "Feld Datum", 7, "Feld Datum einfügen"},
    {"fieldtime", "FIELDTIME", "Feld Uhrzeit", 7, "Feld Uhrzeit einfügen"},
    {"fielduser", "FIELDUSER", "Feld Benutzer", 7, "Feld Benutzer einfügen"},
    {"fieldcustom", "FIELDCUSTOM", "Eigenes Feld", 7, "Eigenes Feld einfügen…"},
    {"gap", "GAP", "Formularfeld einfügen", 7, "Formularfeld einfügen…"},
    {"gapclear", "GAPCLEAR", "Formularfeld leeren", 7, "Formularfeld leeren"},
    {"gapsclearall", "GAPSCLEARALL", "Alle Formularfelder leeren", 7, "Alle Formularfelder leeren"},
    {"gapprev", "GAPPREV", "Vorheriges Formularfeld", 7, "Zum vorigen Formularfeld (Umschalt+Tab)"},
    {"gapnext", "GAPNEXT", "Nächstes Formularfeld", 7, "Zum nächsten Formularfeld (Tab)"},
    {"gapcheck", "GAPCHECK", "Pflicht-Formularfelder prüfen", 7, "Pflicht-Formularfelder prüfen"},
    {"freezefields", "FREEZE", "Felder in Text umwandeln", 7, "Felder in festen Text umwandeln"},
}};

// Indexed by the Group numbers used in CButtons.
constexpr std::array<const char*, ZT_TOOLBAR_GROUP_COUNT> CGroupNames{
    "Datei",         "Zwischenablage",   "Eingaben", "Formatierung",
    "Absatzformate", "Objekte einfügen", "Ansicht",  "Formulare"};

// Datei, Zwischenablage, Ansicht, Eingaben, Formatierung, Absatzformate, Objekte
// einfügen, Formulare.
constexpr std::array<int, ZT_TOOLBAR_GROUP_COUNT> CDefaultGroupOrder{0, 1, 6, 2, 3, 4, 5, 7};

// The sequence is built once on first use. It takes the groups in CDefaultGroupOrder and the table
// order within each group, so the view buttons of group 6 come right after the clipboard buttons
// of group 1.
const std::vector<TZTToolbarButton>& DefaultSequence() {
    static const std::vector<TZTToolbarButton> Sequence = [] {
        std::vector<TZTToolbarButton> R;
        for (int G : CDefaultGroupOrder)
            for (int B = 0; B < ZT_TOOLBAR_BUTTON_COUNT; ++B)
                if (CButtons[B].Group == G) R.push_back(TZTToolbarButton(B));
        return R;
    }();
    return Sequence;
}

bool EndsWithSeparator(const TZTOrderList& AList) {
    return !AList.empty() && AList.back() == ZT_TOOLBAR_SEPARATOR;
}

// Nothing is added to an empty list or after a separator, so separators never lead and never
// double.
void AddSeparator(TZTOrderList& AList) {
    if (!AList.empty() && !EndsWithSeparator(AList)) AList.emplace_back(ZT_TOOLBAR_SEPARATOR);
}

} // namespace

// The ranges rely on the enumeration following the table order. The tbParagraph range therefore
// leaves out tbBlockFormat, the list entry just before it.
TZTToolbarButtons ZTToolbarToggleButtons() {
    TZTToolbarButtons R;
    for (int B = tbBold; B <= tbLink; ++B) R.Include(TZTToolbarButton(B));
    for (int B = tbParagraph; B <= tbAlignRight; ++B) R.Include(TZTToolbarButton(B));
    R.Include(tbDarkMode);
    R.Include(tbReadOnly);
    R.Include(tbFormMode);
    return R;
}

std::string ZTToolbarButtonKey(TZTToolbarButton AButton) {
    // There is no bounds check, so AButton must be a valid enumeration value; the same holds for
    // the lookups below.
    return CButtons[AButton].Key;
}

// The key is trimmed and lowercased before the comparison, so " Bold " finds "bold". An empty or
// unknown key returns false with AButton set to tbNew.
bool ZTToolbarButtonFromKey(std::string_view AKey, TZTToolbarButton& AButton) {
    const std::string Key = ZTLowerDE(ZTTrimSpaces(AKey));
    AButton = tbNew;
    if (Key.empty()) return false;
    for (int B = 0; B < ZT_TOOLBAR_BUTTON_COUNT; ++B)
        if (Key == CButtons[B].Key) {
            AButton = TZTToolbarButton(B);
            return true;
        }
    return false;
}

std::string ZTToolbarButtonCaption(TZTToolbarButton AButton) {
    return CButtons[AButton].Caption;
}

std::string ZTToolbarButtonHint(TZTToolbarButton AButton) {
    return CButtons[AButton].Hint;
}

std::string ZTToolbarIconStem(TZTToolbarButton AButton) {
    return CButtons[AButton].Icon;
}

int ZTToolbarGroupOf(TZTToolbarButton AButton) {
    return CButtons[AButton].Group;
}

std::string ZTToolbarGroupName(int AGroup) {
    // A group outside the range yields an empty name.
    return AGroup >= 0 && AGroup < ZT_TOOLBAR_GROUP_COUNT ? CGroupNames[AGroup] : "";
}

// Group presets map by their distance from tpFile, so tpFile selects group 0. This relies on those
// presets following tpFile in group order.
TZTToolbarButtons ZTToolbarPresetButtons(TZTToolbarPreset APreset) {
    switch (APreset) {
    case tpCustom:
        return {};
    case tpStandard:
        return ZT_STANDARD_TOOLBAR_BUTTONS;
    case tpAll:
        return ZT_ALL_TOOLBAR_BUTTONS;
    default:
        break;
    }
    TZTToolbarButtons R;
    for (int B = 0; B < ZT_TOOLBAR_BUTTON_COUNT; ++B)
        if (CButtons[B].Group == APreset - tpFile) R.Include(TZTToolbarButton(B));
    return R;
}

std::string ZTToolbarIconSizeName(TZTToolbarIconSize ASize) {
    static constexpr std::array<const char*, 5> Names{"auto", "16", "24", "32", "48"};
    return Names[ASize];
}

// A fixed size maps straight to its pixel count. Auto aims at 24 px scaled from 96 dpi and takes
// the closest size, the smaller one on a tie. At 144 dpi the target is 36, giving 32. At 192 dpi
// it is 48, giving 48. A target of 40 ties between 32 and 48 and keeps 32.
int ZTToolbarIconPixels(TZTToolbarIconSize ASize, int ADpi) {
    static constexpr std::array<int, 4> Sizes{16, 24, 32, 48};
    if (ASize != tisAuto) return Sizes[ASize - tis16];
    const long Target = std::lround(24.0 * ADpi / 96.0);
    int Best = Sizes[0];
    for (int S : Sizes)
        if (std::labs(S - Target) < std::labs(Best - Target)) Best = S;
    return Best;
}

// A separator goes in wherever the group changes, never at either end.
TZTOrderList ZTToolbarDefaultOrder() {
    TZTOrderList R;
    int Group = -1;
    for (TZTToolbarButton B : DefaultSequence()) {
        if (Group >= 0 && ZTToolbarGroupOf(B) != Group) R.emplace_back(ZT_TOOLBAR_SEPARATOR);
        Group = ZTToolbarGroupOf(B);
        R.push_back(ZTToolbarButtonKey(B));
    }
    return R;
}

// The first pass keeps each recognised button's first occurrence, drops unknown and repeated keys,
// and collapses separators. Leading ones vanish because AddSeparator ignores an empty list. The
// second pass appends every button still missing in default order, with a separator before the
// first one appended and before each new group. Trailing separators are then removed.
void ZTToolbarNormalizeOrder(TZTOrderList& AOrder) {
    TZTOrderList R;
    TZTToolbarButtons Seen;
    for (const std::string& Entry : AOrder) {
        TZTToolbarButton B;
        if (ZTTrimSpaces(Entry) == ZT_TOOLBAR_SEPARATOR) {
            AddSeparator(R);
        } else if (ZTToolbarButtonFromKey(Entry, B) && !Seen.Has(B)) {
            R.push_back(ZTToolbarButtonKey(B));
            Seen.Include(B);
        }
    }
    int Group = -1;
    for (TZTToolbarButton B : DefaultSequence()) {
        if (Seen.Has(B)) continue;
        if (Group < 0 || ZTToolbarGroupOf(B) != Group) AddSeparator(R);
        Group = ZTToolbarGroupOf(B);
        R.push_back(ZTToolbarButtonKey(B));
    }
    while (EndsWithSeparator(R)) R.pop_back();
    AOrder = std::move(R);
}

// An empty order means the default keys with the standard visible set. A "~" prefix keeps a button
// in the order but hidden, and unknown entries are dropped. Normalisation then appends any button
// absent from the order; since it was never included in AVisible, it stays hidden.
void ZTToolbarOrderToLayout(const TZTOrderList& AOrder, TZTOrderList& AKeys,
                            TZTToolbarButtons& AVisible) {
    AVisible = {};
    AKeys.clear();
    if (AOrder.empty()) {
        AKeys = ZTToolbarDefaultOrder();
        AVisible = ZT_STANDARD_TOOLBAR_BUTTONS;
        return;
    }
    for (const std::string& Raw : AOrder) {
        std::string Entry = ZTTrimSpaces(Raw);
        if (Entry.empty()) continue;
        // Entry is known to be non-empty here, so reading its first character is in range.
        const bool Hidden = Entry[0] == '~';
        if (Hidden) Entry = ZTTrimSpaces(std::string_view(Entry).substr(1));
        TZTToolbarButton B;
        if (Entry == ZT_TOOLBAR_SEPARATOR) {
            AKeys.push_back(Entry);
        } else if (ZTToolbarButtonFromKey(Entry, B)) {
            AKeys.push_back(ZTToolbarButtonKey(B));
            if (!Hidden) AVisible.Include(B);
        }
    }
    ZTToolbarNormalizeOrder(AKeys);
}

// This is the inverse of ZTToolbarOrderToLayout. The default order with the standard set yields an
// empty list, which that function reads back as the default. Hidden buttons get the "~" prefix,
// and separators pass through unchanged.
TZTOrderList ZTToolbarLayoutToOrder(const TZTOrderList& AKeys, TZTToolbarButtons AVisible) {
    TZTOrderList Full = AKeys;
    ZTToolbarNormalizeOrder(Full);
    TZTOrderList R;
    if (Full == ZTToolbarDefaultOrder() && AVisible == ZT_STANDARD_TOOLBAR_BUTTONS) return R;
    for (const std::string& Entry : Full) {
        TZTToolbarButton B;
        const bool Hidden = ZTToolbarButtonFromKey(Entry, B) && !AVisible.Has(B);
        R.push_back(Hidden ? "~" + Entry : Entry);
    }
    return R;
}

// Only a layout whose keys equal the default order can be a named preset. The first preset from
// tpStandard to tpForm whose button set equals the visible set wins, so an empty order yields
// tpStandard.
TZTToolbarPreset ZTToolbarPresetOf(const TZTOrderList& AOrder) {
    TZTOrderList Keys;
    TZTToolbarButtons Visible;
    ZTToolbarOrderToLayout(AOrder, Keys, Visible);
    if (Keys != ZTToolbarDefaultOrder()) return tpCustom;
    for (int P = tpStandard; P <= tpForm; ++P)
        if (ZTToolbarPresetButtons(TZTToolbarPreset(P)) == Visible) return TZTToolbarPreset(P);
    return tpCustom;
}
