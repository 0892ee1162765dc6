// The control's properties: the Markdown cache, zoom, colour schemes, listeners.
#include <cstdio>
#include <functional>
#include <system_error>
#include <utility>
#include <vector>

#include <QDir>

#include "export/zttextfile.h"
#include "ztedit_fixture.h"

namespace {

TEST_F(TZTEditTest, WritingTheSameMarkdownKeepsCaretUndoAndScroll) {
    Load("Eins\n\nZwei");
    int Changes = 0;
    Edit->OnChange = [&](TZTEdit&) { ++Changes; };
    Key(Qt::Key_End);
    Type("x");
    ASSERT_EQ(Md(), "Einsx\n\nZwei");
    Changes = 0;
    // The text equals what the editor already holds after typing, so the call fires no OnChange,
    // keeps undo, and leaves the caret after "Einsx" at offset 5.
    Edit->SetMarkdown("Einsx\n\nZwei");
    EXPECT_EQ(Changes, 0);
    EXPECT_TRUE(Edit->CanUndo());
    EXPECT_EQ(Edit->Core().Caret(), ZTPos(0, 0, 5));

    // Different text replaces the document: one OnChange, the undo history is dropped and the
    // scroll goes back to 0.
    Edit->SetMarkdown("Neu");
    EXPECT_EQ(Changes, 1);
    EXPECT_FALSE(Edit->CanUndo());
    EXPECT_EQ(Edit->ScrollY(), 0);

    TZTEdit Empty;
    int EmptyChanges = 0;
    Empty.OnChange = [&](TZTEdit&) { ++EmptyChanges; };
    // An empty editor given an empty string is unchanged too, so nothing is notified.
    Empty.SetMarkdown("");
    EXPECT_EQ(EmptyChanges, 0);
}

TEST_F(TZTEditTest, ForeignMarkdownReadsWhatOtherEditorsWrite) {
    const std::string Foreign = "Titel\n=====\n\nSiehe [Doku].\n\n[doku]: https://a.b/\n";
    EXPECT_FALSE(Edit->ForeignMarkdown());
    // With the property off, its default, the underlined title is not read as a heading, so no h1
    // appears.
    Edit->SetMarkdown(Foreign);
    EXPECT_EQ(Edit->AsHtml().find("<h1>"), std::string::npos);
    Edit->SetForeignMarkdown(true);
    // Clearing first makes the next SetMarkdown differ from the current text; the first test shows
    // that identical text is not taken in again.
    Edit->SetMarkdown("");
    Edit->SetMarkdown(Foreign);
    const std::string Html = Edit->AsHtml();
    EXPECT_NE(Html.find("<h1>Titel</h1>"), std::string::npos) << Html;
    // The reference link is resolved from its definition, keeping the text "Doku", and the link
    // gets rel attributes.
    EXPECT_NE(Html.find("<a href=\"https://a.b/\" rel=\"noopener noreferrer\">Doku</a>"),
              std::string::npos)
        << Html;
}

// Every way Markdown is handed to the editor follows the property, and only it.
TEST_F(TZTEditTest, ForeignMarkdownCoversAppendAndInsert) {
    const std::string Foreign = "Titel\n=====\n\nSiehe [Doku].\n\n[doku]: https://a.b/\n";
    // The text as written back when the foreign syntax is understood: the underlined title becomes
    // "#" and the reference link becomes inline.
    const std::string Read = "# Titel\n\nSiehe [Doku](https://a.b/).";
    const std::vector<std::pair<const char*, std::function<bool()>>> Ways = {
        {"Append", [&] { return Edit->AppendMarkdown(Foreign, false); }},
        {"Insert", [&] { return Edit->InsertMarkdown(Foreign); }},
    };
    // Each way runs with the property off and on, and only with it on does Markdown() equal Read,
    // so the comparison must equal On.
    for (const auto& [Name, Hand] : Ways)
        for (const bool On : {false, true}) {
            Edit->SetForeignMarkdown(On);
            Load("");
            EXPECT_TRUE(Hand()) << Name;
            EXPECT_EQ(Edit->Markdown() == Read, On) << Name << " " << On << "\n"
                                                    << Edit->Markdown();
        }
}

TEST_F(TZTEditTest, NumbersAreClamped) {
    // Zoom is held to 50..400 percent: at 400 ZoomIn has no room and returns false, while ZoomOut
    // can still step down.
    Edit->SetZoomPercent(30);
    EXPECT_EQ(Edit->ZoomPercent(), 50);
    Edit->SetZoomPercent(1000);
    EXPECT_EQ(Edit->ZoomPercent(), 400);
    EXPECT_FALSE(Edit->ZoomIn());
    EXPECT_TRUE(Edit->ZoomOut());
    // Lower bounds: a PDF font size of 6 and an emoji frame time of 20 ms.
    Edit->SetPdfFontSize(3);
    EXPECT_EQ(Edit->PdfFontSize(), 6);
    Edit->SetEmojiFrameMs(5);
    EXPECT_EQ(Edit->EmojiFrameMs(), 20);
}

TEST_F(TZTEditTest, ScrollBarAppearsForTallDocumentsAndNarrowsTheLayout) {
    Load("kurz");
    EXPECT_FALSE(Edit->ScrollBarVisible());
    const int32_t FullWidth = Edit->Layout().Width();
    std::string Long;
    for (int I = 0; I < 80; ++I) Long += "Absatz " + std::to_string(I) + "\n\n";
    Load(Long);
    EXPECT_TRUE(Edit->ScrollBarVisible());
    // The visible scroll bar takes width from the layout, so 80 paragraphs are laid out narrower.
    EXPECT_LT(Edit->Layout().Width(), FullWidth);
    Load("kurz");
    EXPECT_FALSE(Edit->ScrollBarVisible());
}

TEST_F(TZTEditTest, ZoomKeepsTheTopBlockInPlace) {
    std::string Long;
    for (int I = 0; I < 200; ++I) Long += "Absatz " + std::to_string(I) + "\n\n";
    Load(Long);
    // Block 100 is put at the top; after zooming to 150 percent, EnsureLayout brings the layout up
    // to date and the same block must still be at ScrollY.
    Edit->SetScrollY(Edit->Layout().Blocks(100).Top);
    Edit->SetZoomPercent(150);
    Edit->EnsureLayout();
    EXPECT_EQ(Edit->Layout().BlockAtY(Edit->ScrollY()), 100);
}

TEST_F(TZTEditTest, StateListenersAreNotifiedAndMayRemoveThemselves) {
    int A = 0, B = 0;
    int OwnerA = 0, OwnerB = 0;
    Edit->AddStateListener(&OwnerA, [&](TZTEdit& E) {
        ++A;
        // The listener removes itself while it is being notified, so it runs for the first of the
        // two changes only and A ends at 1.
        E.RemoveStateListener(&OwnerA);
    });
    Edit->AddStateListener(&OwnerB, [&](TZTEdit&) { ++B; });
    // A second listener for the same owner is not added: only the first counts, so B ends at 2
    // rather than 202.
    Edit->AddStateListener(&OwnerB, [&](TZTEdit&) { B += 100; });
    Edit->SetReadOnly(true);
    Edit->SetReadOnly(false);
    EXPECT_EQ(A, 1);
    EXPECT_EQ(B, 2);
}

TEST_F(TZTEditTest, DarkSchemeSetsBackgroundAndText) {
    Edit->SetColorScheme(mcsDark);
    const TZTSchemeColors Dark = ZTSchemeColors(mcsDark);
    EXPECT_EQ(Edit->Color(), Dark.Background);
    EXPECT_EQ(Edit->FontColor(), Dark.Text);
    const QImage Shot = Edit->grab().toImage();
    // A point 20 pixels in from the bottom-right corner must show plain background in the scheme's
    // colour.
    const QColor Corner = Shot.pixelColor(Edit->width() - 20, Edit->height() - 20);
    EXPECT_EQ(Corner.red(), ZTRed(Dark.Background));
    EXPECT_EQ(Corner.blue(), ZTBlue(Dark.Background));
}

TEST_F(TZTEditTest, LockedEditingCommandsReturnFalse) {
    Load("Text");
    Edit->SetReadOnly(true);
    // While read-only, each editing command returns false and the text stays as loaded.
    EXPECT_FALSE(Edit->ToggleStyle(misBold));
    EXPECT_FALSE(Edit->InsertMarkdown("x"));
    EXPECT_FALSE(Edit->Undo());
    EXPECT_EQ(Md(), "Text");
}

// The text set or loaded is what Markdown() gives until the first change, even where
// the writer would write it otherwise; after the change and its undo it is written.
TEST_F(TZTEditTest, MarkdownIsTheTextLoadedUntilTheFirstChange) {
    // The two spaces after "#" and the "*" bullets are not how the writer writes them, so this
    // exact text comes back only until the first edit.
    const std::string Text = "#  Titel\n\n* eins\n* zwei\n";
    const std::string Name = QDir::tempPath().toStdString() + "/ztedit_test_loaded.md";
    ZTSaveTextFile(Name, Text);
    Edit->LoadFromFile(Name);
    EXPECT_EQ(Md(), Text);
    Key(Qt::Key_End);
    Type("!");
    // After a change, Markdown() comes from the writer: one space after "#", "-" bullets and no
    // final newline.
    EXPECT_EQ(Md(), "# Titel!\n\n- eins\n- zwei");
    ASSERT_TRUE(Edit->Undo());
    // Undo restores the content but not the loaded spelling, which stays in the writer's form.
    EXPECT_EQ(Md(), "# Titel\n\n- eins\n- zwei");
    Edit->SetMarkdown(Text);
    EXPECT_EQ(Md(), Text);
    std::remove(Name.c_str());
}

TEST_F(TZTEditTest, FilesRoundTripAndMissingFilesRaise) {
    Load("# Titel\n\nText");
    const std::string Name = QDir::tempPath().toStdString() + "/ztedit_test_file.md";
    Edit->SaveToFile(Name);
    TZTEdit Other;
    Other.LoadFromFile(Name);
    EXPECT_EQ(Other.Markdown(), "# Titel\n\nText");
    // A missing file throws std::system_error and leaves the document as it was;
    // InsertMarkdownFile reports the same case by returning false.
    EXPECT_THROW(Other.LoadFromFile(Name + ".fehlt"), std::system_error);
    EXPECT_EQ(Other.Markdown(), "# Titel\n\nText");
    EXPECT_FALSE(Other.InsertMarkdownFile(Name + ".fehlt"));
    EXPECT_EQ(Other.Markdown(), "# Titel\n\nText");
}

} // namespace
