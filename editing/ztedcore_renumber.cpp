// List numbering after an edit. Instead of snapshotting whole lists up front,
// the numbering is redone over the covered range and carried on after it for as
// long as it can differ from before; the range then grows over exactly the items
// whose numbers change. Enter in a long bullet list so stays cheap.
#include "editing/ztedcore.h"
#include "model/ztblockwalk.h"

void TZTEditCore::RenumberTx() {
    if (!FTxOld || FDoc.Count() == 0) return;
    TZTListNumbering now = ZTListNumberingBefore(FDoc, FTxFirst);
    TZTListNumbering before = now;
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
        for (int32_t k = TxLastNow() + 1; k <= i; ++k) KeepForUndo(k);
        FTxLastOld = i - shift;
        b.Number = number;
    }
}
