// Edit transactions: snapshots of the affected block range, the undo entry with
// its merge rule, undo and redo, and the change notification.
#include <algorithm>

#include "editing/ztedcore.h"

namespace {

// The block range a step reports: a scattered step spans its first to its last block.
int32_t SpanOld(const TZTUndoEntry& AEntry) {
    return AEntry.Blocks.empty() ? AEntry.OldCount
                                 : AEntry.Blocks.back() - AEntry.Blocks.front() + 1;
}
int32_t SpanNew(const TZTUndoEntry& AEntry) {
    return AEntry.Blocks.empty() ? AEntry.NewCount : SpanOld(AEntry);
}

// The document holds ADocCount blocks of the step's range, the entry the other side;
// afterwards each holds what the other held. Blocks present on both sides swap their
// content in place, so only the difference in count shifts the document's block list.
void SwapWithDocument(TZTDocument& ADoc, TZTUndoEntry& AEntry, int32_t ADocCount) {
    TZTBlockList& stored = AEntry.Stored;
    if (!AEntry.Blocks.empty()) {
        for (size_t i = 0; i < AEntry.Blocks.size(); ++i)
            ADoc.Blocks(AEntry.Blocks[i]).Swap(*stored[i]);
        return;
    }
    const int32_t first = AEntry.First;
    const auto storedCount = int32_t(stored.size());
    const int32_t common = std::min(ADocCount, storedCount);
    for (int32_t i = 0; i < common; ++i) ADoc.Blocks(first + i).Swap(*stored[size_t(i)]);
    for (int32_t i = common; i < ADocCount; ++i)
        stored.push_back(ADoc.ExtractBlock(first + common));
    for (int32_t i = common; i < storedCount; ++i)
        ADoc.InsertBlockObject(first + i, std::move(stored[size_t(i)]));
    stored.resize(size_t(ADocCount));
}

} // namespace

void TZTEditCore::AnnounceChanging(int32_t ABlock) {
    if (OnBlockChanging) OnBlockChanging(*this, ABlock);
}

void TZTEditCore::KeepForUndo(int32_t ABlock) {
    AnnounceChanging(ABlock);
    FTxOld->push_back(FDoc.Blocks(ABlock).Clone());
}

void TZTEditCore::SnapshotBlocks(int32_t AFirst, int32_t ALast) {
    for (int32_t i = std::max(AFirst, 0); i <= ALast && i < FDoc.Count(); ++i) KeepForUndo(i);
}

// The document's blocks that SwapWithDocument exchanges with the step's.
void TZTEditCore::AnnounceStep(const TZTUndoEntry& AEntry, int32_t ADocCount) {
    if (!AEntry.Blocks.empty()) {
        for (const int32_t b : AEntry.Blocks) AnnounceChanging(b);
        return;
    }
    for (int32_t i = 0; i < ADocCount; ++i) AnnounceChanging(AEntry.First + i);
}

void TZTEditCore::BeginTx(TZTUndoKind AKind, int32_t AMargin) {
    // A document changed under the core can leave the caret on a rule; the
    // command acts where the caret snaps to, so that is what is saved for undo.
    const bool collapsed = FAnchor == FCaret;
    FCaret = SnapPos(FCaret);
    FAnchor = collapsed ? FCaret : SnapPos(FAnchor);
    FEmoOn = false;
    FTxOld = std::make_unique<TZTBlockList>();
    FTxBlocks.clear();
    FTxKeepsGapBlocks = false;
    FTxKind = AKind;
    FTxCountBefore = FDoc.Count();
    FTxBefore = MakeSel(FAnchor, FCaret);
    const int32_t n = FDoc.Count();
    if (n == 0) {
        FTxFirst = 0;
        FTxLastOld = -1;
        return;
    }
    TZTPos s, e;
    GetSelection(s, e);
    const int32_t sb = std::clamp(s.Block, 0, n - 1);
    const int32_t eb = std::clamp(e.Block, sb, n - 1);
    FTxFirst = std::max(0, sb - AMargin);
    FTxLastOld = std::min(n - 1, eb + AMargin);
    SnapshotBlocks(FTxFirst, FTxLastOld);
}

void TZTEditCore::TxCover(int32_t AFirst, int32_t ALast) {
    const int32_t n = FDoc.Count();
    if (n == 0 || !FTxOld) return;
    AFirst = std::max(AFirst, 0);
    ALast = std::min(ALast, n - 1);
    if (ALast < AFirst) return;
    if (!FTxBlocks.empty()) {
        std::vector<int32_t> range(size_t(ALast - AFirst + 1));
        for (size_t i = 0; i < range.size(); ++i) range[i] = AFirst + int32_t(i);
        TxCoverBlocks(range);
        return;
    }
    if (FTxLastOld < FTxFirst) {
        FTxFirst = AFirst;
        FTxLastOld = ALast;
    } else {
        FTxFirst = std::min(FTxFirst, AFirst);
        FTxLastOld = std::max(FTxLastOld, ALast);
    }
    FTxOld->clear();
    SnapshotBlocks(FTxFirst, FTxLastOld);
}

