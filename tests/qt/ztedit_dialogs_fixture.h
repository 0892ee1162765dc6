#pragma once
// An editor whose dialogs are answered by a script instead of a person.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "control/ztdialogs.h"
#include "tests/qt/ztedit_fixture.h"

// Records every dialog the control asks for and answers from queues.
class TScriptedDialogs : public TZTDialogService {
public:
    struct TCall {
        std::string Kind; // "input", "ask", "open"
        std::string Caption;
        std::vector<std::string> Prompts; // the filter for "open"
        std::vector<std::string> Values;  // the pre-filled values; the folder for "open"
        std::string Text;                 // the question for "ask"
    };
    std::vector<TCall> Calls;
    // One entry per input dialog; nullopt cancels it.
    std::deque<std::optional<std::vector<std::string>>> Inputs;
    bool Yes = false;
    std::string File;

    bool InputQuery(QWidget*, const std::string& ACaption, const std::vector<std::string>& APrompts,
                    std::vector<std::string>& AValues) override {
        Calls.push_back({"input", ACaption, APrompts, AValues, {}});
        if (Inputs.empty()) return false;
        const std::optional<std::vector<std::string>> Answer = Inputs.front();
        Inputs.pop_front();
        if (!Answer) return false;
        AValues = *Answer;
        return true;
    }
    bool AskYesNo(QWidget*, const std::string& ACaption, const std::string& AText) override {
        Calls.push_back({"ask", ACaption, {}, {}, AText});
        return Yes;
    }
    std::string OpenImageName(QWidget*, const std::string& ACaption, const std::string& AFilter,
                              const std::string& AFolder) override {
        Calls.push_back({"open", ACaption, {AFilter}, {AFolder}, {}});
        return File;
    }
};

class TZTEditDialogTest : public TZTEditTest {
protected:
    void SetUp() override {
        TZTEditTest::SetUp();
        auto Service = std::make_unique<TScriptedDialogs>();
        Dialogs = Service.get();
        FPrevious = ZTSetDialogs(std::move(Service));
    }
    void TearDown() override {
        ZTSetDialogs(std::move(FPrevious));
        TZTEditTest::TearDown();
    }
    // Selects the code points AFrom .. ATo of the first block.
    void Select(int32_t AFrom, int32_t ATo) {
        Edit->Core().SetCaret(ZTPos(0, 0, AFrom), false);
        Edit->Core().SetCaret(ZTPos(0, 0, ATo), true);
    }

    const TZTBlock* LastTable();

    TScriptedDialogs* Dialogs = nullptr;

private:
    std::unique_ptr<TZTDialogService> FPrevious;
};
