// The toolbar's file commands: new, open, insert, save, save as, the exports and the
// form check, with their German dialogs, and the changed state that guards against
// discarding unsaved text. The plain functions report failure by their result only;
// the Exec… commands, which a person started, say what went wrong.
#include <filesystem>
#include <vector>

#include "control/ztdialogs.h"
#include "control/ztedit.h"
#include "export/zttextencoding.h"
#include "export/zttextfile.h"
#include "model/ztwriter.h"
#include "toolbar/qt/zttoolbar.h"

namespace {

namespace fs = std::filesystem;

// Files opened or inserted here may come from any editor, so they are read also with
// what Markdown written elsewhere uses; the host's own setting comes back afterwards.
class TForeignReading {
public:
    // Saves the editor's foreign-Markdown setting and switches it on. The destructor restores it,
    // even when an exception leaves the scope.
    explicit TForeignReading(TZTEdit& AEditor) : FEditor(AEditor), FWas(AEditor.ForeignMarkdown()) {
        FEditor.SetForeignMarkdown(true);
    }
    ~TForeignReading() { FEditor.SetForeignMarkdown(FWas); }
    // Without copies the setting is restored exactly once.
    TForeignReading(const TForeignReading&) = delete;
    TForeignReading& operator=(const TForeignReading&) = delete;

private:
    TZTEdit& FEditor;
    bool FWas;
};

// "Text (*.a;*.b)|*.a;*.b|Alle|*.*" -> "Text (*.a *.b);;Alle (*)": the toolkit's filter
// form for the dialog service.
std::string QtFilter(const std::string& AFilter) {
    std::vector<std::string> Parts;
    size_t Start = 0;
    // The <= test also yields the empty part after a final '|'; an empty filter gives one empty
    // part, no pairs and an empty result.
    while (Start <= AFilter.size()) {
        size_t End = AFilter.find('|', Start);
        if (End == std::string::npos) End = AFilter.size();
        Parts.push_back(AFilter.substr(Start, End - Start));
        Start = End + 1;
    }
    std::string R;
    // Parts pair up as description and patterns; an odd part left over is dropped.
    for (size_t I = 0; I + 1 < Parts.size(); I += 2) {
        std::string Text = Parts[I];
        // The description loses its own " (…)" text, because the pattern list is rebuilt from the
        // pattern part.
        if (const size_t Paren = Text.find(" ("); Paren != std::string::npos) Text.resize(Paren);
        std::string Patterns = Parts[I + 1];
        for (char& C : Patterns)
            if (C == ';') C = ' ';
        // Example: "Alle Dateien|*.*" becomes "Alle Dateien (*)".
        if (Patterns == "*.*") Patterns = "*";
        R += (R.empty() ? "" : ";;") + Text + " (" + Patterns + ")";
    }
    return R;
}

std::string FolderOf(const std::string& AFileName) {
    return fs::path(AFileName).parent_path().string();
}

std::string StemOf(const std::string& AFileName) {
    return fs::path(AFileName).stem().string();
}

std::string NameOf(const std::string& AFileName) {
    return fs::path(AFileName).filename().string();
}

std::string LowerExt(const std::string& AFileName) {
    std::string Ext = fs::path(AFileName).extension().string();
    // Only ASCII letters are lowered: ".HTML" becomes ".html".
    for (char& C : Ext)
        if (C >= 'A' && C <= 'Z') C = char(C - 'A' + 'a');
    return Ext;
}

bool FileExists(const std::string& AFileName) {
    std::error_code Error;
    // The error_code overload gives false instead of throwing for a missing or unreadable path;
    // folders also give false.
    return fs::is_regular_file(AFileName, Error);
}

} // namespace

// ---- Changed state ----

// The document written as Markdown, not the editor's Markdown property: that returns
// a loaded text as it was given (with its line ends), which undo never restores.
bool TZTToolbar::Modified() const {
    // With ConfirmDiscard off, or without an editor, the text never counts as changed, so
    // AskDiscard goes ahead without asking.
    return FConfirmDiscard && FEditor && ZTWriteMarkdown(FEditor->Document()) != FBaseline;
}

