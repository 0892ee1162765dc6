// Geometric questions on the result of the last build. Lines, fragments and
// prefix widths are found by binary searches: offsets, line bottoms and the
// right edges of fragments never decrease along a container.
#include <algorithm>

#include "model/zttext.h"
#include "render/ztlayout.h"
#include "render/ztlayout_flow.h"

namespace {

// Passed as the y when moving up into a block, so that PickContainer picks the last row whose top
// is not after it.
constexpr int32_t ZT_BOTTOM_ROW_Y = 1073741823;

// Converts a character count into a byte offset with ZTUTF8Offset and cuts the view there.
std::string_view PrefixOf(std::string_view AText, int32_t ACount) {
    return AText.substr(0, size_t(ZTUTF8Offset(AText, ACount)));
}

// First index in [ALo, AHi) for which APred holds, given that it holds for a suffix.
template <typename TPred> int32_t FirstTrue(int32_t ALo, int32_t AHi, TPred APred) {
    while (ALo < AHi) {
        const int32_t mid = ALo + (AHi - ALo) / 2;
        if (APred(mid))
            AHi = mid;
        else
            ALo = mid + 1;
    }
    return ALo;
}

int64_t Right(const TZTFragment& F) {
    return int64_t(F.X) + F.Width;
}

bool Contains(const TZTRect& R, int32_t AX, int32_t AY) {
    return AX >= R.Left && AX < R.Right && AY >= R.Top && AY < R.Bottom;
}

} // namespace

const TZTContainer* TZTLayout::ContainerOf(const TZTPos& APos) const {
    if (APos.Block < 0 || int64_t(APos.Block) >= int64_t(FBlocks.size())) return nullptr;
    const auto& containers = Blocks(APos.Block).Containers;
    if (APos.Cell < 0 || int64_t(APos.Cell) >= int64_t(containers.size())) return nullptr;
    return containers[size_t(APos.Cell)].get();
}

int32_t TZTLayout::FindLineIndex(const TZTContainer& AContainer, int32_t AOffset) const {
    const int32_t n = AContainer.LineCount();
    const int32_t i = FirstTrue(0, n, [&](int32_t k) {
        const TZTLine& l = AContainer.Lines[size_t(k)];
        return int64_t(l.CharStart) + l.CharCount > AOffset;
    });
    return std::max(std::min(i, n - 1), 0);
}

int32_t TZTLayout::PrefixWidth(const TZTFragment& F, int32_t ACount) const {
    if (ACount <= 0 || !FMetrics) return 0;
    return FMetrics->PrefixWidth(F.Text, ACount, F.Font);
}

// Returns the caret x before AOffset, relative to the container. An offset past every fragment
// lands on the last fragment's right edge. An offset inside a non-text or zero-width fragment
// lands on its left edge.
int32_t TZTLayout::LineX(const TZTContainer& AContainer, int32_t ALine, int32_t AOffset) const {
    const TZTLine& line = AContainer.Lines[size_t(ALine)];
    if (line.FragCount == 0) return line.X;
    const int32_t first = line.FirstFrag;
    const int32_t end = first + line.FragCount;
    const int32_t i = FirstTrue(first, end, [&](int32_t k) {
        const TZTFragment& f = AContainer.Frags[size_t(k)];
        return int64_t(f.CharStart) + f.CharCount > AOffset;
    });
    if (i == end) return ZTClampCoord(Right(AContainer.Frags[size_t(end - 1)]));
    const TZTFragment& f = AContainer.Frags[size_t(i)];
    if (AOffset <= f.CharStart || f.Kind != mfkText || f.Width <= 0) return f.X;
    return ZTClampCoord(int64_t(f.X) + PrefixWidth(f, AOffset - f.CharStart));
}

