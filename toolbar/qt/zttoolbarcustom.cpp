/*
 * A fixed-size modal dialog edits a copy of a toolbar layout, held as FKeys (button keys and
 * separators in order) and FVisible (the ticked buttons). Every structural change edits FKeys and
 * then rebuilds the list widget from it. While FRebuilding is set, the list's signal handlers do
 * nothing. LoadFrom parses the toolbar's layout text into the copy, and ApplyTo serialises it back
 * together with the icon size and wrap setting. ZTCustomizeToolbar applies the copy only when the
 * dialog is accepted. The same text can be written to and read from a file.
 */
#include "toolbar/qt/zttoolbarcustom.h"

#include <utility>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "control/ztdialogs.h"
#include "export/zttextfile.h"
#include "model/zttext.h"
#include "toolbar/qt/zttoolbar.h"
#include "toolbar/zttoolbarlayout.h"

// This caption shows in the list for every entry that is not a button key.
const char* const ZT_TOOLBAR_SEPARATOR_CAPTION = "────────  Trenner  ────────";

namespace {

// The entries map size-list rows to icon sizes and must stay in the order of the items the
// constructor adds.
constexpr TZTToolbarIconSize CSizeValues[] = {tisAuto, tis16, tis24, tis32, tis48};
// The filter uses Qt's syntax, with ";;" separating the entries.
const char* const CLayoutFilter = "Anordnung (*.txt);;Alle Dateien (*)";

QString Q(const std::string& AText) {
    return QString::fromStdString(AText);
}

// Auto-default is off so Enter does not press whichever button has focus; only OK is made the
// default.
QPushButton* MakeButton(QWidget* AParent, const char* ACaption, QRect AGeometry) {
    auto* Button = new QPushButton(QString::fromUtf8(ACaption), AParent);
    Button->setGeometry(AGeometry);
    Button->setAutoDefault(false);
    return Button;
}

} // namespace

// All widgets use absolute positions within the fixed size. Rebuild(0) on the still empty FKeys
// leaves the list empty with row -1, which disables the move and separator buttons.
TZTToolbarCustomForm::TZTToolbarCustomForm(QWidget* AParent) : QDialog(AParent) {
    setWindowTitle(QStringLiteral("Symbolleiste anpassen"));
    setFixedSize(584, 468);
    auto* LabelHelp = new QLabel(QStringLiteral("Haken = Symbol anzeigen. Mit den Schaltern rechts "
                                                "ändern Sie die Reihenfolge und setzen Trenner "
                                                "zwischen die Gruppen."),
                                 this);
    LabelHelp->setWordWrap(true);
    LabelHelp->setGeometry(12, 10, 560, 34);
    ListButtons = new QListWidget(this);
    ListButtons->setAccessibleName(QStringLiteral("Symbole"));
    ListButtons->setGeometry(12, 48, 366, 372);
    ButtonUp = MakeButton(this, "Nach oben", {394, 48, 178, 28});
    ButtonDown = MakeButton(this, "Nach unten", {394, 82, 178, 28});
    ButtonAddSep = MakeButton(this, "Trenner einfügen", {394, 122, 178, 28});
    ButtonDelSep = MakeButton(this, "Trenner entfernen", {394, 156, 178, 28});
    ButtonReset = MakeButton(this, "Zurücksetzen", {394, 196, 178, 28});
    auto* LabelSize = new QLabel(QStringLiteral("Symbolgröße:"), this);
    LabelSize->setGeometry(394, 246, 178, 15);
    ComboSize = new QComboBox(this);
    ComboSize->setGeometry(394, 264, 178, 28);
    for (const char* Item : {"Automatisch", "16 Pixel", "24 Pixel", "32 Pixel", "48 Pixel"})
        ComboSize->addItem(QString::fromUtf8(Item));
    LabelSize->setBuddy(ComboSize);
    CheckWrap = new QCheckBox(QStringLiteral("Symbole umbrechen"), this);
    CheckWrap->setGeometry(394, 300, 178, 19);
    CheckWrap->setChecked(true);
    ButtonSaveFile = MakeButton(this, "Anordnung speichern…", {394, 354, 178, 28});
    ButtonLoadFile = MakeButton(this, "Anordnung laden…", {394, 388, 178, 28});
    ButtonOK = MakeButton(this, "OK", {394, 428, 85, 30});
    ButtonOK->setDefault(true);
    ButtonCancel = MakeButton(this, "Abbrechen", {487, 428, 85, 30});

    // itemChanged also fires for the captions and check states that Rebuild sets.
    // ListButtonsClickCheck ignores those through FRebuilding.
    connect(ListButtons, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* AItem) { ListButtonsClickCheck(ListButtons->row(AItem)); });
    // During a rebuild the update is skipped because Rebuild calls UpdateButtons once at its end.
    connect(ListButtons, &QListWidget::currentRowChanged, this, [this] {
        if (!FRebuilding) UpdateButtons();
    });
    connect(ButtonUp, &QPushButton::clicked, this, [this] { MoveSelected(-1); });
    connect(ButtonDown, &QPushButton::clicked, this, [this] { MoveSelected(+1); });
    connect(ButtonAddSep, &QPushButton::clicked, this, [this] { AddSeparator(); });
    connect(ButtonDelSep, &QPushButton::clicked, this, [this] { RemoveSeparator(); });
    connect(ButtonReset, &QPushButton::clicked, this, [this] { ButtonResetClick(); });
    connect(ButtonSaveFile, &QPushButton::clicked, this, [this] { ButtonSaveFileClick(); });
    connect(ButtonLoadFile, &QPushButton::clicked, this, [this] { ButtonLoadFileClick(); });
    connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    Rebuild(0);
}

