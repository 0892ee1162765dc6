/*
 * Tests the HTML writer against exact expected strings: text escaping, inline runs with nested
 * styles, links, images and gaps, and the block structure for lists, quotes, headings, code,
 * rules, tables and the page frame. Table-driven cases build runs or list items through small
 * lambdas and helpers, render them with ZTRunsToHtml or ZTToHtml, and put the case name in each
 * failure message. One test feeds blocks into TZTHtmlStream and takes its output at different
 * intervals, to show that the streamed fragment matches the one-shot result.
 */
#include <gtest/gtest.h>

#include "export/zthtml.h"

namespace {

TEST(HtmlEscape, EscapesMarkupAndDropsControls) {
    EXPECT_EQ(ZTEscapeHtml("a&b<c>d\"e'f"), "a&amp;b&lt;c&gt;d&quot;e&#39;f");
    // The explicit length 11 keeps the leading NUL byte in the string. All the control bytes
    // listed here are dropped, while the next check shows that tab, newline, carriage return and
    // multibyte UTF-8 pass through.
    EXPECT_EQ(ZTEscapeHtml(std::string("x\x00\x01\x08\x0B\x0C\x0E\x1F\x7Fy", 11)), "xy");
    EXPECT_EQ(ZTEscapeHtml("\t\n\r \xC3\xA4\xF0\x9F\x98\x80"), "\t\n\r \xC3\xA4\xF0\x9F\x98\x80");
    // An existing entity is escaped again, so the input is treated as raw text and not as HTML.
    EXPECT_EQ(ZTEscapeHtml("&amp;"), "&amp;amp;");
}

// ---- Inline content -------------------------------------------------------

struct TRunsCase {
    const char* Name;
    void (*Build)(TZTRunList&);
    const char* Html;
};

// BI shares one style with each of B and I, so neighbouring runs can overlap in one style while
// differing in the other.
const TZTInlineStyles B{misBold}, I{misItalic}, BI{misBold, misItalic};

const TRunsCase RunsCases[] = {
    {"nested styles",
     [](TZTRunList& R) {
         R.AddText("a", B, "");
         // b keeps bold, so strong stays open and only em opens inside it. c drops bold, so both
         // elements close and em opens again on its own.
         R.AddText("b", BI, "");
         R.AddText("c", I, "");
     },
     "<strong>a<em>b</em></strong><em>c</em>"},
    {"style order",
     [](TZTRunList& R) {
         // Whatever order the styles are given in, they nest as strong, em, del, u from the
         // outside in.
         R.AddText("x", {misUnderline, misStrike, misItalic, misBold}, "");
     },
     "<strong><em><del><u>x</u></del></em></strong>"},
    {"ending outer style closes inner",
     [](TZTRunList& R) {
         R.AddText("a", BI, "");
         // Ending bold forces the italic opened inside it to close and then reopen for b.
         R.AddText("b", I, "");
     },
     "<strong><em>a</em></strong><em>b</em>"},
    {"code inside bold",
     [](TZTRunList& R) {
         R.AddText("a", B, "");
         // The code element nests inside the strong that is still open, and its text is escaped.
         R.AddText("<b>", {misBold, misCode}, "");
     },
     "<strong>a<code>&lt;b&gt;</code></strong>"},
    {"link group with styles",
     [](TZTRunList& R) {
         R.AddText("x ", {}, "");
         // Runs with the same address share one anchor even when their styles differ. A new
         // address starts a new anchor, and each anchor carries rel noopener noreferrer.
         R.AddText("a", B, "https://a.b");
         R.AddText("b", {}, "https://a.b");
         R.AddText("c", {}, "https://c.d");
     },
     "x <a href=\"https://a.b\" rel=\"noopener noreferrer\"><strong>a</strong>b</a>"
     "<a href=\"https://c.d\" rel=\"noopener noreferrer\">c</a>"},
    {"refused links are text",
     [](TZTRunList& R) {
         // Neither the javascript: address nor the relative page address gets an anchor; only the
         // styled text remains.
         R.AddText("a", B, "javascript:x");
         R.AddText("b", {}, "page.html");
     },
     "<strong>a</strong>b"},
    {"escaped link address", [](TZTRunList& R) { R.AddText("t", {}, "https://a.b/?q=1&r=\"2\""); },
     "<a href=\"https://a.b/?q=1&amp;r=%222%22\" rel=\"noopener noreferrer\">t</a>"},
    {"image with width only", [](TZTRunList& R) { R.AddImage("Bild", "pic.png", 100, 0); },
     "<img src=\"pic.png\" alt=\"Bild\" width=\"100\">"},
    {"image with both sizes",
     [](TZTRunList& R) { R.AddImage("a\"b", "https://a.b/p.png", 240, 120); },
     "<img src=\"https://a.b/p.png\" alt=\"a&quot;b\" width=\"240\" height=\"120\">"},
    {"image with height only", [](TZTRunList& R) { R.AddImage("", "p.png", -5, 7); },
     "<img src=\"p.png\" alt=\"\" height=\"7\">"},
    {"linked image",
     [](TZTRunList& R) { R.AddImage("CI", "https://a.b/badge.svg", 0, 0).Value = "https://c.d"; },
     "<a href=\"https://c.d\" rel=\"noopener noreferrer\">"
     "<img src=\"https://a.b/badge.svg\" alt=\"CI\"></a>"},
    {"refused image link keeps the image",
     [](TZTRunList& R) { R.AddImage("a", "p.png", 0, 0).Value = "javascript:x"; },
     "<img src=\"p.png\" alt=\"a\">"},
    {"refused images show their text",
     [](TZTRunList& R) {
         // The http and the scheme-relative image addresses are both refused, so each image is
         // replaced by its escaped alternative text, while a relative image address elsewhere is
         // accepted.
         R.AddImage("<a>", "http://a.b/p.png", 1, 1);
         R.AddImage("b", "//a.b/p.png", 0, 0);
     },
     "&lt;a&gt;b"},
    {"break, field and gaps",
     [](TZTRunList& R) {
         R.AddText("a", {}, "");
         R.AddBreak();
         R.Add(std::make_unique<TZTRun>(mrField, "datum"));
         // A gap shows its value escaped, a gap without a value shows a run of underscores, and a
         // field shows its name in double braces.
         R.Add(std::make_unique<TZTRun>(mrGap, "Ort")).Value = "<B>";
         R.Add(std::make_unique<TZTRun>(mrGap, "Name"));
     },
     "a<br>{{datum}}&lt;B&gt;________"},
};

TEST(HtmlRuns, Cases) {
    for (const TRunsCase& c : RunsCases) {
        TZTRunList runs;
        c.Build(runs);
        EXPECT_EQ(ZTRunsToHtml(runs), c.Html) << c.Name;
    }
}

// ---- Blocks ---------------------------------------------------------------

TZTBlock& Para(TZTDocument& D, TZTBlockKind AKind, const char* AText, TZTAlign AAlign = maNone) {
    // Adds a block of the given kind holding one unstyled text run. Callers set further fields,
    // such as Level or Joined, on the returned reference.
    TZTBlock& b = D.AddBlock(AKind);
    b.Runs.AddText(AText, {}, "");
    b.Align = AAlign;
    return b;
}

// One list item to build: its nesting level, whether it is numbered, and the number it shows.
struct TItem {
    int32_t Level;
    bool Ordered;
    int32_t Number;
    const char* Text;
};

struct TListCase {
    const char* Name;
    std::vector<TItem> Items;
    const char* Html;
};

// Per these cases, an item several levels deeper than the one before nests only once. A first item
// at any depth, or at a negative level, opens at the top. The ol start attribute is left out only
// when the first number is 1.
const TListCase ListCases[] = {
    {"nested bullets",
     {{0, false, 0, "a"}, {1, false, 0, "b"}, {0, false, 0, "c"}},
     "<ul>\n<li>a\n<ul>\n<li>b</li>\n</ul>\n</li>\n<li>c</li>\n</ul>"},
    {"numbered from 3",
     {{0, true, 3, "a"}, {0, true, 4, "b"}},
     "<ol start=\"3\">\n<li>a</li>\n<li>b</li>\n</ol>"},
    {"numbered from 1", {{0, true, 1, "a"}}, "<ol>\n<li>a</li>\n</ol>"},
    {"numbered from 0", {{0, true, 0, "a"}}, "<ol start=\"0\">\n<li>a</li>\n</ol>"},
    {"bullet then number",
     {{0, false, 0, "a"}, {0, true, 1, "b"}},
     "<ul>\n<li>a</li>\n</ul>\n<ol>\n<li>b</li>\n</ol>"},
    {"level jump is one nesting",
     {{0, false, 0, "a"}, {5, true, 2, "b"}},
     "<ul>\n<li>a\n<ol start=\"2\">\n<li>b</li>\n</ol>\n</li>\n</ul>"},
    {"first item deep", {{3, false, 0, "a"}}, "<ul>\n<li>a</li>\n</ul>"},
    {"negative level",
     {{-2, false, 0, "a"}, {0, false, 0, "b"}},
     "<ul>\n<li>a</li>\n<li>b</li>\n</ul>"},
    {"back two levels",
     {{0, false, 0, "a"}, {1, false, 0, "b"}, {2, true, 1, "c"}, {0, false, 0, "d"}},
     "<ul>\n<li>a\n<ul>\n<li>b\n<ol>\n<li>c</li>\n</ol>\n</li>\n</ul>\n</li>\n<li>d</li>\n</ul>"},
    {"nested type switch",
     {{0, false, 0, "a"}, {1, false, 0, "b"}, {1, true, 1, "c"}},
     "<ul>\n<li>a\n<ul>\n<li>b</li>\n</ul>\n<ol>\n<li>c</li>\n</ol>\n</li>\n</ul>"},
    {"two nested lists under one item",
     {{0, true, 1, "a"}, {1, false, 0, "b"}, {0, true, 2, "c"}, {1, false, 0, "d"}},
     "<ol>\n<li>a\n<ul>\n<li>b</li>\n</ul>\n</li>\n<li>c\n<ul>\n<li>d</li>\n</ul>\n</li>\n</ol>"},
};

TEST(HtmlFragment, Lists) {
    for (const TListCase& c : ListCases) {
        TZTDocument doc;
        for (const TItem& item : c.Items) {
            TZTBlock& b = Para(doc, mbListItem, item.Text);
            b.Level = item.Level;
            b.Ordered = item.Ordered;
            b.Number = item.Number;
        }
        EXPECT_EQ(ZTToHtml(doc), c.Html) << c.Name;
    }
}

TEST(HtmlFragment, ListsCloseBeforeOtherBlocks) {
    TZTDocument doc;
    Para(doc, mbListItem, "a");
    // Level 1 nests b inside a's item. The paragraph then closes every open list, so c starts a
    // new list.
    Para(doc, mbListItem, "b").Level = 1;
    Para(doc, mbParagraph, "p");
    Para(doc, mbListItem, "c");
    EXPECT_EQ(ZTToHtml(doc), "<ul>\n<li>a\n<ul>\n<li>b</li>\n</ul>\n</li>\n</ul>\n<p>p</p>\n"
                             "<ul>\n<li>c</li>\n</ul>");
}

TEST(HtmlFragment, JoinedQuotesShareOneBlockquote) {
    TZTDocument doc;
    Para(doc, mbQuote, "a");
    // A Joined quote continues the blockquote of the quote before it. Its own alignment becomes an
    // attribute on its paragraph.
    Para(doc, mbQuote, "b", maRight).Joined = true;
    Para(doc, mbQuote, "c");
    Para(doc, mbParagraph, "p");
    Para(doc, mbQuote, "d").Joined = true; // joined to nothing: starts its own quote
    EXPECT_EQ(ZTToHtml(doc), "<blockquote>\n<p>a</p>\n<p align=\"right\">b</p>\n</blockquote>\n"
                             "<blockquote>\n<p>c</p>\n</blockquote>\n<p>p</p>\n"
                             "<blockquote>\n<p>d</p>\n</blockquote>");
}

// Fed block by block and taken away in parts, with a list and a quote open across
// the cuts, the stream writes the fragment ZTToHtml writes.
TEST(HtmlFragment, StreamWritesTheSameFragmentInParts) {
    TZTDocument doc;
    for (int i = 0; i < 6; ++i) {
        // Items cycle through levels 0, 1 and 2, and every quote after the first is joined. This
        // leaves list and quote nesting open at many of the cuts, so the stream has to carry that
        // state across them.
        Para(doc, mbListItem, "item").Level = i % 3;
        Para(doc, mbQuote, "q").Joined = i > 0;
    }
    Para(doc, mbListItem, "last");
    // cut runs from 1 up to the block count, 13. For cut 3, output is taken after blocks 3, 6, 9
    // and 12, and the rest after Finish.
    for (int32_t cut = 1; cut <= doc.Count(); ++cut) {
        TZTHtmlStream stream;
        std::string html;
        for (int32_t i = 0; i < doc.Count(); ++i) {
            stream.Block(doc.Blocks(i));
            if ((i + 1) % cut == 0) {
                html += stream.Out();
                // Clearing the buffer after taking it keeps the next part from repeating text that
                // was already collected.
                stream.Out().clear();
            }
        }
        // Finish writes the closing tags of any lists and quotes still open after the last block.
        stream.Finish();
        html += stream.Out();
        EXPECT_EQ(html, ZTToHtml(doc)) << "parts of " << cut << " blocks";
    }
}

TEST(HtmlFragment, HeadingsAboveThreeShareTheThirdLevel) {
    const char* expected[] = {"<h1>t</h1>", "<h1>t</h1>", "<h2>t</h2>", "<h3>t</h3>",
                              "<h3>t</h3>", "<h3>t</h3>", "<h3>t</h3>", "<h3>t</h3>"};
    // Levels 0 and 1 both give h1, and every level from 3 to 7 gives h3.
    for (int32_t level = 0; level <= 7; ++level) {
        TZTDocument doc;
        Para(doc, mbHeading, "t").Level = level;
        EXPECT_EQ(ZTToHtml(doc), expected[level]) << level;
    }
    TZTDocument doc;
    Para(doc, mbHeading, "t", maCenter).Level = 5;
    Para(doc, mbParagraph, "p", maLeft);
    EXPECT_EQ(ZTToHtml(doc), "<h3 align=\"center\">t</h3>\n<p align=\"left\">p</p>");
}

TEST(HtmlFragment, CodeRuleAndEmptyParagraph) {
    TZTDocument doc;
    // The code is escaped and gets a newline before </code>. The second code block is empty, and
    // its Lang adds no attribute to the markup.
    doc.AddBlock(mbCodeBlock).Code = "if (a<b && c)\n  x;";
    doc.AddBlock(mbCodeBlock).Lang = "py";
    doc.AddBlock(mbRule);
    doc.AddBlock(mbParagraph);
    EXPECT_EQ(ZTToHtml(doc), "<pre><code>if (a&lt;b &amp;&amp; c)\n  x;\n</code></pre>\n"
                             "<pre><code></code></pre>\n<hr>\n<p></p>");
    // An empty document renders as an empty string, with no separating newlines.
    EXPECT_EQ(ZTToHtml(TZTDocument()), "");
}

void AddRow(TZTBlock& ATable, std::vector<const char*> ACells) {
    TZTTableRow& row = ATable.AddRow();
    for (const char* text : ACells) {
        row.Cells.push_back(std::make_unique<TZTTableCell>());
        row.Cells.back()->Runs.AddText(text, {}, "");
    }
}

TEST(HtmlFragment, TablesWithAlignment) {
    TZTDocument doc;
    TZTBlock& t = doc.AddBlock(mbTable);
    // Aligns is shorter than the rows, so the third column has no attribute. The first row becomes
    // the header, and the short last row writes only its own single cell.
    t.Aligns = {maLeft, maNone};
    AddRow(t, {"h1", "h2", "h3"});
    AddRow(t, {"a", "b", "c"});
    AddRow(t, {"d"});
    EXPECT_EQ(ZTToHtml(doc), "<table>\n<thead>\n<tr>\n<th align=\"left\">h1</th>\n<th>h2</th>\n"
                             "<th>h3</th>\n</tr>\n</thead>\n<tbody>\n<tr>\n"
                             "<td align=\"left\">a</td>\n<td>b</td>\n<td>c</td>\n</tr>\n<tr>\n"
                             "<td align=\"left\">d</td>\n</tr>\n</tbody>\n</table>");

    TZTDocument header;
    TZTBlock& h = header.AddBlock(mbTable);
    h.Aligns = {maCenter, maRight};
    AddRow(h, {"x", "y"});
    EXPECT_EQ(ZTToHtml(header), "<table>\n<thead>\n<tr>\n<th align=\"center\">x</th>\n"
                                "<th align=\"right\">y</th>\n</tr>\n</thead>\n</table>");

    TZTDocument empty;
    empty.AddBlock(mbTable);
    // A table with no rows still writes its table tags, but neither thead nor tbody.
    EXPECT_EQ(ZTToHtml(empty), "<table>\n</table>");
}

TEST(HtmlPage, LinesInOrder) {
    // The title is escaped, the style element appears only when the CSS is not empty, and the body
    // sits between its own newlines even when it is empty.
    EXPECT_EQ(ZTHtmlPage("<p>x</p>", "A & \"B\"", "p{x:y}"),
              "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
              "<title>A &amp; &quot;B&quot;</title>\n<style>p{x:y}</style>\n</head>\n<body>\n"
              "<p>x</p>\n</body>\n</html>\n");
    EXPECT_EQ(ZTHtmlPage("", "", ""), "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
                                      "<title></title>\n</head>\n<body>\n\n</body>\n</html>\n");
    EXPECT_TRUE(ZT_HTML_PAGE_CSS.starts_with("body{font-family:sans-serif;line-height:1.4;"));
    EXPECT_TRUE(ZT_HTML_PAGE_CSS.ends_with("th,td{border:1px solid #bbb;padding:.2em .6em}"));
}

} // namespace
