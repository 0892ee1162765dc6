#pragma once
// The editing engine: caret and selection, document positions, and every change
// to the document as an undoable transaction. It never paints; the control maps
// keys and commands to its operations and repaints when OnChange reports a range.
//
// A position addresses one container: the runs of a paragraph, heading, quote or
// list item, the code of a code block, or one table cell (Cell = Row * Cols + Col).
// Offsets count code points; images, fields, gaps and line breaks count one each.
// Boolean results of commands tell whether the document or the selection changed.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "editing/ztgapedit.h"
#include "editing/ztundo.h"
#include "model/ztfields.h"
#include "model/ztmodel.h"
#include "model/ztparser.h"
#include "model/ztpos.h"

// The block format as commands and the toolbar see it.
enum TZTBlockFormat : uint8_t {
    bfParagraph,
    bfHeading1,
    bfHeading2,
    bfHeading3,
    bfQuote,
    bfCode,
    bfBulletList,
    bfNumberList
};

struct TZTMatch;
class TZTSearchPattern;

using TZTPosArray = std::vector<TZTPos>;
using TZTRunArray = std::vector<TZTRun*>;
class TZTTypText;

// Blocks First .. First+OldCount-1 were replaced by First .. First+NewCount-1.
using TZTRangeChangeEvent = std::function<void(class TZTEditCore& ASender, int32_t AFirst,
                                               int32_t AOldCount, int32_t ANewCount)>;

class TZTEditCore {
public:
    explicit TZTEditCore(TZTDocument& ADoc);
    TZTEditCore(const TZTEditCore&) = delete;
    TZTEditCore& operator=(const TZTEditCore&) = delete;
    ~TZTEditCore();

    const TZTDocument& Doc() const { return FDoc; }
    TZTPos Anchor() const { return FAnchor; }
    TZTPos Caret() const { return FCaret; }

    bool AutoFormat() const { return FAutoFormat; }
    void SetAutoFormat(bool AValue) { FAutoFormat = AValue; }
    bool AutoEmoticons() const { return FAutoEmoticons; }
    void SetAutoEmoticons(bool AValue) { FAutoEmoticons = AValue; }
    bool AutoInline() const { return FAutoInline; }
    void SetAutoInline(bool AValue) { FAutoInline = AValue; }
    bool AutoFields() const { return FAutoFields; }
    void SetAutoFields(bool AValue) { FAutoFields = AValue; }
    bool ParagraphAlign() const { return FParagraphAlign; }
    void SetParagraphAlign(bool AValue) { FParagraphAlign = AValue; }
    // Whether Markdown handed in is also read with what other editors write (setext
    // headings, indented code, reference links); see TZTReadOptions.
    bool ForeignMarkdown() const { return FForeignMarkdown; }
    void SetForeignMarkdown(bool AValue) { FForeignMarkdown = AValue; }
    TZTReadOptions ReadOptions() const {
        return {.Align = FParagraphAlign, .Foreign = FForeignMarkdown};
    }
    bool StandardOnly() const { return FStandardOnly; }
    void SetStandardOnly(bool AValue) { FStandardOnly = AValue; }
    int32_t GetUndoLimit() const { return FUndo.Limit(); }
    void SetUndoLimit(int32_t AValue) { FUndo.SetLimit(AValue); }
    const TZTUndoStack& UndoStack() const { return FUndo; }
    // The in-place editor of a gap's value; it follows every selection change.
    TZTGapEditor& GapEditor() { return FGapEditor; }
    const TZTGapEditor& GapEditor() const { return FGapEditor; }

    TZTRangeChangeEvent OnChange;
    std::function<void(TZTEditCore& ASender)> OnSelectionChange;
    // Block ABlock of the document is about to change, be swapped or go: every edit
    // announces the blocks it may touch before it touches them (those its undo step keeps).
    std::function<void(TZTEditCore& ASender, int32_t ABlock)> OnBlockChanging;

