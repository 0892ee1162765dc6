// The toolbar's file commands through the dialog service: new, open, save as, the
// exports, the form check, the changed state across undo and redo, and files that
// are not UTF-8.
#include <fstream>
#include <sstream>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "export/zttextfile.h"
#include "model/ztwriter.h"
#include "toolbar/qt/zttoolbar.h"
#include "ztedit_fixture.h"
#include "ztfakedialogs.h"

namespace {

class TZTToolbarFilesTest : public TZTEditTest {
protected:
    void SetUp() override {
        // The base fixture runs first, so Edit exists before the toolbar is attached to it.
        TZTEditTest::SetUp();
        ASSERT_TRUE(Dir.isValid());
        Bar = std::make_unique<TZTToolbar>();
        Bar->SetEditor(Edit.get());
    }
    void TearDown() override { Bar.reset(); }

    std::string Path(const char* AName) {
        // Every file lives in the temporary directory, which is removed with the fixture.
        return Dir.filePath(QString::fromUtf8(AName)).toStdString();
    }
    static void Write(const std::string& AFile, const std::string& ABytes) {
        // The temporary stream writes and closes at the end of the statement, so the file is
        // complete before the next line reads it.
        std::ofstream(AFile, std::ios::binary) << ABytes;
    }
    static std::string Read(const std::string& AFile) {
        std::ifstream In(AFile, std::ios::binary);
        std::stringstream S;
        S << In.rdbuf();
        return S.str();
    }
    // Hidden files are listed too, so a leftover dot-named temporary file would show up in the
    // comparison.
    QStringList Files() { return QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden); }

    TZTFakeDialogScope Dialogs;
    QTemporaryDir Dir;
    std::unique_ptr<TZTToolbar> Bar;
};

TEST_F(TZTToolbarFilesTest, NewAsksOnlyWithUnsavedChanges) {
    Load("Alt");
    // The loaded text counts as saved, so the first NewDocument has nothing to ask about.
    Bar->ClearModified();
    Bar->NewDocument(true);
    EXPECT_TRUE(Dialogs->Shown.empty()) << "nothing to lose";
    EXPECT_EQ(Md(), "");

    Type("Neu");
    ASSERT_TRUE(Bar->Modified());
    Bar->NewDocument(true); // answered No
    ASSERT_EQ(Dialogs->Shown.size(), 1u);
    EXPECT_EQ(Dialogs->Shown[0], "Bestätigung: Der Text wurde geändert. Änderungen verwerfen?");
    EXPECT_EQ(Md(), "Neu");
    // This Yes is used by the next question only.
    Dialogs->Answers.push_back(true);
    Bar->NewDocument(true);
    EXPECT_EQ(Md(), "");
    // A new document also starts with an empty undo history.
    EXPECT_FALSE(Edit->CanUndo());
    EXPECT_FALSE(Bar->Modified());
    EXPECT_EQ(Bar->FileName(), "");
}

TEST_F(TZTToolbarFilesTest, ChangedMarkFollowsUndoAndRedo) {
    Write(Path("a.md"), "Text\n");
    ASSERT_TRUE(Bar->OpenFile(Path("a.md")));
    EXPECT_FALSE(Bar->Modified());
    Key(Qt::Key_End);
    Type("x");
    EXPECT_TRUE(Bar->Modified());
    Edit->Undo();
    // The changed state follows the text: undoing back to what was saved clears it.
    EXPECT_FALSE(Bar->Modified()) << "undone back to the saved text";
    EXPECT_TRUE(Bar->AskDiscard());
    EXPECT_TRUE(Dialogs->Shown.empty()) << "no question then";
    Edit->Redo();
    EXPECT_TRUE(Bar->Modified());
    ASSERT_TRUE(Bar->SaveFile(Path("a.md")));
    EXPECT_FALSE(Bar->Modified());
    Edit->Undo();
    // After a save, the saved text becomes the reference, so undoing past it counts as a change.
    EXPECT_TRUE(Bar->Modified()) << "undoing past the save changes the text again";
    Bar->SetConfirmDiscard(false);
    // With the discard question switched off, the test expects Modified() to report false.
    EXPECT_FALSE(Bar->Modified());
}

