/*
 * Turns the document model into text. ZTDumpText quotes and escapes a string, ZTDumpRun and
 * ZTDumpRuns write inline runs, ZTDumpBlock writes one block with its kind, attributes, code,
 * table rows and runs, and ZTDumpDocument joins the blocks with line feeds. Besides the fields a
 * kind uses, the run and block writers also append every set field that the kind ignores, so two
 * models that differ anywhere give different dumps.
 */
#include "support/ztdump.h"

#include <cstdio>

namespace {

// Values outside the four known alignments print as "?".
const char* AlignName(TZTAlign AAlign) {
    switch (AAlign) {
    case maNone: return "none";
    case maLeft: return "left";
    case maCenter: return "center";
    case maRight: return "right";
    }
    return "?";
}

std::string StylePrefix(TZTInlineStyles AStyles) {
    // Indexed by the style's enum value, so the letters must follow the order of TZTInlineStyle.
    static const char Letters[] = "bisuc";
    std::string s;
    for (TZTInlineStyle st : AStyles) s += Letters[st];
    return s;
}

// Appends each set field that a block's kind does not use. Level belongs only to headings and list
// items; Ordered and Number only to list items; Joined only to quotes; alignment to paragraphs,
// headings and quotes; Code and Lang to code blocks; Aligns and Rows to tables.
void AddUnusedFields(const TZTBlock& B, std::string& AOut) {
    const bool level = B.Kind == mbHeading || B.Kind == mbListItem;
    const bool list = B.Kind == mbListItem;
    const bool align = B.Kind == mbParagraph || B.Kind == mbHeading || B.Kind == mbQuote;
    if (!level && B.Level != 0) AOut += " Level=" + std::to_string(B.Level);
    if (!list && B.Ordered) AOut += " Ordered";
    if (!list && B.Number != 0) AOut += " Number=" + std::to_string(B.Number);
    if (B.Kind != mbQuote && B.Joined) AOut += " Joined";
    if (!align && B.Align != maNone) AOut += std::string(" Align=") + AlignName(B.Align);
    if (B.Kind != mbCodeBlock && !B.Code.empty()) AOut += " Code=" + ZTDumpText(B.Code);
    if (B.Kind != mbCodeBlock && !B.Lang.empty()) AOut += " Lang=" + ZTDumpText(B.Lang);
    if (B.Kind != mbTable && !B.Aligns.empty()) AOut += " Aligns";
    if (B.Kind != mbTable && !B.Rows.empty()) AOut += " Rows";
    // Runs is listed when the kind has no runs and yet the list is not empty.
    if (!B.HasRuns() && B.Runs.Count() > 0) AOut += " Runs";
}

} // namespace

std::string ZTDumpText(std::string_view AText) {
    std::string s = "\"";
    for (char ch : AText) {
        const unsigned char c = static_cast<unsigned char>(ch);
        // Quote and backslash are escaped so that the dump reads unambiguously. Line feed and tab
        // get short forms, and other control bytes and 0x7F print as \xNN (byte 1 as \x01). Bytes
        // from 0x80 up are copied, so UTF-8 text stays readable.
        if (ch == '"' || ch == '\\') {
            s += '\\';
            s += ch;
        } else if (ch == '\n') {
            s += "\\n";
        } else if (ch == '\t') {
            s += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            s += buf;
        } else {
            s += ch;
        }
    }
    return s + "\"";
}

