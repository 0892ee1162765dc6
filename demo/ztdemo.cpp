// The demo program. "ztdemo [FILE.md]" opens the window; "ztdemo --screenshot
// OUT.png [FILE.md]" renders it offscreen into a picture and exits.
#include <cstdio>
#include <cstring>
#include <string>

#include <QApplication>
#include <QPixmap>

#include "control/ztdialogs.h"
#include "mainform.h"

namespace {

// Offscreen nobody can answer a dialog: errors go to stderr, questions are declined.
class TConsoleDialogs : public TZTDialogService {
public:
    void ShowError(QWidget*, const std::string& AText) override {
        std::fprintf(stderr, "ztdemo: %s\n", AText.c_str());
    }
    TZTAnswer AskYesNoCancel(QWidget*, const std::string&) override { return daNo; }
    bool AskYesNo(QWidget*, const std::string&, const std::string&) override { return false; }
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
};

int Screenshot(TFormMain& AForm, const char* AOutFile) {
    AForm.show();
    QApplication::processEvents();
    if (!AForm.grab().save(QString::fromLocal8Bit(AOutFile), "PNG")) {
        std::fprintf(stderr, "ztdemo: cannot write %s\n", AOutFile);
        return 1;
    }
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
    if (argc > FileArg && !Form.OpenFile(argv[FileArg]) && Shot) return 1;
    if (Shot) return Screenshot(Form, argv[2]);
    Form.show();
    return App.exec();
}
