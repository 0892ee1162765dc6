/*
 * Tests of the Markdown reader. Three case tables pair inputs with expected dumps, read with each
 * case's own Align and Foreign options. Further tests cover line ends, clearing and a single
 * notification per parse, splitting and naming the alignment attribute, and pathological inputs
 * that must finish and keep their text.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "model/ztparser.h"
#include "support/ztcasetable.h"
#include "support/ztdump.h"
#include "support/ztpathological.h"

namespace {

// Fails when the table has no cases, so a table that cannot be found does not pass by checking
// nothing. Each failure is traced to file:line along with the input.
void RunCaseTable(const std::string& AFileName) {
    const std::vector<TZTCase> cases = ZTReadCaseTable(AFileName);
    ASSERT_FALSE(cases.empty());
    for (const TZTCase& c : cases) {
        SCOPED_TRACE(c.File + ":" + std::to_string(c.Line) + " input " + ZTDumpText(c.Input));
        TZTDocument doc;
        ZTParseMarkdown(c.Input, doc, TZTReadOptions{.Align = c.Align, .Foreign = c.Foreign});
        EXPECT_EQ(ZTDumpDocument(doc), c.Expected);
    }
}

} // namespace

TEST(BlockReader, CaseTable) {
    RunCaseTable("reader_blocks.txt");
}
TEST(InlineReader, CaseTable) {
    RunCaseTable("reader_inline.txt");
}
TEST(ForeignReader, CaseTable) {
    RunCaseTable("reader_foreign.txt");
}

// CR LF and a lone CR both end a line, so "b\rc" is two lines of one paragraph, read as "b c".
TEST(BlockReader, LineEnds) {
    TZTDocument doc;
    ZTParseMarkdown("# a\r\nb\rc\r\n\r\n- d\r", doc, true);
    EXPECT_EQ(ZTDumpDocument(doc), "h1: \"a\"\npara: \"b c\"\nbullet 0: \"d\"\n");
    ZTParseMarkdown("```\r\nx\r\r\n```", doc, true);
    EXPECT_EQ(ZTDumpDocument(doc), "code \"\": \"x\\n\"\n");
}

// The rule added before the parse is gone afterwards, each parse notifies exactly once, and the
// update count is back to 0 afterwards. Even empty input clears the document and notifies.
TEST(BlockReader, ClearsAndNotifiesOnce) {
    TZTDocument doc;
    doc.AddBlock(mbRule);
    int notified = 0;
    doc.OnChange = [&](TZTDocument&) { ++notified; };
    ZTParseMarkdown("a\n\nb", doc, true);
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(doc.Count(), 2);
    EXPECT_EQ(doc.UpdateCount(), 0);
    ZTParseMarkdown("", doc, false);
    EXPECT_EQ(doc.Count(), 0);
    EXPECT_EQ(notified, 2);
}

// The attribute splits off only when text stands before it on the same line, separated by a space
// or tab; names are English or German in any case, and trailing blanks are allowed. On failure the
// text is unchanged and align is set to maNone, overwriting the maLeft it started with.
TEST(AlignAttr, Split) {
    const struct {
        const char* In;
        bool Ok;
        TZTAlign Align;
        const char* Out;
    } cases[] = {
        {"Hello {.mitte}", true, maCenter, "Hello"},
        {"Hi {.Right} \t", true, maRight, "Hi"},
        {"a \t{.zentriert}", true, maCenter, "a"},
        {"a {.LINKS}", true, maLeft, "a"},
        {"a\nb {.rechts}", true, maRight, "a\nb"},
        {"{.center}", false, maNone, "{.center}"},
        {" {.center}", false, maNone, " {.center}"},
        {"a\n {.center}", false, maNone, "a\n {.center}"},
        {"a {.center", false, maNone, "a {.center"},
        {"a {x\n.center}", false, maNone, "a {x\n.center}"},
        {"a{.center}", false, maNone, "a{.center}"},
        {"a {.middle}", false, maNone, "a {.middle}"},
        {"a {}", false, maNone, "a {}"},
    };
    for (const auto& c : cases) {
        std::string text = c.In;
        TZTAlign align = maLeft;
        EXPECT_EQ(ZTSplitAlignAttr(text, align), c.Ok) << c.In;
        EXPECT_EQ(align, c.Align) << c.In;
        EXPECT_EQ(text, c.Out) << c.In;
    }
}

// Every alignment other than maNone writes a name that the splitter reads back to the same value.
TEST(AlignAttr, NamesReadBack) {
    EXPECT_EQ(ZTAlignAttrName(maNone), "");
    for (TZTAlign align : {maLeft, maCenter, maRight}) {
        std::string text = "x " + ZTAlignAttrName(align);
        TZTAlign read = maNone;
        EXPECT_TRUE(ZTSplitAlignAttr(text, read));
        EXPECT_EQ(read, align);
    }
}

// Every pattern of 100 KiB must be parsed in both align modes. The dump must hold at least as many
// "a" letters as the input; it may hold more, since labels such as "para" add their own.
TEST(BlockReader, PathologicalInputEndsAndKeepsItsText) {
    constexpr size_t Size = 100 * 1024;
    for (const TZTPathologicalPattern& pattern : ZTPathologicalPatterns()) {
        const std::string input = pattern.Make(Size);
        const size_t letters = size_t(std::count(input.begin(), input.end(), 'a'));
        for (bool align : {true, false}) {
            TZTDocument doc;
            ZTParseMarkdown(input, doc, align);
            const std::string dump = ZTDumpDocument(doc);
            EXPECT_GE(size_t(std::count(dump.begin(), dump.end(), 'a')), letters) << pattern.Name;
        }
    }
}
