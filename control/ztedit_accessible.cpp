// The accessible interface of TZTEdit: the text as the view of TZTEditAccess shows
// it, geometry from the layout queries, edits through the editing core.
#include "control/ztedit_accessible.h"

#include <QAccessibleWidget>

#include "assist/qt/ztpopup_accessible.h"
#include "control/ztedit.h"
#include "control/ztedit_access.h"

namespace {

// Qt's accessible object for one TZTEdit. Every query goes through the editor's TZTEditAccess
// view, so offsets count UTF-16 units of the gap's value while a gap is edited and of the
// document's text otherwise.
class TZTEditAccessible : public QAccessibleWidget,
                          public QAccessibleTextInterface,
                          public QAccessibleEditableTextInterface {
public:
    explicit TZTEditAccessible(TZTEdit* AEdit)
        : QAccessibleWidget(AEdit, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType AType) override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text AType) const override;

    // ---- QAccessibleTextInterface ----
    void selection(int AIndex, int* AStart, int* AEnd) const override;
    int selectionCount() const override;
    // Only one selection can exist, so adding a selection replaces the current one.
    void addSelection(int AStart, int AEnd) override { setSelection(0, AStart, AEnd); }
    void removeSelection(int AIndex) override;
    void setSelection(int AIndex, int AStart, int AEnd) override;
    int cursorPosition() const override { return Access().Caret(); }
    void setCursorPosition(int APosition) override { Select(APosition, APosition); }
    QString text(int AStart, int AEnd) const override;
    QString textBeforeOffset(int AOffset, QAccessible::TextBoundaryType AType, int* AStart,
                             int* AEnd) const override;
    QString textAfterOffset(int AOffset, QAccessible::TextBoundaryType AType, int* AStart,
                            int* AEnd) const override;
    QString textAtOffset(int AOffset, QAccessible::TextBoundaryType AType, int* AStart,
                         int* AEnd) const override;
    int characterCount() const override { return int(Access().Text().size()); }
    QRect characterRect(int AOffset) const override;
    int offsetAtPoint(const QPoint& APoint) const override;
    void scrollToSubstring(int AStart, int AEnd) override;
    QString attributes(int AOffset, int* AStart, int* AEnd) const override;

    // ---- QAccessibleEditableTextInterface ----
    void deleteText(int AStart, int AEnd) override { replaceText(AStart, AEnd, QString()); }
    void insertText(int AOffset, const QString& AText) override {
        replaceText(AOffset, AOffset, AText);
    }
    void replaceText(int AStart, int AEnd, const QString& AText) override;

private:
    // The cast relies on EditFactory creating this object only for widgets whose class name is
    // TZTEdit.
    TZTEdit& Edit() const { return *static_cast<TZTEdit*>(widget()); }
    TZTEditAccess& Access() const { return Edit().Access(); }
    // Character and line stretches the generic boundary search does not know.
    bool OwnBounds(int AOffset, QAccessible::TextBoundaryType AType, int& AStart, int& AEnd) const;
    bool LineBounds(int AOffset, int& AStart, int& AEnd) const;
    // The rectangle of [AStart, AEnd) in client coordinates.
    QRect ClientRect(int AStart, int AEnd) const;
    QRect GapRect(int AStart, int AEnd) const;
    void Select(int AAnchor, int ACaret);
};

