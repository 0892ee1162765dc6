#pragma once
// The modal dialogs the component and its hosts show: messages, questions and file
// names. They go through one replaceable service, so that tests and hosts can
// answer them without a modal window.
#include <memory>
#include <string>

class QWidget;

enum TZTAnswer : uint8_t { daYes, daNo, daCancel };

class TZTDialogService {
public:
    virtual ~TZTDialogService() = default;
    virtual void ShowError(QWidget* AParent, const std::string& AText);
    virtual TZTAnswer AskYesNoCancel(QWidget* AParent, const std::string& AText);
    // Empty when the user cancelled. AFilter is a Qt name filter ("Markdown (*.md)").
    virtual std::string OpenFileName(QWidget* AParent, const std::string& ACaption,
                                     const std::string& AFilter);
    virtual std::string SaveFileName(QWidget* AParent, const std::string& ACaption,
                                     const std::string& AFilter, const std::string& ASuggested);
};

// The service in use; the built-in Qt dialogs unless one was installed.
TZTDialogService& ZTDialogs();
// Installs a service; nullptr restores the built-in dialogs. Returns the previous one.
std::unique_ptr<TZTDialogService> ZTSetDialogs(std::unique_ptr<TZTDialogService> AService);
