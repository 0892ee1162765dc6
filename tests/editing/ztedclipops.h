#pragma once
// Script lines, random operations and checks for copy, cut and paste. The script
// keeps one clipboard with the three flavours the control would put there.
// TEXT and HTML are the rest of the line, "\n" in them standing for a line feed.
//   copy | cut                 CopySelectionTo into the clipboard; cut also deletes
//   paste | pasteplain | pastehtml   the clipboard's Markdown as a fragment, its
//                              text through PastePlainText, its HTML through ZTParseHtml
//   pastetext TEXT | pastemd TEXT    PastePlainText as plain text or Markdown
//   insmd TEXT | html HTML     InsertMarkdown, an HTML fragment through InsertFragment
//   samepaste                  copy and paste over the same selection: where the
//                              fragment's blocks fit back, the document stays as it was
//   cutundo                    cut, then undo: the document is as before the cut
#include <string>
#include <vector>

#include "editing/ztedcore.h"
#include "support/ztrandomdoc.h"
#include "ztedscript.h"

// Empties the script's clipboard; every session starts with it.
void ZTResetScriptClipboard();
// Runs a line of the commands above; false when the line is not one of them.
bool ZTRunClipScriptLine(TZTEditCore& ACore, const std::string& ALine, TZTScriptStep& AStep);
std::string ZTRandomClipLine(TZTRandom& R, const TZTEditCore& ACore);
// After a paste that did something: no table touches another table and no table or
// rule ends the document where the block dumps before had no such place.
std::string ZTCheckPasteStep(const TZTDocument& ADoc, const std::string& ALine,
                             const std::vector<std::string>& ABefore);
