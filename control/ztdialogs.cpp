/*
 * Wraps Qt message boxes, file dialogs and a simple input dialog in a replaceable dialog service,
 * and turns "Name|patterns|Name|patterns" filter strings into Qt's "Name (patterns);;…" form.
 * ZTDialogs returns the installed service, a default TZTDialogService created on first use.
 * ZTSetDialogs swaps in another service and hands back the old one. Most calls install the Qt
 * translation before showing a window. InputQuery builds its dialog with ZTMakeInputDialog and
 * reads the fields back through the object names "Input0", "Input1" and so on, which that function
 * sets.
 */
#include "control/ztdialogs.h"

#include <algorithm>

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "control/zttranslation.h"

namespace {

// A function-local static, created on the first call and shared by ZTDialogs and ZTSetDialogs.
std::unique_ptr<TZTDialogService>& Installed() {
    static std::unique_ptr<TZTDialogService> Service = std::make_unique<TZTDialogService>();
    return Service;
}

QString Q(const std::string& AText) {
    return QString::fromStdString(AText);
}

// "*.png;*.jpg" as Qt writes patterns; "*.*" means every file, also one without a dot.
std::string QtPatterns(std::string_view APatterns) {
    // The loop runs while Start <= size so that the last part is read. Empty parts from ";;" or a
    // trailing ';' are skipped. Example: "*.png;*.jpg;*.*" gives "*.png *.jpg *".
    std::string Result;
    size_t Start = 0;
    while (Start <= APatterns.size()) {
        size_t End = APatterns.find(';', Start);
        if (End == std::string_view::npos) End = APatterns.size();
        const std::string_view One = APatterns.substr(Start, End - Start);
        if (!One.empty()) {
            if (!Result.empty()) Result += ' ';
            Result += One == "*.*" ? std::string_view("*") : One;
        }
        Start = End + 1;
    }
    return Result;
}

} // namespace

void TZTDialogService::ShowError(QWidget* AParent, const std::string& AText) {
    ZTInstallQtTranslation();
    QMessageBox::critical(AParent, QStringLiteral("Fehler"), Q(AText));
}

