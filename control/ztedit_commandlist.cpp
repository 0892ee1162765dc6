// The built-in command list and the dispatcher that runs a command by its name.
#include "control/ztcommands.h"
#include "control/ztedit.h"

// Only commands with a list title enter the list, titled with the prefix "Befehl: ". The update
// bracket lets the list rebuild once rather than per added item.
void TZTEdit::BuildCommands() {
    FCommands.BeginUpdate();
    for (const TZTCommand& C : ZTCommands())
        if (C.ListTitle)
            FCommands.Add(C.Name, C.Description, std::string("Befehl: ") + C.ListTitle);
    FCommands.EndUpdate();
}

bool TZTEdit::IsCommand(const TZTSnippetItem* AItem) const {
    // The lookup must return this very object, so a snippet that merely shares a command's Kuerzel
    // is not taken for a command.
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
    // Snippets come first, then commands. Commands are dropped when they are extensions in
    // standard Markdown mode, or contextual and not enabled at the caret right now.
    for (TZTSnippetItem* Item : FCommands.Filter(APrefix, AIncludeText)) {
        const TZTCommand* C = ZTFindCommand(Item->Kuerzel());
        if (C->Extension && StandardMarkdownOnly()) continue;
        if (C->Contextual && !ZTCommandEnabled(*C, *this)) continue;
        Result.push_back(Item);
    }
    return Result;
}

bool TZTEdit::ExecCommand(const std::string& AName) {
    const TZTCommand* C = ZTFindCommand(AName);
    if (!C) return false;
    C->Run(*this);
    return true;
}
