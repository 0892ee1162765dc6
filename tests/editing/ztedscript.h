#pragma once
// A small script language for editing sessions, so that a failing random
// session prints as a list of lines that pastes into a regression test:
//   caret B C O | extend B C O        SetCaret, without or with extending
//   left | right | leftx | rightx     MoveChar (x: extend)
//   wleft | wright | wleftx | wrightx MoveWord
//   home | end | homex | endx         MoveDocument
//   all | word B C O | cont B C O     SelectAll, SelectWord, SelectContainer
//   type TEXT | emoji TEXT            InsertText, InsertEmoji (TEXT: the rest of the line)
//   br | enter                        InsertLineBreak, InsertEnter
//   bs | bsw | del | delw | delsel    Backspace, Delete (w: word), DeleteSelection
//   bold | italic | strike | under | code   ToggleStyle
//   undo | redo | limit N
//   block formats, list levels, alignment, tables: see ztedrandomops_blocks.h
//   links, images, fields, gaps, typed shortcuts: see ztedlinkops.h
//   gap values edited in place: see ztedgapeditops.h
//   copy, cut, paste, Markdown and HTML insertion: see ztedclipops.h
//   input-method commits: see ztedcomposeops.h
#include <cstdint>
#include <string>
#include <vector>

#include "editing/ztedcore.h"

struct TZTScriptStep {
    bool Known = false;   // the line was understood
    bool Command = false; // the operation reports whether the document changed
    bool Result = false;
    std::string Failure; // a property the line checks itself did not hold
};

TZTScriptStep ZTRunScriptLine(TZTEditCore& ACore, const std::string& ALine);
// The lines as C++ string literals, one a line, for pasting into a test.
std::string ZTScriptLiterals(const std::vector<std::string>& ALines);
