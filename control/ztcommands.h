#pragma once
// The editor's commands in one table. Each command has an identifier ("bold", "h1",
// "tabelle"), a German caption, the key that runs it, the rules that say when it is
// enabled and when it shows as pressed, and its action. The context menu, the command
// list of the snippet list, the key map, the mini toolbar and the toolbar's hints all
// read this table, so a caption, a shortcut or a rule lives in one place.
//
//   const TZTCommand* C = ZTFindCommand("bold");
//   Button->setToolTip(QString::fromStdString(ZTCommandHint(*C)));   // "Fett (Strg+B)"
//   Button->setEnabled(ZTCommandEnabled(*C, Editor));
//   Button->setChecked(ZTCommandChecked(*C, Editor));
//   Editor.ExecCommand(C->Name);
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

class TZTEdit;

// A state rule over the editor; the table's rules already include "not locked" where
// the command edits.
using TZTCommandRule = bool (*)(const TZTEdit& AEdit);
// Runs the command; true when the document or the view changed.
using TZTCommandAction = bool (*)(TZTEdit& AEdit);

struct TZTCommand {
    // The identifier: lower case, as ExecCommand, menu item names ("mi" + Name) and
    // toolbar buttons use it.
    const char* Name;
    // The caption a menu shows ("Fett", "Tabelle …").
    const char* Caption;
    // The tooltip when it is not "Caption (Shortcut)"; nullptr otherwise.
    const char* Hint;
    // The title in the command list (shown after "Befehl: ") and its description;
    // nullptr for commands the list does not offer.
    const char* ListTitle;
    const char* Description;
    TZTCommandRule Enabled; // nullptr: always enabled
    TZTCommandRule Checked; // nullptr: never shown pressed
    TZTCommandAction Run;
    // An extension of standard Markdown: hidden and disabled under StandardMarkdownOnly.
    bool Extension;
    // The command list offers it only while it is enabled (table rows, alignment).
    bool Contextual;
};

// Every command, in the order the command list offers them first, then the rest.
std::span<const TZTCommand> ZTCommands();
// The command of a name, trimmed and lower-cased (German umlauts included);
// "aufzaehlung" also finds "aufzählung". nullptr for an unknown name.
const TZTCommand* ZTFindCommand(std::string_view AName);

// The German text of the command's key ("Strg+Umschalt+X"), empty when it has none.
std::string ZTCommandShortcut(const TZTCommand& ACommand);
// The tooltip: the command's own hint, else "Caption (Shortcut)", else the caption.
std::string ZTCommandHint(const TZTCommand& ACommand);
bool ZTCommandEnabled(const TZTCommand& ACommand, const TZTEdit& AEdit);
bool ZTCommandChecked(const TZTCommand& ACommand, const TZTEdit& AEdit);

// ---- The key map: which key runs which command ----

enum TZTKeyModifier : uint8_t { kmNone = 0, kmShift = 1, kmCtrl = 2, kmCtrlShift = 3 };

// When a bound key is taken; otherwise the key goes on to the editing keys and the
// toolkit (Ctrl+Enter outside a table still ends the paragraph).
enum TZTKeyNeed : uint8_t {
    knAlways,  // taken always (clipboard, undo: the command itself checks the lock)
    knEdit,    // taken when the control is not locked
    knTable,   // taken when the control is not locked and the caret is in a table
    knKeyHelp, // the key help's keys, matched before any panel sees the key
};

struct TZTKeyBinding {
    uint16_t Key; // TZTVirtualKey or an upper-case letter
    TZTKeyModifier Modifiers;
    const char* Command;
    TZTKeyNeed Need;
};

// Every binding; a command's first binding is the one its shortcut text shows.
std::span<const TZTKeyBinding> ZTKeyBindings();
// The binding of a key with exactly these modifiers, nullptr when there is none.
const TZTKeyBinding* ZTFindKeyBinding(uint16_t AKey, TZTKeyModifier AModifiers);
// "Strg+Umschalt+Plus", "F1", "Umschalt+Entf".
std::string ZTKeyText(uint16_t AKey, TZTKeyModifier AModifiers);
