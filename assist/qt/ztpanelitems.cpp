// The entries of the floating panels: names, roles, places, states and actions.
#include "assist/qt/ztpanelitems.h"

#include "assist/qt/ztemojipopup.h"
#include "assist/qt/ztemojisuggestpopup.h"
#include "assist/qt/ztkeyhelppopup.h"
#include "assist/qt/ztminibar.h"
#include "assist/qt/ztsnippetpopup.h"
#include "assist/ztkeyhelp.h"

namespace {

// QString::fromStdString reads the bytes as UTF-8.
QString Q(const std::string& AText) {
    return QString::fromStdString(AText);
}

// A name as it is spoken: the ellipsis that says a dialog follows is left out.
QString Spoken(const std::string& AName) {
    QString name = Q(AName);
    // Only a trailing space followed by the ellipsis is cut: the ellipsis is a single QChar, so
    // chop(2) removes both, and "Link …" becomes "Link"; an ellipsis with no space before it
    // stays.
    if (name.endsWith(QStringLiteral(" …"))) name.chop(2);
    return name;
}

// An emoji is named by its German keywords; its short code is what one types.
void NameEmoji(TZTPanelItem& AItem, int32_t ACatalogueIndex) {
    const TZTEmojiInfo info = ZTEmojiInfo(ACatalogueIndex);
    // The name is the emoji followed by a space and its keywords; the short code "smile" gives the
    // description ":smile:".
    AItem.Name = Q(info.Code + ' ' + info.Keywords);
    AItem.Description = Q(':' + info.Shortcode + ':');
}

// Pressing an entry highlights and picks it, as a click does.
template <class TPanel> std::function<void()> PickAction(TPanel& APanel, int32_t AIndex) {
    // The lambda holds the panel by reference. SetSelected comes first because Pick acts on the
    // selected entry.
    return [&APanel, AIndex] {
        APanel.SetSelected(AIndex);
        APanel.Pick();
    };
}

// The index of the shown button that is the AIndex-th shown one, or -1.
int32_t ShownButton(const TZTMiniBar& ABar, int AIndex) {
    // AIndex counts down only at shown buttons: with hidden, shown, shown and AIndex 1, the button
    // at 1 takes it to 0 and the button at 2 matches, so 2 is returned.
    for (int32_t i = 0; i < ABar.ButtonCount(); ++i)
        if (!ABar.Button(i).Hidden && AIndex-- == 0) return i;
    return -1;
}

int ShownButtonCount(const TZTMiniBar& ABar) {
    int count = 0;
    for (int32_t i = 0; i < ABar.ButtonCount(); ++i) count += ABar.Button(i).Hidden ? 0 : 1;
    return count;
}

TZTPanelItem MiniBarItem(TZTMiniBar& ABar, int AIndex) {
    TZTPanelItem item;
    const int32_t index = ShownButton(ABar, AIndex);
    // An index beyond the shown buttons gives a default entry with no name and no Press.
    if (index < 0) return item;
    const TZTMiniButton& button = ABar.Button(index);
    // The caption is used when the button has no name of its own.
    item.Name = Spoken(!button.Name.empty() ? button.Name : button.Caption);
    item.Description = Q(button.Hint);
    item.Role = QAccessible::Button;
    item.Rect = ABar.ButtonRect(index);
    item.Checked = button.Down;
    item.Enabled = button.Enabled;
    // The button's ID is captured rather than its position, so pressing reaches the same button
    // even if the hidden flags change later.
    item.Press = [&ABar, id = button.ID] { ABar.Press(id); };
    return item;
}

TZTPanelItem KeyHelpItem(TZTKeyHelpPopup& AHelp, int AIndex) {
    TZTPanelItem item;
    bool header = false;
    // ZTKeyRowEntry turns the row into a table entry and sets header; a header row yields the
    // entry its group starts with.
    const TZTKeyInfo info = ZTKeyInfo(ZTKeyRowEntry(AIndex, header));
    item.Rect = AHelp.RowRect(AIndex);
    item.Current = AIndex == AHelp.TopRow();
    if (header) {
        item.Name = Q(info.Group);
        item.Role = QAccessible::Heading;
        return item;
    }
    // Entries with no keys, such as the horizontal rule, are named by their action alone; all
    // others read as "keys: action".
    item.Name = Q(info.Keys.empty() ? info.Action : info.Keys + ": " + info.Action);
    if (!info.Typing.empty()) item.Description = Q("beim Tippen: " + info.Typing);
    return item;
}

TZTPanelItem EmojiPickerItem(TZTEmojiPopup& APicker, int AIndex) {
    TZTPanelItem item;
    // The first ZTEmojiCategoryCount indices are the tabs and the rest are the cells: with 9
    // categories, index 9 is cell 0.
    if (AIndex < ZTEmojiCategoryCount()) {
        item.Name = Q(ZTEmojiCategoryName(AIndex));
        item.Role = QAccessible::PageTab;
        item.Rect = APicker.TabRect(AIndex);
        // A tab counts as current only while no search text is typed.
        item.Current = AIndex == APicker.Category() && APicker.Query().empty();
        item.Press = [&APicker, AIndex] { APicker.SetCategory(AIndex); };
        return item;
    }
    const int32_t cell = AIndex - ZTEmojiCategoryCount();
    // Hits holds catalogue indices, which NameEmoji turns into names.
    NameEmoji(item, APicker.Hits()[size_t(cell)]);
    item.Rect = APicker.CellRect(cell);
    item.Current = cell == APicker.Selected();
    item.Press = PickAction(APicker, cell);
    return item;
}

// A row of the snippet list or the suggestions: pressing it picks it.
TZTPanelItem ListRow(TZTListPopup& AList, int AIndex) {
    // Only the place, the highlight and the press action are filled here; each caller adds the
    // name.
    TZTPanelItem item;
    item.Rect = AList.RowRect(AIndex);
    item.Current = AIndex == AList.Selected();
    item.Press = PickAction(AList, AIndex);
    return item;
}

} // namespace

