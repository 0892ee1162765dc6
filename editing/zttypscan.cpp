/*
 * Reads the caret's container backwards for the typing rules. The constructor decodes at most 64
 * code points before the caret, plus the one after it. operator[], InLine and FindBack widen that
 * window on demand through DecodeBackTo. FBreak records the nearest line feed before the caret
 * once a decoded stretch holds one. FindBack can also scan raw bytes without decoding, to find a
 * single marker far back.
 */
#include "editing/zttypscan.h"

#include <algorithm>
#include <cassert>

#include "editing/ztedcore.h"

namespace {

// Most rules decide within a few characters before the caret.
constexpr int32_t FirstReach = 64;

} // namespace

TZTTypText::TZTTypText(const TZTEditCore& ACore, const TZTPos& ACaret)
    : FCore(ACore), FCaret(ACaret) {
    // Example: a caret at offset 100 starts the window at 36; a caret at offset 10 starts it at 0.
    FBase = std::max(FCaret.Offset - FirstReach, 0);
    // One past the caret takes the following code point; the 64-bit sum keeps a caret at INT32_MAX
    // from overflowing.
    const auto to = int32_t(std::min<int64_t>(int64_t(FCaret.Offset) + 1, INT32_MAX));
    FCps = ZTDecodeCodePoints(FCore.ContainerSlice(FCaret, FBase, to));
    // A container shorter than the caret's offset + 1 leaves FEnd lower.
    FEnd = FBase + int32_t(FCps.size());
    // The scan goes downward from just before the caret, so the first line feed found is the
    // nearest one.
    for (int32_t i = std::min(FEnd, FCaret.Offset) - 1; i >= FBase && FBreak < 0; --i)
        if (FCps[size_t(i - FBase)] == '\n') FBreak = i;
}

void TZTTypText::DecodeBackTo(int32_t AIndex) const {
    const int64_t span = std::max(FEnd - FBase, FirstReach);
    // The new start is 7 spans below FBase (or AIndex if lower, never below 0), so the held count
    // grows at least eightfold. Example: FBase 1000, FEnd 1065, AIndex 900 gives a span of 65 and
    // a start of 545, so 520 are held.
    const auto from = int32_t(std::max<int64_t>(std::min<int64_t>(AIndex, FBase - 7 * span), 0));
    const std::vector<uint32_t> more =
        ZTDecodeCodePoints(FCore.ContainerSlice(FCaret, from, FBase));
    assert(int32_t(more.size()) == FBase - from);
    // Only the new stretch is searched, and only while no break is known: the stretch held before
    // had none.
    for (int32_t i = FBase - 1; i >= from && FBreak < 0; --i)
        if (more[size_t(i - from)] == '\n') FBreak = i;
    FCps.insert(FCps.begin(), more.begin(), more.end());
    FBase = from;
}

uint32_t TZTTypText::operator[](int32_t AIndex) const {
    assert(AIndex >= 0 && AIndex < FEnd);
    if (AIndex < FBase) DecodeBackTo(AIndex);
    return FCps[size_t(AIndex - FBase)];
}

bool TZTTypText::InLine(int32_t AIndex) const {
    if (AIndex < 0) return false;
    if (AIndex >= FCaret.Offset) return true;
    // A known line feed at or after AIndex settles the answer without decoding.
    if (FBreak >= AIndex) return false;
    if (AIndex < FBase) DecodeBackTo(AIndex);
    // The line starts just after FBreak, so AIndex is on it only when it lies above FBreak.
    return FBreak < AIndex;
}

int32_t TZTTypText::FindBack(int32_t AFrom, char AAscii) const {
    const auto wanted = [&](uint32_t ACp) { return ACp == uint8_t(AAscii) || ACp == ZT_OBJECT_CP; };
    AFrom = std::min(AFrom, FEnd - 1);
    if (AFrom < 0) return -1;
    if (AFrom < FBase) DecodeBackTo(AFrom);
    for (int32_t i = AFrom; i >= FBase; --i) {
        // A line feed at or above i means the caret's line starts above i, so nothing lower
        // counts.
        if (i <= FBreak) return -1;
        if (wanted(FCps[size_t(i - FBase)])) return i;
    }
    if (FBreak >= 0) return -1;
    // A line feed and a marker are single bytes, never part of another character's
    // sequence, and an object is the one three-byte sequence EF BF BC.
    int32_t below = FBase;
    // Windows of 4096, 32768 and so on code points are read below what is decoded. Each is scanned
    // from its last byte down. These bytes never enter FCps.
    for (int64_t reach = 4096; below > 0; reach *= 8) {
        const auto from = int32_t(std::max<int64_t>(below - reach, 0));
        const std::string bytes = FCore.ContainerSlice(FCaret, from, below);
        for (size_t k = bytes.size(); k-- > 0;) {
            const char b = bytes[k];
            // The whole three-byte sequence must lie in this slice. Slices start and end on
            // code-point boundaries, so an object is never split.
            const bool object = uint8_t(b) == 0xEF && k + 2 < bytes.size() &&
                                uint8_t(bytes[k + 1]) == 0xBF && uint8_t(bytes[k + 2]) == 0xBC;
            if (b == '\n') return -1;
            if (b == AAscii || object)
                return below - int32_t(ZTUTF8Length(std::string_view(bytes).substr(k)));
        }
        below = from;
    }
    return -1;
}

std::string TZTTypText::Text(int32_t AFrom, int32_t ATo) const {
    std::string s;
    // Text goes through operator[], so text before FBase gets decoded as needed.
    for (int32_t i = AFrom; i < ATo; ++i) s += ZTCodePointToUTF8((*this)[i]);
    return s;
}