TEST_F(TZTToolbarFilesTest, SaveAsWritesAtomicallyAndSaysWhenItCannot) {
    Load("# Titel\n\nText");
    std::vector<std::string> Saved;
    Bar->OnFileSaved = [&](TZTToolbar&, const std::string& AName) { Saved.push_back(AName); };
    Write(Path("alt.md"), "alter Inhalt");
    // The fake file dialog returns this name for the next request. The existing file must be
    // overwritten.
    Dialogs->ChooseNext(Path("alt.md"));
    ASSERT_TRUE(Bar->ExecSaveAs());
    const TZTFileRequest& R = Dialogs->Requests.back();
    EXPECT_EQ(R.Title, "Speichern unter");
    EXPECT_TRUE(R.Save);
    EXPECT_EQ(R.DefaultExt, "md");
    EXPECT_EQ(R.Filter, "Markdown (*.md *.markdown);;Textdateien (*.txt);;Alle Dateien (*)");
    EXPECT_EQ(Read(Path("alt.md")), "# Titel\n\nText");
    EXPECT_EQ(Files(), QStringList{QStringLiteral("alt.md")}) << "no temporary file left";
    EXPECT_EQ(Bar->FileName(), Path("alt.md"));
    EXPECT_EQ(Saved, std::vector<std::string>{Path("alt.md")});

    // The next save as proposes the current name.
    Type("!");
    Dialogs->ChooseNext(Path("ordner"));
    // A folder now stands at the chosen name, so the save must fail.
    QDir(Dir.path()).mkdir(QStringLiteral("ordner"));
    EXPECT_FALSE(Bar->ExecSaveAs());
    // The request proposes the current name and its folder, even though the chosen name differs.
    EXPECT_EQ(Dialogs->Requests.back().FileName, Path("alt.md"));
    EXPECT_EQ(Dialogs->Requests.back().Folder, Dir.path().toStdString());
    ASSERT_FALSE(Dialogs->Shown.empty());
    EXPECT_EQ(Dialogs->Shown.back(),
              "Fehler: Die Datei „" + Path("ordner") + "“ konnte nicht gespeichert werden.");
    EXPECT_EQ(Bar->FileName(), Path("alt.md")) << "a failed save keeps name and changed state";
    EXPECT_TRUE(Bar->Modified());
    EXPECT_EQ(Read(Path("alt.md")), "# Titel\n\nText");

    // Save writes to the current name without a dialog.
    const size_t Asked = Dialogs->Requests.size();
    // A document with a name saves without a file dialog, so the request count stays the same.
    ASSERT_TRUE(Bar->ExecSave());
    EXPECT_EQ(Dialogs->Requests.size(), Asked);
    EXPECT_NE(Read(Path("alt.md")).find('!'), std::string::npos);
}

