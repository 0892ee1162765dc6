// Kept-source saving, case by case: which lines an edit changes, and which stay
// as they were in the file.
#include <gtest/gtest.h>

#include <functional>

#include "model/ztgapfill.h"
#include "model/ztwriter.h"
#include "support/ztdump.h"
#include "support/ztkeptread.h"

namespace {

using TEdit = std::function<void(TZTDocument&)>;

// Returns an edit that adds AText as one plain run (no styles, no link) at the end of block
// ABlock's runs. The lambda holds the view, not the characters, so the text must outlive the edit;
// every case passes a literal.
TEdit Append(int32_t ABlock, std::string_view AText) {
    return [=](TZTDocument& D) { D.Blocks(ABlock).Runs.AddText(AText, {}, {}); };
}

// Returns an edit that removes a block, then renumbers all lists. The first item left keeps its
// number and the items after it follow on. So deleting "1. a" from "1. a, 2. b, 3. c" leaves b at
// 2 and c at 3, and their source lines can stay as they were.
TEdit Delete(int32_t ABlock) {
    return [=](TZTDocument& D) {
        D.DeleteBlock(ABlock);
        D.RenumberLists(0, D.Count() - 1);
    };
}

// Returns an edit that puts a new paragraph at index AAt, so the blocks from AAt on move down by
// one.
TEdit InsertParagraph(int32_t AAt, std::string_view AText) {
    return [=](TZTDocument& D) { D.InsertBlock(AAt, mbParagraph).Runs.AddText(AText, {}, {}); };
}

// Returns an edit that inserts an ordered item numbered 1 and then renumbers. Inserted at 0 before
// "1) a, 2) b", z keeps 1 while a and b become 2 and 3. Their numbers change, so the whole list is
// written afresh in "1." form.
TEdit InsertItem(int32_t AAt, std::string_view AText) {
    return [=](TZTDocument& D) {
        TZTBlock& item = D.InsertBlock(AAt, mbListItem);
        item.Ordered = true;
        item.Number = 1;
        item.Runs.AddText(AText, {}, {});
        D.RenumberLists(0, D.Count() - 1);
    };
}

// Returns an edit that adds a row of two cells, each holding "n", to the table at ABlock. It
// matches the two-column table of its case.
TEdit AddTableRow(int32_t ABlock) {
    return [=](TZTDocument& D) {
        TZTTableRow& row = D.Blocks(ABlock).AddRow();
        for (int k = 0; k < 2; ++k) {
            row.Cells.push_back(std::make_unique<TZTTableCell>());
            row.Cells.back()->Runs.AddText("n", {}, {});
        }
    };
}

// Returns an edit that fills every gap named AName with AValue. In its case, "{{?Name}}" is
// written back as "{{?Name=Anna}}".
TEdit Fill(std::string_view AName, std::string_view AValue) {
    return [=](TZTDocument& D) { ZTFillGaps(D, AName, AValue); };
}

// Returns an edit that only clears the Ordered flag and does not renumber, so the item's number is
// left as it was.
TEdit MakeBullet(int32_t ABlock) {
    return [=](TZTDocument& D) { D.Blocks(ABlock).Ordered = false; };
}

// Returns an edit that changes nothing, to check that a read-only round leaves fields and bold
// markers byte for byte.
TEdit Nothing() {
    return [](TZTDocument&) {};
}

// Holds one case: a name used as the failure trace, the source text, the edit, and the exact bytes
// the kept-source writer must give.
struct TCase {
    const char* Name;
    std::string Source;
    TEdit Edit;
    std::string Expected;
    // No entry in the table sets this, so every case is read with the constructs of Markdown from
    // elsewhere turned on.
    bool Foreign = true;
};

// Each entry names what it pins down. The expected text shows which blocks keep their source bytes
// and which the normal writer rewrites (such as "*" bullets becoming "-", or a setext heading
// becoming "#").
const TCase Cases[] = {
    {"CR LF stays in untouched blocks, a new block follows the file",
     "# T\r\n\r\nOne\r\ntwo\r\n\r\nLast\r\n", InsertParagraph(2, "New"),
     "# T\r\n\r\nOne\r\ntwo\r\n\r\nNew\r\n\r\nLast\r\n"},
    {"CR LF in an edited paragraph", "# T\r\n\r\nOne\r\ntwo\r\n", Append(1, "!"),
     "# T\r\n\r\nOne two!\r\n"},
    {"no final line break", "a\n\nb", Append(1, "c"), "a\n\nbc"},
    {"no final line break, first block edited", "a\n\nb", Append(0, "c"), "ac\n\nb"},
    {"byte-order mark kept when the first block changes", "\xEF\xBB\xBFone\n\ntwo\n",
     Append(0, "!"), "\xEF\xBB\xBFone!\n\ntwo\n"},
    {"tabs in an untouched list", "- a\n\t- b\tc\n\npara\n", Append(2, "!"),
     "- a\n\t- b\tc\n\npara!\n"},
    {"hard-break spaces kept", "line one  \nline two\n\nother\n", Append(1, "!"),
     "line one  \nline two\n\nother!\n"},
    {"lazy continuation kept", "> quote\nlazy\n\npara\n", Append(1, "!"),
     "> quote\nlazy\n\npara!\n"},
    {"setext heading kept beside an edited paragraph", "Title\n=====\ntext\n", Append(1, "!"),
     "Title\n=====\n\ntext!\n"},
    {"edited setext heading", "Title\n=====\n\ntext\n", Append(0, "!"), "# Title!\n\ntext\n"},
    {"paragraph above a kept setext heading deleted", "para\n\nTitle\n---\n", Delete(0),
     "Title\n---\n"},
    {"loose list kept", "- a\n\n- b\n\npara\n", Append(2, "!"), "- a\n\n- b\n\npara!\n"},
    {"tight list, one item edited: the list is written", "* a\n* b\n\npara\n", Append(1, "!"),
     "- a\n- b!\n\npara\n"},
    {"edit inside a nested list item", "* a\n    * b\n* c\n\nend\n", Append(1, "!"),
     "- a\n  - b!\n- c\n\nend\n"},
    {"deleting the first item keeps the others' numbers and text", "1. a\n2. b\n3. c\n\nend\n",
     Delete(0), "2. b\n3. c\n\nend\n"},
    {"renumbered items are written", "1) a\n2) b\n\nend\n", InsertItem(0, "z"),
     "1. z\n2. a\n3. b\n\nend\n"},
    {"joined quotes kept", "> a\n>\n> b\n\npara\n", Append(2, "!"), "> a\n>\n> b\n\npara!\n"},
    {"joined quotes, one edited: the chain is written", "> a\n>\n>   b\n", Append(0, "!"),
     "> a!\n>\n> b\n"},
    {"a table row added", "| a | b |\n|---|---|\n| 1 | 2 |\n\nSome *text*\nwrapped\n",
     AddTableRow(0), "| a | b |\n| --- | --- |\n| 1 | 2 |\n| n | n |\n\nSome *text*\nwrapped\n"},
    {"a gap filled", "Dear {{?Name}},\n\nsome *text*\nwrapped\n", Fill("Name", "Anna"),
     "Dear {{?Name=Anna}},\n\nsome *text*\nwrapped\n"},
    {"a field untouched", "Date: {{datum}}\n\n__bold__\n", Nothing(),
     "Date: {{datum}}\n\n__bold__\n"},
    {"references keep their definition when its paragraph is written",
     "[a]: http://x\nText\n\nsee [a]\n", Append(0, "!"), "Text!\n\nsee [a]\n\n[a]: http://x\n"},
    {"an unclosed fence at the end stays open", "para\n\n```\ncode", Append(0, "!"),
     "para!\n\n```\ncode"},
    {"an unclosed fence closes when a block follows it", "para\n\n```\ncode\n",
     InsertParagraph(2, "after"), "para\n\n```\ncode\n```\n\nafter\n"},
    {"indented code after a new list", "para\n\n    code\n", InsertParagraph(0, "x"),
     "x\n\npara\n\n    code\n"},
    // A line of control characters reads as a blank paragraph, which the normal
    // writer leaves out; kept, the line stays.
    {"a blank centred paragraph keeps its line", "a\n\n\x01 {.center}\n\nb\n", Append(0, "!"),
     "a!\n\n\x01 {.center}\n\nb\n"},
    {"a blank paragraph after a written list keeps its line", "- a\n\n\x01\n\npara\n",
     Append(0, "!"), "- a!\n\n\x01\n\npara\n"},
    {"a blank paragraph between list items is left out with the list", "- a\n\n\x01\n\n- b\n",
     Append(0, "!"), "- a!\n- b\n"},
    // Markdown from elsewhere: list items hold what is indented under their text.
    {"an indented paragraph outside the edited item keeps its lines",
     "3. three\n\n  continued\n\tcode\n", Append(0, "!"), "3. three!\n\n  continued\n\tcode\n"},
    {"a paragraph inside an edited item keeps its lines", "- a\n\n  inside the item\n",
     Append(0, "!"), "- a!\n\n  inside the item\n"},
    {"a paragraph that would read differently inside the edited item is written",
     "1. a\n\n  text\n    -\n", MakeBullet(0), "- a\n\ntext -\n"},
    // Alone after the last block, "[a]:⏎=====" would be a setext heading.
    {"definitions moved out of a written item go on one line each",
     "- [b c]: /in-item\n[a]:\n=====\n\nsee [a]\n", Append(0, "x"),
     "- x\n\nsee [a]\n\n[b c]: /in-item\n\n[a]: =====\n"},
    // Kept away from the item it was read in, the paragraph would take "---" as
    // its underline: the rule after it gets a blank line.
    {"a line after a paragraph moved out of its item starts afresh", "- a\n\n  para\n---\n",
     InsertParagraph(1, "x"), "- a\n\nx\n\n  para\n\n---\n"},
    {"a line after item code the item's end closed is not indented into it",
     "- a\n  ```\n  code\npara\n\n  tail\n", Delete(2), "- a\n  ```\n  code\n\ntail\n"},
    // The second definition begins on a lazy line and goes on over a quote line.
    {"a definition going on from a lazy line into the quote is moved on one line",
     "> [a]: /x\n[b]:\n> /y\n\nsee [b]\n", Append(0, "!"), "see [b](/y)!\n\n[a]: /x\n\n[b]: /y\n"},
    {"a quote holding a definition from a lazy line keeps its lines",
     "> [a]: /x\n[b]:\n> /y\n> quoted\n\nsee [b]\n", Append(1, "!"),
     "> [a]: /x\n[b]:\n> /y\n> quoted\n\nsee [b](/y)!\n"},
    // The quote line ends the new item whichever column it stands at; what follows
    // reads as it did in the file.
    {"a block after an empty quote line keeps its lines among new items", "   q\n>\nh  \n",
     InsertItem(0, "z"), "1. z\n\n   q\n>\nh  \n"},
    {"a heading right after a paragraph now among new items keeps its lines", "   p\n# h\n",
     InsertItem(0, "z"), "1. z\n\n   p\n# h\n"},
    // At the margin, the lazy "-" of a paragraph read inside its item would be an underline.
    {"a paragraph read inside an item is written away from it", "-\n\n  p\n-\n",
     InsertParagraph(1, "x"), "-\n\nx\n\np -\n"},
};

// Checks each case in two ways: the kept-source output must equal the expected bytes exactly, and
// it must read back to the same model as the normal writer's output.
TEST(KeepSourceCases, EditsChangeOnlyTheirBlocks) {
    for (const TCase& c : Cases) {
        SCOPED_TRACE(c.Name);
        TZTKeptDoc doc;
        // Reading fills both the model (doc.Doc) and doc.Map. The map is handed to the writer
        // later, so that blocks the edit left alone come back as their original lines.
        ZTReadKept(c.Source, c.Foreign, doc);
        // An edit that throws stops the whole test, cases after it included; the message carries a
        // dump of the model as it was read.
        ASSERT_NO_THROW(c.Edit(doc.Doc)) << ZTDumpDocument(doc.Doc);
        // Given the map, the writer copies untouched blocks from the source and writes only the
        // changed ones.
        const std::string kept = ZTWriteMarkdown(doc.Doc, doc.Map);
        EXPECT_EQ(kept, c.Expected) << c.Name;
        // Kept bytes may differ from the normal writer's, but never in meaning. Both texts are
        // read in the case's mode and their dumps must match.
        EXPECT_EQ(ZTReadFileDump(kept, c.Foreign),
                  ZTReadFileDump(ZTWriteMarkdown(doc.Doc), c.Foreign))
            << c.Name;
    }
}

} // namespace
