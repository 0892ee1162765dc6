// The control lays out only the blocks the editing core reports, merging the ranges
// of several changes between two layouts. After random edit sequences the layout
// must equal a full build of the same document.
#include <random>

#include "ztedit_fixture.h"

namespace {

// The comparison runs field by field. The ASSERTs return from this helper only, so the caller
// checks HasFatalFailure.
void ExpectSameLayout(const TZTLayout& AActual, const TZTLayout& AExpected,
                      const std::string& AContext) {
    ASSERT_EQ(AActual.Count(), AExpected.Count()) << AContext;
    EXPECT_EQ(AActual.TotalHeight(), AExpected.TotalHeight()) << AContext;
    for (int32_t I = 0; I < AExpected.Count(); ++I) {
        const TZTBlockLayout& A = AActual.Blocks(I);
        const TZTBlockLayout& E = AExpected.Blocks(I);
        // A different block stops this comparison, because the remaining fields would be
        // meaningless.
        ASSERT_EQ(A.Block, E.Block) << AContext << " block " << I;
        EXPECT_EQ(A.Top, E.Top) << AContext << " block " << I;
        EXPECT_EQ(A.Height, E.Height) << AContext << " block " << I;
        EXPECT_EQ(A.MarkerText, E.MarkerText) << AContext << " block " << I;
        // Equal container counts are asserted first because the loop indexes both containers with
        // the same C.
        ASSERT_EQ(A.Containers.size(), E.Containers.size()) << AContext << " block " << I;
        for (size_t C = 0; C < E.Containers.size(); ++C) {
            EXPECT_EQ(A.Containers[C]->Lines, E.Containers[C]->Lines) << AContext << " block " << I;
            EXPECT_EQ(A.Containers[C]->Frags, E.Containers[C]->Frags) << AContext << " block " << I;
        }
    }
}

// One random edit through the core, without a layout in between.
void RandomEdit(TZTEditCore& ACore, std::mt19937& ARandom) {
    static const char* const CWords[] = {"a", "Wort ", "**fett** ",
                                         "lange Zeile mit vielen Wörtern "};
    // This has nine outcomes. Inserting text takes two of them, so it is twice as likely as any
    // other edit, and outcome 8 is Redo.
    switch (ARandom() % 9) {
    case 0:
    case 1:
        ACore.InsertText(CWords[ARandom() % 4]);
        break;
    case 2:
        ACore.InsertEnter();
        break;
    case 3:
        ACore.Backspace(ARandom() % 2 == 0);
        break;
    case 4:
        ACore.DeleteForward(false);
        break;
    case 5:
        ACore.Undo();
        break;
    case 6:
        // Picks one of the first eight TZTBlockFormat values.
        ACore.ToggleBlockFormat(TZTBlockFormat(ARandom() % 8));
        break;
    case 7: {
        // The block is uniform over the document's current count. The offset of 0–19 is passed
        // through SnapPos, and the second argument is true in one case out of three.
        const int32_t Block = int32_t(ARandom() % uint32_t(ACore.Doc().Count()));
        ACore.SetCaret(ACore.SnapPos(ZTPos(Block, 0, int32_t(ARandom() % 20))), ARandom() % 3 == 0);
        break;
    }
    default:
        ACore.Redo();
        break;
    }
}

TEST_F(TZTEditTest, MergedRelayoutEqualsAFullBuild) {
    // There are 20 seeds with 15 rounds each. Every round makes 1 to 4 edits before a single
    // layout, so the ranges of several changes must merge.
    for (uint32_t Seed = 1; Seed <= 20; ++Seed) {
        std::mt19937 Random(Seed);
        Load("# Titel\n\nEins zwei drei\n\n- a\n- b\n  - c\n\n1. x\n2. y\n\n> Zitat\n\nEnde");
        for (int Round = 0; Round < 15; ++Round) {
            const int Edits = 1 + int(Random() % 4);
            for (int I = 0; I < Edits; ++I) RandomEdit(Edit->Core(), Random);
            Edit->EnsureLayout();
            // The reference layout copies every setting of the control's layout. Any difference
            // then comes only from rebuilding some blocks instead of all of them.
            TZTLayout Full;
            Full.SetMetrics(Edit->Layout().Metrics());
            Full.SetParams(Edit->Layout().Params());
            Full.SetOutlineNumbers(Edit->Layout().OutlineNumbers());
            Full.SetParagraphAlign(Edit->Layout().ParagraphAlign());
            Full.SetDecimalAlign(Edit->Layout().DecimalAlign());
            Full.SetDecimalChar(Edit->Layout().DecimalChar());
            Full.Build(&Edit->Document(), Edit->Layout().Width());
            ExpectSameLayout(Edit->Layout(), Full,
                             "seed " + std::to_string(Seed) + " round " + std::to_string(Round));
            // This stops the test at the first seed and round whose comparison failed fatally.
            if (HasFatalFailure()) return;
        }
    }
}

} // namespace
