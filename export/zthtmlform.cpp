// The HTML form page: the normal HTML output with fields resolved and each gap
// written as an input.
#include "export/zthtmlform.h"

#include <vector>

#include "export/ztfilleddoc.h"
#include "export/zthtml.h"
#include "model/ztaddress.h"

namespace {

// Follows the page's own style sheet: inputs framed on screen, lines to write on in print.
constexpr std::string_view FormRules =
    ".ztgap{font:inherit;padding:.1em .35em;border:1px solid #d68c00;background:#fff8e1;"
    "border-radius:3px;min-width:12em;max-width:100%;box-sizing:border-box}"
    ".ztgap:invalid{border-color:#c82828}.ztgap:focus{outline:2px solid #2e75b6}"
    ".ztform-actions{margin-top:1.5em}"
    ".ztform-actions button{font:inherit;padding:.3em 1.2em;margin-right:.6em}"
    "@media print{.ztform-actions{display:none}"
    ".ztgap{border:0;border-bottom:1px solid #000;background:none;border-radius:0}}";

// Caption of the submit button whenever SubmitCaption is empty, and the value the default options
// fill in.
constexpr std::string_view DefaultSubmitCaption = "Absenden";

// True as soon as one run of the list has kind mrField.
bool RunsHaveField(const TZTRunList& ARuns) {
    for (const auto& run : ARuns)
        if (run->Kind == mrField) return true;
    return false;
}

// Looks at the block's own runs and then at every cell of every table row, so a field inside a
// table also marks the block for copying and resolving.
bool BlockHasField(const TZTBlock& ABlock) {
    if (RunsHaveField(ABlock.Runs)) return true;
    for (const auto& row : ABlock.Rows)
        for (const auto& cell : row->Cells)
            if (RunsHaveField(cell->Runs)) return true;
    return false;
}

// The gap's Text, escaped, serves as the input's name, placeholder and accessible label, and its
// Value fills the input in advance. A required gap gets " *" after the placeholder and the
// required attribute, so the browser refuses to submit it empty. Input is limited to 500
// characters.
std::string InputHtml(const TZTRun& AGap) {
    const std::string name = ZTEscapeHtml(AGap.Text);
    std::string html = "<input type=\"text\" class=\"ztgap\" name=\"" + name + "\" value=\"" +
                       ZTEscapeHtml(AGap.Value) + "\" placeholder=\"" + name +
                       (AGap.Required ? " *" : "") + "\" aria-label=\"" + name +
                       "\" maxlength=\"500\"";
    if (AGap.Required) html += " required";
    return html + ">";
}

// The HTML of the document with fields resolved and every gap as its input. Only the
// blocks with fields are copied; the document itself stays as it is.
std::string FormHtml(const TZTDocument& ADoc, const TZTHtmlFormOptions& AOptions) {
    TZTDocument resolved;
    // Gives each document block's index in the copy, or -1 when the block has no field and the
    // original is used. Example: fields in blocks 1 and 3 of four give {-1, 0, -1, 1}.
    std::vector<int32_t> resolvedAt(size_t(ADoc.Count()), -1);
    for (int32_t i = 0; i < ADoc.Count(); ++i) {
        if (!BlockHasField(ADoc.Blocks(i))) continue;
        resolvedAt[size_t(i)] = resolved.Count();
        resolved.InsertBlockObject(resolved.Count(), ADoc.Blocks(i).Clone());
    }
    // Resolution changes only the copies; the caller's resolver is asked before the built-in
    // fields.
    ZTResolveFields(resolved, ZTFieldResolverWithBuiltins(AOptions.OnResolveField));
    return ZTBlocksToHtml(
        ADoc.Count(),
        [&](int32_t AIndex) -> const TZTBlock& {
            const int32_t at = resolvedAt[size_t(AIndex)];
            return at < 0 ? ADoc.Blocks(AIndex) : resolved.Blocks(at);
        },
        [](const TZTRun& ARun, std::string& AOut) {
            if (ARun.Kind != mrGap) return false;
            AOut += InputHtml(ARun);
            return true;
        });
}

// The submit button appears only when there is an action; the print button appears only when
// APrint is set and a print caption is given.
std::string ActionsHtml(std::string_view AAction, const TZTHtmlFormOptions& AOptions, bool APrint) {
    std::string html = "<p class=\"ztform-actions\">";
    if (!AAction.empty()) {
        const std::string_view caption =
            AOptions.SubmitCaption.empty() ? DefaultSubmitCaption : AOptions.SubmitCaption;
        html += "<button type=\"submit\">" + ZTEscapeHtml(caption) + "</button>";
    }
    if (APrint && !AOptions.PrintCaption.empty())
        html += "<button type=\"button\" onclick=\"window.print()\">" +
                ZTEscapeHtml(AOptions.PrintCaption) + "</button>";
    return html + "</p>";
}

std::string BuildForm(const TZTDocument& ADoc, const TZTHtmlFormOptions& AOptions, bool APrint) {
    const std::string body = FormHtml(ADoc, AOptions);

    // An address refused by the address policy comes back empty; the form then gets neither an
    // action attribute nor a submit button.
    const std::string action = ZTSafeFormAction(AOptions.ActionUrl);
    std::string form;
    form.reserve(body.size() + 400);
    form += "<form class=\"ztform\" method=\"post\"";
    if (!action.empty()) form += " action=\"" + ZTEscapeHtml(action) + "\"";
    form += " accept-charset=\"utf-8\">\n";
    form += body;
    // The actions paragraph is written only when it will hold at least one button.
    if (!action.empty() || (APrint && !AOptions.PrintCaption.empty()))
        form += "\n" + ActionsHtml(action, AOptions, APrint);
    return form + "\n</form>";
}

} // namespace

TZTHtmlFormOptions ZTHtmlFormDefaultOptions() {
    TZTHtmlFormOptions options;
    options.SubmitCaption = DefaultSubmitCaption;
    return options;
}

std::string ZTHtmlFormPage(const TZTDocument& ADoc, const TZTHtmlFormOptions& AOptions,
                           std::string_view ATitle) {
    // The form rules come after the page's style sheet and build on its base styles.
    const std::string css = std::string(ZT_HTML_PAGE_CSS) + std::string(FormRules);
    return ZTHtmlPage(BuildForm(ADoc, AOptions, true), ATitle, css);
}
