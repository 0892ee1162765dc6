// The HTML fragment of a document and the page around it.
#include "export/zthtml.h"

#include <algorithm>
#include <vector>

#include "model/ztaddress.h"
#include "model/ztblockwalk.h"
#include "model/ztfields.h"

namespace {

// ---- Inline content -------------------------------------------------------

constexpr TZTInlineStyle TagOrder[] = {misBold, misItalic, misStrike, misUnderline};

// The default branch serves misUnderline; AppendStyledText only passes the four styles of
// TagOrder.
std::string_view OpenTag(TZTInlineStyle AStyle) {
    switch (AStyle) {
    case misBold:
        return "<strong>";
    case misItalic:
        return "<em>";
    case misStrike:
        return "<del>";
    default:
        return "<u>";
    }
}

// Must mirror OpenTag, or the opening and closing tags would not match.
std::string_view CloseTag(TZTInlineStyle AStyle) {
    switch (AStyle) {
    case misBold:
        return "</strong>";
    case misItalic:
        return "</em>";
    case misStrike:
        return "</del>";
    default:
        return "</u>";
    }
}

// The runs AFrom..ATo (text runs of one link group) with properly nested style tags:
// a style that ends closes everything opened after it, so the tags never overlap.
void AppendStyledText(std::string& AOut, const TZTRunList& ARuns, int32_t AFrom, int32_t ATo) {
    // A stack of the style tags currently open, in the order they were opened.
    std::vector<TZTInlineStyle> open;
    for (int32_t i = AFrom; i <= ATo; ++i) {
        const TZTRun& run = ARuns[i];
        TZTInlineStyles want = run.Styles;
        // Code is wrapped in <code> around this run alone, so it never enters the stack.
        want.Exclude(misCode);
        // keep is the length of the longest prefix of open whose styles are all still wanted.
        // Example: with open [bold, italic] and a run that wants italic only, keep is 0, so
        // </em></strong> are written and <em> is opened again.
        const auto keep = size_t(
            std::find_if(open.begin(), open.end(), [&](TZTInlineStyle s) { return !want.Has(s); }) -
            open.begin());
        while (open.size() > keep) {
            AOut += CloseTag(open.back());
            open.pop_back();
        }
        // Wanted styles not yet open are opened after the kept ones, in TagOrder.
        for (TZTInlineStyle s : TagOrder) {
            if (!want.Has(s) || std::find(open.begin(), open.end(), s) != open.end()) continue;
            AOut += OpenTag(s);
            open.push_back(s);
        }
        if (run.Styles.Has(misCode)) {
            AOut += "<code>" + ZTEscapeHtml(run.Text) + "</code>";
        } else {
            AOut += ZTEscapeHtml(run.Text);
        }
    }
    // Everything is closed at the end of the group, so no style tag crosses the </a> written by
    // the caller.
    while (!open.empty()) {
        AOut += CloseTag(open.back());
        open.pop_back();
    }
}

// Url holds the image source and Value its link address. Text is both the alt text and what is
// shown when the source is rejected. Width and height are written only when positive.
void AppendImage(std::string& AOut, const TZTRun& ARun) {
    const std::string src = ZTSafeImageUrl(ARun.Url);
    const std::string href = ZTSafeLinkUrl(ARun.Value);
    if (!href.empty())
        AOut += "<a href=\"" + ZTEscapeHtml(href) + "\" rel=\"noopener noreferrer\">";
    if (src.empty()) {
        AOut += ZTEscapeHtml(ARun.Text);
    } else {
        AOut += "<img src=\"" + ZTEscapeHtml(src) + "\" alt=\"" + ZTEscapeHtml(ARun.Text) + "\"";
        if (ARun.Width > 0) AOut += " width=\"" + std::to_string(ARun.Width) + "\"";
        if (ARun.Height > 0) AOut += " height=\"" + std::to_string(ARun.Height) + "\"";
        AOut += ">";
    }
    if (!href.empty()) AOut += "</a>";
}

// maNone and any other value give no attribute.
std::string AlignAttr(TZTAlign AAlign) {
    switch (AAlign) {
    case maLeft:
        return " align=\"left\"";
    case maCenter:
        return " align=\"center\"";
    case maRight:
        return " align=\"right\"";
    default:
        return {};
    }
}

// ---- Block output ---------------------------------------------------------

// The fragment under construction: pieces joined by line feeds, and the list
// item whose closing tag waits for what follows (a nested list goes inside it).
class THtmlWriter {
public:
    // The chip writer is held by reference, so it must outlive this writer.
    explicit THtmlWriter(const TZTHtmlChipWriter& AOnChip) : FOnChip(AOnChip) {}
    void Block(const TZTBlock& ABlock);
    std::string Finish();
    // What is written so far; the caller may take it away between blocks.
    std::string& Out() { return FOut; }

private:
    void Add(std::string_view APiece);
    void Close(const TZTBlockStep& AStep);
    void CloseItem();
    void Table(const TZTBlock& ABlock);

