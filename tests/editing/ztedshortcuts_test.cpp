// Typing shortcuts: each one firing and not firing, and taking a conversion back
// with Backspace or undo.
#include <gtest/gtest.h>

#include "ztedfixture.h"

namespace {

// One typing case: the Markdown the fixture starts from, the script lines run in order on it, and
// the dump the document must give afterwards.
struct TTypedCase {
    const char* Md;
    std::initializer_list<std::string> Lines;
    const char* Expected;
};

// Each case gets its own fixture, so no document, caret, option or undo state carries over from
// one case to the next.
void RunTyped(std::initializer_list<TTypedCase> ACases) {
    for (const TTypedCase& c : ACases) {
        TZTEditFixture f(c.Md);
        f.Run(c.Lines);
        std::string script;
        // The script is joined only for the failure message, e.g. {"opt std 1", "keys ~~weg~~"}
        // gives "opt std 1; keys ~~weg~~; ", so a failing case can be told apart from its
        // neighbours.
        for (const auto& l : c.Lines) script += l + "; ";
        // EXPECT rather than ASSERT, so the cases after a failing one still run.
        EXPECT_EQ(f.Dump(), c.Expected) << "'" << c.Md << "' / " << script;
    }
}

} // namespace

// In the dump, the letter before a quoted run gives its style (b"fett" from ** or __, i from _, c
// from backticks, s from ~~, u from ++). "opt std 1" keeps ~~ but turns ++ off, and "opt inline 0"
// turns every inline marker off. The other cases show a marker pair converts only at word
// boundaries: not inside a word, not with a space on the inner side, and not before a following
// word.
TEST(TypingShortcuts, Emphasis) {
    RunTyped({
        {"", {"keys **fett**"}, "para: b\"fett\"\n"},
        {"", {"keys **fett**x"}, "para: b\"fett\" \"x\"\n"}, // next letter not bold
        {"", {"keys _kursiv_"}, "para: i\"kursiv\"\n"},
        {"", {"keys __fett__"}, "para: b\"fett\"\n"},
        {"", {"keys `code`"}, "para: c\"code\"\n"},
        {"", {"keys ~~weg~~"}, "para: s\"weg\"\n"},
        {"", {"opt std 1", "keys ~~weg~~"}, "para: s\"weg\"\n"},
        {"", {"keys ++unter++"}, "para: u\"unter\"\n"},
        {"", {"opt std 1", "keys ++unter++"}, "para: \"++unter++\"\n"},
        {"", {"opt inline 0", "keys **fett**"}, "para: \"**fett**\"\n"},
        {"", {"keys a*b*"}, "para: \"a*b*\"\n"},                // inside a word
        {"", {"keys x * a*"}, "para: \"x * a*\"\n"},            // opening marker before a space
        {"", {"keys x *a *"}, "para: \"x *a *\"\n"},            // closing marker after a space
        {"", {"keys x ~a~"}, "para: \"x ~a~\"\n"},              // one tilde is no strike
        {"", {"keys x ***a***"}, "para: \"x ***a***\"\n"},      // three are not allowed
        {"x", {"caret 0 0 0", "keys *a*"}, "para: \"*a*x\"\n"}, // a word follows
        {"", {"keys a", "br", "keys *b*"}, "para: \"a\" br i\"b\"\n"},
        {"**x y**", {"caret 0 0 3", "keys  *a*b"}, "para: b\"x y \" bi\"a\" b\"b\"\n"},
        {"**x**", {"caret 0 0 1", "keys *a*"}, "para: b\"x*a*\"\n"}, // a word before
        {"`ab`", {"caret 0 0 1", "keys *x*"}, "para: c\"a*x*b\"\n"},
        {"```\n\n```", {"keys **b**"}, "code \"\": \"**b**\"\n"},
    });
}

// The markers go and the content keeps what it had: a link inside survives.
TEST(TypingShortcuts, EmphasisKeepsLinksInside) {
    TZTEditFixture f("x [Seite](https://example.com) y");
    // Offset 2 is just after "x ", before the link text; after the two typed asterisks, the link's
    // end is at 2 + 2 + 5 ("Seite") = 9.
    f.Run({"caret 0 0 2", "keys **", "caret 0 0 9", "keys **"});
    // The closing pair turns the typed markers into bold around the link, and the link keeps its
    // target.
    EXPECT_EQ(f.Dump(), "para: \"x \" b\"Seite\"->\"https://example.com\" \" y\"\n");
}