    // --- Positions and containers (no side effects) ---
    int32_t CellCount(int32_t ABlock) const;
    // Null for code blocks, rules, bad indices and absent cells.
    const TZTRunList* CellRuns(int32_t ABlock, int32_t ACell) const;
    TZTRunList* CellRuns(int32_t ABlock, int32_t ACell);
    // CellRuns, with a ragged table row filled up to the cell first.
    TZTRunList* EnsureCellRuns(int32_t ABlock, int32_t ACell);
    int32_t ContainerLen(const TZTPos& P) const;
    // U+FFFC for each image, field and gap, a line feed for each line break.
    std::string ContainerText(const TZTPos& P) const;
    // The part AFrom .. ATo (code points, ATo exclusive) of ContainerText, read without
    // walking past ATo: what keys look at near the caret in a long paragraph.
    std::string ContainerSlice(const TZTPos& P, int32_t AFrom, int32_t ATo) const;
    // ZTWordBoundary and ZTWordRange on ContainerText at P.Offset, read near the offset.
    int32_t ContainerWordBoundary(const TZTPos& P, int ADir) const;
    void ContainerWordRange(const TZTPos& P, int32_t& AStart, int32_t& AEnd) const;
    TZTPos SnapPos(const TZTPos& P) const;
    TZTPos FirstTextPos() const;
    TZTPos LastTextPos() const;
    TZTPos StepChar(const TZTPos& P, int ADir) const;
    bool HasSelection() const { return !(FAnchor == FCaret); }
    void GetSelection(TZTPos& S, TZTPos& E) const;
    // The part AFrom .. ATo of a container that the range S .. E covers; false when empty.
    bool ContainerSpan(int32_t ABlock, int32_t ACell, const TZTPos& S, const TZTPos& E,
                       int32_t& AFrom, int32_t& ATo) const;

    // --- Caret and selection ---
    void SetCaret(const TZTPos& P, bool AExtend);
    void MoveChar(int ADir, bool AExtend);
    void MoveWord(int ADir, bool AExtend);
    void MoveDocument(bool AToEnd, bool AExtend);
    void SelectAll();
    void SelectWord(const TZTPos& P);
    void SelectContainer(const TZTPos& P);
    // The control loaded a new document: history, caret and pending state start afresh.
    void DocumentReplaced();

    // --- Text and styles ---
    std::string SelectedPlainText() const;
    // Line ends become line feeds, control characters vanish; in tables tabs and
    // line feeds become spaces.
    static std::string CleanText(std::string_view AText, bool AInTable);
    bool HasStyle(TZTInlineStyle AStyle) const;
    bool ToggleStyle(TZTInlineStyle AStyle);

    // --- Transactions and undo ---
    // Snapshots the selection's blocks plus AMargin on each side. List numbering
    // after the edit is kept consistent by RenumberTx, which widens the range to
    // exactly the items whose numbers change.
    void BeginTx(TZTUndoKind AKind, int32_t AMargin);
    // Widens the open transaction over AFirst .. ALast; call before changing them.
    void TxCover(int32_t AFirst, int32_t ALast);
    // TxCover widened over the list items adjacent to AFirst .. ALast.
    void CoverNeighbourLists(int32_t AFirst, int32_t ALast);
    // Renumbers the lists in and after the covered range, covering what it changes.
    void RenumberTx();
    void EndTx(bool AChanged);
    bool Undo();
    bool Redo();
    bool CanUndo() const { return FUndo.CanUndo(); }
    // The next change becomes an undo step of its own, even where typing would merge.
    void SeparateUndoStep() { FNoCoalesce = true; }
    bool CanRedo() const { return FUndo.CanRedo(); }
    void ClearUndo();

    // --- Text insertion and deletion ---
    bool InsertText(std::string_view AText);
    // An input method's commit: the selection goes, then AReplaceLength UTF-16 units
    // from AReplaceStart units after the caret (negative: before it) in the caret's
    // container, and AText takes their place. One undo step of its own; typing
    // shortcuts run on a plain commit as on typed text.
    bool CommitComposition(std::string_view AText, int32_t AReplaceStart, int32_t AReplaceLength);
    bool InsertEmoji(std::string_view AEmoji);
    bool InsertLineBreak();
    bool InsertEnter();
    bool Backspace(bool AWord);
    bool DeleteForward(bool AWord);
    bool DeleteSelection();
    void DeleteRange(const TZTPos& S, const TZTPos& E);