// A point left of the line gives its first offset, and a point right of every fragment gives its
// CaretEnd. Zero-width fragments are skipped so they never take a point.
int32_t TZTLayout::OffsetAtX(const TZTContainer& AContainer, int32_t ALine, int32_t AX) const {
    const TZTLine& line = AContainer.Lines[size_t(ALine)];
    if (AX < line.X) return line.CharStart;
    const int32_t end = line.FirstFrag + line.FragCount;
    int32_t i = FirstTrue(line.FirstFrag, end,
                          [&](int32_t k) { return Right(AContainer.Frags[size_t(k)]) > AX; });
    while (i < end && AContainer.Frags[size_t(i)].Width <= 0) ++i;
    if (i == end) return line.CaretEnd;
    const TZTFragment& f = AContainer.Frags[size_t(i)];
    const int64_t dx = int64_t(AX) - f.X;
    // An image or chip counts as one unit: its left half picks the offset before it, and its right
    // half the offset after it. Example: with Width 20, dx 9 gives CharStart and dx 10 gives
    // CharStart + CharCount.
    if (f.Kind != mfkText) return 2 * dx < f.Width ? f.CharStart : f.CharStart + f.CharCount;
    // The first character whose middle lies right of the point.
    const int32_t k = FirstTrue(1, f.CharCount + 1, [&](int32_t k) {
        return (int64_t(PrefixWidth(f, k - 1)) + PrefixWidth(f, k)) / 2 > dx;
    });
    // k - 1 is the number of characters left of the point. Example: with prefix widths 0, 8, 16,
    // 24 and dx 5, the midpoints 4 and 12 make k 2, so the offset is CharStart + 1. If no midpoint
    // lies right of dx, k is CharCount + 1, the fragment's end.
    return f.CharStart + k - 1;
}

bool TZTLayout::PosToPoint(const TZTPos& APos, int32_t& AX, int32_t& AY, int32_t& AHeight) const {
    // The outputs are zeroed so they stay defined on a false return. The offset is clamped into
    // the container, so a too-large offset maps to its end.
    AX = 0;
    AY = 0;
    AHeight = 0;
    const TZTContainer* c = ContainerOf(APos);
    if (!c || c->LineCount() == 0) return false;
    const int32_t offset = std::clamp(APos.Offset, 0, c->CharCount);
    const int32_t li = FindLineIndex(*c, offset);
    const TZTLine& line = c->Lines[size_t(li)];
    AX = ZTClampCoord(int64_t(ContainerX(*c)) + LineX(*c, li, offset));
    AY = ZTClampCoord(int64_t(ContainerY(Blocks(APos.Block), *c)) + line.Y);
    AHeight = line.Height;
    return true;
}

// Returns -1 only when there are no containers. A block that is not a grid gives 0. In a grid, the
// point goes to the last row and column starting at or before it, so a gap belongs to the cell
// before it. Example: ColX {1, 61, 121} and AX 70 give column 1. The row * ColCount + col index
// needs one container per cell, stored row-major.
int32_t TZTLayout::PickContainer(const TZTBlockLayout& B, int32_t AX, int32_t AY) const {
    if (B.Containers.empty()) return -1;
    if (B.ColCount == 0 || B.RowCount == 0) return 0;
    const auto lastNotAfter = [](const std::vector<int32_t>& AStarts, int32_t AValue) {
        const auto it = std::upper_bound(AStarts.begin(), AStarts.end(), AValue);
        return it == AStarts.begin() ? 0 : int32_t(it - AStarts.begin()) - 1;
    };
    return lastNotAfter(B.RowY, AY) * B.ColCount + lastNotAfter(B.ColX, AX);
}

TZTPos TZTLayout::PointToPos(int32_t AX, int32_t AY) const {
    // Block stays -1 when no block is at AY. Cell and Offset stay 0 if the container has no lines.
    TZTPos result{-1, 0, 0};
    const int32_t bi = BlockAtY(AY);
    if (bi < 0) return result;
    result.Block = bi;
    const TZTBlockLayout& b = Blocks(bi);
    const int32_t x = ZTClampCoord(int64_t(AX) - FParams.Margin);
    const int32_t y = ZTClampCoord(int64_t(AY) - b.Top);
    const int32_t ci = PickContainer(b, x, y);
    if (ci < 0) return result;
    result.Cell = ci;
    const TZTContainer& c = *b.Containers[size_t(ci)];
    if (c.LineCount() == 0) return result;
    const int64_t cy = int64_t(y) - c.Top;
    const int32_t li = std::min(FirstTrue(0, c.LineCount(),
                                          [&](int32_t k) {
                                              const TZTLine& l = c.Lines[size_t(k)];
                                              return int64_t(l.Y) + l.Height > cy;
                                          }),
                                c.LineCount() - 1);
    result.Offset = OffsetAtX(c, li, ZTClampCoord(int64_t(x) - c.Left));
    return result;
}