    std::string Runs(const TZTRunList& ARuns) const { return ZTRunsToHtml(ARuns, FOnChip); }

    const TZTHtmlChipWriter& FOnChip;
    TZTBlockWalk FWalk;
    std::string FOut;
    bool FFirst = true;
    // The open item's "<li>" and text, held back until the next block shows whether a nested list
    // goes inside it.
    std::string FPending;
    bool FHasPending = false;
};

void THtmlWriter::Add(std::string_view APiece) {
    if (!FFirst) FOut += '\n';
    FFirst = false;
    FOut += APiece;
}

// Every open list has one open item: the innermost one's text may still wait.
void THtmlWriter::CloseItem() {
    // When the innermost item's text is still pending, it is written together with </li>.
    // Otherwise that text was already written before a nested list, and only </li> remains.
    if (FHasPending) {
        Add(FPending + "</li>");
        FHasPending = false;
    } else {
        Add("</li>");
    }
}

void THtmlWriter::Close(const TZTBlockStep& AStep) {
    // Each closed list first closes its open item, then itself; ClosedListOrdered(k) picks the
    // tag. After the lists come the quote and then the enclosing item.
    for (int32_t k = 0; k < AStep.ListsClosed; ++k) {
        CloseItem();
        Add(FWalk.ClosedListOrdered(k) ? "</ol>" : "</ul>");
    }
    if (AStep.QuoteCloses) Add("</blockquote>");
    if (AStep.ItemCloses) CloseItem();
}

// The first row forms the head with th cells. tbody is opened and closed only when there is more
// than one row. Cells beyond Aligns get no align attribute.
void THtmlWriter::Table(const TZTBlock& ABlock) {
    Add("<table>");
    for (size_t r = 0; r < ABlock.Rows.size(); ++r) {
        if (r == 0) Add("<thead>");
        if (r == 1) Add("<tbody>");
        Add("<tr>");
        const std::string_view tag = r == 0 ? "th" : "td";
        const auto& cells = ABlock.Rows[r]->Cells;
        for (size_t c = 0; c < cells.size(); ++c) {
            const TZTAlign align = c < ABlock.Aligns.size() ? ABlock.Aligns[c] : maNone;
            Add("<" + std::string(tag) + AlignAttr(align) + ">" + Runs(cells[c]->Runs) + "</" +
                std::string(tag) + ">");
        }
        Add("</tr>");
        if (r == 0) Add("</thead>");
    }
    if (ABlock.Rows.size() > 1) Add("</tbody>");
    Add("</table>");
}

void THtmlWriter::Block(const TZTBlock& ABlock) {
    const TZTBlockStep& step = FWalk.Next(ABlock);
    // Closing comes before this block's output, so the end tags of finished lists and quotes
    // precede it.
    Close(step);
    switch (ABlock.Kind) {
    case mbParagraph:
        Add("<p" + AlignAttr(ABlock.Align) + ">" + Runs(ABlock.Runs) + "</p>");
        break;
    case mbHeading: {
        // Levels 4 to 6 share the third heading style, as on screen.
        const std::string n = std::to_string(std::clamp(ABlock.Level, 1, 3));
        Add("<h" + n + AlignAttr(ABlock.Align) + ">" + Runs(ABlock.Runs) + "</h" + n + ">");
        break;
    }
    case mbQuote:
        if (step.QuoteOpens) Add("<blockquote>");
        Add("<p" + AlignAttr(ABlock.Align) + ">" + Runs(ABlock.Runs) + "</p>");
        break;
    case mbCodeBlock:
        // A non-empty code block gets a line feed before </code>.
        if (ABlock.Code.empty())
            Add("<pre><code></code></pre>");
        else
            Add("<pre><code>" + ZTEscapeHtml(ABlock.Code) + "\n</code></pre>");
        break;
    case mbListItem:
        // When a list opens under a pending item, that item's text is written without </li>. The
        // later CloseItem for that level then adds only </li>.
        if (step.ListOpens) {
            // A nested list goes inside the item before, which stays open.
            if (FHasPending) Add(FPending);
            FHasPending = false;
            if (!ABlock.Ordered)
                Add("<ul>");
            else if (ABlock.Number == 1)
                Add("<ol>");
            else
                Add("<ol start=\"" + std::to_string(ABlock.Number) + "\">");
        }
        // The item is only held here. It is written by the next block's Close, by a nested list
        // opening, or by Finish.
        FPending = "<li>" + Runs(ABlock.Runs);
        FHasPending = true;
        break;
    case mbTable:
        Table(ABlock);
        break;
    case mbRule:
        Add("<hr>");
        break;
    }
}

std::string THtmlWriter::Finish() {
    // FWalk.Finish reports everything still open, so the pending item, the lists and the quote are
    // all closed. FOut is moved out.
    Close(FWalk.Finish());
    return std::move(FOut);
}

} // namespace

