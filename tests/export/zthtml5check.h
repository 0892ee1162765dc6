#pragma once
// Exported HTML checked by a real HTML5 parser (html5lib, through html5check.py):
// parse errors, active content, refused addresses, and the words the page shows.
#include <string>
#include <vector>

#include "model/ztfields.h"
#include "model/ztmodel.h"

struct THtmlCheckCase {
    std::string Label;
    std::string Html;
    // The words the HTML must show, in order; blanks between them do not matter.
    std::string Expected;
    // Parse errors count (for complete pages; a fragment has no doctype).
    bool Strict = false;
};

// Checks all cases in one run of the checker; one entry per case, empty when the
// case passed, otherwise the checker's findings. Fails the test when the checker
// cannot run (html5lib missing).
std::vector<std::string> CheckHtml(const std::vector<THtmlCheckCase>& ACases);

// The words the HTML of ADoc shows: every text, alternative text and code. Fields
// show their token and gaps their value or the blank; with AForm, fields go through
// AResolver and gaps show as "[name=value]", as the checker writes inputs.
std::string ShownText(const TZTDocument& ADoc, bool AForm, const TZTFieldResolver& AResolver = {});
