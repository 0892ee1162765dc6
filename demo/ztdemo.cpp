// The demo program. "ztdemo [FILE.md]" opens the window; "ztdemo --screenshot
// OUT.png [FILE.md]" renders it offscreen into a picture, lists the window's buttons
// and labels with their places on standard output, and exits.
#include <cstdio>
#include <cstring>
#include <string>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPixmap>

#include "control/ztdialogs.h"
#include "control/ztedit.h"
#include "mainform.h"
#include "toolbar/qt/zttoolbar.h"

namespace {

// Offscreen nobody can answer a dialog: messages go to stderr, questions are declined.
class TConsoleDialogs : public TZTDialogService {
public:
    void ShowError(QWidget*, const std::string& AText) override {
        std::fprintf(stderr, "ztdemo: %s\n", AText.c_str());
    }
    void ShowMessage(QWidget*, const std::string&, const std::string& AText) override {
        ShowError(nullptr, AText);
    }
    TZTAnswer AskYesNoCancel(QWidget*, const std::string&) override { return daNo; }
    bool AskYesNo(QWidget*, const std::string&, const std::string& AText) override {
        std::fprintf(stderr, "ztdemo: %s -> Nein\n", AText.c_str());
        return false;
    }
    bool InputQuery(QWidget*, const std::string&, const std::vector<std::string>&,
                    std::vector<std::string>&) override {
        return false;
    }
    std::string OpenFileName(QWidget*, const std::string&, const std::string&) override {
        return {};
    }
    std::string OpenImageName(QWidget*, const std::string&, const std::string&,
                              const std::string&) override {
        return {};
    }
    std::string SaveFileName(QWidget*, const std::string&, const std::string&,
                             const std::string&) override {
        return {};
    }
    bool ChooseFile(QWidget*, TZTFileRequest&) override { return false; }
    int RunModal(QDialog*) override { return QDialog::Rejected; }
    int AskChoice(QWidget*, const std::string&, const std::string&,
                  const std::vector<std::string>&) override {
        return -1;
    }
};

// One line per visible button, check box and label of the window: its place in the
// picture and its text (tests look for them in the picture).
void ListControls(TFormMain& AForm) {
    for (QWidget* W : AForm.findChildren<QWidget*>()) {
        if (!W->isVisible()) continue;
        QString Text;
        if (auto* B = qobject_cast<QAbstractButton*>(W))
            Text = B->text().isEmpty() ? B->accessibleName() : B->text();
        else if (auto* L = qobject_cast<QLabel*>(W))
            Text = L->text();
        else
            continue;
        const QRect R(W->mapTo(&AForm, QPoint(0, 0)), W->size());
        std::printf("%s\t%d %d %d %d\t%s\n", W->metaObject()->className(), R.x(), R.y(), R.width(),
                    R.height(), Text.toUtf8().constData());
    }
}

int Screenshot(TFormMain& AForm, const char* AOutFile) {
    AForm.show();
    QApplication::processEvents();
    if (!AForm.grab().save(QString::fromLocal8Bit(AOutFile), "PNG")) {
        std::fprintf(stderr, "ztdemo: cannot write %s\n", AOutFile);
        return 1;
    }
    ListControls(AForm);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const bool Shot = argc >= 3 && std::strcmp(argv[1], "--screenshot") == 0;
    if (Shot && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication App(argc, argv);
    if (Shot) ZTSetDialogs(std::make_unique<TConsoleDialogs>());
    TFormMain Form;
    const int FileArg = Shot ? 3 : 1;
    if (Shot) {
        if (argc > FileArg && !Form.Toolbar->ExecOpenFile(argv[FileArg])) return 1;
        return Screenshot(Form, argv[2]);
    }
    // The window is there before a question about text recovered after a crash.
    Form.show();
    if (argc > FileArg)
        Form.Toolbar->ExecOpenFile(argv[FileArg]);
    else
        Form.Editor->OfferRecovery();
    return App.exec();
}
