#pragma once
// The emoji catalogue (443 entries in 8 categories with short codes and German search
// words), the rules that find emoji clusters in UTF-8 text, and the matchers that turn
// typed emoticons and ":short_code:" into emoji. The catalogue is built on first use.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/ztchars.h" // ZTLowerDE, which the search words are lowered with

struct TZTEmojiInfo {
    int32_t Category = -1; // 0..7; -1 for an index outside the catalogue
    std::string Code;      // the emoji itself, all its code points
    std::string Shortcode; // lower-case ASCII: letters, digits, "_", "+", "-"
    std::string Keywords;  // German search words, single blanks, lowered with ZTLowerDE
};

using TZTIntegerArray = std::vector<int32_t>;

// Catalogue.
int32_t ZTEmojiCount();
// A copy of one entry; an index outside the catalogue gives an empty entry (Category -1).
TZTEmojiInfo ZTEmojiInfo(int32_t AIndex);
int32_t ZTEmojiCategoryCount();
// The German category name, or empty outside 0..7.
std::string ZTEmojiCategoryName(int32_t ACategory);
// The emoji text of a short code (ASCII case ignored), or empty.
std::string ZTFindEmojiByShortcode(std::string_view AName);
// Picker search: every entry of ACategory (all for ACategory < 0) whose short code or
// keywords contain the query, or whose emoji equals it; catalogue order.
TZTIntegerArray ZTSearchEmoji(std::string_view AQuery, int32_t ACategory);
// Suggestions for ":name": short-code prefix hits, then keyword prefix hits, then any
// substring hits, at most AMax.
TZTIntegerArray ZTSuggestEmoji(std::string_view AQuery, int32_t AMax);

// Text rules. Byte positions count from 1, code-point offsets from 0.
// False when S has no byte that can lead an emoji code point, so cluster work can be skipped.
bool ZTTextHasEmojiBytes(std::string_view S);
// Whether CP, followed by ANext (0 at the end), starts an emoji.
bool ZTIsEmojiBase(uint32_t CP, uint32_t ANext);
// Byte length of the emoji cluster that starts at byte position P, or 0.
int32_t ZTEmojiClusterLen(std::string_view S, int64_t P);
// The code-point offset one step (a code point or a whole cluster) from AOffset in ADir.
int32_t ZTClusterOffset(std::string_view S, int32_t AOffset, int32_t ADir);

// Typing shortcuts. ATyped is true right after a typed symbol (emoticons ending in a
// symbol) and false after a terminator (emoticons ending in a letter such as ":D").
bool ZTMatchEmoticon(std::string_view ABefore, bool ATyped, int32_t& ALenCP, std::string& AEmoji);
// ":name:" at the end of ABefore, the name at most 40 characters.
bool ZTMatchShortcode(std::string_view ABefore, int32_t& ALenCP, std::string& AEmoji);
