#pragma once
// Pieces of the inline writer shared between its files.
#include <string>
#include <string_view>

#include "model/ztmodel.h"

struct TZTRawOptions {
    bool InCell = false;
    bool NoBreak = false;
    // Italic as "_" instead of "*".
    bool ItalicUnderscore = false;
    // Italic as "_" only where no word character stands before its opener or
    // after its stretch ("_" cannot open or close inside a word), else as "*".
    bool ItalicByPlace = false;
    // A style that ends before a style about to open is closed and opened again
    // inside it, instead of the longer style being closed and opened again
    // where the shorter one ends (an opener cannot stand before a tab there).
    bool ShorterInside = false;
};

// Writes the runs as they are, without reading the result back.
std::string ZTWriteInlineRaw(const TZTRunList& ARuns, const TZTRawOptions& AOptions);
// What goes between the brackets of an image: alternative text and size.
std::string ZTImageLabel(const TZTRun& AImage, bool AInCell);
// A code span whose fence is longer than any backtick run inside.
std::string ZTFormatCodeSpan(std::string_view AText, bool AInCell);
// A link or image destination, in angle brackets when it holds blanks or brackets.
std::string ZTFormatDest(std::string_view AUrl, bool AInCell);
// "&#N;" for a code point the reader decodes back to the same bytes; empty otherwise.
std::string ZTNumericEntity(std::string_view AChar);