bool TZTLayout::MoveLine(const TZTPos& APos, int32_t ADir, int32_t AGoalX, TZTPos& ANewPos) const {
    // ANewPos starts as APos, so a false return leaves the position unchanged. Each landing picks
    // the offset nearest AGoalX, given in PosToPoint's x coordinates.
    ANewPos = APos;
    const TZTContainer* c = ContainerOf(APos);
    if (!c || c->LineCount() == 0 || ADir == 0) return false;
    const int32_t li = FindLineIndex(*c, std::clamp(APos.Offset, 0, c->CharCount));
    const auto land = [&](int32_t ABlock, int32_t ACell, const TZTContainer& ATarget,
                          int32_t ALine) {
        const int32_t x = ZTClampCoord(int64_t(AGoalX) - ContainerX(ATarget));
        ANewPos = TZTPos{ABlock, ACell, OffsetAtX(ATarget, ALine, x)};
        return true;
    };
    if (ADir > 0 && li + 1 < c->LineCount()) return land(APos.Block, APos.Cell, *c, li + 1);
    if (ADir < 0 && li > 0) return land(APos.Block, APos.Cell, *c, li - 1);

    const TZTBlockLayout& b = Blocks(APos.Block);
    // In a table, leaving a cell's top or bottom line goes to the same column one row away. The
    // move enters on that cell's first line going down and its last line going up. From the first
    // or last row, the index leaves range and the move goes on to the next block.
    if (b.ColCount > 0) {
        const int64_t cell = int64_t(APos.Cell) + (ADir > 0 ? b.ColCount : -b.ColCount);
        if (cell >= 0 && cell < int64_t(b.Containers.size())) {
            const TZTContainer& t = *b.Containers[size_t(cell)];
            return land(APos.Block, int32_t(cell), t, ADir > 0 ? 0 : t.LineCount() - 1);
        }
    }
    // Blocks without containers are skipped. The target container is picked under the goal x, at y
    // 0 going down or ZT_BOTTOM_ROW_Y going up.
    const int32_t step = ADir > 0 ? 1 : -1;
    int32_t bi = APos.Block + step;
    while (bi >= 0 && bi < Count() && Blocks(bi).Containers.empty()) bi += step;
    if (bi < 0 || bi >= Count()) return false;
    const TZTBlockLayout& nb = Blocks(bi);
    const int32_t ci = PickContainer(nb, ZTClampCoord(int64_t(AGoalX) - FParams.Margin),
                                     ADir > 0 ? 0 : ZT_BOTTOM_ROW_Y);
    const TZTContainer& t = *nb.Containers[size_t(ci)];
    if (t.LineCount() == 0) return false;
    return land(bi, ci, t, ADir > 0 ? 0 : t.LineCount() - 1);
}

int32_t TZTLayout::LineStartOffset(const TZTPos& APos) const {
    const TZTContainer* c = ContainerOf(APos);
    if (!c || c->LineCount() == 0) return APos.Offset;
    return c->Lines[size_t(FindLineIndex(*c, APos.Offset))].CharStart;
}

int32_t TZTLayout::LineEndOffset(const TZTPos& APos) const {
    const TZTContainer* c = ContainerOf(APos);
    if (!c || c->LineCount() == 0) return APos.Offset;
    // Uses CaretEnd, matching what OffsetAtX returns right of the line.
    return c->Lines[size_t(FindLineIndex(*c, APos.Offset))].CaretEnd;
}

TZTRectArray TZTLayout::SelectionRects(int32_t ABlock, const TZTPos& AStart,
                                       const TZTPos& AEnd) const {
    TZTRectArray rects;
    if (ABlock < AStart.Block || ABlock > AEnd.Block || ABlock < 0 || ABlock >= Count())
        return rects;
    const TZTBlockLayout& b = Blocks(ABlock);
    const int32_t spaceW =
        FMetrics ? FMetrics->TextWidth(" ", ZTFontSpec(mfrNormal, false, false, false, false)) : 0;
    for (int32_t ci = 0; ci < int32_t(b.Containers.size()); ++ci) {
        if (ABlock == AStart.Block && ci < AStart.Cell) continue;
        if (ABlock == AEnd.Block && ci > AEnd.Cell) continue;
        const TZTContainer& c = *b.Containers[size_t(ci)];
        int32_t from = 0;
        int32_t to = c.CharCount;
        if (ABlock == AStart.Block && ci == AStart.Cell) from = AStart.Offset;
        if (ABlock == AEnd.Block && ci == AEnd.Cell) to = AEnd.Offset;
        // When the selection goes on past this container, its last line is extended by a space
        // width to show the break as selected.
        const bool extendEnd = ABlock < AEnd.Block || ci < AEnd.Cell;
        const int64_t cx = ContainerX(c);
        const int64_t cy = ContainerY(b, c);
        // Lines before the one holding the start or starting after the end add nothing.
        for (int32_t li = FindLineIndex(c, from); li < c.LineCount(); ++li) {
            const TZTLine& line = c.Lines[size_t(li)];
            if (line.CharStart > to) break;
            const int32_t a = std::max(from, line.CharStart);
            const int32_t z = std::min(to, line.CharStart + line.CharCount);
            if (a > z) continue;
            const bool lastLine = li == c.LineCount() - 1;
            // Empty pieces are dropped, except at the end of the last line when the selection runs
            // past the container. Then the space-wide mark still shows, even for an empty cell.
            // Example: line X 0, Width 24 and a space of 5 give x2 = 29.
            if (a == z && !(extendEnd && lastLine && z >= c.CharCount)) continue;
            const int64_t x1 = LineX(c, li, a);
            int64_t x2 = LineX(c, li, z);
            if (extendEnd && lastLine) x2 = int64_t(line.X) + line.Width + spaceW;
            x2 = std::max(x2, x1);
            rects.push_back(TZTRect{ZTClampCoord(cx + x1), ZTClampCoord(cy + line.Y),
                                    ZTClampCoord(cx + x2),
                                    ZTClampCoord(cy + line.Y + line.Height)});
        }
    }
    return rects;
}

