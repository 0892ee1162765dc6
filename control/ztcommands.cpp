// The command table: captions, rules and actions of every command of the editor.
#include "control/ztcommands.h"

#include "control/ztedit.h"
#include "model/zttext.h"
#include "render/ztemoji.h"

namespace {

// ---- Enabled rules ----

bool Edit(const TZTEdit& E) {
    // Base of every editing rule: a locked control enables no command that changes the document.
    return !E.Locked();
}
// While a gap is edited the clipboard commands work on its value, in form mode too.
bool GapSelection(const TZTEdit& E) {
    return E.GapEditing() && E.GapValueSelected();
}
bool Selection(const TZTEdit& E) {
    // Copy does not test the lock, so a locked control can still copy its selection.
    return E.HasSelection() || GapSelection(E);
}
bool EditSelection(const TZTEdit& E) {
    // Cut needs an unlocked control with a selection, unless a gap's value is selected while the
    // gap is being edited.
    return (Edit(E) && E.HasSelection()) || GapSelection(E);
}
bool UndoPossible(const TZTEdit& E) {
    return Edit(E) && E.CanUndo();
}
bool RedoPossible(const TZTEdit& E) {
    return Edit(E) && E.CanRedo();
}
bool PastePossible(const TZTEdit& E) {
    // Unlike UndoPossible and RedoPossible, this rule does not test the lock.
    return E.CanPaste();
}
bool HasBlocks(const TZTEdit& E) {
    // Select all needs at least one block; the lock is not tested.
    return E.Document().Count() > 0;
}
bool CanBlock(const TZTEdit& E) {
    return Edit(E) && E.CanFormatBlock();
}
bool CanAlign(const TZTEdit& E) {
    // Block alignment is gated only by the editor's own CanAlignBlock, not by the lock test here.
    return E.CanAlignBlock();
}
bool InTable(const TZTEdit& E) {
    return Edit(E) && E.CaretInTable();
}
bool ListAvailable(const TZTEdit& E) {
    return Edit(E) && E.HasListEntries();
}
bool KeyHelpOn(const TZTEdit& E) {
    return E.KeyHelp();
}

// ---- Pressed rules ----

template <TZTInlineStyle S> bool StyleOn(const TZTEdit& E) {
    // The pressed rules repeat the lock test, so a locked control shows no style button pressed,
    // even where the caret's text carries the style.
    return Edit(E) && E.HasStyle(S);
}
template <TZTBlockFormat F> bool FormatIs(const TZTEdit& E) {
    // FormatIs and AlignIs first test whether the command applies at all, so a block that cannot
    // be formatted shows no format pressed.
    return CanBlock(E) && E.CurrentBlockFormat() == F;
}
template <TZTAlign A> bool AlignIs(const TZTEdit& E) {
    return CanAlign(E) && E.CurrentBlockAlign() == A;
}
template <TZTAlign A> bool ColumnAlignIs(const TZTEdit& E) {
    return InTable(E) && E.TableColumnAlign() == A;
}
bool InLink(const TZTEdit& E) {
    return Edit(E) && !E.CurrentLinkUrl().empty();
}
// A level 2 heading in an editable block shows as pressed; a bullet list or a quote does not.
bool InHeading(const TZTEdit& E) {
    const TZTBlockFormat F = E.CurrentBlockFormat();
    return CanBlock(E) && (F == bfHeading1 || F == bfHeading2 || F == bfHeading3);
}
// Pressed only for centred or right alignment; maNone and maLeft leave the cycling button
// released.
bool AlignedAway(const TZTEdit& E) {
    const TZTAlign A = E.CurrentBlockAlign();
    return CanAlign(E) && (A == maCenter || A == maRight);
}

// ---- Actions ----

template <TZTInlineStyle S> bool Toggle(TZTEdit& E) {
    // These wrappers pass on the editor's answer: true when the document or the view changed.
    return E.ToggleStyle(S);
}
template <TZTBlockFormat F> bool ToggleFormat(TZTEdit& E) {
    return E.ToggleBlockFormat(F);
}
template <TZTAlign A> bool ColumnAlign(TZTEdit& E) {
    return E.SetColumnAlign(A);
}

// Heading 1 → 2 → 3 → paragraph; anything else becomes heading 1.
bool CycleHeading(TZTEdit& E) {
    // Traced: heading 3 becomes a paragraph, while a paragraph, a list or a quote becomes heading
    // 1.
    const TZTBlockFormat F = E.CurrentBlockFormat();
    return E.SetBlockFormat(F == bfHeading1   ? bfHeading2
                            : F == bfHeading2 ? bfHeading3
                            : F == bfHeading3 ? bfParagraph
                                              : bfHeading1);
}

// Centred → right → none; anything else becomes centred.
bool CycleAlign(TZTEdit& E) {
    // maLeft is tested like any other value that is neither centred nor right, so it also becomes
    // centred.
    const TZTAlign A = E.CurrentBlockAlign();
    return E.SetBlockAlign(A == maCenter ? maRight : A == maRight ? maNone : maCenter);
}

// Used as Hint by the "heading" and "align" entries. Because they cycle, a fixed "Caption
// (Shortcut)" tooltip would name only one key.
constexpr const char* CHeadingHint =
    "Überschrift: jeder Klick schaltet weiter (Absatz, 1, 2, 3; Strg+1 bis Strg+3)";
constexpr const char* CAlignHint = "Ausrichtung: jeder Klick schaltet weiter (links, zentriert, "
                                   "rechts; Strg+L, Strg+M, Strg+R)";

// clang-format off
constexpr TZTCommand CCommands[] = {
    // The commands the command list offers, in its order.
    {"tabelle", "Tabelle …", nullptr, "Tabelle einfügen …",
     "Fügt eine Tabelle ein; Zeilen und Spalten werden erfragt. Schneller: |Name|Vorname| "
     "tippen und Enter.",
     Edit, nullptr, [](TZTEdit& E) { return E.ExecTable(); }, false, false},
    {"bild", "Bild …", nullptr, "Bild einfügen …", "Fügt ein Bild ein (Dateiauswahl).",
     Edit, nullptr, [](TZTEdit& E) { return E.ExecImage(); }, false, false},
    {"link", "Link …", "Link setzen", "Link setzen …",
     "Setzt einen Link auf die Auswahl oder fügt einen neuen Link ein (Strg+K).",
     Edit, InLink, [](TZTEdit& E) { return E.ExecLink(); }, false, false},
    {"unterstrichen", "Unterstrichen", nullptr, "Unterstrichen",
     "Unterstreicht die Auswahl oder den nächsten getippten Text (Strg+U). Schneller: ++Text++ "
     "tippen.",
     Edit, StyleOn<misUnderline>, Toggle<misUnderline>, true, false},
    {"datum", "Feld Datum", nullptr, "Feld Datum",
     "Fügt das Feld {{datum}} ein; es zeigt beim Ausgeben das aktuelle Datum.",
     Edit, nullptr, [](TZTEdit& E) { return E.InsertField("datum"); }, true, false},
    {"uhrzeit", "Feld Uhrzeit", nullptr, "Feld Uhrzeit", "Fügt das Feld {{uhrzeit}} ein.",
     Edit, nullptr, [](TZTEdit& E) { return E.InsertField("uhrzeit"); }, true, false},
    {"benutzer", "Feld Benutzer", nullptr, "Feld Benutzer", "Fügt das Feld {{benutzer}} ein.",
     Edit, nullptr, [](TZTEdit& E) { return E.InsertField("benutzer"); }, true, false},
    {"feld", "Eigenes Feld …", nullptr, "Eigenes Feld …",
     "Fügt ein Feld mit eigenem Namen ein. Schneller: {{name}} tippen.",
     Edit, nullptr, [](TZTEdit& E) { return E.ExecField(); }, true, false},
    {"formularfeld", "Formularfeld …", nullptr, "Formularfeld …",
     "Fügt ein Formularfeld zum Ausfüllen ein. Schneller: Name: ___ tippen.",
     Edit, nullptr, [](TZTEdit& E) { return E.ExecGap(); }, true, false},
    {"h1", "Überschrift 1", nullptr, "Überschrift 1",
     "Macht den Absatz zur Überschrift 1 (Strg+1). Schneller: # am Absatzanfang.",
     CanBlock, FormatIs<bfHeading1>, ToggleFormat<bfHeading1>, false, false},
    {"h2", "Überschrift 2", nullptr, "Überschrift 2",
     "Macht den Absatz zur Überschrift 2 (Strg+2). Schneller: ## am Absatzanfang.",
     CanBlock, FormatIs<bfHeading2>, ToggleFormat<bfHeading2>, false, false},
    {"h3", "Überschrift 3", nullptr, "Überschrift 3",
     "Macht den Absatz zur Überschrift 3 (Strg+3). Schneller: ### am Absatzanfang.",
     CanBlock, FormatIs<bfHeading3>, ToggleFormat<bfHeading3>, false, false},
    {"absatz", "Normaler Absatz", nullptr, "Normaler Absatz",
     "Macht den Block wieder zum normalen Absatz (Strg+0).",
     CanBlock, FormatIs<bfParagraph>, [](TZTEdit& E) { return E.SetBlockFormat(bfParagraph); },
     false, false},
    {"aufzählung", "Aufzählung", nullptr, "Aufzählung",
     "Macht den Absatz zum Punkt einer Aufzählung. Schneller: - am Absatzanfang.",
     CanBlock, FormatIs<bfBulletList>, ToggleFormat<bfBulletList>, false, false},
    {"nummerierung", "Nummerierung", nullptr, "Nummerierung",
     "Macht den Absatz zum Punkt einer Nummerierung. Schneller: 1. am Absatzanfang.",
     CanBlock, FormatIs<bfNumberList>, ToggleFormat<bfNumberList>, false, false},
    {"zitat", "Zitat", nullptr, "Zitat", "Macht den Absatz zum Zitat. Schneller: > am Absatzanfang.",
     CanBlock, FormatIs<bfQuote>, ToggleFormat<bfQuote>, false, false},
    {"codeblock", "Codeblock", nullptr, "Codeblock",
     "Macht den Absatz zum Codeblock. Schneller: ``` und Enter.",
     CanBlock, FormatIs<bfCode>, ToggleFormat<bfCode>, false, false},
    {"linie", "Trennlinie", nullptr, "Trennlinie",
     "Fügt eine waagerechte Linie ein. Schneller: --- und Enter.",
     Edit, nullptr, [](TZTEdit& E) { return E.InsertMarkdown("---"); }, false, false},
    {"mitte", "Zentriert", nullptr, "Absatz zentrieren",
     "Richtet den Absatz mittig aus (Strg+M). Schneller: {.mitte} am Absatzende.",
     CanAlign, AlignIs<maCenter>, [](TZTEdit& E) { return E.ToggleBlockAlign(maCenter); },
     true, true},
    {"rechts", "Rechtsbündig", nullptr, "Absatz rechtsbündig",
     "Richtet den Absatz rechts aus (Strg+R). Schneller: {.rechts} am Absatzende.",
     CanAlign, AlignIs<maRight>, [](TZTEdit& E) { return E.ToggleBlockAlign(maRight); },
     true, true},
    {"links", "Linksbündig", nullptr, "Absatz linksbündig",
     "Richtet den Absatz wieder links aus (Strg+L).",
     CanAlign, AlignIs<maNone>, [](TZTEdit& E) { return E.SetBlockAlign(maNone); }, true, true},
    {"zeile", "Tabellenzeile einfügen", nullptr, "Tabellenzeile einfügen",
     "Fügt unter der aktuellen Tabellenzeile eine leere Zeile ein (Strg+Enter).",
     InTable, nullptr, [](TZTEdit& E) { return E.InsertTableRow(true); }, false, true},
    {"spalte", "Tabellenspalte einfügen", nullptr, "Tabellenspalte einfügen",
     "Fügt rechts der aktuellen Spalte eine leere Spalte ein (Strg+Umschalt+Plus).",
     InTable, nullptr, [](TZTEdit& E) { return E.InsertTableColumn(true); }, false, true},
    {"emoji", "Emoji …", nullptr, "Emoji-Auswahl",
     "Öffnet die Emoji-Auswahl (Strg+Umschalt+E). Schneller: :name tippen.",
     Edit, nullptr, [](TZTEdit& E) { return E.ShowEmojiPicker(); }, false, false},
    {"hilfe", "Tastenkürzel …", nullptr, "Übersicht der Tastenkürzel",
     "Zeigt alle Tastenkürzel, Tipp-Kürzel und Mausbedienungen (F1 oder Strg+#).",
     KeyHelpOn, nullptr, [](TZTEdit& E) { return E.ShowKeyHelp(); }, false, false},

    // Menus, toolbars and keys only.
    {"undo", "Rückgängig", nullptr, nullptr, nullptr,
     UndoPossible, nullptr, [](TZTEdit& E) { return E.Undo(); }, false, false},
    {"redo", "Wiederholen", nullptr, nullptr, nullptr,
     RedoPossible, nullptr, [](TZTEdit& E) { return E.Redo(); }, false, false},
    {"cut", "Ausschneiden", nullptr, nullptr, nullptr,
     EditSelection, nullptr, [](TZTEdit& E) { return E.CutToClipboard(); }, false, false},
    {"copy", "Kopieren", nullptr, nullptr, nullptr,
     Selection, nullptr, [](TZTEdit& E) { return E.CopyToClipboard(); }, false, false},
    {"paste", "Einfügen", nullptr, nullptr, nullptr,
     PastePossible, nullptr, [](TZTEdit& E) { return E.PasteFromClipboard(); }, false, false},
    {"pastetext", "Als Text einfügen", nullptr, nullptr, nullptr,
     PastePossible, nullptr, [](TZTEdit& E) { return E.PasteAsPlainText(); }, false, false},
    {"selectall", "Alles auswählen", nullptr, nullptr, nullptr,
     HasBlocks, nullptr, [](TZTEdit& E) { return E.SelectAll(), true; }, false, false},
    {"bold", "Fett", nullptr, nullptr, nullptr, Edit, StyleOn<misBold>, Toggle<misBold>, false, false},
    {"italic", "Kursiv", nullptr, nullptr, nullptr,
     Edit, StyleOn<misItalic>, Toggle<misItalic>, false, false},
    {"strike", "Durchgestrichen", nullptr, nullptr, nullptr,
     Edit, StyleOn<misStrike>, Toggle<misStrike>, false, false},
    {"underline", "Unterstrichen", nullptr, nullptr, nullptr,
     Edit, StyleOn<misUnderline>, Toggle<misUnderline>, true, false},
    {"code", "Code im Text", nullptr, nullptr, nullptr,
     Edit, StyleOn<misCode>, Toggle<misCode>, false, false},
    {"suchen", "Suchen …", nullptr, nullptr, nullptr,
     nullptr, nullptr, [](TZTEdit& E) { return E.ShowFind(false); }, false, false},
    {"ersetzen", "Ersetzen …", nullptr, nullptr, nullptr,
     Edit, nullptr, [](TZTEdit& E) { return E.ShowFind(true); }, false, false},
    {"weitersuchen", "Weitersuchen", nullptr, nullptr, nullptr,
     nullptr, nullptr, [](TZTEdit& E) { return E.FindNext(); }, false, false},
    {"zurücksuchen", "Rückwärts suchen", nullptr, nullptr, nullptr,
     nullptr, nullptr, [](TZTEdit& E) { return E.FindPrevious(); }, false, false},
    {"snippets", "Textbaustein oder Befehl …", nullptr, nullptr, nullptr,
     ListAvailable, nullptr, [](TZTEdit& E) { return E.ShowSnippetList(); }, false, false},
    {"heading", "Überschrift", CHeadingHint, nullptr, nullptr,
     CanBlock, InHeading, CycleHeading, false, false},
    {"align", "Ausrichtung", CAlignHint, nullptr, nullptr,
     CanAlign, AlignedAway, CycleAlign, true, false},
    {"rowabove", "Zeile darüber einfügen", nullptr, nullptr, nullptr,
     InTable, nullptr, [](TZTEdit& E) { return E.InsertTableRow(false); }, false, false},
    {"rowbelow", "Zeile darunter einfügen", nullptr, nullptr, nullptr,
     InTable, nullptr, [](TZTEdit& E) { return E.InsertTableRow(true); }, false, false},
    {"rowdelete", "Zeile löschen", nullptr, nullptr, nullptr,
     InTable, nullptr, [](TZTEdit& E) { return E.DeleteTableRow(); }, false, false},
    {"colleft", "Spalte links einfügen", nullptr, nullptr, nullptr,
     InTable, nullptr, [](TZTEdit& E) { return E.InsertTableColumn(false); }, false, false},
    {"colright", "Spalte rechts einfügen", nullptr, nullptr, nullptr,
     InTable, nullptr, [](TZTEdit& E) { return E.InsertTableColumn(true); }, false, false},
    {"coldelete", "Spalte löschen", nullptr, nullptr, nullptr,
     InTable, nullptr, [](TZTEdit& E) { return E.DeleteTableColumn(); }, false, false},
    {"colalignnone", "Spalte ohne Ausrichtung", nullptr, nullptr, nullptr,
     InTable, ColumnAlignIs<maNone>, ColumnAlign<maNone>, false, false},
    {"colalignleft", "Spalte linksbündig", nullptr, nullptr, nullptr,
     InTable, ColumnAlignIs<maLeft>, ColumnAlign<maLeft>, false, false},
    {"colaligncenter", "Spalte zentriert", nullptr, nullptr, nullptr,
     InTable, ColumnAlignIs<maCenter>, ColumnAlign<maCenter>, false, false},
    {"colalignright", "Spalte rechtsbündig", nullptr, nullptr, nullptr,
     InTable, ColumnAlignIs<maRight>, ColumnAlign<maRight>, false, false},
};
// clang-format on

} // namespace