// A typed link converts only with non-empty text and a target this code accepts ("javascript:"
// stays literal), while an image needs https. "|20" in the image text sets a width of 20 unless
// "opt std 1" is set. A bare address converts when a space follows it. A trailing "." or ")" stays
// outside the link, and a "(" before the address stops the conversion.
TEST(TypingShortcuts, LinksAndImages) {
    RunTyped({
        {"", {"keys [Text](https://example.com)"}, "para: \"Text\"->\"https://example.com\"\n"},
        {"", {"keys [**b**](https://x.de/a)"}, "para: b\"b\"->\"https://x.de/a\"\n"},
        {"", {"keys \\[T](https://x.de/a)"}, "para: \"\\\\[T](https://x.de/a)\"\n"},
        {"", {"keys [T](javascript:x)"}, "para: \"[T](javascript:x)\"\n"},
        {"", {"keys [](https://x.de/a)"}, "para: \"[](https://x.de/a)\"\n"},
        {"",
         {"keys ![Bild](https://x.de/b.png)"},
         "para: img(\"Bild\" \"https://x.de/b.png\" 0x0)\n"},
        {"", {"keys ![B|20](b.png)"}, "para: img(\"B\" \"b.png\" 20x0)\n"},
        {"", {"opt std 1", "keys ![B|20](b.png)"}, "para: \"![B|20](b.png)\"\n"},
        {"", {"keys ![B](http://x.de/b.png)"}, "para: \"![B](http://x.de/b.png)\"\n"},
        {"",
         {"keys https://example.com/a. "},
         "para: \"https://example.com/a\"->\"https://example.com/a\" \". \"\n"},
        {"", {"keys (https://example.com/a) "}, "para: \"(https://example.com/a) \"\n"},
        {"",
         {"keys see https://example.com/a) "},
         "para: \"see \" \"https://example.com/a\"->\"https://example.com/a\" \") \"\n"},
        {"", {"keys http://x.de "}, "para: \"http://x.de\"->\"http://x.de\" \" \"\n"},
        {"", {"keys http://x.d "}, "para: \"http://x.d \"\n"}, // ten characters
        {"", {"keys ftp://example.com "}, "para: \"ftp://example.com \"\n"},
    });
}

// "{{name}}" makes a field and "{{?name}}" a gap, where "*" marks the gap as required and "="
// gives its value. A backslash or a blank in the name keeps the braces literal. Three or more
// underscores after "Label:" make a gap named after the label when the next character is typed or
// Enter is pressed. Two underscores or an empty label do not convert, and a second gap with the
// same label is named "Name 2".
TEST(TypingShortcuts, FieldsAndGaps) {
    RunTyped({
        {"", {"keys {{datum}}"}, "para: field(\"datum\")\n"},
        {"", {"keys a {{?Ort*=Berlin}}"}, "para: \"a \" gap(\"Ort\"* =\"Berlin\")\n"},
        {"", {"keys \\{{datum}}"}, "para: \"\\\\{{datum}}\"\n"},
        {"", {"keys {{a b}}"}, "para: \"{{a b}}\"\n"},
        {"", {"opt std 1", "keys {{datum}}"}, "para: \"{{datum}}\"\n"},
        {"", {"keys Name: ___ "}, "para: \"Name: \" gap(\"Name\") \" \"\n"},
        {"", {"keys Name *: ___?"}, "para: \"Name *: \" gap(\"Name\"*) \"?\"\n"},
        {"", {"keys Gut. Ort: ____."}, "para: \"Gut. Ort: \" gap(\"Ort\") \".\"\n"},
        {"", {"keys Name: __ "}, "para: \"Name: __ \"\n"},
        {"", {"keys : ___ "}, "para: \": ___ \"\n"},
        {"", {"keys Name: ___", "enter"}, "para: \"Name: \" gap(\"Name\")\npara:\n"},
        {"",
         {"keys Name: ___ ", "enter", "keys Name: ___ "},
         "para: \"Name: \" gap(\"Name\") \" \"\npara: \"Name: \" gap(\"Name 2\") \" \"\n"},
        {"", {"opt std 1", "keys Name: ___ "}, "para: \"Name: ___ \"\n"},
        {"", {"opt fields 0", "keys Name: ___ "}, "para: \"Name: ___ \"\n"},
    });
}

