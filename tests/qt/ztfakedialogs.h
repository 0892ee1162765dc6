#pragma once
// A dialog service for tests: it records what was asked and answers from queues,
// so no test waits for a modal window.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QDialog>

#include "control/ztdialogs.h"

class TZTFakeDialogs : public TZTDialogService {
public:
    // Every message and question, as "Titel: Text" (errors with the title "Fehler").
    std::vector<std::string> Shown;
    std::vector<TZTFileRequest> Requests;
    // Answers taken in order; when empty, questions are answered with No and file
    // dialogs are cancelled.
    std::deque<bool> Answers;
    std::deque<TZTFileRequest> Files;
    // Buttons picked in AskChoice, in order; when empty, the dialog is closed (-1).
    std::deque<int> Choices;
    // Acts on a modal dialog instead of a person; Rejected when not set.
    std::function<int(QDialog*)> OnModal;

    void ShowError(QWidget*, const std::string& AText) override {
        Shown.push_back("Fehler: " + AText);
    }
    void ShowMessage(QWidget*, const std::string& ATitle, const std::string& AText) override {
        Shown.push_back(ATitle + ": " + AText);
    }
    bool AskYesNo(QWidget*, const std::string& ATitle, const std::string& AText) override {
        Shown.push_back(ATitle + ": " + AText);
        if (Answers.empty()) return false;
        const bool A = Answers.front();
        Answers.pop_front();
        return A;
    }
    int AskChoice(QWidget*, const std::string& ATitle, const std::string& AText,
                  const std::vector<std::string>&) override {
        Shown.push_back(ATitle + ": " + AText);
        if (Choices.empty()) return -1;
        const int C = Choices.front();
        Choices.pop_front();
        return C;
    }
    bool ChooseFile(QWidget*, TZTFileRequest& ARequest) override {
        Requests.push_back(ARequest);
        if (Files.empty()) return false;
        ARequest.FileName = Files.front().FileName;
        ARequest.FilterIndex = Files.front().FilterIndex;
        Files.pop_front();
        return true;
    }
    int RunModal(QDialog* ADialog) override {
        return OnModal ? OnModal(ADialog) : QDialog::Rejected;
    }

    void ChooseNext(const std::string& AFileName, int AFilterIndex = 0) {
        TZTFileRequest R;
        R.FileName = AFileName;
        R.FilterIndex = AFilterIndex;
        Files.push_back(R);
    }
};

// Installs a fake service for the life of the object and restores the previous one.
class TZTFakeDialogScope {
public:
    TZTFakeDialogScope() {
        auto Fake = std::make_unique<TZTFakeDialogs>();
        FFake = Fake.get();
        FPrevious = ZTSetDialogs(std::move(Fake));
    }
    ~TZTFakeDialogScope() { ZTSetDialogs(std::move(FPrevious)); }
    TZTFakeDialogs& operator*() { return *FFake; }
    TZTFakeDialogs* operator->() { return FFake; }

private:
    TZTFakeDialogs* FFake;
    std::unique_ptr<TZTDialogService> FPrevious;
};
