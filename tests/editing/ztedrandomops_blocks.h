#pragma once
// Block formats, list levels, alignment and table editing in the script language
// and the random sessions:
//   format F | toggle F   SetBlockFormat, ToggleBlockFormat; F: para h1 h2 h3 quote
//                         codeblock bullet number
//   align A | colalign A  SetBlockAlign, SetTableColumnAlign; A: none left center right
//   tab | stab            IndentTab (stab: with Shift)
//   table R C             InsertTable
//   rowabove | rowbelow | delrow | delrowback | colleft | colright | delcol
#include <istream>
#include <string>

#include "support/ztrandomdoc.h"
#include "ztedscript.h"

// Runs the line when AWord is one of the words above; false otherwise.
bool ZTRunBlockScriptLine(TZTEditCore& ACore, const std::string& AWord, std::istream& AIn,
                          TZTScriptStep& AStep);
std::string ZTRandomBlockLine(TZTRandom& ARng, const TZTEditCore& ACore);
// After a table command that did something the caret's table is a full rectangle,
// and a new table touches no other table; empty when that holds.
std::string ZTCheckBlockStep(const TZTEditCore& ACore, const std::string& ALine,
                             const TZTScriptStep& AStep, bool AChanged);
