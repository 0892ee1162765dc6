#pragma once
// The source text a document was read from, kept so that saving can write the
// blocks nobody changed exactly as they stood in the file (see ZTWriteMarkdown
// with a source map). The reader fills it when TZTReadOptions::Source points to
// one: one copy of the text, and for each top-level block of the document the
// byte span of its lines and the fingerprint of its content as read. The text
// between two spans (blank lines, link reference definitions, anything that made
// no block) is the gap before the later block.
//
// It is owned beside the document it describes and is not told about edits:
// whether a block is still the one read is decided by its content alone.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/ztblockhash.h"
#include "model/ztmodel.h"

class TZTSourceMap {
public:
    // Nothing recorded, or a text the spans cannot describe: saving writes normally.
    bool Valid() const { return FValid; }
    void Clear();

    int32_t Count() const { return int32_t(FBlocks.size()); }
    // The source lines of block AIndex, without the line break after the last.
    std::string_view Block(int32_t AIndex) const;
    // The text before block AIndex, after the block before it; Gap(0) is the text
    // before the first block (without a byte-order mark), Gap(Count()) the rest of
    // the file after the last block.
    std::string_view Gap(int32_t AIndex) const;
    const TZTBlockHash& Hash(int32_t AIndex) const { return FBlocks[size_t(AIndex)].Hash; }
    // Block AIndex is a list item and the block before it is none: a list starts.
    bool StartsList(int32_t AIndex) const { return FStartsList[size_t(AIndex)]; }
    // Block AIndex is what was left of a paragraph after the definitions that
    // began it: its first line was read as a continuation line.
    bool FollowsDefinitions(int32_t AIndex) const { return FFollowsDefinitions[size_t(AIndex)]; }
    // The text was read with list items holding the blocks indented under them
    // (Markdown from elsewhere): which items are open decides how a line reads.
    bool ItemsHoldBlocks() const { return FItemsHoldBlocks; }
    // The text columns of the list items open once the first line of block AIndex
    // is read, outermost first; a list item's own column comes last. Empty when
    // items hold no blocks.
    void OpenItems(int32_t AIndex, std::vector<int64_t>& AColumns) const;
    // Block AIndex reads the same among any list items that its first line leaves
    // open: a paragraph, list item, heading or rule whose first line is indented by
    // less than four and whose later lines could be no underline or fence.
    bool ReadsAmongAnyItems(int32_t AIndex) const {
        return FItemsHoldBlocks && FAmongAnyItems[size_t(AIndex)];
    }
    // Block AIndex is a code fence inside a list item that the item's end closed:
    // a line indented under the item after it would go on with the code.
    bool EndedByItem(int32_t AIndex) const {
        return FItemsHoldBlocks && FEndedByItem[size_t(AIndex)];
    }
    // The last block is a code fence that the file ended without closing: text
    // written after it would become code.
    bool EndsOpen() const { return FEndsOpen; }

    // "\xEF\xBB\xBF" when the file began with a byte-order mark, else empty.
    std::string_view ByteOrderMark() const;
    // The file's line break ("\n", "\r\n" or "\r"), by its first line.
    std::string_view LineBreak() const { return FLineBreak; }
    // The file ended with a line break.
    bool EndsWithBreak() const { return FEndsWithBreak; }

    // Link reference definitions: their spans, each lying in the gap before block
    // DefinitionGap(k) or at the start of that block. Saving must keep them
    // wherever their gap (or block) is not written as it stands.
    int32_t DefinitionCount() const { return int32_t(FDefinitions.size()); }
    std::string_view Definition(int32_t AIndex) const;
    int32_t DefinitionGap(int32_t AIndex) const { return FDefinitions[size_t(AIndex)].Gap; }
    // Definition AIndex lies inside block DefinitionGap(AIndex), at the start of a
    // quote paragraph or list item, not in the gap before it.
    bool DefinitionInBlock(int32_t AIndex) const;

    // Bytes held: the copy of the text and the spans.
    size_t MemoryUsed() const;

    // ---- Recording, for the reader. Lines are views into the text Start returned.
    // Keeps a copy of AText and returns the part to read (without byte-order mark);
    // AItemsHoldBlocks as ItemsHoldBlocks tells.
    std::string_view Start(std::string_view AText, bool AItemsHoldBlocks);
    // The next block read spans the lines AFirst … ALast; AOpenItems and
    // AAmongAnyItems as OpenItems and ReadsAmongAnyItems tell.
    void AddBlock(std::string_view AFirst, std::string_view ALast,
                  std::span<const int64_t> AOpenItems, bool AAmongAnyItems);
    // The lines AFirst … ALast held link reference definitions; AContinued: the
    // paragraph they began goes on after them as the next block.
    void AddDefinitions(std::string_view AFirst, std::string_view ALast, bool AContinued);
    void SetEndsOpen() { FEndsOpen = true; }
    // The block added last is a fence the end of its list item closed.
    void SetEndedByItem() {
        if (!FEndedByItem.empty()) FEndedByItem.back() = true;
    }
    // Fingerprints the blocks of ADoc, read from the text; the map stays invalid
    // unless it holds one span for each of them.
    void Finish(const TZTDocument& ADoc);

private:
    struct TSpan {
        uint32_t Begin;
        uint32_t End;
    };
    struct TBlock {
        TSpan Span;
        TZTBlockHash Hash;
    };
    struct TDefinition {
        TSpan Span;
        int32_t Gap;
        bool Continued;
    };
    TSpan SpanOf(std::string_view AFirst, std::string_view ALast) const;
    std::string_view Bytes(TSpan ASpan) const;

    std::string FText;
    uint32_t FBodyStart = 0; // after the byte-order mark
    std::vector<TBlock> FBlocks;
    std::vector<bool> FStartsList;
    std::vector<bool> FFollowsDefinitions;
    // The open list items as a tree: blocks read among the same items share them,
    // so each item is held once however many blocks it holds.
    struct TItem {
        int64_t Column;
        int32_t Outer; // -1: none
    };
    std::vector<TItem> FItems;
    std::vector<int32_t> FInnermostItem; // per block, -1: none
    std::vector<int32_t> FItemPath;      // the items of the block added last, outermost first
    std::vector<bool> FAmongAnyItems;
    std::vector<bool> FEndedByItem;
    std::vector<TDefinition> FDefinitions;
    std::string_view FLineBreak = "\n";
    bool FEndsWithBreak = false;
    bool FEndsOpen = false;
    bool FItemsHoldBlocks = false;
    bool FValid = false;
};
