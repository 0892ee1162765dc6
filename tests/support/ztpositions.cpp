/*
 * Lists every caret position of a document in block order, giving each container offsets 0 through
 * its character count, so a container of n characters yields n + 1 positions.
 */
#include "support/ztpositions.h"

#include "model/zttext.h"

std::vector<TZTPos> ZTAllPositions(const TZTDocument& ADoc) {
    std::vector<TZTPos> out;
    auto add = [&](int32_t ABlock, int32_t ACell, int64_t ALength) {
        // The offset runs to ALength inclusive because the caret can also sit after the last
        // character: "ab" gives 0, 1 and 2.
        for (int32_t o = 0; o <= ALength; ++o) out.push_back(ZTPos(ABlock, ACell, o));
    };
    for (int32_t i = 0; i < ADoc.Count(); ++i) {
        const TZTBlock& b = ADoc.Blocks(i);
        if (b.HasRuns()) add(i, 0, b.Runs.CharCount());
        if (b.Kind == mbCodeBlock) add(i, 0, ZTUTF8Length(b.Code));
        if (b.Kind != mbTable) continue;
        const int32_t cols = ZTTableColCount(b);
        // A table cell's index is r * cols + c, so with 3 columns the cell at row 1, column 2 is
        // cell 5; a row with fewer cells leaves gaps in this numbering.
        for (size_t r = 0; r < b.Rows.size(); ++r)
            for (size_t c = 0; c < b.Rows[r]->Cells.size(); ++c)
                add(i, int32_t(r) * cols + int32_t(c), b.Rows[r]->Cells[c]->Runs.CharCount());
    }
    return out;
}
