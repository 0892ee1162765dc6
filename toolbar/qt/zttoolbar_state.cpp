// The toolbar following the editor (enabled and pressed buttons, the list's format,
// the zoom hints) and what a click on a button or the list does.
#include <QComboBox>
#include <QToolButton>

#include "control/ztcommands.h"
#include "control/ztedit.h"
#include "toolbar/qt/zttoolbar.h"
#include "toolbar/qt/zttoolbar_commands.h"

namespace {

// What UpdateState decides from the editor once, for the toolbar's own buttons.
struct TEditorState {
    // HasEd means an editor is attached and Act that it is enabled. CanFile adds that it is
    // writable, CanEdit that it is also not in form mode, and InForm that it is writable and in
    // form mode. Each flag builds on the one before, so a disabled or read-only editor clears all
    // of them.
    bool HasEd = false, Act = false, CanFile = false, CanEdit = false, InForm = false;
    bool CanBlock = false, HasGaps = false, GapEditing = false;
    // These defaults stand when no editor is attached: the list shows the paragraph format and the
    // zoom hints show 100 %.
    TZTBlockFormat Fmt = bfParagraph;
    int Zoom = 100;
};

// With a null editor the state keeps every flag false, so UpdateState disables all buttons except
// those it only checks for an editor. HasGaps, Fmt and Zoom are read even from a disabled editor.
TEditorState StateOf(TZTEdit* E) {
    TEditorState S;
    if (!E) return S;
    S.HasEd = true;
    S.Act = E->isEnabled();
    S.CanFile = S.Act && !E->ReadOnly();
    S.CanEdit = S.CanFile && !E->FormMode();
    S.InForm = S.CanFile && E->FormMode();
    S.CanBlock = S.CanEdit && E->CanFormatBlock();
    S.HasGaps = E->GapCount() > 0;
    S.GapEditing = S.Act && E->GapEditing();
    S.Fmt = E->CurrentBlockFormat();
    S.Zoom = E->ZoomPercent();
    return S;
}

} // namespace

// While FUpdating is set, SpeedClick and ComboChange return at once, so the enabling, checking and
// list changes made below never run a command.
void TZTToolbar::UpdateState() {
    // This returns early until the block-format list exists.
    if (!FCombo || FUpdating) return;
    FUpdating = true;
    TZTEdit* E = FEditor;
    const TEditorState S = StateOf(E);
    // The pressed state is only written to checkable buttons. APressed defaults to false for plain
    // buttons.
    auto Set = [this](TZTToolbarButton AButton, bool AEnabled, bool APressed = false) {
        FSpeed[AButton]->setEnabled(AEnabled);
        if (FSpeed[AButton]->isCheckable()) FSpeed[AButton]->setChecked(APressed);
    };
    // In this first pass every button with a command-table entry takes its enabled and pressed
    // state from the command. The `&&` stops at a false S.Act, so `*E` is never evaluated without
    // an editor. The explicit calls that follow override this for the buttons they name.
    for (int I = 0; I < ZT_TOOLBAR_BUTTON_COUNT; ++I) {
        const TZTToolbarButton B = TZTToolbarButton(I);
        if (const TZTCommand* C = ZTToolbarCommand(B))
            Set(B, S.Act && ZTCommandEnabled(*C, *E), S.Act && ZTCommandChecked(*C, *E));
    }
    Set(tbNew, S.CanFile);
    Set(tbOpen, S.CanFile);
    // Save and the exports only need an editor, so they stay enabled for a read-only or disabled
    // one.
    for (TZTToolbarButton B : {tbSave, tbExportMarkdown, tbExportHtml, tbExportText})
        Set(B, S.HasEd);
    // Inside an edited gap the clipboard works on its value, in form mode too.
    Set(tbPaste, S.CanEdit || S.GapEditing);
    Set(tbPasteText, S.CanEdit || S.GapEditing);
    Set(tbInsertFile, S.CanEdit);
    // Zoom is limited to 50–400 %: at 400 zoom-in is disabled, and at 50 zoom-out is disabled.
    Set(tbZoomIn, S.HasEd && S.Zoom < 400);
    Set(tbZoomOut, S.HasEd && S.Zoom > 50);
    // HasEd is tested before `E->` so no null editor is dereferenced.
    Set(tbDarkMode, S.HasEd, S.HasEd && E->ColorScheme() == mcsDark);
    Set(tbReadOnly, S.HasEd, S.HasEd && E->ReadOnly());
    Set(tbFormMode, S.HasEd, S.HasEd && E->FormMode());
    Set(tbFreezeFields, S.CanEdit);
    // Clearing, stepping through and checking gaps need form mode and at least one gap.
    for (TZTToolbarButton B : {tbGapClear, tbGapsClearAll, tbGapPrev, tbGapNext, tbGapCheck})
        Set(B, S.InForm && S.HasGaps);
    FCombo->setEnabled(S.CanBlock);
    // The format's enumeration value is used as the list row.
    FCombo->setCurrentIndex(S.Fmt);
    UpdateZoomHints(S.Zoom);
    FUpdating = false;
}

