#pragma once
// The toolbar's layout text: one line that holds the icon size, the wrap switch and
// the button order with hidden buttons and separators, for example
// "size:auto,wrap:1,new,open,save,~exportmarkdown,...". Hosts store it, the
// customisation dialog exchanges it with the toolbar and saves it to files.
#include <string>
#include <string_view>

#include "toolbar/zttoolbar.h"

// "size:" S ",wrap:" W, then "," and every entry of the normalised key list, hidden
// buttons with "~" before their key. Never empty.
std::string ZTToolbarBuildLayoutText(const TZTOrderList& AOrder, TZTToolbarButtons AVisible,
                                     TZTToolbarIconSize ASize, bool AWrap);
// Fills AOrder with the full key list and AVisible; changes ASize and AWrap only where
// the text says so. Unknown entries, unknown names before ":" and bad sizes are
// ignored; an empty text gives the default order with the standard buttons.
void ZTToolbarParseLayoutText(std::string_view AText, TZTOrderList& AOrder,
                              TZTToolbarButtons& AVisible, TZTToolbarIconSize& ASize, bool& AWrap);
// The layout text stored in a file, without surrounding blanks and line breaks.
// Raises std::system_error when the file cannot be read.
std::string ZTToolbarLoadLayoutFile(const std::string& AFileName);
