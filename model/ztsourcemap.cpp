/*
 * Records, while the reader runs, one copy of the source text and the byte span of each top-level
 * block. Finish then fingerprints each block from the document and derives the per-block flags
 * that saving uses. Start must come first: it resets the map, stores the text and returns the body
 * after any byte-order mark. Every later AddBlock and AddDefinitions call takes views into that
 * returned text, so their pointers can be subtracted from FText. Open list items are kept as a
 * shared tree, and each block points at its innermost item.
 */
#include "model/ztsourcemap.h"

#include <algorithm>
#include <limits>

namespace {

constexpr std::string_view ByteOrderMarkBytes = "\xEF\xBB\xBF";

// The first CR or LF decides. A lone LF, or no break at all, gives "\n"; CR followed by LF gives
// "\r\n"; any other CR gives "\r".
std::string_view FirstLineBreak(std::string_view AText) {
    const size_t p = AText.find_first_of("\r\n");
    if (p == std::string_view::npos || AText[p] == '\n') return "\n";
    return p + 1 < AText.size() && AText[p + 1] == '\n' ? "\r\n" : "\r";
}

} // namespace

// Assigning a fresh map resets every field to its default, FValid false included.
void TZTSourceMap::Clear() {
    *this = TZTSourceMap();
}

std::string_view TZTSourceMap::Start(std::string_view AText, bool AItemsHoldBlocks) {
    Clear();
    FItemsHoldBlocks = AItemsHoldBlocks;
    FText.assign(AText);
    // Spans are 32-bit: a larger text is read, but saved normally.
    FValid = FText.size() < std::numeric_limits<uint32_t>::max();
    // A byte-order mark is kept out of the body: FBodyStart 3 makes both Gap(0) and the returned
    // view begin after it.
    if (std::string_view(FText).substr(0, 3) == ByteOrderMarkBytes) FBodyStart = 3;
    FLineBreak = FirstLineBreak(FText);
    FEndsWithBreak = !FText.empty() && (FText.back() == '\n' || FText.back() == '\r');
    return std::string_view(FText).substr(FBodyStart);
}

// Offsets from the start of FText, End exclusive. AFirst and ALast must be views into FText, and
// the 32-bit values hold only while FValid is true.
TZTSourceMap::TSpan TZTSourceMap::SpanOf(std::string_view AFirst, std::string_view ALast) const {
    return {uint32_t(AFirst.data() - FText.data()),
            uint32_t(ALast.data() + ALast.size() - FText.data())};
}

std::string_view TZTSourceMap::Bytes(TSpan ASpan) const {
    return std::string_view(FText).substr(ASpan.Begin, ASpan.End - ASpan.Begin);
}

void TZTSourceMap::AddBlock(std::string_view AFirst, std::string_view ALast,
                            std::span<const int64_t> AOpenItems, bool AAmongAnyItems) {
    FBlocks.push_back({SpanOf(AFirst, ALast), {}});
    if (!FItemsHoldBlocks) return;
    FAmongAnyItems.push_back(AAmongAnyItems);
    // Starts false; SetEndedByItem sets it afterwards for this block.
    FEndedByItem.push_back(false);
    // Keeps the prefix of the previous block's item path whose columns match AOpenItems, so blocks
    // among the same items share them. With path columns 0,2 and AOpenItems 0,2,4, only one item
    // (column 4) is added, and its Outer is the item for column 2.
    size_t same = 0;
    while (same < FItemPath.size() && same < AOpenItems.size() &&
           FItems[size_t(FItemPath[same])].Column == AOpenItems[same])
        ++same;
    FItemPath.resize(same);
    for (size_t k = same; k < AOpenItems.size(); ++k) {
        FItems.push_back({AOpenItems[k], FItemPath.empty() ? -1 : FItemPath.back()});
        FItemPath.push_back(int32_t(FItems.size() - 1));
    }
    FInnermostItem.push_back(FItemPath.empty() ? -1 : FItemPath.back());
}

