#include "export/ztaccesschange.h"

#include <algorithm>

void TZTPendingChange::Add(const TZTAccessChange& AChange, std::u16string_view ANow) {
    const int32_t from = AChange.From;
    const auto oldLength = int32_t(AChange.Removed.size());
    if (!FAny) {
        FAny = true;
        FFrom = from;
        FRemoved = AChange.Removed;
        FInserted = AChange.NewLength;
        return;
    }
    // In the text before this change: the stretch pending, the one changed and the
    // one both cover. Outside the stretch pending that text is the text as reported;
    // it is found in the text now, or in what the change removed.
    const int32_t pendingEnd = FFrom + FInserted, changeEnd = from + oldLength;
    const int32_t start = std::min(FFrom, from), end = std::max(pendingEnd, changeEnd);
    auto before = [&](int32_t A, int32_t B) {
        std::u16string out;
        if (const int32_t to = std::min(B, from); to > A)
            out += ANow.substr(size_t(A), size_t(to - A));
        if (const int32_t lo = std::max(A, from), hi = std::min(B, changeEnd); hi > lo)
            out += std::u16string_view(AChange.Removed).substr(size_t(lo - from), size_t(hi - lo));
        if (const int32_t lo = std::max(A, changeEnd); B > lo)
            out += ANow.substr(size_t(lo - oldLength + AChange.NewLength), size_t(B - lo));
        return out;
    };
    FRemoved = before(start, FFrom) + FRemoved + before(pendingEnd, end);
    FInserted = end - start + AChange.NewLength - oldLength;
    FFrom = start;
}

void TZTPendingChange::Clear() {
    FAny = false;
    FRemoved.clear();
}

std::u16string TZTPendingChange::Reported(std::u16string_view ANow) const {
    if (!FAny) return std::u16string(ANow);
    std::u16string out(ANow.substr(0, size_t(FFrom)));
    out += FRemoved;
    out += ANow.substr(size_t(FFrom + FInserted));
    return out;
}
