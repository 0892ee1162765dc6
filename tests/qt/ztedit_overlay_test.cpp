// What gap editing and the code-block copy button look like, probed in pixels, and
// the copy button's click sequence.
#include "render/qt/ztcanvas.h"
#include "support/ztfakeclipboard.h"
#include "ztedit_fixture.h"

namespace {

// The expected colours are blended from white, so these checks assume a white background behind
// the text.
constexpr TZTColor White = ZTRGB(255, 255, 255);
constexpr TZTColor GapAccent = 0x008CD6;

// Both the probe points and the layout are relative to the content area, while grab covers the
// whole widget. Adding contentsRect's top-left bridges the two.
TZTColor PixelAt(TZTEdit& AEdit, QPoint AClientPoint) {
    const QImage Shot = AEdit.grab().toImage().convertToFormat(QImage::Format_RGB32);
    return ZTColorOf(Shot.pixelColor(AClientPoint + AEdit.contentsRect().topLeft()));
}

class TZTOverlayTest : public TZTEditTest {
protected:
    TZTColor Highlight() const { return ZTColorOf(Edit->palette().color(QPalette::Highlight)); }
    // ChipInfo reports the chip in document coordinates. Subtracting ScrollY from top and bottom
    // turns it into content-area coordinates; the font is not used.
    TZTRect Chip(const TZTPos& P) {
        Edit->EnsureLayout();
        TZTRect R;
        TZTFontSpec Font;
        EXPECT_TRUE(Edit->Layout().ChipInfo(P, R, Font));
        R.Top -= Edit->ScrollY();
        R.Bottom -= Edit->ScrollY();
        return R;
    }
    // Gives the x position of the caret at character index AIndex within the value as drawn inside
    // the chip at P.
    int32_t CaretX(const TZTPos& P, const char* AValue, int32_t AIndex) {
        int32_t X = 0;
        EXPECT_TRUE(Edit->Layout().ChipCaretX(P, AValue, AIndex, X));
        return X;
    }
};

// Entering the gap draws a highlight frame, selects the whole value and puts a black caret after
// its fourth character, matching CaretRect. Escape turns this into an object selection, shown as
// white blended 40 % toward the highlight and then 16 % toward the accent. A bare caret shows only
// the accent blend, and Ctrl+A shows the selected blend again.
TEST_F(TZTOverlayTest, EditedGapShowsFrameSelectionAndCaret) {
    Load("x {{?a=aaaa}} y");
    ASSERT_TRUE(Edit->FocusGap(0));
    const TZTPos P = ZTPos(0, 0, 2);
    const TZTRect R = Chip(P);
    const int32_t Mid = (R.Top + R.Bottom) / 2;
    EXPECT_EQ(PixelAt(*Edit, QPoint(R.Left + 1, Mid)), Highlight()) << "frame";
    EXPECT_EQ(PixelAt(*Edit, QPoint(R.Right - 2, Mid)), Highlight()) << "frame";
    // The whole value is selected: highlight above the lower-case letters.
    const int32_t X1 = CaretX(P, "aaaa", 0), X2 = CaretX(P, "aaaa", 4);
    EXPECT_EQ(PixelAt(*Edit, QPoint(X1 + 1, R.Top + 2)), Highlight()) << "selection";
    EXPECT_EQ(PixelAt(*Edit, QPoint(X2, Mid)), ZTRGB(0, 0, 0)) << "gap caret at the end";
    EXPECT_EQ(Edit->CaretRect().left(), X2);
    // Leaving with Escape selects the chip as one object, which shows the selection colour.
    Key(Qt::Key_Escape);
    const TZTColor SelColor = ZTBlendColor(White, Highlight(), 40);
    EXPECT_EQ(PixelAt(*Edit, QPoint(R.Right - 3, Mid)), ZTBlendColor(SelColor, GapAccent, 16));
    EXPECT_NE(PixelAt(*Edit, QPoint(R.Left + 1, Mid)), Highlight()) << "no frame any more";
    // Selecting everything by dragging or Ctrl+A shows the chip selected the same way.
    Edit->Core().SetCaret(ZTPos(0, 0, 0), false);
    EXPECT_EQ(PixelAt(*Edit, QPoint(R.Right - 3, Mid)), ZTBlendColor(White, GapAccent, 16));
    Key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(PixelAt(*Edit, QPoint(R.Right - 3, Mid)), ZTBlendColor(SelColor, GapAccent, 16));
}

// In form mode, the left edge of an empty required gap is drawn red. Once "Eva" is typed and the
// focus leaves, that edge shows white blended 70 % toward the accent.
TEST_F(TZTOverlayTest, RequiredGapsAreMarkedUntilFilled) {
    Load("Name: {{?Name*}}");
    Edit->SetFormMode(true);
    const TZTPos P = ZTPos(0, 0, 6);
    TZTRect R = Chip(P);
    const int32_t Mid = (R.Top + R.Bottom) / 2;
    EXPECT_EQ(PixelAt(*Edit, QPoint(R.Left, Mid)), ZTRGB(200, 40, 40));
    ASSERT_TRUE(Edit->FocusGap(0));
    Type("Eva");
    Edit->clearFocus();
    R = Chip(P);
    EXPECT_EQ(PixelAt(*Edit, QPoint(R.Left, Mid)), ZTBlendColor(White, GapAccent, 70));
}

// A code block with two commands and a blank line between them; the button's
// probe point lies inside the button, right of its icon and label.
class TZTCodeButtonTest : public TZTEditTest {
protected:
    // The code block is block 1, after "Text". Probe is 10 pixels left of the block's content edge
    // and 8 pixels below its top, in content-area coordinates. InBlock is near the block's
    // bottom-left, inside the code but away from the button. Plain is the probe's colour with no
    // button shown.
    void SetUp() override {
        TZTEditTest::SetUp();
        Load("Text\n\n```\nmake\n\nmake install\n```\n\nEnde");
        // Each copy is recorded as "text|line/count" so the tests can check both the text and the
        // position in the sequence.
        Edit->OnCodeCopy = [this](TZTEdit&, const std::string& AText, int32_t ALine,
                                  int32_t ACount) {
            Copies.push_back(AText + "|" + std::to_string(ALine) + "/" + std::to_string(ACount));
        };
        const TZTBlockLayout& B = Edit->Layout().Blocks(1);
        const int32_t Right = Edit->Layout().Params().Margin + B.ContentWidth - 6;
        const int32_t Top = B.Top - Edit->ScrollY() + 4;
        Probe = QPoint(Right - 4, Top + 4);
        InBlock =
            QPoint(Edit->Layout().Params().Margin + 20, B.Top - Edit->ScrollY() + B.Height - 4);
        Plain = PixelAt(*Edit, Probe);
    }
    QPoint Widget(QPoint AClient) { return AClient + Edit->contentsRect().topLeft(); }
    void MoveTo(QPoint AClient) {
        Mouse(QEvent::MouseMove, Widget(AClient), Now(), Qt::NoModifier, Qt::NoButton);
    }
    // Gives the colour expected at the probe when the button draws over Plain with the highlight
    // at the given percentage.
    TZTColor Tint(int32_t APercent) {
        return ZTBlendColor(Plain, ZTColorOf(Edit->palette().color(QPalette::Highlight)), APercent);
    }

