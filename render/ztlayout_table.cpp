/*
 * Lays out a table block as a grid of cell containers. LayoutTable measures each cell's natural
 * and minimum width, shares the content width among the columns with DistributeColumns, and
 * records each column's left edge. LayoutTableRows then flows every cell into its own container,
 * row by row, and stacks the rows. Right-aligned numeric columns get per-cell paddings from
 * DecimalPaddings, which is built on DecimalTail. The same padding vector widens the wanted column
 * widths and narrows each cell's text width, so the decimal separators line up. A one-unit gap
 * sits before each column and row and after the last one.
 */
#include <algorithm>

#include "model/zttext.h"
#include "render/ztlayout.h"
#include "render/ztlayout_flow.h"

namespace {

// Per-column wanted (unbroken) and minimum widths. Both vectors must be the same length, since Min
// is read using Want's count.
struct TColumnWidths {
    std::vector<int64_t> Want;
    std::vector<int64_t> Min;
};

// Shares the available width among the columns: wanted widths when they fit,
// else between minimum and wanted, else the minimums shrunk to fit.
std::vector<int64_t> DistributeColumns(const TColumnWidths& AWidths, int64_t AAvail,
                                       int64_t AFloor) {
    const size_t cols = AWidths.Want.size();
    int64_t sumWant = 0;
    int64_t sumMin = 0;
    for (size_t c = 0; c < cols; ++c) {
        sumWant += AWidths.Want[c];
        sumMin += AWidths.Min[c];
    }
    std::vector<int64_t> w(cols);
    if (sumWant <= AAvail) return AWidths.Want;
    // Here sumWant > AAvail > sumMin, so the divisor is positive. Each column gets its minimum
    // plus the same share of its spare width. Example: Want {100, 60}, Min {20, 20}, AAvail 120
    // gives 20 + 80*80/120 = 73 and 20 + 40*80/120 = 46.
    if (sumMin < AAvail) {
        int64_t total = 0;
        for (size_t c = 0; c < cols; ++c) {
            const int64_t min = AWidths.Min[c];
            w[c] = min + (AWidths.Want[c] - min) * (AAvail - sumMin) / (sumWant - sumMin);
            total += w[c];
        }
        // Truncating division keeps the total at or below AAvail. The shortfall goes to the last
        // column still under its wanted width. In the example, 73 + 46 = 119, so the second column
        // becomes 47.
        for (size_t c = cols; c-- > 0;)
            if (w[c] < AWidths.Want[c]) {
                w[c] += AAvail - total;
                break;
            }
        return w;
    }
    int64_t total = 0;
    for (size_t c = 0; c < cols; ++c) {
        w[c] = std::max(AWidths.Min[c] * AAvail / sumMin, AFloor);
        total += w[c];
    }
    // The excess is taken from the widest column still above AFloor. Example: Min {390, 10},
    // AAvail 200, AFloor 20 gives 195 and 20, a total of 215, so the first column gives up 15. If
    // every column is at AFloor, the loop stops with a total wider than AAvail.
    while (total > AAvail) {
        size_t widest = cols;
        for (size_t c = 0; c < cols; ++c)
            if (w[c] > AFloor && (widest == cols || w[c] > w[widest])) widest = c;
        if (widest == cols) break;
        const int64_t give = std::min(total - AAvail, w[widest] - AFloor);
        w[widest] -= give;
        total -= give;
    }
    return w;
}

// A row may hold fewer cells than the table has columns; such cells come back as null. ARow must
// be a valid row index.
const TZTTableCell* CellAt(const TZTBlock& ABlock, int32_t ARow, int32_t ACol) {
    const auto& cells = ABlock.Rows[size_t(ARow)]->Cells;
    return ACol < int32_t(cells.size()) ? cells[size_t(ACol)].get() : nullptr;
}

} // namespace

