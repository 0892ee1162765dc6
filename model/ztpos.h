#pragma once
// A position in the document: a character boundary inside one text container.
//   Block   index of the block
//   Cell    container inside the block: 0 outside tables, Row * ColCount + Col inside one
//   Offset  character units from the container's start; every image, line break,
//           field and gap counts one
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
