// The accessible interfaces of the editor's floating panels and their entries.
#include "assist/qt/ztpopup_accessible.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>

#include "assist/qt/ztemojipopup.h"
#include "assist/qt/ztemojisuggestpopup.h"
#include "assist/qt/ztkeyhelppopup.h"
#include "assist/qt/ztminibar.h"
#include "assist/qt/ztpanelitems.h"
#include "assist/qt/ztsnippetpopup.h"

namespace {

// The format bar is announced as a tool bar; every other panel is a list.
QAccessible::Role PanelRole(const QWidget* APanel) {
    if (qobject_cast<const TZTMiniBar*>(APanel)) return QAccessible::ToolBar;
    return QAccessible::List;
}

// One entry of a panel, named by its place: what it shows is read from the panel
// each time, so a list that changes its entries needs no new objects.
class TZTPanelItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // The entry is fixed by its position only; its content is looked up again on each query.
    TZTPanelItemAccessible(QWidget* APanel, int AIndex) : FPanel(APanel), FIndex(AIndex) {}

    QWidget* Panel() const { return FPanel; }
    int Index() const { return FIndex; }

    // Invalid once the panel is destroyed, which nulls the QPointer, or once the panel has fewer
    // entries than this index.
    bool isValid() const override { return FPanel && FIndex < ZTPanelItemCount(FPanel); }
    // Entries are not QObjects, so there is no object; their window is the panel's window.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return FPanel ? FPanel->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(FPanel);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}