// The toolbar is kept so that Reset can ask it for its default layout.
void TZTToolbarCustomForm::LoadFrom(TZTToolbar* AToolbar) {
    FToolbar = AToolbar;
    SetLayoutText(AToolbar->GetLayoutText());
}

void TZTToolbarCustomForm::ApplyTo(TZTToolbar* AToolbar) const {
    AToolbar->SetLayoutText(LayoutText());
}

TZTToolbarIconSize TZTToolbarCustomForm::SelectedSize() const {
    const int I = ComboSize->currentIndex();
    // An out-of-range row, such as -1 with nothing selected, falls back to tisAuto.
    return I >= 0 && I < 5 ? CSizeValues[I] : tisAuto;
}

std::string TZTToolbarCustomForm::LayoutText() const {
    return ZTToolbarBuildLayoutText(FKeys, FVisible, SelectedSize(), CheckWrap->isChecked());
}

// The current size and wrap setting are passed in as the parser's starting values, and its results
// are written back to the controls. The enumeration value is used directly as the size-list row.
// The list is then rebuilt with the first row selected.
void TZTToolbarCustomForm::SetLayoutText(const std::string& AText) {
    TZTToolbarIconSize Size = SelectedSize();
    bool Wrap = CheckWrap->isChecked();
    ZTToolbarParseLayoutText(AText, FKeys, FVisible, Size, Wrap);
    ComboSize->setCurrentIndex(int(Size));
    CheckWrap->setChecked(Wrap);
    Rebuild(0);
}

bool TZTToolbarCustomForm::SeparatorAt(int AIndex) const {
    return AIndex >= 0 && size_t(AIndex) < FKeys.size() && FKeys[AIndex] == ZT_TOOLBAR_SEPARATOR;
}

// The list is recreated with one checkable item per key: buttons show their caption and group, and
// separators are always ticked. The selection is clamped, so 5 items with ASelect 7 select row 4
// and an empty list selects -1.
void TZTToolbarCustomForm::Rebuild(int ASelect) {
    FRebuilding = true;
    ListButtons->clear();
    for (const std::string& Key : FKeys) {
        auto* Item = new QListWidgetItem(ListButtons);
        TZTToolbarButton B;
        const bool IsButton = ZTToolbarButtonFromKey(Key, B);
        // Any key that is not recognised as a button is shown with the separator caption.
        Item->setText(IsButton ? Q(ZTToolbarButtonCaption(B) + "   [" +
                                   ZTToolbarGroupName(ZTToolbarGroupOf(B)) + "]")
                               : QString::fromUtf8(ZT_TOOLBAR_SEPARATOR_CAPTION));
        Item->setFlags(Item->flags() | Qt::ItemIsUserCheckable);
        Item->setCheckState(!IsButton || FVisible.Has(B) ? Qt::Checked : Qt::Unchecked);
    }
    if (ASelect >= ListButtons->count()) ASelect = ListButtons->count() - 1;
    ListButtons->setCurrentRow(ASelect);
    FRebuilding = false;
    UpdateButtons();
}

// Up needs a row above and Down a row below. Adding is allowed only where neither the row nor the
// one above is a separator, so two separators never become adjacent. Removing is allowed when the
// row or the one above is a separator. For example, with keys new, separator, open and row 2
// selected, Add is off and Remove deletes row 1.
void TZTToolbarCustomForm::UpdateButtons() {
    const int I = ListButtons->currentRow();
    const int Count = ListButtons->count();
    ButtonUp->setEnabled(I > 0);
    ButtonDown->setEnabled(I >= 0 && I < Count - 1);
    ButtonAddSep->setEnabled(I >= 0 && !SeparatorAt(I) && (I == 0 || !SeparatorAt(I - 1)));
    ButtonDelSep->setEnabled(I >= 0 && (SeparatorAt(I) || (I > 0 && SeparatorAt(I - 1))));
}