    // --- Block formats, lists and alignment ---
    TZTBlockFormat CurrentBlockFormat() const;
    bool CanFormatBlock() const;
    bool SetBlockFormat(TZTBlockFormat AFormat);
    bool ToggleBlockFormat(TZTBlockFormat AFormat);
    // The runs as text: line breaks become line feeds, fields and gaps their tokens.
    static std::string RunsToLines(const TZTRunList& ARuns);
    bool TabHandled() const;
    bool IndentTab(bool AShift);
    bool CanAlignBlock() const;
    TZTAlign CurrentBlockAlign() const;
    bool SetBlockAlign(TZTAlign AAlign);

    // --- Tables ---
    bool TableCellAt(int32_t& ABlock, int32_t& ARow, int32_t& ACol, int32_t& ACols) const;
    bool CaretInTable() const;
    bool RowIsEmpty(const TZTBlock& ABlock, int32_t ARow) const;
    bool InsertTable(int32_t ARows, int32_t ACols);
    bool InsertTableRow(bool ABelow);
    bool DeleteTableRow();
    bool DoDeleteTableRow(bool ACaretBack);
    bool InsertTableColumn(bool ARight);
    bool DeleteTableColumn();
    TZTAlign TableColumnAlign() const;
    bool SetTableColumnAlign(TZTAlign AAlign);

    // --- Links, images, fields and form gaps ---
    std::string CurrentLinkUrl() const;
    bool SelectLinkAtCaret();
    bool SetLink(std::string_view AUrl);
    bool InsertLink(std::string_view AUrl, std::string_view AText);
    bool InsertImage(std::string_view AUrl, std::string_view AAlt);
    TZTRun* SelectedImage(TZTPos& APos);
    bool SetImageSize(int32_t AWidth, int32_t AHeight);
    bool InsertField(std::string_view AName);
    bool InsertGap(std::string_view AName, bool ARequired, std::string_view AValue);
    TZTRun* ChipRunAt(const TZTPos& P);
    const TZTRun* ChipRunAt(const TZTPos& P) const;
    void CollectGaps(TZTPosArray& APos, TZTRunArray& ARuns) const;
    int32_t GapCount() const;
    TZTRun* GapAt(int32_t AIndex, TZTPos& APos) const;
    bool NextGap(const TZTPos& P, int ADir, bool AWrap, TZTPos& ANext) const;
    bool SetGapValue(const TZTPos& P, std::string_view AValue);
    bool ChangeGaps(std::string_view AName, std::string_view AValue, TZTUndoKind AKind);
    int32_t GapNames(std::vector<std::string>& AList) const;
    int32_t EmptyGapCount(bool ARequiredOnly) const;
    bool ClearGaps();
    // Turns fields (and with AIncludeGaps gaps) into plain text; true when any existed.
    bool FreezeFields(const TZTFieldResolver& AResolver, bool AIncludeGaps);

    // --- Fragment copy and paste ---
    // A fragment is a document of copied or pasted blocks; the core only reads it.
    bool CopySelectionTo(TZTDocument& ADest) const;
    // Replaces the selection by the fragment: into code as text, into a cell as one
    // line, a single text block inline, else as blocks joined with the text around.
    bool InsertFragment(const TZTDocument* AFrag);
    // Several lines become paragraphs (or Markdown with AAsMarkdown); one line is typed.
    bool PastePlainText(std::string_view AText, bool AAsMarkdown);
    // A paste of Markdown that stays an undo step of its own.
    bool InsertMarkdown(std::string_view AMarkdown);

