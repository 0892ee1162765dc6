#pragma once
// Every caret position of a document, for tests that map positions both ways.
#include <vector>

#include "model/ztmodel.h"
#include "model/ztpos.h"

// Each position of each container (paragraphs, items, headings, quotes, code blocks,
// table cells), in document order.
std::vector<TZTPos> ZTAllPositions(const TZTDocument& ADoc);