// ---- Hits under a point and fragments at a position ------------------------------

bool TZTLayout::HitLine(int32_t AX, int32_t AY, THit& AHit) const {
    const int32_t bi = BlockAtY(AY);
    if (bi < 0) return false;
    const TZTBlockLayout& b = Blocks(bi);
    if (AY < b.Top || int64_t(AY) >= int64_t(b.Top) + b.Height) return false;
    const int32_t ci = PickContainer(b, ZTClampCoord(int64_t(AX) - FParams.Margin), AY - b.Top);
    if (ci < 0) return false;
    const TZTContainer& c = *b.Containers[size_t(ci)];
    const int64_t cy = int64_t(AY) - b.Top - c.Top;
    const int32_t li = FirstTrue(0, c.LineCount(), [&](int32_t k) {
        return int64_t(c.Lines[size_t(k)].Y) + c.Lines[size_t(k)].Height > cy;
    });
    // Fails past the last line and in any space above the line found.
    if (li >= c.LineCount() || cy < c.Lines[size_t(li)].Y) return false;
    AHit = THit{bi, ci, &c, &c.Lines[size_t(li)]};
    return true;
}

// Builds the rectangle in page coordinates from the margin, container and line. Images stand on
// the baseline with their height, and chips span their font's ascent and descent plus one unit on
// each side. Other kinds get a zero-height rectangle at the baseline.
TZTRect TZTLayout::FragRect(const TZTBlockLayout& B, const TZTContainer& C, const TZTLine& L,
                            const TZTFragment& F) const {
    const int64_t left = int64_t(FParams.Margin) + C.Left + F.X;
    const int64_t baseline = int64_t(B.Top) + C.Top + L.Y + L.Baseline;
    int64_t top = baseline;
    int64_t bottom = baseline;
    if (F.Kind == mfkImage) {
        top = baseline - F.Height;
    } else if (F.Kind == mfkChip && FMetrics) {
        top = baseline - FMetrics->Ascent(F.Font) - 1;
        bottom = baseline + FMetrics->Descent(F.Font) + 1;
    }
    return TZTRect{ZTClampCoord(left), ZTClampCoord(top), ZTClampCoord(left + F.Width),
                   ZTClampCoord(bottom)};
}

std::string TZTLayout::LinkAt(int32_t AX, int32_t AY) const {
    THit hit;
    if (!HitLine(AX, AY, hit)) return {};
    // HitLine already matched the line, so only x is tested, relative to the container. The first
    // text fragment with a Url that covers x wins.
    const int64_t x = int64_t(AX) - FParams.Margin - hit.Container->Left;
    for (int32_t i = 0; i < hit.Line->FragCount; ++i) {
        const TZTFragment& f = hit.Container->Frags[size_t(hit.Line->FirstFrag + i)];
        if (f.Kind == mfkText && !f.Url.empty() && x >= f.X && x < Right(f))
            return std::string(f.Url);
    }
    return {};
}

bool TZTLayout::FragAt(int32_t AX, int32_t AY, TZTFragKind AKind, TZTPos& APos,
                       TZTRect& ARect) const {
    THit hit;
    if (!HitLine(AX, AY, hit)) return false;
    const TZTBlockLayout& b = Blocks(hit.Block);
    // The first fragment of AKind whose rectangle holds the point wins. The position is set to the
    // fragment's first offset.
    for (int32_t i = 0; i < hit.Line->FragCount; ++i) {
        const TZTFragment& f = hit.Container->Frags[size_t(hit.Line->FirstFrag + i)];
        if (f.Kind != AKind) continue;
        const TZTRect r = FragRect(b, *hit.Container, *hit.Line, f);
        if (!Contains(r, AX, AY)) continue;
        APos = TZTPos{hit.Block, hit.Cell, f.CharStart};
        ARect = r;
        return true;
    }
    return false;
}

