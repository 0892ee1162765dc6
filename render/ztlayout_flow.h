#pragma once
// Inside the layout engine: content becomes atoms (words, spaces, tabs, images,
// chips, breaks), and atoms flow into the lines of a container.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "render/ztlayout.h"

enum TZTAtomKind : uint8_t { akWord, akSpace, akTab, akImage, akChip, akBreak };

struct TZTAtom {
    TZTAtomKind Kind = akWord;
    std::string Text;
    TZTFontSpec Font;
    bool Strike = false;
    bool Under = false;
    std::string Url;
    int32_t CharCount = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    bool ChipGap = false;
    bool ChipFilled = false;
    bool ChipRequired = false;
    bool Preedit = false; // text of the composition, never joined with document text
};
using TZTAtoms = std::vector<TZTAtom>;

// Clamps a 64-bit geometry value into the 32-bit fields of the layout records.
int32_t ZTClampCoord(int64_t AValue);
// The font role of a heading level.
TZTFontRole ZTHeadingRole(int32_t ALevel);

// The composition a line flow shows in one of its containers.
struct TZTPreeditSplice {
    const TZTPreedit* Preedit = nullptr; // null: none in this block
    int32_t Row = 0;                     // the container's table row and column
    int32_t Col = 0;
};

// Where a composition was spliced into a container's atoms: its character range
// while the lines are broken, taken out of the offsets afterwards.
struct TZTSplicedRange {
    int32_t At = 0;
    int32_t Count = 0;
};

// Lines [First, End) of a container.
struct TZTLineRange {
    int32_t First = 0;
    int32_t End = 0;
};

// The lines of C that hold some of the characters ARange (none when its Count is 0).
TZTLineRange ZTLinesHolding(const TZTContainer& C, TZTSplicedRange ARange);

// The containers of the layout being replaced whose lines a flow may take over where
// its content is unchanged: the flow's content begins as Head's did and ends as Tail's
// did (both the same container when one block was edited). The flow moves what it
// takes out of them.
struct TZTFlowDonors {
    TZTContainer* Head = nullptr;
    TZTContainer* Tail = nullptr;
    // One container lent to two blocks (a block split in two): the first block takes its
    // text store and keeps it whole, the last copies the text of the lines it takes.
    bool Shared = false;
};

// What a flow breaks into lines: runs, or code text.
struct TZTFlowContent {
    const TZTRunList* Runs = nullptr;
    std::string_view Code;
    bool IsCode = false;
};

class TZTLineFlow {
public:
    TZTLineFlow(const TZTMetrics& AMetrics, const TZTLayoutParams& AParams,
                TZTPreeditSplice ASplice = {}, TZTFlowDonors ADonors = {})
        : FMetrics(AMetrics), FParams(AParams), FSplice(ASplice), FDonors(ADonors) {}

    // Content to lines: runs, or code text when AIsCode.
    void FillContainer(TZTContainer& C, const TZTRunList* ARuns, std::string_view ACode,
                       bool AIsCode, int32_t AWidth, TZTFontRole ARole, bool ABold,
                       TZTAlign AAlign) const;
    // Widest line and widest unbreakable atom of runs laid out without a width limit.
    void MeasureRuns(const TZTRunList& ARuns, TZTFontRole ARole, bool ABold, int64_t& ANatural,
                     int64_t& AMin) const;

private:
    void MakeAtoms(const TZTRunList* ARuns, std::string_view ACode, bool AIsCode, TZTFontRole ARole,
                   bool ABold, int32_t AMaxImageWidth, TZTAtoms& AAtoms) const;
    // The atoms of one run, whose text is AText (all of the run's text or a piece of it).
    void AddRunAtoms(const TZTRun& ARun, std::string_view AText, TZTFontRole ARole, bool ABold,
                     int32_t AMaxImageWidth, TZTAtoms& AAtoms) const;
    void AddText(std::string_view AText, const TZTFontSpec& AFont, const TZTFontSpec& ABaseFont,
                 bool AStrike, bool AUnder, std::string_view AUrl, TZTAtoms& AAtoms) const;
    TZTAtom ImageAtom(const TZTRun& ARun, const TZTFontSpec& ABaseFont, int32_t AMaxWidth) const;
    TZTAtom ChipAtom(const TZTRun& ARun, const TZTFontSpec& ABaseFont) const;
    int32_t ScaleImage(int64_t AValue) const;

