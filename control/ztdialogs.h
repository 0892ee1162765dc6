#pragma once
// The modal dialogs the component and its hosts show: messages, questions, one-line
// inputs and file names. They go through one replaceable service, so that tests and
// hosts can answer them without a modal window.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QDialog;
class QWidget;

enum TZTAnswer : uint8_t { daYes, daNo, daCancel };

// A file dialog: what it shows, and on return the chosen path and filter.
struct TZTFileRequest {
    std::string Title;
    std::string Filter;     // Qt name filters separated by ";;"
    int FilterIndex = 0;    // in: the filter selected first; out: the one chosen
    std::string DefaultExt; // without the dot, added to a name typed without one
    std::string Folder;     // the folder shown first, may be empty
    std::string FileName;   // in: the proposed name; out: the chosen path
    bool Save = false;      // a save dialog with the overwrite prompt, else the file must exist
};

class TZTDialogService {
public:
    virtual ~TZTDialogService() = default;
    virtual void ShowError(QWidget* AParent, const std::string& AText);
    virtual TZTAnswer AskYesNoCancel(QWidget* AParent, const std::string& AText);
    // A question with the buttons Yes and No; true for Yes.
    virtual bool AskYesNo(QWidget* AParent, const std::string& ACaption, const std::string& AText);
    // One line of input per prompt, pre-filled with AValues (as many as prompts); the
    // answers replace them. False, and AValues unchanged, when the user cancelled.
    virtual bool InputQuery(QWidget* AParent, const std::string& ACaption,
                            const std::vector<std::string>& APrompts,
                            std::vector<std::string>& AValues);
    virtual void ShowMessage(QWidget* AParent, const std::string& ATitle, const std::string& AText);
    // A question with a button per entry of AButtons (the first is the default); the
    // index of the button pressed, -1 when the dialog was closed without one.
    virtual int AskChoice(QWidget* AParent, const std::string& ACaption, const std::string& AText,
                          const std::vector<std::string>& AButtons);
    // False when the user cancelled.
    virtual bool ChooseFile(QWidget* AParent, TZTFileRequest& ARequest);
    // Shows a dialog of the component modally; its result (QDialog::Accepted or Rejected).
    virtual int RunModal(QDialog* ADialog);
    // Empty when the user cancelled. AFilter is a Qt name filter ("Markdown (*.md)").
    virtual std::string OpenFileName(QWidget* AParent, const std::string& ACaption,
                                     const std::string& AFilter);
    // A picture to open, starting in AFolder (the current folder when empty).
    virtual std::string OpenImageName(QWidget* AParent, const std::string& ACaption,
                                      const std::string& AFilter, const std::string& AFolder);
    virtual std::string SaveFileName(QWidget* AParent, const std::string& ACaption,
                                     const std::string& AFilter, const std::string& ASuggested);
};

// The service in use; the built-in Qt dialogs unless one was installed.
TZTDialogService& ZTDialogs();
// Installs a service; nullptr restores the built-in dialogs. Returns the previous one.
std::unique_ptr<TZTDialogService> ZTSetDialogs(std::unique_ptr<TZTDialogService> AService);

// The built-in input dialog, not yet shown: a label and a line edit per prompt, OK and
// Cancel. The line edits are named "Input0", "Input1", …
std::unique_ptr<QDialog> ZTMakeInputDialog(QWidget* AParent, const std::string& ACaption,
                                           const std::vector<std::string>& APrompts,
                                           const std::vector<std::string>& AValues);

// A filter written as "Bilder|*.png;*.jpg|Alle Dateien|*.*" in Qt's form,
// "Bilder (*.png *.jpg);;Alle Dateien (*)".
std::string ZTQtFileFilter(std::string_view AFilter);
