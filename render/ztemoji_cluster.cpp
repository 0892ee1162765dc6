// Emoji clusters in UTF-8 text: which code points present as emoji, how far one
// cluster reaches, and caret steps over whole clusters.
#include "render/ztemoji.h"

#include "model/zttext.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

constexpr uint32_t VS16 = 0xFE0F;
constexpr uint32_t VS15 = 0xFE0E;
constexpr uint32_t ZWJ = 0x200D;
constexpr uint32_t Keycap = 0x20E3;
// Backward steps look for a cluster start at most this many code points before the
// one left of the caret.
constexpr int32_t BackwardWindow = 12;

struct TRange {
    uint32_t First, Last;
};

// Drawn as emoji without a selector.
constexpr TRange DefaultEmoji[] = {
    {0x231A, 0x231B},   {0x23E9, 0x23EC},   {0x23F0, 0x23F0},   {0x23F3, 0x23F3},
    {0x25FD, 0x25FE},   {0x2614, 0x2615},   {0x2648, 0x2653},   {0x267F, 0x267F},
    {0x2693, 0x2693},   {0x26A1, 0x26A1},   {0x26AA, 0x26AB},   {0x26BD, 0x26BE},
    {0x26C4, 0x26C5},   {0x26CE, 0x26CE},   {0x26D4, 0x26D4},   {0x26EA, 0x26EA},
    {0x26F2, 0x26F3},   {0x26F5, 0x26F5},   {0x26FA, 0x26FA},   {0x26FD, 0x26FD},
    {0x2705, 0x2705},   {0x270A, 0x270B},   {0x2728, 0x2728},   {0x274C, 0x274C},
    {0x274E, 0x274E},   {0x2753, 0x2755},   {0x2757, 0x2757},   {0x2795, 0x2797},
    {0x27B0, 0x27B0},   {0x27BF, 0x27BF},   {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},
    {0x2B55, 0x2B55},   {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF}, {0x1F18E, 0x1F18E},
    {0x1F191, 0x1F19A}, {0x1F201, 0x1F201}, {0x1F21A, 0x1F21A}, {0x1F22F, 0x1F22F},
    {0x1F232, 0x1F23A}, {0x1F250, 0x1F251}, {0x1F300, 0x1FAFF},
};

// Drawn as emoji only with FE0F after them.
constexpr TRange TextDefaultEmoji[] = {
    {0x00A9, 0x00A9}, {0x00AE, 0x00AE}, {0x203C, 0x203C}, {0x2049, 0x2049},   {0x2122, 0x2122},
    {0x2139, 0x2139}, {0x2194, 0x21AA}, {0x24C2, 0x24C2}, {0x2300, 0x2BFF},   {0x3030, 0x3030},
    {0x303D, 0x303D}, {0x3297, 0x3297}, {0x3299, 0x3299}, {0x1F170, 0x1F251},
};

template <size_t N> bool InRanges(uint32_t CP, const TRange (&ARanges)[N]) {
    return std::any_of(std::begin(ARanges), std::end(ARanges),
                       [CP](const TRange& r) { return CP >= r.First && CP <= r.Last; });
}

bool IsRegionalIndicator(uint32_t CP) {
    return CP >= 0x1F1E6 && CP <= 0x1F1FF;
}
bool IsSkinTone(uint32_t CP) {
    return CP >= 0x1F3FB && CP <= 0x1F3FF;
}
bool IsTag(uint32_t CP) {
    return CP >= 0xE0020 && CP <= 0xE007F;
}
bool IsKeycapBase(uint32_t CP) {
    return (CP >= '0' && CP <= '9') || CP == '#' || CP == '*';
}

// The code point at byte position P (1-based) or 0 past the end; ALen its byte length.
uint32_t CodePointOrZero(std::string_view S, int64_t P, int& ALen) {
    ALen = 0;
    if (P > int64_t(S.size())) return 0;
    return ZTCodePointAt(S, P, ALen);
}

// Moves P over ACount code points; false when the text ends first.
bool SkipCodePoints(std::string_view S, int64_t& P, int32_t ACount) {
    for (int32_t i = 0; i < ACount; ++i) {
        if (P > int64_t(S.size())) return false;
        int len = 1;
        ZTCodePointAt(S, P, len);
        P += len;
    }
    return true;
}

