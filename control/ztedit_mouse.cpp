// Mouse: clicks, drag selection, links, image handles and the wheel.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>

#include "control/ztedit.h"
#include "control/ztrecovery.h"

namespace {

// Limits for a resized image. The minimum applies to the displayed size before the zoom is taken
// out, and the maximum applies to the stored size.
constexpr int32_t CMaxImageSide = 10000;
constexpr int32_t CMinImageSide = 8;

} // namespace

// Converts widget coordinates to client coordinates by subtracting the frame's offset. Layout hit
// tests then add FScrollY to the y value, as every caller here does.
QPoint TZTEdit::ClientPoint(const QPointF& AWidgetPoint) const {
    return AWidgetPoint.toPoint() - contentsRect().topLeft();
}

void TZTEdit::mousePressEvent(QMouseEvent* AEvent) {
    // The composition lands where it was typed before the click moves the caret.
    FinishComposition();
    // Only left presses go through FClicks, which returns 2 or 3 when presses follow within the
    // double-click time and drag distance. Other buttons always count as a single press.
    int Count = 1;
    if (AEvent->button() == Qt::LeftButton)
        Count =
            FClicks.Press(AEvent->position().toPoint(), AEvent->timestamp(),
                          QApplication::doubleClickInterval(), QApplication::startDragDistance());
    MouseDown(AEvent->button(), AEvent->modifiers(), ClientPoint(AEvent->position()), Count);
    AEvent->accept();
}

void TZTEdit::mouseDoubleClickEvent(QMouseEvent* AEvent) {
    // Qt sends the second press of a double click as this event; the counter decides.
    mousePressEvent(AEvent);
}

void TZTEdit::MouseDown(Qt::MouseButton AButton, Qt::KeyboardModifiers AModifiers, QPoint APoint,
                        int ACount) {
    ClosePopups();
    EnsureLayout();
    // A click on a code block's copy button is handled entirely there: focus, caret and selection
    // stay as they were.
    if (AButton == Qt::LeftButton && ClickOnCodeButton(APoint)) return;
    ResetCodeCopy();
    if (!hasFocus() && focusPolicy() != Qt::NoFocus && isEnabled()) setFocus(Qt::MouseFocusReason);
    FDownUrl.clear();
    FSelecting = false;
    FMoved = false;
    FDownPt = APoint;
    const TZTPos P = PosAt(APoint.x(), APoint.y());
    if (AButton == Qt::MiddleButton) {
        PastePrimarySelection(P);
        return;
    }
    // The right button and any extra buttons end here. Only the right button may move the caret,
    // and neither starts a selection.
    if (AButton != Qt::LeftButton) {
        TZTPos S, E;
        FCore->GetSelection(S, E);
        // Both selection ends count as inside, so a right click exactly at a boundary still keeps
        // the selection.
        const bool InSelection =
            FCore->HasSelection() && ComparePos(P, S) >= 0 && ComparePos(P, E) <= 0;
        TZTPos Gap;
        const bool InGap = GapEditing() && GapAtPoint(APoint, Gap) &&
                           ComparePos(Gap, FCore->GapEditor().Pos()) == 0;
        // A right click inside the selection or the edited gap keeps it for the context menu.
        if (AButton == Qt::RightButton && !InSelection && !InGap) FCore->SetCaret(P, false);
        RestartBlink();
        update();
        return;
    }
    const bool Shift = AModifiers & Qt::ShiftModifier;
    TZTPos ChipPos;
    TZTRect ChipRect;
    // Fields and gaps react only to plain single and double clicks. A triple click falls through
    // to SelectContainer even over a chip. The y value gets FScrollY because the layout is in
    // document coordinates.
    if (!Shift && ACount < 3 &&
        FLayout.ChipAt(APoint.x(), APoint.y() + FScrollY, ChipPos, ChipRect) &&
        ClickOnChip(ChipPos, APoint, ACount == 2))
        return;
    DeactivateGap();
    // A press on a handle of the selected image starts a resize. The starting rectangle, run,
    // block and stored size are kept so that EndImageDrag can restore them and record a single
    // change.
    FDragHandle = ImageHandleAt(APoint);
    TZTRun* Run = nullptr;
    if (FDragHandle >= 0 && SelectedImageRect(FDragRect, Run)) {
        TZTPos ImagePos;
        FCore->SelectedImage(ImagePos);
        FDragOn = true;
        FDragStart = APoint;
        FDragRun = Run;
        FDragBlock = ImagePos.Block;
        FDragW = Run->Width;
        FDragH = Run->Height;
        return;
    }
    // Returns early here: an image click selects the image as a one-character range and never
    // places the caret.
    if (!Shift && ACount < 3 && ClickOnImage(APoint, ACount)) return;
    // The link under the press is remembered. The release only fires it if the pointer is still
    // over the same link and has not dragged.
    FDownUrl = FLayout.LinkAt(APoint.x(), APoint.y() + FScrollY);
    // Three or more clicks select the container, two select the word, and one places or extends
    // the caret. Only the single click sets FSelecting, so only it can be extended by dragging.
    if (ACount >= 3)
        FCore->SelectContainer(P);
    else if (ACount == 2)
        FCore->SelectWord(P);
    else {
        FCore->SetCaret(P, Shift);
        FSelecting = true;
    }
    RestartBlink();
    update();
}

