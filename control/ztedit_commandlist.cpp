// The built-in command list and the dispatcher that runs a command by its name.
#include <functional>
#include <map>
#include <set>

#include "control/ztedit.h"
#include "model/ztchars.h"
#include "model/zttext.h"
#include "render/ztemoji.h"

namespace {

struct TZTCommandText {
    const char* Name;
    const char* Title;
    const char* Description;
};

// The commands the snippet list can offer, in the order it shows them.
constexpr TZTCommandText CCommands[] = {
    {"tabelle", "Tabelle einfügen …",
     "Fügt eine Tabelle ein; Zeilen und Spalten werden erfragt. Schneller: |Name|Vorname| "
     "tippen und Enter."},
    {"bild", "Bild einfügen …", "Fügt ein Bild ein (Dateiauswahl)."},
    {"link", "Link setzen …",
     "Setzt einen Link auf die Auswahl oder fügt einen neuen Link ein (Strg+K)."},
    {"unterstrichen", "Unterstrichen",
     "Unterstreicht die Auswahl oder den nächsten getippten Text (Strg+U). Schneller: ++Text++ "
     "tippen."},
    {"datum", "Feld Datum",
     "Fügt das Feld {{datum}} ein; es zeigt beim Ausgeben das aktuelle Datum."},
    {"uhrzeit", "Feld Uhrzeit", "Fügt das Feld {{uhrzeit}} ein."},
    {"benutzer", "Feld Benutzer", "Fügt das Feld {{benutzer}} ein."},
    {"feld", "Eigenes Feld …", "Fügt ein Feld mit eigenem Namen ein. Schneller: {{name}} tippen."},
    {"formularfeld", "Formularfeld …",
     "Fügt ein Formularfeld zum Ausfüllen ein. Schneller: Name: ___ tippen."},
    {"h1", "Überschrift 1",
     "Macht den Absatz zur Überschrift 1 (Strg+1). Schneller: # am Absatzanfang."},
    {"h2", "Überschrift 2",
     "Macht den Absatz zur Überschrift 2 (Strg+2). Schneller: ## am Absatzanfang."},
    {"h3", "Überschrift 3",
     "Macht den Absatz zur Überschrift 3 (Strg+3). Schneller: ### am Absatzanfang."},
    {"absatz", "Normaler Absatz", "Macht den Block wieder zum normalen Absatz (Strg+0)."},
    {"aufzählung", "Aufzählung",
     "Macht den Absatz zum Punkt einer Aufzählung. Schneller: - am Absatzanfang."},
    {"nummerierung", "Nummerierung",
     "Macht den Absatz zum Punkt einer Nummerierung. Schneller: 1. am Absatzanfang."},
    {"zitat", "Zitat", "Macht den Absatz zum Zitat. Schneller: > am Absatzanfang."},
    {"codeblock", "Codeblock", "Macht den Absatz zum Codeblock. Schneller: ``` und Enter."},
    {"linie", "Trennlinie", "Fügt eine waagerechte Linie ein. Schneller: --- und Enter."},
    {"mitte", "Absatz zentrieren",
     "Richtet den Absatz mittig aus (Strg+M). Schneller: {.mitte} am Absatzende."},
    {"rechts", "Absatz rechtsbündig",
     "Richtet den Absatz rechts aus (Strg+R). Schneller: {.rechts} am Absatzende."},
    {"links", "Absatz linksbündig", "Richtet den Absatz wieder links aus (Strg+L)."},
    {"zeile", "Tabellenzeile einfügen",
     "Fügt unter der aktuellen Tabellenzeile eine leere Zeile ein (Strg+Enter)."},
    {"spalte", "Tabellenspalte einfügen",
     "Fügt rechts der aktuellen Spalte eine leere Spalte ein (Strg+Umschalt+Plus)."},
    {"emoji", "Emoji-Auswahl",
     "Öffnet die Emoji-Auswahl (Strg+Umschalt+E). Schneller: :name tippen."},
    {"hilfe", "Übersicht der Tastenkürzel",
     "Zeigt alle Tastenkürzel, Tipp-Kürzel und Mausbedienungen (F1 oder Strg+#)."},
};

using TZTCommandAction = std::function<void(TZTEdit&)>;

const std::map<std::string, TZTCommandAction>& CommandActions() {
    static const std::map<std::string, TZTCommandAction> Actions = {
        {"undo", [](TZTEdit& E) { E.Undo(); }},
        {"redo", [](TZTEdit& E) { E.Redo(); }},
        {"cut", [](TZTEdit& E) { E.CutToClipboard(); }},
        {"copy", [](TZTEdit& E) { E.CopyToClipboard(); }},
        {"paste", [](TZTEdit& E) { E.PasteFromClipboard(); }},
        {"pastetext", [](TZTEdit& E) { E.PasteAsPlainText(); }},
        {"selectall", [](TZTEdit& E) { E.SelectAll(); }},
        {"bold", [](TZTEdit& E) { E.ToggleStyle(misBold); }},
        {"italic", [](TZTEdit& E) { E.ToggleStyle(misItalic); }},
        {"strike", [](TZTEdit& E) { E.ToggleStyle(misStrike); }},
        {"code", [](TZTEdit& E) { E.ToggleStyle(misCode); }},
        {"underline", [](TZTEdit& E) { E.ToggleStyle(misUnderline); }},
        {"unterstrichen", [](TZTEdit& E) { E.ToggleStyle(misUnderline); }},
        {"snippets", [](TZTEdit& E) { E.ShowSnippetList(); }},
        {"align",
         [](TZTEdit& E) {
             const TZTAlign A = E.CurrentBlockAlign();
             E.SetBlockAlign(A == maCenter ? maRight : A == maRight ? maNone : maCenter);
         }},
        {"heading",
         [](TZTEdit& E) {
             const TZTBlockFormat F = E.CurrentBlockFormat();
             E.SetBlockFormat(F == bfHeading1   ? bfHeading2
                              : F == bfHeading2 ? bfHeading3
                              : F == bfHeading3 ? bfParagraph
                                                : bfHeading1);
         }},
        {"rowabove", [](TZTEdit& E) { E.InsertTableRow(false); }},
        {"rowbelow", [](TZTEdit& E) { E.InsertTableRow(true); }},
        {"rowdelete", [](TZTEdit& E) { E.DeleteTableRow(); }},
        {"colleft", [](TZTEdit& E) { E.InsertTableColumn(false); }},
        {"colright", [](TZTEdit& E) { E.InsertTableColumn(true); }},
        {"coldelete", [](TZTEdit& E) { E.DeleteTableColumn(); }},
        {"colalignnone", [](TZTEdit& E) { E.SetColumnAlign(maNone); }},
        {"colalignleft", [](TZTEdit& E) { E.SetColumnAlign(maLeft); }},
        {"colaligncenter", [](TZTEdit& E) { E.SetColumnAlign(maCenter); }},
        {"colalignright", [](TZTEdit& E) { E.SetColumnAlign(maRight); }},
        {"tabelle", [](TZTEdit& E) { E.ExecTable(); }},
        {"bild", [](TZTEdit& E) { E.ExecImage(); }},
        {"link", [](TZTEdit& E) { E.ExecLink(); }},
        {"datum", [](TZTEdit& E) { E.InsertField("datum"); }},
        {"uhrzeit", [](TZTEdit& E) { E.InsertField("uhrzeit"); }},
        {"benutzer", [](TZTEdit& E) { E.InsertField("benutzer"); }},
        {"feld", [](TZTEdit& E) { E.ExecField(); }},
        {"formularfeld", [](TZTEdit& E) { E.ExecGap(); }},
        {"h1", [](TZTEdit& E) { E.ToggleBlockFormat(bfHeading1); }},
        {"h2", [](TZTEdit& E) { E.ToggleBlockFormat(bfHeading2); }},
        {"h3", [](TZTEdit& E) { E.ToggleBlockFormat(bfHeading3); }},
        {"absatz", [](TZTEdit& E) { E.SetBlockFormat(bfParagraph); }},
        {"aufzählung", [](TZTEdit& E) { E.ToggleBlockFormat(bfBulletList); }},
        {"nummerierung", [](TZTEdit& E) { E.ToggleBlockFormat(bfNumberList); }},
        {"zitat", [](TZTEdit& E) { E.ToggleBlockFormat(bfQuote); }},
        {"codeblock", [](TZTEdit& E) { E.ToggleBlockFormat(bfCode); }},
        {"linie", [](TZTEdit& E) { E.InsertMarkdown("---"); }},
        {"mitte", [](TZTEdit& E) { E.ToggleBlockAlign(maCenter); }},
        {"rechts", [](TZTEdit& E) { E.ToggleBlockAlign(maRight); }},
        {"links", [](TZTEdit& E) { E.SetBlockAlign(maNone); }},
        {"zeile", [](TZTEdit& E) { E.InsertTableRow(true); }},
        {"spalte", [](TZTEdit& E) { E.InsertTableColumn(true); }},
        {"emoji", [](TZTEdit& E) { E.ShowEmojiPicker(); }},
        {"hilfe", [](TZTEdit& E) { E.ShowKeyHelp(); }},
    };
    return Actions;
}

} // namespace

