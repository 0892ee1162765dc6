// The toolbar following the editor (enabled and pressed buttons, the list's format,
// the zoom hints) and what a click on a button or the list does.
#include <QComboBox>
#include <QToolButton>

#include "control/ztedit.h"
#include "toolbar/qt/zttoolbar.h"

namespace {

// What UpdateState decides from the editor once, for all buttons.
struct TEditorState {
    bool HasEd = false, Act = false, CanFile = false, CanEdit = false, InForm = false;
    bool CanBlock = false, Sel = false, HasGaps = false, CanAlign = false, InTable = false;
    TZTBlockFormat Fmt = bfParagraph;
    TZTAlign Al = maNone;
    int Zoom = 100;
};

TEditorState StateOf(TZTEdit* E) {
    TEditorState S;
    if (!E) return S;
    S.HasEd = true;
    S.Act = E->isEnabled();
    S.CanFile = S.Act && !E->ReadOnly();
    S.CanEdit = S.CanFile && !E->FormMode();
    S.InForm = S.CanFile && E->FormMode();
    S.CanBlock = S.CanEdit && E->CanFormatBlock();
    S.Sel = E->HasSelection();
    S.HasGaps = E->GapCount() > 0;
    S.Fmt = E->CurrentBlockFormat();
    S.CanAlign = S.CanEdit && E->CanAlignBlock();
    S.InTable = S.CanEdit && E->CaretInTable();
    S.Al = S.CanAlign ? E->CurrentBlockAlign() : maNone;
    S.Zoom = E->ZoomPercent();
    return S;
}

constexpr TZTInlineStyle CStyles[] = {misBold, misItalic, misStrike, misUnderline, misCode};

} // namespace

void TZTToolbar::UpdateState() {
    if (!FCombo || FUpdating) return;
    FUpdating = true;
    TZTEdit* E = FEditor;
    const TEditorState S = StateOf(E);
    auto Set = [this](TZTToolbarButton AButton, bool AEnabled, bool APressed = false) {
        FSpeed[AButton]->setEnabled(AEnabled);
        if (FSpeed[AButton]->isCheckable()) FSpeed[AButton]->setChecked(APressed);
    };
    Set(tbNew, S.CanFile);
    Set(tbOpen, S.CanFile);
    for (TZTToolbarButton B : {tbSave, tbExportMarkdown, tbExportHtml, tbExportText})
        Set(B, S.HasEd);
    Set(tbCut, S.CanEdit && S.Sel);
    Set(tbCopy, S.Act && S.Sel);
    Set(tbPaste, S.CanEdit);
    Set(tbPasteText, S.CanEdit);
    Set(tbUndo, S.CanEdit && E->CanUndo());
    Set(tbRedo, S.CanEdit && E->CanRedo());
    for (int I = 0; I < 5; ++I)
        Set(TZTToolbarButton(tbBold + I), S.CanEdit, S.CanEdit && E->HasStyle(CStyles[I]));
    Set(tbLink, S.CanEdit, S.CanEdit && !E->CurrentLinkUrl().empty());
    Set(tbParagraph, S.CanBlock, S.CanBlock && S.Fmt == bfParagraph);
    const TZTBlockFormat Formats[] = {bfHeading1, bfHeading2,   bfHeading3,  bfQuote,
                                      bfCode,     bfBulletList, bfNumberList};
    const TZTToolbarButton FormatButtons[] = {tbHeading1,  tbHeading2,   tbHeading3,  tbQuote,
                                              tbCodeBlock, tbBulletList, tbNumberList};
    for (int I = 0; I < 7; ++I)
        Set(FormatButtons[I], S.CanBlock, S.CanBlock && S.Fmt == Formats[I]);
    Set(tbAlignLeft, S.CanAlign, S.CanAlign && S.Al == maNone);
    Set(tbAlignCenter, S.CanAlign, S.CanAlign && S.Al == maCenter);
    Set(tbAlignRight, S.CanAlign, S.CanAlign && S.Al == maRight);
    for (TZTToolbarButton B : {tbInsertFile, tbImage, tbTable, tbEmoji}) Set(B, S.CanEdit);
    for (TZTToolbarButton B : {tbRowInsert, tbRowDelete, tbColInsert, tbColDelete})
        Set(B, S.InTable);
    Set(tbSnippets, S.CanEdit && (E->Snippets() || E->CommandList()));
    Set(tbZoomIn, S.HasEd && S.Zoom < 400);
    Set(tbZoomOut, S.HasEd && S.Zoom > 50);
    Set(tbDarkMode, S.HasEd, S.HasEd && E->ColorScheme() == mcsDark);
    Set(tbReadOnly, S.HasEd, S.HasEd && E->ReadOnly());
    Set(tbFormMode, S.HasEd, S.HasEd && E->FormMode());
    for (TZTToolbarButton B :
         {tbFieldDate, tbFieldTime, tbFieldUser, tbFieldCustom, tbGap, tbFreezeFields})
        Set(B, S.CanEdit);
    for (TZTToolbarButton B : {tbGapClear, tbGapsClearAll, tbGapPrev, tbGapNext, tbGapCheck})
        Set(B, S.InForm && S.HasGaps);
    FCombo->setEnabled(S.CanBlock);
    FCombo->setCurrentIndex(S.Fmt);
    UpdateZoomHints(S.Zoom);
    FUpdating = false;
}

