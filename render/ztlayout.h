#pragma once
// The layout engine: turns a document into blocks of positioned lines and
// fragments for a given width, measuring through TZTMetrics so that the screen
// and the PDF writer share it, and answers the geometric questions of the editor.
//
// Coordinates are integers in device units. A block's Top is absolute; a
// container's Left is relative to the content edge (x = Margin), its Top to the
// block's Top; a line's Y is relative to its container, a fragment's X too.
// Character offsets count code points, tabs, images, chips and line breaks one each.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/ztmodel.h"
#include "model/ztpos.h"
#include "render/ztpreedit.h"
#include "render/ztstyles.h"
#include "render/zttextstore.h"

struct TZTPreeditSplice;
struct TZTFlowDonors;

// Text and image measurement, implemented by the canvas and by the PDF writer.
class TZTMetrics {
public:
    virtual ~TZTMetrics() = default;
    virtual int32_t TextWidth(std::string_view AText, const TZTFontSpec& AFont) const = 0;
    // Where the caret stands before character ACount of AText drawn whole: the width of
    // that prefix (by default measured alone).
    virtual int32_t PrefixWidth(std::string_view AText, int32_t ACount,
                                const TZTFontSpec& AFont) const;
    virtual int32_t Ascent(const TZTFontSpec& AFont) const = 0;
    virtual int32_t Descent(const TZTFontSpec& AFont) const = 0;
    // Natural size of an image; false when it is not known.
    virtual bool ImageSize(const std::string& AUrl, int32_t& AWidth, int32_t& AHeight) const;
    // The text shown for a field {{AName}}; AResolved tells whether it was resolved.
    virtual std::string FieldText(const std::string& AName, bool& AResolved) const;
    virtual int32_t GapMinWidth(const TZTFontSpec& AFont) const;
};

enum TZTFragKind : uint8_t { mfkText, mfkImage, mfkChip, mfkTab, mfkBreak };

// Text and Url are views into the container's text store (or constant text): they
// live as long as the container and its last layout.
struct TZTFragment {
    std::string_view Text; // text, tab, alternative text of an image, chip caption
    std::string_view Url;  // link target of text, source of an image
    int32_t X = 0;         // alignment offset included
    int32_t Width = 0;     // 0 for hanging spaces and line breaks
    int32_t Height = 0;    // images only
    int32_t CharStart = 0;
    int32_t CharCount = 0;
    // Text of the composition: the index of its first character there; -1 for
    // document text. Composed text counts no document characters (CharCount 0).
    int32_t PreeditStart = -1;
    TZTFragKind Kind = mfkText;
    TZTFontSpec Font;
    bool Strike = false;
    bool Under = false;
    bool ChipGap = false;
    bool ChipFilled = false;
    bool ChipRequired = false;

    friend bool operator==(const TZTFragment&, const TZTFragment&) = default;
};

struct TZTLine {
    int32_t Y = 0;
    int32_t Height = 0;   // ascent + descent + LineGap
    int32_t Baseline = 0; // from the line top
    int32_t X = 0;        // alignment offset
    int32_t Width = 0;    // visible content, hanging spaces excluded
    int32_t FirstFrag = 0;
    int32_t FragCount = 0;
    int32_t CharStart = 0;
    int32_t CharCount = 0; // hanging spaces and the break included
    int32_t CaretEnd = 0;  // end-of-line caret: before hanging spaces and the break

    friend bool operator==(const TZTLine&, const TZTLine&) = default;
};

// One flow of text: a paragraph's content or one table cell.
class TZTContainer {
public:
    int32_t LineCount() const { return int32_t(Lines.size()); }
    int32_t FragCount() const { return int32_t(Frags.size()); }
    void Reset();
    int32_t AddLine();
    int32_t AddFrag();

    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0; // the width lines were broken at
    int32_t Height = 0;
    TZTAlign Align = maNone;
    int32_t Row = 0;
    int32_t Col = 0;
    std::vector<TZTLine> Lines;
    std::vector<TZTFragment> Frags;
    int32_t CharCount = 0;
    TZTTextStore Texts; // what the fragments' views show
    // Long flows only: one hash per line of everything its breaking read, so that a
    // change re-breaks only the lines around it.
    std::vector<uint64_t> LineKeys;
};

