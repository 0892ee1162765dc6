// The context menu: built afresh from the command table on every right click.
#include <span>

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QMenu>

#include "control/ztcommands.h"
#include "control/ztedit.h"

namespace {

// When an entry shows; extension commands also hide under StandardMarkdownOnly.
// shClipboard: editable, or a gap's value is edited (form mode included).
enum TShow : uint8_t { shAlways, shEdit, shClipboard, shKeyHelp, shNotStandard };
// Consecutive radio entries form one group.
enum TMark : uint8_t { mkNone, mkCheck, mkRadio };

// One menu entry. Without Show and Mark it always shows and carries no check mark.
struct TEntry {
    const char* Name; // a command, or "-" for a separator
    TShow Show = shAlways;
    TMark Mark = mkNone;
};

// The undo separator shows only when editable, and the clipboard separator when cut and paste
// show.
constexpr TEntry CTop[] = {
    {"undo", shEdit},           {"redo", shEdit},   {"-", shEdit},
    {"cut", shClipboard},       {"copy"},           {"paste", shClipboard},
    {"pastetext", shClipboard}, {"-", shClipboard},
};
constexpr TEntry CTable[] = {
    {"rowabove"},
    {"rowbelow"},
    {"rowdelete"},
    {"-"},
    {"colleft"},
    {"colright"},
    {"coldelete"},
    {"-"},
    {"colalignnone", shAlways, mkRadio},
    {"colalignleft", shAlways, mkRadio},
    {"colaligncenter", shAlways, mkRadio},
    {"colalignright", shAlways, mkRadio},
};
constexpr TEntry CFormat[] = {
    {"bold", shAlways, mkCheck},
    {"italic", shAlways, mkCheck},
    {"strike", shAlways, mkCheck},
    {"underline", shAlways, mkCheck},
    {"code", shAlways, mkCheck},
    {"-"},
    {"link"},
};
// A shown separator ends a radio group, so the alignment entries then form a group apart from the
// block formats.
constexpr TEntry CParagraph[] = {
    {"absatz", shAlways, mkRadio},
    {"h1", shAlways, mkRadio},
    {"h2", shAlways, mkRadio},
    {"h3", shAlways, mkRadio},
    {"zitat", shAlways, mkRadio},
    {"codeblock", shAlways, mkRadio},
    {"aufzählung", shAlways, mkRadio},
    {"nummerierung", shAlways, mkRadio},
    {"-", shNotStandard},
    {"links", shAlways, mkRadio},
    {"mitte", shAlways, mkRadio},
    {"rechts", shAlways, mkRadio},
};
constexpr TEntry CInsert[] = {
    {"tabelle"},      {"bild"},    {"linie"},    {"-", shNotStandard},
    {"datum"},        {"uhrzeit"}, {"benutzer"}, {"feld"},
    {"formularfeld"}, {"-"},       {"emoji"},    {"snippets"},
};
constexpr TEntry CBottom[] = {
    {"-", shEdit},
    {"selectall"},
    {"-", shKeyHelp},
    {"hilfe", shKeyHelp},
};

// Object names are ASCII: "miaufzaehlung" for the command "aufzählung".
QString ItemName(const char* AName) {
    return QStringLiteral("mi") +
           QString::fromUtf8(AName).replace(QStringLiteral("ä"), QStringLiteral("ae"));
}

} // namespace

// With the menu switched off the event is ignored, so it passes on to the parent widget.
void TZTEdit::contextMenuEvent(QContextMenuEvent* AEvent) {
    if (!FContextMenu) {
        AEvent->ignore();
        return;
    }
    ClosePopups();
    BuildContextMenu();
    // The menu key and Shift+F10 open the menu at the caret.
    QPoint At = AEvent->pos();
    // Keyboard-opened menus, or ones with a negative position, appear at the caret's bottom left,
    // shifted by the contents rectangle.
    if (AEvent->reason() != QContextMenuEvent::Mouse || At.x() < 0 || At.y() < 0)
        At = CaretRect().bottomLeft() + contentsRect().topLeft();
    // The host may change the freshly built menu before it pops up.
    if (OnContextMenu) OnContextMenu(*this, FMenu);
    FMenu->popup(mapToGlobal(At));
    AEvent->accept();
}

