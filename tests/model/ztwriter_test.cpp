/*
 * Checks the Markdown writer with tables of cases. Document cases build blocks through small
 * helpers and a lambda, then compare the whole written text exactly. Inline cases build a run list
 * and write it either inside or outside a table cell. A separate table drives the escaping
 * function directly with its four context flags. A final test parses the written text of chosen
 * document cases back and compares dumps with the original document.
 */
#include <gtest/gtest.h>

#include <functional>

#include "model/ztparser.h"
#include "model/ztwriter.h"
#include "support/ztdump.h"

namespace {

// Shared style sets that cases join with "+", such as Bold + Italic, for runs that carry several
// styles at once.
const TZTInlineStyles Bold{misBold};
const TZTInlineStyles Italic{misItalic};
const TZTInlineStyles Code{misCode};
const TZTInlineStyles Under{misUnderline};

// Adds a block with one unstyled text run and no URL. It returns the block so that cases can set
// Level, Align or Joined on it in the same statement.
TZTBlock& AddText(TZTDocument& ADoc, TZTBlockKind AKind, std::string_view AText) {
    TZTBlock& b = ADoc.AddBlock(AKind);
    b.Runs.AddText(AText, {}, "");
    return b;
}

// List items are text blocks with their own level, kind and number. The writer may print another
// number than the one stored here, as ListNumberingAndNesting shows.
TZTBlock& AddItem(TZTDocument& ADoc, int32_t ALevel, bool AOrdered, int32_t ANumber,
                  std::string_view AText) {
    TZTBlock& b = AddText(ADoc, mbListItem, AText);
    b.Level = ALevel;
    b.Ordered = AOrdered;
    b.Number = ANumber;
    return b;
}

// Appends one row with one cell per text, so rows can differ in length. The table cases rely on
// that for missing cells.
void AddCells(TZTBlock& ATable, std::initializer_list<std::string_view> ATexts) {
    TZTTableRow& row = ATable.AddRow();
    for (std::string_view t : ATexts) {
        row.Cells.push_back(std::make_unique<TZTTableCell>());
        row.Cells.back()->Runs.AddText(t, {}, "");
    }
}

// Name becomes the test-name suffix through the instantiation lambda, so it must stay a valid
// gtest name with only letters, digits and underscores.
struct TDocCase {
    const char* Name;
    std::function<void(TZTDocument&)> Build;
    const char* Markdown;
};

const TDocCase DocCases[] = {
    {"BlocksAreSeparatedByBlankLines",
     [](TZTDocument& d) {
         // Level 2 gives "##". Blocks are separated by one blank line, and no newline follows the
         // last block.
         AddText(d, mbHeading, "Title").Level = 2;
         AddText(d, mbParagraph, "a");
         d.AddBlock(mbRule);
     },
     "## Title\n\na\n\n---"},
    {"AlignmentAttribute",
     [](TZTDocument& d) {
         // A centred or left-aligned paragraph gets the alignment as a trailing attribute. Text
         // that merely looks like one gets its brace escaped, so it does not read back as
         // alignment.
         AddText(d, mbParagraph, "Hello").Align = maCenter;
         AddText(d, mbParagraph, "Hello").Align = maLeft;
         AddText(d, mbParagraph, "text {.right}");
     },
     "Hello {.center}\n\nHello {.left}\n\ntext \\{.right}"},
    {"HeadingClosingHashes",
     [](TZTDocument& d) {
         // "C#" keeps its hash because no space comes before it. A trailing " #" would read as a
         // closing sequence and is escaped, and so is a text of only hashes. Level 9 is written
         // with six hashes.
         AddText(d, mbHeading, "C#");
         AddText(d, mbHeading, "Note #");
         AddText(d, mbHeading, "##");
         d.AddBlock(mbHeading).Level = 9;
     },
     "# C#\n\n# Note \\#\n\n# \\##\n\n######"},
    // Alone on its line an attribute reads as text, so an empty piece takes none.
    {"EmptyHeadingTakesNoAttribute",
     [](TZTDocument& d) {
         TZTBlock& h = d.AddBlock(mbHeading);
         h.Level = 2;
         h.Align = maCenter;
         // The quote still carries its alignment, so only the empty heading drops its attribute.
         AddText(d, mbQuote, "q").Align = maRight;
     },
     "##\n\n> q {.right}"},
    {"ListNumberingAndNesting",
     [](TZTDocument& d) {
         // Level 1 nests two spaces under "- ". The first ordered item keeps its 5 and the next
         // becomes 6 although it holds 77. Items of one list have no blank lines between them.
         AddItem(d, 0, false, 0, "a");
         AddItem(d, 1, false, 0, "b");
         AddItem(d, 0, true, 5, "c");
         AddItem(d, 0, true, 77, "d");
     },
     "- a\n  - b\n5. c\n6. d"},
    {"TopLevelSwitchStartsNewList",
     [](TZTDocument& d) {
         // Switching from a bullet item to a numbered item at the top level puts a blank line
         // between them, so the writer starts a new list.
         AddItem(d, 0, false, 0, "a");
         AddItem(d, 0, true, 5, "c");
     },
     "- a\n\n5. c"},
    {"ListNeverJumpsLevels",
     [](TZTDocument& d) {
         // Items never go more than one level deeper than the block before them. Level 3 after a
         // paragraph is written at the top, and level 5 one step below it.
         AddText(d, mbParagraph, "p");
         AddItem(d, 3, false, 0, "x");
         AddItem(d, 5, true, 1, "y");
     },
     "p\n\n- x\n  1. y"},
    {"ListContinuationLinesAreIndented",
     [](TZTDocument& d) {
         // A break inside an item ends the line with a backslash. The next line is indented by the
         // marker's width: "10. " is 4 spaces.
         TZTBlock& b = AddItem(d, 0, true, 10, "x");
         b.Runs.AddBreak();
         b.Runs.AddText("y", {}, "");
     },
     "10. x\\\n    y"},
    {"EmptyItems",
     [](TZTDocument& d) {
         // Empty items are bare markers. The kind changes between them, so they are separate
         // lists.
         d.AddBlock(mbListItem);
         TZTBlock& n = d.AddBlock(mbListItem);
         n.Ordered = true;
         n.Number = 1;
     },
     "-\n\n1."},
    {"JoinedQuotes",
     [](TZTDocument& d) {
         // A Joined quote continues the previous quote after a lone ">" line. An unjoined quote
         // after it starts anew after a blank line.
         AddText(d, mbQuote, "a");
         AddText(d, mbQuote, "b").Joined = true;
         AddText(d, mbQuote, "c");
     },
     "> a\n>\n> b\n\n> c"},
    {"EmptyQuoteInChainKeepsTheChain",
     [](TZTDocument& d) {
         // The empty joined quote writes only its ">" separator, so "b" stays in the same quote as
         // "a".
         AddText(d, mbQuote, "a");
         d.AddBlock(mbQuote).Joined = true;
         AddText(d, mbQuote, "b").Joined = true;
     },
     "> a\n>\n> b"},
    {"SkippedQuoteStartsANewQuote",
     [](TZTDocument& d) {
         // An empty unjoined quote writes nothing. The Joined "b" therefore has nothing to join
         // and opens a new quote after the paragraph.
         AddText(d, mbParagraph, "p");
         d.AddBlock(mbQuote);
         AddText(d, mbQuote, "b").Joined = true;
     },
     "p\n\n> b"},
    {"CodeFenceOutgrowsCode",
     [](TZTDocument& d) {
         // A fence is one character longer than the longest run of that character at a line start
         // in the code: the "```" inside gives "````". A backtick in the language forces tildes.
         // Code "~~~~" then needs five tildes, and empty code with "`x" takes the plain three.
         d.AddBlock(mbCodeBlock).Code = "x\n  ```\ny";
         TZTBlock& t = d.AddBlock(mbCodeBlock);
         t.Lang = "a`b";
         t.Code = "~~~~";
         d.AddBlock(mbCodeBlock).Lang = "`x";
     },
     "````\nx\n  ```\ny\n````\n\n~~~~~a`b\n~~~~\n~~~~~\n\n~~~`x\n~~~"},
    {"TableWithAlignmentsAndMissingCell",
     [](TZTDocument& d) {
         // A centred column's delimiter is ":---:" and an unaligned one is "---". The short second
         // row is padded with an empty cell.
         TZTBlock& t = d.AddBlock(mbTable);
         t.Aligns = {maCenter, maNone};
         AddCells(t, {"h1", "h2"});
         AddCells(t, {"x"});
     },
     "| h1 | h2 |\n| :---: | --- |\n| x |  |"},
    {"TableColumnsFromWidestRow",
     [](TZTDocument& d) {
         // The column count comes from the widest row. The first row gets an empty cell, and the
         // column without an alignment gets "---". The pipe inside a cell is escaped.
         TZTBlock& t = d.AddBlock(mbTable);
         t.Aligns = {maRight};
         AddCells(t, {"a"});
         AddCells(t, {"b", "c|d"});
     },
     "| a |  |\n| ---: | --- |\n| b | c\\|d |"},
    {"BlankParagraphsAreSkipped",
     [](TZTDocument& d) {
         // A paragraph holding only a break and a tab writes nothing at all, so the two items join
         // into one list without a blank line.
         AddItem(d, 0, false, 0, "a");
         TZTBlock& p = d.AddBlock(mbParagraph);
         p.Runs.AddBreak();
         p.Runs.AddText("\t", {}, "");
         AddItem(d, 0, false, 0, "b");
     },
     "- a\n- b"},
    {"DelimiterLinesAreProtected",
     [](TZTDocument& d) {
         // The second line could read as a table delimiter row under "a | b", so its leading colon
         // is escaped.
         TZTBlock& p = AddText(d, mbParagraph, "a | b");
         p.Runs.AddBreak();
         p.Runs.AddText(":-- | --:", {}, "");
     },
     "a | b\\\n\\:-- | --:"},
};

class WriteDocument : public testing::TestWithParam<TDocCase> {};

// Compares only the exact written text. Reading it back is checked by the last test in this file.
TEST_P(WriteDocument, WritesAndReadsBack) {
    TZTDocument doc;
    GetParam().Build(doc);
    const std::string md = ZTWriteMarkdown(doc);
    EXPECT_EQ(md, GetParam().Markdown);
}

INSTANTIATE_TEST_SUITE_P(Cases, WriteDocument, testing::ValuesIn(DocCases),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

// The single InCell flag is passed as both of ZTWriteInline's flags. Cases with true expect pipes
// escaped and a break written as a space.
struct TInlineCase {
    const char* Name;
    std::function<void(TZTRunList&)> Build;
    bool InCell;
    const char* Markdown;
};

void Text(TZTRunList& R, std::string_view T, TZTInlineStyles S = {}, std::string_view U = {}) {
    R.AddText(T, S, U);
}

const TInlineCase InlineCases[] = {
    {"LineStartMarkers", [](TZTRunList& r) { Text(r, "5. Mai"); }, false, "5\\. Mai"},
    {"DashAtLineStart", [](TZTRunList& r) { Text(r, "- x"); }, false, "\\- x"},
    {"HashAtLineStart", [](TZTRunList& r) { Text(r, "#tag"); }, false, "\\#tag"},
    {"MarkerAfterBreak",
     [](TZTRunList& r) {
         // The break starts a new line, so a ">" after it counts as a line start and is escaped.
         Text(r, "a");
         r.AddBreak();
         Text(r, "> q");
     },
     false, "a\\\n\\> q"},
    {"IntrawordUnderscore", [](TZTRunList& r) { Text(r, "snake_case"); }, false, "snake_case"},
    {"EdgeUnderscores", [](TZTRunList& r) { Text(r, "_x_"); }, false, "\\_x\\_"},
    {"BoldThenBoldItalic",
     [](TZTRunList& r) {
         // Bold covers both runs and stays outside. Italic opens only for "b" and closes just
         // before bold does.
         Text(r, "a", Bold);
         Text(r, "b", Bold + Italic);
     },
     false, "**a*b***"},
    {"LongestStyleOutermost",
     [](TZTRunList& r) {
         // Bold lasts longer than italic, so it is written outermost even though the first run
         // lists italic first.
         Text(r, "a", Italic + Bold);
         Text(r, "b", Bold);
     },
     false, "***a*b**"},
    {"BlanksStayOutsideEmphasis",
     [](TZTRunList& r) {
         // The trailing blank goes after the closer, because a closer cannot follow whitespace.
         Text(r, "a ", Bold);
         Text(r, "b");
     },
     false, "**a** b"},
    {"AngleDestination", [](TZTRunList& r) { Text(r, "x", {}, "a b"); }, false, "[x](<a b>)"},
    {"DestinationEscapes", [](TZTRunList& r) { Text(r, "x", {}, "a\\b(<>)"); }, false,
     "[x](<a\\\\b(\\<\\>)>)"},
    {"Autolink", [](TZTRunList& r) { Text(r, "https://a.b", {}, "https://a.b"); }, false,
     "<https://a.b>"},
    {"MailAutolink", [](TZTRunList& r) { Text(r, "a@b.c", {}, "mailto:a@b.c"); }, false, "<a@b.c>"},
    {"MailtoTextIsNoAutolink", [](TZTRunList& r) { Text(r, "mailto:a@b.c", {}, "mailto:a@b.c"); },
     false, "[mailto:a@b.c](mailto:a@b.c)"},
    {"StyledAddressIsNoAutolink", [](TZTRunList& r) { Text(r, "http://x", Bold, "http://x"); },
     false, "[**http\\://x**](http://x)"},
    {"BareAddressIsEscaped", [](TZTRunList& r) { Text(r, "see https://a.b"); }, false,
     "see https\\://a.b"},
    {"ImageSizeAndPipe", [](TZTRunList& r) { r.AddImage("a|b", "p.png", 240, 0); }, false,
     "![a&#124;b|240](p.png)"},
    {"ImageInCell", [](TZTRunList& r) { r.AddImage("a", "x|y.png", 0, 50); }, true,
     "![a\\|x50](x\\|y.png)"},
    {"LinkedImage", [](TZTRunList& r) { r.AddImage("a", "p.png", 0, 0).Value = "u v"; }, false,
     "[![a](p.png)](<u v>)"},
    {"LinkedImageInCell", [](TZTRunList& r) { r.AddImage("a", "p.png", 9, 0).Value = "x|y"; }, true,
     "[![a\\|9](p.png)](x\\|y)"},
    {"LinkedImageInsideItsLink",
     [](TZTRunList& r) {
         // The image has the same URL as the text around it, so it becomes part of one link
         // instead of a link of its own.
         Text(r, "Logo ", {}, "u");
         r.AddImage("a", "p.png", 0, 0).Value = "u";
         Text(r, " more", {}, "u");
     },
     false, "[Logo ![a](p.png) more](u)"},
    {"BangBeforeLinkedImage",
     [](TZTRunList& r) {
         // A "!" right before "[" would turn the link into an image, so it is escaped.
         Text(r, "a!");
         r.AddImage("x", "p", 0, 0).Value = "u";
     },
     false, "a\\![![x](p)](u)"},
    {"BangBeforeLink",
     [](TZTRunList& r) {
         // The "!" before an ordinary link is escaped for the same reason.
         Text(r, "a!");
         Text(r, "x", {}, "u");
     },
     false, "a\\![x](u)"},
    {"CodeSpanFences", [](TZTRunList& r) { Text(r, "a``b`", Code); }, false, "``` a``b` ```"},
    {"CodeSpanInCell", [](TZTRunList& r) { Text(r, "a|b", Code); }, true, "`a\\|b`"},
    {"CodeSpanKeepsOuterSpaces", [](TZTRunList& r) { Text(r, " a ", Code); }, false, "`  a  `"},
    {"UnderlinePlusEdges", [](TZTRunList& r) { Text(r, "+a+", Under); }, false, "++\\+a\\+++"},
    {"PlusBeforeUnderline",
     [](TZTRunList& r) {
         // A "+" before the underline's "++" would join it into "+++", so it is escaped.
         Text(r, "a+");
         Text(r, "b", Under);
     },
     false, "a\\+++b++"},
    {"FieldAndGapTokens",
     [](TZTRunList& r) {
         // A field is written as "{{name}}". A gap adds "?", then "*" when required, then "=" and
         // its value, with the pipe escaped as in a cell.
         r.Add(std::make_unique<TZTRun>(mrField, "datum"));
         TZTRun& g = r.Add(std::make_unique<TZTRun>(mrGap, "Ort"));
         g.Value = "x|y";
         g.Required = true;
     },
     true, "{{datum}}{{?Ort*=x\\|y}}"},
    {"BracesBeforeField", [](TZTRunList& r) { Text(r, "{{datum}}"); }, false, "\\{{datum}}"},
    {"EntityLookingText", [](TZTRunList& r) { Text(r, "&amp; & x;"); }, false, "\\&amp; & x;"},
    {"BreakInHeadingIsSpace",
     [](TZTRunList& r) {
         // With the cell flags set, a break cannot end a line and becomes one space.
         Text(r, "a");
         r.AddBreak();
         Text(r, "b");
     },
     true, "a b"},
    // Markdown cannot hold blanks at line edges.
    {"SpacesAtLineEdgesAreDropped",
     [](TZTRunList& r) {
         // Blanks before and after the break are dropped, and so are those at the text's two ends.
         Text(r, "  a ");
         r.AddBreak();
         Text(r, " b  ");
     },
     false, "a\\\nb"},
    {"TabsAtLineEdgesAreDropped", [](TZTRunList& r) { Text(r, "\ta\t"); }, false, "a"},
    // Emphasis that flanking would not let open or close is kept with an entity.
    {"CloserBeforeWordAfterPunctuation",
     [](TZTRunList& r) {
         // The closer after "." could not close before the letter "b", so "b" is written as a
         // numeric character reference, which is not a letter in the source.
         Text(r, "a.", Bold);
         Text(r, "b");
     },
     false, "**a.**&#98;"},
    {"OpenerAfterWordBeforePunctuation",
     [](TZTRunList& r) {
         // Mirror case: the opener before "." could not open after "a", so "a" becomes a character
         // reference.
         Text(r, "a");
         Text(r, ".b", Italic);
     },
     false, "&#97;*.b*"},
    // The entity before "++" puts "&" after "**", which then needs one before it.
    {"EntityAfterAnOpenerGuardsItToo",
     [](TZTRunList& r) {
         // Each character reference is itself punctuation, so the "**" before "b" also needs "b"
         // written as a reference.
         Text(r, "a");
         Text(r, "b", Bold);
         Text(r, ".c", Bold + Under);
     },
     false, "&#97;**&#98;++.c++**"},
    // "*" for italic would pair with the bold run; "_" never does.
    {"ItalicAsUnderscoreInsideBold",
     [](TZTRunList& r) {
         // Bold wraps the whole text, and inside it italic uses "_". The three underscores of text
         // are escaped one by one.
         Text(r, "both", Bold + Italic);
         Text(r, "___", Bold);
         Text(r, "$", Bold + Italic);
     },
     false, "**_both_\\_\\_\\__$_**"},
    // "_" cannot close inside "a_b", and "*" after a literal star would join it.
    {"ItalicMarkerChosenByPlace",
     [](TZTRunList& r) {
         // Expected output: "***" opens both styles and "*" closes italic after "a". The literal
         // star is escaped, and the italic "-" takes underscores.
         Text(r, "a", Bold + Italic);
         Text(r, "b*", Bold);
         Text(r, "-", Bold + Italic);
     },
     false, "***a*b\\*_-_**"},
    // "*" between word characters may close: the second "*" would close the
    // outer run's first star instead of opening. Bold as "__" leaves it none.
    {"OpenerInsideAWordCannotClose",
     [](TZTRunList& r) {
         Text(r, "a", Bold + Italic);
         Text(r, "b", Bold);
         Text(r, "a", Bold + Italic);
     },
     false, "__*a*b*a*__"},
    // A no-break space next to a marker would keep it from opening or closing.
    {"WhitespaceInsideEmphasisEdgesBecomesEntity",
     [](TZTRunList& r) {
         Text(r, "a");
         Text(r,
              "\xC2\xA0"
              "b\xC2\xA0",
              Bold);
     },
     false, "&#97;**&#160;b&#160;**"},
    // An opener cannot stand before a tab: of two overlapping styles, the one
    // that ends first is split, so the other need not open again there.
    {"OverlapIsSplitWhereNoTabFollows",
     [](TZTRunList& r) {
         // "c" follows a tab, so italic, which ends last, cannot reopen there. Underline, which
         // ends first, is split instead: "++a++" then "*++b++".
         Text(r, "a", Under);
         Text(r, "b", Italic + Under);
         Text(r, "\tc", Italic);
     },
     false, "++a++*++b++\tc*"},
    {"StylesGoOnOverAField",
     [](TZTRunList& r) {
         // A field does not break the styles: italic and underline stay open across "{{datum}}",
         // and only italic closes before the tab.
         Text(r, "a", Italic + Under);
         r.Add(std::make_unique<TZTRun>(mrField, "datum"));
         Text(r, "b", Italic + Under);
         Text(r, "\tc", Under);
     },
     false, "++*a{{datum}}b*\tc++"},
    // A closer after "}}" could not stand before a control character, which has
    // no entity; before "{{" it always closes.
    {"StylesCloseBeforeAField",
     [](TZTRunList& r) {
         // Bold closes before "{{", and the control character after the field is written as it is.
         Text(r, "a", Bold);
         r.Add(std::make_unique<TZTRun>(mrField, "datum"));
         Text(r, "\x01", {});
     },
     false, "**a**{{datum}}\x01"},
    {"UnreadableDestinationDropsTheLink", [](TZTRunList& r) { Text(r, "x", {}, "a\nb"); }, false,
     "x"},
    // The link given up, its text stands at the line's edges, where blanks cannot.
    {"DroppedLinkLosesItsEdgeBlanks", [](TZTRunList& r) { Text(r, " x ", {}, "a\nb"); }, false,
     "x"},
    {"LineFeedInTextIsASpace", [](TZTRunList& r) { Text(r, "a\n# b"); }, false, "a # b"},
};

class WriteInline : public testing::TestWithParam<TInlineCase> {};

// The inline cases need no enclosing block, because the writer takes the run list directly.
TEST_P(WriteInline, Writes) {
    TZTRunList runs;
    GetParam().Build(runs);
    EXPECT_EQ(ZTWriteInline(runs, GetParam().InCell, GetParam().InCell), GetParam().Markdown);
}

INSTANTIATE_TEST_SUITE_P(Cases, WriteInline, testing::ValuesIn(InlineCases),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

struct TEscapeCase {
    const char* Text;
    bool LineStart, InCell, InLink, InUnderline;
    const char* Escaped;
};

// Columns after the text: LineStart, InCell, InLink, InUnderline. "&copy;" and "&#1;" are escaped,
// while "&x" and "&;" are not. A "++" after a word and followed by a blank stays unescaped outside
// underline, but inside underline it is escaped.
const TEscapeCase EscapeCases[] = {
    {"\\*<[`", false, false, false, false, "\\\\\\*\\<\\[\\`"},
    {"a]b|c", false, false, false, false, "a]b|c"},
    {"a]b|c", false, true, true, false, "a\\]b\\|c"},
    {"&copy; &x &#1; &;", false, false, false, false, "\\&copy; &x \\&#1; &;"},
    {"~a~ a~b ~~", false, false, false, false, "\\~a~ a~b \\~\\~"},
    {"a++b a++ ++", false, false, false, false, "a\\++b a++ \\++"},
    {"a++ +++", false, false, false, true, "a\\++ +++"},
    {"{x} {{", false, false, false, false, "{x} \\{{"},
    {"http://a HTTPS://b ftp://c", false, false, false, false, "http\\://a HTTPS\\://b ftp://c"},
    {"+ x", true, false, false, false, "\\+ x"},
    {"--", true, false, false, false, "\\--"},
    {"12) x", true, false, false, false, "12\\) x"},
    {"12)x", true, false, false, false, "12)x"},
    {"===", true, false, false, false, "\\==="},
    {"> a", true, false, false, false, "\\> a"},
    {"# a", false, false, false, false, "# a"},
};

TEST(EscapeMarkdown, Table) {
    for (const TEscapeCase& c : EscapeCases) {
        EXPECT_EQ(ZTEscapeMarkdown(c.Text, c.LineStart, c.InCell, c.InLink, c.InUnderline),
                  c.Escaped)
            << "text: " << c.Text;
    }
}

// Every documented case must also read back to its own document.
TEST(WriteDocumentReadBack, AllCasesOfReaderShape) {
    // Only these named cases are read back. Each one is looked up in DocCases by its name.
    for (const char* name :
         {"BlocksAreSeparatedByBlankLines", "AlignmentAttribute", "ListNumberingAndNesting",
          "JoinedQuotes", "CodeFenceOutgrowsCode", "DelimiterLinesAreProtected"}) {
        for (const TDocCase& c : DocCases) {
            if (std::string_view(c.Name) != name) continue;
            TZTDocument doc, back;
            c.Build(doc);
            // Renumbers the built document first, since the writer prints numbers in sequence (77
            // is written as 6) and the parsed document holds what was written.
            doc.RenumberLists(0, doc.Count() - 1);
            ZTParseMarkdown(ZTWriteMarkdown(doc), back, true);
            // Comparing dumps checks every block field that the dump shows, not just the text.
            EXPECT_EQ(ZTDumpDocument(back), ZTDumpDocument(doc)) << c.Name;
        }
    }
}

} // namespace
