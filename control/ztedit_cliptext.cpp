// Plain text on the system clipboard, as gap values and code lines travel.
#include <QClipboard>
#include <QGuiApplication>

#include "control/ztedit.h"

bool TZTEdit::PutClipboardText(const std::string& AText) {
    QClipboard* Clipboard = QGuiApplication::clipboard();
    if (!Clipboard) return false;
    Clipboard->setText(QString::fromStdString(AText));
    return true;
}

bool TZTEdit::GetClipboardText(std::string& AText) {
    const QClipboard* Clipboard = QGuiApplication::clipboard();
    AText = Clipboard ? Clipboard->text().toStdString() : std::string();
    return !AText.empty();
}
