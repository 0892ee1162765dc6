/*
 * Checks the address policies: which schemes links and images keep, how unsafe characters are
 * percent-encoded or refused, and what form actions accept.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "model/ztaddress.h"

namespace {

struct TUrlCase {
    const char* Url;
    const char* Link;  // ZTSafeLinkUrl
    const char* Image; // ZTSafeImageUrl
};

// From the rows: links keep http, https, mailto and tel but drop relative addresses; images keep
// https and relative addresses only; blanks and control characters at the ends are trimmed, and
// unsafe characters inside are percent-encoded.
const TUrlCase UrlCases[] = {
    {"https://a.b/c", "https://a.b/c", "https://a.b/c"},
    {"HTTPS://a.b", "HTTPS://a.b", "HTTPS://a.b"},
    {"http://a.b/p.png", "http://a.b/p.png", ""},
    {"mailto:a@b.c", "mailto:a@b.c", ""},
    {"TEL:+49 30", "TEL:+49%2030", ""},
    {"  https://a.b  ", "https://a.b", "https://a.b"},
    {"https://a.b/x y\"z", "https://a.b/x%20y%22z", "https://a.b/x%20y%22z"},
    {"https://a.b/<x>\\`", "https://a.b/%3Cx%3E%5C%60", "https://a.b/%3Cx%3E%5C%60"},
    {"https://a.b/\x7F\t", "https://a.b/%7F", "https://a.b/%7F"},
    {"pic.png", "", "pic.png"},
    {"bilder/a b.png", "", "bilder/a%20b.png"},
    {"page.html", "", "page.html"},
    {"#anker", "", "#anker"},
    {"/root/x.png", "", "/root/x.png"},
    {"//a.b/p.png", "", ""},
    {"\\\\a.b/p.png", "", "%5C%5Ca.b/p.png"},
    {"javascript:alert(1)", "", ""},
    {"JaVaScRiPt:alert(1)", "", ""},
    {" \x01javascript:x", "", ""},
    {"java\tscript:x", "", "java%09script:x"},
    {"vbscript:x", "", ""},
    {"data:image/png;base64,AAAA", "", ""},
    {"file:///etc/passwd", "", ""},
    {"c:\\bild.png", "", ""},
    {":x", "", ":x"},
    {"", "", ""},
};

TEST(AddressPolicy, LinksAndImagesKeepOnlyAllowedSchemes) {
    for (const TUrlCase& c : UrlCases) {
        EXPECT_EQ(ZTSafeLinkUrl(c.Url), c.Link) << "link " << c.Url;
        EXPECT_EQ(ZTSafeImageUrl(c.Url), c.Image) << "image " << c.Url;
    }
}

TEST(AddressPolicy, FormActionsAreOnlyHttpsAndRelativeAddresses) {
    const std::pair<std::string, std::string> cases[] = {
        {"  https://a.b/x  ", "https://a.b/x"},
        {"\x01https://a.b\t\n", "https://a.b"},
        {"HTTPS://a.b", "HTTPS://a.b"},
        {"https://a", ""},
        {"https://ab", "https://ab"},
        {"https:///x", ""},
        {"https://@a.b", ""},
        {"https://#a", ""},
        {"https://?a", ""},
        {"https://:8080", ""},
        {"//a.b/x", ""},
        {"senden.php", "senden.php"},
        {"/api/form", "/api/form"},
        {"?a=1", "?a=1"},
        {"#anker", "#anker"},
        {"form?x=a:b", "form?x=a:b"},
        {"x:y/z", ""},
        {"http://a.b/senden", ""},
        {"mailto:a@b.c", ""},
        {"javascript:alert(1)", ""},
        {"JavaScript:x", ""},
        {"data:text/html,x", ""},
        {"a b", ""},
        {"https://a.b/\"x", ""},
        {"https://a.b/'x", ""},
        {"https://a.b/<x>", ""},
        {"https://a.b/\\x", ""},
        {"https://a.b/`x", ""},
        {"https://a.b/\x7F", ""},
        {"a\tb", ""},
        {"", ""},
        {"   ", ""},
        {"https://a.b/" + std::string(1988, 'x'), "https://a.b/" + std::string(1988, 'x')},
        {"https://a.b/" + std::string(1989, 'x'), ""},
    };
    for (const auto& [url, safe] : cases) EXPECT_EQ(ZTSafeFormAction(url), safe) << url;
}

} // namespace
