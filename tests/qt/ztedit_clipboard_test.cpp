// Copy, cut and paste in the control over a fake clipboard and over Qt's own;
// the selection clipboard and the middle click; HTML as Qt applications copy it.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTextDocument>

#include "clipboard/zthtmlin.h"
#include "export/zttextfile.h"
#include "model/ztparser.h"
#include "support/ztfakeclipboard.h"
#include "support/ztwordmarks.h"
#include "ztedit_fixture.h"

namespace {

// The fake clipboard lives as long as each test, and the tests expect the control's copy and paste
// to go through it: they fill and read Content under cmClipboard and cmSelection.
class TZTEditClipboardTest : public TZTEditTest {
protected:
    TZTFakeClipboard Clip;
};

TEST_F(TZTEditClipboardTest, CopyPutsThreeFlavoursAndPasteKeepsEveryConstruct) {
    const std::string Source =
        "Text {{datum}} {{?Ort*=Berlin}} ![B|240x120](b.png) ++u++ {.center}";
    Load(Source);
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_C, Qt::ControlModifier);
    // The Markdown flavour carries every extension construct unchanged, the HTML flavour has an
    // img tag for the picture, and the text flavour begins with the plain word.
    EXPECT_EQ(Clip.Content[cmClipboard].Markdown, Source);
    EXPECT_NE(Clip.Content[cmClipboard].Html.find("<img"), std::string::npos);
    EXPECT_EQ(Clip.Content[cmClipboard].Text.substr(0, 5), "Text ");
    Key(Qt::Key_End, Qt::ControlModifier);
    Key(Qt::Key_Return);
    Key(Qt::Key_V, Qt::ControlModifier);
    // The Return left an empty second paragraph, so the paste fills it and the Markdown joins the
    // two copies with one blank line.
    EXPECT_EQ(Md(), Source + "\n\n" + Source);
    // A single undo takes back the whole paste but not the Return, so two blocks remain while the
    // Markdown reads as the source alone.
    EXPECT_TRUE(Edit->Undo());
    EXPECT_EQ(Edit->Document().Count(), 2);
    EXPECT_EQ(Md(), Source);
}

