// What the source map records about the list items around each block, which the
// kept-source writer uses to tell where a block's lines read the same.
#include <gtest/gtest.h>

#include "support/ztkeptread.h"

namespace {

// Per block: the open item columns ("2,4"), then "any" when it reads the same
// among any items, then "ended" for item code the item's end closed.
std::string Describe(const TZTSourceMap& AMap) {
    std::string out;
    std::vector<int64_t> columns;
    for (int32_t i = 0; i < AMap.Count(); ++i) {
        AMap.OpenItems(i, columns);
        std::string line;
        for (int64_t c : columns) line += (line.empty() ? "" : ",") + std::to_string(c);
        if (AMap.ReadsAmongAnyItems(i)) line += " any";
        if (AMap.EndedByItem(i)) line += " ended";
        out += "[" + line + "]";
    }
    return out;
}

TEST(SourceMap, RecordsTheListItemsAroundEachBlock) {
    struct TCase {
        const char* Text;
        const char* Foreign;
        const char* Dialect;
    };
    const TCase Cases[] = {
        // Nested items, a paragraph inside the inner one, one at the margin.
        {"- a\n  - b\n\n    inside b\n\npara\n", "[2 any][2,4 any][2,4][ any]", "[][][][]"},
        // A paragraph indented less than the item's text is outside it.
        {"3. three\n\n  continued\n", "[3 any][ any]", "[][]"},
        // A later line that is an underline or a fence among other items.
        {"text\n    -\n\nmore\n     ~~~\n", "[][]", "[][]"},
        // Item code: closed by its fence, or by the item's end (the dialect has no
        // item code: the fences end the items, the last one runs to the end).
        {"- a\n  ```\n  x\n  ```\n- b\n  ```\n  y\nz\n", "[2 any][2][2 any][2 ended][ any]",
         "[][][][]"},
        {"# Title\n\n---\n\n> quote\n", "[ any][ any][]", "[][][]"},
    };
    for (const TCase& c : Cases) {
        for (bool foreign : {true, false}) {
            TZTKeptDoc doc;
            ZTReadKept(c.Text, foreign, doc);
            ASSERT_TRUE(doc.Map.Valid()) << c.Text;
            EXPECT_EQ(doc.Map.ItemsHoldBlocks(), foreign);
            EXPECT_EQ(Describe(doc.Map), foreign ? c.Foreign : c.Dialect)
                << c.Text << " foreign " << foreign;
        }
    }
}

} // namespace
