#pragma once
// The HTML form page: a complete page holding one form in which every gap of the
// document is a text input. Fields show their resolved values. The form posts only
// to a secure web address or a relative address.
#include <string>
#include <string_view>

#include "model/ztaddress.h" // the address policy the form applies
#include "model/ztfields.h"
#include "model/ztmodel.h"

struct TZTHtmlFormOptions {
    // Where the form posts to; empty (or refused): no action and no submit button.
    std::string ActionUrl;
    // Caption of the submit button; empty means "Absenden".
    std::string SubmitCaption;
    // Caption of the print button; empty: no print button.
    std::string PrintCaption;
    // Asked first for every field; the built-in fields resolve in any case.
    TZTFieldResolver OnResolveField;
};

TZTHtmlFormOptions ZTHtmlFormDefaultOptions();
// The complete page; the document is not changed.
std::string ZTHtmlFormPage(const TZTDocument& ADoc, const TZTHtmlFormOptions& AOptions,
                           std::string_view ATitle);
