// HTML import: a table of cases, hostile input, and the plain-text import.
#include <gtest/gtest.h>

#include "clipboard/zthtmlin.h"
#include "export/zthtml.h"
#include "model/ztfragment.h"
#include "support/ztcasetable.h"
#include "support/ztdump.h"

namespace {

// Parses into a fresh document and returns its dump, so the cases compare dumps as text.
std::string Import(std::string_view AHtml) {
    TZTDocument doc;
    ZTParseHtml(AHtml, doc);
    return ZTDumpDocument(doc);
}

// Reserves the full size first, as pieces run to 1048576 repeats.
std::string Repeat(std::string_view APiece, size_t ACount) {
    std::string s;
    s.reserve(APiece.size() * ACount);
    for (size_t i = 0; i < ACount; ++i) s += APiece;
    return s;
}

} // namespace

TEST(HtmlImport, CaseTable) {
    const std::vector<TZTCase> cases = ZTReadCaseTable("html_import.txt");
    ASSERT_FALSE(cases.empty());
    for (const TZTCase& c : cases) {
        // The trace names the case's file, line and dumped input, so a failure points to its entry
        // in the table.
        SCOPED_TRACE(c.File + ":" + std::to_string(c.Line) + " input " + ZTDumpText(c.Input));
        EXPECT_EQ(Import(c.Input), c.Expected);
    }
}

// Sixty cells in one row: the import keeps one table block whose first row holds 50 cells.
TEST(HtmlImport, RowsKeepFiftyCells) {
    TZTDocument doc;
    ZTParseHtml("<table><tr>" + Repeat("<td>x</td>", 60) + "</tr></table>", doc);
    ASSERT_EQ(doc.Count(), 1);
    EXPECT_EQ(doc.Blocks(0).Rows[0]->Cells.size(), 50u);
}

// Thirty thousand paragraphs: the block count ends at the limit or one above it.
TEST(HtmlImport, StopsAtTheBlockLimit) {
    TZTDocument doc;
    ZTParseHtml(Repeat("<p>x</p>", 30000), doc);
    EXPECT_LE(doc.Count(), ZT_HTML_IMPORT_MAX_BLOCKS + 1);
    EXPECT_GE(doc.Count(), ZT_HTML_IMPORT_MAX_BLOCKS);
}

// Each hostile input imports without a crash, and the HTML written from the result runs
// nothing. (That the import stays linear is the benchmark's job.)
TEST(HtmlImport, HostileInputStaysInert) {
    // Deep or unclosed nesting, mismatched tags, unterminated attributes and markup carrying
    // script, event handlers and javascript: or data: links.
    const std::string inputs[] = {
        Repeat("<div>", 10000) + "tief" + Repeat("</div>", 10000),
        Repeat("<b>", 10000) + "fett" + Repeat("</i>", 10000),
        Repeat("<ul><li>", 10000) + Repeat("</ul>", 10000),
        Repeat("<table><tr><td>", 10000),
        Repeat("<blockquote>", 10000) + "q",
        Repeat("<b>", 1048576),
        Repeat("<a href='", 100000),
        Repeat("<p x=\"", 100000) + ">",
        "<a href=\"javascript:alert(1)\" onclick=\"x()\">l</a><img src=x onerror=alert(1)>"
        "<script>alert(2)</script><iframe src=\"https://e.x\"></iframe><svg onload=x()>"
        "<a href=\"JaVaScRiPt:y()\">m</a><a href=\" data:text/html,<script>\">n</a>",
    };
    for (const std::string& html : inputs) {
        SCOPED_TRACE(html.substr(0, 40));
        TZTDocument doc;
        ZTParseHtml(html, doc);
        const std::string out = ZTToHtml(doc);
        // The checks look at the HTML written back out: no script tag, no attribute starting with
        // "on", and neither scheme in any form.
        EXPECT_EQ(out.find("<script"), std::string::npos);
        EXPECT_EQ(out.find(" on"), std::string::npos);
        EXPECT_EQ(out.find("javascript:"), std::string::npos);
        EXPECT_EQ(out.find("data:"), std::string::npos);
    }
}

TEST(HtmlImport, InputBeyondTheLimitIsNotRead) {
    // The input is MAX-1 "a"s plus "bcd", MAX+2 bytes in all. Exactly MAX characters arrive, the
    // "a"s and the "b", so the last two bytes are never read.
    std::string html(ZT_HTML_IMPORT_MAX_BYTES - 1, 'a');
    html += "bcd";
    TZTDocument doc;
    ZTParseHtml(html, doc);
    ASSERT_EQ(doc.Count(), 1);
    EXPECT_EQ(doc.Blocks(0).Runs.PlainText().size(), ZT_HTML_IMPORT_MAX_BYTES);
}

TEST(PlainTextImport, LinesBecomeParagraphs) {
    TZTDocument doc;
    // CRLF, lone CR and LF all end lines, and blank lines vanish. Each line is trimmed, the tab
    // becomes four spaces and \x01 is dropped.
    ZTPlainTextToDocument("eins\r\n\r\n  zwei\tdrei \x01\rvier\n\n", doc);
    EXPECT_EQ(ZTDumpDocument(doc), "para: \"eins\"\npara: \"zwei    drei\"\npara: \"vier\"\n");
    // Whitespace-only input yields no blocks at all.
    ZTPlainTextToDocument(" \t \n", doc);
    EXPECT_EQ(doc.Count(), 0);
}
