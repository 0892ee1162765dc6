// Which toolbar button runs which command of the command table.
#include "toolbar/qt/zttoolbar_commands.h"

#include <array>
#include <utility>

#include "control/ztcommands.h"

namespace {

// Paste and plain paste are left out: the toolbar does not follow the system
// clipboard, so its paste buttons do not ask whether it holds anything.
constexpr std::pair<TZTToolbarButton, const char*> CCommandNames[] = {
    {tbCut, "cut"},
    {tbCopy, "copy"},
    {tbUndo, "undo"},
    {tbRedo, "redo"},
    {tbBold, "bold"},
    {tbItalic, "italic"},
    {tbStrike, "strike"},
    {tbUnderline, "underline"},
    {tbCode, "code"},
    {tbLink, "link"},
    {tbParagraph, "absatz"},
    {tbHeading1, "h1"},
    {tbHeading2, "h2"},
    {tbHeading3, "h3"},
    {tbQuote, "zitat"},
    {tbCodeBlock, "codeblock"},
    {tbBulletList, "aufzählung"},
    {tbNumberList, "nummerierung"},
    {tbAlignLeft, "links"},
    {tbAlignCenter, "mitte"},
    {tbAlignRight, "rechts"},
    {tbImage, "bild"},
    {tbTable, "tabelle"},
    {tbRowInsert, "rowbelow"},
    {tbRowDelete, "rowdelete"},
    {tbColInsert, "colright"},
    {tbColDelete, "coldelete"},
    {tbEmoji, "emoji"},
    {tbSnippets, "snippets"},
    {tbFieldDate, "datum"},
    {tbFieldTime, "uhrzeit"},
    {tbFieldUser, "benutzer"},
    {tbFieldCustom, "feld"},
    {tbGap, "formularfeld"},
};

} // namespace

const TZTCommand* ZTToolbarCommand(TZTToolbarButton AButton) {
    static const std::array<const TZTCommand*, ZT_TOOLBAR_BUTTON_COUNT> Commands = [] {
        std::array<const TZTCommand*, ZT_TOOLBAR_BUTTON_COUNT> Result{};
        for (const auto& [Button, Name] : CCommandNames) Result[Button] = ZTFindCommand(Name);
        return Result;
    }();
    return AButton < Commands.size() ? Commands[AButton] : nullptr;
}
