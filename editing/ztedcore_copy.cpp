// Copy: the selection cut out into a fragment document, the document untouched.
#include <algorithm>

#include "editing/ztedcore.h"
#include "model/zttext.h"

namespace {

// A table goes whole into the fragment when the selection covers all its cells.
bool CoversTable(const TZTEditCore& C, int32_t ABlock, const TZTPos& S, const TZTPos& E) {
    const int32_t last = C.CellCount(ABlock) - 1;
    // A start before the table, or at cell 0 offset 0, covers its start. An end after the table,
    // or at the last cell's full length, covers its end.
    const bool fromStart = S.Block < ABlock || (S.Cell <= 0 && S.Offset <= 0);
    const bool toEnd =
        E.Block > ABlock || (E.Cell >= last && E.Offset >= C.ContainerLen(ZTPos(ABlock, last, 0)));
    return fromStart && toEnd;
}

} // namespace

// ADest is cleared first, even when nothing is selected. Text and code blocks go in as clones
// trimmed to the selection, and rules go in whole. A table goes in whole when fully covered;
// otherwise each selected cell becomes a paragraph. The result tells whether anything was copied.
bool TZTEditCore::CopySelectionTo(TZTDocument& ADest) const {
    ADest.Clear();
    if (!HasSelection()) return false;
    TZTPos s, e;
    GetSelection(s, e);
    for (int32_t i = std::max(s.Block, 0); i <= e.Block && i < FDoc.Count(); ++i) {
        const TZTBlock& b = FDoc.Blocks(i);
        if (b.HasRuns() || b.Kind == mbCodeBlock) {
            int32_t from = 0, to = 0;
            ContainerSpan(i, 0, s, e, from, to);
            auto copy = b.Clone();
            if (b.Kind == mbCodeBlock) {
                const int64_t a = ZTUTF8Offset(b.Code, from);
                copy->Code = b.Code.substr(size_t(a), size_t(ZTUTF8Offset(b.Code, to) - a));
            } else if (to - from < ContainerLen(ZTPos(i, 0, 0))) {
                copy->Runs.Clear();
                b.Runs.CopyRange(from, to, copy->Runs);
                copy->Runs.Compact();
            }
            ADest.InsertBlockObject(ADest.Count(), std::move(copy));
        } else if (b.Kind == mbRule) {
            ADest.InsertBlockObject(ADest.Count(), b.Clone());
        } else if (CellCount(i) > 0 && ZTTableColCount(b) > 0) {
            if (CoversTable(*this, i, s, e)) {
                ADest.InsertBlockObject(ADest.Count(), b.Clone());
                continue;
            }
            for (int32_t c = 0; c < CellCount(i); ++c) {
                int32_t from = 0, to = 0;
                const TZTRunList* runs = CellRuns(i, c);
                // Cells that have no runs or fall outside the selection span are skipped.
                if (!runs || !ContainerSpan(i, c, s, e, from, to)) continue;
                TZTBlock& p = ADest.AddBlock(mbParagraph);
                runs->CopyRange(from, to, p.Runs);
                p.Runs.Compact();
                // A cell whose clipped text is empty leaves no paragraph behind.
                if (p.Runs.CharCount() == 0) ADest.DeleteBlock(ADest.Count() - 1);
            }
        }
    }
    return ADest.Count() > 0;
}
