#include "ztconvert_formats.h"

#include <ctime>
#include <filesystem>
#include <sstream>

#include "clipboard/zthtmlin.h"
#include "export/ztfilleddoc.h"
#include "export/zthtml.h"
#include "export/zthtmlform.h"
#include "export/ztpdf.h"
#include "export/ztplaintext.h"
#include "model/ztaddress.h"
#include "model/ztfields.h"
#include "model/ztgapfill.h"
#include "model/ztparser.h"
#include "model/ztsourcemap.h"
#include "model/ztwriter.h"

namespace {

// The system's clock, user and date format, with what the options pin in their place.
TZTFieldEnvironment PinnedEnvironment(const TZTConvertOptions& AOptions) {
    TZTFieldEnvironment env = ZTSystemFieldEnvironment();
    if (!AOptions.Date.empty())
        env.ShortDate = [date = AOptions.Date](std::time_t) { return date; };
    if (!AOptions.Time.empty()) {
        const int hour = std::stoi(AOptions.Time.substr(0, 2));
        const int minute = std::stoi(AOptions.Time.substr(3, 2));
        env.Now = [now = env.Now, hour, minute] {
            std::time_t t = now();
            std::tm local{};
            localtime_r(&t, &local);
            local.tm_hour = hour;
            local.tm_min = minute;
            local.tm_sec = 0;
            local.tm_isdst = -1;
            return std::mktime(&local);
        };
    }
    if (!AOptions.User.empty()) env.GetEnv = [user = AOptions.User](const char*) { return user; };
    return env;
}

std::string DefaultTitle(const TZTConvertOptions& AOptions) {
    if (AOptions.HasTitle) return AOptions.Title;
    if (AOptions.Input == "-") return {};
    return std::filesystem::path(AOptions.Input).stem().string();
}

std::string FormPage(const TZTDocument& ADoc, const TZTConvertOptions& AOptions,
                     const TZTFieldResolver& AResolver) {
    TZTHtmlFormOptions form = ZTHtmlFormDefaultOptions();
    if (!AOptions.Action.empty() && ZTSafeFormAction(AOptions.Action).empty())
        throw EZTConvertRefused(std::string(ZT_FORM_ACTION_REFUSED));
    form.ActionUrl = AOptions.Action;
    if (!AOptions.Submit.empty()) form.SubmitCaption = AOptions.Submit;
    form.PrintCaption = "Drucken";
    form.OnResolveField = AResolver;
    return ZTHtmlFormPage(ADoc, form, DefaultTitle(AOptions));
}

// Pictures with relative addresses are taken from the input's folder.
std::string Pdf(const TZTDocument& ADoc, const TZTConvertOptions& AOptions,
                const TZTFieldResolver& AResolver) {
    TZTPdfOptions pdf = ZTPdfDefaultOptions();
    pdf.Title = DefaultTitle(AOptions);
    pdf.Author = AOptions.Author;
    pdf.PageNumbers = AOptions.PageNumbers;
    pdf.FontSize = AOptions.FontSize;
    pdf.OnResolveField = AResolver;
    const std::filesystem::path input = AOptions.Input == "-" ? "." : AOptions.Input;
    pdf.ImageBasePath = input.has_parent_path() ? input.parent_path().string() : ".";
    std::ostringstream out;
    ZTWritePdf(ADoc, out, pdf, AOptions.Form ? pmForm : pmFlat);
    return std::move(out).str();
}

void Fill(TZTDocument& ADoc, const TZTConvertOptions& AOptions) {
    for (const auto& [name, value] : AOptions.Fills)
        if (ZTFillGaps(ADoc, name, value) == 0)
            throw EZTConvertRefused("the input has no gap named " + name + "; nothing converted");
}

std::string Render(const TZTDocument& ADoc, const TZTConvertOptions& AOptions,
                   const TZTSourceMap& ASource) {
    const std::string& f = AOptions.Format;
    if (f == "md") return ZTWriteMarkdown(ADoc, ASource);
    const TZTFieldResolver resolver = ZTFieldResolverWithBuiltins({}, PinnedEnvironment(AOptions));
    if (f == "pdf") return Pdf(ADoc, AOptions, resolver);
    if (f == "form") return FormPage(ADoc, AOptions, resolver);
    if (f == "plain-md") {
        const auto plain = ZTCloneDocument(ADoc);
        ZTStripExtensions(*plain);
        return ZTWriteMarkdown(*plain);
    }
    const auto filled = ZTFilledDocument(ADoc, resolver);
    if (f == "filled") return ZTWriteMarkdown(*filled);
    if (f == "text") return ZTToPlainText(*filled);
    if (f == "page") return ZTHtmlPage(ZTToHtml(*filled), DefaultTitle(AOptions), ZT_HTML_PAGE_CSS);
    return ZTToHtml(*filled);
}

} // namespace

