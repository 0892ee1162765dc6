// Accessible names, roles and current entries of the editor's floating panels.
#include "assist/qt/ztpopup_accessible.h"

#include <QAccessibleWidget>

#include "assist/qt/ztemojipopup.h"
#include "assist/qt/ztemojisuggestpopup.h"
#include "assist/qt/ztkeyhelppopup.h"
#include "assist/qt/ztminibar.h"
#include "assist/qt/ztsnippetpopup.h"

namespace {

QString Q(const std::string& AText) {
    return QString::fromStdString(AText);
}

QString Place(int32_t AIndex, size_t ACount) {
    return QStringLiteral(", %1 von %2").arg(AIndex + 1).arg(ACount);
}

QString EmojiEntry(const TZTIntegerArray& AHits, int32_t AIndex) {
    if (AIndex < 0 || size_t(AIndex) >= AHits.size()) return {};
    const TZTEmojiInfo info = ZTEmojiInfo(AHits[size_t(AIndex)]);
    return Q(info.Code) + QStringLiteral(" :") + Q(info.Shortcode) + u':' +
           Place(AIndex, AHits.size());
}

QString MiniBarButtons(const TZTMiniBar& ABar) {
    QStringList captions;
    for (int32_t i = 0; i < ABar.ButtonCount(); ++i) {
        const TZTMiniButton& button = ABar.Button(i);
        if (!button.Hidden) captions << Q(button.Hint.empty() ? button.Caption : button.Hint);
    }
    return captions.join(QStringLiteral(", "));
}

QAccessible::Role PanelRole(const QWidget* APanel) {
    if (qobject_cast<const TZTMiniBar*>(APanel)) return QAccessible::ToolBar;
    if (qobject_cast<const TZTKeyHelpPopup*>(APanel)) return QAccessible::HelpBalloon;
    return QAccessible::List;
}

class TZTPanelAccessible : public QAccessibleWidget {
public:
    explicit TZTPanelAccessible(QWidget* APanel)
        : QAccessibleWidget(APanel, PanelRole(APanel), ZTPanelName(APanel)) {}

    QString text(QAccessible::Text AType) const override {
        if (AType == QAccessible::Value || AType == QAccessible::Description)
            return ZTPanelCurrentItem(widget());
        return QAccessibleWidget::text(AType);
    }
};

QAccessibleInterface* PanelFactory(const QString& AClassName, QObject* AObject) {
    static const QStringList panels = {
        QStringLiteral("TZTSnippetPopup"), QStringLiteral("TZTEmojiPopup"),
        QStringLiteral("TZTEmojiSuggestPopup"), QStringLiteral("TZTMiniBar"),
        QStringLiteral("TZTKeyHelpPopup")};
    if (!panels.contains(AClassName) || !AObject || !AObject->isWidgetType()) return nullptr;
    return new TZTPanelAccessible(static_cast<QWidget*>(AObject));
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

QString ZTPanelCurrentItem(const QWidget* APanel) {
    if (const auto* list = qobject_cast<const TZTSnippetPopup*>(APanel)) {
        const TZTSnippetItem* item = list->SelectedItem();
        if (!item) return {};
        return Q(item->Kuerzel()) + QStringLiteral(", ") + Q(item->DisplayTitle()) +
               Place(list->Selected(), list->Items().size());
    }
    if (const auto* picker = qobject_cast<const TZTEmojiPopup*>(APanel))
        return EmojiEntry(picker->Hits(), picker->Selected());
    if (const auto* suggest = qobject_cast<const TZTEmojiSuggestPopup*>(APanel))
        return EmojiEntry(suggest->Hits(), suggest->Selected());
    if (const auto* bar = qobject_cast<const TZTMiniBar*>(APanel)) return MiniBarButtons(*bar);
    return {};
}

void ZTInstallPanelAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(PanelFactory);
        return true;
    }();
    (void)installed;
}
