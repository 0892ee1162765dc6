// Form gaps and fields: finding and walking gaps, filling them (all gaps of one
// name hold one value), clearing them and freezing fields into text. Gap names
// are compared exactly everywhere, so two names that differ only in letter case
// are two gaps in every query, as they are when filled.
#include <algorithm>

#include "editing/ztedcore.h"

namespace {

// Calls AVisit(block, cell, offset, run) for every run of every container of the
// listed blocks that holds runs, in document order; code blocks hold none.
template <typename TVisit>
void VisitRuns(const TZTEditCore& ACore, const std::vector<int32_t>& ABlocks, TVisit AVisit) {
    for (const int32_t b : ABlocks) {
        const int32_t cells = ACore.CellCount(b);
        for (int32_t c = 0; c < cells; ++c) {
            const TZTRunList* runs = ACore.CellRuns(b, c);
            if (!runs) continue;
            int64_t p = 0;
            for (const auto& r : *runs) {
                AVisit(b, c, int32_t(p), *r);
                p += ZTRunLength(*r);
            }
        }
    }
}

std::vector<int32_t> AllBlocks(const TZTDocument& ADoc) {
    std::vector<int32_t> all(size_t(ADoc.Count()));
    for (size_t i = 0; i < all.size(); ++i) all[i] = int32_t(i);
    return all;
}

// The ascending indices of the listed blocks that hold a run AWanted accepts.
template <typename TWanted>
std::vector<int32_t> BlocksWith(const TZTEditCore& ACore, const std::vector<int32_t>& ABlocks,
                                TWanted AWanted) {
    std::vector<int32_t> blocks;
    for (const int32_t b : ABlocks) {
        bool found = false;
        for (int32_t c = 0; c < ACore.CellCount(b) && !found; ++c)
            if (const TZTRunList* runs = ACore.CellRuns(b, c))
                found = std::any_of(runs->begin(), runs->end(),
                                    [&](const auto& r) { return AWanted(*r); });
        if (found) blocks.push_back(b);
    }
    return blocks;
}

// Calls AChange for every run of the listed blocks, then compacts each run list.
template <typename TChange>
void ChangeRunsIn(TZTEditCore& ACore, const std::vector<int32_t>& ABlocks, TChange AChange) {
    for (const int32_t b : ABlocks) {
        for (int32_t c = 0; c < ACore.CellCount(b); ++c) {
            TZTRunList* runs = ACore.CellRuns(b, c);
            if (!runs) continue;
            for (const auto& r : *runs) AChange(*r);
            runs->Compact();
        }
    }
}

} // namespace

const std::vector<int32_t>& TZTEditCore::GapBlocks() const {
    const int32_t n = FDoc.Count();
    if (FGapBlocksValid && (FGapBlocks.empty() || FGapBlocks.back() < n)) return FGapBlocks;
    FGapBlocks =
        BlocksWith(*this, AllBlocks(FDoc), [](const TZTRun& r) { return r.Kind == mrGap; });
    FGapBlocksValid = true;
    return FGapBlocks;
}

void TZTEditCore::CollectGaps(TZTPosArray& APos, TZTRunArray& ARuns) const {
    APos.clear();
    ARuns.clear();
    VisitRuns(*this, GapBlocks(), [&](int32_t b, int32_t c, int32_t o, const TZTRun& r) {
        if (r.Kind != mrGap) return;
        APos.push_back(ZTPos(b, c, o));
        ARuns.push_back(const_cast<TZTRun*>(&r));
    });
}

int32_t TZTEditCore::GapCount() const {
    int32_t n = 0;
    VisitRuns(*this, GapBlocks(),
              [&n](int32_t, int32_t, int32_t, const TZTRun& r) { n += r.Kind == mrGap; });
    return n;
}

TZTRun* TZTEditCore::GapAt(int32_t AIndex, TZTPos& APos) const {
    APos = ZTPos(0, 0, 0);
    TZTPosArray pos;
    TZTRunArray runs;
    CollectGaps(pos, runs);
    if (AIndex < 0 || AIndex >= int32_t(runs.size())) return nullptr;
    APos = pos[size_t(AIndex)];
    return runs[size_t(AIndex)];
}

