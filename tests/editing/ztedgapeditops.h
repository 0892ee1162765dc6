#pragma once
// Script lines, random operations and checks for editing a gap's value in place:
//   gopen B C O S I      open the gap at B C O (S 1: value selected, I: caret index)
//   ggoto DIR            open the next (DIR 1) or previous (DIR -1) gap
//   gtype TEXT | gpaste TEXT   insert TEXT, or its first line, into the value
//   gbs W | gdel W       delete before or after the caret (W 1: a word)
//   gmove I X | gchar DIR X | gword DIR X   move the value caret (X 1: extend)
//   gall | gcut | gleave R    select the value, cut the selection, leave (R 1: chip selected)
#include <string>

#include "editing/ztedcore.h"
#include "support/ztrandomdoc.h"
#include "ztedscript.h"

// Runs a line of the commands above; false when the line is not one of them.
bool ZTRunGapEditScriptLine(TZTEditCore& ACore, const std::string& ALine, TZTScriptStep& AStep);
// A random line of the commands above.
std::string ZTRandomGapEditLine(TZTRandom& R, const TZTEditCore& ACore);
// An open gap editor stands on a gap under the document caret, with its caret in the value.
std::string ZTCheckGapEditor(const TZTEditCore& ACore);
