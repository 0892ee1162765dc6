/*
 * Runs the find-and-replace lines and generates random ones. A line holds the command, a flag
 * word, then pattern and template split by a tab; the flags become search options, except s, which
 * only limits replaceall to the selection. replacefirst collects all matches with ZTFindAll and
 * replaces the first, and both commands report a change only when something was replaced.
 */
#include "ztedsearchops.h"

#include <sstream>

#include "editing/ztsearch.h"

namespace {

TZTSearchOptions OptionsOf(const std::string& AFlags) {
    TZTSearchOptions o;
    // Letters are looked for anywhere in the word, so "-" sets none and other letters are ignored.
    o.MatchCase = AFlags.find('c') != std::string::npos;
    o.WholeWord = AFlags.find('w') != std::string::npos;
    o.RegExp = AFlags.find('r') != std::string::npos;
    return o;
}

} // namespace

bool ZTRunSearchScriptLine(TZTEditCore& C, const std::string& ALine, TZTScriptStep& AStep) {
    std::istringstream in(ALine);
    std::string word, flags, rest;
    in >> word >> flags;
    if (word != "replaceall" && word != "replacefirst") return false;
    std::getline(in, rest);
    if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
    const size_t tab = rest.find('\t');
    const std::string pattern = rest.substr(0, tab);
    // Without a tab the whole rest is the pattern and the template is empty.
    const std::string templ = tab == std::string::npos ? std::string() : rest.substr(tab + 1);
    const TZTSearchPattern p(pattern, OptionsOf(flags));
    AStep.Known = true;
    AStep.Command = true;
    if (word == "replaceall") {
        int32_t skipped = 0;
        // True when ReplaceAll reports more than zero replacements.
        AStep.Result = C.ReplaceAll(p, templ, flags.find('s') != std::string::npos, skipped) > 0;
    } else {
        const TZTMatchArray m = ZTFindAll(C, p);
        AStep.Result = !m.empty() && C.ReplaceMatch(m.front(), p, templ);
    }
    return true;
}

std::string ZTRandomSearchLine(TZTRandom& R) {
    static const char* const Patterns[] = {
        "a",          "e", "text", "\xC3\xA4", "\xF0\x9F\x98\x80", ".", "a.*b", "\\w+",
        "(\\w)(\\w)", "^", "x*",   " ",        "\xEF\xBF\xBC"};
    static const char* const Templates[] = {"", "X", "\\2\\1", "zwei\nZeilen", "\t*", "\xC3\x9F"};
    static const char* const Flags[] = {"-", "c", "w", "r", "rs", "s", "cwr"};
    auto pick = [&R](auto& AItems) {
        const int32_t n = int32_t(std::size(AItems));
        // TZTRandom serves directly as the engine of the distribution.
        return AItems[size_t(std::uniform_int_distribution<int32_t>(0, n - 1)(R))];
    };
    const char* word =
        std::uniform_int_distribution<int>(0, 1)(R) ? "replaceall " : "replacefirst ";
    return std::string(word) + pick(Flags) + " " + pick(Patterns) + "\t" + pick(Templates);
}
