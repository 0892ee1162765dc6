#include "control/ztdialogs.h"

#include <QFileDialog>
#include <QMessageBox>

namespace {

std::unique_ptr<TZTDialogService>& Installed() {
    static std::unique_ptr<TZTDialogService> Service = std::make_unique<TZTDialogService>();
    return Service;
}

QString Q(const std::string& AText) {
    return QString::fromStdString(AText);
}

} // namespace

void TZTDialogService::ShowError(QWidget* AParent, const std::string& AText) {
    QMessageBox::critical(AParent, QStringLiteral("Fehler"), Q(AText));
}

TZTAnswer TZTDialogService::AskYesNoCancel(QWidget* AParent, const std::string& AText) {
    const auto Button = QMessageBox::question(
        AParent, QStringLiteral("Bestätigung"), Q(AText),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    return Button == QMessageBox::Yes ? daYes : Button == QMessageBox::No ? daNo : daCancel;
}

bool TZTDialogService::AskYesNo(QWidget* AParent, const std::string& ATitle,
                                const std::string& AText) {
    return QMessageBox::question(AParent, Q(ATitle), Q(AText), QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::Yes) == QMessageBox::Yes;
}

void TZTDialogService::ShowMessage(QWidget* AParent, const std::string& ATitle,
                                   const std::string& AText) {
    QMessageBox::information(AParent, Q(ATitle), Q(AText));
}

bool TZTDialogService::ChooseFile(QWidget* AParent, TZTFileRequest& ARequest) {
    QFileDialog Dialog(AParent, Q(ARequest.Title), Q(ARequest.Folder));
    const QStringList Filters = Q(ARequest.Filter).split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    Dialog.setNameFilters(Filters);
    if (ARequest.FilterIndex >= 0 && ARequest.FilterIndex < Filters.size())
        Dialog.selectNameFilter(Filters[ARequest.FilterIndex]);
    Dialog.setDefaultSuffix(Q(ARequest.DefaultExt));
    Dialog.setAcceptMode(ARequest.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    Dialog.setFileMode(ARequest.Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!ARequest.FileName.empty()) Dialog.selectFile(Q(ARequest.FileName));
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
    return QFileDialog::getOpenFileName(AParent, Q(ACaption), QString(), Q(AFilter)).toStdString();
}

std::string TZTDialogService::SaveFileName(QWidget* AParent, const std::string& ACaption,
                                           const std::string& AFilter,
                                           const std::string& ASuggested) {
    return QFileDialog::getSaveFileName(AParent, Q(ACaption), Q(ASuggested), Q(AFilter))
        .toStdString();
}

TZTDialogService& ZTDialogs() {
    return *Installed();
}

std::unique_ptr<TZTDialogService> ZTSetDialogs(std::unique_ptr<TZTDialogService> AService) {
    std::unique_ptr<TZTDialogService> Previous = std::move(Installed());
    Installed() = AService ? std::move(AService) : std::make_unique<TZTDialogService>();
    return Previous;
}
