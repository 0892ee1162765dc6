#pragma once
// Script lines and random operations for input-method commits:
//   compose START LENGTH TEXT    CommitComposition (UTF-16 units around the caret;
//                                TEXT: the rest of the line)
#include <string>

#include "editing/ztedcore.h"
#include "support/ztrandomdoc.h"
#include "ztedscript.h"

// Runs a line of the command above; false when the line is not one.
bool ZTRunComposeScriptLine(TZTEditCore& ACore, const std::string& ALine, TZTScriptStep& AStep);
// A random line of the command above.
std::string ZTRandomComposeLine(TZTRandom& R);