TEST_F(TZTToolbarFilesTest, OpenRefusesNothingSilently) {
    Load("Bleibt");
    Bar->ClearModified();
    std::vector<std::string> Opened;
    Bar->OnFileOpened = [&](TZTToolbar&, const std::string& AName) { Opened.push_back(AName); };
    // Cancelled dialog: nothing happens, nothing is said.
    EXPECT_FALSE(Bar->ExecOpen());
    ASSERT_EQ(Dialogs->Requests.size(), 1u);
    EXPECT_EQ(Dialogs->Requests.back().Title, "Öffnen");
    EXPECT_FALSE(Dialogs->Requests.back().Save);
    EXPECT_TRUE(Dialogs->Shown.empty());
    // A file that is not there: said so, the text stays.
    Dialogs->ChooseNext(Path("fehlt.md"));
    EXPECT_FALSE(Bar->ExecOpen());
    ASSERT_EQ(Dialogs->Shown.size(), 1u);
    EXPECT_EQ(Dialogs->Shown[0],
              "Fehler: Die Datei „" + Path("fehlt.md") + "“ konnte nicht geöffnet werden.");
    EXPECT_EQ(Md(), "Bleibt");
    // A folder is no file either.
    EXPECT_FALSE(Bar->OpenFile(Dir.path().toStdString()));
    EXPECT_TRUE(Opened.empty());

    // The file starts with a UTF-8 byte order mark and uses CRLF. The text expected next has
    // neither the mark nor the CR.
    Write(Path("gut.md"), "\xEF\xBB\xBFZeile eins\r\nZeile zwei");
    Dialogs->ChooseNext(Path("gut.md"));
    ASSERT_TRUE(Bar->ExecOpen());
    EXPECT_EQ(Md(), "Zeile eins\nZeile zwei");
    EXPECT_EQ(Opened, std::vector<std::string>{Path("gut.md")});
    EXPECT_FALSE(Edit->CanUndo());
    // The next dialog starts in the file's folder.
    ASSERT_FALSE(Bar->ExecOpen());
    EXPECT_EQ(Dialogs->Requests.back().Folder, Dir.path().toStdString());
}

TEST_F(TZTToolbarFilesTest, FilesThatAreNotUtf8AreOpenedOnlyWithConsent) {
    Load("Vorher");
    Bar->ClearModified();
    // "Grüße" in Windows-1252.
    const std::string Latin = "Gr\xFC\xDF"
                              "e \x80 5\n";
    Write(Path("alt.txt"), Latin);
    // No queued answer means the question is declined.
    EXPECT_FALSE(Bar->OpenFile(Path("alt.txt")));
    ASSERT_EQ(Dialogs->Shown.size(), 1u);
    EXPECT_EQ(Dialogs->Shown[0].rfind("Keine UTF-8-Datei: Die Datei „alt.txt“ ist keine "
                                      "UTF-8-Textdatei.",
                                      0),
              0u)
        << Dialogs->Shown[0];
    EXPECT_EQ(Md(), "Vorher") << "declined: nothing changes";
    EXPECT_EQ(Read(Path("alt.txt")), Latin);

    Dialogs->Answers.push_back(true);
    ASSERT_TRUE(Bar->OpenFile(Path("alt.txt")));
    EXPECT_EQ(Md(), "Grüße € 5\n");
    EXPECT_FALSE(Bar->Modified());
    EXPECT_EQ(Read(Path("alt.txt")), Latin) << "the file itself stays as it was";
    ASSERT_TRUE(Bar->SaveFile(Path("alt.txt")));
    EXPECT_EQ(Read(Path("alt.txt")), "Grüße € 5\n") << "saved as UTF-8, as agreed";

    // NUL bytes are named in the question; a declined insert inserts nothing.
    Write(Path("binaer.md"), std::string("ab\0cd", 5));
    EXPECT_FALSE(Bar->InsertFile(Path("binaer.md")));
    EXPECT_NE(Dialogs->Shown.back().find("1 Nullbytes"), std::string::npos)
        << Dialogs->Shown.back();
    EXPECT_EQ(Md(), "Grüße € 5\n");
}

// Open and Insert file read what other editors write, whatever the host's setting,
// and leave that setting as it was.
TEST_F(TZTToolbarFilesTest, OpenAndInsertReadMarkdownWrittenElsewhere) {
    // Heading, code block and link are written in forms other than the ones the editor writes. The
    // expected text shows how each is read.
    Write(Path("fremd.md"), "Titel\n=====\n\n    code\n\nSiehe [Doku].\n\n[doku]: https://a.b/\n");
    const std::string Read = "# Titel\n\n```\ncode\n```\n\nSiehe [Doku](https://a.b/).";
    ASSERT_FALSE(Edit->ForeignMarkdown());
    ASSERT_TRUE(Bar->OpenFile(Path("fremd.md")));
    EXPECT_EQ(ZTWriteMarkdown(Edit->Document()), Read);
    // Reading foreign Markdown for Open and Insert leaves the host's setting false.
    EXPECT_FALSE(Edit->ForeignMarkdown());

    Load("");
    ASSERT_TRUE(Bar->InsertFile(Path("fremd.md")));
    EXPECT_EQ(Md(), Read);
    EXPECT_FALSE(Edit->ForeignMarkdown());

    Edit->SetForeignMarkdown(true);
    ASSERT_TRUE(Bar->OpenFile(Path("fremd.md")));
    // And a setting of true stays true.
    EXPECT_TRUE(Edit->ForeignMarkdown());
}

