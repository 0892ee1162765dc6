#pragma once
// The toolbar buttons that stand for a command of the editor's command table: their
// enabled and pressed rules and their actions are the table's, so a button, the
// context menu and the keys never disagree about when a command applies.
#include "toolbar/zttoolbar.h"

struct TZTCommand;

// The command a button runs; nullptr for the toolbar's own buttons (files, view,
// form check, the clipboard's paste buttons).
const TZTCommand* ZTToolbarCommand(TZTToolbarButton AButton);
