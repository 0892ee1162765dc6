// Blocks receiving text, white space as browsers collapse it, and inline
// elements with their styles, links and style attributes.
#include <algorithm>

#include "clipboard/zthtmlbuilder.h"
#include "clipboard/zthtmlin.h"
#include "model/ztaddress.h"
#include "model/ztchars.h"
#include "model/zttext.h"

namespace zthtmlin {

namespace {

// Cap on the depth of the inline element stack. Deeper opening tags are only counted in
// FIgnoredCount, so deeply nested input cannot grow FStack without bound, and PopInline later
// absorbs their closing tags.
constexpr size_t MaxInlineDepth = 400;

// These are the HTML white space characters. Other control characters are not collapsed and pass
// through as text.
bool IsCollapsible(char C) {
    return C == '\t' || C == '\n' || C == '\f' || C == '\r' || C == ' ';
}

// Non-breaking spaces become spaces, every run of white space one space.
std::string CollapseSpaces(std::string_view AText) {
    // Example: "a \t\n b" becomes "a b". A leading or trailing run stays as one space; AddText
    // drops it later after a break or after a space that is already there.
    std::string s;
    s.reserve(AText.size());
    for (size_t i = 0; i < AText.size(); ++i) {
        // At the last character substr yields one character, so the comparison fails and that
        // character is handled like any other.
        const bool nbsp = AText.substr(i, 2) == "\xC2\xA0";
        if (nbsp || IsCollapsible(AText[i])) {
            if (s.empty() || s.back() != ' ') s += ' ';
            // Skips the second byte of the two-byte non-breaking space; the loop's ++i skips the
            // first.
            i += nbsp;
        } else {
            s += AText[i];
        }
    }
    return s;
}

// Calls AVisit(name, value) for each declaration of a style attribute, both lowered and trimmed.
template <class F> void EachDeclaration(const std::string& AStyle, F AVisit) {
    // find returns npos for the last declaration, and min clamps that to the size, so p becomes
    // size + 1 and the loop ends. Parts without a colon are skipped, and the first colon splits
    // the part. Example: "color:red;font-weight: bold" visits ("color", "red") and ("font-weight",
    // "bold").
    size_t p = 0;
    while (p < AStyle.size()) {
        const size_t end = std::min(AStyle.find(';', p), AStyle.size());
        const std::string_view decl = std::string_view(AStyle).substr(p, end - p);
        const size_t colon = decl.find(':');
        if (colon != std::string_view::npos)
            AVisit(ZTTrimSpaces(decl.substr(0, colon)), ZTTrimSpaces(decl.substr(colon + 1)));
        p = end + 1;
    }
}

// The leading number of a font weight, -1 when it does not start with a digit.
int32_t WeightNumber(const std::string& AValue) {
    // Reads at most three leading digits. "600" goes 6, 60, 600; "1000" gives 100; "bold" gives
    // -1.
    int32_t n = 0;
    size_t i = 0;
    for (; i < 3 && i < AValue.size() && AValue[i] >= '0' && AValue[i] <= '9'; ++i)
        n = n * 10 + (AValue[i] - '0');
    // "0" gives 0, which neither sets nor clears bold in ApplyStyleAttr, because the clearing test
    // starts at 1.
    return i == 0 ? -1 : n;
}

void SetStyle(TZTInlineStyles& AStyles, TZTInlineStyle AStyle, bool AOn) {
    if (AOn)
        AStyles.Include(AStyle);
    else
        AStyles.Exclude(AStyle);
}

// Uses substring matches on the already lowered family list, so "courier new" or "dejavu sans
// mono" anywhere in the list counts.
bool IsMonospace(const std::string& AFamily) {
    for (const char* name : {"monospace", "courier", "consolas", "menlo", "mono"})
        if (AFamily.find(name) != std::string::npos) return true;
    return false;
}

} // namespace

// Returns early as soon as one text run with a non-space character lacks bold. Only when every
// such run is bold does bold go from every run. So "<h1><b>Title</b></h1>" loses the bold, while
// "<h1>A <b>B</b></h1>" keeps it. Runs that are not text, and text runs of only spaces, never keep
// bold alive.
void DropHeadingBold(TZTRunList& ARuns) {
    for (const auto& r : ARuns)
        if (r->Kind == mrText && !r->Styles.Has(misBold) &&
            r->Text.find_first_not_of(' ') != r->Text.npos)
            return;
    for (const auto& r : ARuns) r->Styles.Exclude(misBold);
}

// The block is still added once the limit is reached, so callers always get a block reference.
// Only FStop records that the import should stop.
TZTBlock& THtmlBuilder::NewBlock(TZTBlockKind AKind) {
    if (FDoc.Count() >= ZT_HTML_IMPORT_MAX_BLOCKS) FStop = true;
    return FDoc.AddBlock(AKind);
}

// Inside a quote, the first block after FQuoteFirst was set stays unjoined. Every later block is
// marked Joined, so it continues the same quote.
void THtmlBuilder::EnsureBlock() {
    if (FCur || FCell) return;
    if (FQuote > 0) {
        FCur = &NewBlock(mbQuote);
        FCur->Joined = !FQuoteFirst;
        FQuoteFirst = false;
    } else {
        FCur = &NewBlock(mbParagraph);
    }
}

// Text goes into the open table cell when there is one. Otherwise it goes into the current block,
// which is created on demand.
TZTRunList& THtmlBuilder::TargetRuns() {
    if (FCell) return FCell->Runs;
    EnsureBlock();
    return FCur->Runs;
}

// The order matters. Heading bold is judged on the full runs, then trailing breaks go, then
// trailing spaces of the last text run go unless it carries a link URL. FCur is cleared at the
// end, so the next text opens a new block.
void THtmlBuilder::EndBlock() {
    if (!FCur) return;
    TZTRunList& runs = FCur->Runs;
    if (FCur->Kind == mbHeading) DropHeadingBold(runs);
    runs.Compact();
    while (runs.Count() > 0 && runs[runs.Count() - 1].Kind == mrBreak)
        runs.Delete(runs.Count() - 1);
    if (runs.Count() > 0) {
        TZTRun& last = runs[runs.Count() - 1];
        if (last.Kind == mrText && last.Url.empty())
            while (!last.Text.empty() && last.Text.back() == ' ') last.Text.pop_back();
        runs.Compact();
    }
    // The block is removed only while it is still the document's last block, which is checked by
    // address. This drops blocks that ended up without characters.
    if (runs.CharCount() == 0 && FDoc.Count() > 0 && &FDoc.Blocks(FDoc.Count() - 1) == FCur)
        FDoc.DeleteBlock(FDoc.Count() - 1);
    FCur = nullptr;
}

// A lone space outside any block or cell is dropped, so white space between block tags creates no
// empty paragraph. Text inside a table but outside a cell is discarded. A leading space is dropped
// at the start of the runs, after a break or after a trailing space, so "a " followed by " b"
// gives "a b".
void THtmlBuilder::AddText(std::string_view AText) {
    std::string text = CollapseSpaces(AText);
    if (text.empty() || (!FCur && !FCell && text == " ")) return;
    if (FTableDepth > 0 && !FCell) return;
    TZTRunList& runs = TargetRuns();
    const TZTRun* last = runs.Count() > 0 ? &runs[runs.Count() - 1] : nullptr;
    const bool afterSpace =
        !last || last->Kind == mrBreak ||
        (last->Kind == mrText && !last->Text.empty() && last->Text.back() == ' ');
    if (afterSpace && text.front() == ' ') text.erase(0, 1);
    if (text.empty()) return;
    // Code replaces every other style: bold inside code is stored as code alone.
    const TZTInlineStyles styles = FStyles.Has(misCode) ? TZTInlineStyles{misCode} : FStyles;
    runs.AddText(text, styles, FUrl);
}

// In a cell the break becomes a space. In a block it is added only after some run and never
// directly after another break, and no block is created for it.
void THtmlBuilder::AddSpaceBreak() {
    if (FCell) {
        AddText(" ");
        return;
    }
    if (FCur && FCur->Runs.Count() > 0 && FCur->Runs[FCur->Runs.Count() - 1].Kind != mrBreak)
        FCur->Runs.AddBreak();
}

// An image needs a src that ZTSafeImageUrl keeps; otherwise the alt text is inserted as ordinary
// text. Line breaks in alt become spaces. Value takes the current link URL, so a linked image
// keeps its link.
void THtmlBuilder::AddImage(std::string_view AAttrs) {
    const std::string src = ZTSafeImageUrl(GetAttr(AAttrs, "src"));
    std::string alt = ZTTrimSpaces(GetAttr(AAttrs, "alt"));
    std::replace_if(
        alt.begin(), alt.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    if (!src.empty())
        TargetRuns().AddImage(alt, src, AttrInt(AAttrs, "width"), AttrInt(AAttrs, "height")).Value =
            FUrl;
    else if (!alt.empty())
        AddText(alt);
}

// Each push saves the outer styles and URL for PopInline to restore. Past the cap the element only
// counts as ignored, and its styles never apply.
void THtmlBuilder::PushInline(const std::string& AName, TZTInlineStyles AStyles,
                              const std::string& AUrl) {
    if (FStack.size() >= MaxInlineDepth) {
        ++FIgnoredCount[AName];
        return;
    }
    FStack.push_back({AName, FStyles, FUrl});
    ++FOpenCount[AName];
    FStyles = AStyles;
    FUrl = AUrl;
}

// Closes the innermost open element of that name and everything opened inside it.
void THtmlBuilder::PopInline(const std::string& AName) {
    // Ignored elements of the name are closed first, so their closing tags pop nothing. A closing
    // tag with no open element of that name is dropped. Otherwise the stack unwinds to the match:
    // "<b><i>x</b>" closes i and b, and a later "</i>" then finds no open i and does nothing.
    if (auto ignored = FIgnoredCount.find(AName);
        ignored != FIgnoredCount.end() && ignored->second > 0) {
        --ignored->second;
        return;
    }
    const auto open = FOpenCount.find(AName);
    if (open == FOpenCount.end() || open->second == 0) return;
    while (!FStack.empty()) {
        TElemRec rec = std::move(FStack.back());
        FStack.pop_back();
        --FOpenCount[rec.Name];
        FStyles = rec.SavedStyles;
        FUrl = std::move(rec.SavedUrl);
        if (rec.Name == AName) break;
    }
}

// Styles build on the enclosing ones. A nested a keeps the outer URL, because href is read only
// while no URL is set. Code elements and a skip ApplyStyleAttr, so only other elements can have
// their tag style undone by a style attribute, as "font-weight:normal" on b does.
void THtmlBuilder::OpenInline(const std::string& AName, std::string_view AAttrs) {
    TZTInlineStyles styles = FStyles;
    std::string url = FUrl;
    if (AName == "strong" || AName == "b")
        styles.Include(misBold);
    else if (AName == "em" || AName == "i" || AName == "cite" || AName == "dfn" || AName == "var")
        styles.Include(misItalic);
    else if (AName == "del" || AName == "s" || AName == "strike")
        styles.Include(misStrike);
    else if (AName == "u" || AName == "ins")
        styles.Include(misUnderline);
    if (AName == "code" || AName == "tt" || AName == "kbd" || AName == "samp")
        styles = TZTInlineStyles{misCode};
    else if (AName == "a") {
        if (url.empty()) url = ZTSafeLinkUrl(GetAttr(AAttrs, "href"));
    } else
        ApplyStyleAttr(AName, AAttrs, styles);
    PushInline(AName, styles, url);
}

// Declarations are matched by their whole property name, so that an office
// program's "mso-bidi-font-weight:normal" leaves bold alone.
void THtmlBuilder::ApplyStyleAttr(const std::string& AElement, std::string_view AAttrs,
                                  TZTInlineStyles& AStyles) const {
    // Lowered once, so property names and values compare without regard to case.
    const std::string style = ZTLowerAscii(GetAttr(AAttrs, "style"));
    if (style.empty()) return;
    EachDeclaration(style, [&](const std::string& AName, const std::string& AValue) {
        // "bold" and "bolder" set bold, as do 600 and above. "normal" and 1 to 599 clear it.
        // "lighter" changes nothing.
        if (AName == "font-weight") {
            const int32_t weight = WeightNumber(AValue);
            if (AValue.starts_with("bold") || weight >= 600) SetStyle(AStyles, misBold, true);
            if (AValue.starts_with("normal") || (weight >= 1 && weight < 600))
                SetStyle(AStyles, misBold, false);
        } else if (AName == "font-style") {
            if (AValue.starts_with("italic") || AValue.starts_with("oblique"))
                SetStyle(AStyles, misItalic, true);
            if (AValue.starts_with("normal")) SetStyle(AStyles, misItalic, false);
        } else if (AName == "text-decoration" || AName == "text-decoration-line") {
            if (AValue.find("line-through") != std::string::npos)
                SetStyle(AStyles, misStrike, true);
            // Links are underlined anyway; that is no underline formatting.
            if (AValue.find("underline") != std::string::npos && FUrl.empty())
                SetStyle(AStyles, misUnderline, true);
        } else if (AName == "font-family" && (AElement == "span" || AElement == "font") &&
                   IsMonospace(AValue)) {
            // Word processors and Qt mark inline code by its font only.
            AStyles = TZTInlineStyles{misCode};
        }
    });
}

} // namespace zthtmlin
