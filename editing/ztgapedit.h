#pragma once
// Editing one form gap's value in place. The value has a caret and a selection of
// its own (code-point indices into the value) while the document caret stays on
// the gap's chip; moving the document caret away or selecting ends the editing.
// Every change goes through the core's SetGapValue, so all gaps of the same name
// take the value together and consecutive changes undo as one step.
#include <cstdint>
#include <string>
#include <string_view>

#include "model/ztpos.h"

class TZTEditCore;
class TZTRun;

class TZTGapEditor {
public:
    explicit TZTGapEditor(TZTEditCore& ACore) : FCore(ACore) {}
    TZTGapEditor(const TZTGapEditor&) = delete;
    TZTGapEditor& operator=(const TZTGapEditor&) = delete;

    bool Active() const { return FOn; }
    // The edited chip's position; meaningful while Active.
    const TZTPos& Pos() const { return FPos; }
    int32_t Caret() const { return FCaret; }
    int32_t Anchor() const { return FAnchor; }
    int32_t SelStart() const { return FCaret < FAnchor ? FCaret : FAnchor; }
    int32_t SelEnd() const { return FCaret < FAnchor ? FAnchor : FCaret; }
    // The edited gap's run; null when no gap is edited or the chip is gone.
    TZTRun* Run() const;
    // The edited value's length in code points (0 without a gap run).
    int32_t Length() const;

    // Opens the gap at P: the whole value selected, or the caret at ACaretIndex (the
    // end when it is negative or past the end). False when P holds no gap.
    bool Activate(const TZTPos& P, bool ASelectAll, int32_t ACaretIndex);
    // True when a gap was being edited.
    bool Deactivate();
    // Ends editing; with ASelectChip the chip is selected as one object afterwards.
    void Leave(bool ASelectChip);
    // Runs after every change of the core's selection or document: editing ends when
    // the caret left the chip, a selection exists or the gap is gone; else the value
    // caret is kept inside the value.
    void Follow();
    // Caret and anchor to the end of the value (after undo and redo).
    void CaretToEnd();

    // Writes a new value (cleaned by the core) and puts the caret at ACaret.
    bool Apply(std::string_view AValue, int32_t ACaret);
    // Replaces the selected part of the value by the cleaned text.
    bool Insert(std::string_view AText);
    // Deletes the selection, else one character or (AWord) one word before or after
    // the caret.
    bool Delete(bool AForward, bool AWord);
    void Move(int32_t AIndex, bool AExtend);
    // The value index one character (an emoji cluster counts as one) or one word
    // from the caret in ADir.
    int32_t CharStep(int ADir) const;
    int32_t WordStep(int ADir) const;
    void SelectAll();
    std::string SelectedText() const;
    // Inserts what comes before the first line break of AText; false when nothing
    // remains, as values are single lines.
    bool Paste(std::string_view AText);

    // The next gap after (or with ABack before) the edited gap, else after the core
    // caret, where a gap standing right at the caret counts as next. No wrap-around.
    bool TabTarget(bool ABack, TZTPos& APos) const;
    // Opens the TabTarget with its whole value selected; false when there is none.
    bool Goto(bool ABack);

private:
    // A view into the gap's run: valid until the run changes.
    std::string_view Value() const;

    TZTEditCore& FCore;
    bool FOn = false;
    TZTPos FPos;
    int32_t FCaret = 0;
    int32_t FAnchor = 0;
};
