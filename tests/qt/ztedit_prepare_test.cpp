// Once the view has moved, the next screen in the same direction is laid out and shaped
// while the event loop is idle: the next page step finds every text it draws already
// shaped, and draws exactly what a paint without that preparation draws.
#include <QApplication>

#include "render/qt/ztcanvasmetrics.h"
#include "ztedit_fixture.h"

namespace {

// Paragraphs of words no other paragraph has, so every screen shows texts of its own.
std::string DistinctParagraphs(int ACount) {
    std::string Md;
    for (int I = 0; I < ACount; ++I) {
        for (int W = 0; W < 12; ++W) Md += "wort" + std::to_string(I * 12 + W) + " ";
        Md += I % 7 == 0 ? "**fett " + std::to_string(I) + "** und *kursiv*.\n\n" : "Ende.\n\n";
    }
    return Md;
}

class TZTPrepareTest : public TZTEditTest {
protected:
    TZTGlyphCache& Glyphs() {
        return static_cast<const TZTCanvasMetrics*>(Edit->Layout().Metrics())->Glyphs();
    }
    // A page key and its paint; the number of texts shaped for it.
    size_t Page(Qt::Key AKey) {
        const size_t Before = Glyphs().Count();
        Key(AKey);
        Edit->repaint();
        return Glyphs().Count() - Before;
    }
    void Idle() { QApplication::processEvents(); }
};

TEST_F(TZTPrepareTest, APageAfterIdleTimeShapesNothing) {
    Load(DistinctParagraphs(300));
    Edit->repaint();
    ASSERT_LT(Glyphs().Count(), TZTGlyphCache::CMaxRuns / 2) << "the cache must not be full";
    // Without idle time between them, every page shapes its own texts.
    EXPECT_GT(Page(Qt::Key_PageDown), 0u);
    EXPECT_GT(Page(Qt::Key_PageDown), 0u);
    for (int I = 0; I < 3; ++I) {
        Idle();
        EXPECT_EQ(Page(Qt::Key_PageDown), 0u) << "down, page " << I;
    }
    // Upwards the texts are known already; from the end they are not.
    Key(Qt::Key_End, Qt::ControlModifier);
    Edit->repaint();
    EXPECT_GT(Page(Qt::Key_PageUp), 0u);
    for (int I = 0; I < 3; ++I) {
        Idle();
        EXPECT_EQ(Page(Qt::Key_PageUp), 0u) << "up, page " << I;
    }
}

TEST_F(TZTPrepareTest, APreparedPageLooksLikeOneShapedWhenShown) {
    Load(DistinctParagraphs(300) + "Tabelle:\n\n| a | b |\n|---|--:|\n| `code` | ~~weg~~ |\n\n" +
         "> Zitat mit [Verweis](https://example.org)\n\n- Punkt\n- Punkt\n");
    Edit->repaint();
    for (int I = 0; I < 4; ++I) {
        Page(Qt::Key_PageDown);
        Idle();
    }
    for (const Qt::Key PageKey : {Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_PageUp}) {
        Page(PageKey);
        const QImage Prepared = Edit->grab().toImage();
        Glyphs().Clear();
        EXPECT_TRUE(Edit->grab().toImage() == Prepared) << "at " << Edit->ScrollY();
        Idle();
    }
}

// At the end of the document there is no screen beyond the view: idle time shapes nothing.
TEST_F(TZTPrepareTest, NothingBeyondTheEnd) {
    Load(DistinctParagraphs(300));
    Key(Qt::Key_End, Qt::ControlModifier);
    Edit->repaint();
    const size_t AtEnd = Glyphs().Count();
    Idle();
    EXPECT_EQ(Glyphs().Count(), AtEnd);
}

} // namespace
