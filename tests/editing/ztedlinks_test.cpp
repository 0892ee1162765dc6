// Links, images, fields and form gaps: link extents at run edges, inserting,
// sizing, filling gaps of one name together, walking and counting gaps, freezing.
#include <gtest/gtest.h>

#include "ztedfixture.h"

namespace {

const char* const TwoRunLink = "a [**fe**tt](https://x.de/) b";

// Builds a fixture from the Markdown, runs the script lines and returns the URL the core reports
// for the resulting caret or selection, so an empty string means no link applies there.
std::string UrlAt(const char* AMd, std::initializer_list<std::string> ALines) {
    TZTEditFixture f(AMd);
    f.Run(ALines);
    return f.Core.CurrentLinkUrl();
}

} // namespace

// Each case runs on TwoRunLink, where the link spans offsets 2 to 6 with a bold run "fe" and a
// plain run "tt". A caret at either edge still reports the URL, but a selection reaches a link
// only when all of it lies inside, so 1 to 6 gives "".
TEST(Links, UrlAtTheEdgesOfALink) {
    const struct {
        std::initializer_list<std::string> Lines;
        const char* Url;
    } cases[] = {
        {{"caret 0 0 2"}, "https://x.de/"}, // right before the link
        {{"caret 0 0 4"}, "https://x.de/"}, // between its bold and plain run
        {{"caret 0 0 6"}, "https://x.de/"}, // right after it
        {{"caret 0 0 1"}, ""},              // one character before
        {{"caret 0 0 7"}, ""},              // one character after
        {{"caret 0 0 2", "extend 0 0 6"}, "https://x.de/"},
        {{"caret 0 0 1", "extend 0 0 6"}, ""}, // mixed
    };
    // Each case builds a fresh fixture, so no caret or selection carries over from one case to the
    // next.
    for (const auto& c : cases) EXPECT_EQ(UrlAt(TwoRunLink, c.Lines), c.Url);
}

// Typed text continues a link only inside it, never at its edges.
TEST(Links, TypingInheritsTheLinkOnlyInside) {
    // At the edges, offsets 2 and 6, the X joins the plain neighbour run. At 3 and 4 it joins the
    // run before the caret and takes that run's bold and link, so offset 4 extends "fe" and not
    // "tt".
    const struct {
        int32_t Offset;
        const char* Expected;
    } cases[] = {
        {2, "para: \"a X\" b\"fe\"->\"https://x.de/\" \"tt\"->\"https://x.de/\" \" b\"\n"},
        {3, "para: \"a \" b\"fXe\"->\"https://x.de/\" \"tt\"->\"https://x.de/\" \" b\"\n"},
        {4, "para: \"a \" b\"feX\"->\"https://x.de/\" \"tt\"->\"https://x.de/\" \" b\"\n"},
        {6, "para: \"a \" b\"fe\"->\"https://x.de/\" \"tt\"->\"https://x.de/\" \"X b\"\n"},
    };
    for (const auto& c : cases) {
        TZTEditFixture f(TwoRunLink);
        f.Run({"caret 0 0 " + std::to_string(c.Offset), "type X"});
        EXPECT_EQ(f.Dump(), c.Expected) << c.Offset;
    }
}

TEST(Links, SelectSetAndRemove) {
    TZTEditFixture f(TwoRunLink);
    // The caret sits inside the bold part, and sellink is expected to select the whole link from
    // offset 2 to offset 6 across both runs.
    f.Run({"caret 0 0 3", "sellink"});
    EXPECT_EQ(f.Core.Anchor(), ZTPos(0, 0, 2));
    EXPECT_EQ(f.Core.Caret(), ZTPos(0, 0, 6));
    // A "link" with no URL removes the link from the selected "e" and the first "t" only. This
    // leaves linked pieces on both sides and splits each run at the selection edges.
    EXPECT_TRUE(f.Run({"caret 0 0 3", "extend 0 0 5", "link"}));
    EXPECT_EQ(
        f.Dump(),
        "para: \"a \" b\"f\"->\"https://x.de/\" b\"e\" \"t\" \"t\"->\"https://x.de/\" \" b\"\n");
    // The selection from 3 to 5 is still there but no longer linked, so the removal reports no
    // change.
    EXPECT_FALSE(f.Run({"link"})); // nothing left to remove
    // Blanks and line ends around the URL are expected to be trimmed before it is stored.
    EXPECT_TRUE(f.Core.SetLink("\r\n https://neu.de \n"));
    EXPECT_EQ(f.Core.CurrentLinkUrl(), "https://neu.de");
    EXPECT_FALSE(f.Run({"caret 0 0 1", "link https://y.de"})); // needs a selection
}

