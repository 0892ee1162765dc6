#pragma once
// Fragments: documents that carry copied or pasted blocks, and what makes them
// fit where they land.
#include <string_view>

#include "model/ztmodel.h"

// Clears ADoc; every non-empty line becomes a paragraph with one plain text run.
// CR LF and lone CR end lines too; tabs become four spaces, other control
// characters vanish, blanks around a line are trimmed.
void ZTPlainTextToDocument(std::string_view AText, TZTDocument& ADoc);

// Over blocks AFrom .. ATo: a list item's level is at most one deeper than a list
// item before it (0 after anything else), a quote is joined only to a quote.
void ZTRepairNesting(TZTDocument& ADoc, int32_t AFrom, int32_t ATo);
