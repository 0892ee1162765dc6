// The insert dialogs through the dialog service: texts, pre-filled values, what
// cancelling and accepting change, and the host events that replace them.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "tests/qt/ztedit_dialogs_fixture.h"

namespace {

using Strings = std::vector<std::string>;

} // namespace

// The last table of the document, nullptr when there is none.
const TZTBlock* TZTEditDialogTest::LastTable() {
    const TZTBlock* Result = nullptr;
    for (int32_t I = 0; I < Edit->Document().Count(); ++I)
        if (Edit->Document().Blocks(I).Kind == mbTable) Result = &Edit->Document().Blocks(I);
    return Result;
}

namespace {

TEST_F(TZTEditDialogTest, TableDialogAsksRowsAndColumnsWithinTheirLimits) {
    Load("Text");
    // Each ExecTable call takes the next answer from the front: a cancel, zero rows, a column
    // count that is no number, and a padded row count above the range.
    Dialogs->Inputs = {std::nullopt, Strings{"0", "3"}, Strings{"2", "x"}, Strings{" 99 ", "2"}};
    EXPECT_FALSE(Edit->ExecTable());
    ASSERT_EQ(Dialogs->Calls.size(), 1u);
    EXPECT_EQ(Dialogs->Calls[0].Caption, "Tabelle einfügen");
    EXPECT_EQ(Dialogs->Calls[0].Prompts, (Strings{"Zeilen (1 bis 50):", "Spalten (1 bis 20):"}));
    // Both fields are pre-filled with 3 before any answer is given.
    EXPECT_EQ(Dialogs->Calls[0].Values, (Strings{"3", "3"}));
    EXPECT_EQ(Md(), "Text");
    EXPECT_FALSE(Edit->ExecTable()); // "0" rows is a refusal
    EXPECT_FALSE(Edit->ExecTable()); // so is a column count that is no number
    EXPECT_EQ(Md(), "Text");
    // The cancelled dialog and the two refused answers leave no undo step behind.
    EXPECT_FALSE(Edit->CanUndo());
    // The fourth answer is not refused: " 99 " is trimmed and held to the upper limit, so the
    // table gets 50 rows and 2 columns.
    EXPECT_TRUE(Edit->ExecTable());
    const TZTBlock* Table = LastTable();
    ASSERT_NE(Table, nullptr);
    EXPECT_EQ(Table->Rows.size(), 50u);
    EXPECT_EQ(Table->Rows[0]->Cells.size(), 2u);
}

TEST_F(TZTEditDialogTest, LinkDialogOnASelectionSetsChangesAndRemovesTheLink) {
    Load("Hallo Welt");
    // Code points 6 to 10 of "Hallo Welt" are "Welt", the text that becomes the link.
    Select(6, 10);
    Dialogs->Inputs = {std::nullopt, Strings{"https://example.com"}};
    EXPECT_FALSE(Edit->ExecLink());
    EXPECT_EQ(Md(), "Hallo Welt");
    // This takes the second queued answer. Calls[1] records this accepted dialog, which asks only
    // for the address because the selection supplies the text.
    EXPECT_TRUE(Edit->ExecLink());
    EXPECT_EQ(Md(), "Hallo [Welt](https://example.com)");
    EXPECT_EQ(Dialogs->Calls[1].Caption, "Link");
    EXPECT_EQ(Dialogs->Calls[1].Prompts, Strings{"Adresse des Links (leer = Link entfernen):"});
    EXPECT_EQ(Dialogs->Calls[1].Values, Strings{""});

    // The caret inside the link: the dialog selects the whole link and shows its address.
    Edit->Core().SetCaret(ZTPos(0, 0, 8), false);
    // Calls keeps growing across both rounds, so this round's first dialog is recorded as
    // Calls[2]. The empty address in the second answer removes the link.
    Dialogs->Inputs = {std::nullopt, Strings{""}};
    EXPECT_FALSE(Edit->ExecLink());
    EXPECT_EQ(Dialogs->Calls[2].Values, Strings{"https://example.com"});
    EXPECT_EQ(Edit->SelectedText(), "Welt"); // the cancelled dialog leaves the link selected
    // The empty address removes the link markup and leaves the text "Welt" in place.
    EXPECT_TRUE(Edit->ExecLink());
    EXPECT_EQ(Md(), "Hallo Welt");
}

TEST_F(TZTEditDialogTest, LinkDialogWithoutSelectionInsertsALink) {
    Load("Siehe");
    // Code point 5 is the end of "Siehe", so nothing is selected and the dialog asks for both the
    // address and the display text.
    Edit->Core().SetCaret(ZTPos(0, 0, 5), false);
    Dialogs->Inputs = {Strings{"https://example.com", "Beispiel"}, Strings{"https://a.de", ""}};
    EXPECT_TRUE(Edit->ExecLink());
    EXPECT_EQ(Dialogs->Calls[0].Caption, "Link einfügen");
    EXPECT_EQ(Dialogs->Calls[0].Prompts,
              (Strings{"Adresse des Links:", "Angezeigter Text (leer = Adresse):"}));
    EXPECT_EQ(Dialogs->Calls[0].Values, (Strings{"", ""}));
    EXPECT_EQ(Md(), "Siehe[Beispiel](https://example.com)");
    // The caret ends up after the new link, as the expected Markdown shows, and a typed space
    // separates the first link from the second.
    Edit->Core().MoveDocument(true, false);
    Type(" ");
    // An empty display text makes the address its own text, written in angle brackets.
    EXPECT_TRUE(Edit->ExecLink());
    EXPECT_EQ(Md(),
              "Siehe[Beispiel](https://example.com) <https://a.de>"); // the text is the address
}

// Builds a temporary tree with Bilder/a/b and Andere, makes Bilder the image folder and puts the
// caret at code point 4, between "Ein " and "Berg".
class TZTEditImageDialogTest : public TZTEditDialogTest {
protected:
    void SetUp() override {
        TZTEditDialogTest::SetUp();
        ASSERT_TRUE(Dir.isValid());
        // mkpath also creates the intermediate folders, so Bilder and Bilder/a exist as well.
        QDir(Dir.path()).mkpath("Bilder/a/b");
        QDir(Dir.path()).mkpath("Andere");
        Base = Path("Bilder");
        Load("Ein Berg");
        Edit->SetImageBasePath(Base);
        Edit->Core().SetCaret(ZTPos(0, 0, 4), false);
    }
    // Absolute path of ARel inside the temporary folder, in the form the open dialog returns it.
    std::string Path(const char* ARel) { return Dir.filePath(ARel).toStdString(); }

