#pragma once
// What an input method reads of the text around the caret. Input methods count
// positions in UTF-16 code units, as the platforms hand text to them; the document
// counts code points, so every position crosses through the helpers here.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TZTEditCore;

// UTF-16 units (1 or 2) of each code point of a text, one per ZTCodePointAt step.
using TZTUtf16Units = std::vector<uint8_t>;
TZTUtf16Units ZTUtf16Units(std::string_view AText);
// The code-point offset ACount UTF-16 units after AOffset (before it when ACount is
// negative), clamped to the text. A code point is never split: one unit of a
// two-unit character takes the whole character.
int32_t ZTStepUtf16(const TZTUtf16Units& AUnits, int32_t AOffset, int32_t ACount);
// The UTF-16 units between two code-point offsets (AFrom <= ATo, clamped).
int32_t ZTUtf16Between(const TZTUtf16Units& AUnits, int32_t AFrom, int32_t ATo);

// The caret's block or table cell as plain text (an image, field or gap is U+FFFC, a
// line break a line feed), cut to about AMaxUnits around the caret when longer.
struct TZTSurroundingText {
    std::string Text;
    int32_t Start = 0;  // code-point offset of Text in its container
    int32_t Cursor = 0; // UTF-16 units into Text
    // The selection's other end, clamped into Text when it lies outside.
    int32_t Anchor = 0;
};
TZTSurroundingText ZTSurroundingText(const TZTEditCore& ACore, int32_t AMaxUnits);
