#pragma once
// UTF-8 and character helpers shared by every part of the component.
// Byte positions count from 1; code-point offsets count from 0. No function
// validates a whole string: a malformed byte is a character of its own.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/ztchars.h"

// Encodes one code point; 0, surrogates and values above U+10FFFF become U+FFFD.
std::string ZTCodePointToUTF8(uint32_t CP);
// Length of the sequence a lead byte announces; 1 for every byte that leads nothing.
int ZTUTF8SeqLen(uint8_t AByte);
// Decodes the code point whose first byte is at P; a bad sequence yields its first byte.
uint32_t ZTCodePointAt(std::string_view S, int64_t P, int& ALen);
uint32_t ZTCodePointAt(std::string_view S, int64_t P);
// The code point that ends just before byte position P; a line feed at the start.
uint32_t ZTCodePointBefore(std::string_view S, int64_t P);

bool ZTIsWhitespaceCP(uint32_t CP);
// Unicode punctuation and symbols, emoji included, as emphasis and word moves see them.
bool ZTIsPunctCP(uint32_t CP);

// Removes spaces and tabs (only these) from both ends.
std::string ZTTrimSpaces(std::string_view S);
// Number of code points, one per ZTCodePointAt step.
int64_t ZTUTF8Length(std::string_view S);
// The smaller of ZTUTF8Length and ALimit, reading no further than the limit.
int64_t ZTUTF8LengthUpTo(std::string_view S, int64_t ALimit);
// Bytes taken by the first ACharCount code points (0 for a count below 1).
int64_t ZTUTF8Offset(std::string_view S, int64_t ACharCount);
// Steps over at most ALimit code points from the start: the bytes taken and the count.
void ZTUTF8Walk(std::string_view S, int64_t ALimit, int64_t& ABytes, int64_t& ACount);

// The code points of S, one per ZTCodePointAt step.
std::vector<uint32_t> ZTDecodeCodePoints(std::string_view S);

// Next word boundary left (ADir < 0) or right (ADir >= 0) of a code-point offset.
int32_t ZTWordBoundary(std::string_view S, int32_t AOffset, int ADir);
// The run of same-class code points around AOffset, AEnd exclusive.
void ZTWordRange(std::string_view S, int32_t AOffset, int32_t& AStart, int32_t& AEnd);

// S is a window of a longer text that may go on before (AMoreBefore) and after it
// (AMoreAfter). The ...In forms give what the whole-text forms above give on the whole
// text, offsets counted in the window, and false when the window is too short to tell.
struct TZTTextWindow {
    std::string_view Text;
    bool MoreBefore = false;
    bool MoreAfter = false;
};
bool ZTWordBoundaryIn(const TZTTextWindow& AWindow, int32_t AOffset, int ADir, int32_t& AResult);
bool ZTWordRangeIn(const TZTTextWindow& AWindow, int32_t AOffset, int32_t& AStart, int32_t& AEnd);

std::string ZTUrlDecode(std::string_view S);
// Percent-encodes the bytes of a file path that an image address cannot hold.
std::string ZTUrlEncodePath(std::string_view S);