std::string ZTDumpRun(const TZTRun& ARun) {
    std::string s;
    switch (ARun.Kind) {
    // A text run shows its styles as a letter prefix and its link target after "->". An image
    // shows alt text, source and size, with Value after "->".
    case mrText:
        s = StylePrefix(ARun.Styles) + ZTDumpText(ARun.Text);
        if (!ARun.Url.empty()) s += "->" + ZTDumpText(ARun.Url);
        break;
    case mrImage:
        s = "img(" + ZTDumpText(ARun.Text) + " " + ZTDumpText(ARun.Url) + " " +
            std::to_string(ARun.Width) + "x" + std::to_string(ARun.Height) + ")";
        if (!ARun.Value.empty()) s += "->" + ZTDumpText(ARun.Value);
        break;
    case mrBreak: s = "br"; break;
    case mrField: s = "field(" + ZTDumpText(ARun.Text) + ")"; break;
    case mrGap:
        s = "gap(" + ZTDumpText(ARun.Text) + (ARun.Required ? "*" : "");
        if (!ARun.Value.empty()) s += " =" + ZTDumpText(ARun.Value);
        s += ")";
        break;
    }
    // Whatever a kind does not use is shown when it is set.
    if (ARun.Kind != mrText && !ARun.Styles.Empty()) s += "{" + StylePrefix(ARun.Styles) + "}";
    if (ARun.Kind != mrText && ARun.Kind != mrImage && !ARun.Url.empty())
        s += "{url " + ZTDumpText(ARun.Url) + "}";
    if (ARun.Kind != mrImage && (ARun.Width != 0 || ARun.Height != 0))
        s += "{" + std::to_string(ARun.Width) + "x" + std::to_string(ARun.Height) + "}";
    // Value is shown here for kinds other than gap and image, and for an image only when Required
    // is set, because gaps and images already write Value themselves.
    if (ARun.Kind != mrGap && ((ARun.Kind != mrImage && !ARun.Value.empty()) || ARun.Required))
        s += "{value " + ZTDumpText(ARun.Value) + (ARun.Required ? "*" : "") + "}";
    // A break uses no text, so any text on it is shown.
    if (ARun.Kind == mrBreak && !ARun.Text.empty()) s += "{text " + ZTDumpText(ARun.Text) + "}";
    return s;
}

std::string ZTDumpRuns(const TZTRunList& ARuns) {
    std::string s;
    for (const auto& r : ARuns) {
        if (!s.empty()) s += ' ';
        s += ZTDumpRun(*r);
    }
    return s;
}

std::string ZTDumpBlock(const TZTBlock& B) {
    std::string s;
    switch (B.Kind) {
    case mbParagraph: s = "para"; break;
    case mbHeading: s = "h" + std::to_string(B.Level); break;
    case mbQuote: s = B.Joined ? "quote joined" : "quote"; break;
    case mbCodeBlock: s = "code " + ZTDumpText(B.Lang); break;
    case mbListItem:
        s = (B.Ordered ? "num " : "bullet ") + std::to_string(B.Level);
        // An unordered item shows its number only when the number is not zero.
        if (B.Ordered || B.Number != 0) s += " #" + std::to_string(B.Number);
        break;
    case mbTable: {
        s = "table [";
        for (size_t i = 0; i < B.Aligns.size(); ++i)
            s += std::string(i ? "," : "") + AlignName(B.Aligns[i]);
        s += "]";
        break;
    }
    case mbRule: s = "rule"; break;
    }
    // Alignment is written right after the kind for the three kinds that use it; AddUnusedFields
    // reports it for all other kinds.
    if (B.Align != maNone && (B.Kind == mbParagraph || B.Kind == mbHeading || B.Kind == mbQuote))
        s += std::string(" ") + AlignName(B.Align);
    AddUnusedFields(B, s);
    // The colon separates the header from the content: code text for code blocks, one braced row
    // per table row with cells split by " | ", and then the runs.
    s += ":";
    if (B.Kind == mbCodeBlock) s += " " + ZTDumpText(B.Code);
    if (B.Kind == mbTable) {
        for (const auto& row : B.Rows) {
            s += " {";
            for (size_t i = 0; i < row->Cells.size(); ++i)
                s += (i ? " | " : "") + ZTDumpRuns(row->Cells[i]->Runs);
            s += "}";
        }
    }
    if (B.Runs.Count() > 0) s += " " + ZTDumpRuns(B.Runs);
    return s;
}

std::string ZTDumpDocument(const TZTDocument& ADoc) {
    std::string s;
    for (int32_t i = 0; i < ADoc.Count(); ++i) s += ZTDumpBlock(ADoc.Blocks(i)) + "\n";
    return s;
}
