// Pairs delimiter runs into bold, italic, strike-through and underline.
#include <algorithm>

#include "model/ztinline_internal.h"

using namespace ztinline;

namespace {

constexpr size_t MaxLookBack = 1000;

bool IsCloser(const TInlineNode& ANode) {
    return ANode.Kind == nkDelim && ANode.CanClose && ANode.Count > 0;
}

// The "multiple of three" rule: a run that can both open and close does not pair
// with one whose length would leave the sum a multiple of three.
bool Skipped(const TInlineNode& AOpener, const TInlineNode& ACloser) {
    if (ACloser.Ch != '*' && ACloser.Ch != '_') return false;
    if (!AOpener.Both && !ACloser.Both) return false;
    const int32_t a = AOpener.OrigCount, b = ACloser.OrigCount;
    return (a + b) % 3 == 0 && !(a % 3 == 0 && b % 3 == 0);
}

// Where a closer's search for an opener may stop. Once a closer found no opener,
// no later closer of the same kind can find one below it: openers only ever lose
// their power to open. The kind is what the pairing rules look at.
class TOpenerFloor {
public:
    size_t& For(const TInlineNode& ACloser) {
        const size_t ch = ACloser.Ch == '*' ? 0 : ACloser.Ch == '_' ? 1 : ACloser.Ch == '~' ? 2 : 3;
        return FFloor[ch][ACloser.Both ? 1 : 0][size_t(ACloser.OrigCount % 3)];
    }

private:
    size_t FFloor[4][2][3] = {};
};

size_t FindOpener(const TInlineNodes& ANodes, size_t ACloser, size_t AFloor) {
    const TInlineNode& closer = ANodes[ACloser];
    const size_t bottom = std::max(AFloor, ACloser > MaxLookBack ? ACloser - MaxLookBack : 0);
    for (size_t j = ACloser; j-- > bottom;) {
        const TInlineNode& node = ANodes[j];
        if (node.Kind == nkDelim && node.Ch == closer.Ch && node.CanOpen && node.Count > 0 &&
            !Skipped(node, closer))
            return j;
    }
    return ACloser;
}

} // namespace

void ztinline::ResolveEmphasis(TInlineNodes& ANodes) {
    TOpenerFloor floors;
    size_t i = 0;
    while (i < ANodes.size()) {
        if (!IsCloser(ANodes[i])) {
            ++i;
            continue;
        }
        TInlineNode& closer = ANodes[i];
        size_t& floor = floors.For(closer);
        const size_t o = FindOpener(ANodes, i, floor);
        if (o == i) {
            floor = i;
            closer.CanClose = false;
            ++i;
            continue;
        }
        TInlineNode& opener = ANodes[o];
        TZTInlineStyle style = misItalic;
        int32_t used = 1;
        if (closer.Ch == '~') {
            style = misStrike;
            used = 2;
        } else if (closer.Ch == '+') {
            style = misUnderline;
            used = 2;
        } else if (opener.Count >= 2 && closer.Count >= 2) {
            style = misBold;
            used = 2;
        }
        for (size_t k = o + 1; k < i; ++k) {
            TInlineNode& node = ANodes[k];
            node.Styles.Include(style);
            if (node.Kind == nkDelim) node.CanOpen = node.CanClose = false;
        }
        opener.Count -= used;
        closer.Count -= used;
        if (closer.Count == 0) ++i;
    }
}