// A gap's value is edited in place: in form mode on a click, elsewhere on a double
// click. Otherwise a field or gap is one object that a click selects whole; in form
// mode a click on a field is a click into the text.
bool TZTEdit::ClickOnChip(const TZTPos& P, QPoint APoint, bool ADouble) {
    const TZTRun* Run = FCore->ChipRunAt(P);
    TZTGapEditor& Gap = FCore->GapEditor();
    const bool Editing = Gap.Active() && Gap.Pos() == P;
    // A gap's value is edited in place only when the control is writable and one of these holds:
    // form mode, that gap already being edited, or a double click.
    if (Run && Run->Kind == mrGap && !FReadOnly && (FFormMode || Editing || ADouble)) {
        // Index is the character position inside the gap's value under the click's x, where the
        // in-place caret goes.
        const int32_t Index = FLayout.ChipIndexAt(P, Run->Value, APoint.x());
        if (Editing && ADouble)
            Gap.SelectAll();
        else if (Editing)
            GapMove(Index, false);
        else
            ActivateGap(P, ADouble, Index);
    } else if (FFormMode) {
        // Returning false lets MouseDown continue, so the caret lands in the field's text like any
        // other click.
        return false;
    } else {
        DeactivateGap();
        FCore->SetCaret(P, false);
        // The chip is selected as a one-character range, for example offsets 5 to 6 for a chip at
        // offset 5.
        FCore->SetCaret(ZTPos(P.Block, P.Cell, P.Offset + 1), true);
    }
    RestartBlink();
    update();
    return true;
}

bool TZTEdit::ClickOnImage(QPoint APoint, int ACount) {
    TZTPos ImagePos;
    TZTRect ImageRect;
    if (!FLayout.ImageAt(APoint.x(), APoint.y() + FScrollY, ImagePos, ImageRect)) return false;
    FCore->SetCaret(ImagePos, false);
    FCore->SetCaret(ZTPos(ImagePos.Block, ImagePos.Cell, ImagePos.Offset + 1), true);
    RestartBlink();
    update();
    // Returns true even when locked, so a double click on an image never falls through to word
    // selection.
    if (ACount == 2 && !Locked()) ExecImageSize();
    return true;
}

void TZTEdit::mouseMoveEvent(QMouseEvent* AEvent) {
    EnsureLayout();
    const QPoint Pt = ClientPoint(AEvent->position());
    const bool Left = AEvent->buttons() & Qt::LeftButton;
    if (!FDragOn && !FSelecting) UpdateCodeHover(Pt);
    if (FDragOn) {
        // During a resize drag the move only resizes the image; Shift releases the aspect ratio.
        if (Left) ApplyImageDrag(Pt, AEvent->modifiers() & Qt::ShiftModifier);
        return;
    }
    if (FCodeHot && !FSelecting) {
        setCursor(Qt::PointingHandCursor);
        return;
    }
    // Handle indices map to cursors: 0 is the right edge (horizontal), 1 the bottom edge
    // (vertical), 2 the corner (diagonal).
    const int Handle = FSelecting ? -1 : ImageHandleAt(Pt);
    if (Handle >= 0) {
        static constexpr Qt::CursorShape CShapes[] = {Qt::SizeHorCursor, Qt::SizeVerCursor,
                                                      Qt::SizeFDiagCursor};
        setCursor(CShapes[Handle]);
        return;
    }
    if (FSelecting) {
        if (!Left) return;
        // FMoved stays set once the pointer has gone more than 3 pixels from the press. Until
        // then, jitter neither changes the selection nor cancels a link click.
        if (std::abs(Pt.x() - FDownPt.x()) > 3 || std::abs(Pt.y() - FDownPt.y()) > 3) FMoved = true;
        if (!FMoved) return;
        // Outside the window the view scrolls, the further out the faster.
        if (Pt.y() < 0)
            SetScrollY(FScrollY + Pt.y() / 2 - 1);
        else if (Pt.y() > ClientHeight())
            SetScrollY(FScrollY + (Pt.y() - ClientHeight()) / 2 + 1);
        FCore->SetCaret(PosAt(Pt.x(), Pt.y()), true);
        return;
    }
    FHoverUrl = FLayout.LinkAt(Pt.x(), Pt.y() + FScrollY);
    const bool Ctrl = AEvent->modifiers() & Qt::ControlModifier;
    // The same condition as in mouseReleaseEvent, so the hand cursor shows exactly when a release
    // would open the link.
    const bool Clickable = !FHoverUrl.empty() && (Locked() || Ctrl);
    TZTPos Gap;
    if (!Clickable && FFormMode && !FReadOnly && GapAtPoint(Pt, Gap))
        setCursor(Qt::IBeamCursor);
    else
        UpdateCursor(Clickable);
}

