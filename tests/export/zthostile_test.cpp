// Hostile documents through every output: the HTML, checked by a real HTML5
// parser, never holds active content or a refused address and shows exactly the
// document's text; the plain text loses nothing but refused link addresses.
#include <gtest/gtest.h>

#include "export/ztplaintext.h"
#include "export/zthtml.h"
#include "export/zthtmlform.h"
#include "zthtml5check.h"

namespace {

// Addresses in many spellings: mixed case, control characters, whitespace, entity and percent
// encodings, protocol-relative and backslash forms, and quotes that try to leave an attribute. The
// list ends with plain http(s) and relative addresses.
const char* const HostileUrls[] = {
    "javascript:alert(1)",
    " JaVaScRiPt:alert(1)",
    "\x01javascript:alert(1)",
    "java\tscript:alert(1)",
    "java\nscript:alert(1)",
    "java\x00script:alert(1)",
    "javascript\x0B:alert(1)",
    "&#106;avascript:alert(1)",
    "javascript&colon;alert(1)",
    "&#x6A;avascript&#58;alert(1)",
    "%6Aavascript:alert(1)",
    "javascript%3Aalert(1)",
    "vbscript:msgbox(1)",
    "VBScript:msgbox(1)",
    "data:text/html;base64,PHNjcmlwdD5hbGVydCgxKTwvc2NyaXB0Pg==",
    "data:image/svg+xml,<svg onload=alert(1)>",
    "file:///etc/passwd",
    "FILE://c:/x",
    "//evil.example/x.png",
    " //evil.example/x.png",
    "\\\\evil.example/x.png",
    "/\\evil.example/x.png",
    "\\/evil.example/x.png",
    "https://a.b/x\" onmouseover=\"alert(1)",
    "https://a.b/x' onerror='alert(1)",
    "https://a.b/<script>alert(1)</script>",
    "x\" onerror=\"alert(1)",
    "`javascript:alert(1)`",
    "\xC2\xA0javascript:alert(1)",
    "\xEF\xBB\xBFjavascript:alert(1)",
    "jav&#x09;ascript:alert(1)",
    "http://a.b/x.png",
    "https://a.b/ok.png",
    "bild.png",
};

// The texts hold markup, entities, comment and CDATA syntax, control bytes, closing tags for
// raw-text elements, and field syntax written as plain text.
const char* const HostileTexts[] = {
    "<script>alert(1)</script>",
    "<img src=x onerror=alert(1)>",
    "\"><svg/onload=alert(1)>",
    "' onfocus='alert(1)",
    "&lt;script&gt;alert(1)&lt;/script&gt;",
    "<!-- x --> ]]> <![CDATA[ y ]]>",
    "</p></form><form action=\"javascript:alert(1)\">",
    "a\x01"
    "b\x1F"
    "c\x7F"
    "d\x0C"
    "e",
    "</textarea></title></style><script>x</script>",
    "<a href=\"javascript:alert(1)\">x</a>",
    "{{?x}} {{datum}}",
};

using TBuild = void (*)(TZTDocument&, const char*, const char*);

// Ways to put a hostile address and a hostile text into a document.
const std::pair<const char*, TBuild> Placements[] = {
    {"link",
     [](TZTDocument& D, const char* AUrl, const char* AText) {
         // The address becomes the link target of bold text.
         D.AddBlock(mbParagraph).Runs.AddText(AText, {misBold}, AUrl);
     }},
    {"image", [](TZTDocument& D, const char* AUrl,
                 const char* AText) { D.AddBlock(mbHeading).Runs.AddImage(AText, AUrl, 10, 20); }},
    {"link in list and quote",
     [](TZTDocument& D, const char* AUrl, const char* AText) {
         D.AddBlock(mbListItem).Runs.AddText(AText, {}, AUrl);
         TZTBlock& q = D.AddBlock(mbQuote);
         q.Runs.AddText(AText, {misCode}, "");
         // The arguments come in the opposite order from the image placement, so the text fills
         // the address slot and the address fills the other one.
         q.Runs.AddImage(AUrl, AText, 0, 0);
     }},
    {"table cell",
     [](TZTDocument& D, const char* AUrl, const char* AText) {
         TZTBlock& t = D.AddBlock(mbTable);
         t.Aligns = {maRight};
         // Two rows, each with one right-aligned cell holding italic linked text.
         for (int r = 0; r < 2; ++r) {
             t.AddRow().Cells.push_back(std::make_unique<TZTTableCell>());
             t.Rows.back()->Cells[0]->Runs.AddText(AText, {misItalic}, AUrl);
         }
     }},
    {"code, field and gaps",
     [](TZTDocument& D, const char* AUrl, const char* AText) {
         TZTBlock& c = D.AddBlock(mbCodeBlock);
         // The code is followed by a line that tries to close the code element, and the address
         // becomes the language.
         c.Code = std::string(AText) + "\n</code></pre><script>alert(1)</script>";
         c.Lang = AUrl;
         TZTRunList& runs = D.AddBlock(mbParagraph).Runs;
         runs.Add(std::make_unique<TZTRun>(mrField, AText));
         // "kunde" is the one name HostileResolver resolves, so both resolved and unresolved
         // fields occur.
         runs.Add(std::make_unique<TZTRun>(mrField, "kunde"));
         TZTRun& gap = runs.Add(std::make_unique<TZTRun>(mrGap, AText));
         gap.Value = AUrl;
         gap.Required = true;
         // A gap whose name tries to leave an attribute and add handlers.
         runs.Add(std::make_unique<TZTRun>(mrGap, "x\" autofocus onfocus=\"alert(1)"));
         runs.AddBreak();
     }},
};

// The form's field resolver hands back hostile values too.
bool HostileResolver(const std::string& AName, std::string& AValue) {
    // Every name gets a value with markup, but only "kunde" counts as found.
    AValue = "<b onclick=\"alert(1)\">" + AName + "</b>";
    return AName == "kunde";
}

TZTHtmlFormOptions FormOptions(size_t ACase) {
    static const char* const Actions[] = {"javascript:alert(1)", "https://a.b/x\" onsubmit=\"x",
                                          "senden.php", "https://a.b/senden", "//evil.example"};
    TZTHtmlFormOptions options;
    // ACase is the case count when called, so the five actions and the two captions vary from one
    // combination to the next.
    options.ActionUrl = Actions[ACase % std::size(Actions)];
    options.SubmitCaption = ACase % 2 ? "<script>alert(1)</script>" : "";
    options.PrintCaption = ACase % 3 ? "\" onclick=\"alert(1)" : "";
    options.OnResolveField = HostileResolver;
    return options;
}

std::string Captions(const TZTHtmlFormOptions& AOptions) {
    std::string words;
    // A submit button is only expected when ZTSafeFormAction keeps the action; its default caption
    // is "Absenden".
    if (!ZTSafeFormAction(AOptions.ActionUrl).empty())
        words += AOptions.SubmitCaption.empty() ? "Absenden" : AOptions.SubmitCaption;
    return words + AOptions.PrintCaption; // the buttons stand side by side
}

TEST(HostileDocuments, ExportsHoldNoActiveContent) {
    const std::string title = "</title><script>alert(1)</script>";
    std::vector<THtmlCheckCase> cases;
    // Every placement is crossed with every address and every text. Each combination yields a
    // fragment case, which has no page wrapper, plus a page case and a form case.
    for (const auto& [place, build] : Placements) {
        for (const char* url : HostileUrls) {
            for (const char* text : HostileTexts) {
                TZTDocument doc;
                build(doc, url, text);
                const std::string label = std::string(place) + " url=" + url + " text=" + text;
                const std::string shown = ShownText(doc, false);
                const std::string html = ZTToHtml(doc);
                cases.push_back({"fragment " + label, html, shown, false});
                cases.push_back({"page " + label, ZTHtmlPage(html, title, ZT_HTML_PAGE_CSS),
                                 title + "\n" + shown, true});
                const TZTHtmlFormOptions options = FormOptions(cases.size());
                cases.push_back({"form " + label, ZTHtmlFormPage(doc, options, title),
                                 title + "\n" + ShownText(doc, true, HostileResolver) + "\n" +
                                     Captions(options),
                                 true});
            }
        }
    }
    // All cases go to the checker in one call, and an empty result marks a pass. Only the first 20
    // failures are reported, so the output stays readable.
    const std::vector<std::string> results = CheckHtml(cases);
    int failures = 0;
    for (const std::string& r : results)
        if (!r.empty() && ++failures <= 20) ADD_FAILURE() << r;
    EXPECT_EQ(failures, 0) << "of " << cases.size() << " cases";
}

// Collects every text the document holds, in order, with its line feeds as the
// block shows them: quote lines carry the quote marker, items and cells are one line.
void CollectTexts(const TZTRunList& ARuns, std::string_view ALineFeed,
                  std::vector<std::string>& ATexts) {
    for (const auto& run : ARuns) {
        // Fields and gaps are skipped, since their shown text depends on the resolver.
        if (run->Kind != mrText && run->Kind != mrImage) continue;
        std::string text;
        for (char c : run->Text) text += c == '\n' ? ALineFeed : std::string_view(&c, 1);
        ATexts.push_back(text);
    }
}

TEST(HostileDocuments, PlainTextLosesOnlyRefusedAddresses) {
    for (const auto& [place, build] : Placements) {
        for (const char* url : HostileUrls) {
            for (const char* text : HostileTexts) {
                TZTDocument doc;
                build(doc, url, text);
                const std::string plain = ZTToPlainText(doc);
                std::vector<std::string> texts;
                for (int32_t i = 0; i < doc.Count(); ++i) {
                    const TZTBlock& b = doc.Blocks(i);
                    if (b.Kind == mbCodeBlock) texts.emplace_back(b.Code);
                    CollectTexts(b.Runs,
                                 b.Kind == mbQuote      ? "\n> "
                                 : b.Kind == mbListItem ? " "
                                                        : "\n",
                                 texts);
                    for (const auto& row : b.Rows)
                        for (const auto& cell : row->Cells) CollectTexts(cell->Runs, " ", texts);
                }
                size_t at = 0;
                for (const std::string& t : texts) {
                    // The search starts at the previous hit rather than after it, so texts must
                    // appear in order, and two equal texts may match the same place.
                    const size_t found = plain.find(t, at);
                    ASSERT_NE(found, std::string::npos)
                        << place << " url=" << url << " lost " << t << " in\n"
                        << plain;
                    at = found;
                }
                const std::string safe = ZTSafeLinkUrl(url);
                // Only placements with a link or a table cell carry the address as a link target.
                const bool linked =
                    std::string_view(place).find("link") != std::string_view::npos ||
                    std::string_view(place) == "table cell";
                // If ZTSafeLinkUrl refuses the address, or there is no link, the raw address may
                // not follow a blank and parenthesis. Otherwise the kept form must appear in
                // parentheses.
                if (safe.empty() || !linked)
                    EXPECT_EQ(plain.find(" (" + std::string(url)), std::string::npos) << url;
                else
                    EXPECT_NE(plain.find(" (" + safe + ")"), std::string::npos) << url;
            }
        }
    }
}

} // namespace

