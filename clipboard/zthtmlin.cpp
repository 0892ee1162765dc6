// The scanner: text, comments, office conditionals, declarations and tags, one
// pass from the start to the end of the input.
#include "clipboard/zthtmlin.h"

#include <algorithm>

#include "clipboard/zthtmlbuilder.h"
#include "model/ztchars.h"
#include "model/ztfragment.h"
#include "model/ztinline.h"

namespace zthtmlin {

namespace {

bool EndsTagName(char C) {
    return C == '\t' || C == '\n' || C == '\r' || C == ' ' || C == '/' || C == '>';
}

} // namespace

THtmlBuilder::THtmlBuilder(TZTDocument& ADoc, std::string_view AHtml)
    : FDoc(ADoc), FHtml(AHtml.substr(0, std::min(AHtml.size(), ZT_HTML_IMPORT_MAX_BYTES))) {}

void THtmlBuilder::Run() {
    // FLow is a lowercased copy kept at the same offsets as FHtml, so markers and tag names are
    // found without regard to case and positions carry over between the two.
    FLow = ZTLowerAscii(FHtml);
    const size_t start = FLow.find("<!--startfragment-->");
    const size_t end = FLow.find("<!--endfragment-->");
    if (start != std::string::npos && end != std::string::npos && start < end) {
        // 20 is the length of "<!--startfragment-->", so from is the first byte after it; both
        // strings are cut the same way so they stay aligned.
        const size_t from = start + 20;
        FHtml = FHtml.substr(from, end - from);
        FLow = FLow.substr(from, end - from);
    }
    const size_t n = FHtml.size();
    while (FPos < n && !FStop) {
        // Text up to the next "<", or to the end, is decoded and added in one piece.
        const size_t lt = std::min(FHtml.find('<', FPos), n);
        if (lt > FPos) {
            AddText(ZTDecodeEntities(std::string_view(FHtml).substr(FPos, lt - FPos)));
            FPos = lt;
            continue;
        }
        // A lone "<" as the final byte is kept as text.
        if (FPos + 1 >= n) {
            AddText("<");
            break;
        }
        const std::string_view rest = std::string_view(FLow).substr(FPos);
        auto skipPast = [&](std::string_view AEnd) {
            const size_t at = FLow.find(AEnd, FPos);
            FPos = at == std::string::npos ? n : at + AEnd.size();
        };
        // Comments, office conditional blocks, and then other declarations and processing
        // instructions are skipped whole; an unterminated one consumes the rest of the input.
        if (rest.starts_with("<!--")) {
            FPos += 4;
            skipPast("-->");
        } else if (rest.starts_with("<![if")) {
            skipPast("<![endif]>");
        } else if (rest.starts_with("<!") || rest.starts_with("<?")) {
            skipPast(">");
        } else if (ZTIsAsciiLetter(rest[1]) ||
                   (rest[1] == '/' && rest.size() > 2 && ZTIsAsciiLetter(rest[2]))) {
            // Only "<" followed by a letter, or by "/" and a letter, starts a tag; anything else,
            // as in "a < b", stays text.
            ReadTag(rest[1] == '/');
        } else {
            AddText("<");
            ++FPos;
        }
    }
    // Closes the last open block, and also any table the input left unclosed.
    EndBlock();
    if (FTable) CloseTable();
}

// FPos stands on the "<" of a tag; afterwards behind its ">".
void THtmlBuilder::ReadTag(bool AClosing) {
    const size_t n = FHtml.size();
    size_t p = FPos + (AClosing ? 2 : 1);
    const size_t nameStart = p;
    while (p < n && !EndsTagName(FHtml[p])) ++p;
    const std::string name = FLow.substr(nameStart, p - nameStart);
    const size_t attrStart = p;
    char quote = 0;
    // Scans to the first ">" outside quotes, so a ">" inside an attribute value does not end the
    // tag; an unclosed quote runs to the end of the input.
    while (p < n && (quote || FHtml[p] != '>')) {
        if (quote && FHtml[p] == quote)
            quote = 0;
        else if (!quote && (FHtml[p] == '"' || FHtml[p] == '\''))
            quote = FHtml[p];
        ++p;
    }
    const std::string_view attrs = std::string_view(FHtml).substr(attrStart, p - attrStart);
    // When no ">" is found, p is n and FPos stays at n.
    FPos = std::min(p + 1, n);
    // A trailing "/" in the attribute text marks a self-closing tag, as in "<br/>".
    if (AClosing)
        CloseElement(name);
    else
        OpenElement(name, attrs, !attrs.empty() && attrs.back() == '/');
}

// Renumbering runs after the nesting repair, so it works on the repaired levels.
void Tidy(TZTDocument& ADoc) {
    ZTRepairNesting(ADoc, 0, ADoc.Count() - 1);
    for (int32_t i = 0; i < ADoc.Count(); ++i) {
        TZTBlock& b = ADoc.Blocks(i);
        if (b.Kind == mbHeading) b.Level = std::clamp(b.Level, 1, 6);
    }
    ADoc.RenumberLists(0, ADoc.Count() - 1);
}

} // namespace zthtmlin

void ZTParseHtml(std::string_view AHtml, TZTDocument& ADoc) {
    // ADoc is cleared first, so earlier content never mixes with the import.
    ADoc.Clear();
    zthtmlin::THtmlBuilder(ADoc, AHtml).Run();
    zthtmlin::Tidy(ADoc);
}