// Returns -1 if the trimmed text is not a number (an optional sign, then a digit first). Returns 0
// if it is only digits and grouping marks. Otherwise returns the width of whatever follows the
// integer part. Grouping marks are space, apostrophe, and whichever of comma or period is not
// FDecimalChar, and they count only when a digit follows. With FDecimalChar '.', "1,234.50"
// measures ".50" and "1,234" gives 0.
int32_t TZTLayout::DecimalTail(const TZTRunList& ARuns, bool ABold) const {
    const std::string text = ZTTrimSpaces(ARuns.PlainText());
    if (text.empty()) return -1;
    const char grouping = FDecimalChar == ',' ? '.' : ',';
    const auto isGrouping = [grouping](char c) { return c == ' ' || c == '\'' || c == grouping; };
    size_t i = text[0] == '+' || text[0] == '-' ? 1 : 0;
    if (i >= text.size() || !ZTIsAsciiDigit(text[i])) return -1;
    while (i < text.size() &&
           (ZTIsAsciiDigit(text[i]) ||
            (isGrouping(text[i]) && i + 1 < text.size() && ZTIsAsciiDigit(text[i + 1]))))
        ++i;
    if (i == text.size()) return 0;
    return FMetrics->TextWidth(std::string_view(text).substr(i),
                               ZTFontSpec(mfrNormal, ABold, false, false, false));
}

// Right-aligned body cells are padded so that their decimal separators line up;
// one entry per cell in row-major order.
std::vector<int64_t> TZTLayout::DecimalPaddings(const TZTBlock& ABlock, int32_t ARows,
                                                int32_t ACols) const {
    std::vector<int64_t> padding(size_t(ARows) * size_t(ACols), 0);
    if (!FDecimalAlign) return padding;
    for (int32_t c = 0; c < ACols && c < int32_t(ABlock.Aligns.size()); ++c) {
        if (ABlock.Aligns[size_t(c)] != maRight) continue;
        std::vector<int64_t> tails(size_t(ARows), -1);
        int64_t mx = -1;
        // Row 0 is the header and is never padded. Each numeric cell is padded by how much shorter
        // its tail is than the widest one, so tails 0, 10 and 16 get paddings 16, 6 and 0.
        for (int32_t r = 1; r < ARows; ++r) {
            const TZTTableCell* cell = CellAt(ABlock, r, c);
            tails[size_t(r)] = cell ? DecimalTail(cell->Runs, false) : -1;
            mx = std::max(mx, tails[size_t(r)]);
        }
        for (int32_t r = 1; r < ARows; ++r)
            if (tails[size_t(r)] >= 0)
                padding[size_t(r) * size_t(ACols) + size_t(c)] = mx - tails[size_t(r)];
    }
    return padding;
}

void TZTLayout::LayoutTable(TZTBlockLayout& B, const TZTBlock& ABlock) const {
    const int32_t rows = int32_t(ABlock.Rows.size());
    const int32_t cols = ZTTableColCount(ABlock);
    B.RowCount = rows;
    B.ColCount = cols;
    // A table with no rows or columns gets one normal line's height and no containers.
    if (rows == 0 || cols == 0) {
        const TZTFontSpec normal = ZTFontSpec(mfrNormal, false, false, false, false);
        B.Height = FMetrics->Ascent(normal) + FMetrics->Descent(normal);
        return;
    }
    const int64_t pad = FParams.CellPadding;
    const std::vector<int64_t> decimalPad = DecimalPaddings(ABlock, rows, cols);
    const auto padOf = [&](int32_t r, int32_t c) {
        return decimalPad[size_t(r) * size_t(cols) + size_t(c)];
    };

    const TZTLineFlow flow(*FMetrics, FParams);
    // Widths start at 1 so that the sums in DistributeColumns stay positive. A Want still at 1
    // after measuring marks a column with no content.
    TColumnWidths widths{std::vector<int64_t>(size_t(cols), 1),
                         std::vector<int64_t>(size_t(cols), 1)};
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < cols; ++c) {
            const TZTTableCell* cell = CellAt(ABlock, r, c);
            if (!cell) continue;
            int64_t natural = 0;
            int64_t min = 0;
            // Row 0 is measured as a header. Only the natural width gets the preedit text (cell r
            // * cols + c) and the decimal padding.
            flow.MeasureRuns(cell->Runs, mfrNormal, r == 0, natural, min);
            natural += PreeditWidthIn(ABlock, r * cols + c, r == 0);
            widths.Want[size_t(c)] = std::max(widths.Want[size_t(c)], natural + padOf(r, c));
            widths.Min[size_t(c)] = std::max(widths.Min[size_t(c)], min);
        }
    // An empty column (a new one, say) stays wide enough to click into.
    const int64_t emptyW =
        FMetrics->TextWidth("000", ZTFontSpec(mfrNormal, false, false, false, false));
    for (int32_t c = 0; c < cols; ++c) {
        if (widths.Want[size_t(c)] <= 1) widths.Want[size_t(c)] = emptyW; // still the start value
        widths.Want[size_t(c)] += 2 * pad;
        widths.Min[size_t(c)] += 2 * pad;
    }
    const int64_t floor = 2 * pad + 4;
    // One unit is reserved per column gap plus one after the last column. avail never drops below
    // floor * cols, so on a narrow page the table grows wider than the content instead of pushing
    // columns under the floor. Example: widths {50, 70} give ColX {1, 52}.
    const int64_t avail = std::max<int64_t>(int64_t(B.ContentWidth) - (cols + 1), floor * cols);
    const std::vector<int64_t> colW = DistributeColumns(widths, avail, floor);
    B.ColX.resize(size_t(cols));
    B.ColW.resize(size_t(cols));
    int64_t x = 1;
    for (int32_t c = 0; c < cols; ++c) {
        B.ColX[size_t(c)] = ZTClampCoord(x);
        B.ColW[size_t(c)] = ZTClampCoord(colW[size_t(c)]);
        x += colW[size_t(c)] + 1;
    }
    LayoutTableRows(B, ABlock, colW, decimalPad);
}