    // --- Find and replace ---
    // Replaces AMatch, when APattern still matches exactly there, by ATemplate's
    // expansion and selects the new text. One undo step; false when nothing changed.
    bool ReplaceMatch(const TZTMatch& AMatch, const TZTSearchPattern& APattern,
                      std::string_view ATemplate);
    // Replaces every match (only those inside the selection with AInSelection) as
    // one undo step and returns how many. A match over an image, field or gap is
    // left alone and counted in ASkipped. New text takes the style and link of the
    // first character it replaces; line feeds become blanks outside code blocks.
    int32_t ReplaceAll(const TZTSearchPattern& APattern, std::string_view ATemplate,
                       bool AInSelection, int32_t& ASkipped);

private:
    // The operations' own steps, grouped as above.

    // --- Positions and containers (no side effects) ---
    bool BlockHasText(int32_t AIndex) const;
    // The smaller of ContainerLen and ALimit, counting no further than the limit.
    int32_t ContainerLenUpTo(const TZTPos& P, int32_t ALimit) const;
    // Moves an offset inside an emoji cluster to its end (AForward) or start.
    TZTPos ClusterSnap(const TZTPos& P, bool AForward) const;
    // Visits the text runs the selection overlaps, in document order, while AVisit
    // returns true; false when a visit stopped the walk.
    bool EachSelectedTextRun(const std::function<bool(const TZTRun& ARun)>& AVisit) const;

    // --- Caret and selection ---
    void SelectionChanged();

    // --- Text and styles ---
    bool ApplyToSelection(TZTInlineStyle AStyle, bool AOn, std::string_view AUrl, bool AIsLink);
    // Makes sure the caret stands in a container before something is inserted.
    // True when that took a new paragraph after the rules of a document without
    // text: a line feed or Enter typed there has then made its line.
    bool PrepareTarget();

    // --- Transactions and undo ---
    void AnnounceChanging(int32_t ABlock);
    // Announces block ABlock and adds its copy to the open transaction's undo blocks.
    void KeepForUndo(int32_t ABlock);
    void SnapshotBlocks(int32_t AFirst, int32_t ALast);
    void AnnounceStep(const TZTUndoEntry& AEntry, int32_t ADocCount);
    // Widens the open transaction over single blocks anywhere in the document
    // (ascending); only edits that keep the block count may use it.
    void TxCoverBlocks(const std::vector<int32_t>& ABlocks);
    int32_t TxLastNow() const;

    // --- Text insertion and deletion ---
    void DeleteInContainer(int32_t ABlock, int32_t ACell, int32_t AFrom, int32_t ATo);
    bool DeleteSelectionInternal();
    void InsertAtCaret(std::string_view AText);
    TZTBlock& SplitBlock(const TZTPos& P, TZTBlockKind ASecondKind);

    // --- Typing shortcuts ---
    bool TryMarkerFormat();
    bool TryTypedConvert(uint32_t ATyped);
    bool TryEmoticon(uint32_t ATyped);
    bool TryGapBeforeEnter();
    bool TryTableBeforeEnter();
    static bool IsFenceText(std::string_view AText);
    static bool IsRuleText(std::string_view AText);
    bool ReplaceByMarkdown(const TZTPos& P, int32_t AFrom, int32_t ATo, const TZTRunList& AParsed,
                           TZTInlineStyles AOuter);
    void FinishTypedConvert(const TZTPos& ACaret, TZTInlineStyles AOuter);

    // --- Block formats, lists and alignment ---
    bool ConvertGroup(int32_t AFirst, int32_t ALast, TZTBlockFormat AFormat);
    std::string BlockCodeText(const TZTBlock& ABlock) const;
    bool ListContext(const TZTPos& P) const;

    // --- Tables ---
    void NormalizeTable(TZTBlock& ABlock) const;

    // --- Links, images, fields and form gaps ---
    bool LinkRunBounds(const TZTPos& P, int32_t& AFrom, int32_t& ATo, std::string& AUrl) const;
    TZTRun* ImageRunAt(const TZTPos& P);
    bool InsertChipRun(std::unique_ptr<TZTRun> ARun);

