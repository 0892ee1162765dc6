#pragma once
// The HTML form page: a complete page holding one form in which every gap of the
// document is a text input. Fields show their resolved values. The form posts only
// to a secure web address or a relative address.
#include <string>
#include <string_view>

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

// Why an action address is refused, as the editor reports it.
constexpr std::string_view ZT_FORM_ACTION_REFUSED =
    "FormActionUrl: erlaubt sind nur https-Adressen und relative Adressen ohne Leerzeichen";

TZTHtmlFormOptions ZTHtmlFormDefaultOptions();
// The trimmed address when it may serve as the form's action (https or relative,
// without blanks, quotes or angle brackets), otherwise empty.
std::string ZTSafeFormAction(std::string_view AUrl);
// The complete page; the document is not changed.
std::string ZTHtmlFormPage(const TZTDocument& ADoc, const TZTHtmlFormOptions& AOptions,
                           std::string_view ATitle);
