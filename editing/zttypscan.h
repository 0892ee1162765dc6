#pragma once
// What the typing shortcuts read: the caret's container, decoded backwards from the
// caret as far as a rule looks, and the character classes the rules test.
#include <cstdint>
#include <string>
#include <vector>

#include "model/ztpos.h"
#include "model/zttext.h"

class TZTEditCore;

constexpr uint32_t ZT_OBJECT_CP = 0xFFFC; // images, fields and gaps in container text

// The code points of the caret's container up to one past the caret. A rule searches
// back at most to the start of the caret's line, which in a long paragraph can be a
// megabyte away, but most stop after a few characters: the code points are decoded
// only as far back as they are asked for, in windows that grow eightfold.
class TZTTypText {
public:
    TZTTypText(const TZTEditCore& ACore, const TZTPos& ACaret);
    // The code point at AIndex, for 0 <= AIndex < End().
    uint32_t operator[](int32_t AIndex) const;
    // One past the last code point held: the caret's offset plus one when a code point
    // follows the caret, the container's length when it ends there, and less than the
    // caret's offset when the caret lies beyond the container.
    int32_t End() const { return FEnd; }
    // Whether AIndex is not before the start of the caret's line, the offset after the
    // nearest line feed before the caret (or 0). It decodes back only to AIndex.
    bool InLine(int32_t AIndex) const;
    // The greatest offset from AFrom down, on the caret's line, that holds AAscii or an
    // object; -1 when there is none. Past what is decoded it searches the bytes, so a
    // marker without a partner costs no decoding of the whole line.
    int32_t FindBack(int32_t AFrom, char AAscii) const;
    // The UTF-8 of the code points AFrom .. ATo (exclusive).
    std::string Text(int32_t AFrom, int32_t ATo) const;

private:
    // Decodes further back, so that AIndex is held.
    void DecodeBackTo(int32_t AIndex) const;

    const TZTEditCore& FCore;
    const TZTPos FCaret;
    int32_t FEnd = 0;
    // The code points FBase .. FEnd - 1, and the last line feed among those before the
    // caret (-1 while none was seen).
    mutable int32_t FBase = 0;
    mutable std::vector<uint32_t> FCps;
    mutable int32_t FBreak = -1;
};

inline bool TypIsSpace(uint32_t ACp) {
    return ACp == '\n' || ACp == '\t' || ZTIsWhitespaceCP(ACp);
}

inline bool TypIsOneOf(uint32_t ACp, std::string_view AChars) {
    return ACp >= 1 && ACp <= 127 && AChars.find(char(ACp)) != std::string_view::npos;
}

inline bool TypIsWord(uint32_t ACp) {
    if (ACp < 128) return ZTIsAlnumAscii(uint8_t(ACp));
    return ACp != ZT_OBJECT_CP && !ZTIsWhitespaceCP(ACp) && !ZTIsPunctCP(ACp);
}
