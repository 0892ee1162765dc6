// Real HTML from pandoc, made from the project's own Markdown: the words and their
// bold, italic, code and link marks come through the import unchanged.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "clipboard/zthtmlin.h"
#include "export/zttextfile.h"
#include "model/ztparser.h"
#include "support/ztwordmarks.h"

namespace {

std::string RunCommand(const std::string& ACommand) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(ACommand.c_str(), "r"), pclose);
    std::string out;
    if (!pipe) return out;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, pipe.get())) > 0;) out.append(buf, n);
    return out;
}

} // namespace

TEST(HtmlImportFromPandoc, WordsAndMarksSurvive) {
    if (RunCommand("command -v pandoc").empty()) GTEST_SKIP() << "pandoc is not installed";
    const std::string source = std::string(ZT_TEST_DATA) + "/html_sources/words.md";
    const std::string html = RunCommand("pandoc -f gfm -t html '" + source + "'");
    ASSERT_FALSE(html.empty());
    TZTDocument expected, imported;
    ZTParseMarkdown(ZTLoadTextFile(source), expected, true);
    ZTParseHtml(html, imported);
    EXPECT_EQ(ZTWordMarks(imported), ZTWordMarks(expected)) << html;
    EXPECT_EQ(imported.Count(), expected.Count()) << html;
}
