#pragma once
// Undo history of the editing core. Every edit keeps a deep clone of the block range
// before it; undo and redo swap the range with the document's, so each step holds
// one side only: a key in a long paragraph keeps one copy of it, not two.
#include <cstdint>
#include <memory>
#include <vector>

#include "model/ztmodel.h"
#include "model/ztpos.h"

enum TZTUndoKind : uint8_t { ukOther, ukTyping, ukBackspace, ukDelete, ukGap };

// Anchor and caret: the selection, non-empty when the two differ.
struct TZTSelState {
    TZTPos Anchor;
    TZTPos Caret;
};

constexpr TZTSelState MakeSel(const TZTPos& AAnchor, const TZTPos& ACaret) {
    return TZTSelState{AAnchor, ACaret};
}
constexpr bool SameSel(const TZTSelState& A, const TZTSelState& B) {
    return A.Anchor == B.Anchor && A.Caret == B.Caret;
}

using TZTBlockList = std::vector<std::unique_ptr<TZTBlock>>;

class TZTUndoEntry {
public:
    TZTUndoKind Kind = ukOther;
    int32_t First = 0;
    // Blocks of the range from First before and after the step.
    int32_t OldCount = 0;
    int32_t NewCount = 0;
    // The range as the document does not hold it: before the step while the step is
    // done, after it while it is undone.
    TZTBlockList Stored;
    // A scattered step (filling a gap that has twins far apart): when not empty,
    // Stored[i] is block Blocks[i], ascending, and the step kept the block count.
    // Otherwise the blocks are the range from First.
    std::vector<int32_t> Blocks;
    TZTSelState Before;
    TZTSelState After;
};

class TZTUndoStack {
public:
    static constexpr int32_t DefaultLimit = 200;

    int32_t Limit() const { return FLimit; }
    // At least 1; trims at once.
    void SetLimit(int32_t AValue);
    // Number of steps that can be undone.
    int32_t Count() const { return FIndex; }
    // Undo and redo entries together.
    int32_t EntryCount() const { return int32_t(FItems.size()); }

    void Clear();
    // Drops the redo entries, appends AEntry and trims.
    void Push(std::unique_ptr<TZTUndoEntry> AEntry);
    // The newest entry when nothing can be redone, else null: only it may absorb the next edit.
    TZTUndoEntry* Top() const;
    bool CanUndo() const { return FIndex > 0; }
    bool CanRedo() const { return FIndex < EntryCount(); }
    // The entry to undo (null when none); it becomes a redo entry.
    TZTUndoEntry* StepBack();
    // The entry to redo (null when none).
    TZTUndoEntry* StepForward();

private:
    void Trim();

    std::vector<std::unique_ptr<TZTUndoEntry>> FItems;
    int32_t FIndex = 0;
    int32_t FLimit = DefaultLimit;
};