enum TZTMarkerKind : uint8_t { mmkNone, mmkBullet, mmkNumber };

// The layout of one document block; owns its containers.
class TZTBlockLayout {
public:
    void Reset(int32_t AContentWidth);

    const TZTBlock* Block = nullptr; // not owned
    int32_t Top = 0;
    int32_t Height = 0;
    int32_t GapBefore = 0;
    int32_t ContentWidth = 0;
    std::vector<std::unique_ptr<TZTContainer>> Containers;
    bool QuoteBar = false;
    int32_t BarX = 0;
    int32_t BarWidth = 0;
    bool Background = false;
    TZTMarkerKind MarkerKind = mmkNone;
    std::string MarkerText;
    int32_t MarkerX = 0;
    int32_t MarkerWidth = 0;
    int32_t MarkerBaseline = 0;
    int32_t MarkerAscent = 0;
    int32_t RuleY = -1;
    int32_t ColCount = 0;
    int32_t RowCount = 0;
    std::vector<int32_t> ColX;
    std::vector<int32_t> ColW;
    std::vector<int32_t> RowY;
    std::vector<int32_t> RowH;
};

struct TZTRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;

    friend bool operator==(const TZTRect&, const TZTRect&) = default;
};
using TZTRectArray = std::vector<TZTRect>;

class TZTLayout {
public:
    TZTLayout();
    ~TZTLayout();
    TZTLayout(const TZTLayout&) = delete;
    TZTLayout& operator=(const TZTLayout&) = delete;

    const TZTMetrics* Metrics() const { return FMetrics; }
    void SetMetrics(const TZTMetrics* AValue) { FMetrics = AValue; }
    const TZTLayoutParams& Params() const { return FParams; }
    void SetParams(const TZTLayoutParams& AValue) { FParams = AValue; }
    int32_t Width() const { return FWidth; }
    int32_t TotalHeight() const { return FTotalHeight; }
    bool OutlineNumbers() const { return FOutlineNumbers; }
    void SetOutlineNumbers(bool AValue) { FOutlineNumbers = AValue; }
    bool ParagraphAlign() const { return FParagraphAlign; }
    void SetParagraphAlign(bool AValue) { FParagraphAlign = AValue; }
    bool DecimalAlign() const { return FDecimalAlign; }
    void SetDecimalAlign(bool AValue) { FDecimalAlign = AValue; }
    char DecimalChar() const { return FDecimalChar; }
    void SetDecimalChar(char AValue) { FDecimalChar = AValue; }
    // The composition to show. Only stored: the caller relays out the blocks it
    // leaves and enters (Rebuild of the block, 1 by 1).
    const TZTPreedit& Preedit() const { return FPreedit; }
    void SetPreedit(const TZTPreedit& AValue) { FPreedit = AValue; }

    // Lays out every block of the document at the total width AWidth (margins
    // included). Without a document or metrics the layout is empty.
    void Build(const TZTDocument* ADocument, int32_t AWidth);
    // After a change of the built document that replaced the AOldCount blocks from
    // AFirst by ANewCount blocks: lays out only those (and, with outline numbers,
    // the list items after them whose marker changed), then recomputes the tops.
    // Gives exactly what Build gives; a range that does not fit the document falls
    // back to a full Build.
    void Rebuild(int32_t AFirst, int32_t AOldCount, int32_t ANewCount);
    // Gaps, tops and TotalHeight from block AFrom on (clamped to the block count).
    void RecomputeTops(int32_t AFrom);

    // ---- Laying out a long document piece by piece (ztlayout_lazy.cpp) ----
    // Like Build, but no block is laid out yet: each has an estimated height until
    // EnsureAround, LayoutSlice or a query of the block lays it out. Once every block
    // is laid out the result is exactly what Build gives.
    void BuildLazy(const TZTDocument* ADocument, int32_t AWidth);
    bool Complete() const { return FPendingCount == 0 && FStaleFrom == INT32_MAX; }
    bool IsPending(int32_t AIndex) const {
        return !FBlocks[size_t(AIndex)] && !FGeometry[size_t(AIndex)].Released;
    }
    // Lays out block ABlock and its neighbours until AAbove pixels above its top and
    // ABelow pixels below its top are exact; true when a block was laid out.
    bool EnsureAround(int32_t ABlock, int32_t AAbove, int32_t ABelow);
    // Lays out pending blocks in document order, asking AEnough after each, and brings
    // the tops up to date; true while some remain.
    bool LayoutSlice(const std::function<bool()>& AEnough);

