/*
 * Implements the clipboard layer's platform on the Qt clipboard. Every call fetches
 * QGuiApplication's clipboard, so a QGuiApplication must exist before any method runs. Write
 * builds one QMimeData holding only the non-empty flavours and hands it to Qt. Has and Read
 * inspect the current mime data of the chosen mode. ZTUseQtClipboard installs a single static
 * instance as the layer's platform, unless another platform is already set.
 */
#include "clipboard/qt/ztqtclipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QThread>

namespace {

// Any mode other than cmSelection maps to the system clipboard.
QClipboard::Mode QtMode(TZTClipboardMode AMode) {
    return AMode == cmSelection ? QClipboard::Selection : QClipboard::Clipboard;
}

// The format name is plain ASCII, so converting it as Latin-1 leaves it unchanged.
QString MarkdownType() {
    return QString::fromLatin1(ZT_CLIPBOARD_MARKDOWN_FORMAT.data(),
                               qsizetype(ZT_CLIPBOARD_MARKDOWN_FORMAT.size()));
}

QString FromUtf8(const std::string& S) {
    return QString::fromUtf8(S.data(), qsizetype(S.size()));
}

std::string ToUtf8(const QString& S) {
    return S.toUtf8().toStdString();
}

} // namespace

void TZTQtClipboard::Write(TZTClipboardMode AMode, const TZTClipboardContent& AContent) {
    // QClipboard::setMimeData takes ownership of this object, so it is not deleted here.
    auto* data = new QMimeData;
    if (!AContent.Html.empty()) data->setHtml(FromUtf8(AContent.Html));
    if (!AContent.Text.empty()) data->setText(FromUtf8(AContent.Text));
    // Markdown is stored as raw bytes under the private type without any text conversion, so Read
    // gives back the same bytes.
    if (!AContent.Markdown.empty())
        data->setData(MarkdownType(), QByteArray::fromStdString(AContent.Markdown));
    QGuiApplication::clipboard()->setMimeData(data, QtMode(AMode));
}

bool TZTQtClipboard::Has(TZTClipboardMode AMode, TZTClipboardFlavour AFlavour) const {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QtMode(AMode));
    if (!data) return false;
    switch (AFlavour) {
    case cfText:
        return data->hasText();
    case cfHtml:
        return data->hasHtml();
    case cfMarkdown:
        return data->hasFormat(MarkdownType());
    }
    // Reached only for a flavour value outside the enum.
    return false;
}

std::string TZTQtClipboard::Read(TZTClipboardMode AMode, TZTClipboardFlavour AFlavour) const {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QtMode(AMode));
    if (!data) return {};
    switch (AFlavour) {
    case cfText:
        return ToUtf8(data->text());
    case cfHtml:
        return ToUtf8(data->html());
    case cfMarkdown:
        // Returns the raw bytes as written; trailing zero bytes are stripped later by
        // ZTClipboardGetMarkdown, not here.
        return data->data(MarkdownType()).toStdString();
    }
    return {};
}

bool TZTQtClipboard::HasSelectionMode() const {
    return QGuiApplication::clipboard()->supportsSelection();
}

std::string_view TZTQtClipboard::LineEnd() const {
#ifdef Q_OS_WIN
    // Windows programs expect CR LF in plain text.
    return "\r\n";
#else
    return "\n";
#endif
}

void TZTQtClipboard::Pause(int32_t AMilliseconds) {
    QThread::msleep(unsigned(AMilliseconds));
}

void ZTUseQtClipboard() {
    // A function-local static lives until program exit, so the pointer handed to the layer stays
    // valid.
    static TZTQtClipboard Clipboard;
    if (!ZTClipboardPlatform()) ZTSetClipboardPlatform(&Clipboard);
}