void TZTSourceMap::AddDefinitions(std::string_view AFirst, std::string_view ALast,
                                  bool AContinued) {
    FDefinitions.push_back({SpanOf(AFirst, ALast), Count(), AContinued});
}

void TZTSourceMap::Finish(const TZTDocument& ADoc) {
    // A document whose block count differs from the number of recorded spans leaves the map
    // invalid, and fingerprinting is skipped.
    FValid = FValid && Count() == ADoc.Count();
    if (!FValid) return;
    FBlocks.shrink_to_fit();
    FItems.shrink_to_fit();
    FInnermostItem.shrink_to_fit();
    // The path is needed only while recording, so its memory is released here.
    FItemPath = {};
    FStartsList.resize(FBlocks.size());
    std::string scratch;
    for (int32_t i = 0; i < Count(); ++i) {
        const TZTBlock& b = ADoc.Blocks(i);
        FBlocks[size_t(i)].Hash = ZTBlockHash(b, scratch);
        FStartsList[size_t(i)] =
            b.Kind == mbListItem && (i == 0 || ADoc.Blocks(i - 1).Kind != mbListItem);
    }
    FFollowsDefinitions.resize(FBlocks.size());
    // Only a definition run that the paragraph continued after marks the block at its gap. A gap
    // equal to Count() is the text after the last block and marks nothing.
    for (const TDefinition& d : FDefinitions)
        if (d.Continued && d.Gap < Count()) FFollowsDefinitions[size_t(d.Gap)] = true;
}

std::string_view TZTSourceMap::Block(int32_t AIndex) const {
    return Bytes(FBlocks[size_t(AIndex)].Span);
}

std::string_view TZTSourceMap::Gap(int32_t AIndex) const {
    // Runs from the previous block's end to this block's begin. For index 0 it starts after the
    // byte-order mark, and for Count() it ends at the end of the text. With blocks at [3,10) and
    // [12,20), Gap(1) is [10,12).
    const uint32_t begin = AIndex == 0 ? FBodyStart : FBlocks[size_t(AIndex - 1)].Span.End;
    const uint32_t end =
        AIndex == Count() ? uint32_t(FText.size()) : FBlocks[size_t(AIndex)].Span.Begin;
    return Bytes({begin, end});
}

std::string_view TZTSourceMap::ByteOrderMark() const {
    return std::string_view(FText).substr(0, FBodyStart);
}

void TZTSourceMap::OpenItems(int32_t AIndex, std::vector<int64_t>& AColumns) const {
    AColumns.clear();
    if (!FItemsHoldBlocks) return;
    // Follows Outer links from the innermost item to the root, which gives innermost first, then
    // reverses the result to outermost first.
    for (int32_t k = FInnermostItem[size_t(AIndex)]; k >= 0; k = FItems[size_t(k)].Outer)
        AColumns.push_back(FItems[size_t(k)].Column);
    std::reverse(AColumns.begin(), AColumns.end());
}

std::string_view TZTSourceMap::Definition(int32_t AIndex) const {
    return Bytes(FDefinitions[size_t(AIndex)].Span);
}

bool TZTSourceMap::DefinitionInBlock(int32_t AIndex) const {
    const TDefinition& d = FDefinitions[size_t(AIndex)];
    // A definition whose span begins at or after the start of its gap's block lies inside that
    // block; one that begins earlier is in the gap text.
    return d.Gap < Count() && d.Span.Begin >= FBlocks[size_t(d.Gap)].Span.Begin;
}

size_t TZTSourceMap::MemoryUsed() const {
    // Each vector<bool> packs one bit per entry, so its capacity is counted as bits divided by
    // eight.
    return FText.capacity() + FBlocks.capacity() * sizeof(TBlock) +
           FItems.capacity() * sizeof(TItem) + FInnermostItem.capacity() * sizeof(int32_t) +
           (FStartsList.capacity() + FFollowsDefinitions.capacity() + FAmongAnyItems.capacity() +
            FEndedByItem.capacity()) /
               8 +
           FDefinitions.capacity() * sizeof(TDefinition);
}
