#pragma once
// Script lines, random operations and checks for links, images, fields, gaps
// and the typing shortcuts:
//   keys TEXT                       InsertText of each code point on its own
//   link URL | sellink              SetLink (no URL removes), SelectLinkAtCaret
//   inslink URL TEXT | image URL ALT | imgsize W H
//   field NAME | gap R NAME<tab>VALUE   InsertField, InsertGap (R: 0 or 1)
//   gapval B C O VALUE | gapfill NAME<tab>VALUE   SetGapValue, ChangeGaps
//   nextgap DIR WRAP                caret to NextGap from the caret
//   cleargaps | freeze G            ClearGaps, FreezeFields (G: gaps too)
//   opt NAME 0|1                    std, inline, fields, format, emo, align
#include <string>

#include "editing/ztedcore.h"
#include "support/ztrandomdoc.h"
#include "ztedscript.h"

// Runs a line of the commands above; false when the line is not one of them.
bool ZTRunLinkScriptLine(TZTEditCore& ACore, const std::string& ALine, TZTScriptStep& AStep);
// A random line of the commands above, or typed Markdown that a shortcut converts.
std::string ZTRandomLinkLine(TZTRandom& R, const TZTEditCore& ACore);
// Gap names and values clean, field names valid, gap queries agreeing; empty when all hold.
std::string ZTCheckGapsAndFields(const TZTEditCore& ACore);
