#include <gtest/gtest.h>

#include "model/ztparser.h"
#include "support/ztcasetable.h"
#include "support/ztdump.h"

namespace {

void RunCaseTable(const std::string& AFileName) {
    const std::vector<TZTCase> cases = ZTReadCaseTable(AFileName);
    ASSERT_FALSE(cases.empty());
    for (const TZTCase& c : cases) {
        SCOPED_TRACE(c.File + ":" + std::to_string(c.Line) + " input " + ZTDumpText(c.Input));
        TZTDocument doc;
        ZTParseMarkdown(c.Input, doc, c.Align);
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
