// Undo, selection and the formatting and insertion commands a host or toolbar calls.
#include "control/ztedit.h"

#include <exception>

#include "export/zttextfile.h"
#include "render/qt/ztcanvasmetrics.h"
#include "render/ztemoji.h"

// Shared path for core edits: refused while Locked, and AfterOperation runs even when the
// operation reports false. ANotify chooses whether state listeners are told; the size, field, gap,
// Markdown and emoji inserts pass false.
template <class TOperation> bool TZTEdit::RunEdit(TOperation AOperation, bool ANotify) {
    if (Locked()) return false;
    const bool Result = AOperation();
    AfterOperation();
    if (ANotify) NotifyStateListeners();
    return Result;
}

// Undo and Redo check only FReadOnly and bypass RunEdit, so state listeners are not notified here.
bool TZTEdit::Undo() {
    if (FReadOnly) return false;
    const bool Result = FCore->Undo();
    // Puts the gap editor's caret at the end after the core has restored a state.
    FCore->GapEditor().CaretToEnd();
    AfterOperation();
    return Result;
}

bool TZTEdit::Redo() {
    if (FReadOnly) return false;
    const bool Result = FCore->Redo();
    FCore->GapEditor().CaretToEnd();
    AfterOperation();
    return Result;
}

void TZTEdit::SelectAll() {
    // Selects within the gap value being edited when one is active, else the whole document.
    if (GapEditing())
        FCore->GapEditor().SelectAll();
    else
        FCore->SelectAll();
    AfterOperation();
}

bool TZTEdit::ToggleStyle(TZTInlineStyle AStyle) {
    return RunEdit([&] { return FCore->ToggleStyle(AStyle); }, true);
}

bool TZTEdit::SetBlockFormat(TZTBlockFormat AFormat) {
    return RunEdit([&] { return FCore->SetBlockFormat(AFormat); }, true);
}

bool TZTEdit::ToggleBlockFormat(TZTBlockFormat AFormat) {
    return RunEdit([&] { return FCore->ToggleBlockFormat(AFormat); }, true);
}

bool TZTEdit::InsertTableRow(bool ABelow) {
    return RunEdit([&] { return FCore->InsertTableRow(ABelow); }, true);
}

bool TZTEdit::DeleteTableRow() {
    return RunEdit([&] { return FCore->DeleteTableRow(); }, true);
}

bool TZTEdit::InsertTableColumn(bool ARight) {
    return RunEdit([&] { return FCore->InsertTableColumn(ARight); }, true);
}

bool TZTEdit::DeleteTableColumn() {
    return RunEdit([&] { return FCore->DeleteTableColumn(); }, true);
}

bool TZTEdit::SetColumnAlign(TZTAlign AAlign) {
    return RunEdit([&] { return FCore->SetTableColumnAlign(AAlign); }, true);
}

bool TZTEdit::SetBlockAlign(TZTAlign AAlign) {
    return RunEdit([&] { return FCore->SetBlockAlign(AAlign); }, true);
}

bool TZTEdit::ToggleBlockAlign(TZTAlign AAlign) {
    // Pressing Ctrl+M twice returns the paragraph to its default alignment.
    if ((AAlign == maCenter || AAlign == maRight) && AAlign == CurrentBlockAlign()) AAlign = maNone;
    return SetBlockAlign(AAlign);
}

bool TZTEdit::SetLink(const std::string& AUrl) {
    return RunEdit([&] { return FCore->SetLink(AUrl); }, true);
}

bool TZTEdit::InsertLink(const std::string& AUrl, const std::string& AText) {
    return RunEdit([&] { return FCore->InsertLink(AUrl, AText); }, true);
}

bool TZTEdit::InsertImage(const std::string& AUrl, const std::string& AAlt) {
    return RunEdit([&] { return FCore->InsertImage(AUrl, AAlt); }, true);
}

bool TZTEdit::InsertTable(int32_t ARows, int32_t ACols) {
    return RunEdit([&] { return FCore->InsertTable(ARows, ACols); }, true);
}

bool TZTEdit::SetImageSize(int32_t AWidth, int32_t AHeight) {
    return RunEdit([&] { return FCore->SetImageSize(AWidth, AHeight); }, false);
}

bool TZTEdit::InsertField(const std::string& AName) {
    // The active gap edit ends first, so the insertion happens in the document, not in a gap's
    // value.
    DeactivateGap();
    return RunEdit([&] { return FCore->InsertField(AName); }, false);
}

