/*
 * Holds the key overview as a fixed table of rows, each with a group, the keys, the action and a
 * way to do it by typing. Because entries of one group sit next to each other, the overview's
 * display rows are these entries with one header row inserted wherever the group changes.
 * ZTKeyRowCount and ZTKeyRowEntry both walk the table with StartsGroup, so a display row maps to
 * an entry index and a header flag. ZTKeyInfo returns one entry's strings by index.
 */
#include "assist/ztkeyhelp.h"

#include <iterator>
#include <string_view>

namespace {

// An empty Keys string means the action has no shortcut; an empty Typing string means there is no
// way to do it by typing.
struct TKeyRow {
    const char* Group;
    const char* Keys;
    const char* Action;
    const char* Typing;
};

// All the command rows share this group name, so they fall under one header.
constexpr const char* CCmd = "Befehle (Strg+Leertaste)";

// Entries of a group must stay together: a group that comes up again after another group gets a
// second header, because StartsGroup compares only with the entry before.
constexpr TKeyRow CKeys[] = {
    {"Hilfe", "F1 oder Strg+#", "diese Übersicht ein/aus", ""},
    {"Hilfe", "Strg+Leertaste",
     "Textbausteine und, falls eingeschaltet, Befehle (Tabelle, Bild, Felder …)",
     "Wort tippen, dann Strg+Leertaste"},
    {"Hilfe", "Esc", "Übersicht schließen", ""},
    {"Hilfe", "Pfeile, Bild auf/ab, Mausrad", "in der Übersicht blättern", ""},
    {"Zeichen", "Strg+B", "fett", "**fett**"},
    {"Zeichen", "Strg+I", "kursiv", "*kursiv* oder _kursiv_"},
    {"Zeichen", "Strg+Umschalt+X", "durchgestrichen", "~~durch~~"},
    {"Zeichen", "Strg+U", "unterstrichen", "++unter++"},
    {"Zeichen", "Strg+E", "Code im Text", "`Code`"},
    {"Zeichen", "Strg+K", "Link setzen, ändern oder entfernen",
     "[Text](https://…) oder Adresse + Leertaste"},
    {"Zeichen", "Strg+Umschalt+E", "Emoji-Auswahl", ":name (Vorschläge) oder :) ;) <3"},
    {"Absatz", "Strg+0", "normaler Absatz", ""},
    {"Absatz", "Strg+1 / 2 / 3", "Überschrift 1 / 2 / 3", "# / ## / ### + Leertaste"},
    {"Absatz", "Strg+Umschalt+8", "Aufzählung", "- oder * + Leertaste"},
    {"Absatz", "Strg+Umschalt+7", "Nummerierung", "1. + Leertaste"},
    {"Absatz", "Strg+Umschalt+Q", "Zitat", "> + Leertaste"},
    {"Absatz", "Strg+Umschalt+C", "Codeblock", "``` (mit Sprache) + Enter"},
    {"Absatz", "", "Trennlinie", "--- + Enter"},
    {"Absatz", "Strg+L", "linksbündig", "Text {.links}"},
    {"Absatz", "Strg+M", "zentriert (nochmals = links)", "Text {.mitte}"},
    {"Absatz", "Strg+R", "rechtsbündig (nochmals = links)", "Text {.rechts}"},
    {"Absatz", "Tab / Umschalt+Tab", "Listenpunkt tiefer / höher", ""},
    {"Absatz", "Umschalt+Enter", "Zeilenumbruch im Absatz", ""},
    {"Einfügen", "Strg+Umschalt+T", "Tabelle", "|Name|Vorname| + Enter"},
    {"Einfügen", "Strg+Umschalt+I", "Bild", "![Alt](bild.png)"},
    {"Einfügen", "", "Feld", "{{datum}}, {{uhrzeit}}, {{benutzer}}, {{name}}"},
    {"Einfügen", "", "Formularfeld", "Name: ___ oder {{?Name}} (Pflicht: Name*: ___)"},
    {"Tabelle", "Tab / Umschalt+Tab", "nächste / vorige Zelle (am Ende neue Zeile)", ""},
    {"Tabelle", "Strg+Enter", "Zeile darunter einfügen", ""},
    {"Tabelle", "Strg+Umschalt+Enter", "Zeile darüber einfügen", ""},
    {"Tabelle", "Strg+Umschalt+Entf", "Zeile löschen", "Rücktaste in leerer Zeile"},
    {"Tabelle", "Strg+Umschalt+Plus", "Spalte rechts einfügen", ""},
    {"Tabelle", "Strg+Umschalt+Minus", "Spalte löschen", ""},
    {"Tabelle", "", "Spalte ausrichten", ":links | rechts: | :mitte: in der Kopfzeile"},
    {"Bearbeiten", "Strg+Z", "rückgängig", "Rücktaste direkt nach einer Umwandlung"},
    {"Bearbeiten", "Strg+Y oder Strg+Umschalt+Z", "wiederholen", ""},
    {"Bearbeiten", "Strg+X / Strg+C / Strg+V", "ausschneiden / kopieren / einfügen", ""},
    {"Bearbeiten", "Strg+Umschalt+V", "als reinen Text einfügen", ""},
    {"Bearbeiten", "Strg+A", "alles auswählen", ""},
    {"Bearbeiten", "Strg+Rücktaste / Strg+Entf", "Wort löschen", ""},
    {"Bewegen", "Pfeile, Pos1, Ende, Bild auf/ab", "Eingabemarke bewegen (mit Umschalt: auswählen)",
     ""},
    {"Bewegen", "Strg+Pfeil links/rechts", "wortweise", ""},
    {"Bewegen", "Strg+Pos1 / Strg+Ende", "Anfang / Ende des Dokuments", ""},
    {"Ansicht", "Strg+Plus / Strg+Minus", "größer / kleiner", "Strg+Mausrad"},
    {"Ansicht", "Strg+Ziffernblock 0", "Originalgröße", ""},
    {"Formular", "Tab / Umschalt+Tab", "nächstes / voriges Formularfeld", ""},
    {"Formular", "Enter oder F2", "Formularfeld öffnen", "Doppelklick"},
    {"Formular", "Esc", "Formularfeld verlassen", ""},
    {"Maus", "Klick", "Eingabemarke setzen", ""},
    {"Maus", "Doppelklick / Dreifachklick", "Wort / Absatz auswählen", ""},
    {"Maus", "Ziehen", "auswählen; danach erscheint die Formatleiste", ""},
    {"Maus", "Umschalt+Klick", "Auswahl erweitern", ""},
    {"Maus", "Rechtsklick", "Kontextmenü (Format, Absatz, Einfügen, Tabelle)", ""},
    {"Maus", "Strg+Klick auf Link", "Link öffnen", ""},
    {"Maus", "Bild anklicken, Griff ziehen", "Bildgröße ändern (Umschalt = frei)", ""},
    {"Maus", "Codeblock: Schaltfläche oben rechts", "1. Klick alles, dann Zeile für Zeile kopieren",
     ""},
    {CCmd, "tab", "Tabelle einfügen", ""},
    {CCmd, "bil / link / lini", "Bild / Link / Trennlinie", ""},
    {CCmd, "dat / uhr / ben", "Feld Datum / Uhrzeit / Benutzer", ""},
    {CCmd, "feld / form", "eigenes Feld / Formularfeld", ""},
    {CCmd, "h1 / h2 / h3 / abs", "Überschrift / normaler Absatz", ""},
    {CCmd, "auf / num / zit / code", "Aufzählung / Nummerierung / Zitat / Codeblock", ""},
    {CCmd, "mit / rech / link", "Ausrichtung", ""},
    {CCmd, "zeil / spal", "Tabellenzeile / -spalte einfügen", ""},
    {CCmd, "unt", "unterstrichen", ""},
    {CCmd, "emo / hil", "Emoji-Auswahl / diese Übersicht", ""},
    {"Emoticons", "", "Emoji aus Emoticons", ":) :( ;) :D :P :O <3 B) xD …"},
    {"Emoticons", "", "Emoji über das Kürzel", ":smile: :thumbsup: …"},
};

// The count comes from the array itself, so adding a row needs no other change.
constexpr int32_t CCount = int32_t(std::size(CKeys));

bool StartsGroup(int32_t AIndex) {
    // string_view compares the text and not the pointers, so equal group names count as one group
    // wherever the literals are stored.
    return AIndex == 0 || std::string_view(CKeys[AIndex].Group) != CKeys[AIndex - 1].Group;
}

} // namespace

