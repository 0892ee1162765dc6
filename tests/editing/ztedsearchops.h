#pragma once
// Script lines and random operations for find and replace:
//   replaceall FLAGS PATTERN<tab>TEMPLATE     ReplaceAll
//   replacefirst FLAGS PATTERN<tab>TEMPLATE   ReplaceMatch of the first match
// FLAGS: "-" or letters c (match case), w (whole words), r (regular expression),
// s (in the selection only; replaceall).
#include <string>

#include "editing/ztedcore.h"
#include "support/ztrandomdoc.h"
#include "ztedscript.h"

// Runs a line of the commands above; false when the line is not one of them.
bool ZTRunSearchScriptLine(TZTEditCore& ACore, const std::string& ALine, TZTScriptStep& AStep);
// A random line of the commands above.
std::string ZTRandomSearchLine(TZTRandom& R);
