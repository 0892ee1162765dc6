// Gap values set and read by the host, the command list and its dispatcher, snippets.
#include <memory>

#include "ztedit_fixture.h"

namespace {

// The two "Name*" gaps share one name, so GapNames counts distinct names (2 here) and lists them
// in order of first appearance. A name with no gap reads as an empty string. GapsComplete is false
// while "Name*" has no value.
TEST_F(TZTEditTest, GapValuesByNameAndClearing) {
    Load("{{?Name*}} und {{?Ort=Bonn}} und {{?Name*}}");
    std::vector<std::string> Names;
    EXPECT_EQ(Edit->GapNames(Names), 2);
    EXPECT_EQ(Names, (std::vector<std::string>{"Name", "Ort"}));
    EXPECT_EQ(Edit->GetGapValue("Ort"), "Bonn");
    EXPECT_EQ(Edit->GetGapValue("Fehlt"), "");
    EXPECT_FALSE(Edit->GapsComplete());

    // Form mode is for filling gaps: the host may fill them there too.
    Edit->SetFormMode(true);
    // One SetGapValue fills every gap of that name. Setting the same value again changes nothing
    // and returns false.
    EXPECT_TRUE(Edit->SetGapValue("Name", "Eva"));
    EXPECT_FALSE(Edit->SetGapValue("Name", "Eva"));
    EXPECT_EQ(Md(), "{{?Name*=Eva}} und {{?Ort=Bonn}} und {{?Name*=Eva}}");
    EXPECT_TRUE(Edit->GapsComplete());
    // The single Undo reverts both occurrences, so the fill counted as one undo step.
    EXPECT_TRUE(Edit->Undo());
    EXPECT_EQ(Edit->GetGapValue("Name"), "");

    // Read-only refuses both filling and clearing, and reports it by returning false.
    Edit->SetReadOnly(true);
    EXPECT_FALSE(Edit->SetGapValue("Name", "Max"));
    EXPECT_FALSE(Edit->ClearGaps());
    Edit->SetReadOnly(false);
    // ClearGaps also drops Ort's given value "Bonn". Once nothing holds a value, a second call
    // returns false.
    EXPECT_TRUE(Edit->ClearGaps());
    EXPECT_EQ(Md(), "{{?Name*}} und {{?Ort}} und {{?Name*}}");
    EXPECT_FALSE(Edit->ClearGaps());
}

// Offsets count a gap as one position: A is at 0, the blank at 1, B at 2.
TEST_F(TZTEditTest, ClearGapTakesTheSelectedGapElseTheOneAtTheCaret) {
    Load("{{?A=1}} {{?B=2}}");
    // Caret before B.
    Edit->Core().SetCaret(ZTPos(0, 0, 2), false);
    // With nothing selected, the gap directly after the caret is the one cleared.
    EXPECT_TRUE(Edit->ClearGap());
    EXPECT_EQ(Md(), "{{?A=1}} {{?B}}");
    // A selected as one object, the caret behind it.
    Edit->Core().SetCaret(ZTPos(0, 0, 0), false);
    // Extending the selection from 0 to 1 selects gap A as one object. ClearGap then takes the
    // selection, not the position after the caret.
    Edit->Core().SetCaret(ZTPos(0, 0, 1), true);
    EXPECT_TRUE(Edit->ClearGap());
    EXPECT_EQ(Md(), "{{?A}} {{?B}}");
    // The caret on the blank between them: no gap.
    Edit->Core().SetCaret(ZTPos(0, 0, 1), false);
    EXPECT_FALSE(Edit->ClearGap());
}

// The built-in list has 25 entries, "tabelle" first and "hilfe" last at index 24. Find matches the
// short code, umlaut included.
TEST_F(TZTEditTest, CommandListHoldsTheBuiltInCommands) {
    TZTSnippets& C = Edit->Commands();
    ASSERT_EQ(C.Count(), 25);
    EXPECT_EQ(C.Items().Items(0).Kuerzel(), "tabelle");
    EXPECT_EQ(C.Items().Items(24).Kuerzel(), "hilfe");
    const TZTSnippetItem* List = C.Find("aufzählung");
    ASSERT_NE(List, nullptr);
    EXPECT_EQ(List->Titel(), "Befehl: Aufzählung");
    EXPECT_EQ(List->Markdown(),
              "Macht den Absatz zum Punkt einer Aufzählung. Schneller: - am Absatzanfang.");
    // IsCommand compares identity with this editor's own list. An item of the same name in another
    // TZTSnippets is not a command, and nullptr gives false.
    EXPECT_TRUE(Edit->IsCommand(List));
    TZTSnippets Other;
    EXPECT_FALSE(Edit->IsCommand(&Other.Add("aufzählung", "x")));
    EXPECT_FALSE(Edit->IsCommand(nullptr));
    EXPECT_EQ(Edit->ContextMenuPopup(), nullptr);
}

// Unknown names return false. Known names match with blanks trimmed and case ignored, with "ae"
// spelled for the umlaut, and with English names such as "heading", "align", "bold" and "undo".
TEST_F(TZTEditTest, ExecCommandRunsCommandsByName) {
    Load("Text");
    EXPECT_FALSE(Edit->ExecCommand("gibtsnicht"));
    EXPECT_TRUE(Edit->ExecCommand("  Aufzaehlung "));
    EXPECT_EQ(Md(), "- Text");
    EXPECT_TRUE(Edit->ExecCommand("ABSATZ"));
    EXPECT_EQ(Md(), "Text");
    // heading cycles 1 → 2 → 3 → paragraph.
    const char* Headings[] = {"# Text", "## Text", "### Text", "Text"};
    // Trace: the loop checks each step of the cycle against the expected Markdown.
    for (const char* Expected : Headings) {
        EXPECT_TRUE(Edit->ExecCommand("heading"));
        EXPECT_EQ(Md(), Expected);
    }
    // "mitte" centres the block. "align" then steps center → right → none.
    EXPECT_TRUE(Edit->ExecCommand("mitte"));
    EXPECT_EQ(Edit->CurrentBlockAlign(), maCenter);
    EXPECT_TRUE(Edit->ExecCommand("align"));
    EXPECT_EQ(Edit->CurrentBlockAlign(), maRight);
    EXPECT_TRUE(Edit->ExecCommand("align"));
    EXPECT_EQ(Edit->CurrentBlockAlign(), maNone);
    // The field is inserted at the caret, which sits at offset 0 after Load, so it lands before
    // "Text".
    EXPECT_TRUE(Edit->ExecCommand("datum"));
    EXPECT_EQ(Md(), "{{datum}}Text");
    EXPECT_TRUE(Edit->ExecCommand("undo"));
    EXPECT_EQ(Md(), "Text");
    // Known commands that change nothing still count as known.
    Edit->SetReadOnly(true);
    // The return value tells whether the name is known: "bold" in read-only mode returns true with
    // the text unchanged.
    EXPECT_TRUE(Edit->ExecCommand("bold"));
    EXPECT_EQ(Md(), "Text");
}

// Binding the component notifies state listeners once. Destroying it unbinds the editor by itself
// and notifies again. After that, ExpandSnippet gives "" and InsertSnippet false.
TEST_F(TZTEditTest, SnippetBindingEndsWhenTheComponentIsDestroyed) {
    auto Snippets = std::make_unique<TZTSnippetsComponent>();
    int Notified = 0;
    Edit->AddStateListener(this, [&](TZTEdit&) { ++Notified; });
    Edit->SetSnippets(Snippets.get());
    EXPECT_EQ(Edit->Snippets(), Snippets.get());
    EXPECT_EQ(Notified, 1);
    Snippets.reset();
    EXPECT_EQ(Edit->Snippets(), nullptr);
    EXPECT_EQ(Notified, 2);
    EXPECT_EQ(Edit->ExpandSnippet("x"), "");
    EXPECT_FALSE(Edit->InsertSnippet("x"));
}

// The host hook sees each placeholder first. Names it leaves unhandled fall back: here {ich} comes
// from SetOwnName.
TEST_F(TZTEditTest, ExpandSnippetFillsPlaceholdersWithTheHostsHookFirst) {
    TZTSnippetsComponent Snippets;
    Snippets.SetOwnName("Eva");
    Snippets.Add("gr", "Hallo {kunde},\nGruß {ich}");
    Edit->SetSnippets(&Snippets);
    void* Sender = nullptr;
    Edit->OnExpandPlaceholder = [&](void* ASender, std::string_view AName, std::string& AValue,
                                    bool& AHandled) {
        Sender = ASender;
        if (AName != "kunde") return;
        AValue = "Max";
        AHandled = true;
    };
    // The snippet's "\n" comes out as a backslash hard break followed by CR LF. The hook's sender
    // is the editor itself.
    EXPECT_EQ(Edit->ExpandSnippet("gr"), "Hallo Max,\\\r\nGruß Eva");
    EXPECT_EQ(Sender, Edit.get());
    EXPECT_EQ(Edit->ExpandSnippet("fehlt"), "");
}

// An unknown short code inserts nothing and returns false. A known one inserts its character as
// UTF-8 bytes into the Markdown.
TEST_F(TZTEditTest, InsertEmojiByShortCode) {
    Load("");
    EXPECT_FALSE(Edit->InsertEmojiByName("gibtsnicht"));
    EXPECT_TRUE(Edit->InsertEmojiByName("smile"));
    EXPECT_EQ(Md(), "\xF0\x9F\x98\x84");
    Edit->SetReadOnly(true);
    EXPECT_FALSE(Edit->InsertEmojiByName("smile"));
}

} // namespace