    // ---- Holding only the layouts in use (ztlayout_release.cpp) ----
    // Drops the layout of every laid-out block AKeep does not want. Its height and place
    // stay; a query of it lays it out again with the same result. Layouts Blocks handed
    // out before are gone: call it where nobody holds one.
    void ReleaseUnless(const std::function<bool(int32_t)>& AKeep);
    // Blocks whose layout is held.
    int32_t HeldCount() const { return FHeldCount; }

    int32_t Count() const { return int32_t(FBlocks.size()); }
    // The block layout of a block index, its Top and GapBefore brought up to date.
    const TZTBlockLayout& Blocks(int32_t AIndex) const;
    int32_t ContentWidth() const;
    // The block at a document y; the gap above a block belongs to it. -1 when empty.
    int32_t BlockAtY(int32_t AY) const;
    int32_t ContainerX(const TZTContainer& AContainer) const;
    int32_t ContainerY(const TZTBlockLayout& ABlock, const TZTContainer& AContainer) const;

    // ---- Queries on the result of the last Build ----
    const TZTContainer* ContainerOf(const TZTPos& APos) const;
    // The line holding an offset; an offset at a wrap belongs to the next line.
    int32_t FindLineIndex(const TZTContainer& AContainer, int32_t AOffset) const;
    // Container-relative x of an offset on a line.
    int32_t LineX(const TZTContainer& AContainer, int32_t ALine, int32_t AOffset) const;
    // The offset nearest to a container-relative x on a line.
    int32_t OffsetAtX(const TZTContainer& AContainer, int32_t ALine, int32_t AX) const;
    bool PosToPoint(const TZTPos& APos, int32_t& AX, int32_t& AY, int32_t& AHeight) const;
    TZTPos PointToPos(int32_t AX, int32_t AY) const;
    bool MoveLine(const TZTPos& APos, int32_t ADir, int32_t AGoalX, TZTPos& ANewPos) const;
    int32_t LineStartOffset(const TZTPos& APos) const;
    int32_t LineEndOffset(const TZTPos& APos) const;
    TZTRectArray SelectionRects(int32_t ABlock, const TZTPos& AStart, const TZTPos& AEnd) const;
    std::string LinkAt(int32_t AX, int32_t AY) const;
    bool ImageAt(int32_t AX, int32_t AY, TZTPos& APos, TZTRect& ARect) const;
    bool ChipAt(int32_t AX, int32_t AY, TZTPos& APos, TZTRect& ARect) const;
    bool ImageRect(const TZTPos& APos, TZTRect& ARect) const;
    bool ChipInfo(const TZTPos& APos, TZTRect& ARect, TZTFontSpec& AFont) const;
    bool ChipCaretX(const TZTPos& APos, std::string_view AValue, int32_t AIndex, int32_t& AX) const;
    int32_t ChipIndexAt(const TZTPos& APos, std::string_view AValue, int32_t AX) const;
    // The composition's caret in running text (document coordinates); false when no
    // composition is laid out there.
    bool PreeditCaret(int32_t& AX, int32_t& AY, int32_t& AHeight) const;

private:
    // A fragment found under a point, with where it sits.
    struct THit {
        int32_t Block = -1;
        int32_t Cell = 0;
        const TZTContainer* Container = nullptr;
        const TZTLine* Line = nullptr;
    };

    // Block positions live in one contiguous array, so that a change shifts the
    // blocks after it in one fast pass instead of visiting every block layout.
    struct TGeometry {
        int32_t Top = 0;
        int32_t Height = 0;
        int32_t GapBefore = 0;
        uint32_t GapKey = 0;   // what the gap rules read of the block
        bool Released = false; // laid out, its layout dropped
    };

    // What a block's height is guessed from before it is laid out.
    struct TEstimate {
        int32_t CharWidth = 8;
        int32_t LineHeight[6] = {};
    };