// Visibility is stored per button, not per row, so it moves with the swapped key. The selection
// follows the moved item.
bool TZTToolbarCustomForm::MoveSelected(int ADelta) {
    const int I = ListButtons->currentRow();
    if (I < 0 || I + ADelta < 0 || I + ADelta >= int(FKeys.size())) return false;
    std::swap(FKeys[I], FKeys[I + ADelta]);
    Rebuild(I + ADelta);
    return true;
}

// The separator goes in above the selected row, and selecting I + 1 keeps the same item selected.
bool TZTToolbarCustomForm::AddSeparator() {
    const int I = ListButtons->currentRow();
    if (I < 0 || SeparatorAt(I) || SeparatorAt(I - 1)) return false;
    FKeys.insert(FKeys.begin() + I, std::string(ZT_TOOLBAR_SEPARATOR));
    Rebuild(I + 1);
    return true;
}

// A separator on the row itself is removed first; otherwise the one just above it goes. The
// selection stays on the same item.
bool TZTToolbarCustomForm::RemoveSeparator() {
    const int I = ListButtons->currentRow();
    if (I < 0) return false;
    if (SeparatorAt(I)) {
        FKeys.erase(FKeys.begin() + I);
        Rebuild(I);
        return true;
    }
    if (SeparatorAt(I - 1)) {
        FKeys.erase(FKeys.begin() + I - 1);
        Rebuild(I - 1);
        return true;
    }
    return false;
}

// A tick change on a button row updates FVisible only; the list is not rebuilt.
void TZTToolbarCustomForm::ListButtonsClickCheck(int ARow) {
    if (FRebuilding || ARow < 0 || size_t(ARow) >= FKeys.size()) return;
    QListWidgetItem* Item = ListButtons->item(ARow);
    TZTToolbarButton B;
    if (!ZTToolbarButtonFromKey(FKeys[ARow], B)) {
        // A separator stays ticked: it is removed with "Trenner entfernen" only.
        FRebuilding = true;
        // FRebuilding is set so that the itemChanged signal raised by re-ticking is ignored.
        Item->setCheckState(Qt::Checked);
        FRebuilding = false;
        return;
    }
    if (Item->checkState() == Qt::Checked)
        FVisible.Include(B);
    else
        FVisible.Exclude(B);
}

void TZTToolbarCustomForm::ButtonResetClick() {
    // Without a toolbar (LoadFrom not called), an empty string goes to the parser instead.
    SetLayoutText(FToolbar ? FToolbar->DefaultLayoutText() : std::string());
}

void TZTToolbarCustomForm::ButtonSaveFileClick() {
    TZTFileRequest Request;
    Request.Title = "Anordnung speichern";
    Request.Filter = CLayoutFilter;
    Request.DefaultExt = "txt";
    Request.Save = true;
    // A cancelled file choice returns without writing anything.
    if (!ZTDialogs().ChooseFile(this, Request)) return;
    try {
        // Only exceptions derived from std::exception are caught and reported; the dialog stays
        // open.
        ZTSaveTextFile(Request.FileName, LayoutText());
    } catch (const std::exception&) {
        ZTDialogs().ShowError(this, "Die Datei konnte nicht geschrieben werden.");
    }
}

void TZTToolbarCustomForm::ButtonLoadFileClick() {
    TZTFileRequest Request;
    Request.Title = "Anordnung laden";
    Request.Filter = CLayoutFilter;
    Request.DefaultExt = "txt";
    if (!ZTDialogs().ChooseFile(this, Request)) return;
    std::string Text;
    try {
        // A failed read shows the error and keeps the current layout.
        Text = ZTToolbarLoadLayoutFile(Request.FileName);
    } catch (const std::exception&) {
        ZTDialogs().ShowError(this, "Die Datei konnte nicht gelesen werden.");
        return;
    }
    // An empty result is ignored, so an empty file leaves the layout as it was.
    if (!Text.empty()) SetLayoutText(Text);
}

// A null toolbar returns false. The dialog lives on the stack, parented to the toolbar's window,
// and Cancel leaves the toolbar untouched.
bool ZTCustomizeToolbar(TZTToolbar* AToolbar) {
    if (!AToolbar) return false;
    TZTToolbarCustomForm Form(AToolbar->window());
    Form.LoadFrom(AToolbar);
    if (ZTDialogs().RunModal(&Form) != QDialog::Accepted) return false;
    Form.ApplyTo(AToolbar);
    return true;
}