// Hands out the text and editable-text interfaces that this object implements itself; every other
// kind goes to the widget base.
void* TZTEditAccessible::interface_cast(QAccessible::InterfaceType AType) {
    if (AType == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (AType == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(AType);
}

// Editable is always the opposite of the view's read-only flag, and multiLine is false in the gap
// view.
QAccessible::State TZTEditAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    const bool readOnly = Access().ReadOnlyView();
    s.readOnly = readOnly;
    s.editable = !readOnly;
    s.multiLine = !Access().GapView();
    s.selectableText = true;
    s.focusable = true;
    return s;
}

QString TZTEditAccessible::text(QAccessible::Text AType) const {
    switch (AType) {
    case QAccessible::Name:
        return Access().Name();
    case QAccessible::Description:
        return Access().Description();
    case QAccessible::Value:
        return Access().Text().toString();
    default:
        return QAccessibleWidget::text(AType);
    }
}

// Both ends are 0 when AIndex is not 0 or nothing is selected. Otherwise the range lies between
// caret and anchor in ascending order, so caret 3 and anchor 8 give 3..8.
void TZTEditAccessible::selection(int AIndex, int* AStart, int* AEnd) const {
    *AStart = *AEnd = 0;
    if (AIndex != 0 || selectionCount() == 0) return;
    const int caret = Access().Caret(), anchor = Access().Anchor();
    *AStart = std::min(caret, anchor);
    *AEnd = std::max(caret, anchor);
}

int TZTEditAccessible::selectionCount() const {
    return Access().Caret() != Access().Anchor() ? 1 : 0;
}

// Collapses the selection by moving the anchor and the caret onto the caret.
void TZTEditAccessible::removeSelection(int AIndex) {
    if (AIndex == 0) setCursorPosition(cursorPosition());
}

void TZTEditAccessible::setSelection(int AIndex, int AStart, int AEnd) {
    if (AIndex == 0) Select(AStart, AEnd);
}

// Places the anchor first without extending, then the caret with extending, in whichever view is
// shown. AfterOperation then runs, as after any editing operation.
void TZTEditAccessible::Select(int AAnchor, int ACaret) {
    TZTEdit& edit = Edit();
    TZTEditAccess& access = Access();
    if (access.GapView()) {
        TZTGapEditor& gap = edit.Core().GapEditor();
        gap.Move(access.GapIndex(AAnchor), false);
        gap.Move(access.GapIndex(ACaret), true);
    } else {
        const TZTAccessText& text = access.DocText();
        // Both positions are taken from the access text before the first caret move.
        const TZTPos anchor = text.PosAt(AAnchor), caret = text.PosAt(ACaret);
        edit.Core().SetCaret(anchor, false);
        edit.Core().SetCaret(caret, true);
    }
    edit.AfterOperation();
}

// Offsets are clamped to the text, and an end before the start gives an empty string: (5, 2) on a
// 10-unit text clamps the end to 5 and returns "".
QString TZTEditAccessible::text(int AStart, int AEnd) const {
    const QStringView all = Access().Text();
    AStart = std::clamp(AStart, 0, int(all.size()));
    AEnd = std::clamp(AEnd, AStart, int(all.size()));
    return all.mid(AStart, AEnd - AStart).toString();
}

// A layout line, widened at the container's edges to what the text shows around
// it (a list marker before, the line feed after), so the lines tile the text.
bool TZTEditAccessible::LineBounds(int AOffset, int& AStart, int& AEnd) const {
    TZTEdit& edit = Edit();
    const TZTAccessText& text = Access().DocText();
    const QStringView all = Access().Text();
    // The layout must be current before its containers and lines are looked up.
    edit.UpdateLayout();
    const TZTLayout& layout = edit.Layout();
    const TZTPos pos = text.PosAt(AOffset);
    const TZTContainer* c = layout.ContainerOf(pos);
    // Returning false lets the caller fall back to the generic boundary search.
    if (!c || c->Lines.empty()) return false;
    const int32_t index = layout.FindLineIndex(*c, pos.Offset);
    const TZTLine& line = c->Lines[size_t(index)];
    AStart = text.OffsetOf(ZTPos(pos.Block, pos.Cell, line.CharStart));
    AEnd = text.OffsetOf(ZTPos(pos.Block, pos.Cell, line.CharStart + line.CharCount));
    // On a container's first line, the start moves back to just after the previous line feed, so
    // it takes in whatever the text shows before the line.
    if (index == 0 && AStart > 0) AStart = int(all.lastIndexOf(u'\n', AStart - 1) + 1);
    // On a container's last line, the end runs through the next line feed, or to the end of the
    // text when none follows.
    if (index == c->LineCount() - 1) {
        const qsizetype feed = all.indexOf(u'\n', AEnd);
        AEnd = feed < 0 ? int(all.size()) : int(feed) + 1;
    }
    // The stretch is rejected when, even after widening, it does not contain AOffset.
    return AStart <= AOffset && AOffset < AEnd;
}

// Only the document view has its own stretches. Characters come from the access text's CharBounds,
// where an empty stretch means none, and lines come from LineBounds.
bool TZTEditAccessible::OwnBounds(int AOffset, QAccessible::TextBoundaryType AType, int& AStart,
                                  int& AEnd) const {
    if (Access().GapView()) return false;
    if (AType == QAccessible::CharBoundary) {
        Access().DocText().CharBounds(AOffset, AStart, AEnd);
        return AStart < AEnd;
    }
    return AType == QAccessible::LineBoundary && LineBounds(AOffset, AStart, AEnd);
}

QString TZTEditAccessible::textAtOffset(int AOffset, QAccessible::TextBoundaryType AType,
                                        int* AStart, int* AEnd) const {
    if (!OwnBounds(AOffset, AType, *AStart, *AEnd))
        return QAccessibleTextInterface::textAtOffset(AOffset, AType, AStart, AEnd);
    return text(*AStart, *AEnd);
}

// The previous stretch is the one containing the unit just before the current stretch's start.
// When that start is 0, both ends are set to 0 and the result is empty.
QString TZTEditAccessible::textBeforeOffset(int AOffset, QAccessible::TextBoundaryType AType,
                                            int* AStart, int* AEnd) const {
    int start = 0, end = 0;
    if (!OwnBounds(AOffset, AType, start, end))
        return QAccessibleTextInterface::textBeforeOffset(AOffset, AType, AStart, AEnd);
    *AStart = *AEnd = start;
    return start > 0 ? textAtOffset(start - 1, AType, AStart, AEnd) : QString();
}

// The next stretch begins at the current stretch's end. When that end is the end of the text, both
// ends equal it and the result is empty.
QString TZTEditAccessible::textAfterOffset(int AOffset, QAccessible::TextBoundaryType AType,
                                           int* AStart, int* AEnd) const {
    int start = 0, end = 0;
    if (!OwnBounds(AOffset, AType, start, end))
        return QAccessibleTextInterface::textAfterOffset(AOffset, AType, AStart, AEnd);
    *AStart = *AEnd = end;
    return end < characterCount() ? textAtOffset(end, AType, AStart, AEnd) : QString();
}

// The gap's value is laid out in a chip. The x values come from the caret places of the two
// indices within it, while the top and height come from the chip, shifted by the scroll offset. If
// any of these is missing, the result is a null rectangle.
QRect TZTEditAccessible::GapRect(int AStart, int AEnd) const {
    TZTEdit& edit = Edit();
    const TZTGapEditor& gap = edit.Core().GapEditor();
    const TZTRun* run = gap.Run();
    TZTRect chip;
    TZTFontSpec font;
    int32_t x1 = 0, x2 = 0;
    if (!run || !edit.Layout().ChipInfo(gap.Pos(), chip, font) ||
        !edit.Layout().ChipCaretX(gap.Pos(), run->Value, Access().GapIndex(AStart), x1) ||
        !edit.Layout().ChipCaretX(gap.Pos(), run->Value, Access().GapIndex(AEnd), x2))
        return {};
    // std::max keeps the width at zero when the end lies left of the start.
    return QRect(x1, chip.Top - edit.ScrollY(), std::max(x2 - x1, 0), chip.Bottom - chip.Top);
}

// An image at AStart gets its whole image rectangle. Other text gets a rectangle at the start's
// caret place, with a width only when the end's caret place lies on the same line further right;
// otherwise the width is zero.
QRect TZTEditAccessible::ClientRect(int AStart, int AEnd) const {
    TZTEdit& edit = Edit();
    edit.UpdateLayout();
    if (Access().GapView()) return GapRect(AStart, AEnd);
    const TZTAccessText& text = Access().DocText();
    const TZTLayout& layout = edit.Layout();
    const TZTPos from = text.PosAt(AStart);
    TZTRect image;
    if (text.FormatAt(AStart, {}).Kind == mrImage && layout.ImageRect(from, image))
        return QRect(image.Left, image.Top - edit.ScrollY(), image.Right - image.Left,
                     image.Bottom - image.Top);
    int32_t x = 0, y = 0, h = 0, x2 = 0, y2 = 0, h2 = 0;
    if (!layout.PosToPoint(from, x, y, h)) return {};
    const bool sameLine = layout.PosToPoint(text.PosAt(AEnd), x2, y2, h2) && y2 == y && x2 > x;
    return QRect(x, y - edit.ScrollY(), sameLine ? x2 - x : 0, h);
}

// In the document view, the character's stretch from CharBounds replaces AOffset..AOffset+1. The
// client rectangle is shifted by the contents margin and mapped to screen coordinates.
QRect TZTEditAccessible::characterRect(int AOffset) const {
    int start = AOffset, end = AOffset + 1;
    if (!Access().GapView()) Access().DocText().CharBounds(AOffset, start, end);
    const QRect r = ClientRect(start, end);
    if (r.isNull()) return {};
    TZTEdit& edit = Edit();
    return QRect(edit.mapToGlobal(r.topLeft() + edit.contentsRect().topLeft()), r.size());
}

// Returns -1 for points outside the contents area; in the gap view, the chip's index at the
// point's x is turned into an offset in the value.
int TZTEditAccessible::offsetAtPoint(const QPoint& APoint) const {
    TZTEdit& edit = Edit();
    const QPoint local = edit.mapFromGlobal(APoint);
    if (!edit.contentsRect().contains(local)) return -1;
    const QPoint client = local - edit.contentsRect().topLeft();
    TZTEditAccess& access = Access();
    if (access.GapView()) {
        const TZTGapEditor& gap = edit.Core().GapEditor();
        return access.GapOffset(edit.Layout().ChipIndexAt(gap.Pos(), gap.Run()->Value, client.x()));
    }
    // The layout gives the nearest caret place; the character at the point starts
    // there or, when the point lies left of it, before it.
    const TZTAccessText& text = access.DocText();
    int offset = text.OffsetOf(edit.PosAt(client.x(), client.y()));
    int start = 0, end = 0;
    text.CharBounds(offset, start, end);
    // When the caret place falls inside a character, the point's position relative to that
    // character's end decides between its start and its end.
    if (start < offset) offset = client.x() >= ClientRect(end, end).left() ? end : start;
    // A point left of the chosen place belongs to the character before that place, and that
    // character's start becomes the result.
    if (offset > 0 && client.x() < ClientRect(offset, offset).left())
        text.CharBounds(offset - 1, offset, end);
    return offset;
}

// Nothing happens when there is no rectangle or the stretch's top and bottom already lie inside
// the client area. Otherwise the top is scrolled to a third of the client height: top 900, client
// height 600 and scroll 0 give scroll 700.
void TZTEditAccessible::scrollToSubstring(int AStart, int AEnd) {
    TZTEdit& edit = Edit();
    const QRect r = ClientRect(AStart, AEnd);
    if (r.isNull() || (r.top() >= 0 && r.bottom() < edit.ClientHeight())) return;
    edit.SetScrollY(edit.ScrollY() + r.top() - edit.ClientHeight() / 3);
}

// A value may not hold the separators of the attribute list.
QString AttributeValue(const std::string& AValue) {
    QString v = QString::fromStdString(AValue);
    // The percent sign is escaped first, so the escapes added for colon and semicolon are not
    // escaped a second time.
    v.replace(u'%', QStringLiteral("%25"));
    v.replace(u':', QStringLiteral("%3A"));
    v.replace(u';', QStringLiteral("%3B"));
    return v;
}

// The gap view reports one stretch without attributes over the whole value. The document view
// reports the formatting run around AOffset as name:value; pairs.
QString TZTEditAccessible::attributes(int AOffset, int* AStart, int* AEnd) const {
    *AStart = *AEnd = AOffset;
    if (Access().GapView()) {
        *AStart = 0;
        *AEnd = characterCount();
        return {};
    }
    const TZTAccessFormat f = Access().DocText().FormatAt(AOffset, {});
    *AStart = f.Start;
    *AEnd = f.End;
    QString out;
    if (f.Styles.Has(misBold)) out += QStringLiteral("font-weight:bold;");
    if (f.Styles.Has(misItalic)) out += QStringLiteral("font-style:italic;");
    if (f.Styles.Has(misUnderline)) out += QStringLiteral("text-underline-type:single;");
    if (f.Styles.Has(misStrike)) out += QStringLiteral("text-line-through-type:single;");
    // Both code spans and code blocks are reported as monospace.
    if (f.Styles.Has(misCode) || f.CodeBlock) out += QStringLiteral("font-family:monospace;");
    if (f.HeadingLevel > 0) out += QStringLiteral("heading-level:%1;").arg(f.HeadingLevel);
    if (!f.Url.empty()) out += QStringLiteral("link:") + AttributeValue(f.Url) + u';';
    return out;
}

// Ignored in a read-only view. Otherwise the range is selected, then deleted when the text is
// empty or replaced by inserting the text.
void TZTEditAccessible::replaceText(int AStart, int AEnd, const QString& AText) {
    TZTEdit& edit = Edit();
    TZTEditAccess& access = Access();
    if (access.ReadOnlyView()) return;
    // toStdString turns the UTF-16 text into UTF-8 for the editing core.
    const std::string text = AText.toStdString();
    if (access.GapView()) {
        TZTGapEditor& gap = edit.Core().GapEditor();
        gap.Move(access.GapIndex(AStart), false);
        gap.Move(access.GapIndex(AEnd), true);
        if (text.empty())
            gap.Delete(false, false);
        else
            gap.Insert(text);
        edit.AfterOperation();
        return;
    }
    // The range's positions are taken from the access text before the first caret move.
    const TZTAccessText& doc = access.DocText();
    TZTEditCore& core = edit.Core();
    core.SetCaret(doc.PosAt(AStart), false);
    core.SetCaret(doc.PosAt(AEnd), true);
    core.SeparateUndoStep();
    if (text.empty())
        core.DeleteSelection();
    else
        core.PastePlainText(text, false);
    edit.AfterOperation();
}

// Qt asks every installed factory for an interface. Widgets not named TZTEdit get nullptr here,
// which leaves them to the other factories or Qt's defaults.
QAccessibleInterface* EditFactory(const QString& AClassName, QObject* AObject) {
    if (AClassName == QLatin1String("TZTEdit") && AObject && AObject->isWidgetType())
        return new TZTEditAccessible(static_cast<TZTEdit*>(AObject));
    return nullptr;
}

} // namespace

// The static's initializer runs only once, however many editors call this, and installs both this
// factory and the panel's.
void ZTInstallEditAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(EditFactory);
        ZTInstallPanelAccessibility();
        return true;
    }();
    (void)installed;
}