bool TZTLayout::ImageAt(int32_t AX, int32_t AY, TZTPos& APos, TZTRect& ARect) const {
    return FragAt(AX, AY, mfkImage, APos, ARect);
}

bool TZTLayout::ChipAt(int32_t AX, int32_t AY, TZTPos& APos, TZTRect& ARect) const {
    return FragAt(AX, AY, mfkChip, APos, ARect);
}

bool TZTLayout::FindFragAt(const TZTPos& APos, TZTFragKind AKind, const TZTBlockLayout*& ABlock,
                           const TZTContainer*& AContainer, const TZTLine*& ALine,
                           const TZTFragment*& AFrag) const {
    const TZTContainer* c = ContainerOf(APos);
    if (!c) return false;
    const int32_t n = c->FragCount();
    // Fragment starts never decrease, so the search finds the first fragment starting at or after
    // the offset. The loop then tries each fragment starting exactly there. The fragment's line is
    // the first whose fragment range reaches past i.
    for (int32_t i = FirstTrue(
             0, n, [&](int32_t k) { return c->Frags[size_t(k)].CharStart >= APos.Offset; });
         i < n && c->Frags[size_t(i)].CharStart == APos.Offset; ++i) {
        if (c->Frags[size_t(i)].Kind != AKind) continue;
        const int32_t li = FirstTrue(0, c->LineCount(), [&](int32_t k) {
            const TZTLine& l = c->Lines[size_t(k)];
            return int64_t(l.FirstFrag) + l.FragCount > i;
        });
        ABlock = &Blocks(APos.Block);
        AContainer = c;
        ALine = &c->Lines[size_t(li)];
        AFrag = &c->Frags[size_t(i)];
        return true;
    }
    return false;
}

bool TZTLayout::ImageRect(const TZTPos& APos, TZTRect& ARect) const {
    const TZTBlockLayout* b = nullptr;
    const TZTContainer* c = nullptr;
    const TZTLine* l = nullptr;
    const TZTFragment* f = nullptr;
    if (!FindFragAt(APos, mfkImage, b, c, l, f)) return false;
    ARect = FragRect(*b, *c, *l, *f);
    return true;
}

bool TZTLayout::ChipInfo(const TZTPos& APos, TZTRect& ARect, TZTFontSpec& AFont) const {
    const TZTBlockLayout* b = nullptr;
    const TZTContainer* c = nullptr;
    const TZTLine* l = nullptr;
    const TZTFragment* f = nullptr;
    AFont = ZTFontSpec(mfrNormal, false, false, false, false);
    if (!FindFragAt(APos, mfkChip, b, c, l, f)) return false;
    ARect = FragRect(*b, *c, *l, *f);
    AFont = f->Font;
    return true;
}

bool TZTLayout::ChipCaretX(const TZTPos& APos, std::string_view AValue, int32_t AIndex,
                           int32_t& AX) const {
    TZTRect r;
    TZTFontSpec font;
    if (!ChipInfo(APos, r, font)) return false;
    // The caret starts ImagePad inside the chip's left edge and moves right by the width of
    // AValue's first AIndex characters in the chip font.
    int64_t x = int64_t(r.Left) + FParams.ImagePad;
    if (AIndex > 0 && FMetrics) x += FMetrics->TextWidth(PrefixOf(AValue, AIndex), font);
    AX = ZTClampCoord(x);
    return true;
}

int32_t TZTLayout::ChipIndexAt(const TZTPos& APos, std::string_view AValue, int32_t AX) const {
    TZTRect r;
    TZTFontSpec font;
    if (!ChipInfo(APos, r, font) || !FMetrics) return 0;
    const int32_t n = ZTClampCoord(ZTUTF8Length(AValue));
    const int64_t left = int64_t(r.Left) + FParams.ImagePad;
    const auto caret = [&](int32_t AI) {
        return AI > 0 ? left + FMetrics->TextWidth(PrefixOf(AValue, AI), font) : left;
    };
    // Returns the caret index nearest AX, from 0 to n: the first caret gap whose midpoint lies
    // right of AX, minus one. Example: carets at 10, 18 and 26 give midpoints 14 and 22, so AX 15
    // gives 1.
    return FirstTrue(1, n + 1, [&](int32_t i) { return (caret(i - 1) + caret(i)) / 2 > AX; }) - 1;
}
