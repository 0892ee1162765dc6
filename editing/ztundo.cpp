/*
 * Keeps a bounded list of undo entries. FIndex splits the list: entries below it can be undone,
 * and entries from it up can be redone. Push drops the redo entries before appending. Trim
 * enforces the limit, dropping redo entries first and then the oldest undo entries.
 */
#include "editing/ztundo.h"

#include <algorithm>

void TZTUndoStack::SetLimit(int32_t AValue) {
    FLimit = std::max(AValue, 1);
    Trim();
}

void TZTUndoStack::Clear() {
    FItems.clear();
    FIndex = 0;
}

// Redo entries go first: what the user can step back to is worth more than
// what was already taken back.
void TZTUndoStack::Trim() {
    while (EntryCount() > FLimit && FIndex < EntryCount()) FItems.pop_back();
    // Example: with limit 200 and 201 entries, none of them redoable, the oldest is erased and
    // FIndex goes from 201 to 200.
    const int32_t excess = EntryCount() - FLimit;
    if (excess > 0) {
        FItems.erase(FItems.begin(), FItems.begin() + excess);
        FIndex = std::max(FIndex - excess, 0);
    }
}

void TZTUndoStack::Push(std::unique_ptr<TZTUndoEntry> AEntry) {
    // Cutting to FIndex throws away every redo entry.
    FItems.resize(size_t(FIndex));
    FItems.push_back(std::move(AEntry));
    FIndex = EntryCount();
    Trim();
}

TZTUndoEntry* TZTUndoStack::Top() const {
    // Only the newest entry, with nothing left to redo, can merge a following edit.
    if (FIndex > 0 && FIndex == EntryCount()) return FItems[size_t(FIndex - 1)].get();
    return nullptr;
}

TZTUndoEntry* TZTUndoStack::StepBack() {
    if (FIndex == 0) return nullptr;
    --FIndex;
    return FItems[size_t(FIndex)].get();
}

TZTUndoEntry* TZTUndoStack::StepForward() {
    if (FIndex >= EntryCount()) return nullptr;
    return FItems[size_t(FIndex++)].get();
}