// The snapshot then holds exactly the listed blocks, so filling a gap whose twin
// lies far away clones two blocks, not everything in between.
void TZTEditCore::TxCoverBlocks(const std::vector<int32_t>& ABlocks) {
    const int32_t n = FDoc.Count();
    if (n == 0 || !FTxOld) return;
    std::vector<int32_t> blocks = FTxBlocks;
    if (blocks.empty())
        for (int32_t i = FTxFirst; i <= FTxLastOld; ++i) blocks.push_back(i);
    for (const int32_t b : ABlocks)
        if (b >= 0 && b < n) blocks.push_back(b);
    std::sort(blocks.begin(), blocks.end());
    blocks.erase(std::unique(blocks.begin(), blocks.end()), blocks.end());
    if (blocks.empty()) return;
    FTxBlocks = std::move(blocks);
    FTxFirst = FTxBlocks.front();
    FTxLastOld = FTxBlocks.back();
    FTxOld->clear();
    for (const int32_t b : FTxBlocks) KeepForUndo(b);
}

void TZTEditCore::CoverNeighbourLists(int32_t AFirst, int32_t ALast) {
    const int32_t n = FDoc.Count();
    if (n == 0) return;
    ALast = std::min(ALast, n - 1);
    AFirst = std::max(AFirst, 0);
    while (AFirst > 0 && FDoc.Blocks(AFirst - 1).Kind == mbListItem) --AFirst;
    while (ALast + 1 < n && FDoc.Blocks(ALast + 1).Kind == mbListItem) ++ALast;
    TxCover(AFirst, ALast);
}

int32_t TZTEditCore::TxLastNow() const {
    return FDoc.Count() + FTxLastOld - FTxCountBefore;
}

void TZTEditCore::EndTx(bool AChanged) {
    if (!AChanged) {
        FTxOld.reset();
        SelectionChanged();
        return;
    }
    FPendOn = false;
    FGapBlocksValid = FGapBlocksValid && FTxKeepsGapBlocks;
    auto entry = std::make_unique<TZTUndoEntry>();
    entry->Kind = FTxKind;
    entry->First = FTxFirst;
    entry->Stored = std::move(*FTxOld);
    FTxOld.reset();
    entry->Blocks = std::move(FTxBlocks);
    FTxBlocks.clear();
    entry->OldCount = int32_t(entry->Stored.size());
    entry->NewCount =
        entry->Blocks.empty()
            ? std::max(0, std::min(TxLastNow(), FDoc.Count() - 1) - std::max(FTxFirst, 0) + 1)
            : entry->OldCount;
    entry->Before = FTxBefore;
    entry->After = MakeSel(FAnchor, FCaret);
    const int32_t first = entry->First;
    const int32_t oldCount = SpanOld(*entry);
    const int32_t newCount = SpanNew(*entry);
    TZTUndoEntry* top = FUndo.Top();
    if (FTxKind != ukOther && top && top->Kind == FTxKind && !FNoCoalesce && top->First == first &&
        top->Blocks == entry->Blocks && top->NewCount == entry->OldCount &&
        SameSel(top->After, entry->Before)) {
        top->NewCount = entry->NewCount;
        top->After = entry->After;
    } else {
        FUndo.Push(std::move(entry));
    }
    FNoCoalesce = FNextNoCoalesce;
    FNextNoCoalesce = false;
    if (OnChange) OnChange(*this, first, oldCount, newCount);
    SelectionChanged();
}

bool TZTEditCore::Undo() {
    TZTUndoEntry* e = FUndo.StepBack();
    if (!e) return false;
    AnnounceStep(*e, e->NewCount);
    SwapWithDocument(FDoc, *e, e->NewCount);
    FAnchor = SnapPos(e->Before.Anchor);
    FCaret = SnapPos(e->Before.Caret);
    FNoCoalesce = true;
    FPendOn = false;
    FEmoOn = false;
    FGapBlocksValid = false;
    if (OnChange) OnChange(*this, e->First, SpanNew(*e), SpanOld(*e));
    SelectionChanged();
    return true;
}

bool TZTEditCore::Redo() {
    TZTUndoEntry* e = FUndo.StepForward();
    if (!e) return false;
    AnnounceStep(*e, e->OldCount);
    SwapWithDocument(FDoc, *e, e->OldCount);
    FAnchor = SnapPos(e->After.Anchor);
    FCaret = SnapPos(e->After.Caret);
    FNoCoalesce = true;
    FPendOn = false;
    FEmoOn = false;
    FGapBlocksValid = false;
    if (OnChange) OnChange(*this, e->First, SpanOld(*e), SpanNew(*e));
    SelectionChanged();
    return true;
}

void TZTEditCore::ClearUndo() {
    FUndo.Clear();
    FNoCoalesce = false;
}
