// An input method's composition in the layout: measured and wrapped like the same
// text typed, while every document offset keeps its place.
#include "model/zttext.h"
#include "ztlayout_fixture.h"

namespace {

// Text is the block's text, At the character offset of the composition, Composed its text and
// Width the content width.
struct TSpliceCase {
    const char* Name;
    TZTBlockKind Kind;
    const char* Text;
    int32_t At;
    const char* Composed;
    int32_t Width;
};

class PreeditLayoutTest : public LayoutFixture {
protected:
    // Code blocks keep their text in Code and not in runs. Headings get level 2 in both documents
    // so that the reference and the composed layout use one font.
    TZTBlock& Add(TZTDocument& ADoc, TZTBlockKind AKind, const std::string& AText) {
        TZTBlock& b = ADoc.AddBlock(AKind);
        if (AKind == mbCodeBlock)
            b.Code = AText;
        else if (!AText.empty())
            b.Runs.AddText(AText, {}, "");
        if (AKind == mbHeading) b.Level = 2;
        return b;
    }
};

// The same document with the composition typed in: the reference layout.
TEST_F(PreeditLayoutTest, CompositionIsLaidOutLikeTheSameTextTyped) {
    const TSpliceCase Cases[] = {
        {"at a word end", mbParagraph, "ab cd", 2, "WW", 200},
        {"inside a word", mbParagraph, "abcd", 2, "mm", 200},
        {"wrapping with blanks", mbParagraph, "eins zwei drei vier funf sechs", 9, " neu alt mehr ",
         60},
        {"long composition split", mbParagraph, "ab", 2, " mmmmmmmmmmmmmmmmmmmm", 50},
        {"empty paragraph", mbParagraph, "", 0, "ni hao", 200},
        {"at the start", mbParagraph, "Text", 0, "xy ", 200},
        {"heading", mbHeading, "Titel hier", 5, " neu", 60},
        {"list item", mbListItem, "eins", 4, " zwei", 200},
        {"code block", mbCodeBlock, "int a;\nint b;", 6, " // x", 200},
    };
    for (const TSpliceCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        TZTDocument Typed;
        const std::string Text = C.Text;
        // Cut is the byte position of character At, so the reference text has the composition
        // spliced in exactly where the preedit sits.
        const size_t Cut = size_t(ZTUTF8Offset(Text, C.At));
        Add(Typed, C.Kind, Text.substr(0, Cut) + C.Composed + Text.substr(Cut));
        TZTLayout Reference;
        Reference.SetMetrics(&Metrics);
        // The margins are added by hand here, matching what Build(C.Width) adds for the composed
        // layout.
        Reference.Build(&Typed, C.Width + 2 * Layout.Params().Margin);

        // Clearing the document makes the new block index 0 in every case, which is what Con(0)
        // and ZTPos(0, ...) expect.
        Doc.Clear();
        Add(Doc, C.Kind, Text);
        TZTPreedit P;
        P.Pos = ZTPos(0, 0, C.At);
        P.Text = C.Composed;
        Layout.SetPreedit(P);
        Build(C.Width);

        EXPECT_EQ(Layout.TotalHeight(), Reference.TotalHeight());
        const TZTContainer& Shown = Con(0);
        const TZTContainer& Want = *Reference.Blocks(0).Containers[0];
        ASSERT_EQ(Shown.LineCount(), Want.LineCount()) << ::testing::PrintToString(Lines(Shown));
        for (int32_t I = 0; I < Shown.LineCount(); ++I)
            EXPECT_EQ(Shown.Lines[size_t(I)].Width, Want.Lines[size_t(I)].Width) << "line " << I;
        const int32_t N = int32_t(ZTUTF8Length(C.Composed));
        // Composed characters take no document offsets. For example, "ab cd" with "WW" counts 5
        // characters against the reference's 7.
        EXPECT_EQ(Shown.CharCount, Want.CharCount - N) << "composed text counts no characters";
        // Document offsets keep their places; the caret's offset shows after the composition.
        for (int32_t O = 0; O <= Shown.CharCount; ++O) {
            int32_t X1 = 0, Y1 = 0, H1 = 0, X2 = 0, Y2 = 0, H2 = 0;
            ASSERT_TRUE(Layout.PosToPoint(ZTPos(0, 0, O), X1, Y1, H1));
            // Offsets before At match directly. Offsets at or after At shift by N in the
            // reference; with At 2 and "WW", offset 2 is compared with reference offset 4, after
            // the composition.
            ASSERT_TRUE(Reference.PosToPoint(ZTPos(0, 0, O < C.At ? O : O + N), X2, Y2, H2));
            EXPECT_EQ(X1, X2) << "offset " << O;
            EXPECT_EQ(Y1, Y2) << "offset " << O;
        }
        // The composition's caret at each of its characters sits where typed text would.
        for (P.Cursor = 0; P.Cursor <= N; ++P.Cursor) {
            Layout.SetPreedit(P);
            Build(C.Width);
            int32_t X1 = 0, Y1 = 0, H1 = 0, X2 = 0, Y2 = 0, H2 = 0;
            ASSERT_TRUE(Layout.PreeditCaret(X1, Y1, H1));
            ASSERT_TRUE(Reference.PosToPoint(ZTPos(0, 0, C.At + P.Cursor), X2, Y2, H2));
            EXPECT_EQ(X1, X2) << "composition caret " << P.Cursor;
            EXPECT_EQ(Y1, Y2) << "composition caret " << P.Cursor;
        }
        // The composition is cleared so that the next case starts without one.
        Layout.SetPreedit({});
    }
}

TEST_F(PreeditLayoutTest, CompositionTakesTheStyleOfTheTextBefore) {
    TZTBlock& B = Para("");
    B.Runs.AddText("fett", TZTInlineStyles{misBold}, "");
    B.Runs.AddText(" normal", {}, "");
    TZTPreedit P;
    P.Pos = ZTPos(0, 0, 4);
    P.Text = "abc";
    Layout.SetPreedit(P);
    Build();
    const TZTContainer& C = Con(0);
    // The fragment with PreeditStart of 0 or more holds the composition.
    const auto It = std::find_if(C.Frags.begin(), C.Frags.end(),
                                 [](const TZTFragment& F) { return F.PreeditStart >= 0; });
    ASSERT_NE(It, C.Frags.end());
    EXPECT_EQ(It->Text, "abc");
    EXPECT_TRUE(It->Font.Bold);
    EXPECT_EQ(It->PreeditStart, 0);
    // It sits at document offset 4, right after "fett", and covers no document characters. Its
    // bold font comes from the run before it.
    EXPECT_EQ(It->CharStart, 4);
    EXPECT_EQ(It->CharCount, 0);
    EXPECT_EQ(It->Width, W("abc", mfrNormal, true));
}

TEST_F(PreeditLayoutTest, CompositionStaysInItsTableCell) {
    Table({{"a", "b"}, {"c", "d"}});
    TZTPreedit P;
    // Block 0, cell 3 (the "d" cell), offset 1, just after "d".
    P.Pos = ZTPos(0, 3, 1);
    P.Text = "xy";
    Layout.SetPreedit(P);
    Build();
    EXPECT_EQ(Lines(Con(0, 3)), std::vector<std::string>{"d|xy"});
    // The other three cells keep their single text fragment, so the composition lands in one cell
    // only.
    for (int32_t Cell = 0; Cell < 3; ++Cell) EXPECT_EQ(Con(0, Cell).Frags.size(), 1u);
    EXPECT_EQ(Con(0, 3).CharCount, 1);
}

TEST_F(PreeditLayoutTest, CompositionInAGapShowsInsideItsValue) {
    TZTBlock& B = Para("Ort: ");
    auto Gap = std::make_unique<TZTRun>(mrGap, "Ort");
    Gap->Value = "Berlin";
    B.Runs.Add(std::move(Gap));
    TZTPreedit P;
    P.Pos = ZTPos(0, 0, 5);
    // Offset 5 is the gap, just after the 5 characters of "Ort: ". ChipIndex 3 puts the
    // composition after "Ber" in the value "Berlin".
    P.ChipIndex = 3;
    P.Text = "XX";
    Layout.SetPreedit(P);
    Build();
    EXPECT_EQ(Lines(Con(0)), std::vector<std::string>{"Ort: |<chip:BerXXlin>"});
    // That is 5 text characters plus 1 for the gap chip.
    EXPECT_EQ(Con(0).CharCount, 6) << "the chip still counts one";
}

TEST_F(PreeditLayoutTest, StalePositionsShowNothingAndNeverCrash) {
    Para("ab");
    TZTPreedit P;
    P.Text = "xy";
    // These positions name a block that does not exist, a cell that does not exist, and an offset
    // past the end of "ab". In each case the block still counts its 2 characters.
    for (const TZTPos Pos : {ZTPos(5, 0, 0), ZTPos(0, 4, 0), ZTPos(0, 0, 99)}) {
        P.Pos = Pos;
        Layout.SetPreedit(P);
        Build();
        EXPECT_EQ(Con(0).CharCount, 2);
    }
    EXPECT_EQ(Lines(Con(0)), std::vector<std::string>{"ab|xy"})
        << "an offset past the end: at the end";
}

} // namespace