int32_t ZTKeyCount() {
    return CCount;
}

TZTKeyInfo ZTKeyInfo(int32_t AIndex) {
    // An index out of range, including the -1 that ZTKeyRowEntry returns, gives empty strings.
    if (AIndex < 0 || AIndex >= CCount) return {};
    const TKeyRow& R = CKeys[AIndex];
    return {R.Group, R.Keys, R.Action, R.Typing};
}

int32_t ZTKeyRowCount() {
    int32_t Rows = 0;
    // Each entry takes one row, and the first entry of each group takes one more for its header:
    // the four "Hilfe" entries take 5 rows.
    for (int32_t I = 0; I < CCount; ++I) Rows += StartsGroup(I) ? 2 : 1;
    return Rows;
}

// Walks rows and entries side by side: row 0 is the header of entry 0, rows 1 to 4 are entries 0
// to 3, and row 5 is the "Zeichen" header, which returns 4 with the header flag set.
int32_t ZTKeyRowEntry(int32_t ARow, bool& AIsHeader) {
    AIsHeader = false;
    if (ARow < 0) return -1;
    int32_t Row = 0;
    for (int32_t I = 0; I < CCount; ++I) {
        if (StartsGroup(I)) {
            // The comma operator sets the flag and then returns the index of the entry the group
            // starts with.
            if (Row == ARow) return AIsHeader = true, I;
            ++Row;
        }
        if (Row == ARow) return I;
        ++Row;
    }
    // A row past the last one gives -1 with the header flag cleared.
    return -1;
}
