/*
 * Edits the text value of a gap run in place, with its own caret and anchor counted in code points
 * within that value. Activate moves the core's caret onto the chip and turns editing on. While
 * editing is on, Run looks the gap up again at FPos, so every method does nothing once that run is
 * gone. Each change builds the whole new value, passes it to the core's SetGapValue through Apply,
 * and then reads the stored value back. Follow ends editing once the core has a selection or its
 * caret is no longer at the chip.
 */
#include "editing/ztgapedit.h"

#include <algorithm>
#include <utility>

#include "editing/ztedcore.h"
#include "model/ztfields.h"
#include "model/zttext.h"
#include "render/ztemoji.h"

namespace {

// The part of AValue from code point AFrom to code point ATo.
std::string_view Slice(std::string_view AValue, int32_t AFrom, int32_t ATo) {
    // Code point indexes become byte offsets, so Slice("héllo", 1, 3) gives "él".
    const size_t from = size_t(ZTUTF8Offset(AValue, AFrom));
    const size_t to = size_t(ZTUTF8Offset(AValue, ATo));
    return AValue.substr(from, to - from);
}

std::string Spliced(std::string_view AValue, int32_t AFrom, int32_t ATo, std::string_view AText) {
    std::string s(Slice(AValue, 0, AFrom));
    s += AText;
    s += AValue.substr(size_t(ZTUTF8Offset(AValue, ATo)));
    return s;
}

} // namespace

TZTRun* TZTGapEditor::Run() const {
    // Null when editing is off or the chip at FPos is no longer a gap.
    if (!FOn) return nullptr;
    TZTRun* run = FCore.ChipRunAt(FPos);
    return run && run->Kind == mrGap ? run : nullptr;
}

std::string_view TZTGapEditor::Value() const {
    const TZTRun* run = Run();
    return run ? std::string_view(run->Value) : std::string_view();
}

int32_t TZTGapEditor::Length() const {
    return int32_t(ZTUTF8Length(Value()));
}

bool TZTGapEditor::Activate(const TZTPos& P, bool ASelectAll, int32_t ACaretIndex) {
    const TZTRun* run = FCore.ChipRunAt(P);
    if (!run || run->Kind != mrGap) return false;
    // Off while the caret moves to the chip, so that following the caret does not end it.
    FOn = false;
    FCore.SetCaret(P, false);
    FOn = true;
    FPos = P;
    const int32_t n = Length();
    // A negative or too-large index puts the caret at the end. ASelectAll instead selects the
    // whole value, with the anchor at 0 and the caret at the end.
    FCaret = ACaretIndex < 0 || ACaretIndex > n ? n : ACaretIndex;
    FAnchor = ASelectAll ? 0 : FCaret;
    if (ASelectAll) FCaret = n;
    return true;
}

bool TZTGapEditor::Deactivate() {
    // Returns whether editing was on.
    return std::exchange(FOn, false);
}

void TZTGapEditor::Leave(bool ASelectChip) {
    const TZTPos p = FPos;
    Deactivate();
    // The core's selection then spans the chip as a single offset, from its position to the next.
    if (!ASelectChip || !FCore.ChipRunAt(p)) return;
    FCore.SetCaret(p, false);
    FCore.SetCaret(ZTPos(p.Block, p.Cell, p.Offset + 1), true);
}

void TZTGapEditor::Follow() {
    if (!FOn) return;
    if (FCore.HasSelection() || !(FCore.Caret() == FPos) || !Run()) {
        FOn = false;
        return;
    }
    const int32_t n = Length();
    // The value may have shrunk, so both ends are clamped to its length.
    FCaret = std::min(FCaret, n);
    FAnchor = std::min(FAnchor, n);
}

void TZTGapEditor::CaretToEnd() {
    if (!Run()) return;
    FCaret = FAnchor = Length();
}

bool TZTGapEditor::Apply(std::string_view AValue, int32_t ACaret) {
    if (!Run()) return false;
    // SetGapValue is called only for a different value, so setting the same value returns false.
    const bool changed = Value() != AValue && FCore.SetGapValue(FPos, AValue);
    // The core cleaned the value and may have ended the editing: read it afresh.
    if (Run()) FCaret = FAnchor = std::clamp(ACaret, 0, Length());
    return changed;
}

bool TZTGapEditor::Insert(std::string_view AText) {
    if (!Run()) return false;
    const std::string text = ZTCleanGapValue(AText);
    const int32_t from = SelStart();
    return Apply(Spliced(Value(), from, SelEnd(), text), from + int32_t(ZTUTF8Length(text)));
}

bool TZTGapEditor::Delete(bool AForward, bool AWord) {
    if (!Run()) return false;
    int32_t from = SelStart();
    int32_t to = SelEnd();
    // With nothing selected, one step in the given direction widens the range: a cluster, or a
    // word when AWord is set. If no step is possible, there is nothing to delete.
    if (from == to) {
        const int dir = AForward ? 1 : -1;
        (AForward ? to : from) = AWord ? WordStep(dir) : CharStep(dir);
    }
    if (from == to) return false;
    return Apply(Spliced(Value(), from, to, {}), from);
}

void TZTGapEditor::Move(int32_t AIndex, bool AExtend) {
    if (!Run()) return;
    FCaret = std::clamp(AIndex, 0, Length());
    if (!AExtend) FAnchor = FCaret;
}

int32_t TZTGapEditor::CharStep(int ADir) const {
    const std::string_view value = Value();
    return std::clamp(ZTClusterOffset(value, FCaret, ADir < 0 ? -1 : 1), 0,
                      int32_t(ZTUTF8Length(value)));
}

int32_t TZTGapEditor::WordStep(int ADir) const {
    return ZTWordBoundary(Value(), FCaret, ADir);
}

void TZTGapEditor::SelectAll() {
    if (!Run()) return;
    FAnchor = 0;
    FCaret = Length();
}

std::string TZTGapEditor::SelectedText() const {
    if (!Run()) return {};
    return std::string(Slice(Value(), SelStart(), SelEnd()));
}

bool TZTGapEditor::Paste(std::string_view AText) {
    // Only the first line goes in, cut at the first CR or LF.
    const std::string_view line = AText.substr(0, AText.find_first_of("\r\n"));
    return !line.empty() && Insert(line);
}

bool TZTGapEditor::TabTarget(bool ABack, TZTPos& APos) const {
    APos = ZTPos(0, 0, 0);
    const TZTPos base = FOn ? FPos : FCore.Caret();
    // A forward Tab while not editing first takes a gap at the caret itself; otherwise NextGap
    // searches in the given direction.
    if (!FOn && !ABack) {
        const TZTRun* here = FCore.ChipRunAt(base);
        if (here && here->Kind == mrGap) {
            APos = base;
            return true;
        }
    }
    return FCore.NextGap(base, ABack ? -1 : 1, false, APos);
}

bool TZTGapEditor::Goto(bool ABack) {
    TZTPos p;
    // The target gap is activated with its whole value selected.
    return TabTarget(ABack, p) && Activate(p, true, -1);
}
