#pragma once
// Unicode case folding for comparing texts without regard to case, as Markdown
// link labels are compared ("[Straße]" finds "[STRASSE]: …").
#include <string>
#include <string_view>

// AText with every letter replaced by its case-folded form, following Unicode's full
// case folding (CaseFolding.txt, status C and F) for the scripts written in Europe:
// ASCII, Latin-1, Latin Extended-A and Additional, Greek, Cyrillic and its
// supplement, Armenian and the fullwidth Latin letters. So ß and ẞ fold to "ss",
// ſ to "s", µ to μ, ς to σ, İ to "i̇". Letters of other scripts, Latin Extended-B,
// Greek with polytonic accents and titlecase digraphs are kept as they are.
// Bytes that are not UTF-8 are kept as well.
std::string ZTFoldCase(std::string_view AText);
