/*
 * Builds and draws the mini toolbar from a list of TZTMiniButton records. The constructor adds the
 * standard buttons from CButtons. The Set methods change a record through Change, which lays out,
 * resizes and repaints the bar only when a value actually changed and the bar is open. Layout
 * assigns each button's X and W, and ButtonAt, ButtonRect, Paint and the mouse handlers all read
 * those fields, so Layout (through CalcSize) must run before them. Presses are reported through
 * OnButton.
 */
#include "assist/qt/ztminibar.h"

#include <QImage>
#include <QToolTip>

#include "render/qt/ztcanvas.h"

namespace {

struct TStandardButton {
    const char* ID;
    const char* Caption;
    TZTFontStyles Style;
    int32_t Glyph;
    bool SepBefore;
};

// Rows: identifier, caption, font style, glyph number and whether a separator precedes the button.
const TStandardButton CButtons[] = {
    {"cut", "", {}, 4, false},
    {"copy", "", {}, 5, false},
    {"paste", "", {}, 6, false},
    {"bold", "F", {fsBold}, 0, true},
    {"italic", "K", {fsItalic}, 0, false},
    {"underline", "U", {fsUnderline}, 0, false},
    {"strike", "D", {fsStrikeOut}, 0, false},
    {"code", "</>", {}, 0, false},
    {"link", "Link", {fsUnderline}, 0, false},
    {"heading", "H", {fsBold}, 0, true},
    {"zitat", "»", {fsBold}, 0, false},
    {"aufzaehlung", "•", {fsBold}, 0, false},
    {"align", "", {}, 1, true},
};

} // namespace

TZTMiniBar::TZTMiniBar(QWidget* AOwner) : TZTPopupBase(AOwner) {
    for (const TStandardButton& B : CButtons)
        AddButton(B.ID, B.Caption, "", B.Style, B.Glyph, B.SepBefore);
}

void TZTMiniBar::AddButton(const std::string& AID, const std::string& ACaption,
                           const std::string& AHint, TZTFontStyles AStyle, int32_t AGlyph,
                           bool ASepBefore) {
    TZTMiniButton B;
    B.ID = AID;
    B.Caption = ACaption;
    B.Hint = AHint;
    B.Style = AStyle;
    B.Glyph = AGlyph;
    B.SepBefore = ASepBefore;
    FButtons.push_back(std::move(B));
}

int32_t TZTMiniBar::IndexOf(const std::string& AID) const {
    for (size_t I = 0; I < FButtons.size(); ++I)
        if (FButtons[I].ID == AID) return int32_t(I);
    // Duplicate identifiers are not checked; the first match wins.
    return -1;
}

template <class TChange> void TZTMiniBar::Change(const std::string& AID, TChange AChange) {
    const int32_t I = IndexOf(AID);
    // Each lambda returns whether the value changed, since std::exchange yields the old value;
    // unchanged values cause no relayout.
    if (I < 0 || !AChange(FButtons[size_t(I)])) return;
    if (IsOpen()) {
        int32_t W = 0, H = 0;
        CalcSize(W, H);
        // The bar is resized only when its width changed, as its height depends only on the font.
        if (W != width()) resize(W, H);
        update();
    }
}

void TZTMiniBar::SetDown(const std::string& AID, bool AValue) {
    Change(AID, [&](TZTMiniButton& B) { return std::exchange(B.Down, AValue) != AValue; });
}

void TZTMiniBar::SetCaption(const std::string& AID, const std::string& AValue) {
    Change(AID, [&](TZTMiniButton& B) { return std::exchange(B.Caption, AValue) != AValue; });
}

void TZTMiniBar::SetHidden(const std::string& AID, bool AValue) {
    Change(AID, [&](TZTMiniButton& B) { return std::exchange(B.Hidden, AValue) != AValue; });
}

void TZTMiniBar::SetGlyph(const std::string& AID, int32_t AValue) {
    Change(AID, [&](TZTMiniButton& B) { return std::exchange(B.Glyph, AValue) != AValue; });
}

void TZTMiniBar::SetHint(const std::string& AID, const std::string& AValue) {
    Change(AID, [&](TZTMiniButton& B) { return std::exchange(B.Hint, AValue) != AValue; });
}

void TZTMiniBar::SetName(const std::string& AID, const std::string& AValue) {
    const int32_t I = IndexOf(AID);
    // The name is not drawn, so it bypasses Change and causes no relayout or repaint.
    if (I >= 0) FButtons[size_t(I)].Name = AValue;
}

void TZTMiniBar::SetEnabled(const std::string& AID, bool AValue) {
    Change(AID, [&](TZTMiniButton& B) { return std::exchange(B.Enabled, AValue) != AValue; });
}

bool TZTMiniBar::IsHidden(const std::string& AID) const {
    const int32_t I = IndexOf(AID);
    return I >= 0 && FButtons[size_t(I)].Hidden;
}

