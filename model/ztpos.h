#pragma once
// A position in a document: block index, container inside the block (0 outside
// tables; Row * ColCount + Col in a table) and code-point offset in that container,
// where every image, field, gap and line break counts one.
#include <cstdint>

struct TZTPos {
    int32_t Block = 0;
    int32_t Cell = 0;
    int32_t Offset = 0;

    friend constexpr bool operator==(const TZTPos&, const TZTPos&) = default;
};

constexpr TZTPos ZTPos(int32_t ABlock, int32_t ACell, int32_t AOffset) {
    return TZTPos{ABlock, ACell, AOffset};
}

// Orders by block, then cell, then offset: negative, zero or positive.
constexpr int32_t ComparePos(const TZTPos& A, const TZTPos& B) {
    if (A.Block != B.Block) return A.Block < B.Block ? -1 : 1;
    if (A.Cell != B.Cell) return A.Cell < B.Cell ? -1 : 1;
    if (A.Offset != B.Offset) return A.Offset < B.Offset ? -1 : 1;
    return 0;
}
