// The dialog "Symbolleiste anpassen": its list, its buttons and what reaches the
// toolbar on OK and on Cancel.
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include "toolbar/qt/zttoolbar.h"
#include "toolbar/qt/zttoolbarcustom.h"
#include "ztedit_fixture.h"
#include "ztfakedialogs.h"

namespace {

// The form is filled from a fresh toolbar in SetUp. Dialogs is declared first, so it is
// constructed before Bar and Form and destroyed after them.
class TZTToolbarCustomTest : public ::testing::Test {
protected:
    void SetUp() override { Form.LoadFrom(&Bar); }
    // A linear search over the form's keys, returning -1 when the key is absent.
    int IndexOf(const std::string& AKey) {
        for (size_t I = 0; I < Form.Keys().size(); ++I)
            if (Form.Keys()[I] == AKey) return int(I);
        return -1;
    }
    void Select(int ARow) { Form.ListButtons->setCurrentRow(ARow); }
    QListWidgetItem* Item(int ARow) { return Form.ListButtons->item(ARow); }

    TZTFakeDialogScope Dialogs;
    TZTToolbar Bar;
    TZTToolbarCustomForm Form;
};

TEST_F(TZTToolbarCustomTest, ListShowsTheLayout) {
    EXPECT_EQ(Form.windowTitle(), QStringLiteral("Symbolleiste anpassen"));
    ASSERT_EQ(Form.ListButtons->count(), 62);
    // A row reads as caption plus a bracketed group. A tick means the entry is shown. Row 6 is a
    // separator and keeps its tick.
    EXPECT_EQ(Item(0)->text(), QStringLiteral("Neu   [Datei]"));
    EXPECT_EQ(Item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(Item(3)->checkState(), Qt::Unchecked) << "exportmarkdown is not standard";
    EXPECT_EQ(Item(6)->text(), QString::fromUtf8(ZT_TOOLBAR_SEPARATOR_CAPTION));
    EXPECT_EQ(Item(6)->checkState(), Qt::Checked);
    EXPECT_EQ(Form.LayoutText(), Bar.GetLayoutText());
    // Combo index 0 means the automatic icon size. Other tests use index 1 for 16 pixels and index
    // 4 for 48.
    EXPECT_EQ(Form.ComboSize->currentIndex(), 0);
    EXPECT_TRUE(Form.CheckWrap->isChecked());
}

TEST_F(TZTToolbarCustomTest, ButtonsFollowTheSelection) {
    Select(0);
    EXPECT_FALSE(Form.ButtonUp->isEnabled());
    EXPECT_TRUE(Form.ButtonDown->isEnabled());
    EXPECT_TRUE(Form.ButtonAddSep->isEnabled());
    EXPECT_FALSE(Form.ButtonDelSep->isEnabled());
    // A separator is not allowed on a separator or right after one. Those are exactly the rows
    // where the remove button is enabled.
    Select(6); // a separator
    EXPECT_FALSE(Form.ButtonAddSep->isEnabled());
    EXPECT_TRUE(Form.ButtonDelSep->isEnabled());
    Select(7); // right after a separator
    EXPECT_FALSE(Form.ButtonAddSep->isEnabled());
    EXPECT_TRUE(Form.ButtonDelSep->isEnabled());
    Select(61);
    EXPECT_FALSE(Form.ButtonDown->isEnabled());
    // MoveSelected returns false at either end of the list and moves nothing.
    EXPECT_FALSE(Form.MoveSelected(+1));
    Select(0);
    EXPECT_FALSE(Form.MoveSelected(-1));
}

TEST_F(TZTToolbarCustomTest, MovingTickingAndSeparators) {
    Select(IndexOf("save"));
    // Save lands at row 1 after one step up, so it started at row 2. The current row moves with
    // it.
    ASSERT_TRUE(Form.MoveSelected(-1));
    EXPECT_EQ(Form.Keys()[1], "save");
    EXPECT_EQ(Form.ListButtons->currentRow(), 1) << "the selection follows";

    Select(IndexOf("open"));
    // The separator goes in before the selected entry, and the selection stays on that entry, now
    // one row lower.
    ASSERT_TRUE(Form.AddSeparator());
    EXPECT_EQ(Form.Keys()[2], "-");
    EXPECT_EQ(Form.Keys()[3], "open");
    EXPECT_EQ(Form.ListButtons->currentRow(), 3);
    EXPECT_FALSE(Form.AddSeparator()) << "not right after a separator";
    // Removal takes the separator just before the selection, and the selection moves up with its
    // entry.
    ASSERT_TRUE(Form.RemoveSeparator()) << "removes the one before the selection";
    EXPECT_EQ(Form.Keys()[2], "open");
    EXPECT_EQ(Form.ListButtons->currentRow(), 2);
    EXPECT_FALSE(Form.RemoveSeparator());

    // Unticking a separator ticks it again; unticking a button hides it.
    const int Sep = IndexOf("-");
    // A separator cannot be unticked; it is ticked again at once. For buttons the tick decides
    // visibility.
    Item(Sep)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(Item(Sep)->checkState(), Qt::Checked);
    Item(IndexOf("bold"))->setCheckState(Qt::Unchecked);
    Item(IndexOf("freezefields"))->setCheckState(Qt::Checked);
    EXPECT_FALSE(Form.VisibleSet().Has(tbBold));
    EXPECT_TRUE(Form.VisibleSet().Has(tbFreezeFields));

    Form.ComboSize->setCurrentIndex(4);
    Form.CheckWrap->setChecked(false);
    const std::string Text = Form.LayoutText();
    // Index 4 gives size:48 and the unticked box gives wrap:0. The keys follow in list order, and
    // hidden ones carry '~'.
    EXPECT_EQ(Text.rfind("size:48,wrap:0,new,save,open,", 0), 0u) << Text;
    EXPECT_NE(Text.find(",~bold,"), std::string::npos);
    EXPECT_NE(Text.find(",freezefields"), std::string::npos);
}

TEST_F(TZTToolbarCustomTest, OkAppliesCancelLeavesTheToolbar) {
    const std::string Before = Bar.GetLayoutText();
    // OnModal acts on the opened dialog and returns its result. A rejected dialog leaves the
    // toolbar as it was, whatever was changed inside.
    Dialogs->OnModal = [](QDialog* ADialog) {
        auto* F = static_cast<TZTToolbarCustomForm*>(ADialog);
        F->ListButtons->setCurrentRow(0);
        F->MoveSelected(+1);
        F->ComboSize->setCurrentIndex(1);
        return int(QDialog::Rejected);
    };
    EXPECT_FALSE(Bar.ExecCustomize());
    EXPECT_EQ(Bar.GetLayoutText(), Before);

    int Changes = 0;
    Bar.OnLayoutChanged = [&](TZTToolbar&) { ++Changes; };
    Dialogs->OnModal = [](QDialog* ADialog) {
        auto* F = static_cast<TZTToolbarCustomForm*>(ADialog);
        F->ListButtons->setCurrentRow(0);
        F->MoveSelected(+1);
        F->ComboSize->setCurrentIndex(1);
        return int(QDialog::Accepted);
    };
    // An accepted dialog applies once: one layout change, a 16-pixel icon size, open first in the
    // order, and the preset becomes tpCustom.
    EXPECT_TRUE(Bar.ExecCustomize());
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(Bar.IconSize(), tis16);
    EXPECT_EQ(Bar.FullOrder()[0], "open");
    EXPECT_EQ(Bar.Preset(), tpCustom);

    // Reset in the dialog brings the toolbar's default back.
    Dialogs->OnModal = [](QDialog* ADialog) {
        // Reset plus OK restores the toolbar's default, and the order is again the empty standard
        // form.
        static_cast<TZTToolbarCustomForm*>(ADialog)->ButtonReset->click();
        return int(QDialog::Accepted);
    };
    EXPECT_TRUE(Bar.ExecCustomize());
    EXPECT_EQ(Bar.GetLayoutText(), Before);
    EXPECT_TRUE(Bar.ButtonOrder().empty());
}

TEST_F(TZTToolbarCustomTest, SaveAndLoadLayoutFiles) {
    QTemporaryDir Dir;
    const std::string File = Dir.filePath(QStringLiteral("anordnung.txt")).toStdString();
    // Saving writes the dialog's current text but does not apply it, so the toolbar keeps tisAuto.
    Form.ComboSize->setCurrentIndex(3);
    Dialogs->ChooseNext(File);
    Form.ButtonSaveFile->click();
    ASSERT_EQ(Dialogs->Requests.size(), 1u);
    EXPECT_EQ(Dialogs->Requests[0].Title, "Anordnung speichern");
    EXPECT_TRUE(Dialogs->Requests[0].Save);
    const std::string Saved = Form.LayoutText();
    EXPECT_EQ(Bar.IconSize(), tisAuto) << "saving applies nothing";

    Form.ComboSize->setCurrentIndex(0);
    Select(0);
    Form.MoveSelected(+1);
    Dialogs->ChooseNext(File);
    // Loading replaces the dialog's edits, the moved row and the changed size, with the saved
    // text.
    Form.ButtonLoadFile->click();
    EXPECT_EQ(Dialogs->Requests[1].Title, "Anordnung laden");
    EXPECT_EQ(Form.LayoutText(), Saved);

    Dialogs->ChooseNext(File + ".fehlt");
    // A failed load shows an error and keeps the list. Saving to a directory path fails with the
    // write error.
    Form.ButtonLoadFile->click();
    EXPECT_EQ(Dialogs->Shown.back(), "Fehler: Die Datei konnte nicht gelesen werden.");
    EXPECT_EQ(Form.LayoutText(), Saved);
    Dialogs->ChooseNext(Dir.path().toStdString());
    Form.ButtonSaveFile->click();
    EXPECT_EQ(Dialogs->Shown.back(), "Fehler: Die Datei konnte nicht geschrieben werden.");
}

} // namespace
