#pragma once
// One walk over the flat block list, shared by the numbering and every output.
//
// The document keeps lists and quotes implicit: a list is a run of list-item
// blocks whose Level gives the nesting, a quote is a quote block followed by the
// quote blocks Joined to it, and an ordered list counts on from its first item.
// Nobody re-derives that structure: in the spirit of an iterator with enter and
// exit events, the walk is fed the blocks in order and tells for each one which
// containers end before it and which start with it, the item's depth, its number
// and, on demand, its outline number ("2.1.3.").
//
//   TZTBlockWalk walk;
//   for (int32_t i = 0; i < doc.Count(); ++i) {
//       const TZTBlockStep& s = walk.Next(doc.Blocks(i));
//       if (s.QuoteCloses) ...                     // end the open quote
//       for (int32_t k = 0; k < s.ListsClosed; ++k)
//           ... walk.ClosedListOrdered(k) ...      // end a list with its item, innermost first
//       if (s.ItemCloses) ...                      // end the item before, a sibling of this one
//       if (s.QuoteOpens) ...                      // start a quote
//       if (s.ListOpens) ...                       // start a list at s.Depth; at Depth > 0 it
//                                                  // nests inside the item before, still open
//       ...                                        // the block, an item with s.Number
//   }
//   const TZTBlockStep& end = walk.Finish();       // what is still open ends
//
// Lists and quotes never nest in each other: any block that is not a list item
// ends every list, any block that is not a Joined quote ends the quote. An output
// that leaves a block out (Markdown has no blank paragraph) simply does not feed
// it, so the block neither ends a list nor a quote.
#include <array>
#include <cstdint>
#include <string>

#include "model/ztmodel.h"

// List items deeper than this share the deepest level's indent and numbering.
constexpr int32_t ZT_MAX_LIST_LEVEL = 63;

// The numbering rule of ordered lists, per nesting level: an ordered item counts
// on from the item before it at its level when that one is ordered too and no
// shallower item, other block or switch between bullets and numbers came between;
// otherwise it keeps its own Number. Numbers stay within 0…ZT_MAX_LIST_NUMBER.
class TZTListNumbering {
public:
    // Takes the next block, a list item at ALevel (0…ZT_MAX_LIST_LEVEL) or any
    // other block, which ends every list. Returns the item's number (an unordered
    // item or other block keeps its Number).
    int32_t Feed(const TZTBlock& ABlock, int32_t ALevel);
    // The same at the item's own Level, clamped.
    int32_t Feed(const TZTBlock& ABlock);

    bool Open(int32_t ALevel) const { return FOpen[size_t(ALevel)]; }
    bool Ordered(int32_t ALevel) const { return FOrdered[size_t(ALevel)]; }
    int32_t Number(int32_t ALevel) const { return FNumber[size_t(ALevel)]; }
    // Equal as far as any later item can tell.
    bool SameFuture(const TZTListNumbering& AOther) const;
    // The outline number of an ordered item at ALevel with number ANumber: the
    // numbers of the ordered items it is nested in, outside in, then its own, each
    // followed by a dot ("2.1.3."). An unordered item cuts the chain. AParts
    // receives how many numbers the text holds.
    std::string Outline(int32_t ALevel, int32_t ANumber, int32_t& AParts) const;

private:
    friend TZTListNumbering ZTListNumberingBefore(const TZTDocument& ADoc, int32_t AIndex);
    static constexpr size_t Levels = size_t(ZT_MAX_LIST_LEVEL) + 1;
    std::array<bool, Levels> FOpen{};
    std::array<bool, Levels> FOrdered{};
    std::array<int32_t, Levels> FNumber{};
};

// The numbering state before block AIndex of a consistently numbered document,
// read backwards from the nearest item of each shallower level, so that one block
// needs no walk from the start.
TZTListNumbering ZTListNumberingBefore(const TZTDocument& ADoc, int32_t AIndex);

// What one block of the walk closes and opens. Closing comes first, in the order
// of the fields: the quote, the lists (each with its open item), the sibling item.
struct TZTBlockStep {
    // The block fed, null for the step of Finish.
    const TZTBlock* Block = nullptr;
    bool QuoteCloses = false;
    int32_t ListsClosed = 0;
    // The item before at Depth ends: this item follows it in the same list.
    bool ItemCloses = false;
    bool QuoteOpens = false;
    bool ListOpens = false;
    // List items only. Level: the item's Level, clamped to 0…ZT_MAX_LIST_LEVEL.
    // Depth: the list it belongs to, never more than one deeper than the item
    // before (lists do not skip levels).
    int32_t Level = 0;
    int32_t Depth = 0;
    // An ordered item's number by the numbering rule over Depth.
    int32_t Number = 0;
    // The block before was a list item of the same group: only a switch between
    // bullets and numbers from one top-level item to the next starts a new group.
    // Text outputs separate items of one group by a single line feed.
    bool ListGoesOn = false;
};

class TZTBlockWalk {
public:
    const TZTBlockStep& Next(const TZTBlock& ABlock);
    // Ends every open container.
    const TZTBlockStep& Finish();
    // Whether the AIndex-th list closed by the last step (innermost first) was ordered.
    bool ClosedListOrdered(int32_t AIndex) const { return FClosedOrdered[size_t(AIndex)]; }
    // A quote is open: the last block fed was a quote block.
    bool QuoteOpen() const { return FQuoteOpen; }
    // Ends the open quote without feeding a block, for an output that leaves out
    // a quote block that would have joined the quote before with the one after.
    void EndQuote() { FQuoteOpen = false; }
    // The numbering by depth after the last step; its Outline gives the outline
    // number of the last item at its Depth.
    const TZTListNumbering& Numbering() const { return FNumbering; }

private:
    void CloseLists(int32_t AKeep);

    TZTBlockStep FStep;
    TZTListNumbering FNumbering;
    std::array<bool, size_t(ZT_MAX_LIST_LEVEL) + 1> FClosedOrdered{};
    // Open lists: depths 0…FOpenLists-1.
    int32_t FOpenLists = 0;
    bool FQuoteOpen = false;
    bool FLastWasItem = false;
    int32_t FLastDepth = 0;
    bool FLastOrdered = false;
};