// Code points after a base: selectors, keycap, modifiers, tags and joined emoji.
int64_t ExtendCluster(std::string_view S, int64_t Q, bool AAscii, bool& AKeycap) {
    const int64_t n = int64_t(S.size());
    while (Q <= n) {
        int len = 1;
        const uint32_t c = ZTCodePointAt(S, Q, len);
        if (c == VS16 || c == VS15 || c == Keycap || (!AAscii && (IsSkinTone(c) || IsTag(c)))) {
            Q += len;
            if (c == Keycap) {
                AKeycap = true;
                break;
            }
        } else if (c == ZWJ && !AAscii) {
            int jLen = 0, kLen = 0;
            const uint32_t j = CodePointOrZero(S, Q + len, jLen);
            const uint32_t k = CodePointOrZero(S, Q + len + jLen, kLen);
            if (jLen == 0 || !ZTIsEmojiBase(j, k)) break;
            Q += len + jLen;
        } else {
            break;
        }
    }
    return Q;
}

// The start of the cluster that holds the code point left of AOffset, searched among
// the window's code points; nothing when none reaches it or AOffset lies past the end.
std::optional<int32_t> StepBackward(std::string_view S, int32_t AOffset) {
    const int32_t t = AOffset - 1;
    const int32_t w = std::max(0, t - BackwardWindow);
    std::array<int64_t, BackwardWindow + 1> pos{}; // byte positions of w..t
    int64_t p = 1;
    if (!SkipCodePoints(S, p, w)) return std::nullopt;
    for (int32_t k = 0; k <= t - w; ++k) {
        pos[size_t(k)] = p;
        if (!SkipCodePoints(S, p, 1)) return std::nullopt;
    }
    const int64_t tPos = pos[size_t(t - w)];
    // Regional indicators pair from the start of their run: one with an odd number of
    // indicators before it is the second half of a flag, not a start.
    int32_t indicatorsBefore = 0;
    for (int32_t k = 0; k <= t - w; ++k) {
        const bool indicator = IsRegionalIndicator(ZTCodePointAt(S, pos[size_t(k)]));
        if (!(indicator && indicatorsBefore % 2 == 1)) {
            const int32_t len = ZTEmojiClusterLen(S, pos[size_t(k)]);
            if (len > 0 && pos[size_t(k)] + len > tPos) return w + k;
        }
        indicatorsBefore = indicator ? indicatorsBefore + 1 : 0;
    }
    return std::nullopt;
}

// The first offset after the cluster that starts at AOffset; nothing without one.
std::optional<int32_t> StepForward(std::string_view S, int32_t AOffset) {
    int64_t p = 1;
    if (!SkipCodePoints(S, p, AOffset) || p > int64_t(S.size())) return std::nullopt;
    const int32_t len = ZTEmojiClusterLen(S, p);
    if (len == 0) return std::nullopt;
    const int64_t end = p + len;
    int32_t offset = AOffset;
    while (p < end && SkipCodePoints(S, p, 1)) ++offset;
    return offset;
}

} // namespace

bool ZTTextHasEmojiBytes(std::string_view S) {
    return std::any_of(S.begin(), S.end(), [](char c) {
        const uint8_t b = uint8_t(c);
        return b == 0xE2 || b == 0xE3 || b == 0xEF || b == 0xF0;
    });
}

bool ZTIsEmojiBase(uint32_t CP, uint32_t ANext) {
    if (IsRegionalIndicator(CP) || InRanges(CP, DefaultEmoji)) return true;
    return ANext == VS16 && (InRanges(CP, TextDefaultEmoji) || IsKeycapBase(CP));
}

int32_t ZTEmojiClusterLen(std::string_view S, int64_t P) {
    if (P < 1 || P > int64_t(S.size())) return 0;
    const uint8_t lead = uint8_t(S[size_t(P - 1)]);
    if (lead < 0xA9 && !IsKeycapBase(lead)) return 0;
    int len = 1, nextLen = 0;
    const uint32_t cp = ZTCodePointAt(S, P, len);
    int64_t q = P + len;
    const uint32_t next = CodePointOrZero(S, q, nextLen);
    if (!ZTIsEmojiBase(cp, next)) return 0;
    if (IsRegionalIndicator(cp)) {
        if (IsRegionalIndicator(next)) q += nextLen; // a flag
        return int32_t(q - P);
    }
    const bool ascii = cp < 128;
    bool keycap = false;
    q = ExtendCluster(S, q, ascii, keycap);
    // A digit, "#" or "*" is an emoji only as a keycap.
    if (ascii && !keycap) return 0;
    return int32_t(q - P);
}

int32_t ZTClusterOffset(std::string_view S, int32_t AOffset, int32_t ADir) {
    const int32_t fallback = AOffset + ADir;
    if (!ZTTextHasEmojiBytes(S) || AOffset < 0) return fallback;
    if (ADir < 1) return AOffset > 0 ? StepBackward(S, AOffset).value_or(fallback) : fallback;
    return StepForward(S, AOffset).value_or(fallback);
}