void TZTEdit::BuildContextMenu() {
    // The menu is created once and refilled on every call. clear() removes the actions, but the
    // submenu objects stay children of FMenu, so they are deleted here.
    if (!FMenu) FMenu = new QMenu(this);
    FMenu->clear();
    for (QMenu* Sub : FMenu->findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) delete Sub;
    EnsureLayout();
    const bool Edit = !Locked();
    const bool Standard = StandardMarkdownOnly();
    // Clipboard entries also show while a gap value is edited in an otherwise locked editor.
    auto Shown = [&](TShow AShow) {
        return AShow == shAlways || (AShow == shEdit && Edit) ||
               (AShow == shClipboard && (Edit || GapEditing())) ||
               (AShow == shKeyHelp && FKeyHelp) || (AShow == shNotStandard && !Standard);
    };
    auto Fill = [&](QMenu* AMenu, std::span<const TEntry> AEntries) {
        QActionGroup* Group = nullptr;
        for (const TEntry& E : AEntries) {
            // A name missing from the command table also gives null and is handled like a
            // separator.
            const TZTCommand* C = E.Name[0] == '-' ? nullptr : ZTFindCommand(E.Name);
            if (!Shown(E.Show) || (C && C->Extension && Standard)) continue;
            if (!C) {
                AMenu->addSeparator();
                Group = nullptr;
                continue;
            }
            QString Text = QString::fromUtf8(C->Caption);
            const std::string Key = ZTCommandShortcut(*C);
            // The shortcut follows a tab, which the menu renders in its own right-aligned column.
            if (!Key.empty()) Text += QLatin1Char('\t') + QString::fromStdString(Key);
            QAction* Item = AMenu->addAction(Text);
            Item->setObjectName(ItemName(E.Name));
            Item->setEnabled(ZTCommandEnabled(*C, *this));
            if (E.Mark != mkNone) {
                Item->setCheckable(true);
                Item->setChecked(ZTCommandChecked(*C, *this));
            }
            if (E.Mark == mkRadio) {
                // A group is created lazily for each run of radio entries and is owned by the
                // menu, so it is destroyed with it.
                if (!Group) Group = new QActionGroup(AMenu);
                Group->addAction(Item);
            }
            // The action itself is captured; MenuClick finds the command from its object name.
            connect(Item, &QAction::triggered, this, [this, Item] { MenuClick(Item); });
        }
    };
    auto AddSub = [&](const char* AName, const char* ACaption, std::span<const TEntry> AEntries) {
        QMenu* Sub = FMenu->addMenu(QString::fromUtf8(ACaption));
        Sub->setObjectName(QStringLiteral("mi") + QLatin1String(AName));
        Sub->menuAction()->setObjectName(Sub->objectName());
        Fill(Sub, AEntries);
        return Sub;
    };
    Fill(FMenu, CTop);
    // The table submenu exists only when editable and the caret is in a table.
    if (Edit && CaretInTable()) AddSub("SubTable", "Tabelle", CTable);
    if (Edit) {
        AddSub("SubFormat", "Format", CFormat);
        QMenu* Paragraph = AddSub("SubParagraph", "Absatz", CParagraph);
        // Alignment counts towards enabling this submenu only outside standard Markdown mode.
        Paragraph->menuAction()->setEnabled(CanFormatBlock() || (CanAlignBlock() && !Standard));
        AddSub("SubInsert", "Einfügen", CInsert);
    }
    Fill(FMenu, CBottom);
}

void TZTEdit::MenuClick(const QObject* ASender) {
    const QString Name = ASender->objectName();
    // Focus returns to the editor before the command runs, unless the editor cannot take focus or
    // is disabled.
    if (!hasFocus() && focusPolicy() != Qt::NoFocus && isEnabled()) setFocus(Qt::OtherFocusReason);
    // Strips the "mi" prefix and lowercases the rest, so the action "mibold" runs "bold".
    ExecCommand(Name.mid(Name.startsWith(QLatin1String("mi")) ? 2 : 0).toLower().toStdString());
}