// The expected results are as follows. Inslink without text uses the URL as the text, and a blank
// URL fails and leaves the document unchanged. Inserted link text takes the bold of the run around
// it and keeps its tab (shown escaped). An image in a code block fails with a bare caret. With a
// selection it still deletes the selection and reports true, without adding an image. After a
// rule, the link goes into a new paragraph.
TEST(Links, InsertLinkAndImage) {
    const struct {
        const char* Md;
        std::initializer_list<std::string> Lines;
        bool Result;
        const char* Expected;
    } cases[] = {
        {"ab",
         {"caret 0 0 1", "inslink https://x.de Seite"},
         true,
         "para: \"a\" \"Seite\"->\"https://x.de\" \"b\"\n"},
        {"ab",
         {"caret 0 0 1", "inslink https://x.de"},
         true,
         "para: \"a\" \"https://x.de\"->\"https://x.de\" \"b\"\n"},
        {"ab", {"caret 0 0 1", "inslink  "}, false, "para: \"ab\"\n"},
        {"**ab**",
         {"caret 0 0 1", "inslink https://x.de zwei\tZeilen"},
         true,
         "para: b\"a\" b\"zwei\\tZeilen\"->\"https://x.de\" b\"b\"\n"},
        {"ab",
         {"caret 0 0 1", "image bild.png Alt"},
         true,
         "para: \"a\" img(\"Alt\" \"bild.png\" 0x0) \"b\"\n"},
        {"```\nxy\n```",
         {"caret 0 0 0", "extend 0 0 1", "image bild.png"},
         true,
         "code \"\": \"y\"\n"},
        {"```\nxy\n```", {"caret 0 0 1", "image bild.png"}, false, "code \"\": \"xy\"\n"},
        {"---",
         {"inslink https://x.de"},
         true,
         "rule:\npara: \"https://x.de\"->\"https://x.de\"\n"},
    };
    // Each case's Markdown is streamed with the failure so a failing case can be told apart.
    for (const auto& c : cases) {
        TZTEditFixture f(c.Md);
        EXPECT_EQ(f.Run(c.Lines), c.Result) << c.Md;
        EXPECT_EQ(f.Dump(), c.Expected) << c.Md;
    }
}

// Clamped sizes appear in the dump: 20000 and -5 become 10000x0.
TEST(Images, SizeIsClampedAndNeedsASelectedImage) {
    TZTEditFixture f("a![B](b.png)c");
    // With a bare caret no image is selected, so the size change is refused.
    EXPECT_FALSE(f.Run({"caret 0 0 1", "imgsize 20 20"}));
    // Extending from offset 1 to 2 covers exactly the image run, which SelectedImage then reports
    // at offset 1.
    f.Run({"extend 0 0 2"});
    TZTPos at;
    ASSERT_NE(f.Core.SelectedImage(at), nullptr);
    EXPECT_EQ(at, ZTPos(0, 0, 1));
    EXPECT_TRUE(f.Run({"imgsize 20000 -5"}));
    EXPECT_EQ(f.Dump(), "para: \"a\" img(\"B\" \"b.png\" 10000x0) \"c\"\n");
    // 10000 0 is the size the image already has, so nothing changes and the call returns false.
    EXPECT_FALSE(f.Run({"imgsize 10000 0"}));
    f.Run({"opt std 1"});
    // With the std option set, 30 30 is refused while 0 -1 is accepted. The following undo shows
    // that this last change was one undoable step.
    EXPECT_FALSE(f.Run({"imgsize 30 30"}));
    EXPECT_TRUE(f.Run({"imgsize 0 -1"}));
    f.Run({"undo"});
    EXPECT_EQ(f.Dump(), "para: \"a\" img(\"B\" \"b.png\" 10000x0) \"c\"\n");
}