void TZTToolbar::ClearModified() {
    // Without an editor the baseline is empty.
    FBaseline = FEditor ? ZTWriteMarkdown(FEditor->Document()) : std::string();
}

bool TZTToolbar::AskDiscard() {
    // True means the caller may go on and drop the current text.
    if (!Modified()) return true;
    return ZTDialogs().AskYesNo(this, "Bestätigung",
                                "Der Text wurde geändert. Änderungen verwerfen?");
}

// ---- Files without dialogs ----

void TZTToolbar::NewDocument(bool AConfirm) {
    if (!FEditor || (AConfirm && !AskDiscard())) return;
    FEditor->Clear();
    // The undo history goes too, so undo cannot bring the old document back.
    FEditor->ClearUndo();
    FEditor->SetFileName({});
    FFileName.clear();
    // The empty document becomes the baseline.
    ClearModified();
    UpdateState();
}

TZTToolbar::TReadResult TZTToolbar::ReadDocumentFile(const std::string& AFileName,
                                                     std::string& AText) {
    // The callers check FEditor before calling, since the editor is dereferenced below. A missing
    // file fails before any read.
    if (!FileExists(AFileName)) return rrFailed;
    try {
        // Raw bytes are read when the editor keeps the source formatting; otherwise the text-file
        // loader is used.
        AText = FEditor->KeepSourceFormatting() ? ZTLoadFileBytes(AFileName)
                                                : ZTLoadTextFile(AFileName);
    } catch (const std::exception&) {
        return rrFailed;
    }
    const TZTTextCheck Check = ZTCheckUtf8Text(AText);
    if (Check.IsUtf8Text()) return rrRead;
    std::string Question = "Die Datei „" + NameOf(AFileName) + "“ ist keine UTF-8-Textdatei";
    // The count of NUL bytes is added to the question to warn that the file may not be text at
    // all.
    if (Check.NulBytes > 0)
        Question += " (sie enthält " + std::to_string(Check.NulBytes) +
                    " Nullbytes und ist vielleicht gar kein Text)";
    Question += ".\n\nSie kann als Windows-1252-Text gelesen werden; beim Speichern entsteht "
                "dann eine UTF-8-Datei, deren Bytes vom Original abweichen. Die Datei selbst "
                "bleibt unverändert, solange Sie nicht speichern.\n\nSo öffnen?";
    // A refusal gives rrDeclined, which the Exec commands do not report as an error.
    if (!ZTDialogs().AskYesNo(this, "Keine UTF-8-Datei", Question)) return rrDeclined;
    AText = ZTLegacyToUtf8(AText);
    return rrRead;
}

TZTToolbar::TReadResult TZTToolbar::OpenDocument(const std::string& AFileName) {
    if (!FEditor) return rrFailed;
    std::string Text;
    const TReadResult Result = ReadDocumentFile(AFileName, Text);
    if (Result != rrRead) return Result;
    {
        // The foreign reading applies only while SetMarkdown parses the text; the host's setting
        // is back before undo and file name are reset.
        const TForeignReading Foreign(*FEditor);
        FEditor->SetMarkdown(Text);
    }
    // The load itself cannot be undone back to the previous document.
    FEditor->ClearUndo();
    FEditor->SetFileName(AFileName);
    FFileName = AFileName;
    ClearModified();
    // Text recovered after a crash counts as changed: it is not in the file.
    FEditor->OfferRecovery();
    // OnFileOpened runs before UpdateState refreshes the buttons.
    if (OnFileOpened) OnFileOpened(*this, AFileName);
    UpdateState();
    return rrRead;
}

bool TZTToolbar::OpenFile(const std::string& AFileName) {
    return OpenDocument(AFileName) == rrRead;
}