void TZTEdit::mouseReleaseEvent(QMouseEvent* AEvent) {
    // The primary selection is offered only after a plain single click or drag that left a
    // selection.
    if (FSelecting && FCore->HasSelection()) SchedulePrimarySelection();
    FSelecting = false;
    // Ending a resize takes priority and skips the mini toolbar and link handling.
    if (FDragOn) {
        EndImageDrag();
        return;
    }
    if (AEvent->button() != Qt::LeftButton) return;
    if (FCore->HasSelection()) ShowMiniBar();
    const bool Ctrl = AEvent->modifiers() & Qt::ControlModifier;
    // A link fires only if the press was on a link, the pointer did not drag, and the control is
    // locked or Ctrl is held. The value of Handled is not used afterwards.
    if (!FDownUrl.empty() && !FMoved && (Locked() || Ctrl)) {
        EnsureLayout();
        const QPoint Pt = ClientPoint(AEvent->position());
        // The control opens nothing; the host decides what a link click does.
        if (FLayout.LinkAt(Pt.x(), Pt.y() + FScrollY) == FDownUrl && OnLinkClick) {
            bool Handled = false;
            OnLinkClick(*this, FDownUrl, Handled);
        }
    }
    FDownUrl.clear();
}

void TZTEdit::leaveEvent(QEvent* AEvent) {
    QFrame::leaveEvent(AEvent);
    FHoverUrl.clear();
    // Repaints only when the code button's hover state actually changes.
    if (FCodeHover >= 0 || FCodeHot) {
        FCodeHover = -1;
        FCodeHot = false;
        update();
    }
    UpdateCursor(false);
}

void TZTEdit::UpdateCursor(bool AOverLink) {
    if (AOverLink)
        setCursor(Qt::PointingHandCursor);
    else
        setCursor(FFormMode ? Qt::ArrowCursor : Qt::IBeamCursor);
}

void TZTEdit::wheelEvent(QWheelEvent* AEvent) {
    AEvent->accept();
    const int Delta = AEvent->angleDelta().y();
    // A zero vertical delta, as from a purely horizontal wheel, does nothing. Open panels take the
    // wheel before the view does.
    if (Delta == 0 || PopupsTakeWheel(Delta)) return;
    if (FZoomWheel && (AEvent->modifiers() & Qt::ControlModifier)) {
        Delta > 0 ? ZoomIn() : ZoomOut();
        return;
    }
    // One notch (120) scrolls three lines. For example, with a LineStep of 20, Delta 120 gives
    // 120*3*20/120 = 60 pixels up. Multiplying before dividing keeps partial deltas: 40 gives 20
    // pixels.
    SetScrollY(FScrollY - Delta * 3 * LineStep() / 120);
}

// ---- Image handles ----

bool TZTEdit::SelectedImageRect(TZTRect& ARect, TZTRun*& ARun) {
    // The rectangle is in layout coordinates, before scrolling. It fails when no image is selected
    // or the layout has no rectangle for it.
    EnsureLayout();
    TZTPos P;
    ARun = FCore->SelectedImage(P);
    return ARun && FLayout.ImageRect(P, ARect);
}

