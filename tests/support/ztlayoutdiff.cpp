/*
 * Finds the first difference between two layouts and names where it lies. It checks the block
 * count and the total height, then each block's fields, then that block's containers, so a failing
 * test reports a place rather than just inequality.
 */
#include "support/ztlayoutdiff.h"

#include <algorithm>
#include <tuple>

std::string ZTLayoutDifference(const TZTLayout& A, const TZTLayout& B) {
    if (A.Count() != B.Count()) return "block count";
    if (A.TotalHeight() != B.TotalHeight()) return "total height";
    for (int32_t i = 0; i < A.Count(); ++i) {
        const TZTBlockLayout& a = A.Blocks(i);
        const TZTBlockLayout& b = B.Blocks(i);
        // std::tie builds tuples of references, so comparing two of them compares each listed
        // member with ==; members not listed are not compared.
        const auto fields = [](const TZTBlockLayout& x) {
            return std::tie(x.Block, x.Top, x.Height, x.GapBefore, x.ContentWidth, x.QuoteBar,
                            x.BarX, x.BarWidth, x.Background, x.MarkerKind, x.MarkerText, x.MarkerX,
                            x.MarkerWidth, x.MarkerBaseline, x.MarkerAscent, x.RuleY, x.ColCount,
                            x.RowCount, x.ColX, x.ColW, x.RowY, x.RowH);
        };
        if (fields(a) != fields(b)) return "block " + std::to_string(i) + " fields";
        if (a.Containers.size() != b.Containers.size())
            return "block " + std::to_string(i) + " container count";
        for (size_t c = 0; c < a.Containers.size(); ++c) {
            const TZTContainer& x = *a.Containers[c];
            const TZTContainer& y = *b.Containers[c];
            const auto cfields = [](const TZTContainer& z) {
                return std::tie(z.Left, z.Top, z.Width, z.Height, z.Align, z.Row, z.Col, z.Lines,
                                z.Frags, z.CharCount, z.LineKeys);
            };
            if (cfields(x) == cfields(y)) continue;
            std::string where = "block " + std::to_string(i) + " container " + std::to_string(c);
            // In a differing container, the first differing line or fragment among those both
            // containers have is reported. If all of these match, the difference lies in another
            // field or in the lengths, and only the container is named.
            for (size_t l = 0; l < std::min(x.Lines.size(), y.Lines.size()); ++l)
                if (x.Lines[l] != y.Lines[l]) return where + " line " + std::to_string(l);
            for (size_t f = 0; f < std::min(x.Frags.size(), y.Frags.size()); ++f)
                if (x.Frags[f] != y.Frags[f]) return where + " fragment " + std::to_string(f);
            return where;
        }
    }
    return {};
}
