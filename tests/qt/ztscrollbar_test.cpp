// The editor's scroll bar draws a kept picture: it must always look like a plain
// scroll bar in the same state, and the style must draw it again only when that
// state changed.
#include <functional>

#include <QPalette>
#include <QScrollBar>
#include <QStyleFactory>
#include <memory>

#include "control/ztscrollbar.h"
#include "ztedit_fixture.h"

namespace {

// Parameterized by a style name passed to QStyleFactory.
class ScrollBarStyleTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ScrollBarStyleTest, LooksLikeAPlainScrollBarThroughEveryChange) {
    // Declared first, so it is destroyed after both bars; setStyle does not take ownership.
    std::unique_ptr<QStyle> style(QStyleFactory::create(GetParam()));
    ASSERT_NE(style, nullptr);
    TZTScrollBar kept(Qt::Vertical);
    QScrollBar plain(Qt::Vertical);
    kept.setStyle(style.get());
    plain.setStyle(style.get());
    struct TChange {
        const char* What;
        std::function<void(QScrollBar&)> Apply;
    };
    // The changes build on each other: each runs on both bars in this order, and the pictures are
    // compared after each one.
    const TChange Changes[] = {
        {"first look", [](QScrollBar& ABar) { ABar.setRange(0, 1000); }},
        {"value", [](QScrollBar& ABar) { ABar.setValue(400); }},
        {"value at the end", [](QScrollBar& ABar) { ABar.setValue(1000); }},
        {"range", [](QScrollBar& ABar) { ABar.setRange(0, 5000); }},
        {"long range", [](QScrollBar& ABar) { ABar.setRange(0, 10000000); }},
        {"value moves the slider by less than a pixel",
         [](QScrollBar& ABar) { ABar.setValue(1003); }},
        {"value at the start", [](QScrollBar& ABar) { ABar.setValue(0); }},
        {"page step", [](QScrollBar& ABar) { ABar.setPageStep(900); }},
        {"height", [](QScrollBar& ABar) { ABar.resize(16, 150); }},
        {"disabled", [](QScrollBar& ABar) { ABar.setEnabled(false); }},
        {"enabled", [](QScrollBar& ABar) { ABar.setEnabled(true); }},
        {"palette",
         [](QScrollBar& ABar) {
             QPalette dark = ABar.palette();
             dark.setColor(QPalette::Button, QColor(40, 40, 40));
             dark.setColor(QPalette::Window, QColor(30, 30, 30));
             ABar.setPalette(dark);
         }},
        {"no range", [](QScrollBar& ABar) { ABar.setRange(0, 0); }},
    };
    // Both bars get the same size before the first picture is taken.
    for (QScrollBar* bar : {static_cast<QScrollBar*>(&kept), &plain}) bar->resize(16, 300);
    for (const TChange& change : Changes) {
        change.Apply(kept);
        change.Apply(plain);
        EXPECT_TRUE(kept.grab().toImage() == plain.grab().toImage()) << change.What;
        // Drawn again from the kept picture.
        EXPECT_TRUE(kept.grab().toImage() == plain.grab().toImage()) << change.What << ", kept";
    }
}

// Two styles that draw grooves, sliders and disabled bars in different ways.
INSTANTIATE_TEST_SUITE_P(Styles, ScrollBarStyleTest, ::testing::Values("Fusion", "Windows"));

// Over about 300 pixels, 100 units out of 10000000 move the slider about 0.003 pixels. The range
// growing by 200 changes its size by even less, so the style must not draw.
TEST(ScrollBarTest, MovesOfLessThanAPixelKeepThePicture) {
    TZTScrollBar bar(Qt::Vertical);
    bar.resize(16, 300);
    bar.setRange(0, 10000000);
    bar.setValue(5000000);
    // The first grab makes the kept picture; style draws are counted from here.
    bar.grab();
    const int draws = bar.StyleDraws();
    bar.setValue(5000100);
    bar.setRange(0, 10000200);
    bar.grab();
    EXPECT_EQ(bar.StyleDraws(), draws);
    // Reaching the maximum puts the slider at the end, so exactly one new style draw is expected.
    bar.setValue(10000200);
    bar.grab();
    EXPECT_EQ(bar.StyleDraws(), draws + 1) << "the end is reached";
}

class ScrollBarInEditorTest : public TZTEditTest {
protected:
    TZTScrollBar& Bar() {
        auto* bar = dynamic_cast<TZTScrollBar*>(Edit->findChild<QScrollBar*>());
        EXPECT_NE(bar, nullptr);
        return *bar;
    }
};

TEST_F(ScrollBarInEditorTest, KeysThatMoveNothingDoNotRedrawTheBar) {
    std::string text;
    for (int i = 0; i < 200; ++i) text += "Absatz " + std::to_string(i) + "\n\n";
    Load(text);
    // Repaint first, so the bar's count is taken after it has been drawn.
    Edit->repaint();
    ASSERT_TRUE(Bar().isVisible());
    const int before = Bar().StyleDraws();
    Type("abc");
    Edit->repaint();
    EXPECT_EQ(Bar().StyleDraws(), before) << "typing in a line changes neither range nor value";
    Key(Qt::Key_PageDown);
    Edit->repaint();
    // Paging changes the value, so exactly one style draw follows.
    EXPECT_EQ(Bar().StyleDraws(), before + 1) << "paging moves the bar";
    // A plain bar in the same window, so that palette and window state are the same.
    QScrollBar plain(Qt::Vertical, Edit.get());
    // Size, range, steps and value are copied from the editor's bar before both pictures are
    // compared.
    plain.setGeometry(Bar().geometry());
    plain.setRange(Bar().minimum(), Bar().maximum());
    plain.setPageStep(Bar().pageStep());
    plain.setSingleStep(Bar().singleStep());
    plain.setValue(Bar().value());
    EXPECT_TRUE(Bar().grab().toImage() == plain.grab().toImage());
}

} // namespace
