// Kept-source saving in the control and the toolbar: open and save gives back the
// file's bytes, an edit changes only the lines of its block.
#include <fstream>
#include <sstream>

#include <QTemporaryDir>

#include "toolbar/qt/zttoolbar.h"
#include "ztedit_fixture.h"

namespace {

// Hand-wrapped, CR LF, a byte-order mark, a "*" list and a setext heading: all of
// it the normal writer would rewrite.
const std::string HandWritten = "\xEF\xBB\xBFTitel\r\n=====\r\n\r\nErster Absatz,\r\n"
                                "von Hand umbrochen.\r\n\r\n* eins\r\n* zwei\r\n";

class TZTEditKeepSourceTest : public TZTEditTest {
protected:
    std::string Path() { return Dir.filePath("brief.md").toStdString(); }
    void Write(const std::string& ABytes) { std::ofstream(Path(), std::ios::binary) << ABytes; }
    std::string Read() {
        std::ifstream In(Path(), std::ios::binary);
        std::stringstream S;
        S << In.rdbuf();
        return S.str();
    }
    QTemporaryDir Dir;
};

TEST_F(TZTEditKeepSourceTest, OffByDefaultAnEditNormalisesTheText) {
    EXPECT_FALSE(Edit->KeepSourceFormatting());
    Edit->SetForeignMarkdown(true);
    Write(HandWritten);
    Edit->LoadFromFile(Path());
    Edit->Core().SetCaret(ZTPos(1, 0, 6), false);
    Type(" neuer");
    EXPECT_EQ(Edit->Markdown(),
              "# Titel\n\nErster neuer Absatz, von Hand umbrochen.\n\n- eins\n- zwei");
}

TEST_F(TZTEditKeepSourceTest, SavingChangesOnlyTheEditedParagraph) {
    Edit->SetForeignMarkdown(true);
    Edit->SetKeepSourceFormatting(true);
    Write(HandWritten);
    Edit->LoadFromFile(Path());
    EXPECT_EQ(Edit->Markdown(), HandWritten);
    Edit->SaveToFile(Path());
    EXPECT_EQ(Read(), HandWritten) << "open and save without an edit";

    Edit->Core().SetCaret(ZTPos(1, 0, 6), false);
    Type(" neuer");
    Edit->SaveToFile(Path());
    EXPECT_EQ(Read(),
              "\xEF\xBB\xBFTitel\r\n=====\r\n\r\nErster neuer Absatz, von Hand umbrochen.\r\n"
              "\r\n* eins\r\n* zwei\r\n");
    while (Edit->CanUndo()) Edit->Undo();
    EXPECT_EQ(Edit->Markdown(), HandWritten) << "undone back to the file's own text";
}

TEST_F(TZTEditKeepSourceTest, TheToolbarOpensAndSavesTheFileAsItIs) {
    TZTToolbar Bar;
    Bar.SetEditor(Edit.get());
    Edit->SetForeignMarkdown(true);
    Edit->SetKeepSourceFormatting(true);
    Write(HandWritten);
    ASSERT_TRUE(Bar.OpenFile(Path()));
    EXPECT_FALSE(Bar.Modified());
    ASSERT_TRUE(Bar.SaveFile(Path()));
    EXPECT_EQ(Read(), HandWritten);
}

} // namespace
