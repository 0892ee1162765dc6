#pragma once
// Telling UTF-8 text from other files before the editor shows them, and the
// conversion a user can agree to: bytes that are not UTF-8 read as Windows-1252
// (the usual encoding of older German text files).
#include <cstdint>
#include <string>
#include <string_view>

struct TZTTextCheck {
    int64_t InvalidBytes = 0; // bytes that belong to no valid UTF-8 sequence
    int64_t NulBytes = 0;
    bool IsUtf8Text() const { return InvalidBytes == 0 && NulBytes == 0; }
};

// Strict UTF-8: overlong forms, surrogates and values above U+10FFFF are invalid.
TZTTextCheck ZTCheckUtf8Text(std::string_view AText);
// Valid UTF-8 stays as it is; every other byte is read as Windows-1252, and NUL and
// the five bytes Windows-1252 leaves unassigned become U+FFFD.
std::string ZTLegacyToUtf8(std::string_view AText);
