// The context menu: its items in order with their enabled and ticked states, the
// read-only and standard-Markdown variants, and what choosing an item does.
#include <QContextMenuEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "support/ztfakeclipboard.h"
#include "tests/qt/ztedit_dialogs_fixture.h"

namespace {

// The menu as text: "miname" per item, "!" when disabled, "*" when ticked, "-" for a
// separator, "miSubX(…)" for a submenu.
std::string Dump(const QMenu* AMenu) {
    // Builds the string recursively; for example a disabled undo, then a separator, then a ticked
    // bold item gives "miundo! - mibold*".
    std::string Result;
    for (const QAction* A : AMenu->actions()) {
        // Every entry except the first is preceded by a single space.
        if (!Result.empty()) Result += ' ';
        if (A->isSeparator()) {
            Result += '-';
            continue;
        }
        Result += A->objectName().toStdString();
        if (!A->isEnabled()) Result += '!';
        if (A->isChecked()) Result += '*';
        // A submenu's items follow in parentheses after the marks of the action that opens it.
        if (A->menu()) Result += '(' + Dump(A->menu()) + ')';
    }
    return Result;
}

// The dialog fixture supplies Dialogs and LastTable, which the table item needs.
class TZTContextMenuTest : public TZTEditDialogTest {
protected:
    // Whether "Einfügen" is enabled depends on the clipboard.
    TZTFakeClipboard Clip;
    void TearDown() override {
        // A menu a test left open is closed before the base class tears down the control.
        if (Edit->ContextMenuPopup()) Edit->ContextMenuPopup()->close();
        TZTEditDialogTest::TearDown();
    }
    // A right click in the middle of the control; the menu it shows, or nullptr.
    QMenu* RightClick(QContextMenuEvent::Reason AReason = QContextMenuEvent::Mouse) {
        // QContextMenuEvent takes both the local point and its global position, so the global one
        // is mapped from the same point.
        const QPoint At(100, 20);
        QContextMenuEvent Event(AReason, At, Edit->mapToGlobal(At));
        QApplication::sendEvent(Edit.get(), &Event);
        QMenu* Menu = Edit->ContextMenuPopup();
        // A popup that exists but is not shown counts as no menu, as when the host has switched
        // the menu off.
        return Menu && Menu->isVisible() ? Menu : nullptr;
    }
    // The right button pressed and released at AAt, then the menu it opens.
    QMenu* RightClickAt(QPoint AAt) {
        // The button press and release reach the control first, as with a real right click, before
        // the context menu event is sent.
        Mouse(QEvent::MouseButtonPress, AAt, Now(), Qt::NoModifier, Qt::RightButton);
        Mouse(QEvent::MouseButtonRelease, AAt, Now(), Qt::NoModifier, Qt::RightButton);
        QContextMenuEvent Event(QContextMenuEvent::Mouse, AAt, Edit->mapToGlobal(AAt));
        QApplication::sendEvent(Edit.get(), &Event);
        QMenu* Menu = Edit->ContextMenuPopup();
        return Menu && Menu->isVisible() ? Menu : nullptr;
    }
    std::string Menu() {
        QMenu* M = RightClick();
        // "(none)" stands for no visible menu, so a comparison still shows a readable difference.
        return M ? Dump(M) : "(none)";
    }
    QAction* Item(const char* AName) {
        // Looks the action up by object name among the popup's children; a menu must have been
        // opened first, and an unknown name gives nullptr.
        return Edit->ContextMenuPopup()->findChild<QAction*>(AName);
    }
};

TEST_F(TZTContextMenuTest, ItemsAndStatesOfAnEditableParagraph) {
    Load("# Titel\n\n**fett** Text");
    // The caret sits inside the bold word of the second block, which is why mibold and miabsatz
    // are ticked; with no selection, no history and an empty fake clipboard, undo, redo, cut, copy
    // and paste are disabled.
    Edit->Core().SetCaret(ZTPos(1, 0, 2), false);
    EXPECT_EQ(Menu(), "miundo! miredo! - micut! micopy! mipaste! mipastetext! - "
                      "miSubFormat(mibold* miitalic mistrike miunderline micode - milink) "
                      "miSubParagraph(miabsatz* mih1 mih2 mih3 mizitat micodeblock miaufzaehlung "
                      "minummerierung - milinks* mimitte mirechts) "
                      "miSubInsert(mitabelle mibild milinie - midatum miuhrzeit mibenutzer mifeld "
                      "miformularfeld - miemoji misnippets!) "
                      "- miselectall - mihilfe");
    // Each item's text carries its shortcut after a tab, with German key names.
    EXPECT_EQ(Item("mibold")->text().toStdString(), "Fett\tStrg+B");
    EXPECT_EQ(Item("miaufzaehlung")->text().toStdString(), "Aufzählung\tStrg+Umschalt+8");
    EXPECT_EQ(Item("mitabelle")->text().toStdString(), "Tabelle …\tStrg+Umschalt+T");
    EXPECT_EQ(Item("milinie")->text().toStdString(), "Trennlinie");
    EXPECT_EQ(Edit->ContextMenuPopup()->findChild<QMenu*>("miSubParagraph")->title().toStdString(),
              "Absatz");
}

TEST_F(TZTContextMenuTest, TableSubmenuTicksTheColumnAlignment) {
    Load("Text\n\n| a | b |\n| --- | :-: |\n| 1 | 2 |");
    Edit->Core().SetCaret(ZTPos(1, 1, 0), false); // header row, column b
    Edit->SetCommandList(true);
    // Typing one character makes undo available, seen below as miundo without a "!".
    Type("x");
    const std::string M = Menu();
    // The ":-:" under column b ticks the centre alignment, and the table submenu comes right
    // before the format submenu.
    EXPECT_NE(M.find("miSubTable(mirowabove mirowbelow mirowdelete - micolleft micolright "
                     "micoldelete - micolalignnone micolalignleft micolaligncenter* "
                     "micolalignright) miSubFormat("),
              std::string::npos)
        << M;
    EXPECT_NE(M.find("miundo miredo!"), std::string::npos) << M;
    EXPECT_NE(M.find("misnippets)"), std::string::npos) << M;
    EXPECT_EQ(Item("micolright")->text().toStdString(),
              "Spalte rechts einfügen\tStrg+Umschalt+Plus");
}

TEST_F(TZTContextMenuTest, ReadOnlyShowsCopySelectAllAndKeyHelp) {
    Load("Text");
    Edit->SetReadOnly(true);
    // Copy stays disabled until something is selected.
    EXPECT_EQ(Menu(), "micopy! miselectall - mihilfe");
    Edit->SelectAll();
    EXPECT_EQ(Menu(), "micopy miselectall - mihilfe");
    // Switching key help off drops both mihilfe and the separator before it.
    Edit->SetKeyHelp(false);
    EXPECT_EQ(Menu(), "micopy miselectall");
    Edit->SetReadOnly(false);
    // Form mode without an edited gap gives the same reduced menu as read-only.
    Edit->SetFormMode(true);
    EXPECT_EQ(Menu(), "micopy miselectall");
}

TEST_F(TZTContextMenuTest, StandardMarkdownOnlyHidesTheExtensions) {
    Load("Text");
    Edit->SetStandardMarkdownOnly(true);
    // Standard Markdown drops underline, the alignment items and the date, time, user and field
    // inserts.
    EXPECT_EQ(Menu(), "miundo! miredo! - micut! micopy! mipaste! mipastetext! - "
                      "miSubFormat(mibold miitalic mistrike micode - milink) "
                      "miSubParagraph(miabsatz* mih1 mih2 mih3 mizitat micodeblock miaufzaehlung "
                      "minummerierung) "
                      "miSubInsert(mitabelle mibild milinie - miemoji misnippets!) "
                      "- miselectall - mihilfe");
}

TEST_F(TZTContextMenuTest, ChoosingAnItemRunsItsCommand) {
    Load("Text");
    Edit->SelectAll();
    // Each item is triggered on a freshly opened menu.
    ASSERT_NE(RightClick(), nullptr);
    Item("mibold")->trigger();
    EXPECT_EQ(Md(), "**Text**");
    ASSERT_NE(RightClick(), nullptr);
    Item("miaufzaehlung")->trigger();
    EXPECT_EQ(Md(), "- **Text**");
    ASSERT_NE(RightClick(), nullptr);
    // The two answers feed the table dialog with its row and column counts, and exactly one dialog
    // call is expected.
    Dialogs->Inputs = {std::vector<std::string>{"2", "2"}};
    Item("mitabelle")->trigger();
    EXPECT_NE(LastTable(), nullptr);
    EXPECT_EQ(Dialogs->Calls.size(), 1u);
}

TEST_F(TZTContextMenuTest, HostCanSwitchTheMenuOffOrChangeIt) {
    Load("Text");
    Edit->SetContextMenu(false);
    // With the menu switched off no popup is shown, so RightClick returns nullptr.
    EXPECT_EQ(RightClick(), nullptr);
    Edit->SetContextMenu(true);
    Edit->OnContextMenu = [](TZTEdit&, QMenu* AMenu) {
        AMenu->addAction(QStringLiteral("Eigenes"))->setObjectName("miEigenes");
    };
    const std::string M = Menu();
    // The host's hook runs after the items are built, so its action is the last entry: the final
    // nine characters are "miEigenes".
    EXPECT_EQ(M.substr(M.size() - 9), "miEigenes");
}

TEST_F(TZTContextMenuTest, MenuKeyOpensTheMenuAtTheCaret) {
    Load("Text");
    QMenu* M = RightClick(QContextMenuEvent::Keyboard);
    ASSERT_NE(M, nullptr);
    const QPoint Caret = Edit->mapToGlobal(Edit->CaretRect().bottomLeft());
    // A keyboard request places the menu at the caret's bottom-left corner, within four pixels of
    // Manhattan distance.
    EXPECT_LE((M->pos() - Caret).manhattanLength(), 4);
}

// Qt's stock texts follow the component into German.
TEST_F(TZTContextMenuTest, QtStockButtonsSpeakGerman) {
    const std::unique_ptr<QDialog> Dialog =
        ZTMakeInputDialog(Edit.get(), "Tabelle einfügen", {"Zeilen (1 bis 50):"}, {"3"});
    const auto* Buttons = Dialog->findChild<QDialogButtonBox*>();
    ASSERT_NE(Buttons, nullptr);
    // remove('&') strips the mnemonic marker before comparing the translated text.
    EXPECT_EQ(Buttons->button(QDialogButtonBox::Cancel)->text().remove('&').toStdString(),
              "Abbrechen");
    EXPECT_EQ(Dialog->findChild<QLineEdit*>("Input0")->text().toStdString(), "3");
    QDialogButtonBox YesNo(QDialogButtonBox::Yes | QDialogButtonBox::No);
    EXPECT_EQ(YesNo.button(QDialogButtonBox::Yes)->text().remove('&').toStdString(), "Ja");
    EXPECT_EQ(YesNo.button(QDialogButtonBox::No)->text().remove('&').toStdString(), "Nein");
}

TEST(ZTDialogs, LclFiltersBecomeQtFilters) {
    // LCL filters alternate name and patterns separated by "|"; each pair becomes "name
    // (patterns)" with ";" turned into spaces, and "*.*" becomes "*".
    EXPECT_EQ(ZTQtFileFilter("Markdown (*.md;*.markdown)|*.md;*.markdown|Textdateien "
                             "(*.txt)|*.txt|Alle Dateien|*.*"),
              "Markdown (*.md;*.markdown) (*.md *.markdown);;Textdateien (*.txt) (*.txt);;Alle "
              "Dateien (*)");
    EXPECT_EQ(ZTQtFileFilter("Bilder|*.png"), "Bilder (*.png)");
    EXPECT_EQ(ZTQtFileFilter(""), "");
    // A string with no "|" pair gives an empty filter, like the empty input.
    EXPECT_EQ(ZTQtFileFilter("kaputt"), "");
}

} // namespace

