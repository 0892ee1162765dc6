#pragma once
// Plain-text output of a document.
#include <string>

#include "model/ztmodel.h"

// Plain text of a document: blocks separated by blank lines, list items and joined
// quote paragraphs by single line feeds; links keep their safe address in brackets.
std::string ZTToPlainText(const TZTDocument& ADoc);