bool TZTEditCore::NextGap(const TZTPos& P, int ADir, bool AWrap, TZTPos& ANext) const {
    ANext = P;
    TZTPosArray pos;
    TZTRunArray runs;
    CollectGaps(pos, runs);
    if (pos.empty()) return false;
    const TZTPos* found = nullptr;
    if (ADir < 0) {
        for (const TZTPos& g : pos)
            if (ComparePos(g, P) < 0) found = &g;
        if (!found && AWrap)
            for (const TZTPos& g : pos)
                if (!(g == P)) found = &g;
    } else {
        for (const TZTPos& g : pos)
            if (!found && ComparePos(g, P) > 0) found = &g;
        if (!found && AWrap)
            for (const TZTPos& g : pos)
                if (!found && !(g == P)) found = &g;
    }
    if (!found) return false;
    ANext = *found;
    return true;
}

bool TZTEditCore::SetGapValue(const TZTPos& P, std::string_view AValue) {
    const TZTRun* gap = ChipRunAt(P);
    if (!gap || gap->Kind != mrGap) return false;
    const std::string name(gap->Text);
    return ChangeGaps(name, AValue, ukGap);
}

// Only the blocks whose gaps take a new value are snapshotted, however far apart
// they lie; typing into a gap so costs the same whether its twin is near or far.
bool TZTEditCore::ChangeGaps(std::string_view AName, std::string_view AValue, TZTUndoKind AKind) {
    const std::string value = ZTCleanGapValue(AValue);
    auto differs = [&](const TZTRun& r) {
        return r.Kind == mrGap && r.Text == AName && r.Value != value;
    };
    const std::vector<int32_t> blocks = BlocksWith(*this, GapBlocks(), differs);
    if (blocks.empty()) return false;
    BeginTx(AKind, 0);
    FTxKeepsGapBlocks = true;
    TxCoverBlocks(blocks);
    ChangeRunsIn(*this, blocks, [&](TZTRun& r) {
        if (differs(r)) r.Value = value;
    });
    EndTx(true);
    return true;
}

int32_t TZTEditCore::GapNames(std::vector<std::string>& AList) const {
    AList.clear();
    VisitRuns(*this, GapBlocks(), [&AList](int32_t, int32_t, int32_t, const TZTRun& r) {
        if (r.Kind == mrGap && std::find(AList.begin(), AList.end(), r.Text) == AList.end())
            AList.emplace_back(r.Text);
    });
    return int32_t(AList.size());
}

int32_t TZTEditCore::EmptyGapCount(bool ARequiredOnly) const {
    std::vector<std::string> names;
    VisitRuns(*this, GapBlocks(), [&](int32_t, int32_t, int32_t, const TZTRun& r) {
        if (r.Kind == mrGap && r.Value.empty() && (r.Required || !ARequiredOnly) &&
            std::find(names.begin(), names.end(), r.Text) == names.end())
            names.emplace_back(r.Text);
    });
    return int32_t(names.size());
}

bool TZTEditCore::ClearGaps() {
    auto filled = [](const TZTRun& r) { return r.Kind == mrGap && !r.Value.empty(); };
    const std::vector<int32_t> blocks = BlocksWith(*this, GapBlocks(), filled);
    if (blocks.empty()) return false;
    BeginTx(ukOther, 0);
    FTxKeepsGapBlocks = true;
    TxCoverBlocks(blocks);
    ChangeRunsIn(*this, blocks, [](TZTRun& r) {
        if (r.Kind == mrGap) r.Value.clear();
    });
    EndTx(true);
    return true;
}

bool TZTEditCore::FreezeFields(const TZTFieldResolver& AResolver, bool AIncludeGaps) {
    auto frozen = [AIncludeGaps](const TZTRun& r) {
        return r.Kind == mrField || (AIncludeGaps && r.Kind == mrGap);
    };
    const std::vector<int32_t> blocks = BlocksWith(*this, AllBlocks(FDoc), frozen);
    if (blocks.empty()) return false;
    SetCaret(FirstTextPos(), false);
    BeginTx(ukOther, 0);
    TxCoverBlocks(blocks);
    ChangeRunsIn(*this, blocks, [&](TZTRun& r) {
        if (!frozen(r)) return;
        r.Text = ZTFieldText(r, AResolver, ZT_GAP_BLANK);
        r.Kind = mrText;
        r.Value.clear();
        r.Required = false;
    });
    EndTx(true);
    return true;
}