bool TZTEdit::InsertGap(const std::string& AName, bool ARequired, const std::string& AValue) {
    DeactivateGap();
    return RunEdit([&] { return FCore->InsertGap(AName, ARequired, AValue); }, false);
}

bool TZTEdit::InsertMarkdown(const std::string& AMarkdown) {
    // An empty text is refused before RunEdit, so no refresh runs.
    if (AMarkdown.empty()) return false;
    return RunEdit([&] { return FCore->InsertMarkdown(AMarkdown); }, false);
}

bool TZTEdit::InsertMarkdownFile(const std::string& AFileName) {
    // Checked before the file is read, so nothing is loaded while editing is blocked. Any
    // std::exception from loading gives false.
    if (Locked()) return false;
    std::string Text;
    try {
        Text = ZTLoadTextFile(AFileName);
    } catch (const std::exception&) {
        return false;
    }
    return InsertMarkdown(Text);
}

bool TZTEdit::InsertEmoji(const std::string& AEmoji) {
    if (AEmoji.empty()) return false;
    return RunEdit([&] { return FCore->InsertEmoji(AEmoji); }, false);
}

bool TZTEdit::FreezeFields(bool AIncludeGaps) {
    DeactivateGap();
    // The core gets field values through ResolveField on this editor; AIncludeGaps is passed on
    // unchanged.
    const TZTFieldResolver Resolver = [this](const std::string& AName, std::string& AValue) {
        return ResolveField(AName, AValue);
    };
    return RunEdit([&] { return FCore->FreezeFields(Resolver, AIncludeGaps); }, false);
}

bool TZTEdit::InsertEmojiByName(const std::string& AName) {
    // When the shortcode lookup yields an empty string, InsertEmoji returns false.
    return InsertEmoji(ZTFindEmojiByShortcode(AName));
}

std::string TZTEdit::ExpandSnippet(const std::string& AKuerzel) {
    // With no snippet store or an unknown Kuerzel the result is empty, which makes InsertSnippet
    // return false through InsertMarkdown.
    const TZTSnippetItem* Item = FSnippets ? FSnippets->Find(AKuerzel) : nullptr;
    if (!Item) return {};
    const std::string Text =
        FSnippets->ExpandAt(Item->Markdown(), FSnippets->Now(), OnExpandPlaceholder, this);
    return ZTSnippetHardBreaks(Text);
}

bool TZTEdit::InsertSnippet(const std::string& AKuerzel) {
    if (Locked()) return false;
    return InsertMarkdown(ExpandSnippet(AKuerzel));
}

void TZTEdit::RefreshFields() {
    // Cached metrics are dropped and the anchor is remembered before the layout is invalidated.
    FMetrics->Reset();
    RememberAnchor();
    InvalidateLayout();
}

// ---- Gaps ----

std::string TZTEdit::GetGapValue(const std::string& AName) const {
    TZTPos P;
    // Scans all gaps and returns the first one whose name matches. A missing gap and an empty
    // value both give an empty string.
    for (int32_t I = 0; I < FCore->GapCount(); ++I) {
        const TZTRun* Gap = FCore->GapAt(I, P);
        if (Gap && Gap->Text == AName) return std::string(Gap->Value);
    }
    return {};
}

bool TZTEdit::SetGapValue(const std::string& AName, const std::string& AValue) {
    if (FReadOnly) return false;
    // Recorded under the gap undo kind; read-only refuses, Locked is not checked.
    const bool Result = FCore->ChangeGaps(AName, AValue, ukGap);
    AfterOperation();
    return Result;
}

bool TZTEdit::ClearGaps() {
    if (FReadOnly) return false;
    const bool Result = FCore->ClearGaps();
    AfterOperation();
    return Result;
}

bool TZTEdit::ClearGap() {
    if (FReadOnly) return false;
    // The gap being edited, else a gap selected as one object, else the gap at the caret.
    TZTGapEditor& Editor = FCore->GapEditor();
    TZTPos Target = FCore->Caret();
    if (Editor.Active())
        Target = Editor.Pos();
    else
        SelectedGapPos(Target);
    // Only a gap chip can be cleared; any other chip, or none, gives false with no refresh.
    const TZTRun* Gap = FCore->ChipRunAt(Target);
    if (!Gap || Gap->Kind != mrGap) return false;
    const bool Result = FCore->SetGapValue(Target, "");
    Editor.Move(0, false);
    AfterOperation();
    return Result;
}
