// A long document is laid out in the background. Keys, clicks and scrolls while that
// runs land on exact lines, the visible text never moves when estimated heights above
// it become real ones, and the finished layout equals a full build record by record.
#include <random>

#include "support/ztlayoutdiff.h"
#include "ztedit_fixture.h"

namespace {

// Blocks of many kinds and lengths, so that estimates are often wrong.
std::string LongDocument(std::mt19937& ARandom) {
    std::string Md;
    for (int I = 0; I < 2400; ++I) {
        switch (ARandom() % 6) {
        case 0:
            Md += "## Abschnitt " + std::to_string(I) + "\n\n";
            break;
        case 1:
            Md += "- Punkt\n- noch ein **Punkt** mit mehr Text\n\n";
            break;
        case 2:
            Md += "```\ncode " + std::to_string(I) + "\nzweite Zeile\n```\n\n";
            break;
        case 3:
            Md += "| a | b |\n|---|---|\n| 1 | 2 |\n\n";
            break;
        default:
            for (uint32_t W = ARandom() % 80; W > 0; --W) Md += "Wort ";
            Md += "Ende.\n\n";
        }
    }
    return Md;
}

// The first difference between the editor's layout and a full build of its document.
std::string DifferenceFromFullBuild(TZTEdit& AEdit) {
    const TZTLayout& L = AEdit.Layout();
    TZTLayout Full;
    Full.SetMetrics(L.Metrics());
    Full.SetParams(L.Params());
    Full.SetOutlineNumbers(L.OutlineNumbers());
    Full.SetParagraphAlign(L.ParagraphAlign());
    Full.SetDecimalAlign(L.DecimalAlign());
    Full.SetDecimalChar(L.DecimalChar());
    Full.Build(&AEdit.Document(), L.Width());
    return ZTLayoutDifference(L, Full);
}

class TZTBackgroundLayoutTest : public TZTEditTest {
protected:
    // One user action while the background layout runs.
    void RandomAction(std::mt19937& ARandom) {
        switch (ARandom() % 8) {
        case 0:
            Type("Wort ");
            break;
        case 1:
            Key(Qt::Key_Return);
            break;
        case 2:
            Key(Qt::Key_Backspace);
            break;
        case 3:
            Edit->SetScrollY(int32_t(ARandom() % uint32_t(Edit->Layout().TotalHeight())));
            break;
        case 4:
            Key(ARandom() % 2 ? Qt::Key_End : Qt::Key_Home, Qt::ControlModifier);
            break;
        case 5:
            Key(ARandom() % 2 ? Qt::Key_PageDown : Qt::Key_PageUp);
            break;
        case 6:
            Clicks(QPoint(int(40 + ARandom() % 300), int(10 + ARandom() % 300)), 1);
            break;
        default:
            Key(Qt::Key_Down);
        }
    }

    // Every block on screen and the caret's block are laid out.
    void ExpectViewExact() {
        const TZTLayout& L = Edit->Layout();
        const int32_t First = L.BlockAtY(Edit->ScrollY());
        const int32_t Last = L.BlockAtY(Edit->ScrollY() + Edit->ClientHeight());
        for (int32_t B = std::max(First, 0); B <= Last; ++B)
            ASSERT_FALSE(L.IsPending(B)) << "block " << B << " on screen";
        ASSERT_FALSE(L.IsPending(Edit->Core().Caret().Block));
    }

    // The top block on screen before one background slice and where it shows.
    void ExpectSliceKeepsView() {
        const TZTLayout& L = Edit->Layout();
        const int32_t Top = L.BlockAtY(Edit->ScrollY());
        const int32_t Shown = L.Blocks(Top).Top - Edit->ScrollY();
        QApplication::processEvents();
        if (Edit->IsAtEnd()) return; // the end may show more once the blocks above shrink
        ASSERT_EQ(L.Blocks(Top).Top - Edit->ScrollY(), Shown) << "block " << Top;
    }
};

TEST_F(TZTBackgroundLayoutTest, KeysAndScrollsDuringBackgroundLayoutEndInAFullBuild) {
    for (uint32_t Seed = 1; Seed <= 3; ++Seed) {
        SCOPED_TRACE("seed " + std::to_string(Seed));
        std::mt19937 Random(Seed);
        Load(LongDocument(Random));
        ASSERT_TRUE(Edit->LayoutPending());
        for (int Round = 0; Round < 40 && Edit->LayoutPending(); ++Round) {
            SCOPED_TRACE("round " + std::to_string(Round));
            RandomAction(Random);
            Edit->EnsureLayout();
            ExpectViewExact();
            ExpectSliceKeepsView();
            if (HasFatalFailure()) return;
        }
        while (Edit->LayoutPending()) QApplication::processEvents();
        ASSERT_TRUE(Edit->Layout().Complete());
        ASSERT_EQ(DifferenceFromFullBuild(*Edit), "");
    }
}

TEST_F(TZTBackgroundLayoutTest, CtrlEndShowsTheLastLineAtOnce) {
    std::mt19937 Random(7);
    Load(LongDocument(Random));
    Key(Qt::Key_End, Qt::ControlModifier);
    ASSERT_TRUE(Edit->LayoutPending());
    const TZTBlockLayout& Last = Edit->Layout().Blocks(Edit->Document().Count() - 1);
    EXPECT_LE(Last.Top + Last.Height - Edit->ScrollY(), Edit->ClientHeight());
    const QRect Caret = Edit->CaretRect();
    EXPECT_GE(Caret.top(), 0);
    EXPECT_LE(Caret.bottom(), Edit->ClientHeight());
    ExpectViewExact();
}

// Once laid out, a long document keeps only the layouts around the view and the caret;
// the dropped ones come back unchanged where the user goes, on screen and in a full
// comparison.
TEST_F(TZTBackgroundLayoutTest, FarLayoutsAreDroppedAndComeBackUnchanged) {
    std::mt19937 Random(11);
    Load(LongDocument(Random));
    while (Edit->LayoutPending()) QApplication::processEvents();
    Edit->EnsureLayout();
    QApplication::processEvents();
    const TZTLayout& L = Edit->Layout();
    EXPECT_LE(L.HeldCount(), 1000);
    Edit->SetScrollY(L.TotalHeight() / 2);
    const QImage Released = Edit->grab().toImage();
    for (int32_t B = 0; B < L.Count(); ++B) L.Blocks(B);
    ASSERT_EQ(L.HeldCount(), L.Count());
    EXPECT_EQ(Edit->grab().toImage(), Released);
    Edit->EnsureLayout();
    QApplication::processEvents();
    EXPECT_LE(L.HeldCount(), 1000);
    for (int Round = 0; Round < 30; ++Round) {
        RandomAction(Random);
        Edit->EnsureLayout();
        QApplication::processEvents();
        ASSERT_LE(L.HeldCount(), 1000) << "round " << Round;
    }
    ASSERT_EQ(DifferenceFromFullBuild(*Edit), "");
}

} // namespace