    // AStop, asked with the end offset of each line whose break no later atom can change,
    // ends the flow early by returning true.
    void FlowAtoms(TZTContainer& C, TZTAtoms& AAtoms, int32_t AWidth, TZTFontRole ARole,
                   TZTAlign AAlign, const std::function<bool(int32_t)>& AStop = {}) const;
    void FinishLine(TZTContainer& C, const TZTAtoms& AAtoms, size_t AFrom, size_t ATo, bool AHard,
                    bool ASoft, int32_t AWidth, TZTFontRole ARole, TZTAlign AAlign) const;
    void AddLineEnd(TZTContainer& C, const TZTAtoms& AAtoms, size_t AHangStart, size_t AVisibleEnd,
                    bool AHard, int32_t ALineWidth, int32_t& AOffset) const;
    void AlignAndMeasure(TZTContainer& C, int32_t AFirst, int64_t AAlign, TZTFontRole ARole,
                         int64_t& AAscent, int64_t& ADescent) const;
    void AddFragments(TZTContainer& C, const TZTAtoms& AAtoms, size_t AFrom, size_t ATo,
                      int32_t& AOffset) const;
    void PlaceFragments(TZTContainer& C, int32_t AFirst, int32_t ATabW, int64_t& AX) const;
    // Where a word too wide for a line is cut: at least one character, never inside
    // an emoji cluster; 0 when it cannot be cut.
    int32_t SplitPoint(const TZTAtom& AAtom, int64_t AAvailable) const;
    int32_t FitChars(const TZTAtom& AAtom, int64_t AAvailable) const;
    void SplitAtom(TZTAtoms& AAtoms, size_t AIndex, int32_t AK) const;
    int32_t TabWidth(const TZTFontSpec& AFont) const;

    // Re-breaking a long flow around its change (ztlayout_reflow.cpp).
    friend class TZTReflow;
    bool ShowsPreedit(const TZTContainer& C) const;
    // The characters of the atoms (composed text counted) that a line showing the
    // composition holds some of, from ASpliced, what SplicePreedit gave for atoms starting
    // at AAtomsAt; Count 0 when the container shows none.
    TZTSplicedRange ShownComposition(const TZTContainer& C, TZTSplicedRange ASpliced,
                                     int64_t AAtomsAt) const;
    uint64_t FlowSeed(const TZTFlowContent& AContent, int32_t AWidth, TZTFontRole ARole, bool ABold,
                      TZTAlign AAlign) const;
    // Takes the donors' lines where the content is unchanged and breaks the rest; false
    // when they cannot help.
    bool Reflow(TZTContainer& C, const TZTFlowContent& AContent, uint64_t ASeed, int32_t AWidth,
                TZTFontRole ARole, bool ABold, TZTAlign AAlign) const;
    // Keys for the lines of a long flow, so that a later change can re-break it in part;
    // the lines AShown that show the composition get a key that matches no content.
    void KeyLines(TZTContainer& C, const TZTFlowContent& AContent, uint64_t ASeed,
                  TZTLineRange AShown) const;

    // The composition into a container's atoms (ztlayout_preedit.cpp), which start at
    // character AAtomsAt of the container's content; the range is counted in the atoms.
    TZTSplicedRange SplicePreedit(const TZTContainer& C, TZTAtoms& AAtoms,
                                  const TZTFontSpec& ABaseFont, int64_t AAtomsAt = 0) const;
    void SpliceIntoChip(TZTAtom& AChip, const TZTPreedit& APreedit) const;
    static void UnsplicePreedit(TZTContainer& C, TZTSplicedRange ARange);

    const TZTMetrics& FMetrics;
    const TZTLayoutParams& FParams;
    TZTPreeditSplice FSplice;
    TZTFlowDonors FDonors;
};
