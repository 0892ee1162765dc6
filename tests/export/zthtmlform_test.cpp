/*
 * Tests the form page writer: its default options, how gaps become text inputs inside a post form,
 * field resolution through a caller hook with a built-in fallback, the buttons chosen by the
 * action address and captions, and the order of many inputs. Each test builds a small document,
 * renders it with ZTHtmlFormPage and compares only what Body cuts out between the body tags.
 */
#include <gtest/gtest.h>

#include "export/zthtml.h"
#include "export/zthtmlform.h"

namespace {

// The body of a form page: everything between "<body>\n" and "\n</body>".
std::string Body(const std::string& APage) {
    // The 7 is the length of "<body>\n". rfind takes the last closing tag, so the page's own text
    // cannot end the cut early.
    const size_t from = APage.find("<body>\n") + 7;
    return APage.substr(from, APage.rfind("\n</body>") - from);
}

TZTRun& AddGap(TZTRunList& ARuns, const std::string& AName, const std::string& AValue,
               bool ARequired) {
    // The gap is returned so that a caller can set more of its fields, such as its styles.
    TZTRun& gap = ARuns.Add(std::make_unique<TZTRun>(mrGap, AName));
    gap.Value = AValue;
    gap.Required = ARequired;
    return gap;
}

TEST(HtmlForm, DefaultOptionsGiveAPlainForm) {
    const TZTHtmlFormOptions options = ZTHtmlFormDefaultOptions();
    EXPECT_EQ(options.ActionUrl, "");
    EXPECT_EQ(options.SubmitCaption, "Absenden");
    EXPECT_EQ(options.PrintCaption, "");
    EXPECT_FALSE(options.OnResolveField);

    TZTDocument doc;
    doc.AddBlock(mbParagraph).Runs.AddText("Hallo", {}, "");
    const std::string page = ZTHtmlFormPage(doc, options, "T<i>");
    EXPECT_EQ(Body(page), "<form class=\"ztform\" method=\"post\" accept-charset=\"utf-8\">\n"
                          "<p>Hallo</p>\n</form>");
    EXPECT_NE(page.find("<title>T&lt;i&gt;</title>"), std::string::npos);
    // The form CSS is the page CSS with the form rules appended, starting with the .ztgap rule.
    const std::string css = std::string(ZT_HTML_PAGE_CSS) + ".ztgap{font:inherit;";
    EXPECT_NE(page.find("<style>" + css), std::string::npos);
    EXPECT_NE(page.find("border-radius:0}}</style>\n"), std::string::npos);
}

TEST(HtmlForm, GapsBecomeInputs) {
    TZTDocument doc;
    TZTBlock& p = doc.AddBlock(mbParagraph);
    p.Runs.AddText("Name:", {misBold}, "");
    p.Runs.AddText(" ", {}, "");
    // A required gap gets an asterisk in its placeholder and the required attribute. Every input
    // here gets maxlength 500 and an aria-label holding the gap name.
    AddGap(p.Runs, "Name", "Max", true);
    AddGap(p.Runs, "Ort", "", false);
    // The italic style on this gap is not written around its input, and the quote and ampersand in
    // its value are escaped.
    AddGap(p.Runs, "Wert", "a\"b&c", false).Styles = {misItalic};
    TZTBlock& t = doc.AddBlock(mbTable);
    t.AddRow().Cells.push_back(std::make_unique<TZTTableCell>());
    // The only row of this table becomes the header, so the input sits in a th. The pipe in the
    // value passes through unchanged.
    AddGap(t.Rows[0]->Cells[0]->Runs, "Name", "x|y", false);
    // The plain HTML is taken before the form page is built, so the last check can show that the
    // form writer left the document unchanged.
    const std::string before = ZTToHtml(doc);

    EXPECT_EQ(Body(ZTHtmlFormPage(doc, ZTHtmlFormDefaultOptions(), "")),
              "<form class=\"ztform\" method=\"post\" accept-charset=\"utf-8\">\n"
              "<p><strong>Name:</strong> "
              "<input type=\"text\" class=\"ztgap\" name=\"Name\" value=\"Max\" "
              "placeholder=\"Name *\" aria-label=\"Name\" maxlength=\"500\" required>"
              "<input type=\"text\" class=\"ztgap\" name=\"Ort\" value=\"\" placeholder=\"Ort\" "
              "aria-label=\"Ort\" maxlength=\"500\">"
              "<input type=\"text\" class=\"ztgap\" name=\"Wert\" value=\"a&quot;b&amp;c\" "
              "placeholder=\"Wert\" aria-label=\"Wert\" maxlength=\"500\"></p>\n"
              "<table>\n<thead>\n<tr>\n<th><input type=\"text\" class=\"ztgap\" name=\"Name\" "
              "value=\"x|y\" placeholder=\"Name\" aria-label=\"Name\" maxlength=\"500\"></th>\n"
              "</tr>\n</thead>\n</table>\n</form>");
    EXPECT_EQ(ZTToHtml(doc), before) << "the document itself is not changed";
}

// Gaps become inputs inside the writer, so no character of the text is taken for one:
// private-use characters and digits that look like a marker come out as written.
TEST(HtmlForm, PrivateUseCharactersInTheTextPassThrough) {
    // The literal is split so that the digit is not read as part of the preceding hex escape.
    const std::string pua = "\xEE\x80\x80"
                            "0"
                            "\xEE\x80\x81";
    TZTDocument doc;
    TZTBlock& p = doc.AddBlock(mbParagraph);
    p.Runs.AddText(pua, {}, "");
    p.Runs.AddText(pua, {misCode}, "");
    p.Runs.AddImage(pua, "p.png", 0, 0);
    AddGap(p.Runs, "G", pua, false);
    doc.AddBlock(mbCodeBlock).Code = "x " + pua + " \xEE\x80\x82";
    const std::string body = Body(ZTHtmlFormPage(doc, ZTHtmlFormDefaultOptions(), ""));
    EXPECT_EQ(body, "<form class=\"ztform\" method=\"post\" accept-charset=\"utf-8\">\n<p>" + pua +
                        "<code>" + pua + "</code><img src=\"p.png\" alt=\"" + pua +
                        "\"><input type=\"text\" class=\"ztgap\" name=\"G\" value=\"" + pua +
                        "\" placeholder=\"G\" aria-label=\"G\" maxlength=\"500\"></p>\n"
                        "<pre><code>x " +
                        pua + " \xEE\x80\x82\n</code></pre>\n</form>");
}

TEST(HtmlForm, FieldsResolveWithBuiltinFallback) {
    TZTDocument doc;
    TZTRunList& runs = doc.AddBlock(mbParagraph).Runs;
    runs.Add(std::make_unique<TZTRun>(mrField, "kunde"));
    runs.AddText(" ", {}, "");
    runs.Add(std::make_unique<TZTRun>(mrField, "datum"));
    std::string today;
    // The built-in value is fetched here, so the expected text does not depend on when the test
    // runs.
    ASSERT_TRUE(ZTBuiltinField("datum", today));

    TZTHtmlFormOptions options = ZTHtmlFormDefaultOptions();
    // Without a hook, the unknown field keeps its braces, while the built-in field gets its value.
    EXPECT_NE(ZTHtmlFormPage(doc, options, "").find("<p>{{kunde}} " + today + "</p>"),
              std::string::npos);
    // The hook answers only for "kunde". For "datum" it returns false, so the built-in value wins
    // even though the hook wrote to AValue. The hook's value is escaped on output.
    options.OnResolveField = [](const std::string& AName, std::string& AValue) {
        AValue = "<" + AName + ">";
        return AName == "kunde";
    };
    EXPECT_NE(ZTHtmlFormPage(doc, options, "").find("<p>&lt;kunde&gt; " + today + "</p>"),
              std::string::npos);
}

struct TActionCase {
    const char* Action;
    const char* Submit;
    const char* Print;
    const char* Tail; // what follows the document's HTML
    const char* FormTag;
};

TEST(HtmlForm, ActionsParagraph) {
    const char* plainTag = "<form class=\"ztform\" method=\"post\" accept-charset=\"utf-8\">";
    // An https or relative action is written on the form tag. An http action is left off and
    // removes the submit button, but not the print button. An empty submit caption falls back to
    // "Absenden", and a print button appears only when there is a print caption.
    const TActionCase cases[] = {
        {"https://a.b/senden", "", "Drucken",
         "<p class=\"ztform-actions\"><button type=\"submit\">Absenden</button>"
         "<button type=\"button\" onclick=\"window.print()\">Drucken</button></p>",
         "<form class=\"ztform\" method=\"post\" action=\"https://a.b/senden\" "
         "accept-charset=\"utf-8\">"},
        {"http://a.b/senden", "", "Drucken",
         "<p class=\"ztform-actions\"><button type=\"button\" onclick=\"window.print()\">"
         "Drucken</button></p>",
         plainTag},
        {"http://a.b/senden", "Los", "", "", plainTag},
        {"senden.php?a=1&b=2", "<Los>", "",
         "<p class=\"ztform-actions\"><button type=\"submit\">&lt;Los&gt;</button></p>",
         "<form class=\"ztform\" method=\"post\" action=\"senden.php?a=1&amp;b=2\" "
         "accept-charset=\"utf-8\">"},
    };
    TZTDocument doc;
    doc.AddBlock(mbRule);
    for (const TActionCase& c : cases) {
        TZTHtmlFormOptions options;
        options.ActionUrl = c.Action;
        options.SubmitCaption = c.Submit;
        options.PrintCaption = c.Print;
        // The actions paragraph, when there is one, follows the document's HTML on its own line.
        const std::string tail = *c.Tail ? std::string("\n") + c.Tail : "";
        EXPECT_EQ(Body(ZTHtmlFormPage(doc, options, "")),
                  std::string(c.FormTag) + "\n<hr>" + tail + "\n</form>")
            << c.Action;
    }
}

TEST(HtmlForm, ManyGapsKeepTheirOrder) {
    TZTDocument doc;
    TZTRunList& runs = doc.AddBlock(mbParagraph).Runs;
    // Thirty gaps alternate with their index as text, so each input must come before the number
    // that follows it.
    for (int i = 0; i < 30; ++i) {
        AddGap(runs, "g" + std::to_string(i), "", false);
        runs.AddText(std::to_string(i), {}, "");
    }
    const std::string body = Body(ZTHtmlFormPage(doc, ZTHtmlFormDefaultOptions(), ""));
    size_t at = 0;
    for (int i = 0; i < 30; ++i) {
        const std::string input = "name=\"g" + std::to_string(i) + "\"";
        const size_t found = body.find(input, at);
        ASSERT_NE(found, std::string::npos) << i;
        // The search resumes at the number written after this input, so the next input must appear
        // later in the body.
        at = body.find(">" + std::to_string(i), found);
        ASSERT_NE(at, std::string::npos) << i;
    }
    // The body holds no pair of the bytes that begin the private-use characters of the test above.
    EXPECT_EQ(body.find("\xEE\x80"), std::string::npos);
}

} // namespace
