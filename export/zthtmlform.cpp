// The HTML form page. Gaps are replaced by numbered markers before the document
// goes through the normal HTML output; the markers are then swapped for inputs.
#include "export/zthtmlform.h"

#include <charconv>
#include <vector>

#include "export/ztfilleddoc.h"
#include "export/zthtml.h"
#include "model/ztaddress.h"
#include "model/ztchars.h"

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

constexpr std::string_view DefaultSubmitCaption = "Absenden";

// Private-use characters that open and close a gap marker.
constexpr std::string_view MarkOpen = "\xEE\x80\x80";
constexpr std::string_view MarkClose = "\xEE\x80\x81";
constexpr std::string_view Replacement = "\xEF\xBF\xBD";

struct TGapInfo {
    std::string Name;
    std::string Value;
    bool Required = false;
};

// The document's own text never holds a marker character.
void CleanMarks(std::string& S) {
    for (size_t at = S.find("\xEE\x80"); at != std::string::npos; at = S.find("\xEE\x80", at)) {
        if (at + 2 < S.size() && (S[at + 2] == '\x80' || S[at + 2] == '\x81')) {
            S.replace(at, 3, Replacement);
            at += Replacement.size();
        } else {
            at += 2;
        }
    }
}

// Cleans the texts of a run list and turns each gap into a marker holding its index.
void MarkGaps(TZTRunList& ARuns, std::vector<TGapInfo>& AGaps) {
    for (const auto& run : ARuns) {
        CleanMarks(run->Text);
        CleanMarks(run->Url);
        if (run->Kind != mrGap) continue;
        AGaps.push_back({run->Text, run->Value, run->Required});
        run->Kind = mrText;
        run->Styles = {};
        run->Url.clear();
        run->Value.clear();
        run->Required = false;
        run->Text =
            std::string(MarkOpen) + std::to_string(AGaps.size() - 1) + std::string(MarkClose);
    }
}

std::vector<TGapInfo> MarkDocument(TZTDocument& ADoc) {
    std::vector<TGapInfo> gaps;
    for (int32_t i = 0; i < ADoc.Count(); ++i) {
        TZTBlock& block = ADoc.Blocks(i);
        CleanMarks(block.Code);
        CleanMarks(block.Lang);
        MarkGaps(block.Runs, gaps);
        for (const auto& row : block.Rows)
            for (const auto& cell : row->Cells) MarkGaps(cell->Runs, gaps);
    }
    return gaps;
}

bool HasMarkBytes(std::string_view S) {
    return S.find("\xEE\x80") != std::string_view::npos;
}

bool RunsNeedForm(const TZTRunList& ARuns) {
    for (const auto& run : ARuns) {
        if (run->Kind == mrField || run->Kind == mrGap) return true;
        if (HasMarkBytes(run->Text) || HasMarkBytes(run->Url)) return true;
    }
    return false;
}

// A block the form must change: it holds a field, a gap or a marker character.
bool BlockNeedsForm(const TZTBlock& ABlock) {
    if (HasMarkBytes(ABlock.Code) || HasMarkBytes(ABlock.Lang) || RunsNeedForm(ABlock.Runs))
        return true;
    for (const auto& row : ABlock.Rows)
        for (const auto& cell : row->Cells)
            if (RunsNeedForm(cell->Runs)) return true;
    return false;
}

// The HTML of the document with fields resolved and gaps as markers. Only the
// blocks that change are copied; the document itself stays as it is.
std::string MarkedHtml(const TZTDocument& ADoc, const TZTHtmlFormOptions& AOptions,
                       std::vector<TGapInfo>& AGaps) {
    TZTDocument changed;
    std::vector<int32_t> changedAt(size_t(ADoc.Count()), -1);
    for (int32_t i = 0; i < ADoc.Count(); ++i) {
        if (!BlockNeedsForm(ADoc.Blocks(i))) continue;
        changedAt[size_t(i)] = changed.Count();
        changed.InsertBlockObject(changed.Count(), ADoc.Blocks(i).Clone());
    }
    ZTResolveFields(changed, ZTFieldResolverWithBuiltins(AOptions.OnResolveField));
    AGaps = MarkDocument(changed);
    return ZTBlocksToHtml(ADoc.Count(), [&](int32_t AIndex) -> const TZTBlock& {
        const int32_t at = changedAt[size_t(AIndex)];
        return at < 0 ? ADoc.Blocks(AIndex) : changed.Blocks(at);
    });
}

std::string InputHtml(const TGapInfo& AInfo) {
    const std::string name = ZTEscapeHtml(AInfo.Name);
    std::string html = "<input type=\"text\" class=\"ztgap\" name=\"" + name + "\" value=\"" +
                       ZTEscapeHtml(AInfo.Value) + "\" placeholder=\"" + name +
                       (AInfo.Required ? " *" : "") + "\" aria-label=\"" + name +
                       "\" maxlength=\"500\"";
    if (AInfo.Required) html += " required";
    return html + ">";
}

// One pass over the HTML: text between markers is copied once, each marker becomes
// its input (a marker without a valid index is dropped).
std::string ReplaceMarkers(const std::string& AHtml, const std::vector<TGapInfo>& AGaps) {
    std::string body;
    body.reserve(AHtml.size() + AGaps.size() * 160);
    size_t rest = 0;
    for (;;) {
        const size_t open = AHtml.find(MarkOpen, rest);
        if (open == std::string::npos) break;
        const size_t close = AHtml.find(MarkClose, rest);
        if (close == std::string::npos || close <= open) break;
        body.append(AHtml, rest, open - rest);
        const char* first = AHtml.data() + open + MarkOpen.size();
        const char* last = AHtml.data() + close;
        size_t index = 0;
        const auto [end, err] = std::from_chars(first, last, index);
        if (err == std::errc() && end == last && first != last && index < AGaps.size())
            body += InputHtml(AGaps[index]);
        rest = close + MarkClose.size();
    }
    body.append(AHtml, rest);
    return body;
}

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
    std::vector<TGapInfo> gaps;
    const std::string html = MarkedHtml(ADoc, AOptions, gaps);
    const std::string body = ReplaceMarkers(html, gaps);

    const std::string action = ZTSafeFormAction(AOptions.ActionUrl);
    std::string form;
    form.reserve(body.size() + 400);
    form += "<form class=\"ztform\" method=\"post\"";
    if (!action.empty()) form += " action=\"" + ZTEscapeHtml(action) + "\"";
    form += " accept-charset=\"utf-8\">\n";
    form += body;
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
    const std::string css = std::string(ZT_HTML_PAGE_CSS) + std::string(FormRules);
    return ZTHtmlPage(BuildForm(ADoc, AOptions, true), ATitle, css);
}
