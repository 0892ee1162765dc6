#pragma once
// The address policy: which addresses the component lets into links, images and
// form actions. Links point only to web, mail and telephone addresses, images come
// only from secure or relative sources, a form posts only to a secure web address or
// a relative one. Every output and every typing shortcut asks here.
#include <string>
#include <string_view>

// The cleaned address when it may be linked (http, https, mailto, tel), else empty.
std::string ZTSafeLinkUrl(std::string_view AUrl);
// The cleaned address when it may be an image source (https or relative), else empty.
std::string ZTSafeImageUrl(std::string_view AUrl);

// Why an action address is refused, as the editor reports it.
constexpr std::string_view ZT_FORM_ACTION_REFUSED =
    "FormActionUrl: erlaubt sind nur https-Adressen und relative Adressen ohne Leerzeichen";
// The trimmed address when it may serve as the form's action (https or relative,
// without blanks, quotes or angle brackets), otherwise empty.
std::string ZTSafeFormAction(std::string_view AUrl);