    // The folder and everything in it is removed when the fixture is destroyed.
    QTemporaryDir Dir;
    std::string Base;
};

TEST_F(TZTEditImageDialogTest, PictureInsideTheImageFolderGetsARelativeAddress) {
    // The open dialog returns this file on every call, so both ExecImage calls below pick it.
    Dialogs->File = Path("Bilder/a/b/Bild #1.png");
    Dialogs->Inputs = {std::nullopt, Strings{"Ein Bild"}};
    EXPECT_FALSE(Edit->ExecImage()); // the alternative text was cancelled
    EXPECT_EQ(Md(), "Ein Berg");
    ASSERT_EQ(Dialogs->Calls.size(), 2u);
    EXPECT_EQ(Dialogs->Calls[0].Kind, "open");
    EXPECT_EQ(Dialogs->Calls[0].Caption, "Bild einfügen");
    EXPECT_EQ(Dialogs->Calls[0].Prompts[0],
              "Bilder (png, jpg, gif, bmp) (*.png *.jpg *.jpeg *.gif *.bmp);;Alle Dateien (*)");
    // The open dialog starts in the image folder.
    EXPECT_EQ(Dialogs->Calls[0].Values[0], Base);
    EXPECT_EQ(Dialogs->Calls[1].Caption, "Bild einfügen");
    EXPECT_EQ(Dialogs->Calls[1].Prompts, Strings{"Alternativtext:"});
    // The alternative text is pre-filled with the file name without its extension.
    EXPECT_EQ(Dialogs->Calls[1].Values, Strings{"Bild #1"});
    EXPECT_TRUE(Edit->ExecImage());
    // The address is relative to Bilder and percent-encoded: the space becomes %20 and # becomes
    // %23, giving a/b/Bild%20%231.png. The image is inserted at the caret, before "Berg".
    EXPECT_EQ(Md(), "Ein ![Ein Bild](a/b/Bild%20%231.png)Berg");
}

TEST_F(TZTEditImageDialogTest, SelectedTextBecomesTheAlternativeText) {
    // The selection "Berg" becomes the alternative text and is replaced by the image.
    Select(4, 8);
    Dialogs->File = Path("Bilder/berg.png");
    EXPECT_TRUE(Edit->ExecImage());
    EXPECT_EQ(Dialogs->Calls.size(), 1u); // no question for the text
    EXPECT_EQ(Md(), "Ein ![Berg](berg.png)");
}

TEST_F(TZTEditImageDialogTest, PictureOutsideAsksToMoveTheImageFolder) {
    Dialogs->File = Path("Andere/x.png");
    // Declining the question cancels the insert and keeps the old image folder.
    Dialogs->Yes = false;
    EXPECT_FALSE(Edit->ExecImage());
    ASSERT_EQ(Dialogs->Calls.size(), 2u);
    EXPECT_EQ(Dialogs->Calls[1].Kind, "ask");
    EXPECT_EQ(Dialogs->Calls[1].Caption, "Bild einfügen");
    EXPECT_EQ(Dialogs->Calls[1].Text,
              "Das Bild liegt außerhalb des Bildordners (" + Base + ").\nBildordner auf \"" +
                  Path("Andere") +
                  "\" umstellen? Bereits eingefügte Bilder aus dem alten Ordner werden dann "
                  "nicht mehr angezeigt.");
    EXPECT_EQ(Edit->ImageBasePath(), Base);
    EXPECT_EQ(Md(), "Ein Berg");

    // With Yes the folder moves to Andere, so x.png is addressed relative to it. Three dialogs run
    // in order: open, ask and the text.
    Dialogs->Yes = true;
    Dialogs->Inputs = {Strings{"X"}};
    EXPECT_TRUE(Edit->ExecImage());
    EXPECT_EQ(Edit->ImageBasePath(), Path("Andere"));
    EXPECT_EQ(Md(), "Ein ![X](x.png)Berg");
}

TEST_F(TZTEditImageDialogTest, WithoutImageFolderThePicturesFolderBecomesIt) {
    // With no image folder set, the folder of the picked file is adopted without asking.
    Edit->SetImageBasePath("");
    Dialogs->File = Path("Andere/x.png");
    Dialogs->Inputs = {Strings{"X"}};
    EXPECT_TRUE(Edit->ExecImage());
    EXPECT_EQ(Dialogs->Calls.size(), 2u); // open and the text, no question
    EXPECT_EQ(Edit->ImageBasePath(), Path("Andere"));
    EXPECT_EQ(Md(), "Ein ![X](x.png)Berg");
}

TEST_F(TZTEditImageDialogTest, ImageUrlForFileAcceptsOnlyFilesInsideTheFolder) {
    struct TCase {
        const char* File;
        const char* Url; // nullptr: refused
    };
    // Each file is checked against the folder Bilder. A path with .. is resolved first, so
    // Bilder/a/../x.png gives x.png, while the folder itself and files beside it or outside it are
    // refused.
    const TCase CCases[] = {
        {"Bilder/a/b/c d.png", "a/b/c%20d.png"},
        {"Bilder/a/../x.png", "x.png"},
        {"Andere/x.png", nullptr},
        {"Bilder", nullptr},
        {"x.png", nullptr},
    };
    for (const TCase& C : CCases) {
        // Starting from "old" shows that a refusal clears the output to empty rather than leaving
        // it untouched.
        std::string Url = "old";
        EXPECT_EQ(Edit->ImageUrlForFile(Path(C.File), Url), C.Url != nullptr) << C.File;
        EXPECT_EQ(Url, C.Url ? C.Url : "") << C.File;
    }
    std::string Url;
    // An empty file name is refused, and so is every file once no image folder is set.
    EXPECT_FALSE(Edit->ImageUrlForFile("", Url));
    Edit->SetImageBasePath("");
    EXPECT_FALSE(Edit->ImageUrlForFile(Path("Bilder/x.png"), Url));
}

TEST_F(TZTEditDialogTest, ImageSizeDialogShowsTheSizeAndSetsIt) {
    // The |120 sets only the width. The image counts as one code point, so Select(0, 1) selects
    // it.
    Load("![Bild|120](fehlt.png)");
    Select(0, 1);
    Dialogs->Inputs = {std::nullopt, Strings{" 200 ", ""}};
    EXPECT_FALSE(Edit->ExecImageSize());
    EXPECT_EQ(Md(), "![Bild|120](fehlt.png)");
    ASSERT_EQ(Dialogs->Calls.size(), 1u);
    EXPECT_EQ(Dialogs->Calls[0].Caption, "Bildgröße");
    EXPECT_EQ(Dialogs->Calls[0].Prompts[0], "Breite in Pixeln (leer = automatisch, jetzt 120):");
    // Only the start of the height prompt is fixed; the current height it names is not checked.
    EXPECT_EQ(Dialogs->Calls[0].Prompts[1].rfind("Höhe in Pixeln (leer = automatisch, jetzt ", 0),
              0u);
    EXPECT_EQ(Dialogs->Calls[0].Values, (Strings{"120", ""}));
    // " 200 " is trimmed and the empty height stays automatic, so only the width changes.
    EXPECT_TRUE(Edit->ExecImageSize());
    EXPECT_EQ(Md(), "![Bild|200](fehlt.png)");

    // The size shown is the size at zoom 100.
    Edit->SetZoomPercent(200);
    Select(0, 1);
    Dialogs->Inputs = {Strings{"abc", "90"}};
    // "abc" is no number and is taken as empty, so the width becomes automatic and only the height
    // 90 remains, written as x90.
    EXPECT_TRUE(Edit->ExecImageSize());
    // Calls[1] was the accepted dialog of the first round, so this round's dialog is Calls[2].
    EXPECT_EQ(Dialogs->Calls[2].Prompts[0], "Breite in Pixeln (leer = automatisch, jetzt 200):");
    EXPECT_EQ(Md(), "![Bild|x90](fehlt.png)");
}

TEST_F(TZTEditDialogTest, DoubleClickOnAPictureOpensTheSizeDialog) {
    Load("![Bild|120x80](fehlt.png)");
    Dialogs->Inputs = {Strings{"60", "40"}};
    int32_t X = 0, Y = 0, H = 0;
    // PosToPoint gives the x, top and height at the image. The click goes 30 pixels right and half
    // the height down, then moves into widget coordinates the same way PointOf does.
    ASSERT_TRUE(Edit->Layout().PosToPoint(ZTPos(0, 0, 0), X, Y, H));
    // Two clicks send a press, a double-click press and their releases, which opens the size
    // dialog for the picture.
    Clicks(QPoint(X + 30, Y - Edit->ScrollY() + H / 2) + Edit->contentsRect().topLeft(), 2);
    ASSERT_EQ(Dialogs->Calls.size(), 1u);
    EXPECT_EQ(Dialogs->Calls[0].Caption, "Bildgröße");
    EXPECT_EQ(Md(), "![Bild|60x40](fehlt.png)");

    // Standard Markdown only and read-only each refuse the size command before any dialog opens,
    // so Calls stays at one entry.
    Edit->SetStandardMarkdownOnly(true);
    Select(0, 1);
    EXPECT_FALSE(Edit->ExecImageSize());
    Edit->SetStandardMarkdownOnly(false);
    Edit->SetReadOnly(true);
    EXPECT_FALSE(Edit->ExecImageSize());
    EXPECT_EQ(Dialogs->Calls.size(), 1u);
}

TEST_F(TZTEditDialogTest, FieldDialogInsertsTheTrimmedName) {
    Load("");
    // The first answer cancels. The second is trimmed to kunde.nr and written as {{kunde.nr}}.
    Dialogs->Inputs = {std::nullopt, Strings{"  kunde.nr "}};
    EXPECT_FALSE(Edit->ExecField());
    EXPECT_EQ(Md(), "");
    EXPECT_EQ(Dialogs->Calls[0].Caption, "Feld einfügen");
    EXPECT_EQ(
        Dialogs->Calls[0].Prompts,
        Strings{"Feldname (Buchstaben, Ziffern, _ . -; eingebaut: datum, uhrzeit, benutzer):"});
    EXPECT_EQ(Dialogs->Calls[0].Values, Strings{""});
    EXPECT_TRUE(Edit->ExecField());
    EXPECT_EQ(Md(), "{{kunde.nr}}");
    // In standard Markdown only mode the field command is refused without a dialog.
    Edit->SetStandardMarkdownOnly(true);
    EXPECT_FALSE(Edit->ExecField());
    EXPECT_EQ(Dialogs->Calls.size(), 2u);
}

TEST_F(TZTEditDialogTest, GapDialogReadsTheRequiredStar) {
    Load("");
    // " Name * " is trimmed, and its trailing star makes the gap required with the name Name. The
    // default " Max" keeps its leading space. "Ort" has no star, so that gap is optional.
    Dialogs->Inputs = {std::nullopt, Strings{" Name * ", " Max"}, Strings{"Ort", ""}};
    EXPECT_FALSE(Edit->ExecGap());
    EXPECT_EQ(Md(), "");
    EXPECT_EQ(Dialogs->Calls[0].Caption, "Formularfeld einfügen");
    EXPECT_EQ(Dialogs->Calls[0].Prompts,
              (Strings{"Bezeichnung (mit Stern am Ende = Pflicht-Formularfeld):",
                       "Vorgabe (kann leer sein):"}));
    EXPECT_EQ(Dialogs->Calls[0].Values, (Strings{"", ""}));
    EXPECT_TRUE(Edit->ExecGap());
    TZTPos P;
    // GapAt finds the gap with index 0 and writes its position into P.
    const TZTRun* Gap = Edit->Core().GapAt(0, P);
    ASSERT_NE(Gap, nullptr);
    EXPECT_EQ(Gap->Text, "Name");
    EXPECT_TRUE(Gap->Required);
    EXPECT_EQ(Gap->Value, " Max");
    EXPECT_TRUE(Edit->ExecGap());
    EXPECT_EQ(Edit->GapCount(), 2);
    EXPECT_FALSE(Edit->Core().GapAt(1, P)->Required);
}

TEST_F(TZTEditDialogTest, LockedControlAsksNothing) {
    // Read-only refuses every insert command before its dialog, whether or not the command uses
    // the selection.
    Load("![Bild](x.png) Text");
    Select(0, 1);
    Edit->SetReadOnly(true);
    EXPECT_FALSE(Edit->ExecLink());
    EXPECT_FALSE(Edit->ExecImage());
    EXPECT_FALSE(Edit->ExecImageSize());
    EXPECT_FALSE(Edit->ExecTable());
    EXPECT_FALSE(Edit->ExecField());
    EXPECT_FALSE(Edit->ExecGap());
    EXPECT_TRUE(Dialogs->Calls.empty());
}

TEST_F(TZTEditDialogTest, HostEventsReplaceEveryDialog) {
    Load("Hallo Welt");
    Select(6, 10);
    bool SawSelection = false;
    // A set handler is asked in place of the dialog service. AHasSel reports the selection "Welt".
    Edit->OnQueryLink = [&](TZTEdit&, std::string& AUrl, std::string&, bool AHasSel, bool&) {
        SawSelection = AHasSel;
        AUrl = "https://host.de";
    };
    EXPECT_TRUE(Edit->ExecLink());
    EXPECT_TRUE(SawSelection);
    EXPECT_EQ(Md(), "Hallo [Welt](https://host.de)");

    // The handler receives the default 3 by 3 and may change it before the table is inserted.
    Edit->OnQueryTable = [](TZTEdit&, int32_t& ARows, int32_t& ACols, bool&) {
        EXPECT_EQ(ARows, 3);
        EXPECT_EQ(ACols, 3);
        ARows = 2;
        ACols = 1;
    };
    Edit->Core().MoveDocument(true, false);
    EXPECT_TRUE(Edit->ExecTable());
    ASSERT_NE(LastTable(), nullptr);
    EXPECT_EQ(LastTable()->Rows.size(), 2u);

    Load("Text");
    // After Load the caret is at the start, so the image goes before "Text".
    Edit->OnQueryImage = [](TZTEdit&, std::string& AUrl, std::string& AAlt, bool&) {
        AUrl = "bild.png";
        AAlt = "Alt";
    };
    EXPECT_TRUE(Edit->ExecImage());
    EXPECT_EQ(Md(), "![Alt](bild.png)Text");

    Select(0, 1);
    // AW arrives as 0 because the image has no stored width. AH 0 keeps the height automatic, so
    // only |33 is written.
    Edit->OnQueryImageSize = [](TZTEdit&, int32_t& AW, int32_t& AH, bool&) {
        EXPECT_EQ(AW, 0);
        AW = 33;
        AH = 0;
    };
    EXPECT_TRUE(Edit->ExecImageSize());
    EXPECT_EQ(Md(), "![Alt|33](bild.png)Text");

    Load("");
    // Names from the host are trimmed like typed ones: " datum " gives {{datum}}, and " Ort " with
    // ARequired gives {{?Ort*=Bern}}.
    Edit->OnQueryField = [](TZTEdit&, std::string& AName, bool&) { AName = " datum "; };
    EXPECT_TRUE(Edit->ExecField());
    Edit->OnQueryGap = [](TZTEdit&, std::string& AName, bool& ARequired, std::string& AValue,
                          bool&) {
        AName = " Ort ";
        ARequired = true;
        AValue = "Bern";
    };
    EXPECT_TRUE(Edit->ExecGap());
    EXPECT_EQ(Md(), "{{datum}}{{?Ort*=Bern}}");

    // A host that declines: nothing changes.
    Edit->OnQueryTable = [](TZTEdit&, int32_t&, int32_t&, bool& AOK) { AOK = false; };
    // Setting AOK to false declines: ExecTable returns false, the document stays unchanged, and
    // Calls stays empty because the dialog service was never used.
    EXPECT_FALSE(Edit->ExecTable());
    EXPECT_EQ(Md(), "{{datum}}{{?Ort*=Bern}}");
    EXPECT_TRUE(Dialogs->Calls.empty());
}

} // namespace
