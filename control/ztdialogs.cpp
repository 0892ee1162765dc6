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
