/*
 * Packs spell marks into a byte string and unpacks them again. Each mark becomes three zigzag
 * varints: the cell as a difference from the cell before, the offset as a distance from the
 * previous mark's end in the same cell (from 0 in a new cell), and the length. Unpacking keeps the
 * same cell and end state as packing, so both must walk the marks in the same order.
 */
#include "assist/ztspellmarkpack.h"

#include <cstdint>

namespace {

// Zigzag: small differences of either sign become small numbers.
void PutDelta(std::string& AOut, int64_t ADelta) {
    // Zigzag maps 0, -1, 1, -2 to 0, 1, 2, 3; the value is then written seven bits a byte, low
    // bits first, with the high bit set on every byte but the last.
    uint64_t v = (uint64_t(ADelta) << 1) ^ uint64_t(ADelta >> 63);
    while (v >= 0x80) {
        AOut += char(uint8_t(v) | 0x80);
        v >>= 7;
    }
    AOut += char(v);
}

int64_t GetDelta(std::string_view AIn, size_t& AAt) {
    uint64_t v = 0;
    // Reading stops at the end of the input or after ten bytes, whichever comes first.
    for (int shift = 0; AAt < AIn.size() && shift < 64; shift += 7) {
        const uint8_t b = uint8_t(AIn[AAt++]);
        v |= uint64_t(b & 0x7F) << shift;
        if (!(b & 0x80)) break;
    }
    // Undoes the zigzag: v = 3 gives -2, v = 2 gives 1.
    return int64_t(v >> 1) ^ -int64_t(v & 1);
}

} // namespace

std::string ZTPackSpellMarks(const TZTSpellMarks& AMarks) {
    std::string out;
    int64_t cell = 0, end = 0;
    for (const TZTSpellMark& m : AMarks) {
        // Example: marks (0,4,3) and (0,10,2) give the differences 0,4,3 and then 0,3,2, because
        // the second offset counts from the first mark's end at 7.
        if (m.Cell != cell) end = 0;
        PutDelta(out, int64_t(m.Cell) - cell);
        PutDelta(out, int64_t(m.Offset) - end);
        PutDelta(out, m.Length);
        cell = m.Cell;
        end = int64_t(m.Offset) + m.Length;
    }
    return out;
}

void ZTUnpackSpellMarks(std::string_view APacked, TZTSpellMarks& AMarks) {
    AMarks.clear();
    int64_t cell = 0, end = 0;
    size_t at = 0;
    while (at < APacked.size()) {
        TZTSpellMark m;
        const int64_t next = cell + GetDelta(APacked, at);
        if (next != cell) end = 0;
        m.Cell = int32_t(next);
        m.Offset = int32_t(end + GetDelta(APacked, at));
        m.Length = int32_t(GetDelta(APacked, at));
        AMarks.push_back(m);
        cell = m.Cell;
        end = int64_t(m.Offset) + m.Length;
    }
}
