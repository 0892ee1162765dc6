// Clicks, double and triple clicks, drag selection, links, the wheel, image handles.
#include <QScrollBar>
#include <QWheelEvent>

#include "ztedit_fixture.h"

namespace {

// A single click only places the caret, so there is no selection. The Shift+click then extends
// from that caret at offset 5, where "zwei" begins, to offset 9, where it ends.
TEST_F(TZTEditTest, ClickPlacesTheCaretAndShiftClickExtends) {
    Load("eins zwei drei");
    Clicks(PointOf(ZTPos(0, 0, 5)), 1);
    EXPECT_EQ(Edit->Core().Caret(), ZTPos(0, 0, 5));
    EXPECT_FALSE(Edit->HasSelection());
    Clicks(PointOf(ZTPos(0, 0, 9)), 1, Qt::ShiftModifier);
    EXPECT_EQ(Edit->SelectedText(), "zwei");
}

// Offset 6 lies inside "zwei". A second click at the same spot selects the word. A third selects
// the whole first paragraph and stops before the blank line and "zweiter Absatz".
TEST_F(TZTEditTest, DoubleClickSelectsAWordAndTripleClickTheParagraph) {
    Load("eins zwei drei\n\nzweiter Absatz");
    Clicks(PointOf(ZTPos(0, 0, 6)), 2);
    EXPECT_EQ(Edit->SelectedText(), "zwei");
    Clicks(PointOf(ZTPos(0, 0, 6)), 3);
    EXPECT_EQ(Edit->SelectedText(), "eins zwei drei");
}

// The two presses are 5000 ms apart at the same point. Had the second counted as part of a double
// click, it would have selected "zwei", so an empty selection shows both stayed single clicks.
TEST_F(TZTEditTest, ClicksFarApartInTimeAreSingleClicks) {
    Load("eins zwei drei");
    const QPoint P = PointOf(ZTPos(0, 0, 6));
    Mouse(QEvent::MouseButtonPress, P, 1000);
    Mouse(QEvent::MouseButtonRelease, P, 1010);
    Mouse(QEvent::MouseButtonPress, P, 1000 + 5000);
    Mouse(QEvent::MouseButtonRelease, P, 1000 + 5010);
    EXPECT_FALSE(Edit->HasSelection());
}

TEST_F(TZTEditTest, DragSelectsAndScrollsWhenLeavingTheWindow) {
    std::string Long;
    // A hundred paragraphs separated by blank lines make the document taller than the view, so it
    // can scroll both ways from 400.
    for (int I = 0; I < 100; ++I) Long += "Absatz " + std::to_string(I) + "\n\n";
    Load(Long);
    Edit->SetScrollY(400);
    // The press starts at offset 2 of whichever block lies at document y 500. With the view
    // scrolled to 400, that block is inside the visible area.
    const QPoint Start = PointOf(ZTPos(Edit->Layout().BlockAtY(500), 0, 2));
    Mouse(QEvent::MouseButtonPress, Start, Now());
    // A move of (2, 2) from the press point must stay below the drag threshold and leave the caret
    // unselected.
    Mouse(QEvent::MouseMove, Start + QPoint(2, 2), Now());
    EXPECT_FALSE(Edit->HasSelection()) << "three pixels are no drag yet";
    // A move 40 pixels down is past the threshold, so the drag now selects.
    Mouse(QEvent::MouseMove, Start + QPoint(0, 40), Now());
    EXPECT_TRUE(Edit->HasSelection());
    // This point lies 21 pixels above the top of the content area. The expected scroll follows
    // from that overshoot: half of 21 rounded down is 10, plus one is 11, and 400 - 11 = 389.
    const QPoint Above(Start.x(), -21 + Edit->contentsRect().top());
    Mouse(QEvent::MouseMove, Above, Now());
    EXPECT_EQ(Edit->ScrollY(), 400 - 10 - 1) << "half the overshoot plus one";
    // Releasing outside the window ends the drag but keeps the selection it made.
    Mouse(QEvent::MouseButtonRelease, Above, Now());
    EXPECT_TRUE(Edit->HasSelection());
}

// The double click selects "zwei". A right press at offset 7 falls inside that selection and keeps
// it. A right press at offset 12, inside "drei", misses it and clears the selection.
TEST_F(TZTEditTest, RightClickKeepsASelectionItHits) {
    Load("eins zwei drei");
    Clicks(PointOf(ZTPos(0, 0, 6)), 2);
    Mouse(QEvent::MouseButtonPress, PointOf(ZTPos(0, 0, 7)), Now(), Qt::NoModifier,
          Qt::RightButton);
    EXPECT_EQ(Edit->SelectedText(), "zwei");
    Mouse(QEvent::MouseButtonPress, PointOf(ZTPos(0, 0, 12)), Now(), Qt::NoModifier,
          Qt::RightButton);
    EXPECT_FALSE(Edit->HasSelection());
}

// Offset 6 lies in the link's visible text. A plain click there only moves the caret. Ctrl+click
// reports the URL once, a Ctrl drag of 10 pixels reports nothing, and in read-only mode a plain
// click reports it too.
TEST_F(TZTEditTest, LinkClicksFireOnlyWithCtrlOrWhenLocked) {
    Load("vor [Link](https://example.org/) nach");
    std::vector<std::string> Clicked;
    // The handler only records the URL; it leaves the bool argument untouched.
    Edit->OnLinkClick = [&](TZTEdit&, const std::string& AUrl, bool&) { Clicked.push_back(AUrl); };
    const QPoint OnLink = PointOf(ZTPos(0, 0, 6));
    Clicks(OnLink, 1);
    EXPECT_TRUE(Clicked.empty());
    EXPECT_EQ(Edit->Core().Caret().Offset, 6);
    Clicks(OnLink, 1, Qt::ControlModifier);
    ASSERT_EQ(Clicked.size(), 1u);
    EXPECT_EQ(Clicked[0], "https://example.org/");
    Mouse(QEvent::MouseButtonPress, OnLink, Now(), Qt::ControlModifier);
    Mouse(QEvent::MouseMove, OnLink + QPoint(10, 0), Now(), Qt::ControlModifier);
    Mouse(QEvent::MouseButtonRelease, OnLink + QPoint(10, 0), Now(), Qt::ControlModifier);
    EXPECT_EQ(Clicked.size(), 1u) << "a drag is no click";
    Edit->SetReadOnly(true);
    Clicks(OnLink, 1);
    EXPECT_EQ(Clicked.size(), 2u);
}

TEST_F(TZTEditTest, ClickTakesTheFocus) {
    Load("Text");
    Edit->clearFocus();
    ASSERT_FALSE(Edit->hasFocus());
    Clicks(PointOf(ZTPos(0, 0, 2)), 1);
    EXPECT_TRUE(Edit->hasFocus());
}

// The scroll bar and the view are synchronised both ways. Setting the bar moves ScrollY, the bar's
// maximum means the end of the document, and SetScrollY moves the bar.
TEST_F(TZTEditTest, ScrollBarScrollsTheView) {
    std::string Long;
    for (int I = 0; I < 100; ++I) Long += "Absatz " + std::to_string(I) + "\n\n";
    Load(Long);
    auto* Bar = Edit->findChild<QScrollBar*>();
    ASSERT_NE(Bar, nullptr);
    ASSERT_TRUE(Bar->isVisible());
    Bar->setValue(123);
    EXPECT_EQ(Edit->ScrollY(), 123);
    Bar->setValue(Bar->maximum());
    EXPECT_TRUE(Edit->IsAtEnd());
    Edit->SetScrollY(40);
    EXPECT_EQ(Bar->value(), 40) << "the bar follows the view";
}

// An angle delta of -120 is one wheel notch down and must scroll by exactly three line steps. One
// notch up with Ctrl held changes the zoom instead, to 110 %.
TEST_F(TZTEditTest, WheelScrollsThreeLinesAndCtrlWheelZooms) {
    std::string Long;
    for (int I = 0; I < 100; ++I) Long += "Absatz " + std::to_string(I) + "\n\n";
    Load(Long);
    const QPoint P(50, 50);
    QWheelEvent Down(P, Edit->mapToGlobal(P), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Edit.get(), &Down);
    EXPECT_EQ(Edit->ScrollY(), 3 * Edit->LineStep());
    QWheelEvent Zoom(P, Edit->mapToGlobal(P), QPoint(), QPoint(0, 120), Qt::NoButton,
                     Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Edit.get(), &Zoom);
    EXPECT_EQ(Edit->ZoomPercent(), 110);
}

QImage Render(TZTEdit& AEdit) {
    // grab paints the whole widget. The conversion to RGB32 lets the pixel colours be compared
    // directly with palette colours.
    return AEdit.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Pictures come from the load event, so no file is needed.
void UseTestPictures(TZTEdit& AEdit) {
    // Every image URL gets a 100 x 50 red picture. Setting AHandled means no file is ever read.
    AEdit.SetOnLoadImage([](QObject*, const std::string&, QImage& APicture, bool& AHandled) {
        APicture = QImage(100, 50, QImage::Format_RGB32);
        APicture.fill(Qt::red);
        AHandled = true;
    });
}

// The image is 100 x 50 pixels. Dragging its right-edge handle 50 pixels right gives a width of
// 150, and the height follows the aspect ratio to 75. That size is written into the Markdown on
// release, and a single Ctrl+Z restores the unsized form.
TEST_F(TZTEditTest, ClickSelectsAnImageAndItsRightHandleResizesInOneUndoStep) {
    UseTestPictures(*Edit);
    Load("![Bild](bild.png)");
    TZTPos ImagePos;
    TZTRect R;
    Edit->EnsureLayout();
    // ImageAt takes document coordinates, so the view's scroll offset is added to the probe point.
    ASSERT_TRUE(Edit->Layout().ImageAt(20, 20 + Edit->ScrollY(), ImagePos, R));
    const QPoint Origin = Edit->contentsRect().topLeft();
    // R is relative to the content area, so Origin converts it to widget coordinates before
    // clicking 10 pixels inside the image.
    Clicks(QPoint(R.Left + 10, R.Top + 10) + Origin, 1);
    TZTPos Selected;
    ASSERT_NE(Edit->Core().SelectedImage(Selected), nullptr) << "a click selects the image";
    const QPoint Handle = QPoint(R.Right, (R.Top + R.Bottom) / 2) + Origin;
    Mouse(QEvent::MouseButtonPress, Handle, Now());
    Mouse(QEvent::MouseMove, Handle + QPoint(50, 0), Now());
    EXPECT_EQ(Edit->Core().SelectedImage(Selected)->Width, 150) << "live while dragging";
    Mouse(QEvent::MouseButtonRelease, Handle + QPoint(50, 0), Now());
    EXPECT_EQ(Md(), "![Bild|150x75](bild.png)");
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Md(), "![Bild](bild.png)");
}

// With resizing on, hovering the bottom-right corner shows the diagonal resize cursor and the
// handle is painted in the highlight colour. With resizing off, the corner behaves as text and a
// drag leaves the Markdown unchanged. Read-only hides the handles even with resizing back on.
TEST_F(TZTEditTest, HandlesAreOffWithoutImageResizeAndWhileReadOnly) {
    UseTestPictures(*Edit);
    Load("![Bild](bild.png)");
    Edit->EnsureLayout();
    TZTPos ImagePos;
    TZTRect R;
    ASSERT_TRUE(Edit->Layout().ImageAt(20, 20, ImagePos, R));
    const QPoint Origin = Edit->contentsRect().topLeft();
    Clicks(QPoint(R.Left + 10, R.Top + 10) + Origin, 1);
    const QPoint Corner = QPoint(R.Right, R.Bottom) + Origin;
    Mouse(QEvent::MouseMove, Corner, Now(), Qt::NoModifier, Qt::NoButton);
    EXPECT_EQ(Edit->cursor().shape(), Qt::SizeFDiagCursor);
    // Beside the centre: the caret stands at the image's right edge.
    EXPECT_EQ(Render(*Edit).pixelColor(Corner + QPoint(2, 2)),
              Edit->palette().color(QPalette::Highlight));
    Edit->SetImageResize(false);
    Mouse(QEvent::MouseMove, Corner + QPoint(1, 0), Now(), Qt::NoModifier, Qt::NoButton);
    EXPECT_EQ(Edit->cursor().shape(), Qt::IBeamCursor);
    Mouse(QEvent::MouseButtonPress, Corner, Now());
    Mouse(QEvent::MouseMove, Corner + QPoint(40, 40), Now());
    Mouse(QEvent::MouseButtonRelease, Corner + QPoint(40, 40), Now());
    EXPECT_EQ(Md(), "![Bild](bild.png)");
    // The image is clicked again so it is selected before the read-only check.
    Clicks(QPoint(R.Left + 10, R.Top + 10) + Origin, 1);
    Edit->SetImageResize(true);
    Edit->SetReadOnly(true);
    Mouse(QEvent::MouseMove, Corner, Now(), Qt::NoModifier, Qt::NoButton);
    EXPECT_NE(Edit->cursor().shape(), Qt::SizeFDiagCursor);
}

// At 200 % zoom, a displayed drag distance is halved before it becomes an image width. Dragging
// far past the left edge does not give a zero or negative width; the width is clamped to a minimum
// instead.
TEST_F(TZTEditTest, ImageDragIsScaledBackByTheZoom) {
    UseTestPictures(*Edit);
    Load("![Bild](bild.png)");
    Edit->SetZoomPercent(200);
    Edit->EnsureLayout();
    TZTPos ImagePos;
    TZTRect R;
    ASSERT_TRUE(Edit->Layout().ImageAt(20, 20, ImagePos, R));
    const QPoint Origin = Edit->contentsRect().topLeft();
    Clicks(QPoint(R.Left + 10, R.Top + 10) + Origin, 1);
    TZTPos Selected;
    ASSERT_NE(Edit->Core().SelectedImage(Selected), nullptr) << "a click selects the image";
    const int32_t W0 = R.Right - R.Left;
    const QPoint Handle = QPoint(R.Right, (R.Top + R.Bottom) / 2) + Origin;
    Mouse(QEvent::MouseButtonPress, Handle, Now());
    Mouse(QEvent::MouseMove, Handle + QPoint(50, 0), Now());
    // W0 is the displayed width. Adding 50 displayed pixels and halving gives the stored width.
    EXPECT_EQ(Edit->Core().SelectedImage(Selected)->Width, (W0 + 50) / 2);
    Mouse(QEvent::MouseMove, Handle - QPoint(W0 + 100, 0), Now());
    EXPECT_EQ(Edit->Core().SelectedImage(Selected)->Width, 4) << "8 displayed pixels at 200 %";
    Mouse(QEvent::MouseButtonRelease, Handle - QPoint(W0 + 100, 0), Now());
}

} // namespace