bool TZTToolbar::SaveFile(const std::string& AFileName) {
    if (!FEditor) return false;
    try {
        // On failure FFileName and the baseline stay as they were.
        FEditor->SaveToFile(AFileName);
    } catch (const std::exception&) {
        return false;
    }
    FFileName = AFileName;
    // The saved text becomes the baseline, so Modified is false again.
    ClearModified();
    if (OnFileSaved) OnFileSaved(*this, AFileName);
    return true;
}

bool TZTToolbar::InsertFile(const std::string& AFileName) {
    if (!FEditor) return false;
    std::string Text;
    // Foreign reading stays on for the whole call, including any encoding question from
    // ReadDocumentFile.
    const TForeignReading Foreign(*FEditor);
    // InsertMarkdown runs only for rrRead, so a declined and a failed read both give false. The
    // file name and baseline stay, so the inserted text counts as a change.
    const bool Done = ReadDocumentFile(AFileName, Text) == rrRead && FEditor->InsertMarkdown(Text);
    UpdateState();
    return Done;
}

bool TZTToolbar::WriteExport(const std::string& AFileName,
                             const std::function<std::string()>& AText) {
    // AText is called only after this check, so the lambdas below may dereference FEditor.
    // Exceptions from building the text and from writing both give false.
    if (!FEditor) return false;
    try {
        ZTSaveTextFile(AFileName, AText());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TZTToolbar::SaveHtmlFile(const std::string& AFileName) {
    // The file's stem, without folder or extension, goes to the page builder.
    return WriteExport(AFileName, [&] { return FEditor->AsHtmlPage(StemOf(AFileName)); });
}

bool TZTToolbar::SavePdfFile(const std::string& AFileName, TZTPdfMode AMode) {
    if (!FEditor) return false;
    try {
        // The editor's own result is returned; exceptions are turned into false.
        return FEditor->SaveToPdf(AFileName, AMode);
    } catch (const std::exception&) {
        return false;
    }
}

bool TZTToolbar::SaveHtmlFormFile(const std::string& AFileName, bool ASubmit) {
    return WriteExport(AFileName,
                       [&] { return FEditor->AsHtmlFormPage(StemOf(AFileName), ASubmit); });
}

bool TZTToolbar::SaveFilledMarkdownFile(const std::string& AFileName) {
    return WriteExport(AFileName, [&] { return FEditor->AsFilledMarkdown(); });
}

bool TZTToolbar::SaveTextFile(const std::string& AFileName) {
    return WriteExport(AFileName, [&] { return FEditor->AsPlainText(); });
}

// ---- With dialogs ----

bool TZTToolbar::Reported(bool AOk, const std::string& AFileName, const char* AVerb) {
    // Example: "Die Datei „brief.md“ konnte nicht gespeichert werden." The result is passed
    // through so callers can return it directly.
    if (!AOk)
        ZTDialogs().ShowError(this,
                              "Die Datei „" + AFileName + "“ konnte nicht " + AVerb + " werden.");
    return AOk;
}

bool TZTToolbar::ExecOpen() {
    // The discard question comes before the dialog, so a refusal never shows the file picker.
    if (!FEditor || !AskDiscard()) return false;
    TZTFileRequest Request;
    Request.Title = "Öffnen";
    Request.Filter = QtFilter(FFileFilter);
    // The dialog starts in the current document's folder when there is one.
    if (!FFileName.empty()) Request.Folder = FolderOf(FFileName);
    return ZTDialogs().ChooseFile(this, Request) && ExecOpenFile(Request.FileName);
}

bool TZTToolbar::ExecOpenFile(const std::string& AFileName) {
    const TReadResult Result = OpenDocument(AFileName);
    // Only rrFailed gets a message; a declined encoding question was the user's own choice.
    if (Result == rrFailed) Reported(false, AFileName, "geöffnet");
    return Result == rrRead;
}

// No discard question: inserting keeps the current text.
bool TZTToolbar::ExecInsertFile() {
    if (!FEditor) return false;
    TZTFileRequest Request;
    Request.Title = "Markdown-Datei einfügen";
    Request.Filter = QtFilter(FFileFilter);
    if (!FFileName.empty()) Request.Folder = FolderOf(FFileName);
    if (!ZTDialogs().ChooseFile(this, Request)) return false;
    return InsertFile(Request.FileName);
}

bool TZTToolbar::ExecSave() {
    // A document never saved goes through Save As.
    if (FFileName.empty()) return ExecSaveAs();
    return Reported(SaveFile(FFileName), FFileName, "gespeichert");
}

bool TZTToolbar::ExecSaveAs() {
    if (!FEditor) return false;
    TZTFileRequest Request;
    Request.Title = "Speichern unter";
    Request.Filter = QtFilter(FFileFilter);
    Request.DefaultExt = "md";
    Request.Save = true;
    if (!FFileName.empty()) {
        Request.Folder = FolderOf(FFileName);
        // The current name is preselected, so confirming writes back to the same file.
        Request.FileName = FFileName;
    }
    if (!ZTDialogs().ChooseFile(this, Request)) return false;
    return Reported(SaveFile(Request.FileName), Request.FileName, "gespeichert");
}

bool TZTToolbar::AskSaveFile(const std::string& ATitle, const std::string& AFilter,
                             const std::string& ADefaultExt, const std::string& ASuffix,
                             std::string& AFileName) {
    TZTFileRequest Request;
    Request.Title = ATitle;
    Request.Filter = QtFilter(AFilter);
    Request.DefaultExt = ADefaultExt;
    Request.Save = true;
    if (!FFileName.empty()) {
        Request.Folder = FolderOf(FFileName);
        // Example: "brief.md" with suffix "-ausgefuellt" and extension "md" suggests
        // "brief-ausgefuellt.md" in the same folder; without a current file there is no
        // suggestion.
        Request.FileName =
            (fs::path(Request.Folder) / (StemOf(FFileName) + ASuffix + "." + ADefaultExt)).string();
    }
    if (!ZTDialogs().ChooseFile(this, Request)) return false;
    AFileName = Request.FileName;
    return true;
}

bool TZTToolbar::ExecExportMarkdown() {
    std::string Name;
    if (!FEditor || !AskSaveFile("Als ausgefülltes Markdown speichern",
                                 "Markdown (*.md;*.markdown)|*.md;*.markdown|Alle Dateien|*.*",
                                 "md", "-ausgefuellt", Name))
        return false;
    return Reported(SaveFilledMarkdownFile(Name), Name, "gespeichert");
}

bool TZTToolbar::ExecExportText() {
    std::string Name;
    if (!FEditor || !AskSaveFile("Als Nur-Text speichern",
                                 "Textdateien (*.txt)|*.txt|Alle Dateien|*.*", "txt", "", Name))
        return false;
    return Reported(SaveTextFile(Name), Name, "gespeichert");
}

bool TZTToolbar::ExecExportHtml() {
    if (!FEditor) return false;
    // Kinds runs parallel to the filter entries, so the dialog's FilterIndex maps to an export
    // kind whichever entries were offered.
    std::vector<int> Kinds;
    std::string Filter;
    auto AddKind = [&](int AKind, const std::string& AText, const std::string& APattern) {
        Kinds.push_back(AKind);
        if (!Filter.empty()) Filter += "|";
        Filter += AText + " (" + APattern + ")|" + APattern;
    };
    if (FEditor->HasForm()) {
        AddKind(0, "HTML-Seite, ausgefüllt", "*.html;*.htm");
        AddKind(1, "PDF-Dokument, ausgefüllt", "*.pdf");
        AddKind(2, "PDF-Formular zum Ausfüllen", "*.pdf");
        AddKind(3, "HTML-Formular zum Ausfüllen und Drucken", "*.html;*.htm");
        // The submit form is offered only when the editor has a form action URL.
        if (!FEditor->FormActionUrl().empty())
            AddKind(4, "HTML-Formular zum Absenden", "*.html;*.htm");
    } else {
        AddKind(0, "HTML-Seite", "*.html;*.htm");
        AddKind(1, "PDF-Dokument", "*.pdf");
    }
    TZTFileRequest Request;
    Request.Title = "Als HTML-Seite oder PDF speichern";
    Request.Filter = QtFilter(Filter);
    Request.DefaultExt = "html";
    Request.Save = true;
    if (!FFileName.empty()) {
        Request.Folder = FolderOf(FFileName);
        Request.FileName = (fs::path(Request.Folder) / (StemOf(FFileName) + ".html")).string();
    }
    if (!ZTDialogs().ChooseFile(this, Request)) return false;
    // An index outside the list falls back to kind 0, the HTML page.
    const int Kind = Request.FilterIndex >= 0 && size_t(Request.FilterIndex) < Kinds.size()
                         ? Kinds[Request.FilterIndex]
                         : 0;
    const bool Pdf = Kind == 1 || Kind == 2;
    std::string Name = Request.FileName;
    const std::string Ext = LowerExt(Name);
    // ".htm" is kept for HTML kinds. Example: a PDF kind with "brief.html" fails this test and
    // becomes "brief.pdf".
    const bool KeepExt = Pdf ? Ext == ".pdf" : Ext == ".html" || Ext == ".htm";
    if (!KeepExt) {
        Name = fs::path(Name).replace_extension(Pdf ? ".pdf" : ".html").string();
        // The dialog never saw the changed name, so overwriting an existing file is confirmed
        // here.
        if (FileExists(Name) && !ZTDialogs().AskYesNo(this, "Speichern",
                                                      "Die Datei " + NameOf(Name) +
                                                          " ist schon vorhanden. Überschreiben?"))
            return false;
    }
    bool Ok = false;
    switch (Kind) {
    case 1:
        Ok = SavePdfFile(Name, pmFlat);
        break;
    case 2:
        Ok = SavePdfFile(Name, pmForm);
        break;
    case 3:
        Ok = SaveHtmlFormFile(Name, false);
        break;
    case 4:
        Ok = SaveHtmlFormFile(Name, true);
        break;
    default:
        Ok = SaveHtmlFile(Name);
        break;
    }
    return Reported(Ok, Name, "gespeichert");
}

// ---- Form check ----

bool TZTToolbar::ExecGapCheck(bool AShowMessage) {
    if (!FEditor) return false;
    // EmptyGapCount(true) gives the count reported as missing required entries, and
    // EmptyGapCount(false) all empty fields. Example: 5 empty with 2 required gives Missing 2 and
    // Open 3.
    const int32_t Missing = FEditor->EmptyGapCount(true);
    const int32_t Open = FEditor->EmptyGapCount(false) - Missing;
    std::string Message;
    if (Missing == 1)
        Message = "Eine Pflichtangabe fehlt noch.";
    else if (Missing > 1)
        Message = std::to_string(Missing) + " Pflichtangaben fehlen noch.";
    else if (Open == 0)
        Message = FEditor->HasForm() ? "Das Formular ist vollständig ausgefüllt."
                                     : "Das Dokument enthält keine Formularfelder.";
    else if (Open == 1)
        Message =
            "Alle Pflichtangaben sind ausgefüllt. Ein freiwilliges Formularfeld ist noch leer.";
    else
        Message = "Alle Pflichtangaben sind ausgefüllt. " + std::to_string(Open) +
                  " freiwillige Formularfelder sind noch leer.";
    // The caret goes to the first empty field only when a required entry is missing.
    if (Missing > 0) FEditor->FocusFirstEmptyGap();
    if (AShowMessage) ZTDialogs().ShowMessage(this, "Formular prüfen", Message);
    // True whenever no required entry is missing, whether or not the message was shown.
    return Missing == 0;
}
