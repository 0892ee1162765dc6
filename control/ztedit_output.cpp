// What the control hands out: filled Markdown, HTML, plain text, the form page, the
// selection as Markdown or HTML, and appended Markdown coming in.
#include <ctime>

#include "control/ztedit.h"
#include "export/ztfilleddoc.h"
#include "export/ztplaintext.h"
#include "export/zthtml.h"
#include "export/zthtmlform.h"
#include "model/ztparser.h"
#include "model/ztwriter.h"

TZTFieldResolver TZTEdit::FieldResolver() {
    return [this](const std::string& AName, std::string& AValue) {
        return ResolveField(AName, AValue);
    };
}

std::string TZTEdit::AsFilledMarkdown() {
    return ZTWriteMarkdown(*ZTFilledDocument(FDoc, FieldResolver()));
}

std::string TZTEdit::AsHtml() {
    return ZTToHtml(*ZTFilledDocument(FDoc, FieldResolver()));
}

std::string TZTEdit::AsHtmlPage(const std::string& ATitle) {
    return ZTHtmlPage(AsHtml(), ATitle, ZT_HTML_PAGE_CSS);
}

std::string TZTEdit::AsPlainText() {
    return ZTToPlainText(*ZTFilledDocument(FDoc, FieldResolver()));
}

std::string TZTEdit::AsHtmlFormPage(const std::string& ATitle, bool ASubmit) {
    TZTHtmlFormOptions Options = ZTHtmlFormDefaultOptions();
    if (ASubmit) Options.ActionUrl = FFormActionUrl;
    if (!FFormSubmitCaption.empty()) Options.SubmitCaption = FFormSubmitCaption;
    Options.PrintCaption = "Drucken";
    Options.OnResolveField = FieldResolver();
    return ZTHtmlFormPage(FDoc, Options, ATitle);
}

std::string TZTEdit::SelectedMarkdown() const {
    TZTDocument Fragment;
    if (!FCore->CopySelectionTo(Fragment)) return {};
    return ZTWriteMarkdown(Fragment);
}

std::string TZTEdit::SelectedHtml() const {
    TZTDocument Fragment;
    if (!FCore->CopySelectionTo(Fragment)) return {};
    return ZTFragmentHtml(Fragment);
}

bool TZTEdit::SelectedImageSize(int32_t& AWidth, int32_t& AHeight) const {
    TZTPos P;
    const TZTRun* Image = FCore->SelectedImage(P);
    AWidth = Image ? Image->Width : 0;
    AHeight = Image ? Image->Height : 0;
    return Image != nullptr;
}

bool TZTEdit::AppendMarkdown(const std::string& AMarkdown, bool AFollow) {
    TZTDocument Fragment;
    ZTParseMarkdown(AMarkdown, Fragment, FCore->ReadOptions());
    if (Fragment.Count() == 0) return false;
    // The transaction covers only the last block: the selection stands there while
    // it opens and comes back before it closes.
    TZTPos Anchor = FCore->Anchor();
    TZTPos Caret = FCore->Caret();
    const int32_t End = FDoc.Count();
    if (End > 0) FCore->SetCaret(FCore->LastTextPos(), false);
    FCore->BeginTx(ukOther, 0);
    // The caret may not reach the last block (a rule holds no text position).
    if (End > 0) FCore->TxCover(End - 1, End - 1);
    for (int32_t I = 0; I < Fragment.Count(); ++I)
        FDoc.InsertBlockObject(End + I, Fragment.Blocks(I).Clone());
    FCore->RenumberTx();
    if (End == 0) Anchor = Caret = FCore->FirstTextPos();
    FCore->SetCaret(Anchor, false);
    FCore->SetCaret(Caret, true);
    FCore->EndTx(true);
    // The caret stays where the user left it; the view follows the end only when asked.
    if (AFollow) FFollowEnd = true;
    EnsureLayout();
    ReportChange();
    return true;
}
