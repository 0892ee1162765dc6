#pragma once
// Splitting running text into the words a spell checker sees, with the rules German
// text needs: letters are Unicode letters (ß, umlauts, accents, combining marks);
// a hyphen, an apostrophe or a full stop between letters keeps a word whole
// ("E-Mail", "Baden-Württemberg", "geht's", "z.B"), so that compounds and
// abbreviations reach the dictionary as written; a hyphen at the end of a word before
// a blank stays with it ("Kinder- und Jugendbuch"). Words holding a digit ("3D",
// "1990er") and whole web and mail addresses ("www.example.de", "https://…",
// "name@example.de") are no words.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TZTWordSpan {
    size_t Byte = 0;    // start in the text, in bytes
    size_t Bytes = 0;   // length in bytes
    int32_t Offset = 0; // start in code points
    int32_t Length = 0; // length in code points
    // A full stop follows right after the word: an abbreviation may claim it ("usw.").
    bool DotAfter = false;

    friend bool operator==(const TZTWordSpan&, const TZTWordSpan&) = default;
};
using TZTWordSpans = std::vector<TZTWordSpan>;

// The words of AText, left to right.
TZTWordSpans ZTSplitWords(std::string_view AText);

// The word as a dictionary wants it: typographic apostrophes (U+2019, U+02BC) become
// "'", soft hyphens (U+00AD) vanish.
std::string ZTSpellWordText(std::string_view AWord);
