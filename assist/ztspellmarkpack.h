#pragma once
// The wrong words of a block as the spell checker remembers them: a document of ten
// megabytes has hundreds of thousands of them, twelve bytes each as TZTSpellMark. Packed,
// each field is the difference to the one before (a word's offset counts from the end of
// the word before it in the same container) as a variable-length number, about three
// bytes a mark; a block with up to five short marks fits in the string itself.
#include <string>
#include <string_view>

#include "assist/ztspellcheck.h"

std::string ZTPackSpellMarks(const TZTSpellMarks& AMarks);
// Replaces AMarks' content by the marks APacked holds.
void ZTUnpackSpellMarks(std::string_view APacked, TZTSpellMarks& AMarks);