QRect TZTEdit::ImageHandleRect(const TZTRect& ARect, int AHandle) const {
    // Handle 0 sits at the middle of the right edge, handle 1 at the middle of the bottom edge,
    // handle 2 at the bottom-right corner. For a rectangle spanning 100 to 200 by 50 to 150,
    // handle 1 is centred at (150,150), giving QRect(146,146,9,9).
    const int32_t Cx = AHandle == 1 ? (ARect.Left + ARect.Right) / 2 : ARect.Right;
    const int32_t Cy = AHandle == 0 ? (ARect.Top + ARect.Bottom) / 2 : ARect.Bottom;
    return QRect(Cx - 4, Cy - 4, 9, 9);
}

int TZTEdit::ImageHandleAt(QPoint APoint) {
    // This is the same test DrawImageHandles uses, so hit areas exist exactly where handles are
    // drawn.
    if (Locked() || !FImageResize || StandardMarkdownOnly()) return -1;
    TZTRect R;
    TZTRun* Run = nullptr;
    if (!SelectedImageRect(R, Run)) return -1;
    R.Top -= FScrollY;
    R.Bottom -= FScrollY;
    // The corner wins where handles overlap on small images.
    for (int Handle : {2, 1, 0})
        if (ImageHandleRect(R, Handle).contains(APoint)) return Handle;
    return -1;
}

void TZTEdit::ApplyImageDrag(QPoint APoint, bool AFree) {
    if (!FDragRun) return;
    // Sizes come from the displayed rectangle at button-down, and each is at least 1 so the aspect
    // division cannot divide by zero.
    const int32_t W0 = std::max(FDragRect.Right - FDragRect.Left, 1);
    const int32_t H0 = std::max(FDragRect.Bottom - FDragRect.Top, 1);
    const int32_t Dx = APoint.x() - FDragStart.x();
    const int32_t Dy = APoint.y() - FDragStart.y();
    // 64-bit values keep the multiplications from overflowing on far drags.
    int64_t NW = W0, NH = H0;
    // The bottom handle changes the height and the others change the width; the width follows
    // proportionally unless free. With W0=200, H0=100, the corner handle and Dx=50 (not free),
    // NW=250 and NH=round(100*250/200)=125. The right handle with Shift changes only the width.
    if (FDragHandle == 1) {
        NH = H0 + Dy;
        if (!AFree) NW = std::llround(double(W0) * double(NH) / H0);
    } else {
        NW = W0 + Dx;
        if (FDragHandle == 2 && AFree) NH = H0 + Dy;
        if (!AFree) NH = std::llround(double(H0) * double(NW) / W0);
    }
    NW = std::max<int64_t>(NW, CMinImageSide);
    NH = std::max<int64_t>(NH, CMinImageSide);
    // The displayed size includes the zoom; the stored one does not.
    const int64_t Zoom = ZoomPercent();
    if (Zoom != 100) {
        // Rounded division: at a zoom of 150, a displayed width of 250 becomes (25000+75)/150 =
        // 167.
        NW = std::max<int64_t>((NW * 100 + Zoom / 2) / Zoom, 1);
        NH = std::max<int64_t>((NH * 100 + Zoom / 2) / Zoom, 1);
    }
    FRecovery->BeforeChange(FDoc.Blocks(FDragBlock), FDragBlock);
    FDragRun->Width = int32_t(std::min<int64_t>(NW, CMaxImageSide));
    FDragRun->Height = int32_t(std::min<int64_t>(NH, CMaxImageSide));
    // Each move relayouts only the image's block, giving a live preview of the new size.
    QueueRelayout(FDragBlock, 1, 1);
    update();
}

void TZTEdit::EndImageDrag() {
    FDragOn = false;
    // std::exchange clears FDragRun, so a second call skips the restore.
    if (TZTRun* Run = std::exchange(FDragRun, nullptr)) {
        const int32_t NW = Run->Width;
        const int32_t NH = Run->Height;
        // Back to the size at button-down, so that the core records one undoable change.
        FRecovery->BeforeChange(FDoc.Blocks(FDragBlock), FDragBlock);
        Run->Width = FDragW;
        Run->Height = FDragH;
        QueueRelayout(FDragBlock, 1, 1);
        // The new size goes through the core only if it differs from the starting size, so a press
        // and release without movement changes nothing.
        if (NW != FDragW || NH != FDragH) FCore->SetImageSize(NW, NH);
    }
    FDragBlock = -1;
    UpdateCursor(false);
    AfterOperation();
}