    QString text(QAccessible::Text AType) const override {
        // Each query rebuilds the entry from the panel; only Name and Description are provided.
        const TZTPanelItem item = Item();
        if (AType == QAccessible::Name) return item.Name;
        if (AType == QAccessible::Description) return item.Description;
        return {};
    }
    QRect rect() const override {
        const QRect r = Item().Rect;
        // Entry rectangles are in panel coordinates and are mapped to global ones here; an empty
        // rectangle, meaning the entry is scrolled out of sight, stays empty.
        return r.isEmpty() ? QRect() : QRect(FPanel->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return Item().Role; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        const TZTPanelItem item = Item();
        const bool shown = FPanel->isVisible();
        s.invisible = !shown;
        // An entry is offscreen when the panel is hidden or when it is scrolled out of sight.
        s.offscreen = !shown || item.Rect.isEmpty();
        s.disabled = !item.Enabled;
        s.pressed = item.Checked;
        // Buttons are neither focusable nor selectable; rows, tabs and headings are.
        s.focusable = item.Role != QAccessible::Button;
        s.selectable = s.focusable;
        s.selected = item.Current;
        // Panels never hold the real focus, so focused marks the entry the panel follows, and only
        // while the panel is shown.
        s.focused = shown && FIndex == ZTPanelCurrentIndex(FPanel);
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType AType) override {
        // Only the action interface is offered.
        return AType == QAccessible::ActionInterface
                   ? static_cast<QAccessibleActionInterface*>(this)
                   : nullptr;
    }

    QStringList actionNames() const override {
        const TZTPanelItem item = Item();
        // An entry without a Press action, such as a key overview row, or a disabled entry offers
        // no action.
        if (!item.Press || !item.Enabled) return {};
        return {pressAction()};
    }
    void doAction(const QString& AName) override {
        const TZTPanelItem item = Item();
        // Press and Enabled are checked again because the panel may have changed since the action
        // names were read.
        if (AName == pressAction() && item.Press && item.Enabled) item.Press();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    TZTPanelItem Item() const { return FPanel ? ZTPanelItem(FPanel, FIndex) : TZTPanelItem(); }

    // The QPointer becomes null when the widget is destroyed; isValid, window and Item test it for
    // that.
    QPointer<QWidget> FPanel;
    int FIndex;
};

class TZTPanelAccessible : public QAccessibleWidget {
public:
    // The German panel name from ZTPanelName becomes the widget's accessible name.
    explicit TZTPanelAccessible(QWidget* APanel)
        : QAccessibleWidget(APanel, PanelRole(APanel), ZTPanelName(APanel)) {}
    ~TZTPanelAccessible() override {
        // Only registered slots are deleted; a zero id marks an entry that was never asked for.
        for (const QAccessible::Id id : FChildren)
            if (id) QAccessible::deleteAccessibleInterface(id);
    }

    QString text(QAccessible::Text AType) const override {
        // Value and Description both carry the current entry with its place, or the format bar's
        // button names.
        if (AType == QAccessible::Value || AType == QAccessible::Description)
            return ZTPanelCurrentItem(widget());
        return QAccessibleWidget::text(AType);
    }

    int childCount() const override { return ZTPanelItemCount(widget()); }
    // The entries' objects are made when first asked for and live as long as the panel.
    QAccessibleInterface* child(int AIndex) const override {
        if (AIndex < 0 || AIndex >= childCount()) return nullptr;
        // The cache grows with zero ids up to the requested index; it is mutable because child is
        // const.
        if (size_t(AIndex) >= FChildren.size()) FChildren.resize(size_t(AIndex) + 1, 0);
        QAccessible::Id& id = FChildren[size_t(AIndex)];
        // An entry object, once registered for an index, is reused for as long as the panel lives
        // and reads its content anew on each query.
        if (!id)
            id = QAccessible::registerAccessibleInterface(
                new TZTPanelItemAccessible(widget(), AIndex));
        return QAccessible::accessibleInterface(id);
    }
    int indexOfChild(const QAccessibleInterface* AChild) const override {
        // Interfaces of other kinds, entries of another panel and indices past the current count
        // all give -1.
        const auto* item = dynamic_cast<const TZTPanelItemAccessible*>(AChild);
        return item && item->Panel() == widget() && item->Index() < childCount() ? item->Index()
                                                                                 : -1;
    }
    QAccessibleInterface* childAt(int X, int Y) const override {
        // The point arrives in global coordinates; entries scrolled out of sight have empty
        // rectangles and so never match.
        const QPoint at = widget()->mapFromGlobal(QPoint(X, Y));
        for (int i = 0; i < childCount(); ++i)
            if (ZTPanelItem(widget(), i).Rect.contains(at)) return child(i);
        return nullptr;
    }

private:
    mutable std::vector<QAccessible::Id> FChildren;
};

QAccessibleInterface* PanelFactory(const QString& AClassName, QObject* AObject) {
    // Only these five class names get a panel interface; for any other object the factory returns
    // nullptr.
    static const QStringList panels = {
        QStringLiteral("TZTSnippetPopup"), QStringLiteral("TZTEmojiPopup"),
        QStringLiteral("TZTEmojiSuggestPopup"), QStringLiteral("TZTMiniBar"),
        QStringLiteral("TZTKeyHelpPopup")};
    // Objects that are not widgets are refused before the static_cast.
    if (!panels.contains(AClassName) || !AObject || !AObject->isWidgetType()) return nullptr;
    return new TZTPanelAccessible(static_cast<QWidget*>(AObject));
}

// The format bar's shown buttons, as the bar's description lists them.
QString MiniBarButtons(QWidget* ABar) {
    QStringList names;
    // Two shown buttons named A and B give "A, B".
    for (int i = 0; i < ZTPanelItemCount(ABar); ++i) names << ZTPanelItem(ABar, i).Name;
    return names.join(QStringLiteral(", "));
}

} // namespace

QString ZTPanelName(const QWidget* APanel) {
    if (qobject_cast<const TZTSnippetPopup*>(APanel)) return QStringLiteral("Textbausteine");
    if (qobject_cast<const TZTEmojiPopup*>(APanel)) return QStringLiteral("Emoji-Auswahl");
    if (qobject_cast<const TZTEmojiSuggestPopup*>(APanel))
        return QStringLiteral("Emoji-Vorschläge");
    if (qobject_cast<const TZTMiniBar*>(APanel)) return QStringLiteral("Format-Leiste");
    if (qobject_cast<const TZTKeyHelpPopup*>(APanel)) return QStringLiteral("Tastenübersicht");
    return {};
}

QString ZTPanelCurrentItem(QWidget* APanel) {
    // The format bar has no current entry, so its buttons are listed instead.
    if (qobject_cast<TZTMiniBar*>(APanel)) return MiniBarButtons(APanel);
    const int current = ZTPanelCurrentIndex(APanel);
    if (current < 0) return {};
    // The picker's place counts its emoji, not its category tabs.
    const int first = qobject_cast<TZTEmojiPopup*>(APanel) ? ZTEmojiCategoryCount() : 0;
    return ZTPanelItem(APanel, current).Name + QStringLiteral(", %1 von %2")
                                                   .arg(current - first + 1)
                                                   .arg(ZTPanelItemCount(APanel) - first);
}

QAccessibleInterface* ZTPanelCurrentAccessible(QWidget* APanel) {
    const int current = ZTPanelCurrentIndex(APanel);
    QAccessibleInterface* panel = QAccessible::queryAccessibleInterface(APanel);
    // child creates and caches the entry object the first time it is asked for.
    return current >= 0 && panel ? panel->child(current) : nullptr;
}

void ZTInstallPanelAccessibility() {
    // A function-local static is initialised only once, so repeated calls install the factory a
    // single time.
    static const bool installed = [] {
        QAccessible::installFactory(PanelFactory);
        return true;
    }();
    (void)installed;
}