namespace {

// Maps list items to their short codes in list order, so the expected vectors also check ordering.
std::vector<std::string> Names(const std::vector<TZTSnippetItem*>& AItems) {
    std::vector<std::string> Result;
    for (const TZTSnippetItem* I : AItems) Result.push_back(I->Kuerzel());
    return Result;
}

// Without snippets and without the command list there is nothing to offer. Binding a snippet
// component is enough to make HasListEntries true.
TEST_F(TZTEditTest, ListOffersSnippetsFirstThenCommandsThatApply) {
    EXPECT_FALSE(Edit->HasListEntries());
    TZTSnippetsComponent Snippets;
    Snippets.Add("zitat1", "Ein Zitat");
    Edit->SetSnippets(&Snippets);
    EXPECT_TRUE(Edit->HasListEntries());
    Load("Text");
    EXPECT_EQ(Names(Edit->ListFilter("zi", false)), (std::vector<std::string>{"zitat1"}));
    Edit->SetCommandList(true);
    // Matching snippets come before matching commands, and commands appear only once
    // SetCommandList(true) is set.
    EXPECT_EQ(Names(Edit->ListFilter("zi", false)), (std::vector<std::string>{"zitat1", "zitat"}));
    // Table commands only in a table, alignment only where a block can be aligned,
    // extensions not in standard Markdown.
    EXPECT_EQ(Names(Edit->ListFilter("zeil", false)), std::vector<std::string>{});
    EXPECT_EQ(Names(Edit->ListFilter("mi", false)), (std::vector<std::string>{"mitte"}));
    // Standard-Markdown-only mode hides the alignment command and every command starting with
    // "da".
    Edit->SetStandardMarkdownOnly(true);
    EXPECT_EQ(Names(Edit->ListFilter("mi", false)), std::vector<std::string>{});
    EXPECT_EQ(Names(Edit->ListFilter("da", false)), std::vector<std::string>{});
    Edit->SetStandardMarkdownOnly(false);
    Load("| a | b |\n| --- | --- |\n| 1 | 2 |");
    // The second field is the cell index counted row by row (a=0, b=1, 1=2, 2=3), so this is the
    // start of cell "2".
    Edit->Core().SetCaret(ZTPos(0, 3, 0), false);
    ASSERT_TRUE(Edit->CaretInTable());
    EXPECT_EQ(Names(Edit->ListFilter("zeil", false)), (std::vector<std::string>{"zeile"}));
}

// OnResolveField supplies every field's text. The test changes the host value afterwards, so only
// RefreshFields can bring the new text into the chip.
TEST_F(TZTEditTest, RefreshFieldsShowsNewHostValues) {
    std::string Value = "kurz";
    Edit->OnResolveField = [&](TZTEdit&, const std::string&, std::string& AValue, bool& AResolved) {
        AValue = Value;
        AResolved = true;
    };
    Load("{{kunde}}");
    TZTRect Before, After;
    TZTFontSpec Font;
    ASSERT_TRUE(Edit->Layout().ChipInfo(ZTPos(0, 0, 0), Before, Font));
    Value = "ein sehr viel längerer Name";
    Edit->RefreshFields();
    // The layout is rebuilt before it is read again, so the chip width reflects the longer value.
    Edit->EnsureLayout();
    ASSERT_TRUE(Edit->Layout().ChipInfo(ZTPos(0, 0, 0), After, Font));
    EXPECT_GT(After.Right - After.Left, Before.Right - Before.Left);
}

} // namespace