namespace {

TZTReadOptions ReadOptions(const TZTConvertOptions& AOptions) {
    return TZTReadOptions{.Align = true, .Foreign = !AOptions.DialectOnly};
}

// The HTML fragment of a Markdown text, piece by piece: each piece's fields are
// filled in place (the piece is ours, nothing is copied) and its HTML goes out
// once a part has gathered.
void StreamHtml(const TZTConvertOptions& AOptions, const std::string& AInput,
                const TZTConvertSink& ASink) {
    constexpr size_t PartBytes = size_t(1) << 20;
    const TZTFieldResolver resolver = ZTFieldResolverWithBuiltins({}, PinnedEnvironment(AOptions));
    TZTHtmlStream html;
    html.Out().reserve(PartBytes + PartBytes / 4);
    char last = '\n'; // nothing written needs no line feed
    auto emit = [&](std::string& APart) {
        if (APart.empty()) return;
        last = APart.back();
        ASink(APart);
        APart.clear();
    };
    ZTReadMarkdownPieces(AInput, ReadOptions(AOptions), [&](TZTDocument& APiece) {
        ZTFlattenFields(APiece, resolver, ZT_GAP_BLANK);
        for (int32_t i = 0; i < APiece.Count(); ++i) {
            html.Block(APiece.Blocks(i));
            if (html.Out().size() >= PartBytes) emit(html.Out());
        }
    });
    html.Finish();
    std::string& rest = html.Out();
    // A text file ends with a line feed.
    if (!rest.empty() ? rest.back() != '\n' : last != '\n') rest += '\n';
    emit(rest);
}

std::string ConvertWhole(const TZTConvertOptions& AOptions, const std::string& AInput) {
    TZTDocument doc;
    TZTSourceMap source; // stays invalid, so writing is normal, unless sources are kept
    if (AOptions.From == "html") {
        // The import reads at most this much; a converter never cuts silently.
        if (AInput.size() > ZT_HTML_IMPORT_MAX_BYTES)
            throw EZTConvertRefused("the HTML input is larger than 4 MiB (" +
                                    std::to_string(AInput.size()) + " bytes); nothing converted");
        ZTParseHtml(AInput, doc);
    } else {
        TZTReadOptions options = ReadOptions(AOptions);
        if (AOptions.KeepSource) options.Source = &source;
        ZTParseMarkdown(AInput, doc, options);
    }
    Fill(doc, AOptions);
    std::string out = Render(doc, AOptions, source);
    // A text file ends with a line feed; kept sources end as the input ended.
    if (AOptions.Format != "pdf" && !AOptions.KeepSource && !out.empty() && out.back() != '\n')
        out += '\n';
    return out;
}

} // namespace

void ZTConvert(const TZTConvertOptions& AOptions, const std::string& AInput,
               const TZTConvertSink& ASink) {
    // Filling named gaps must see the whole document: a name found nowhere is an error.
    if (AOptions.From == "md" && AOptions.Format == "html" && AOptions.Fills.empty())
        StreamHtml(AOptions, AInput, ASink);
    else
        ASink(ConvertWhole(AOptions, AInput));
}