// Consecutive text runs with the same Url form one group inside a single <a>, with the style tags
// nested within it. For any other run kind, the chip writer gets the first chance; when it is
// unset or returns false, the field text is escaped instead.
std::string ZTRunsToHtml(const TZTRunList& ARuns, const TZTHtmlChipWriter& AOnChip) {
    std::string out;
    int32_t i = 0;
    while (i < ARuns.Count()) {
        const TZTRun& run = ARuns[i];
        if (run.Kind == mrText) {
            int32_t last = i;
            while (last + 1 < ARuns.Count() && ARuns[last + 1].Kind == mrText &&
                   ARuns[last + 1].Url == run.Url)
                ++last;
            const std::string href = ZTSafeLinkUrl(run.Url);
            if (!href.empty())
                out += "<a href=\"" + ZTEscapeHtml(href) + "\" rel=\"noopener noreferrer\">";
            AppendStyledText(out, ARuns, i, last);
            if (!href.empty()) out += "</a>";
            i = last + 1;
            continue;
        }
        switch (run.Kind) {
        case mrImage:
            AppendImage(out, run);
            break;
        case mrBreak:
            out += "<br>";
            break;
        default:
            if (!AOnChip || !AOnChip(run, out))
                out += ZTEscapeHtml(ZTFieldText(run, {}, ZT_GAP_BLANK));
            break;
        }
        ++i;
    }
    return out;
}

std::string ZTToHtml(const TZTDocument& ADoc) {
    return ZTBlocksToHtml(ADoc.Count(),
                          [&](int32_t AIndex) -> const TZTBlock& { return ADoc.Blocks(AIndex); });
}

std::string ZTBlocksToHtml(int32_t ACount,
                           const std::function<const TZTBlock&(int32_t AIndex)>& ABlock,
                           const TZTHtmlChipWriter& AOnChip) {
    THtmlWriter writer(AOnChip);
    // ABlock is called once for each index, from 0 to ACount - 1.
    for (int32_t i = 0; i < ACount; ++i) writer.Block(ABlock(i));
    return writer.Finish();
}

// A stream writes documents without chips of a caller's own (fields are filled first).
struct TZTHtmlStream::TWriter : THtmlWriter {
    TWriter() : THtmlWriter(NoChips()) {}
    // A function-local static keeps the reference that THtmlWriter holds valid for the stream's
    // whole life. Because this writer is empty, fields and gaps fall back to their escaped text.
    static const TZTHtmlChipWriter& NoChips() {
        static const TZTHtmlChipWriter none;
        return none;
    }
};

TZTHtmlStream::TZTHtmlStream() : FWriter(std::make_unique<TWriter>()) {}

TZTHtmlStream::~TZTHtmlStream() = default;

void TZTHtmlStream::Block(const TZTBlock& ABlock) {
    FWriter->Block(ABlock);
}

std::string& TZTHtmlStream::Out() {
    return FWriter->Out();
}

// The caller may have taken Out between blocks, so the remaining output and closing tags are put
// back into Out for it to take.
void TZTHtmlStream::Finish() {
    std::string rest = FWriter->Finish();
    FWriter->Out() = std::move(rest);
}

// The title is escaped, while the CSS and body are inserted as given. The style element appears
// only when the CSS is non-empty.
std::string ZTHtmlPage(std::string_view ABodyHtml, std::string_view ATitle, std::string_view ACss) {
    std::string page;
    page.reserve(ABodyHtml.size() + ATitle.size() * 2 + ACss.size() + 160);
    page += "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>";
    page += ZTEscapeHtml(ATitle);
    page += "</title>\n";
    if (!ACss.empty()) {
        page += "<style>";
        page += ACss;
        page += "</style>\n";
    }
    page += "</head>\n<body>\n";
    page += ABodyHtml;
    page += "\n</body>\n</html>\n";
    return page;
}

std::string ZTFragmentHtml(const TZTDocument& AFrag) {
    // A single block with runs gives only its inline HTML, without a block element around it;
    // anything else gives the full block HTML.
    if (AFrag.Count() == 1) {
        const TZTBlock& b = AFrag.Blocks(0);
        if (b.HasRuns() && b.Runs.Count() > 0) return ZTRunsToHtml(b.Runs);
    }
    return ZTToHtml(AFrag);
}