TEST_F(TZTToolbarFilesTest, ExportsTakeTheirExtension) {
    Load("# Bericht\n\nText {{benutzer}}");
    // The HTML page under a name typed with another extension.
    Dialogs->ChooseNext(Path("bericht.txt"), 0);
    ASSERT_TRUE(Bar->ExecExportHtml());
    const TZTFileRequest& R = Dialogs->Requests.back();
    EXPECT_EQ(R.Title, "Als HTML-Seite oder PDF speichern");
    EXPECT_EQ(R.DefaultExt, "html");
    EXPECT_EQ(R.Filter.rfind("HTML-Seite (*.html *.htm)", 0), 0u) << R.Filter;
    const std::string Page = Read(Path("bericht.html"));
    EXPECT_NE(Page.find("<title>bericht</title>"), std::string::npos) << Page.substr(0, 300);
    EXPECT_NE(Page.find("<h1"), std::string::npos);

    // The same again: the changed name exists, so it asks; No writes nothing.
    Write(Path("bericht.html"), "alt");
    Dialogs->ChooseNext(Path("bericht.txt"), 0);
    // This time bericht.html exists. No answer is queued, so the overwrite is refused and the old
    // content stays.
    EXPECT_FALSE(Bar->ExecExportHtml());
    EXPECT_EQ(Dialogs->Shown.back(),
              "Speichern: Die Datei bericht.html ist schon vorhanden. Überschreiben?");
    EXPECT_EQ(Read(Path("bericht.html")), "alt");

    Dialogs->ChooseNext(Path("bericht.txt"));
    ASSERT_TRUE(Bar->ExecExportText());
    EXPECT_EQ(Dialogs->Requests.back().Title, "Als Nur-Text speichern");
    EXPECT_EQ(Read(Path("bericht.txt")).rfind("Bericht", 0), 0u);

    Dialogs->ChooseNext(Path("voll.md"));
    ASSERT_TRUE(Bar->ExecExportMarkdown());
    EXPECT_EQ(Read(Path("voll.md")).find("{{"), std::string::npos) << "fields resolved";
    // An export does not give the unnamed document a name.
    EXPECT_EQ(Bar->FileName(), "") << "exports keep the document's name";

    // With a file name the export proposes name + suffix beside it.
    Bar->SaveFile(Path("brief.md"));
    Bar->ExecExportMarkdown();
    // With a name, the proposal is the base name plus "-ausgefuellt", in the same folder.
    EXPECT_EQ(Dialogs->Requests.back().FileName, Path("brief-ausgefuellt.md"));
}

TEST_F(TZTToolbarFilesTest, FormExportsOfferTheFormKinds) {
    Load("Name {{?Name*}}");
    Edit->SetFormActionUrl("https://example.com/senden");
    // A form field and an action address offer five kinds; index 4 is the last, the form for
    // submitting.
    Dialogs->ChooseNext(Path("formular.html"), 4);
    ASSERT_TRUE(Bar->ExecExportHtml());
    EXPECT_EQ(Dialogs->Requests.back().Filter,
              "HTML-Seite, ausgefüllt (*.html *.htm);;PDF-Dokument, ausgefüllt (*.pdf);;"
              "PDF-Formular zum Ausfüllen (*.pdf);;"
              "HTML-Formular zum Ausfüllen und Drucken (*.html *.htm);;"
              "HTML-Formular zum Absenden (*.html *.htm)");
    const std::string Page = Read(Path("formular.html"));
    EXPECT_NE(Page.find("<input"), std::string::npos);
    EXPECT_NE(Page.find("https://example.com/senden"), std::string::npos) << "the submit kind";
}

