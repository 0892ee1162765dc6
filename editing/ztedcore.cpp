/*
 * Holds the core's construction, the restart after a new document, and the reset of a block's
 * fields on a change of kind.
 */
#include "editing/ztedcore.h"

#include <algorithm>

TZTEditCore::TZTEditCore(TZTDocument& ADoc) : FDoc(ADoc), FGapEditor(*this) {
    FCaret = SnapPos(ZTPos(0, 0, 0));
    FAnchor = FCaret;
}

TZTEditCore::~TZTEditCore() = default;

void TZTEditCore::SelectionChanged() {
    FGapEditor.Follow();
    if (OnSelectionChange) OnSelectionChange(*this);
}

void TZTEditCore::DocumentReplaced() {
    FGapEditor.Deactivate();
    ClearUndo();
    FNextNoCoalesce = false;
    FPendOn = false;
    FEmoOn = false;
    FGapBlocksValid = false;
    // SelectionChanged comes last, so the gap editor and listeners see the new caret.
    FCaret = SnapPos(ZTPos(0, 0, 0));
    FAnchor = FCaret;
    SelectionChanged();
}

void TZTEditCore::ChangeKind(TZTBlock& ABlock, TZTBlockKind AKind) {
    ABlock.Kind = AKind;
    // Headings keep a level of 1 to 6, list items keep theirs, every other kind gets 0.
    if (AKind == mbHeading)
        ABlock.Level = std::clamp(ABlock.Level, 1, 6);
    else if (AKind != mbListItem)
        ABlock.Level = 0;
    if (AKind != mbListItem) {
        ABlock.Ordered = false;
        ABlock.Number = 0;
    }
    if (AKind != mbQuote) ABlock.Joined = false;
    if (!ABlock.HasRuns()) ABlock.Runs.Clear();
    if (AKind != mbCodeBlock) {
        ABlock.Code.clear();
        ABlock.Lang.clear();
    }
    if (AKind != mbParagraph && AKind != mbHeading && AKind != mbQuote) ABlock.Align = maNone;
    if (AKind != mbTable) {
        ABlock.Rows.clear();
        ABlock.Aligns.clear();
    }
}