// The span views the static table, so it stays valid for the program's whole run. The command
// list's entries come first, then the entries used only by menus, toolbars and keys.
std::span<const TZTCommand> ZTCommands() {
    return CCommands;
}

const TZTCommand* ZTFindCommand(std::string_view AName) {
    // Trims and lowers with ZTLowerDE, then maps only the spelling "aufzaehlung" to its umlaut
    // form. A linear search over the table returns the first entry whose name matches exactly, or
    // nullptr.
    std::string Name = ZTLowerDE(ZTTrimSpaces(AName));
    if (Name == "aufzaehlung") Name = "aufzählung";
    for (const TZTCommand& C : CCommands)
        if (Name == C.Name) return &C;
    return nullptr;
}

std::string ZTCommandShortcut(const TZTCommand& ACommand) {
    // The first binding in ZTKeyBindings whose command name equals this name wins. Bindings of
    // another entry with the same action, such as "zeile" and "rowbelow", do not count.
    for (const TZTKeyBinding& B : ZTKeyBindings())
        if (std::string_view(B.Command) == ACommand.Name) return ZTKeyText(B.Key, B.Modifiers);
    return {};
}

std::string ZTCommandHint(const TZTCommand& ACommand) {
    // The shortcut is appended whether the text came from Hint or from Caption. "Fett" with a
    // Ctrl+B binding gives "Fett (Strg+B)"; no binding leaves the text bare.
    std::string Hint = ACommand.Hint ? ACommand.Hint : ACommand.Caption;
    const std::string Key = ZTCommandShortcut(ACommand);
    return Key.empty() ? Hint : Hint + " (" + Key + ")";
}

bool ZTCommandEnabled(const TZTCommand& ACommand, const TZTEdit& AEdit) {
    // Extension commands are disabled under StandardMarkdownOnly before their own rule is asked. A
    // null rule means enabled.
    if (ACommand.Extension && AEdit.StandardMarkdownOnly()) return false;
    return !ACommand.Enabled || ACommand.Enabled(AEdit);
}

bool ZTCommandChecked(const TZTCommand& ACommand, const TZTEdit& AEdit) {
    // A command shows pressed only while it is enabled. So a disabled extension stays released
    // even when its Checked rule holds; a null Checked rule is never pressed.
    return ACommand.Checked && ZTCommandEnabled(ACommand, AEdit) && ACommand.Checked(AEdit);
}
