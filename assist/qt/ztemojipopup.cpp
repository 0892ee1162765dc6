/*
 * Runs the emoji picker panel: category tabs, a search line and an eight-column grid of hits.
 * Every change of category, query or visibility goes through ReFilter. ReFilter rebuilds FHits
 * from the catalogue and resets FCursor to the new hit count, top row and a clamped selection.
 * Keys, wheel and mouse then move the selection through FCursor, and Pick closes the panel before
 * handing the selected emoji to OnPick. GridTop, TabRect, CellRect, TabAt and CellAt share the
 * layout that Paint draws.
 */
#include "assist/qt/ztemojipopup.h"

#include "model/zttext.h"
#include "render/qt/ztcanvas.h"
#include "render/qt/ztpaint_preedit.h"

void TZTEmojiPopup::SetCategory(int32_t AIndex) {
    // Switching category also drops the query, so clicking a tab leaves a search.
    if (AIndex < 0 || AIndex >= ZTEmojiCategoryCount()) return;
    FCategory = AIndex;
    FQuery.clear();
    FCursor.SetSelected(0);
    ReFilter();
}

void TZTEmojiPopup::SetQuery(const std::string& AValue) {
    FQuery = AValue;
    FCursor.SetSelected(0);
    ReFilter();
}

void TZTEmojiPopup::SetPreedit(const std::string& AValue) {
    // The hits depend only on query and category, so a new preedit needs a repaint but no
    // refilter.
    if (FPreedit == AValue) return;
    FPreedit = AValue;
    update();
}

void TZTEmojiPopup::ReFilter() {
    // For each candidate index the predicate passes on CanDrawEmoji's verdict on that entry's
    // code.
    FHits = ZTEmojiPickerHits(FQuery, FCategory, [this](int32_t AIndex) {
        return CanDrawEmoji(ZTEmojiInfo(AIndex).Code);
    });
    // The selection is read before Reset and then clamped to the last hit: with 5 hits and a kept
    // selection of 12 it becomes 4.
    const int32_t Keep = FCursor.Selected();
    FCursor.Reset(int32_t(FHits.size()), EmojiCols, EmojiRowsVisible);
    FCursor.SetSelected(std::min(Keep, int32_t(FHits.size()) - 1));
    // Scrolls back by the current top row, so the grid shows from its first row after every
    // refilter.
    FCursor.ScrollRows(-FCursor.Top());
    update();
}

void TZTEmojiPopup::SetSelected(int32_t AIndex) {
    FCursor.SetSelected(AIndex);
    update();
}

std::string TZTEmojiPopup::SelectedEmoji() const {
    return FHits.empty() ? std::string() : ZTEmojiInfo(FHits[size_t(Selected())]).Code;
}

void TZTEmojiPopup::Pick() {
    const std::string Emoji = SelectedEmoji();
    if (Emoji.empty()) return;
    // Closing comes first, so the OnPick handler runs with the picker already closed.
    Close();
    if (OnPick) OnPick(*this, Emoji);
}

void TZTEmojiPopup::DoShow() {
    FQuery.clear();
    FPreedit.clear();
    FCursor.SetSelected(0);
    ReFilter();
}

bool TZTEmojiPopup::HandleCategoryKey(int AKey) {
    const int32_t N = ZTEmojiCategoryCount();
    // Adding N - 1 keeps the modulus non-negative: with 8 categories, PageUp on category 0 gives
    // (0 + 7) % 8 = 7.
    if (AKey == Qt::Key_PageUp)
        SetCategory((FCategory + N - 1) % N);
    else if (AKey == Qt::Key_PageDown)
        SetCategory((FCategory + 1) % N);
    else
        return false;
    return true;
}