TEST(Chips, InsertFieldsAndGaps) {
    TZTEditFixture f("ab");
    // A field name containing a blank is refused.
    EXPECT_FALSE(f.Run({"caret 0 0 1", "field a b"}));
    EXPECT_TRUE(f.Run({"field datum"}));
    // Once the blanks and the characters ?, {, } and * are removed, the name is empty, so the gap
    // is refused.
    EXPECT_FALSE(f.Run({"gap 0  ??{*}"}));
    // The name is trimmed and cleaned to "Vorname", and the true argument shows as the * in the
    // dump. The value's line break becomes a blank, and the caret ends after both chips at offset
    // 3.
    EXPECT_TRUE(f.Core.InsertGap("  ??Vor{name}*  ", true, "x\ny"));
    EXPECT_EQ(f.Dump(), "para: \"a\" field(\"datum\") gap(\"Vorname\"* =\"x y\") \"b\"\n");
    EXPECT_EQ(f.Core.Caret(), ZTPos(0, 0, 3));
    EXPECT_NE(f.Core.ChipRunAt(ZTPos(0, 0, 1)), nullptr);
    EXPECT_EQ(f.Core.ChipRunAt(ZTPos(0, 0, 0)), nullptr);
    f.Run({"opt std 1"});
    // With the std option set, both kinds of chip are refused.
    EXPECT_FALSE(f.Run({"field datum"}));
    EXPECT_FALSE(f.Run({"gap 0 Ort"}));
}

// Gaps of one name hold one value: filling one fills all, as one undo step, and
// letter by letter typing merges into that step while the caret stays.
TEST(Gaps, SameNameFillsTogetherAndUndoesAtOnce) {
    // The gaps named Name stand in blocks 0 and 2, with the plain paragraph "mitte" between them.
    TZTEditFixture f("{{?Name}} x\n\nmitte\n\n{{?Ort}} {{?Name}}");
    f.Events.clear();
    EXPECT_TRUE(f.Run({"gapval 0 0 0 B"}));
    EXPECT_TRUE(f.Run({"gapval 0 0 0 Be"}));
    EXPECT_EQ(f.Dump(), "para: gap(\"Name\" =\"Be\") \" x\"\npara: \"mitte\"\n"
                        "para: gap(\"Ort\") \" \" gap(\"Name\" =\"Be\")\n");
    // Each fill raises exactly one change event, and both are the same.
    EXPECT_EQ(f.Events, "0,3,3;0,3,3;");
    // The step holds the two blocks with the gap, not the paragraph between them.
    ASSERT_NE(f.Core.UndoStack().Top(), nullptr);
    // The count of 2 is for blocks 0 and 2. Block 1 has no gap, so the step does not store it.
    EXPECT_EQ(f.Core.UndoStack().Top()->Stored.size(), 2u);
    EXPECT_FALSE(f.Run({"gapval 0 0 0 Be"})); // unchanged
    EXPECT_FALSE(f.Run({"gapval 0 0 1 Be"})); // no gap there
    // Neither refused call added a step, and "Be" merged into the step of "B", so one step
    // remains.
    EXPECT_EQ(f.Core.UndoStack().Count(), 1);
    f.Run({"undo"});
    EXPECT_EQ(
        f.Dump(),
        "para: gap(\"Name\") \" x\"\npara: \"mitte\"\npara: gap(\"Ort\") \" \" gap(\"Name\")\n");
    f.Run({"redo"});
    TZTPos at;
    // Index 2 counts the gaps in document order from 0: Name, Ort, then the second Name.
    EXPECT_EQ(f.Core.GapAt(2, at)->Value, "Be");
    // One call fills every gap named Name, and its line break again becomes a blank.
    EXPECT_TRUE(f.Core.ChangeGaps("Name", "zwei\nZeilen", ukGap));
    EXPECT_EQ(f.Core.GapAt(0, at)->Value, "zwei Zeilen");
}