int ZTPanelItemCount(const QWidget* APanel) {
    if (const auto* list = qobject_cast<const TZTSnippetPopup*>(APanel))
        return int(list->Items().size());
    if (const auto* suggest = qobject_cast<const TZTEmojiSuggestPopup*>(APanel))
        return int(suggest->Hits().size());
    if (const auto* picker = qobject_cast<const TZTEmojiPopup*>(APanel))
        return ZTEmojiCategoryCount() + int(picker->Hits().size());
    // The key overview's count includes its group header rows.
    if (qobject_cast<const TZTKeyHelpPopup*>(APanel)) return ZTKeyRowCount();
    if (const auto* bar = qobject_cast<const TZTMiniBar*>(APanel)) return ShownButtonCount(*bar);
    return 0;
}

TZTPanelItem ZTPanelItem(QWidget* APanel, int AIndex) {
    // Every panel kind is checked against the same bounds that ZTPanelItemCount reports; an index
    // outside them gives a default entry.
    if (AIndex < 0 || AIndex >= ZTPanelItemCount(APanel)) return {};
    if (auto* list = qobject_cast<TZTSnippetPopup*>(APanel)) {
        TZTPanelItem item = ListRow(*list, AIndex);
        TZTSnippetItem* snippet = list->Items()[size_t(AIndex)];
        item.Name = Spoken(snippet->Kuerzel() + ", " + snippet->DisplayTitle());
        // The description is the same preview text that the panel draws under its list.
        if (list->OnPreview) item.Description = Q(list->OnPreview(*list, snippet));
        return item;
    }
    if (auto* suggest = qobject_cast<TZTEmojiSuggestPopup*>(APanel)) {
        TZTPanelItem item = ListRow(*suggest, AIndex);
        NameEmoji(item, suggest->Hits()[size_t(AIndex)]);
        return item;
    }
    if (auto* picker = qobject_cast<TZTEmojiPopup*>(APanel))
        return EmojiPickerItem(*picker, AIndex);
    if (auto* help = qobject_cast<TZTKeyHelpPopup*>(APanel)) return KeyHelpItem(*help, AIndex);
    if (auto* bar = qobject_cast<TZTMiniBar*>(APanel)) return MiniBarItem(*bar, AIndex);
    return {};
}

int ZTPanelCurrentIndex(const QWidget* APanel) {
    if (const auto* list = qobject_cast<const TZTListPopup*>(APanel))
        return ZTPanelItemCount(APanel) > 0 ? list->Selected() : -1;
    if (const auto* picker = qobject_cast<const TZTEmojiPopup*>(APanel))
        return picker->Hits().empty() ? -1 : ZTEmojiCategoryCount() + picker->Selected();
    if (const auto* help = qobject_cast<const TZTKeyHelpPopup*>(APanel))
        return ZTKeyRowCount() > 0 ? help->TopRow() : -1;
    // The format bar and widgets that are not panels have no current entry.
    return -1;
}