    // ADonors: lines of the layouts being replaced that the block's flow may take over.
    std::unique_ptr<TZTBlockLayout> LayoutBlock(int32_t AIndex,
                                                const TZTFlowDonors* ADonors = nullptr) const;
    // What a block of a replaced range may take over from the layouts it replaces.
    static TZTFlowDonors DonorsOf(std::vector<std::unique_ptr<TZTBlockLayout>>& AOld, int32_t ANew,
                                  int32_t ANewCount);
    TGeometry GeometryOf(const TZTBlockLayout& B) const;
    uint32_t GapKeyOf(const TZTBlock& ABlock) const;
    TEstimate MeasureEstimate() const;
    int32_t EstimateHeight(const TZTBlock& ABlock, const TEstimate& AEstimate) const;
    // Lays out a pending block without moving the others; its height may change.
    void LayOutPending(int32_t AIndex);
    void SetBlock(int32_t AIndex, std::unique_ptr<TZTBlockLayout> ABlock);
    void LayoutText(TZTBlockLayout& B, const TZTBlock& ABlock, const TZTFlowDonors& ADonors) const;
    void LayoutList(TZTBlockLayout& B, int32_t AIndex, const TZTFlowDonors& ADonors) const;
    void LayoutTable(TZTBlockLayout& B, const TZTBlock& ABlock) const;
    void LayoutTableRows(TZTBlockLayout& B, const TZTBlock& ABlock,
                         const std::vector<int64_t>& AColW,
                         const std::vector<int64_t>& ADecimalPad) const;
    std::vector<int64_t> DecimalPaddings(const TZTBlock& ABlock, int32_t ARows,
                                         int32_t ACols) const;
    // Relayouts the ordered items after a change whose outline marker changed;
    // returns the index after the last one.
    int32_t RelayoutChangedMarkers(int32_t AFrom);
    // Gaps and tops from AFrom; from ASettled on the blocks did not change, so
    // once a gap there is unchanged the rest only moves.
    void UpdateTops(int32_t AFrom, int32_t ASettled);
    void ShiftTops(size_t AFrom, int64_t ADelta);
    std::string ListMarkerText(int32_t AIndex, int32_t& AParts) const;
    int32_t GapBetween(uint32_t APrevKey, uint32_t ACurKey) const;
    TZTAlign BlockAlign(const TZTBlock& ABlock) const;
    int32_t DecimalTail(const TZTRunList& ARuns, bool ABold) const;
    // Where the composition goes when it lies in ABlock, for the block's line flows.
    TZTPreeditSplice PreeditIn(const TZTBlock& ABlock) const;
    // The width a composition in table cell ACell adds to the cell's widest line.
    int64_t PreeditWidthIn(const TZTBlock& ABlock, int32_t ACell, bool ABold) const;

    int32_t PickContainer(const TZTBlockLayout& B, int32_t AX, int32_t AY) const;
    bool HitLine(int32_t AX, int32_t AY, THit& AHit) const;
    bool FindFragAt(const TZTPos& APos, TZTFragKind AKind, const TZTBlockLayout*& ABlock,
                    const TZTContainer*& AContainer, const TZTLine*& ALine,
                    const TZTFragment*& AFrag) const;
    TZTRect FragRect(const TZTBlockLayout& B, const TZTContainer& C, const TZTLine& L,
                     const TZTFragment& F) const;
    bool FragAt(int32_t AX, int32_t AY, TZTFragKind AKind, TZTPos& APos, TZTRect& ARect) const;
    int32_t PrefixWidth(const TZTFragment& F, int32_t ACount) const;

    const TZTMetrics* FMetrics = nullptr;
    TZTLayoutParams FParams;
    TZTPreedit FPreedit;
    int32_t FWidth = 300;
    int32_t FTotalHeight = 0;
    bool FOutlineNumbers = false;
    bool FParagraphAlign = true;
    bool FDecimalAlign = false;
    char FDecimalChar = ',';
    const TZTDocument* FDocument = nullptr;
    std::vector<std::unique_ptr<TZTBlockLayout>> FBlocks; // empty while pending or released
    std::vector<TGeometry> FGeometry;
    int32_t FPendingCount = 0;
    int32_t FHeldCount = 0;
    int32_t FNextPending = 0; // no pending block before it
    // A query laid out a block without moving the ones after it: from here on the tops
    // are where the blocks were shown, until the next update of the tops.
    int32_t FStaleFrom = INT32_MAX;
    int32_t FStaleTo = 0; // after the last block so laid out
};
