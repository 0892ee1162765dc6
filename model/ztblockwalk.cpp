/*
 * Implements the numbering rule and the walk. TZTListNumbering keeps, for each nesting level,
 * whether a list is open, whether it is ordered, and its last number. TZTBlockWalk feeds it each
 * item at its depth, not its level, and works out from the count of open lists which lists, items
 * and quotes close or open. ZTListNumberingBefore rebuilds the per-level state by scanning
 * backwards instead of walking from the start.
 */
#include "model/ztblockwalk.h"

#include <algorithm>

// ---- TZTListNumbering -----------------------------------------------------------

int32_t TZTListNumbering::Feed(const TZTBlock& ABlock, int32_t ALevel) {
    if (ABlock.Kind != mbListItem) {
        // Any other block ends every list, so the next ordered item starts from its own Number.
        FOpen.fill(false);
        return ABlock.Number;
    }
    const auto lv = size_t(ALevel);
    // Deeper levels close: an item at level 1 ends levels 2 and up.
    std::fill(FOpen.begin() + long(lv) + 1, FOpen.end(), false);
    int32_t number = ABlock.Number;
    if (ABlock.Ordered) {
        // Counting on saturates at ZT_MAX_LIST_NUMBER, and ignores this item's own Number: a
        // previous 3 gives 4.
        if (FOpen[lv] && FOrdered[lv])
            FNumber[lv] = std::min(FNumber[lv], ZT_MAX_LIST_NUMBER - 1) + 1;
        else
            FNumber[lv] = std::clamp(ABlock.Number, 0, ZT_MAX_LIST_NUMBER);
        number = FNumber[lv];
    }
    FOpen[lv] = true;
    FOrdered[lv] = ABlock.Ordered;
    return number;
}

int32_t TZTListNumbering::Feed(const TZTBlock& ABlock) {
    return Feed(ABlock, std::clamp(ABlock.Level, 0, ZT_MAX_LIST_LEVEL));
}

bool TZTListNumbering::SameFuture(const TZTListNumbering& AOther) const {
    for (size_t i = 0; i < Levels; ++i) {
        if (FOpen[i] != AOther.FOpen[i]) return false;
        // Closed or unordered levels are skipped, because Feed resets their number before it
        // counts on from them.
        if (!FOpen[i]) continue;
        if (FOrdered[i] != AOther.FOrdered[i]) return false;
        if (FOrdered[i] && FNumber[i] != AOther.FNumber[i]) return false;
    }
    return true;
}

std::string TZTListNumbering::Outline(int32_t ALevel, int32_t ANumber, int32_t& AParts) const {
    std::string text = std::to_string(ANumber) + ".";
    AParts = 1;
    // Goes outwards from the parent level, skipping closed levels; an open unordered level ends
    // the chain. For level 2 and number 3, with levels 0 and 1 ordered at 2 and 1, the result is
    // "2.1.3." with AParts 3.
    for (int32_t lv = std::min(ALevel, ZT_MAX_LIST_LEVEL + 1) - 1; lv >= 0; --lv) {
        if (!FOpen[size_t(lv)]) continue;
        if (!FOrdered[size_t(lv)]) break;
        text = std::to_string(FNumber[size_t(lv)]) + "." + text;
        ++AParts;
    }
    return text;
}

TZTListNumbering ZTListNumberingBefore(const TZTDocument& ADoc, int32_t AIndex) {
    TZTListNumbering st;
    int32_t shallowest = ZT_MAX_LIST_LEVEL + 1;
    // Goes back through the unbroken run of items and keeps the first item found at each level
    // shallower than all seen so far. It stops at a block that is not an item, or once level 0 is
    // set.
    for (int32_t i = AIndex - 1; i >= 0 && shallowest > 0; --i) {
        const TZTBlock& b = ADoc.Blocks(i);
        if (b.Kind != mbListItem) break;
        const int32_t lv = std::clamp(b.Level, 0, ZT_MAX_LIST_LEVEL);
        if (lv >= shallowest) continue;
        st.FOpen[size_t(lv)] = true;
        st.FOrdered[size_t(lv)] = b.Ordered;
        st.FNumber[size_t(lv)] = b.Number;
        shallowest = lv;
    }
    return st;
}

// ---- TZTBlockWalk ---------------------------------------------------------------

void TZTBlockWalk::CloseLists(int32_t AKeep) {
    while (FOpenLists > AKeep) {
        --FOpenLists;
        // The list at FOpenLists-1 closes first, so entries are recorded innermost first.
        FClosedOrdered[size_t(FStep.ListsClosed++)] = FNumbering.Ordered(FOpenLists);
    }
}

const TZTBlockStep& TZTBlockWalk::Next(const TZTBlock& ABlock) {
    FStep = TZTBlockStep{};
    FStep.Block = &ABlock;
    const bool quote = ABlock.Kind == mbQuote;
    const bool joins = quote && ABlock.Joined && FQuoteOpen;
    FStep.QuoteCloses = FQuoteOpen && !joins;
    FStep.QuoteOpens = quote && !joins;
    FQuoteOpen = quote;
    if (ABlock.Kind != mbListItem) {
        CloseLists(0);
        // Feeding at level 0 makes the numbering close all its lists too.
        FNumbering.Feed(ABlock, 0);
        FLastWasItem = false;
        return FStep;
    }
    const int32_t level = std::clamp(ABlock.Level, 0, ZT_MAX_LIST_LEVEL);
    // Depth never goes more than one past the open lists: a Level 5 item after a top-level item
    // gets Depth 1.
    const int32_t depth = std::min(level, FOpenLists);
    CloseLists(depth + 1);
    // A switch between bullets and numbers at the same depth also closes that list, so this item
    // opens a new one.
    if (FOpenLists > depth && FNumbering.Ordered(depth) != ABlock.Ordered) CloseLists(depth);
    // If a list is still open at this depth after closing, a sibling item comes before this one;
    // otherwise a new list opens.
    FStep.ItemCloses = FOpenLists > depth;
    FStep.ListOpens = !FStep.ItemCloses;
    FOpenLists = depth + 1;
    FStep.Level = level;
    FStep.Depth = depth;
    // The numbering is fed the depth, so items placed in one list count together even when their
    // Levels differ.
    FStep.Number = FNumbering.Feed(ABlock, depth);
    // Only at the top level does a switch between bullets and numbers start a new group; nested
    // items always go on.
    FStep.ListGoesOn =
        FLastWasItem && (depth != 0 || FLastDepth != 0 || FLastOrdered == ABlock.Ordered);
    FLastWasItem = true;
    FLastDepth = depth;
    FLastOrdered = ABlock.Ordered;
    return FStep;
}

const TZTBlockStep& TZTBlockWalk::Finish() {
    FStep = TZTBlockStep{};
    // The step reports the closing quote and lists; the numbering state is left as it is.
    FStep.QuoteCloses = FQuoteOpen;
    FQuoteOpen = false;
    CloseLists(0);
    FLastWasItem = false;
    return FStep;
}
