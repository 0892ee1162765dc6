#pragma once
// Character classes and lower-casing: the one home of these rules. Bytes are
// tested as they stand, so every class is false for the bytes of a multi-byte
// UTF-8 sequence.
#include <cstdint>
#include <string>
#include <string_view>

// A blank inside a line: space or tab.
constexpr bool ZTIsBlank(char C) {
    return C == ' ' || C == '\t';
}

// S without the blanks at both ends.
constexpr std::string_view ZTTrimBlanks(std::string_view S) {
    size_t a = 0, b = S.size();
    while (a < b && ZTIsBlank(S[a])) ++a;
    while (b > a && ZTIsBlank(S[b - 1])) --b;
    return S.substr(a, b - a);
}

constexpr bool ZTIsAsciiLetter(char C) {
    return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z');
}

constexpr bool ZTIsAsciiDigit(char C) {
    return C >= '0' && C <= '9';
}

constexpr bool ZTIsAlnumAscii(uint8_t C) {
    return ZTIsAsciiDigit(char(C)) || ZTIsAsciiLetter(char(C));
}

// The ASCII punctuation characters, the ones a backslash escapes.
constexpr bool ZTIsAsciiPunct(uint8_t C) {
    return (C >= 33 && C <= 47) || (C >= 58 && C <= 64) || (C >= 91 && C <= 96) ||
           (C >= 123 && C <= 126);
}

// The value of a hexadecimal digit, -1 for any other character.
constexpr int ZTHexDigitValue(char C) {
    if (ZTIsAsciiDigit(C)) return C - '0';
    if (C >= 'a' && C <= 'f') return C - 'a' + 10;
    if (C >= 'A' && C <= 'F') return C - 'A' + 10;
    return -1;
}

constexpr char ZTLowerAscii(char C) {
    return C >= 'A' && C <= 'Z' ? char(C - 'A' + 'a') : C;
}

// A copy with A–Z lowered; every other byte stays.
std::string ZTLowerAscii(std::string_view S);
// S begins with ALowerPrefix, ignoring the case of ASCII letters in S.
bool ZTStartsWithNoCase(std::string_view S, std::string_view ALowerPrefix);
// Lowers A–Z and the German umlauts Ä Ö Ü, for searches that ignore case.
std::string ZTLowerDE(std::string_view S);