TEST_F(TZTEditClipboardTest, CutDeletesOnlyWhatTheClipboardTook) {
    Load("eins zwei");
    Edit->Core().SetCaret(ZTPos(0, 0, 0), false);
    Edit->Core().SetCaret(ZTPos(0, 0, 5), true);
    // While writes are reported as busy the cut must fail and leave the document whole, so nothing
    // is deleted that the clipboard did not receive.
    Clip.BusyWrites = 5;
    EXPECT_FALSE(Edit->CutToClipboard());
    EXPECT_EQ(Md(), "eins zwei");
    // Shift+Delete cuts the same selection again; this time the clipboard takes "eins " and only
    // "zwei" is left.
    Key(Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(Md(), "zwei");
    EXPECT_EQ(Clip.Content[cmClipboard].Text, "eins ");
    Key(Qt::Key_End);
    // Shift+Insert pastes the cut text at the line end, after "zwei".
    Key(Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(Md(), "zweieins");
}

TEST_F(TZTEditClipboardTest, PasteTakesHtmlThenTextAndPlainPasteOnlyText) {
    Load("");
    // The braces fill HTML, text and an empty Markdown flavour, in that order.
    Clip.Content[cmClipboard] = {"<p><b>fett</b></p><p>zwei</p>", "fett\nzwei", ""};
    Key(Qt::Key_V, Qt::ControlModifier);
    // With no Markdown flavour, Ctrl+V imports the HTML, so the bold survives and each p element
    // becomes its own paragraph.
    EXPECT_EQ(Md(), "**fett**\n\nzwei");
    Edit->Clear();
    // Ctrl+Shift+V takes only the text flavour; its newline still splits the text into two
    // paragraphs.
    Key(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Md(), "fett\n\nzwei");
    Edit->Clear();
    Edit->SetPasteHtml(false);
    Clip.Content[cmClipboard].Text = "**nicht** fett";
    EXPECT_TRUE(Edit->PasteFromClipboard());
    // With HTML paste off and plain text not read as Markdown, the asterisks are escaped so they
    // stay literal characters.
    EXPECT_EQ(Md(), "\\*\\*nicht\\*\\* fett");
    Edit->Clear();
    // Reading plain text as Markdown turns the same asterisks into bold.
    Edit->SetPastePlainAsMarkdown(true);
    EXPECT_TRUE(Edit->PasteFromClipboard());
    EXPECT_EQ(Md(), "**nicht** fett");
}

TEST_F(TZTEditClipboardTest, OversizedHtmlPastesItsTextInstead) {
    Load("");
    // HTML ten bytes over the import limit is not parsed, so the text flavour goes in and the
    // Markdown length equals the text length.
    std::string Big(ZT_HTML_IMPORT_MAX_BYTES + 10, 'a');
    Clip.Content[cmClipboard] = {"<b>" + Big + "</b>", Big, ""};
    EXPECT_TRUE(Edit->PasteFromClipboard());
    EXPECT_EQ(Md().size(), Big.size());
}

TEST_F(TZTEditClipboardTest, LockedControlNeitherPastesNorCuts) {
    Load("Text");
    Clip.Content[cmClipboard].Text = "x";
    // CanPaste needs both an editable control and clipboard content: true here, false once
    // read-only, and false again after unlocking because the clipboard was emptied.
    EXPECT_TRUE(Edit->CanPaste());
    Edit->SelectAll();
    Edit->SetReadOnly(true);
    EXPECT_FALSE(Edit->CanPaste());
    EXPECT_FALSE(Edit->PasteFromClipboard());
    EXPECT_FALSE(Edit->CutToClipboard());
    // Copying leaves the document unchanged, so it still succeeds while read-only.
    EXPECT_TRUE(Edit->CopyToClipboard());
    EXPECT_EQ(Md(), "Text");
    Clip.Content.clear();
    Edit->SetReadOnly(false);
    EXPECT_FALSE(Edit->CanPaste());
}

TEST_F(TZTEditClipboardTest, SelectingSetsTheSelectionAndAMiddleClickPastesIt) {
    Load("eins zwei");
    // Dragging from offset 0 to 4 selects "eins"; the selection flavour gets it while the regular
    // clipboard stays empty.
    Mouse(QEvent::MouseButtonPress, PointOf(ZTPos(0, 0, 0)), 1000);
    Mouse(QEvent::MouseMove, PointOf(ZTPos(0, 0, 4)), 1010);
    Mouse(QEvent::MouseButtonRelease, PointOf(ZTPos(0, 0, 4)), 1020);
    QApplication::processEvents();
    EXPECT_EQ(Clip.Content[cmSelection].Text, "eins");
    EXPECT_EQ(Clip.Content[cmClipboard].Text, "");
    // The middle click at offset 9, the line end, pastes the selection flavour there.
    Mouse(QEvent::MouseButtonPress, PointOf(ZTPos(0, 0, 9)), 3000, Qt::NoModifier,
          Qt::MiddleButton);
    Mouse(QEvent::MouseButtonRelease, PointOf(ZTPos(0, 0, 9)), 3010, Qt::NoModifier,
          Qt::MiddleButton);
    EXPECT_EQ(Md(), "eins zweieins");
    // With SelectionMode off the middle click pastes nothing.
    Clip.SelectionMode = false;
    Mouse(QEvent::MouseButtonPress, PointOf(ZTPos(0, 0, 0)), 5000, Qt::NoModifier,
          Qt::MiddleButton);
    EXPECT_EQ(Md(), "eins zweieins");
}

// Qt's own clipboard, as another program would see it.
TEST_F(TZTEditTest, QtClipboardCarriesThePrivateFlavour) {
    // This fixture holds no fake clipboard, so the copy lands on QGuiApplication's clipboard.
    Load("**fett** {{datum}}");
    Edit->SelectAll();
    ASSERT_TRUE(Edit->CopyToClipboard());
    const QMimeData* Data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(Data, nullptr);
    // The private MIME type carries the Markdown, which is why the paste restores the bold and the
    // field exactly, while text() holds only the rendered words.
    EXPECT_TRUE(Data->hasFormat("application/x-tztedit-markdown"));
    EXPECT_TRUE(Data->hasHtml());
    EXPECT_TRUE(Data->text().startsWith("fett "));
    Edit->Clear();
    EXPECT_TRUE(Edit->CanPaste());
    EXPECT_TRUE(Edit->PasteFromClipboard());
    EXPECT_EQ(Md(), "**fett** {{datum}}");
}

// What Qt applications put on the clipboard: style spans for bold and italic.
TEST(HtmlImportFromQt, WordsAndMarksSurvive) {
    // Qt's setMarkdown and toHtml produce the style-span HTML that Qt programs copy; each word's
    // marks after ZTParseHtml must equal those from parsing the Markdown directly.
    const std::string Source = ZTLoadTextFile(std::string(ZT_TEST_DATA) + "/html_sources/words.md");
    QTextDocument Qt;
    Qt.setMarkdown(QString::fromStdString(Source));
    const std::string Html = Qt.toHtml().toStdString();
    TZTDocument Expected, Imported;
    ZTParseMarkdown(Source, Expected, true);
    ZTParseHtml(Html, Imported);
    const std::vector<std::string> Got = ZTWordMarks(Imported), Want = ZTWordMarks(Expected);
    // On a count mismatch the HTML is printed so the failing markup can be seen.
    ASSERT_EQ(Got.size(), Want.size()) << Html;
    for (size_t I = 0; I < Got.size(); ++I) EXPECT_EQ(Got[I], Want[I]) << "word " << I;
}

} // namespace
