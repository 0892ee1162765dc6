#pragma once
// The words of a document's text with their bold, italic, code and link marks, to
// compare a document with what another program made of it.
#include <string>
#include <vector>

#include "model/ztmodel.h"

// One line per word: "word b i c ->url", marks only where set.
std::vector<std::string> ZTWordMarks(const TZTDocument& ADoc);