TEST(Gaps, NavigationOrderAndCounting) {
    // The gap in the code block is not a gap, so five remain. Names compare by case, so "b" and
    // "B" are two names. The gap b* appears twice but counts as one empty name, and a=1 is not
    // empty because it has a value.
    TZTEditFixture f(
        "{{?b*}} x {{?a=1}}\n\n| {{?B*}} | {{?a=1}} |\n|---|---|\n\n```\n{{?c}}\n```\n\n{{?b*}}");
    TZTPosArray pos;
    TZTRunArray runs;
    f.Core.CollectGaps(pos, runs);
    const TZTPosArray expected = {ZTPos(0, 0, 0), ZTPos(0, 0, 4), ZTPos(1, 0, 0), ZTPos(1, 1, 0),
                                  ZTPos(3, 0, 0)};
    EXPECT_EQ(pos, expected);
    EXPECT_EQ(f.Core.GapCount(), 5);
    std::vector<std::string> names;
    EXPECT_EQ(f.Core.GapNames(names), 3);
    EXPECT_EQ(names, (std::vector<std::string>{"b", "a", "B"}));
    EXPECT_EQ(f.Core.EmptyGapCount(false), 2); // b and B, each once
    EXPECT_EQ(f.Core.EmptyGapCount(true), 2);
    TZTPos at;
    // Gap indexes run from 0, so index 3 is the fourth gap, the table cell at block 1, cell 1.
    EXPECT_EQ(f.Core.GapAt(3, at)->Text, "a");
    EXPECT_EQ(at, ZTPos(1, 1, 0));
    // An index past the last gap gives null and resets the out position to 0 0 0.
    EXPECT_EQ(f.Core.GapAt(5, at), nullptr);
    EXPECT_EQ(at, ZTPos(0, 0, 0));

    // When no gap is found, next is expected to equal From. Wrapping continues from the other end
    // of the document, and a walk starts strictly after or before From, so From 0 0 1 skips the
    // gap at 0 0 0.
    const struct {
        TZTPos From;
        int Dir;
        bool Wrap;
        bool Found;
        TZTPos Next;
    } walks[] = {
        {ZTPos(0, 0, 1), 1, false, true, ZTPos(0, 0, 4)},
        {ZTPos(0, 0, 4), 1, false, true, ZTPos(1, 0, 0)},
        {ZTPos(1, 1, 0), 1, false, true, ZTPos(3, 0, 0)},
        {ZTPos(3, 0, 0), 1, false, false, ZTPos(3, 0, 0)},
        {ZTPos(3, 0, 0), 1, true, true, ZTPos(0, 0, 0)},
        {ZTPos(0, 0, 0), -1, false, false, ZTPos(0, 0, 0)},
        {ZTPos(0, 0, 0), -1, true, true, ZTPos(3, 0, 0)},
        {ZTPos(2, 0, 0), -1, false, true, ZTPos(1, 1, 0)},
    };
    for (const auto& w : walks) {
        TZTPos next;
        EXPECT_EQ(f.Core.NextGap(w.From, w.Dir, w.Wrap, next), w.Found) << w.From << w.Dir;
        EXPECT_EQ(next, w.Next) << w.From << w.Dir << w.Wrap;
    }
}

TEST(Gaps, NextGapWithASingleGapWrapsNowhere) {
    TZTEditFixture f("x {{?a}}");
    TZTPos next;
    // The only gap is the start position itself, and a wrapping search does not return the gap it
    // started from.
    EXPECT_FALSE(f.Core.NextGap(ZTPos(0, 0, 2), 1, true, next));
    EXPECT_TRUE(f.Core.NextGap(ZTPos(0, 0, 0), -1, true, next));
    EXPECT_EQ(next, ZTPos(0, 0, 2));
}

// The document holds a bold field, an unresolved field, a gap with a value, a field inside a code
// block and an empty gap.
TEST(Gaps, ClearAndFreeze) {
    TZTEditFixture f("**{{kunde}}** {{datum}} {{?a=1}}\n\n```\n{{x}}\n```\n\n{{?b}}");
    // The first call removes the value of a and reports a change. The second finds nothing left to
    // clear.
    EXPECT_TRUE(f.Run({"cleargaps"}));
    EXPECT_FALSE(f.Run({"cleargaps"}));
    const std::string cleared = f.Dump();
    // The resolver knows only "kunde". Any other name is reported unresolved, even though AValue
    // is set.
    TZTFieldResolver resolver = [](const std::string& AName, std::string& AValue) {
        AValue = "Wert";
        return AName == "kunde";
    };
    f.Run({"caret 3 0 1"});
    // Only the resolved field becomes plain text, and without its bold. The unresolved field
    // becomes its literal {{datum}}, the code block stays as it is, and the caret returns to 0 0
    // 0.
    EXPECT_TRUE(f.Core.FreezeFields(resolver, false));
    EXPECT_EQ(f.Core.Caret(), ZTPos(0, 0, 0));
    EXPECT_EQ(f.Dump(), "para: \"Wert {{datum}} \" gap(\"a\")\ncode \"\": \"{{x}}\"\n"
                        "para: gap(\"b\")\n");
    // With true, the gaps also become fixed blanks. A third call finds nothing left to freeze.
    EXPECT_TRUE(f.Core.FreezeFields(resolver, true));
    EXPECT_EQ(f.Dump(), "para: \"Wert {{datum}} ________\"\ncode \"\": \"{{x}}\"\n"
                        "para: \"________\"\n");
    EXPECT_FALSE(f.Core.FreezeFields(resolver, true));
    // Each freeze is its own undo step, so two undos return to the state after cleargaps.
    f.Run({"undo", "undo"});
    EXPECT_EQ(f.Dump(), cleared);
}
