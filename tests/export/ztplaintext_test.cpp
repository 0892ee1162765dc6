/*
 * Checks the plain-text export and field filling on hand-built and on random documents. Block and
 * Item add blocks with a single plain text run, and each test compares ZTToPlainText's output with
 * a literal string. ZTFilledDocument is run with resolvers that answer only some names, and
 * ZTFieldResolverWithBuiltins with a fixed clock, environment and date format, so its output is
 * known in advance. The parameterised suite cuts random documents before every block and requires
 * ZTPlainTextPiece's pieces to join back into the whole text with the same spans and block starts.
 */
#include <gtest/gtest.h>

#include "export/ztfilleddoc.h"
#include "export/ztplaintext.h"
#include "model/ztparser.h"
#include "support/ztrandomdoc.h"

namespace {

// An empty AText adds no run, so Block(doc, kind) gives a block with nothing in it.
TZTBlock& Block(TZTDocument& D, TZTBlockKind AKind, const char* AText = "") {
    TZTBlock& b = D.AddBlock(AKind);
    if (*AText) b.Runs.AddText(AText, {}, "");
    return b;
}

TZTBlock& Item(TZTDocument& D, int32_t ALevel, bool AOrdered, int32_t ANumber, const char* AText) {
    TZTBlock& b = Block(D, mbListItem, AText);
    b.Level = ALevel;
    b.Ordered = AOrdered;
    b.Number = ANumber;
    return b;
}

struct TLinkCase {
    const char* Text;
    const char* Url;
    const char* Plain;
};

TEST(PlainText, LinksKeepTheirSafeAddress) {
    // Per these cases: a link whose text already is the address prints once; an https address
    // follows other text in parentheses; relative and javascript: addresses are dropped and leave
    // the text; a mailto: address, whatever the case of its scheme, is dropped when the rest
    // equals the text; spaces in a tel: address print as %20.
    const TLinkCase cases[] = {
        {"https://a.b", "https://a.b", "https://a.b"},
        {"Docs", "https://a.b", "Docs (https://a.b)"},
        {"Docs", "docs/index.html", "Docs"},
        {"Klick", "javascript:alert(1)", "Klick"},
        {"a@b.c", "mailto:a@b.c", "a@b.c"},
        {"a@b.c", "MAILTO:a@b.c", "a@b.c"},
        {"mailto:a@b.c", "mailto:a@b.c", "mailto:a@b.c"},
        {"Ruf", "tel:+49 30", "Ruf (tel:+49%2030)"},
    };
    for (const TLinkCase& c : cases) {
        TZTDocument doc;
        Block(doc, mbParagraph).Runs.AddText(c.Text, {}, c.Url);
        EXPECT_EQ(ZTToPlainText(doc), c.Plain) << c.Url;
    }
    // A link over differently styled runs is one group with one address.
    TZTDocument doc;
    // Runs that share one address print it once, after the last of them, whatever their styles.
    TZTRunList& runs = Block(doc, mbParagraph, "Siehe ").Runs;
    runs.AddText("die ", {misBold}, "https://a.b");
    runs.AddText("Doku", {}, "https://a.b");
    runs.AddText(".", {}, "");
    EXPECT_EQ(ZTToPlainText(doc), "Siehe die Doku (https://a.b).");
}

TEST(PlainText, InlineObjects) {
    TZTDocument doc;
    TZTRunList& runs = Block(doc, mbParagraph, "a").Runs;
    runs.AddBreak();
    runs.AddImage("Bild", "javascript:x", 10, 10);
    runs.Add(std::make_unique<TZTRun>(mrField, "datum"));
    runs.Add(std::make_unique<TZTRun>(mrGap, "Ort"));
    runs.Add(std::make_unique<TZTRun>(mrGap, "Name")).Value = "Max";
    // The break prints as a newline, the image as its text without its javascript: address, the
    // unfilled field as {{datum}}, the empty gap as eight underscores and the filled gap as its
    // value.
    EXPECT_EQ(ZTToPlainText(doc), "a\nBild{{datum}}________Max");
}

TEST(PlainText, BlocksAndSeparators) {
    TZTDocument doc;
    Block(doc, mbHeading, "Titel").Level = 5;
    TZTBlock& quote = Block(doc, mbQuote, "q1");
    quote.Runs.AddBreak();
    quote.Runs.AddText("q2", {}, "");
    Block(doc, mbQuote, "q3").Joined = true;
    Block(doc, mbQuote, "q4");
    doc.AddBlock(mbCodeBlock).Code = "x\n\ny";
    doc.AddBlock(mbRule);
    TZTBlock& table = doc.AddBlock(mbTable);
    for (int r = 0; r < 2; ++r) {
        TZTTableRow& row = table.AddRow();
        for (int c = 0; c < 2 - r; ++c) {
            row.Cells.push_back(std::make_unique<TZTTableCell>());
            row.Cells.back()->Runs.AddText(std::string(1, char('a' + r * 2 + c)), {}, "");
        }
    }
    table.Rows[0]->Cells[0]->Runs.AddBreak();
    table.Rows[0]->Cells[0]->Runs.AddText("z", {}, "");
    Block(doc, mbParagraph);
    Block(doc, mbParagraph, "Ende");
    // Blocks are parted by a blank line and a heading prints as bare text; a break inside a quote
    // starts a new "> " line, and a Joined quote is parted from the one before by a lone ">" line;
    // table cells are joined by " | ", a break in a cell becomes a space, and the empty paragraph
    // adds only its separators.
    EXPECT_EQ(ZTToPlainText(doc), "Titel\n\n> q1\n> q2\n>\n> q3\n\n> q4\n\nx\n\ny\n\n---\n\n"
                                  "a z | b\nc\n\n\n\nEnde");
}

TEST(PlainText, ListsCountPerLevel) {
    TZTDocument doc;
    // Expected below: c keeps its own 7 after the nested bullet, d then counts on to 8 in place of
    // its 9, e opens level 1 with its own 5, each level indents two spaces, and the break in g
    // becomes a space.
    Item(doc, 0, true, 1, "a");
    Item(doc, 1, false, 0, "b");
    Item(doc, 0, true, 7, "c");
    Item(doc, 0, true, 9, "d");
    Item(doc, 1, true, 5, "e");
    Item(doc, 0, false, 0, "f");
    TZTBlock& g = Item(doc, 0, true, 4, "g");
    g.Runs.AddBreak();
    g.Runs.AddText("h", {}, "");
    // A switch between bullets and numbers at the outer level starts a new list.
    EXPECT_EQ(ZTToPlainText(doc), "1. a\n  - b\n7. c\n8. d\n  5. e\n- f\n\n4. g h");
}

TEST(PlainText, DeepAndCorruptLevelsStayBounded) {
    TZTDocument doc;
    Item(doc, 80, true, 1, "a");
    Item(doc, 80, true, 1, "b");
    Item(doc, -3, false, 0, "c");
    Item(doc, 2000000000, false, 0, "d");
    const std::string indent(126, ' ');
    // 126 spaces, 63 levels at two spaces each, for both level 80 and level 2,000,000,000, so the
    // indent has an upper bound; a negative level prints without indent.
    EXPECT_EQ(ZTToPlainText(doc), indent + "1. a\n" + indent + "2. b\n- c\n" + indent + "- d");
}

TEST(PlainText, NestedListsAfterRenumbering) {
    TZTDocument doc;
    Item(doc, 0, true, 1, "a");
    Item(doc, 1, false, 0, "b");
    Item(doc, 0, true, 1, "c");
    // After RenumberLists over all blocks, c counts on to 2 past the nested bullet.
    doc.RenumberLists(0, doc.Count() - 1);
    EXPECT_EQ(ZTToPlainText(doc), "1. a\n  - b\n2. c");
}

TEST(FilledDocument, ResolvesFieldsAndGapsWithoutTouchingTheSource) {
    TZTDocument doc;
    TZTRunList& runs = Block(doc, mbParagraph, "Am ").Runs;
    runs.Add(std::make_unique<TZTRun>(mrField, "datum"));
    runs.Add(std::make_unique<TZTRun>(mrField, "kunde"));
    runs.Add(std::make_unique<TZTRun>(mrGap, "Ort"));
    runs.Add(std::make_unique<TZTRun>(mrGap, "Name")).Value = "Max";
    // The resolver writes AValue on every call but answers true only for "datum", so "kunde" stays
    // {{kunde}} even though AValue was set.
    const auto filled = ZTFilledDocument(doc, [](const std::string& AName, std::string& AValue) {
        AValue = "1.1.2030";
        return AName == "datum";
    });
    // The copy merges the block into one text run, while the source still holds its five runs.
    ASSERT_EQ(filled->Count(), 1);
    ASSERT_EQ(filled->Blocks(0).Runs.Count(), 1);
    EXPECT_EQ(filled->Blocks(0).Runs[0].Text, "Am 1.1.2030{{kunde}}________Max");
    EXPECT_EQ(doc.Blocks(0).Runs.Count(), 5);
}

} // namespace

