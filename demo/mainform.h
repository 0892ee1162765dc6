#pragma once
// The demo's main window: the editor with the start text, a File menu and a View
// menu that switches form mode.
#include <string>

#include <QMainWindow>

class TZTEdit;
class TZTSnippetsComponent;

class TFormMain : public QMainWindow {
    Q_OBJECT

public:
    explicit TFormMain(QWidget* AParent = nullptr);

    TZTEdit& Editor() { return *FEditor; }
    // Opens a file; a failure is reported in a message box and leaves the editor as it was.
    bool OpenFile(const std::string& AFileName);
    bool Save();
    bool SaveAs();
    // Asks whether to save unsaved changes; false when the user cancelled.
    bool ConfirmDiscard();

protected:
    void closeEvent(QCloseEvent* AEvent) override;

private:
    void FormCreate();
    void BuildMenu();
    void OpenClick();
    bool SaveTo(const std::string& AFileName);
    void UpdateCaption();

    TZTEdit* FEditor = nullptr;
    TZTSnippetsComponent* FSnippets = nullptr;
    std::string FFileName;
    bool FModified = false;
};
