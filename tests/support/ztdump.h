#pragma once
// A readable, complete one-line-per-block dump of the model, for tables of cases
// and for comparing documents field by field.
//
//   para center: "a " b"bold" i"link"->"http://x" br img("alt" "p.png" 240x0)
//   h2: "Title"            quote joined: "b"       code "py": "x = 1\ny"
//   bullet 0: "item"       num 1 #3: "third"       rule
//   table [left,none]: {"h1" | "h2"} {"x" | }
//   field("datum")         gap("Ort"* ="Berlin")
// Fields a block kind does not use are shown whenever they are not empty.
#include <string>

#include "model/ztmodel.h"

std::string ZTDumpText(std::string_view AText);
std::string ZTDumpRun(const TZTRun& ARun);
std::string ZTDumpRuns(const TZTRunList& ARuns);
std::string ZTDumpBlock(const TZTBlock& ABlock);
// One line per block, each ended by a line feed.
std::string ZTDumpDocument(const TZTDocument& ADoc);
