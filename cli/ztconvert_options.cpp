/*
 * Turns ztconvert's argument list into TZTConvertOptions in one pass, checking each option's value
 * as it is read. It also checks one rule that spans options once the loop ends, and provides the
 * usage text. A later occurrence of an option overwrites an earlier one, except for --fill, which
 * accumulates in order. On failure AError holds the message and the result is false.
 */
#include "ztconvert_options.h"

#include <algorithm>
#include <array>

namespace {

// The names accepted by --to; any other value is rejected while parsing.
const std::array<const char*, 8> Formats = {"md",   "html",   "page",     "form",
                                            "text", "filled", "plain-md", "pdf"};

bool IsFormat(const std::string& AName) {
    return std::any_of(Formats.begin(), Formats.end(), [&](const char* f) { return AName == f; });
}

// The size test runs first, so `digit` only ever indexes a five-character string. Hours range from
// 00 to 23 and the minutes' first digit from 0 to 5: "23:59" passes, while "24:00" and "12:60"
// fail.
bool IsClockTime(const std::string& S) {
    auto digit = [&](size_t i) { return S[i] >= '0' && S[i] <= '9'; };
    return S.size() == 5 && digit(0) && digit(1) && S[2] == ':' && digit(3) && digit(4) &&
           (S[0] - '0') * 10 + (S[1] - '0') < 24 && S[3] < '6';
}

// A point size: a plain decimal number.
bool ParseSize(const std::string& S, double& ASize) {
    // The character filter rejects signs, exponents and spaces before stod can accept them.
    if (S.empty() || S.find_first_not_of("0123456789.") != std::string::npos) return false;
    try {
        ASize = std::stod(S);
    } catch (const std::exception&) {
        return false;
    }
    // Zero is refused here, and a lone "." makes stod throw, which also returns false.
    return ASize > 0;
}

} // namespace

std::string ZTConvertUsage() {
    return "usage: ztconvert [--from md|html] [--to FORMAT] [options] [-o OUT] [IN|-]\n"
           "Reads Markdown from IN (or standard input) and writes it in another form.\n"
           "\n"
           "  --from md|html    read Markdown (default) or HTML (at most 4 MiB)\n"
           "  --to FORMAT       md        Markdown as the editor writes it (default)\n"
           "                    html      HTML fragment\n"
           "                    page      complete HTML page\n"
           "                    form      HTML form page: every gap becomes an input\n"
           "                    text      plain text\n"
           "                    filled    Markdown with fields resolved and gaps filled in\n"
           "                    plain-md  Markdown without the editor's extensions\n"
           "                    pdf       PDF document (A4, embedded fonts)\n"
           "  -o, --output OUT  write to OUT instead of standard output (\"-\": standard\n"
           "                    output, which a PDF needs when that is a terminal)\n"
           "  --title TEXT      title of a page, form or PDF (default: the input's file name)\n"
           "  --form            PDF: every gap becomes a fillable text field\n"
           "  --author NAME     PDF: the document's author\n"
           "  --page-numbers    PDF: \"Seite N von M\" below every page\n"
           "  --font-size PT    PDF: base text size in points, 6 to 40 (default 11)\n"
           "  --action URL      address the form posts to (https or relative)\n"
           "  --submit TEXT     caption of the form's submit button (default: Absenden)\n"
           "  --date TEXT       value of {{datum}} instead of today's date\n"
           "  --time HH:MM      value of {{uhrzeit}} instead of the current time\n"
           "  --user NAME       value of {{benutzer}} instead of the user's name\n"
           "  --fill NAME=VALUE fill every gap {{?NAME}} with VALUE before any output\n"
           "                    (repeatable; a name the input has no gap of is an error)\n"
           "  --keep-source     with --to md: blocks left unchanged keep their text as in\n"
           "                    the input, so only the lines of filled gaps change\n"
           "  --dialect-only    read only the editor's Markdown: setext headings, indented\n"
           "                    code and reference links stay text\n"
           "  --help            show this help\n"
           "  --version         show the version\n"
           "\n"
           "Exit codes: 0 done, 1 a file could not be read or written, the form action\n"
           "was refused, the HTML input is too large or the PDF could not be made,\n"
           "2 bad arguments or a PDF for a terminal.\n";
}