TEST_F(TZTToolbarFilesTest, PdfKindsWriteAPdfUnderItsOwnExtension) {
    Load("# Bericht\n\nName {{?Name*=Eva}}");
    // A PDF chosen under a name typed as ".html" gets ".pdf".
    Dialogs->ChooseNext(Path("bericht.html"), 1);
    ASSERT_TRUE(Bar->ExecExportHtml());
    const std::string Flat = Read(Path("bericht.pdf"));
    EXPECT_EQ(Flat.rfind("%PDF-", 0), 0u);
    EXPECT_EQ(Flat.find("/AcroForm"), std::string::npos) << "the filled kind has no fields";
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("bericht.html"))));
    // Index 2 is the PDF form, which carries form fields.
    Dialogs->ChooseNext(Path("formular.pdf"), 2);
    ASSERT_TRUE(Bar->ExecExportHtml());
    EXPECT_NE(Read(Path("formular.pdf")).find("/AcroForm"), std::string::npos);
    // Without a form only the page and the PDF are offered.
    Load("Text");
    Dialogs->ChooseNext(Path("text.pdf"), 1);
    ASSERT_TRUE(Bar->ExecExportHtml());
    EXPECT_EQ(Dialogs->Requests.back().Filter, "HTML-Seite (*.html *.htm);;PDF-Dokument (*.pdf)");
    EXPECT_EQ(Read(Path("text.pdf")).rfind("%PDF-", 0), 0u);
    // A folder that cannot be written is reported, not passed over.
    Dialogs->ChooseNext(Path("fehlt/text.pdf"), 1);
    EXPECT_FALSE(Bar->ExecExportHtml());
    EXPECT_NE(Dialogs->Shown.back().find("konnte nicht gespeichert werden"), std::string::npos)
        << Dialogs->Shown.back();
}

TEST_F(TZTToolbarFilesTest, GapCheckMessages) {
    const std::pair<const char*, const char*> Cases[] = {
        {"Kein Feld", "Das Dokument enthält keine Formularfelder."},
        {"{{?A*}}", "Eine Pflichtangabe fehlt noch."},
        {"{{?A*}} {{?B*}} {{?C}}", "2 Pflichtangaben fehlen noch."},
        {"{{?A*=x}}", "Das Formular ist vollständig ausgefüllt."},
        {"{{?A*=x}} {{?B}}",
         "Alle Pflichtangaben sind ausgefüllt. Ein freiwilliges Formularfeld ist noch leer."},
        {"{{?A}} {{?B}}",
         "Alle Pflichtangaben sind ausgefüllt. 2 freiwillige Formularfelder sind noch leer."},
    };
    for (const auto& [Text, Message] : Cases) {
        Load(Text);
        Dialogs->Shown.clear();
        const bool Complete = Bar->ExecGapCheck(true);
        // The check counts as complete exactly when the message contains no " fehl", the shared
        // start of "fehlt" and "fehlen". For example, "Kein Feld" counts as complete.
        EXPECT_EQ(Complete, std::string(Message).find(" fehl") == std::string::npos) << Text;
        ASSERT_EQ(Dialogs->Shown.size(), 1u);
        EXPECT_EQ(Dialogs->Shown[0], std::string("Formular prüfen: ") + Message);
    }
    Load("{{?A*}}");
    Dialogs->Shown.clear();
    // With false, no message is shown, and an unfilled required field still returns false.
    EXPECT_FALSE(Bar->ExecGapCheck(false));
    EXPECT_TRUE(Dialogs->Shown.empty());
}

} // namespace