namespace {

TEST(FilledDocument, EventFirstThenBuiltinFields) {
    // The environment fixes the clock, the USER variable and the short date, so the built-in
    // values are known.
    TZTFieldEnvironment env;
    env.Now = [] { return std::time_t(0); };
    env.GetEnv = [](const char* AName) { return std::string(AName) == "USER" ? "max" : ""; };
    env.ShortDate = [](std::time_t) { return std::string("01.01.1970"); };
    const TZTFieldResolver resolver = ZTFieldResolverWithBuiltins(
        [](const std::string& AName, std::string& AValue) {
            AValue = "Eigen";
            return AName == "datum" || AName == "kunde";
        },
        env);
    TZTDocument doc;
    TZTRunList& runs = doc.AddBlock(mbParagraph).Runs;
    for (const char* name : {"datum", "DATE", "benutzer", "kunde", "fremd"}) {
        runs.Add(std::make_unique<TZTRun>(mrField, name));
        runs.AddText(" ", {}, "");
    }
    // The event resolver is asked first and answers "datum" and "kunde" with Eigen; DATE takes the
    // short date, benutzer the USER value, and the unknown fremd stays a field.
    EXPECT_EQ(ZTToPlainText(*ZTFilledDocument(doc, resolver)),
              "Eigen 01.01.1970 max Eigen {{fremd}} ");
    // With an empty event resolver, "datum" too gets the built-in date, while "kunde" is left
    // unfilled.
    EXPECT_EQ(ZTToPlainText(*ZTFilledDocument(doc, ZTFieldResolverWithBuiltins({}, env))),
              "01.01.1970 01.01.1970 max {{kunde}} {{fremd}} ");
}

// The text of a run of blocks does not depend on where the writing started: the
// pieces of any cut join to the whole text, and their spans and block starts to
// the whole text's spans.
class PlainTextPieces : public testing::TestWithParam<uint32_t> {};

TEST_P(PlainTextPieces, AnyCutJoinsToTheWholeText) {
    TZTRandom rng(GetParam());
    TZTDocument doc;
    // Even seeds build a random model, odd ones parse random Markdown.
    if (GetParam() % 2 == 0)
        ZTRandomDocument(rng, doc, {.MaxBlocks = 16, .ReaderNormal = false});
    else
        ZTParseMarkdown(ZTRandomMarkdown(rng, 24), doc, true);
    // Numbers as a model may hold them, not counted on from the item before.
    for (int32_t i = 0; i < doc.Count(); ++i)
        if (doc.Blocks(i).Kind == mbListItem && ZTUniform(rng, 0, 2) == 0)
            doc.Blocks(i).Number = ZTUniform(rng, 0, 20);
    // The whole piece must match ZTToPlainText and hold one start per block.
    const TZTTextPiece whole = ZTPlainTextPiece(doc, 0, doc.Count());
    ASSERT_EQ(whole.Text, ZTToPlainText(doc));
    ASSERT_EQ(int32_t(whole.BlockStarts.size()), doc.Count());
    // cut runs up to Count() itself, so an empty head and an empty tail are both checked.
    for (int32_t cut = 0; cut <= doc.Count(); ++cut) {
        const TZTTextPiece head = ZTPlainTextPiece(doc, 0, cut);
        TZTTextPiece tail = ZTPlainTextPiece(doc, cut, doc.Count());
        ASSERT_EQ(head.Text + tail.Text, whole.Text) << "cut before block " << cut;
        // Tail offsets are moved by the head's length before they are compared with the whole.
        const auto shift = int64_t(head.Text.size());
        std::vector<int64_t> starts = head.BlockStarts;
        for (int64_t start : tail.BlockStarts) starts.push_back(start + shift);
        ASSERT_EQ(starts, whole.BlockStarts) << cut;
        std::vector<TZTTextSpan> spans = head.Spans;
        for (TZTTextSpan span : tail.Spans) {
            span.Start += shift;
            spans.push_back(span);
        }
        ASSERT_EQ(spans.size(), whole.Spans.size()) << cut;
        for (size_t i = 0; i < spans.size(); ++i) {
            const TZTTextSpan &a = spans[i], &b = whole.Spans[i];
            ASSERT_TRUE(a.Start == b.Start && a.Length == b.Length && a.Pos == b.Pos &&
                        a.Atom == b.Atom && a.Run == b.Run)
                << "span " << i << ", cut " << cut;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, PlainTextPieces, testing::ValuesIn(ZTTestSeeds(200)));

} // namespace