void TZTMiniBar::Press(const std::string& AID) {
    const int32_t I = IndexOf(AID);
    if (I < 0 || FButtons[size_t(I)].Hidden || !FButtons[size_t(I)].Enabled) return;
    if (OnButton) OnButton(*this, AID);
}

int32_t TZTMiniBar::BarHeight(const QFont& AFont) {
    // Measures on a small scratch image instead of the widget, so it works before the bar is
    // shown. Text height plus 16 matches CalcSize's FBtn + 6, FBtn being text height plus 10.
    const QImage Scratch(4, 4, QImage::Format_RGB32);
    return ZTTextHeight(AFont, &Scratch) + 16;
}

QFont TZTMiniBar::ButtonFont(const TZTMiniButton& AButton) const {
    QFont F = font();
    F.setBold(AButton.Style.Has(fsBold));
    F.setItalic(AButton.Style.Has(fsItalic));
    F.setUnderline(AButton.Style.Has(fsUnderline));
    F.setStrikeOut(AButton.Style.Has(fsStrikeOut));
    return F;
}

void TZTMiniBar::Layout() {
    FBtn = TextHeight() + 10;
    int32_t X = 3;
    for (TZTMiniButton& B : FButtons) {
        B.X = X;
        B.W = 0;
        // A hidden button keeps the current X with width 0 and does not advance X.
        if (B.Hidden) continue;
        if (B.SepBefore) X += 7;
        B.X = X;
        B.W = FBtn;
        // Glyph buttons stay square at FBtn; caption buttons grow to their caption width plus 10.
        if (B.Glyph == 0) {
            const QFont F = ButtonFont(B);
            B.W = std::max(B.W, ZTTextWidth(F, this, B.Caption) + 10);
            // The heading caption cycles through H, H1, H2, H3: keep the widest width.
            if (B.ID == "heading") B.W = std::max(B.W, ZTTextWidth(F, this, "H3") + 10);
        }
        // Buttons are 1 pixel apart: with FBtn 24 the first three sit at x 3, 28 and 53, and
        // "bold", after a 7-pixel separator gap, at 85.
        X += B.W + 1;
    }
}

void TZTMiniBar::CalcSize(int32_t& AWidth, int32_t& AHeight) {
    Layout();
    AWidth = 10;
    for (auto It = FButtons.rbegin(); It != FButtons.rend(); ++It)
        if (!It->Hidden) {
            // The right edge of the last visible button plus a 3-pixel margin; 10 when every
            // button is hidden.
            AWidth = It->X + It->W + 3;
            break;
        }
    AHeight = FBtn + 6;
}

int32_t TZTMiniBar::ButtonAt(QPoint APoint) const {
    if (APoint.y() <= 2 || APoint.y() >= FBtn + 3) return -1;
    for (size_t I = 0; I < FButtons.size(); ++I) {
        const TZTMiniButton& B = FButtons[I];
        if (!B.Hidden && APoint.x() >= B.X && APoint.x() < B.X + B.W) return int32_t(I);
    }
    return -1;
}

QRect TZTMiniBar::ButtonRect(int32_t AIndex) const {
    const TZTMiniButton& B = FButtons[size_t(AIndex)];
    return B.Hidden ? QRect() : QRect(B.X, 3, B.W, FBtn);
}

void TZTMiniBar::Paint(TZTCanvas& ACanvas) {
    const TZTPopupColors& C = Colors();
    const int32_t W = width(), H = height();
    // The corners outside the rounded outline.
    ACanvas.FillRect(ZTToolkitRect(0, 0, W, H), C.Window);
    ACanvas.RoundRect(ZTToolkitRect(0, 0, W, H), 8, 8, C.ButtonFace, C.ButtonShadow);
    for (size_t I = 0; I < FButtons.size(); ++I) {
        const TZTMiniButton& B = FButtons[I];
        if (B.Hidden) continue;
        const QRect R = ButtonRect(int32_t(I));
        // The previous button ends 8 pixels before B.X (1-pixel gap plus 7), so x = B.X - 4 is the
        // middle of the gap.
        if (B.SepBefore) ACanvas.Line(B.X - 4, 6, B.X - 4, H - 6, C.ButtonShadow);
        // A disabled button never shows hover.
        const bool Hot = int32_t(I) == FHot && B.Enabled;
        if (B.Down || Hot)
            ACanvas.RoundRect(
                ZTToolkitRect(R.left(), R.top(), R.left() + R.width(), R.top() + FBtn), 6, 6,
                B.Down ? C.Highlight : C.ButtonHighlight, C.ButtonShadow);
        // A pressed state wins over enabled, and enabled over grey.
        const TZTColor Color = B.Down ? C.HighlightText : B.Enabled ? C.ButtonText : C.GrayText;
        if (B.Glyph == 0) {
            const QFont F = ButtonFont(B);
            ACanvas.SetFont(F, Color);
            ACanvas.TextOut(R.left() + (R.width() - ACanvas.TextWidth(B.Caption)) / 2,
                            R.top() + (R.height() - ACanvas.TextHeight()) / 2, B.Caption);
        } else {
            PaintGlyph(ACanvas, B, R, Color);
        }
    }
}

