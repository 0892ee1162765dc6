#pragma once
// Filling form gaps by name outside the editor, for programs that complete a
// template (ztconvert --fill).
#include <string_view>

#include "model/ztmodel.h"

// Gives every gap named AName (in paragraphs, headings, quotes, list items and
// table cells) the value AValue, cleaned as the editor cleans typed values.
// Returns how many gaps there were of that name.
int32_t ZTFillGaps(TZTDocument& ADoc, std::string_view AName, std::string_view AValue);
