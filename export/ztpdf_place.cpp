// Spreading the laid-out blocks over pages: headings keep with what follows, paragraphs
// avoid widows and orphans, tables repeat their header row on every page they reach.
#include "export/ztpdfwriter.h"

namespace ztpdf {
namespace {

constexpr size_t MaxPages = 5000;

} // namespace

void TPdfExp::NewPage() {
    // Once MaxPages pages exist, asking for another throws instead of growing the document.
    if (FPages.size() >= MaxPages) throw EZTPdfError("Das Dokument ist zu lang für ein PDF");
    FPages.emplace_back();
    FPage = &FPages.back();
    FCurY = 0;
    FAtTop = true;
    // Cached fill, stroke and width are reset so the first drawing on the new page writes them
    // again rather than relying on the previous page's state.
    FLastFill = FLastStroke = -1;
    FLastWidth = -1;
}

// Height of the smallest piece that may start a page: the first two table rows plus their three
// grid lines, or the whole table if it has one row; for text, down to the end of its second line;
// otherwise the whole block.
int32_t TPdfExp::FirstUnitHeight(const TZTBlockLayout& B) const {
    if (B.Block && B.Block->Kind == mbTable && B.RowCount > 0 && B.ColCount > 0)
        return B.RowCount >= 2 ? B.RowH[0] + B.RowH[1] + 3 : B.Height;
    if (!B.Containers.empty() && B.Containers[0]->LineCount() > 1) {
        const TZTContainer& c = *B.Containers[0];
        return c.Top + c.Lines[1].Y + c.Lines[1].Height;
    }
    return B.Height;
}

void TPdfExp::PlaceBlock(int32_t AIndex) {
    const TZTBlockLayout& b = FLayout.Blocks(AIndex);
    int32_t gap = FAtTop ? 0 : b.GapBefore;
    // A heading moves to a new page unless it fits together with the next block's first unit; the
    // sum is 64-bit to avoid overflow.
    if (!FAtTop && b.Block->Kind == mbHeading && AIndex + 1 < FLayout.Count()) {
        const TZTBlockLayout& next = FLayout.Blocks(AIndex + 1);
        const int64_t need =
            int64_t(FCurY) + gap + b.Height + next.GapBefore + FirstUnitHeight(next);
        if (need > FContentH) {
            NewPage();
            gap = 0;
        }
    }
    if (b.Block->Kind == mbTable && b.RowCount > 0 && b.ColCount > 0)
        PlaceTable(b, gap);
    else
        PlaceText(b, gap);
}

void TPdfExp::PlaceText(const TZTBlockLayout& B, int32_t AGap) {
    const TZTContainer* c = B.Containers.empty() ? nullptr : B.Containers[0].get();
    const int32_t n = c ? c->LineCount() : 0;
    // topOf(n) is the block height, so the last slice reaches the block's end, padding included.
    const auto topOf = [&](int32_t K) { return K < n ? c->Top + c->Lines[size_t(K)].Y : B.Height; };
    if (n == 0) {
        if (!FAtTop && int64_t(FCurY) + AGap + B.Height > FContentH) {
            NewPage();
            AGap = 0;
        }
        DrawSlice(B, 0, B.Height, AGap, true, true);
        return;
    }
    int32_t a = 0;
    while (a < n) {
        const int32_t y0 = a == 0 ? 0 : topOf(a);
        const int64_t available = int64_t(FContentH) - FCurY - AGap;
        int32_t bk = a;
        while (bk < n && topOf(bk + 1) - y0 <= available) ++bk;
        // For blocks over three lines: a lone first line at the bottom sends the block to the next
        // page (bk 1 becomes 0), and a lone last line pulls one more line over (bk n-1 becomes
        // n-2).
        if (n > 3 && bk < n) {
            if (a == 0 && bk < 2)
                bk = 0;
            else if (n - bk < 2 && a < n - 2)
                bk = n - 2;
        }
        // When nothing fits, a new page is tried; already at the top, one line is forced so the
        // loop always advances.
        if (bk <= a) {
            if (!FAtTop) {
                NewPage();
                AGap = 0;
                continue;
            }
            bk = a + 1;
        }
        DrawSlice(B, y0, topOf(bk), AGap, a == 0, bk == n);
        a = bk;
        if (a < n) {
            NewPage();
            AGap = 0;
        }
    }
}

void TPdfExp::PlaceTable(const TZTBlockLayout& B, int32_t AGap) {
    FRowCells.assign(size_t(B.RowCount), {});
    for (const auto& c : B.Containers)
        if (c->Row >= 0 && c->Row < B.RowCount) FRowCells[size_t(c->Row)].push_back(c.get());
    const int32_t rows = B.RowCount;
    int32_t r0 = 0;
    while (r0 < rows) {
        // Continuation pages reserve room for the repeated header row and its line.
        int64_t used = r0 > 0 ? B.RowH[0] + 1 : 0;
        // The extra 1 leaves room for the top grid line.
        const int64_t available = int64_t(FContentH) - FCurY - AGap - 1;
        int32_t r = r0;
        while (r < rows && used + B.RowH[size_t(r)] + 1 <= available)
            used += B.RowH[size_t(r++)] + 1;
        // The header row never stands alone at the bottom of a page.
        const int32_t minEnd = r0 == 0 && rows > 1 ? 2 : r0 + 1;
        if (r < minEnd) {
            if (!FAtTop) {
                NewPage();
                AGap = 0;
                continue;
            }
            // At the top of a page the minimum rows are drawn even if they overflow, so the loop
            // always advances.
            r = minEnd;
        }
        DrawTableSlice(B, r0, r, r0 > 0, FCurY + AGap);
        r0 = r;
        if (r0 < rows) {
            NewPage();
            AGap = 0;
        }
    }
}

} // namespace ztpdf