TZTAnswer TZTDialogService::AskYesNoCancel(QWidget* AParent, const std::string& AText) {
    ZTInstallQtTranslation();
    const auto Button = QMessageBox::question(
        AParent, QStringLiteral("Bestätigung"), Q(AText),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    // Every other result, including Escape or closing the window, maps to daCancel.
    return Button == QMessageBox::Yes ? daYes : Button == QMessageBox::No ? daNo : daCancel;
}

bool TZTDialogService::AskYesNo(QWidget* AParent, const std::string& ACaption,
                                const std::string& AText) {
    ZTInstallQtTranslation();
    return QMessageBox::question(AParent, Q(ACaption), Q(AText), QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::Yes) == QMessageBox::Yes;
}

bool TZTDialogService::InputQuery(QWidget* AParent, const std::string& ACaption,
                                  const std::vector<std::string>& APrompts,
                                  std::vector<std::string>& AValues) {
    // When the dialog is cancelled, AValues stays untouched. Otherwise only the first min(prompts,
    // values) fields are copied back.
    const std::unique_ptr<QDialog> Dialog = ZTMakeInputDialog(AParent, ACaption, APrompts, AValues);
    if (Dialog->exec() != QDialog::Accepted) return false;
    for (size_t I = 0; I < APrompts.size() && I < AValues.size(); ++I)
        AValues[I] =
            Dialog->findChild<QLineEdit*>(QStringLiteral("Input%1").arg(I))->text().toStdString();
    return true;
}

void TZTDialogService::ShowMessage(QWidget* AParent, const std::string& ATitle,
                                   const std::string& AText) {
    ZTInstallQtTranslation();
    QMessageBox::information(AParent, Q(ATitle), Q(AText));
}

int TZTDialogService::AskChoice(QWidget* AParent, const std::string& ACaption,
                                const std::string& AText,
                                const std::vector<std::string>& AButtons) {
    ZTInstallQtTranslation();
    // Each caption becomes an AcceptRole button, and the first one is the default.
    QMessageBox Box(QMessageBox::Question, Q(ACaption), Q(AText), QMessageBox::NoButton, AParent);
    std::vector<QPushButton*> Buttons;
    for (const std::string& Caption : AButtons)
        Buttons.push_back(Box.addButton(Q(Caption), QMessageBox::AcceptRole));
    if (!Buttons.empty()) Box.setDefaultButton(Buttons.front());
    // Escape and the window's close button answer "none of them".
    QPushButton* Later = Box.addButton(QMessageBox::Cancel);
    // The hidden button exists only as the escape target. It is not in Buttons, so Escape or
    // closing the window gives -1.
    Later->hide();
    Box.setEscapeButton(Later);
    Box.exec();
    const auto It = std::find(Buttons.begin(), Buttons.end(), Box.clickedButton());
    // The index matches the caption's position in AButtons.
    return It == Buttons.end() ? -1 : int(It - Buttons.begin());
}

bool TZTDialogService::ChooseFile(QWidget* AParent, TZTFileRequest& ARequest) {
    ZTInstallQtTranslation();
    // The filter is split on ";;", the form ZTQtFileFilter produces. An out-of-range FilterIndex
    // keeps Qt's default filter.
    QFileDialog Dialog(AParent, Q(ARequest.Title), Q(ARequest.Folder));
    const QStringList Filters = Q(ARequest.Filter).split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    Dialog.setNameFilters(Filters);
    if (ARequest.FilterIndex >= 0 && ARequest.FilterIndex < Filters.size())
        Dialog.selectNameFilter(Filters[ARequest.FilterIndex]);
    Dialog.setDefaultSuffix(Q(ARequest.DefaultExt));
    Dialog.setAcceptMode(ARequest.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    Dialog.setFileMode(ARequest.Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!ARequest.FileName.empty()) Dialog.selectFile(Q(ARequest.FileName));
    // ARequest is changed only on acceptance. Afterwards FilterIndex is the chosen filter's
    // position, or -1 when indexOf does not find it.
    if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty()) return false;
    ARequest.FileName = Dialog.selectedFiles().first().toStdString();
    ARequest.FilterIndex = int(Filters.indexOf(Dialog.selectedNameFilter()));
    return true;
}

int TZTDialogService::RunModal(QDialog* ADialog) {
    return ADialog->exec();
}

std::string TZTDialogService::OpenFileName(QWidget* AParent, const std::string& ACaption,
                                           const std::string& AFilter) {
    // The same as OpenImageName, without a start folder.
    return OpenImageName(AParent, ACaption, AFilter, {});
}

std::string TZTDialogService::OpenImageName(QWidget* AParent, const std::string& ACaption,
                                            const std::string& AFilter,
                                            const std::string& AFolder) {
    ZTInstallQtTranslation();
    return QFileDialog::getOpenFileName(AParent, Q(ACaption), Q(AFolder), Q(AFilter)).toStdString();
}

std::string TZTDialogService::SaveFileName(QWidget* AParent, const std::string& ACaption,
                                           const std::string& AFilter,
                                           const std::string& ASuggested) {
    ZTInstallQtTranslation();
    return QFileDialog::getSaveFileName(AParent, Q(ACaption), Q(ASuggested), Q(AFilter))
        .toStdString();
}

TZTDialogService& ZTDialogs() {
    return *Installed();
}

// Returns the previous service so the caller can restore it. A null argument installs a fresh
// default, so ZTDialogs always has an object to return.
std::unique_ptr<TZTDialogService> ZTSetDialogs(std::unique_ptr<TZTDialogService> AService) {
    std::unique_ptr<TZTDialogService> Previous = std::move(Installed());
    Installed() = AService ? std::move(AService) : std::make_unique<TZTDialogService>();
    return Previous;
}

std::unique_ptr<QDialog> ZTMakeInputDialog(QWidget* AParent, const std::string& ACaption,
                                           const std::vector<std::string>& APrompts,
                                           const std::vector<std::string>& AValues) {
    ZTInstallQtTranslation();
    auto Dialog = std::make_unique<QDialog>(AParent);
    Dialog->setWindowTitle(Q(ACaption));
    // The layout, labels, edits and buttons are children of the dialog and are deleted with it.
    auto* Layout = new QVBoxLayout(Dialog.get());
    for (size_t I = 0; I < APrompts.size(); ++I) {
        // A prompt without a matching value starts empty.
        auto* Edit = new QLineEdit(I < AValues.size() ? Q(AValues[I]) : QString(), Dialog.get());
        Edit->setObjectName(QStringLiteral("Input%1").arg(I));
        Edit->selectAll(); // typing replaces the suggestion
        // About 48 average characters wide.
        Edit->setMinimumWidth(Edit->fontMetrics().averageCharWidth() * 48);
        auto* Label = new QLabel(Q(APrompts[I]), Dialog.get());
        // The buddy lets the label's mnemonic move focus to its edit.
        Label->setBuddy(Edit);
        Layout->addWidget(Label);
        Layout->addWidget(Edit);
    }
    auto* Buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Dialog.get());
    QObject::connect(Buttons, &QDialogButtonBox::accepted, Dialog.get(), &QDialog::accept);
    QObject::connect(Buttons, &QDialogButtonBox::rejected, Dialog.get(), &QDialog::reject);
    Layout->addWidget(Buttons);
    return Dialog;
}

// Example: "Bilder|*.png;*.jpg|Alle|*.*" gives "Bilder (*.png *.jpg);;Alle (*)". A trailing name
// with no '|' after it ends the loop and is dropped.
std::string ZTQtFileFilter(std::string_view AFilter) {
    std::string Result;
    size_t Start = 0;
    while (Start < AFilter.size()) {
        const size_t Bar = AFilter.find('|', Start);
        if (Bar == std::string_view::npos) break;
        size_t End = AFilter.find('|', Bar + 1);
        if (End == std::string_view::npos) End = AFilter.size();
        if (!Result.empty()) Result += ";;";
        Result += std::string(AFilter.substr(Start, Bar - Start)) + " (" +
                  QtPatterns(AFilter.substr(Bar + 1, End - Bar - 1)) + ")";
        Start = End + 1;
    }
    return Result;
}