void TZTEdit::BuildCommands() {
    FCommands.BeginUpdate();
    for (const TZTCommandText& C : CCommands)
        FCommands.Add(C.Name, C.Description, std::string("Befehl: ") + C.Title);
    FCommands.EndUpdate();
}

bool TZTEdit::IsCommand(const TZTSnippetItem* AItem) const {
    return AItem && FCommands.Find(AItem->Kuerzel()) == AItem;
}

bool TZTEdit::HasListEntries() const {
    return (FSnippets && FSnippets->Count() > 0) || FCommandList;
}

std::vector<TZTSnippetItem*> TZTEdit::ListFilter(std::string_view APrefix,
                                                 bool AIncludeText) const {
    std::vector<TZTSnippetItem*> Result;
    if (FSnippets && FSnippets->Count() > 0) Result = FSnippets->Filter(APrefix, AIncludeText);
    if (!FCommandList) return Result;
    static const std::set<std::string> CTableOnly = {"zeile", "spalte"};
    static const std::set<std::string> CAlignOnly = {"mitte", "rechts", "links"};
    static const std::set<std::string> CExtensions = {"datum",  "uhrzeit",      "benutzer",
                                                      "feld",   "formularfeld", "mitte",
                                                      "rechts", "links",        "unterstrichen"};
    const bool InTable = FCore->CaretInTable();
    const bool CanAlign = FCore->CanAlignBlock();
    const bool StandardOnly = FCore->StandardOnly();
    for (TZTSnippetItem* Item : FCommands.Filter(APrefix, AIncludeText)) {
        const std::string& K = Item->Kuerzel();
        if (CTableOnly.count(K) && !InTable) continue;
        if (CAlignOnly.count(K) && !CanAlign) continue;
        if (StandardOnly && CExtensions.count(K)) continue;
        Result.push_back(Item);
    }
    return Result;
}

bool TZTEdit::ExecCommand(const std::string& AName) {
    std::string Name = ZTLowerDE(ZTTrimSpaces(AName));
    if (Name == "aufzaehlung") Name = "aufzählung";
    const auto& Actions = CommandActions();
    const auto It = Actions.find(Name);
    if (It == Actions.end()) return false;
    It->second(*this);
    return true;
}