void TZTLayout::LayoutTableRows(TZTBlockLayout& B, const TZTBlock& ABlock,
                                const std::vector<int64_t>& AColW,
                                const std::vector<int64_t>& ADecimalPad) const {
    // Missing cells flow this empty run list, so every grid slot gets a container. Containers are
    // stored row-major, rows * cols of them, which index lookups of the form r * cols + c rely on.
    static const TZTRunList NoRuns;
    const TZTLineFlow flow(*FMetrics, FParams, PreeditIn(ABlock));
    const int64_t pad = FParams.CellPadding;
    const int32_t rows = B.RowCount;
    const int32_t cols = B.ColCount;
    B.RowY.resize(size_t(rows));
    B.RowH.resize(size_t(rows));
    int64_t y = 1;
    for (int32_t r = 0; r < rows; ++r) {
        int64_t rowH = 0;
        const size_t firstOfRow = B.Containers.size();
        for (int32_t c = 0; c < cols; ++c) {
            TZTContainer& con = *B.Containers.emplace_back(std::make_unique<TZTContainer>());
            con.Row = r;
            con.Col = c;
            con.Left = ZTClampCoord(B.ColX[size_t(c)] + pad);
            const int64_t cellW = AColW[size_t(c)] - 2 * pad;
            // The decimal padding narrows the width the right-aligned text may use, which moves
            // its right edge left. If that leaves under 4 units, the padding is ignored for this
            // cell.
            int64_t textW = cellW - ADecimalPad[size_t(r) * size_t(cols) + size_t(c)];
            if (textW < 4) textW = cellW;
            const TZTTableCell* cell = CellAt(ABlock, r, c);
            const TZTAlign align =
                c < int32_t(ABlock.Aligns.size()) ? ABlock.Aligns[size_t(c)] : maNone;
            flow.FillContainer(con, cell ? &cell->Runs : &NoRuns, {}, false, ZTClampCoord(textW),
                               mfrNormal, r == 0, align);
            rowH = std::max<int64_t>(rowH, con.Height + 2 * pad);
        }
        B.RowY[size_t(r)] = ZTClampCoord(y);
        B.RowH[size_t(r)] = ZTClampCoord(rowH);
        for (size_t i = firstOfRow; i < B.Containers.size(); ++i)
            B.Containers[i]->Top = ZTClampCoord(y + pad);
        // Rows start at y = 1 and are separated by one unit, so the height is 1 plus the sum of
        // each rowH + 1.
        y += rowH + 1;
    }
    B.Height = ZTClampCoord(y);
}