void TZTToolbar::UpdateZoomHints(int AZoom) {
    for (TZTToolbarButton B : {tbZoomIn, tbZoomOut})
        FSpeed[B]->setToolTip(QString::fromStdString(ZTToolbarButtonHint(B)) +
                              QStringLiteral(", jetzt %1 %").arg(AZoom));
}

void TZTToolbar::SpeedClick(TZTToolbarButton AButton) {
    if (FUpdating) return;
    Click(AButton);
}

void TZTToolbar::Click(TZTToolbarButton AButton) {
    bool Handled = false;
    if (OnButtonClick) OnButtonClick(*this, AButton, Handled);
    TZTEdit* E = FEditor;
    if (!Handled && E) {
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
        case tbCut:
            E->CutToClipboard();
            break;
        case tbCopy:
            E->CopyToClipboard();
            break;
        case tbPaste:
            E->PasteFromClipboard();
            break;
        case tbPasteText:
            E->PasteAsPlainText();
            break;
        case tbUndo:
            E->Undo();
            break;
        case tbRedo:
            E->Redo();
            break;
        case tbBold:
        case tbItalic:
        case tbStrike:
        case tbUnderline:
        case tbCode:
            E->ToggleStyle(CStyles[AButton - tbBold]);
            break;
        case tbLink:
            E->ExecLink();
            break;
        case tbBlockFormat:
            break;
        case tbParagraph:
            E->SetBlockFormat(bfParagraph);
            break;
        case tbHeading1:
            E->ToggleBlockFormat(bfHeading1);
            break;
        case tbHeading2:
            E->ToggleBlockFormat(bfHeading2);
            break;
        case tbHeading3:
            E->ToggleBlockFormat(bfHeading3);
            break;
        case tbQuote:
            E->ToggleBlockFormat(bfQuote);
            break;
        case tbCodeBlock:
            E->ToggleBlockFormat(bfCode);
            break;
        case tbBulletList:
            E->ToggleBlockFormat(bfBulletList);
            break;
        case tbNumberList:
            E->ToggleBlockFormat(bfNumberList);
            break;
        case tbAlignLeft:
            E->SetBlockAlign(maNone);
            break;
        case tbAlignCenter:
            E->ToggleBlockAlign(maCenter);
            break;
        case tbAlignRight:
            E->ToggleBlockAlign(maRight);
            break;
        case tbImage:
            E->ExecImage();
            break;
        case tbTable:
            E->ExecTable();
            break;
        case tbRowInsert:
            E->InsertTableRow(true);
            break;
        case tbRowDelete:
            E->DeleteTableRow();
            break;
        case tbColInsert:
            E->InsertTableColumn(true);
            break;
        case tbColDelete:
            E->DeleteTableColumn();
            break;
        case tbEmoji:
            E->ShowEmojiPicker();
            break;
        case tbSnippets:
            E->ShowSnippetList();
            break;
        case tbZoomIn:
            E->ZoomIn();
            break;
        case tbZoomOut:
            E->ZoomOut();
            break;
        case tbDarkMode:
            E->SetColorScheme(E->ColorScheme() == mcsDark ? mcsLight : mcsDark);
            break;
        case tbReadOnly:
            E->SetReadOnly(!E->ReadOnly());
            break;
        case tbFormMode:
            E->SetFormMode(!E->FormMode());
            break;
        case tbFieldDate:
            E->InsertField("datum");
            break;
        case tbFieldTime:
            E->InsertField("uhrzeit");
            break;
        case tbFieldUser:
            E->InsertField("benutzer");
            break;
        case tbFieldCustom:
            E->ExecField();
            break;
        case tbGap:
            E->ExecGap();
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
        }
    }
    // The emoji and snippet panels keep the focus they took.
    if (AButton != tbEmoji && AButton != tbSnippets) FocusEditor();
    UpdateState();
}

void TZTToolbar::ComboChange(int AIndex) {
    if (FUpdating) return;
    bool Handled = false;
    if (OnButtonClick) OnButtonClick(*this, tbBlockFormat, Handled);
    if (!Handled && FEditor && AIndex >= 0) FEditor->SetBlockFormat(TZTBlockFormat(AIndex));
    FocusEditor();
    UpdateState();
}