// "{.mitte}" and "{.rechts}" need a blank before them, set the paragraph's alignment and vanish,
// and "{.links}" clears an existing centre. In a list item the marker stays text. Emoticons and
// ":smile:" become emoji, but not inside inline code or between pipes.
TEST(TypingShortcuts, AlignmentWordsAndEmoticons) {
    RunTyped({
        {"", {"keys Titel {.mitte}"}, "para center: \"Titel\"\n"},
        {"", {"keys Titel {.rechts}"}, "para right: \"Titel\"\n"},
        {"Titel {.center}", {"caret 0 0 5", "keys  {.links}"}, "para: \"Titel\"\n"},
        {"", {"keys Titel{.mitte}"}, "para: \"Titel{.mitte}\"\n"},
        {"", {"opt align 0", "keys Titel {.mitte}"}, "para: \"Titel {.mitte}\"\n"},
        {"- a", {"caret 0 0 1", "keys  {.mitte}"}, "bullet 0: \"a {.mitte}\"\n"},
        {"", {"keys ja :-) "}, "para: \"ja \xF0\x9F\x99\x82 \"\n"},
        {"", {"keys :smile:"}, "para: \"\xF0\x9F\x98\x84\"\n"},
        {"", {"opt emo 0", "keys ja :-) "}, "para: \"ja :-) \"\n"},
        {"", {"keys |a:|"}, "para: \"|a:|\"\n"},
        {"`x`", {"caret 0 0 1", "keys :-)"}, "para: c\"x:-)\"\n"},
    });
}

// A block marker converts when its trailing blank is typed at the end of the line: up to six "#",
// "-", "+", ">" and numbered markers that keep the typed number (12 gives #12). Ten digits, a
// marker after other text, or one with text after the caret stay literal. A pipe row with at least
// two cells becomes a table on Enter. Colons around a cell set that column's alignment, and the
// table always gets one empty body row and a paragraph after it.
TEST(TypingShortcuts, BlockMarkersAndEnterShortcuts) {
    RunTyped({
        {"", {"keys # "}, "h1:\n"},
        // The new kind keeps only the fields it uses: a list item is never aligned.
        {"a {.center}", {"caret 0 0 1", "bs", "keys # "}, "h1 center:\n"},
        {"a {.center}", {"caret 0 0 1", "bs", "keys - "}, "bullet 0:\n"},
        {"", {"keys ###### x"}, "h6: \"x\"\n"},
        {"", {"keys ####### "}, "para: \"####### \"\n"},
        {"", {"keys - "}, "bullet 0:\n"},
        {"", {"keys + "}, "bullet 0:\n"},
        {"", {"keys > "}, "quote:\n"},
        {"", {"keys 1. "}, "num 0 #1:\n"},
        {"", {"keys 12) "}, "num 0 #12:\n"},
        {"", {"keys 1234567890. "}, "para: \"1234567890. \"\n"},
        {"", {"keys a- "}, "para: \"a- \"\n"},
        {"", {"opt format 0", "keys # "}, "para: \"# \"\n"},
        {"**#**", {"caret 0 0 1", "keys  "}, "para: b\"# \"\n"},
        {"1. a", {"caret 0 0 1", "enter", "enter", "keys 5. "}, "num 0 #1: \"a\"\nnum 0 #2:\n"},
        {"x", {"caret 0 0 0", "keys 5. "}, "para: \"5. x\"\n"}, // not at the end
        {"", {"keys |a|:b:|", "enter"}, "table [none,center]: {\"a\" | \"b\"} { | }\npara:\n"},
        {"", {"keys | a |", "enter"}, "para: \"| a |\"\npara:\n"},
        // The row's runs are split as they are: styles, links and objects stay in their cell.
        {"**| a | b |**",
         {"caret 0 0 9", "enter"},
         "table [none,none]: {b\"a\" | b\"b\"} { | }\npara:\n"},
        // A pipe splits inline code too, as in a table row.
        {"| {{datum}} | `x|y` |",
         {"caret 0 0 13", "enter"},
         "table [none,none,none]: {field(\"datum\") | c\"x\" | c\"y\"} { |  | }\npara:\n"},
        {"|a|b", {"caret 0 0 4", "enter"}, "table [none,none]: {\"a\" | \"b\"} { | }\npara:\n"},
        {"| | |", {"caret 0 0 5", "enter"}, "para: \"| | |\"\npara:\n"},
        {"", {"keys ```py", "enter"}, "code \"py\": \"\"\n"},
    });
}

