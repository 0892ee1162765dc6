// List numbering after an edit. Instead of snapshotting whole lists up front,
// the numbering is redone over the covered range and carried on after it for as
// long as it can differ from before; the range then grows over exactly the items
// whose numbers change. Enter in a long bullet list so stays cheap.
#include <algorithm>
#include <array>

#include "editing/ztedcore.h"

namespace {

constexpr int32_t Levels = 64;

// The numbering state of the document's list algorithm: per level, whether a
// list is open, whether it is ordered, and the last number used.
struct TNumbering {
    std::array<bool, Levels> Valid{};
    std::array<bool, Levels> Ordd{};
    std::array<int32_t, Levels> Num{};

    // The number an item gets next, and the state after it; ANumber is the item's own.
    int32_t Feed(const TZTBlock& ABlock) {
        if (ABlock.Kind != mbListItem) {
            Valid.fill(false);
            return ABlock.Number;
        }
        const int32_t lv = std::clamp(ABlock.Level, 0, Levels - 1);
        std::fill(Valid.begin() + lv + 1, Valid.end(), false);
        int32_t number = ABlock.Number;
        if (ABlock.Ordered) {
            if (Valid[size_t(lv)] && Ordd[size_t(lv)])
                Num[size_t(lv)] = std::min(Num[size_t(lv)], ZT_MAX_LIST_NUMBER - 1) + 1;
            else
                Num[size_t(lv)] = std::clamp(ABlock.Number, 0, ZT_MAX_LIST_NUMBER);
            number = Num[size_t(lv)];
        }
        Valid[size_t(lv)] = true;
        Ordd[size_t(lv)] = ABlock.Ordered;
        return number;
    }

    // Equal as far as any later item can tell.
    bool SameFuture(const TNumbering& AOther) const {
        for (size_t i = 0; i < size_t(Levels); ++i) {
            if (Valid[i] != AOther.Valid[i]) return false;
            if (!Valid[i]) continue;
            if (Ordd[i] != AOther.Ordd[i]) return false;
            if (Ordd[i] && Num[i] != AOther.Num[i]) return false;
        }
        return true;
    }
};

// The state before block AIndex of a consistently numbered document, read from
// the nearest preceding item of each shallower level.
TNumbering StateBefore(const TZTDocument& ADoc, int32_t AIndex) {
    TNumbering st;
    int32_t shallowest = Levels;
    for (int32_t i = AIndex - 1; i >= 0 && shallowest > 0; --i) {
        const TZTBlock& b = ADoc.Blocks(i);
        if (b.Kind != mbListItem) break;
        const int32_t lv = std::clamp(b.Level, 0, Levels - 1);
        if (lv >= shallowest) continue;
        st.Valid[size_t(lv)] = true;
        st.Ordd[size_t(lv)] = b.Ordered;
        st.Num[size_t(lv)] = b.Number;
        shallowest = lv;
    }
    return st;
}

} // namespace

void TZTEditCore::RenumberTx() {
    if (!FTxOld || FDoc.Count() == 0) return;
    TNumbering now = StateBefore(FDoc, FTxFirst);
    TNumbering before = now;
    for (const auto& b : *FTxOld) before.Feed(*b);
    const int32_t last = TxLastNow();
    for (int32_t i = FTxFirst; i <= last && i < FDoc.Count(); ++i) {
        TZTBlock& b = FDoc.Blocks(i);
        b.Number = now.Feed(b);
    }
    for (int32_t i = last + 1; i < FDoc.Count() && !now.SameFuture(before); ++i) {
        TZTBlock& b = FDoc.Blocks(i);
        before.Feed(b);
        const int32_t number = now.Feed(b);
        if (number == b.Number) continue;
        // Still unchanged up to here: widen the snapshot before touching it.
        const int32_t shift = FDoc.Count() - FTxCountBefore;
        for (int32_t k = TxLastNow() + 1; k <= i; ++k) FTxOld->push_back(FDoc.Blocks(k).Clone());
        FTxLastOld = i - shift;
        b.Number = number;
    }
}
