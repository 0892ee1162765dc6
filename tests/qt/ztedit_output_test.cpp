// What the control hands out and takes in besides typing: outputs with fields and gaps
// filled, the form page, the selection as Markdown or HTML, appended Markdown.
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "ztedit_fixture.h"

namespace {

// A fixture that adds a standard form document shared by the output tests.
class TZTEditOutputTest : public TZTEditTest {
protected:
    // A host field "kunde" and a document with a filled and an empty gap.
    void LoadForm() {
        // Only the name "kunde" is resolved. Any other field returns early and leaves AResolved
        // unchanged.
        Edit->OnResolveField = [](TZTEdit&, const std::string& AName, std::string& AValue,
                                  bool& AResolved) {
            if (AName != "kunde") return;
            AValue = "Muster & Co";
            AResolved = true;
        };
        // The document has a host field, a required gap with the default "Bonn", and a gap with no
        // value.
        Load("Kunde {{kunde}}, Ort {{?Ort*=Bonn}}, Tel {{?Telefon}}");
    }
};

// The empty gap is written as eight underscores. In Markdown they are backslash-escaped so they
// are not read as emphasis. The HTML output escapes the "&" in the resolved field value.
TEST_F(TZTEditOutputTest, OutputsResolveFieldsAndFillGaps) {
    LoadForm();
    EXPECT_EQ(Edit->AsFilledMarkdown(),
              "Kunde Muster & Co, Ort Bonn, Tel \\_\\_\\_\\_\\_\\_\\_\\_");
    EXPECT_EQ(Edit->AsPlainText(), "Kunde Muster & Co, Ort Bonn, Tel ________");
    EXPECT_EQ(Edit->AsHtml(), "<p>Kunde Muster &amp; Co, Ort Bonn, Tel ________</p>");
    // The page embeds the same body that AsHtml returns, together with a title and a stylesheet.
    const std::string Page = Edit->AsHtmlPage("Brief");
    EXPECT_NE(Page.find("<title>Brief</title>"), std::string::npos);
    EXPECT_NE(Page.find("blockquote{border-left:3px solid #bbb"), std::string::npos);
    EXPECT_NE(Page.find(Edit->AsHtml()), std::string::npos);
    // The document itself keeps its field and gaps.
    EXPECT_EQ(Md(), "Kunde {{kunde}}, Ort {{?Ort*=Bonn}}, Tel {{?Telefon}}");
    EXPECT_TRUE(Edit->HasForm());
    // A document whose only placeholder is a field, with no gaps, is not a form.
    Load("Kein Formular {{datum}}");
    EXPECT_FALSE(Edit->HasForm());
}

TEST_F(TZTEditOutputTest, FormPagePostsOnlyToTheStoredAddressAndOnlyWhenAsked) {
    LoadForm();
    // Spaces around the address are trimmed before it is stored.
    Edit->SetFormActionUrl("  https://example.org/senden  ");
    EXPECT_EQ(Edit->FormActionUrl(), "https://example.org/senden");
    Edit->SetFormSubmitCaption("Los");
    // Only the true argument adds the form action and the submit button with its caption. The
    // print button appears in both variants.
    const std::string WithSubmit = Edit->AsHtmlFormPage("Formular", true);
    EXPECT_NE(WithSubmit.find("action=\"https://example.org/senden\""), std::string::npos);
    EXPECT_NE(WithSubmit.find(">Los</button>"), std::string::npos);
    EXPECT_NE(WithSubmit.find(">Drucken</button>"), std::string::npos);
    EXPECT_NE(WithSubmit.find("Muster &amp; Co"), std::string::npos);
    const std::string Plain = Edit->AsHtmlFormPage("Formular", false);
    EXPECT_EQ(Plain.find("action="), std::string::npos);
    EXPECT_EQ(Plain.find(">Los</button>"), std::string::npos);
    EXPECT_NE(Plain.find(">Drucken</button>"), std::string::npos);
}

TEST_F(TZTEditOutputTest, RefusedFormAddressThrowsAndKeepsTheOldOne) {
    Edit->SetFormActionUrl("/senden");
    // Each rejected address throws with the same message and keeps the previously stored
    // "/senden". An address made only of spaces is accepted and clears the stored address.
    for (const char* Bad : {"http://example.org/", "javascript:alert(1)", "a b"}) {
        try {
            Edit->SetFormActionUrl(Bad);
            ADD_FAILURE() << Bad << " was accepted";
        } catch (const std::invalid_argument& E) {
            EXPECT_STREQ(E.what(), "FormActionUrl: erlaubt sind nur https-Adressen und relative "
                                   "Adressen ohne Leerzeichen");
        }
        EXPECT_EQ(Edit->FormActionUrl(), "/senden");
    }
    Edit->SetFormActionUrl("   ");
    EXPECT_EQ(Edit->FormActionUrl(), "");
}

TEST_F(TZTEditOutputTest, SaveToPdfUsesThePdfPropertiesAndTheHostsPictures) {
    LoadForm();
    // An image with a host-defined URL is appended so that the PDF must take its picture from the
    // load handler.
    Edit->SetMarkdown(Md() + "\n\n![Logo](logo://firma)");
    Edit->SetPdfTitle("Brief");
    Edit->SetPdfAuthor("Anna");
    Edit->SetPdfPageNumbers(true);
    Edit->SetPdfFontSize(12);
    Edit->SetOnLoadImage([](QObject*, const std::string& AUrl, QImage& APicture, bool& AHandled) {
        if (AUrl != "logo://firma") return;
        APicture = QImage(4, 2, QImage::Format_RGB32);
        APicture.fill(Qt::red);
        AHandled = true;
    });
    const std::string File = ::testing::TempDir() + "/brief.pdf";
    // pmForm writes fillable fields. The gap Ort appears with its default value as /V (Bonn), and
    // the 4 x 2 picture from the handler is embedded. pmFlat writes no AcroForm.
    ASSERT_TRUE(Edit->SaveToPdf(File, pmForm));
    std::ifstream In(File, std::ios::binary);
    const std::string Pdf((std::istreambuf_iterator<char>(In)), {});
    EXPECT_EQ(Pdf.substr(0, 8), "%PDF-1.5");
    EXPECT_NE(Pdf.find("/Title (Brief) /Author (Anna)"), std::string::npos);
    EXPECT_NE(Pdf.find("/AcroForm"), std::string::npos);
    EXPECT_NE(Pdf.find("/TU (Ort) /Ff 2 /V (Bonn)"), std::string::npos);
    EXPECT_NE(Pdf.find("/Subtype /Image /Width 4 /Height 2"), std::string::npos);
    ASSERT_TRUE(Edit->SaveToPdf(File, pmFlat));
    // The stream is reopened by assignment so the second file is read from its start.
    In = std::ifstream(File, std::ios::binary);
    const std::string Flat((std::istreambuf_iterator<char>(In)), {});
    EXPECT_EQ(Flat.find("/AcroForm"), std::string::npos);
    // A folder that does not exist is a file error of the caller's.
    EXPECT_THROW(Edit->SaveToPdf(::testing::TempDir() + "/fehlt/x.pdf", pmFlat), std::system_error);
}

// A size is reported only when the selection covers exactly the image, which spans offsets 5 to 6.
// A bare caret fails and still writes 0. Extending the selection to offset 7 takes in the
// following space and fails as well.
TEST_F(TZTEditOutputTest, SelectedImageSizeOnlyForExactlyOneImage) {
    Load("Bild ![Haus|120x80](haus.png) da");
    // The -1 starting values show that the failing call overwrites its outputs.
    int32_t W = -1, H = -1;
    EXPECT_FALSE(Edit->SelectedImageSize(W, H));
    EXPECT_EQ(W, 0);
    Edit->Core().SetCaret(ZTPos(0, 0, 5), false);
    Edit->Core().SetCaret(ZTPos(0, 0, 6), true);
    EXPECT_TRUE(Edit->SelectedImageSize(W, H));
    EXPECT_EQ(W, 120);
    EXPECT_EQ(H, 80);
    Edit->Core().SetCaret(ZTPos(0, 0, 7), true);
    EXPECT_FALSE(Edit->SelectedImageSize(W, H));
}

// The appended "1. c" continues the existing list and is renumbered to 3. The whole append fires
// OnChange once, leaves the caret at offset 2 and is undone by a single Undo. Appending an empty
// string returns false and adds nothing.
TEST_F(TZTEditOutputTest, AppendKeepsTheCaretAndIsOneUndoStep) {
    Load("Eins\n\n1. a\n2. b");
    Edit->Core().SetCaret(ZTPos(0, 0, 2), false);
    int Changes = 0;
    Edit->OnChange = [&](TZTEdit&) { ++Changes; };
    EXPECT_TRUE(Edit->AppendMarkdown("1. c\n\nEnde *kursiv*", false));
    EXPECT_EQ(Md(), "Eins\n\n1. a\n2. b\n3. c\n\nEnde *kursiv*");
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(Edit->Core().Caret(), ZTPos(0, 0, 2));
    EXPECT_FALSE(Edit->HasSelection());
    EXPECT_FALSE(Edit->AppendMarkdown("", false));
    EXPECT_TRUE(Edit->Undo());
    EXPECT_EQ(Md(), "Eins\n\n1. a\n2. b");
}

TEST_F(TZTEditOutputTest, AppendAfterBlocksWithoutTextUndoesCleanly) {
    // Each starting document ends in a block with no text: a rule, a lone rule, or a table.
    // Append, Undo and Redo must round-trip each one exactly.
    for (const char* Start : {"Text\n\n---", "---", "| a |\n| --- |\n| 1 |"}) {
        Load(Start);
        EXPECT_TRUE(Edit->AppendMarkdown("Neu\n\n---\n\nEnde", false)) << Start;
        EXPECT_EQ(Md(), std::string(Start) + "\n\nNeu\n\n---\n\nEnde");
        EXPECT_TRUE(Edit->Undo());
        EXPECT_EQ(Md(), Start);
        EXPECT_TRUE(Edit->Redo());
        EXPECT_EQ(Md(), std::string(Start) + "\n\nNeu\n\n---\n\nEnde");
    }
}

// Read-only blocks typing but not appending. The first append fills the empty document, the second
// is separated from it by a blank line, and the caret stays at the start.
TEST_F(TZTEditOutputTest, AppendWorksReadOnlyAndIntoAnEmptyDocument) {
    Edit->SetReadOnly(true);
    EXPECT_TRUE(Edit->AppendMarkdown("# Titel", false));
    EXPECT_TRUE(Edit->AppendMarkdown("Text", false));
    EXPECT_EQ(Md(), "# Titel\n\nText");
    EXPECT_EQ(Edit->Core().Caret(), ZTPos(0, 0, 0));
}

TEST_F(TZTEditOutputTest, AppendFollowsTheEndOnlyWhenAsked) {
    std::string Long;
    // Sixty paragraphs are enough to make the scroll bar appear.
    for (int I = 0; I < 60; ++I) Long += "Zeile " + std::to_string(I) + "\n\n";
    Load(Long);
    ASSERT_TRUE(Edit->ScrollBarVisible());
    // With false, the view stays at the top. With true, it scrolls to the end. The caret is left
    // at the start in both cases.
    EXPECT_TRUE(Edit->AppendMarkdown("mehr", false));
    EXPECT_EQ(Edit->ScrollY(), 0);
    EXPECT_FALSE(Edit->IsAtEnd());
    EXPECT_TRUE(Edit->AppendMarkdown("noch mehr", true));
    EXPECT_GT(Edit->ScrollY(), 0);
    EXPECT_TRUE(Edit->IsAtEnd());
    EXPECT_EQ(Edit->Core().Caret(), ZTPos(0, 0, 0));
}

} // namespace