TEST(TypingShortcuts, TableCaretGoesToTheFirstBodyCell) {
    TZTEditFixture f("");
    f.Run({"keys |a|b|", "enter"});
    // With the two header cells at indices 0 and 1, index 2 is the first body cell.
    EXPECT_EQ(f.Core.Caret(), ZTPos(0, 2, 0));
    // Backspace straight after the conversion takes back the whole table and the paragraph after
    // it, leaving the typed row as text.
    f.Run({"bs"});
    EXPECT_EQ(f.Dump(), "para: \"|a|b|\"\n");
}

// Backspace right after a conversion brings the typed characters back; after a
// caret move it deletes as usual. Undo takes back the conversion, then the typing.
TEST(TypingShortcuts, BackspaceAndUndoRevertOneConversion) {
    // Keys is typed into an empty document. Converted is the dump right after the conversion, and
    // Reverted the dump once the typed characters are back.
    const struct {
        const char* Keys;
        const char* Converted;
        const char* Reverted;
    } cases[] = {
        {"keys **a**", "para: b\"a\"\n", "para: \"**a**\"\n"},
        {"keys [T](https://x.de/a)", "para: \"T\"->\"https://x.de/a\"\n",
         "para: \"[T](https://x.de/a)\"\n"},
        {"keys https://example.com ",
         "para: \"https://example.com\"->\"https://example.com\" \" \"\n",
         "para: \"https://example.com \"\n"},
        {"keys {{datum}}", "para: field(\"datum\")\n", "para: \"{{datum}}\"\n"},
        {"keys N: ___ ", "para: \"N: \" gap(\"N\") \" \"\n", "para: \"N: ___ \"\n"},
        {"keys x {.mitte}", "para center: \"x\"\n", "para: \"x {.mitte}\"\n"},
        {"keys :-)", "para: \"\xF0\x9F\x99\x82\"\n", "para: \":-)\"\n"},
        {"keys :D ", "para: \"\xF0\x9F\x98\x80 \"\n", "para: \":D \"\n"},
    };
    // Three fixtures per case: Backspace at once, undo at once, and Backspace after a caret move.
    for (const auto& c : cases) {
        TZTEditFixture bs("");
        bs.Run({c.Keys});
        EXPECT_EQ(bs.Dump(), c.Converted) << c.Keys;
        EXPECT_TRUE(bs.Run({"bs"})) << c.Keys;
        EXPECT_EQ(bs.Dump(), c.Reverted) << c.Keys;

        TZTEditFixture undo("");
        undo.Run({c.Keys, "undo"});
        EXPECT_EQ(undo.Dump(), c.Reverted) << c.Keys;

        TZTEditFixture moved("");
        // Left then right brings the caret back to the same place but still counts as a move, so
        // Backspace deletes as usual instead of reverting.
        moved.Run({c.Keys, "left", "right", "bs"});
        EXPECT_NE(moved.Dump(), c.Reverted) << c.Keys;
    }
}

TEST(TypingShortcuts, MarkerUndoBringsTheMarkerBack) {
    TZTEditFixture f("");
    f.Run({"keys ## "});
    EXPECT_EQ(f.Dump(), "h2:\n");
    f.Run({"undo"});
    // Undo gives back the marker but not the blank that set the conversion off, and the caret sits
    // just after the two "#".
    EXPECT_EQ(f.Dump(), "para: \"##\"\n");
    EXPECT_EQ(f.Core.Caret(), ZTPos(0, 0, 2));
}

// Enter in a table row above the last only moves the caret, but the gap made
// from the line before it is a change and is reported as one.
TEST(TypingShortcuts, GapOnEnterInATableIsAChange) {
    TZTEditFixture f("| x |\n|---|\n| y |");
    // Offset 1 is the end of the header cell "x", so the gap's label becomes all the cell text
    // before the colon: "x N".
    f.Run({"caret 0 0 1", "keys  N: ___"});
    EXPECT_TRUE(f.Run({"enter"}));
    EXPECT_EQ(f.Dump(), "table [none]: {\"x N: \" gap(\"x N\")} {\"y\"}\n");
    // There is one column, so cell index 1 is the body cell "y", where Enter in the header row
    // puts the caret.
    EXPECT_EQ(f.Core.Caret(), ZTPos(0, 1, 0));
}
