// Word moves, word deletes and the word a double click selects. A paragraph can hold a
// megabyte, so they read a window around the offset and widen it only while the words
// at its edges could go on beyond it.
#include <algorithm>

#include "editing/ztedcore.h"
#include "model/zttext.h"

namespace {

// Calls ADecide with windows of P's container around AOffset, wider each time, until it
// tells; the last window is the whole container, where everything is told.
template <typename TDecide>
void DecideNear(const TZTEditCore& ACore, const TZTPos& P, int32_t AOffset, TDecide&& ADecide) {
    for (int64_t reach = 256;; reach *= 8) {
        const int64_t from = std::clamp<int64_t>(int64_t(AOffset) - reach, 0, INT32_MAX);
        const int64_t to = std::clamp<int64_t>(int64_t(AOffset) + reach, 0, INT32_MAX);
        const std::string text = ACore.ContainerSlice(P, int32_t(from), int32_t(to));
        // A window that starts past the container's end does not know where it ends.
        if (text.empty() && from > 0) continue;
        const TZTTextWindow window{
            .Text = text, .MoreBefore = from > 0, .MoreAfter = ZTUTF8Length(text) == to - from};
        if (ADecide(window, int32_t(from))) return;
    }
}

} // namespace

int32_t TZTEditCore::ContainerWordBoundary(const TZTPos& P, int ADir) const {
    int32_t result = 0;
    DecideNear(*this, P, P.Offset, [&](const TZTTextWindow& AWindow, int32_t AFrom) {
        if (!ZTWordBoundaryIn(AWindow, P.Offset - AFrom, ADir, result)) return false;
        result += AFrom;
        return true;
    });
    return result;
}

void TZTEditCore::ContainerWordRange(const TZTPos& P, int32_t& AStart, int32_t& AEnd) const {
    DecideNear(*this, P, P.Offset, [&](const TZTTextWindow& AWindow, int32_t AFrom) {
        if (!ZTWordRangeIn(AWindow, P.Offset - AFrom, AStart, AEnd)) return false;
        AStart += AFrom;
        AEnd += AFrom;
        return true;
    });
}
