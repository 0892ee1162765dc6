// The key map: the keys that run commands, and their German names.
#include "control/ztcommands.h"
#include "control/ztkeys.h"

namespace {

// A command's first binding is the key its menus and tooltips show.
constexpr TZTKeyBinding CBindings[] = {
    {'Z', kmCtrl, "undo", knAlways},
    {'Y', kmCtrl, "redo", knAlways},
    {'Z', kmCtrlShift, "redo", knAlways},
    {'X', kmCtrl, "cut", knAlways},
    {vkDelete, kmShift, "cut", knEdit},
    {'C', kmCtrl, "copy", knAlways},
    {vkInsert, kmCtrl, "copy", knAlways},
    {'V', kmCtrl, "paste", knAlways},
    {vkInsert, kmShift, "paste", knAlways},
    {'V', kmCtrlShift, "pastetext", knAlways},
    {'A', kmCtrl, "selectall", knAlways},
    {'F', kmCtrl, "suchen", knAlways},
    {'H', kmCtrl, "ersetzen", knEdit},
    {vkF1 + 2, kmNone, "weitersuchen", knAlways},
    {vkF1 + 2, kmShift, "zurücksuchen", knAlways},
    {'B', kmCtrl, "bold", knEdit},
    {'I', kmCtrl, "italic", knEdit},
    {'X', kmCtrlShift, "strike", knEdit},
    {'U', kmCtrl, "underline", knEdit},
    {'E', kmCtrl, "code", knEdit},
    {'K', kmCtrl, "link", knEdit},
    {vk0, kmCtrl, "absatz", knEdit},
    {vk0 + 1, kmCtrl, "h1", knEdit},
    {vk0 + 2, kmCtrl, "h2", knEdit},
    {vk0 + 3, kmCtrl, "h3", knEdit},
    {'Q', kmCtrlShift, "zitat", knEdit},
    {'C', kmCtrlShift, "codeblock", knEdit},
    {vk0 + 8, kmCtrlShift, "aufzählung", knEdit},
    {vk0 + 7, kmCtrlShift, "nummerierung", knEdit},
    {'L', kmCtrl, "links", knEdit},
    {'M', kmCtrl, "mitte", knEdit},
    {'R', kmCtrl, "rechts", knEdit},
    {'T', kmCtrlShift, "tabelle", knEdit},
    {'I', kmCtrlShift, "bild", knEdit},
    {'E', kmCtrlShift, "emoji", knEdit},
    {vkSpace, kmCtrl, "snippets", knEdit},
    {vkReturn, kmCtrlShift, "rowabove", knTable},
    {vkReturn, kmCtrl, "rowbelow", knTable},
    {vkDelete, kmCtrlShift, "rowdelete", knTable},
    {vkOemPlus, kmCtrlShift, "colright", knTable},
    {vkAdd, kmCtrlShift, "colright", knTable},
    {vkOemMinus, kmCtrlShift, "coldelete", knTable},
    {vkSubtract, kmCtrlShift, "coldelete", knTable},
    {vkF1, kmNone, "hilfe", knKeyHelp},
    {vkOemHash, kmCtrl, "hilfe", knKeyHelp},
};

struct TKeyName {
    uint16_t Key;
    const char* Name;
};

// Several keys share one name, e.g. vkAdd and vkOemPlus both print as "Plus".
constexpr TKeyName CKeyNames[] = {
    {vkReturn, "Enter"}, {vkDelete, "Entf"},    {vkInsert, "Einfg"},   {vkSpace, "Leertaste"},
    {vkOemPlus, "Plus"}, {vkAdd, "Plus"},       {vkOemMinus, "Minus"}, {vkSubtract, "Minus"},
    {vkOemHash, "#"},    {vkBack, "Rücktaste"}, {vkTab, "Tab"},        {vkEscape, "Esc"},
};

// Named keys come first, then function keys by offset (vkF1 + 2 gives "F3"); digits and letters
// print as themselves since vk0 and vkA equal '0' and 'A'; any other key gives "".
std::string KeyName(uint16_t AKey) {
    for (const TKeyName& N : CKeyNames)
        if (N.Key == AKey) return N.Name;
    if (AKey >= vkF1 && AKey < vkF1 + 24) return "F" + std::to_string(AKey - vkF1 + 1);
    if ((AKey >= vk0 && AKey <= vk0 + 9) || (AKey >= vkA && AKey <= vkA + 25))
        return std::string(1, char(AKey));
    return {};
}

} // namespace

// The whole table in its written order, so a command's first entry comes first.
std::span<const TZTKeyBinding> ZTKeyBindings() {
    return CBindings;
}

// Modifiers must match exactly, and with a key and modifier pair listed twice only the first entry
// is ever found.
const TZTKeyBinding* ZTFindKeyBinding(uint16_t AKey, TZTKeyModifier AModifiers) {
    for (const TZTKeyBinding& B : CBindings)
        if (B.Key == AKey && B.Modifiers == AModifiers) return &B;
    return nullptr;
}

// Ctrl is written before Shift, e.g. vkF1 + 2 with kmShift gives "Umschalt+F3"; a key without a
// name leaves only the prefix, such as "Strg+".
std::string ZTKeyText(uint16_t AKey, TZTKeyModifier AModifiers) {
    std::string Text;
    if (AModifiers & kmCtrl) Text += "Strg+";
    if (AModifiers & kmShift) Text += "Umschalt+";
    return Text + KeyName(AKey);
}
