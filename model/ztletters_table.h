#pragma once
// The generated Unicode range tables behind ztletters.h (private to the model).
#include <cstddef>
#include <cstdint>

struct TZTCodeRange {
    uint32_t First;
    uint32_t Last;
};

extern const TZTCodeRange ZT_LETTER_RANGES[];
extern const size_t ZT_LETTER_RANGE_COUNT;
extern const TZTCodeRange ZT_DIGIT_RANGES[];
extern const size_t ZT_DIGIT_RANGE_COUNT;