    QPoint Probe;
    QPoint InBlock;
    TZTColor Plain = 0;
    std::vector<std::string> Copies;
};

// Hovering anywhere in the block shows the button at 22 %, hovering the button itself raises it to
// 45 % with a pointing cursor, and a Leave event removes it.
TEST_F(TZTCodeButtonTest, HoverShowsATranslucentButtonThatTheMouseHeatsUp) {
    MoveTo(InBlock);
    EXPECT_EQ(PixelAt(*Edit, Probe), Tint(22));
    MoveTo(Probe);
    EXPECT_EQ(PixelAt(*Edit, Probe), Tint(45));
    EXPECT_EQ(Edit->cursor().shape(), Qt::PointingHandCursor);
    QEvent Leave(QEvent::Leave);
    QApplication::sendEvent(Edit.get(), &Leave);
    EXPECT_EQ(PixelAt(*Edit, Probe), Plain);
    // At twice the zoom the button is twice as tall: a point 30 pixels below its top
    // is outside it at 100 % and inside at 200 %.
    const auto BelowTop = [&] {
        const TZTBlockLayout& B = Edit->Layout().Blocks(1);
        return QPoint(Edit->Layout().Params().Margin + B.ContentWidth - 10,
                      B.Top - Edit->ScrollY() + 4 + 30);
    };
    const QPoint Low = BelowTop();
    const TZTColor LowPlain = PixelAt(*Edit, Low);
    MoveTo(InBlock);
    // At 100 %, the Low point stays unchanged while the block is hovered, so it lies outside the
    // button.
    EXPECT_EQ(PixelAt(*Edit, Low), LowPlain);
    Edit->SetZoomPercent(200);
    // The layout is rebuilt after the zoom change so BelowTop reads the new block geometry.
    Edit->EnsureLayout();
    const QPoint High = BelowTop();
    const TZTColor Before = PixelAt(*Edit, High);
    MoveTo(QPoint(InBlock.x(), High.y()));
    EXPECT_EQ(PixelAt(*Edit, High),
              ZTBlendColor(Before, ZTColorOf(Edit->palette().color(QPalette::Highlight)), 22));
}

TEST_F(TZTCodeButtonTest, ClicksCopyTheWholeCodeThenEachLineWithoutTakingTheFocus) {
    Edit->clearFocus();
    const TZTPos Caret = Edit->Core().Caret();
    TZTFakeClipboard Clip;
    std::vector<std::string> Pasted;
    for (int I = 0; I < 4; ++I) {
        // The mouse is moved onto the button before each click so the button is hovered when the
        // click arrives.
        MoveTo(Probe);
        Clicks(Widget(Probe), 1);
        Pasted.push_back(Clip.Content[cmClipboard].Text);
    }
    // The clipboard gets the platform's line ends (the fake's are LF).
    EXPECT_EQ(Pasted, (std::vector<std::string>{"make\n\nmake install", "make", "make install",
                                                "make\n\nmake install"}));
    EXPECT_EQ(Copies,
              (std::vector<std::string>{"make\r\n\r\nmake install|0/2", "make|1/2",
                                        "make install|2/2", "make\r\n\r\nmake install|0/2"}));
    EXPECT_FALSE(Edit->hasFocus());
    EXPECT_EQ(Edit->Core().Caret(), Caret);
    // An edit anywhere starts the sequence again.
    Clicks(Widget(Probe), 1);
    EXPECT_EQ(Copies.back(), "make|1/2");
    Edit->setFocus();
    Key(Qt::Key_End);
    Type("!");
    MoveTo(Probe);
    Clicks(Widget(Probe), 1);
    EXPECT_EQ(Copies.back(), "make\r\n\r\nmake install|0/2");
}

TEST_F(TZTCodeButtonTest, CopiedLineFlashesGreenForAMoment) {
    MoveTo(Probe);
    Clicks(Widget(Probe), 1);
    Clicks(Widget(Probe), 1);
    ASSERT_EQ(Copies.back(), "make|1/2");
    // The selection rectangle of offsets 0 to 4 in block 1 covers "make". Its bottom-right pixel
    // is the probe, moved from document to content-area coordinates.
    const TZTRectArray Line = Edit->Layout().SelectionRects(1, ZTPos(1, 0, 0), ZTPos(1, 0, 4));
    ASSERT_EQ(Line.size(), 1u);
    const QPoint Spot(Line[0].Right - 1, Line[0].Bottom - 1 - Edit->ScrollY());
    // The copied line is tinted white blended 35 % toward green, and the tint is gone again after
    // 900 ms.
    const TZTColor Flash = ZTBlendColor(White, ZTRGB(0, 128, 0), 35);
    EXPECT_EQ(PixelAt(*Edit, Spot), Flash);
    QTest::qWait(900);
    EXPECT_NE(PixelAt(*Edit, Spot), Flash);
}

// With the button off, hovering draws nothing and a click simply places the caret in the code
// block without copying. With the button back on, read-only mode still shows the hover tint and
// still copies.
TEST_F(TZTCodeButtonTest, SwitchedOffTheAreaIsTextAndReadOnlyStillCopies) {
    Edit->SetCodeCopyButton(false);
    MoveTo(Probe);
    EXPECT_EQ(PixelAt(*Edit, Probe), Plain);
    Clicks(Widget(Probe), 1);
    EXPECT_TRUE(Copies.empty());
    EXPECT_EQ(Edit->Core().Caret().Block, 1) << "a click into the code";
    Edit->SetCodeCopyButton(true);
    Edit->SetReadOnly(true);
    MoveTo(Probe);
    EXPECT_EQ(PixelAt(*Edit, Probe), Tint(45));
    Clicks(Widget(Probe), 1);
    EXPECT_EQ(Copies.size(), 1u);
}

} // namespace
