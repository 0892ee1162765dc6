/*
 * Tells whether a code point is a letter or a digit: below 0x80 by the ASCII tests, otherwise by a
 * binary search of the generated range tables, which must be sorted by First.
 */
#include "model/ztletters.h"

#include <algorithm>

#include "model/ztchars.h"
#include "model/ztletters_table.h"

namespace {

bool InRanges(const TZTCodeRange* ARanges, size_t ACount, uint32_t CP) {
    const TZTCodeRange* end = ARanges + ACount;
    const TZTCodeRange* it = std::upper_bound(
        ARanges, end, CP, [](uint32_t V, const TZTCodeRange& R) { return V < R.First; });
    // The last range starting at or below CP is the only one that can hold it.
    return it != ARanges && CP <= (it - 1)->Last;
}

} // namespace

bool ZTIsLetterCP(uint32_t CP) {
    if (CP < 0x80) return ZTIsAsciiLetter(char(CP));
    return InRanges(ZT_LETTER_RANGES, ZT_LETTER_RANGE_COUNT, CP);
}

bool ZTIsDigitCP(uint32_t CP) {
    if (CP < 0x80) return ZTIsAsciiDigit(char(CP));
    return InRanges(ZT_DIGIT_RANGES, ZT_DIGIT_RANGE_COUNT, CP);
}
