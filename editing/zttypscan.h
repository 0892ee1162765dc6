#pragma once
// Code-point helpers of the typing shortcuts: they decode the caret's container
// and search backwards in it from the caret, never before the start of the line.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/zttext.h"

using TZTCpArray = std::vector<uint32_t>;

constexpr uint32_t ZT_OBJECT_CP = 0xFFFC; // images, fields and gaps in container text

inline TZTCpArray TypDecode(std::string_view S) {
    TZTCpArray cps;
    const auto n = int64_t(S.size());
    for (int64_t p = 1; p <= n;) {
        int len = 1;
        cps.push_back(ZTCodePointAt(S, p, len));
        p += len;
    }
    return cps;
}

inline std::string TypText(const TZTCpArray& ACps, int32_t AFrom, int32_t ATo) {
    std::string s;
    for (int32_t i = AFrom; i < ATo; ++i) s += ZTCodePointToUTF8(ACps[size_t(i)]);
    return s;
}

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

// The offset right after the nearest line feed before AOffset, or 0.
inline int32_t TypLineStart(const TZTCpArray& ACps, int32_t AOffset) {
    int32_t i = AOffset;
    while (i > 0 && ACps[size_t(i - 1)] != '\n') --i;
    return i;
}