void TZTMiniBar::PaintGlyph(TZTCanvas& ACanvas, const TZTMiniButton& AButton, const QRect& R,
                            TZTColor AColor) {
    if (AButton.Glyph <= 3) {
        const int32_t H = FBtn - 10;
        const int32_t X0 = (R.width() - H) / 2 + R.left();
        const int32_t Y0 = (FBtn - 12) / 2 + R.top();
        for (int32_t L = 0; L < 4; ++L) {
            int32_t From = X0, To = X0 + H;
            if (L % 2 == 1) {
                if (AButton.Glyph == 1) To = X0 + H * 6 / 10;
                if (AButton.Glyph == 2) From = X0 + H * 2 / 10, To = X0 + H * 8 / 10;
                if (AButton.Glyph == 3) From = X0 + H * 4 / 10;
            }
            ACanvas.Line(From, Y0 + 1 + 3 * L, To, Y0 + 1 + 3 * L, AColor, 2);
        }
        return;
    }
    const int32_t S = FBtn - 10;
    const int32_t X0 = (R.width() - S) / 2 + R.left();
    const int32_t Y0 = (R.height() - S) / 2 + R.top();
    // Lines turn 2 pixels thick once the icon is larger than 17 pixels.
    const int PenW = S > 17 ? 2 : 1;
    if (AButton.Glyph == 4) {
        // Two rings of diameter 2C in the bottom corners, with two crossing blades up to the top
        // edge.
        const int32_t C = S / 4;
        ACanvas.Ellipse(ZTToolkitRect(X0, Y0 + S - 2 * C, X0 + 2 * C, Y0 + S), AColor, false);
        ACanvas.Ellipse(ZTToolkitRect(X0 + S - 2 * C, Y0 + S - 2 * C, X0 + S, Y0 + S), AColor,
                        false);
        ACanvas.Line(X0 + 2 * C - 1, Y0 + S - 2 * C, X0 + S - C, Y0, AColor, PenW);
        ACanvas.Line(X0 + S - 2 * C + 1, Y0 + S - 2 * C, X0 + C, Y0, AColor, PenW);
    } else if (AButton.Glyph == 5) {
        // The back sheet is drawn as four lines, and the front sheet as a frame offset by D down
        // and right.
        const int32_t C = S * 7 / 10, D = S - C;
        ACanvas.Line(X0 + D, Y0 + C, X0, Y0 + C, AColor, PenW);
        ACanvas.Line(X0, Y0 + C, X0, Y0, AColor, PenW);
        ACanvas.Line(X0, Y0, X0 + C, Y0, AColor, PenW);
        ACanvas.Line(X0 + C, Y0, X0 + C, Y0 + D, AColor, PenW);
        ACanvas.FrameRect(ZTToolkitRect(X0 + D, Y0 + D, X0 + S + 1, Y0 + S + 1), AColor, PenW);
    } else {
        // Any other glyph number: a board frame, a clip bar across the top and two text lines.
        ACanvas.FrameRect(ZTToolkitRect(X0 + 1, Y0 + 2, X0 + S, Y0 + S + 1), AColor, PenW);
        ACanvas.FillRect(ZTToolkitRect(X0 + S / 3, Y0, X0 + S - S / 3, Y0 + 4), AColor);
        ACanvas.Line(X0 + 4, Y0 + S / 2, X0 + S - 3, Y0 + S / 2, AColor);
        ACanvas.Line(X0 + 4, Y0 + S / 2 + 3, X0 + S - 5, Y0 + S / 2 + 3, AColor);
    }
}

void TZTMiniBar::MouseDown(Qt::MouseButton AButton, QPoint APoint) {
    if (AButton != Qt::LeftButton) return;
    const int32_t I = ButtonAt(APoint);
    // Goes through Press, so hidden or disabled buttons report nothing.
    if (I >= 0) Press(FButtons[size_t(I)].ID);
}

void TZTMiniBar::MouseMove(QPoint APoint) {
    const int32_t I = ButtonAt(APoint);
    // Only a change of the hovered button hides the old tooltip and shows the new hint; moving off
    // all buttons just hides it.
    if (I == FHot) return;
    FHot = I;
    QToolTip::hideText();
    if (I >= 0)
        QToolTip::showText(mapToGlobal(APoint), QString::fromStdString(FButtons[size_t(I)].Hint),
                           this);
    update();
}

void TZTMiniBar::leaveEvent(QEvent*) {
    // Leaving the bar clears the hover and its tooltip.
    if (FHot < 0) return;
    FHot = -1;
    QToolTip::hideText();
    update();
}