bool TZTEmojiPopup::HandleKey(int AKey, Qt::KeyboardModifiers AModifiers) {
    if (AModifiers & (Qt::AltModifier | Qt::MetaModifier)) return false;
    if (AModifiers & Qt::ControlModifier) return HandleCategoryKey(AKey);
    switch (AKey) {
    case Qt::Key_Backspace: {
        if (FQuery.empty()) return false;
        size_t Cut = FQuery.size() - 1;
        while (Cut > 0 && (uint8_t(FQuery[Cut]) & 0xC0) == 0x80) --Cut;
        SetQuery(FQuery.substr(0, Cut));
        return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Pick();
        return true;
    case Qt::Key_Escape:
        Close();
        return true;
    case Qt::Key_PageUp:
        // A page is a full screen of cells, 8 columns by 6 rows, so 48 entries.
        SetSelected(Selected() - EmojiCols * EmojiRowsVisible);
        return true;
    case Qt::Key_PageDown:
        SetSelected(Selected() + EmojiCols * EmojiRowsVisible);
        return true;
    case Qt::Key_End:
        SetSelected(int32_t(FHits.size()) - 1);
        return true;
    case Qt::Key_Home:
        SetSelected(0);
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
        SetSelected(Selected() + (AKey == Qt::Key_Left ? -1 : 1));
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        SetSelected(Selected() + (AKey == Qt::Key_Up ? -EmojiCols : EmojiCols));
        return true;
    default:
        return false;
    }
}

bool TZTEmojiPopup::HandleChar(const std::string& AText) {
    // Text starting with an ASCII control character (0-31) or DEL (127) is refused and never
    // enters the query.
    if (AText.empty() || uint8_t(AText[0]) <= 31 || uint8_t(AText[0]) == 127) return false;
    SetQuery(FQuery + AText);
    return true;
}

bool TZTEmojiPopup::HandleWheel(int ADelta) {
    // The wheel scrolls the grid one row without moving the selection: zero or negative delta
    // scrolls down, positive up.
    FCursor.ScrollRows(ADelta <= 0 ? 1 : -1);
    update();
    return true;
}

int32_t TZTEmojiPopup::GridTop() const {
    // Below the tab row (one cell high) and the status line (one text height), plus 16 pixels of
    // spacing.
    return TextHeight() + Cell() + 16;
}

void TZTEmojiPopup::CalcSize(int32_t& AWidth, int32_t& AHeight) {
    // Cells start at x = 4, giving a 4-pixel margin per side; the extra TextHeight in the height
    // is the footer line.
    AWidth = Cell() * EmojiCols + 8;
    AHeight = TextHeight() + GridTop() + Cell() * EmojiRowsVisible + 12;
}

QRect TZTEmojiPopup::SearchCaretRect() const {
    // Cell() + 12 equals Paint's status text top (StatusY + 4), and x follows the same prefix,
    // query and preedit drawn from x = 8.
    return QRect(8 + TextWidth("Suche: " + FQuery + FPreedit), Cell() + 12, 1, TextHeight());
}

QRect TZTEmojiPopup::TabRect(int32_t ACategory) const {
    // With a width of 264 and 8 categories each tab is 32 wide and tab 2 starts at x = 68.
    const int32_t TabW = (width() - 8) / ZTEmojiCategoryCount();
    return QRect(ACategory * TabW + 4, 4, TabW, Cell());
}

QRect TZTEmojiPopup::CellRect(int32_t AIndex) const {
    const int32_t Row = AIndex / EmojiCols - TopRow();
    if (AIndex < 0 || AIndex >= int32_t(FHits.size()) || Row < 0 || Row >= EmojiRowsVisible)
        return {};
    return QRect(AIndex % EmojiCols * Cell() + 4, GridTop() + Row * Cell(), Cell(), Cell());
}

int32_t TZTEmojiPopup::TabAt(QPoint APoint) const {
    const int32_t TabW = (width() - 8) / ZTEmojiCategoryCount();
    if (TabW <= 0 || APoint.y() <= 3 || APoint.y() >= Cell() + 4 || APoint.x() <= 3) return -1;
    const int32_t Tab = (APoint.x() - 4) / TabW;
    return Tab < ZTEmojiCategoryCount() ? Tab : -1;
}

int32_t TZTEmojiPopup::CellAt(QPoint APoint) const {
    const int32_t Top = GridTop();
    if (APoint.x() <= 3 || APoint.y() < Top) return -1;
    const int32_t Col = (APoint.x() - 4) / Cell();
    const int32_t Row = (APoint.y() - Top) / Cell();
    if (Col >= EmojiCols || Row >= EmojiRowsVisible) return -1;
    // With Cell() 32 and TopRow 2, the point (110, GridTop() + 40) gives Col 3, Row 1 and index 3
    // + 3 * 8 = 27.
    const int32_t Index = Col + (Row + TopRow()) * EmojiCols;
    return Index < int32_t(FHits.size()) ? Index : -1;
}

void TZTEmojiPopup::Paint(TZTCanvas& ACanvas) {
    const TZTPopupColors& C = Colors();
    const int32_t W = width(), H = height(), Cl = Cell(), N = ZTEmojiCategoryCount();
    ACanvas.FillRect(ZTToolkitRect(0, 0, W, H), C.Window);
    ACanvas.FrameRect(ZTToolkitRect(0, 0, W, H), C.Frame);
    for (int32_t I = 0; I < N; ++I) {
        const QRect Tab = TabRect(I);
        // No tab is highlighted while a query is typed.
        const bool Current = I == FCategory && FQuery.empty();
        ACanvas.FillRect(ZTToolkitRect(Tab.left(), Tab.top(), Tab.right() + 1, Tab.bottom() + 1),
                         Current ? C.Highlight : C.Window);
        const TZTIntegerArray First = ZTSearchEmoji({}, I);
        if (!First.empty()) DrawEmoji(ACanvas, ZTEmojiInfo(First[0]).Code, Cl - 8, Tab);
    }
    const int32_t StatusY = Cl + 8;
    if (!FQuery.empty() || !FPreedit.empty()) {
        ACanvas.SetFont(font(), C.Text);
        const std::string Typed = "Suche: " + FQuery;
        ACanvas.TextOut(8, StatusY + 4, Typed + FPreedit);
        const int32_t X = 8 + TextWidth(Typed);
        ZTPreeditUnderline(ACanvas, X, X + TextWidth(FPreedit), StatusY + 4 + TextHeight() - 1,
                           mpuSolid, C.Text);
    } else {
        ACanvas.SetFont(font(), C.GrayText);
        ACanvas.TextOut(8, StatusY + 4, ZTEmojiCategoryName(FCategory) + " - tippen zum Suchen");
    }
    const int32_t Top = GridTop();
    for (int32_t R = 0; R < EmojiRowsVisible; ++R)
        for (int32_t Col = 0; Col < EmojiCols; ++Col) {
            const int32_t Index = (TopRow() + R) * EmojiCols + Col;
            if (Index >= int32_t(FHits.size())) break;
            const QRect Box = CellRect(Index);
            if (Index == Selected())
                ACanvas.FillRect(
                    ZTToolkitRect(Box.left(), Box.top(), Box.left() + Cl, Box.top() + Cl),
                    C.Highlight);
            DrawEmoji(ACanvas, ZTEmojiInfo(FHits[size_t(Index)]).Code, Cl - 8, Box);
        }
    const int32_t FootY = Top + Cl * EmojiRowsVisible + 2;
    ACanvas.SetFont(font(), C.GrayText);
    ACanvas.TextOut(8, FootY + 4,
                    FHits.empty() ? std::string("Nichts gefunden")
                                  : ":" + ZTEmojiInfo(FHits[size_t(Selected())]).Shortcode + ":");
}

void TZTEmojiPopup::MouseDown(Qt::MouseButton AButton, QPoint APoint) {
    // A tab click switches category; a cell click selects and picks at once.
    if (AButton != Qt::LeftButton) return;
    const int32_t Tab = TabAt(APoint);
    if (Tab >= 0) {
        SetCategory(Tab);
        return;
    }
    const int32_t Index = CellAt(APoint);
    if (Index < 0) return;
    SetSelected(Index);
    Pick();
}

void TZTEmojiPopup::MouseMove(QPoint APoint) {
    const int32_t Index = CellAt(APoint);
    if (Index >= 0 && Index != Selected()) SetSelected(Index);
}