    // The block-level part of InsertFragment at a caret in a block with runs.
    void PasteBlocks(const TZTDocument& AFrag);
    // List levels and quote joins made consistent over the pasted range.
    void FixPasted(int32_t AFrom, int32_t ATo);
    // Inserts clones of ASource at offset AAt of ARuns; the inserted length.
    static int64_t InsertRunsInto(TZTRunList& ARuns, int64_t AAt, const TZTRunList& ASource);
    // Sets a block's kind and empties every field the new kind does not use.
    static void ChangeKind(TZTBlock& ABlock, TZTBlockKind AKind);
    // One block of a group to a format other than code; true when it changed.
    static bool ConvertBlock(TZTBlock& ABlock, TZTBlockFormat AFormat, bool AFirstOfGroup);
    bool ConvertGroupToCode(int32_t AFirst, int32_t ALast);
    bool IndentListItems(const TZTPos& S, const TZTPos& E, bool AShift);
    bool TabInTable(const TZTPos& S, bool AShift);
    void SetSel(const TZTPos& AAnchor, const TZTPos& ACaret);
    // One code point or one whole emoji cluster from P in its container.
    int32_t ClusterStepAt(const TZTPos& P, int ADir) const;
    bool BackspaceAtBlockStart(const TZTPos& P);
    bool DeleteAtBlockEnd(const TZTPos& P);
    bool EnterInBlock(TZTBlock& ABlock, const TZTPos& P);
    bool EnterInParagraph(TZTBlock& ABlock, const TZTPos& P);
    bool EnterInTable(const TZTPos& P);
    // Puts ATexts in place of the ranges AMatches of one container (ascending, not
    // overlapping) inside an open transaction.
    void ReplaceInContainer(const TZTPos& AContainer, const std::vector<TZTMatch>& AMatches,
                            const std::vector<std::string>& ATexts);
    // The typing shortcuts; P is the caret, AText its container as far as they read it.
    bool TryEmphasis(const TZTPos& P, const TZTTypText& AText, uint32_t ACh);
    bool TryLinkImage(const TZTPos& P, const TZTTypText& AText);
    bool TryAutoLink(const TZTPos& P, const TZTTypText& AText);
    bool TryBraceField(const TZTPos& P, const TZTTypText& AText);
    bool TryUnderscoreGap(const TZTPos& P, const TZTTypText& AText, bool ATriggerInText);
    bool TryAlignTyped(const TZTPos& P, const TZTTypText& AText);
    // Commits a conversion that left the caret where it was and arms its revert.
    void FinishInPlaceConvert();
    // The blocks holding gaps, ascending. Kept across edits that change only gap
    // values, so that filling a gap costs the same in any document size; every
    // other commit, undo, redo and DocumentReplaced drops it.
    const std::vector<int32_t>& GapBlocks() const;

    TZTDocument& FDoc;
    TZTPos FAnchor;
    TZTPos FCaret;
    TZTUndoStack FUndo;
    TZTUndoKind FTxKind = ukOther;
    int32_t FTxFirst = 0;
    int32_t FTxLastOld = -1;
    int32_t FTxCountBefore = 0;
    std::unique_ptr<TZTBlockList> FTxOld;
    std::vector<int32_t> FTxBlocks; // the blocks of a scattered transaction
    TZTSelState FTxBefore;
    bool FNoCoalesce = false;
    bool FNextNoCoalesce = false;
    bool FPendOn = false;
    TZTInlineStyles FPendStyles;
    TZTPos FPendAt;
    bool FAutoFormat = true;
    bool FAutoEmoticons = true;
    bool FEmoOn = false;
    TZTPos FEmoCaret;
    bool FAutoInline = true;
    bool FAutoFields = true;
    bool FParagraphAlign = true;
    bool FForeignMarkdown = false;
    bool FStandardOnly = false;
    mutable std::vector<int32_t> FGapBlocks;
    mutable bool FGapBlocksValid = false;
    bool FTxKeepsGapBlocks = false; // the open transaction changes gap values only
    TZTGapEditor FGapEditor;
};