// Each hint gets the current zoom appended. At 125 the zoom-in tooltip becomes its hint followed
// by ", jetzt 125 %".
void TZTToolbar::UpdateZoomHints(int AZoom) {
    for (TZTToolbarButton B : {tbZoomIn, tbZoomOut})
        FSpeed[B]->setToolTip(QString::fromStdString(ZTToolbarButtonHint(B)) +
                              QStringLiteral(", jetzt %1 %").arg(AZoom));
}

void TZTToolbar::SpeedClick(TZTToolbarButton AButton) {
    if (FUpdating) return;
    Click(AButton);
}

// OnButtonClick runs first and can take over by setting Handled. Otherwise the button's
// command-table entry runs, if it has one, followed by the switch for the buttons handled here.
// Focus and the state refresh happen either way.
void TZTToolbar::Click(TZTToolbarButton AButton) {
    bool Handled = false;
    if (OnButtonClick) OnButtonClick(*this, AButton, Handled);
    TZTEdit* E = FEditor;
    if (!Handled && E) {
        if (const TZTCommand* C = ZTToolbarCommand(AButton)) C->Run(*E);
        switch (AButton) {
        case tbNew:
            NewDocument(true);
            break;
        case tbOpen:
            ExecOpen();
            break;
        case tbSave:
            ExecSave();
            break;
        case tbExportMarkdown:
            ExecExportMarkdown();
            break;
        case tbExportHtml:
            ExecExportHtml();
            break;
        case tbExportText:
            ExecExportText();
            break;
        case tbInsertFile:
            ExecInsertFile();
            break;
        case tbPaste:
            E->PasteFromClipboard();
            break;
        case tbPasteText:
            E->PasteAsPlainText();
            break;
        case tbZoomIn:
            E->ZoomIn();
            break;
        case tbZoomOut:
            E->ZoomOut();
            break;
        case tbDarkMode:
            // Any scheme other than dark switches to dark.
            E->SetColorScheme(E->ColorScheme() == mcsDark ? mcsLight : mcsDark);
            break;
        case tbReadOnly:
            E->SetReadOnly(!E->ReadOnly());
            break;
        case tbFormMode:
            E->SetFormMode(!E->FormMode());
            break;
        case tbGapClear:
            E->ClearGap();
            break;
        case tbGapsClearAll:
            E->ClearGaps();
            break;
        case tbGapPrev:
            E->GapPrevious();
            break;
        case tbGapNext:
            E->GapNext();
            break;
        case tbGapCheck:
            ExecGapCheck(true);
            break;
        case tbFreezeFields:
            E->FreezeFields(false);
            break;
        default: // the command table's buttons, and the list
            break;
        }
    }
    // The emoji and snippet panels keep the focus they took.
    if (AButton != tbEmoji && AButton != tbSnippets) FocusEditor();
    // The refresh shows the outcome at once, for example a toggled read-only button.
    UpdateState();
}

// A list change reaches OnButtonClick as tbBlockFormat. A row of -1 (no selection) applies
// nothing, and any other row is cast to the block format.
void TZTToolbar::ComboChange(int AIndex) {
    if (FUpdating) return;
    bool Handled = false;
    if (OnButtonClick) OnButtonClick(*this, tbBlockFormat, Handled);
    if (!Handled && FEditor && AIndex >= 0) FEditor->SetBlockFormat(TZTBlockFormat(AIndex));
    FocusEditor();
    UpdateState();
}