bool ZTParseConvertOptions(const std::vector<std::string>& AArgs, TZTConvertOptions& AOptions,
                           std::string& AError) {
    bool haveInput = false;
    for (size_t i = 0; i < AArgs.size(); ++i) {
        const std::string& a = AArgs[i];
        // Consuming the value advances i, so an option's value is never read as an option itself.
        // A missing value sets AError and returns false.
        auto value = [&](std::string& AOut) {
            if (i + 1 >= AArgs.size()) {
                AError = "option " + a + " needs a value";
                return false;
            }
            AOut = AArgs[++i];
            return true;
        };
        // Options whose value lambda fails have already set AError; the check after the chain
        // returns for them.
        bool ok = true;
        if (a == "--help" || a == "-h") {
            AOptions.Help = true;
        } else if (a == "--dialect-only") {
            AOptions.DialectOnly = true;
        } else if (a == "--keep-source") {
            AOptions.KeepSource = true;
        } else if (a == "--fill") {
            std::string fill;
            ok = value(fill);
            // Splitting at the first '=' lets VALUE contain '=': "a=b=c" fills gap "a" with "b=c".
            // An '=' at position 0 means an empty name and is refused.
            const size_t eq = fill.find('=');
            if (ok && (eq == std::string::npos || eq == 0)) {
                AError = "--fill needs NAME=VALUE, got: " + fill;
                return false;
            }
            if (ok) AOptions.Fills.emplace_back(fill.substr(0, eq), fill.substr(eq + 1));
        } else if (a == "--version") {
            AOptions.Version = true;
        } else if (a == "--to") {
            ok = value(AOptions.Format);
            if (ok && !IsFormat(AOptions.Format)) {
                AError = "unknown format: " + AOptions.Format;
                return false;
            }
        } else if (a == "--from") {
            ok = value(AOptions.From);
            if (ok && AOptions.From != "md" && AOptions.From != "html") {
                AError = "unknown input format: " + AOptions.From;
                return false;
            }
        } else if (a == "-o" || a == "--output") {
            ok = value(AOptions.Output);
        } else if (a == "--title") {
            ok = value(AOptions.Title);
            // HasTitle separates an explicitly empty title from an absent one, for which the
            // input's file name is used.
            AOptions.HasTitle = true;
        } else if (a == "--action") {
            ok = value(AOptions.Action);
        } else if (a == "--submit") {
            ok = value(AOptions.Submit);
        } else if (a == "--date") {
            ok = value(AOptions.Date);
        } else if (a == "--time") {
            ok = value(AOptions.Time);
            if (ok && !IsClockTime(AOptions.Time)) {
                AError = "--time needs HH:MM, got: " + AOptions.Time;
                return false;
            }
        } else if (a == "--form") {
            AOptions.Form = true;
        } else if (a == "--author") {
            ok = value(AOptions.Author);
        } else if (a == "--page-numbers") {
            AOptions.PageNumbers = true;
        } else if (a == "--font-size") {
            std::string size;
            ok = value(size);
            if (ok && !ParseSize(size, AOptions.FontSize)) {
                AError = "--font-size needs a number of points, got: " + size;
                return false;
            }
        } else if (a == "--user") {
            ok = value(AOptions.User);
        } else if (a.size() > 1 && a[0] == '-') {
            AError = "unknown option: " + a;
            return false;
        } else if (haveInput) {
            AError = "more than one input file";
            return false;
        } else {
            AOptions.Input = a;
            haveInput = true;
        }
        if (!ok) return false;
    }
    // This is checked after the loop because --to and --from may come after --keep-source.
    if (AOptions.KeepSource && (AOptions.Format != "md" || AOptions.From != "md")) {
        AError = "--keep-source keeps Markdown input in Markdown output (--to md) only";
        return false;
    }
    return true;
}