TEST_F(TZTContextMenuTest, InFormModeTheClipboardItemsWorkOnTheEditedGap) {
    Load("Name: {{?name=Anna Muster}} Ort: {{?ort}}");
    Edit->SetFormMode(true);
    // The extra eight pixels put the click inside the gap rather than on its left edge.
    const QPoint Name = PointOf(ZTPos(0, 0, 6)) + QPoint(8, 0);
    Clicks(Name, 2); // opens the gap, its whole value selected
    ASSERT_EQ(Edit->ActiveGapName(), "name");
    QMenu* M = RightClickAt(Name);
    ASSERT_NE(M, nullptr);
    // With the gap's value selected, cut and copy are enabled; the fake clipboard is still empty,
    // so both paste items are disabled.
    EXPECT_EQ(Dump(M), "micut micopy mipaste! mipastetext! - miselectall - mihilfe");
    Item("micopy")->trigger();
    EXPECT_EQ(Clip.Content[cmClipboard].Text, "Anna Muster");
    ASSERT_NE(RightClickAt(Name), nullptr);
    Item("micut")->trigger();
    // Cutting empties the value but keeps the gap and its name.
    EXPECT_EQ(Md(), "Name: {{?name}} Ort: {{?ort}}");
    EXPECT_EQ(Edit->ActiveGapName(), "name") << "the right click keeps the gap open";
    // After the cut nothing is selected and the clipboard holds the value, so cut and copy are
    // disabled and both paste items are enabled.
    EXPECT_EQ(Dump(RightClickAt(Name)),
              "micut! micopy! mipaste mipastetext - miselectall - mihilfe");
    Item("mipaste")->trigger();
    EXPECT_EQ(Md(), "Name: {{?name=Anna Muster}} Ort: {{?ort}}");
    // Only the first line goes into a value, as values are single lines.
    Clip.Content[cmClipboard] = {"<p><b>Köln</b></p>", "Köln\nRhein", "**Köln**"};
    const QPoint Ort = PointOf(ZTPos(0, 0, 12)) + QPoint(8, 0);
    Clicks(Ort, 1);
    ASSERT_EQ(Edit->ActiveGapName(), "ort");
    ASSERT_NE(RightClickAt(Ort), nullptr);
    // Plain paste uses the text flavour and ignores the HTML and Markdown, so no bold marks reach
    // the value.
    Item("mipastetext")->trigger();
    EXPECT_EQ(Md(), "Name: {{?name=Anna Muster}} Ort: {{?ort=Köln}}");
    // Outside an edited gap form mode keeps the document locked.
    Clicks(PointOf(ZTPos(0, 0, 2)), 1);
    ASSERT_EQ(Edit->ActiveGapName(), "");
    // Copy stays disabled because the click left no selection.
    EXPECT_EQ(Menu(), "micopy! miselectall - mihilfe");
    EXPECT_FALSE(Edit->PasteFromClipboard());
    EXPECT_EQ(Md(), "Name: {{?name=Anna Muster}} Ort: {{?ort=Köln}}");
}