namespace {

// The checker itself must see what it is meant to catch.
TEST(HostileDocuments, CheckerFindsActiveContent) {
    // Each bad page is paired with a phrase its report must contain. Every case expects the shown
    // text "a", so "a b" differs in its words.
    const std::pair<const char*, const char*> bad[] = {
        {"<p>a<script>x</script></p>", "active element <script>"},
        {"<p><img src=\"p.png\" alt=\"a\" onerror=\"x\"></p>", "event attribute onerror"},
        {"<p><a href=\" JaVa&#x09;Script:x\">a</a></p>", "refused address href"},
        {"<p><a href=\"page.html\">a</a></p>", "refused address href"},
        {"<p><img src=\"/\\evil/p.png\" alt=\"a\"></p>", "refused address src"},
        {"<p><img src=\"data:image/png,x\" alt=\"a\"></p>", "refused address src"},
        {"<form action=\"javascript:x\"></form><p>a</p>", "refused address action"},
        {"<button onclick=\"window.print()\">a</button>", "event attribute onclick"},
        {"<p>a b</p>", "words differ"},
        {"<p>a</p></b>", "parse error"},
    };
    std::vector<THtmlCheckCase> cases;
    for (const auto& [html, finding] : bad)
        cases.push_back({"bad", std::string("<!DOCTYPE html>") + html, "a", true});
    // A print button with an empty caption and type "button" must pass, unlike the bare onclick
    // button above, so the checker has to tell the two apart.
    cases.push_back({"print button",
                     "<!DOCTYPE html><p>a<button type=\"button\" "
                     "onclick=\"window.print()\"></button></p>",
                     "a", true});
    const std::vector<std::string> results = CheckHtml(cases);
    ASSERT_EQ(results.size(), cases.size());
    // The last case is the print button, which has no entry in bad, so the loop stops before it.
    for (size_t i = 0; i + 1 < cases.size(); ++i)
        EXPECT_NE(results[i].find(bad[i].second), std::string::npos) << cases[i].Html << "\n"
                                                                     << results[i];
    EXPECT_EQ(results.back(), "");
}

} // namespace
