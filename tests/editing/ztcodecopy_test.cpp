// The code-block copy sequence: whole code, then each non-blank line, then again.
#include <gtest/gtest.h>

#include "editing/ztcodecopy.h"

namespace {

TEST(CodeCopy, LinesSkipBlanksAndKeepTheirOwnBlanks) {
    TZTCodeLine line;
    // The result counts the non-blank lines, 0 for empty or blank-only code. The index picks among
    // them from 1.
    EXPECT_EQ(ZTCodeLineAt("", 1, line), 0);
    EXPECT_EQ(ZTCodeLineAt(" \t\n\n", 1, line), 0);
    const std::string code = "  ls -l \r\n\t\r\nc\xC3\xA4t x\n";
    EXPECT_EQ(ZTCodeLineAt(code, 1, line), 2);
    EXPECT_EQ(line.Text, "  ls -l ");
    EXPECT_EQ(line.From, 0);
    // To stops before the CR LF, and the trailing space stays in the line.
    EXPECT_EQ(line.To, 8);
    EXPECT_EQ(ZTCodeLineAt(code, 2, line), 2);
    EXPECT_EQ(line.Text, "c\xC3\xA4t x");
    // Offsets count code points, the carriage returns and line feeds included.
    EXPECT_EQ(line.From, 13);
    EXPECT_EQ(line.To, 18);
    // An index past the count still returns the count and leaves Text empty.
    EXPECT_EQ(ZTCodeLineAt(code, 3, line), 2);
    EXPECT_EQ(line.Text, "");
}

TEST(CodeCopy, WholeCodeUsesCrLfWithoutTheFinalLineEnd) {
    // LF and CRLF both become CRLF, and only the final line end is dropped, so "a\n\n" keeps one.
    EXPECT_EQ(ZTCodeCopyText("a\n\nb\n"), "a\r\n\r\nb");
    EXPECT_EQ(ZTCodeCopyText("a\r\n\r\nb\r\n"), "a\r\n\r\nb");
    EXPECT_EQ(ZTCodeCopyText("a\n\n"), "a\r\n");
}

TEST(CodeCopy, ClicksCycleThroughWholeCodeAndLines) {
    const std::string code = "make\n\nmake install";
    TZTCodeCopySequence seq;
    // Before any click there is no label, not even for the block that will be clicked.
    EXPECT_EQ(seq.Label(3, code), "");
    struct {
        const char* Text;
        int32_t Line;
        const char* Label;
        int32_t From, To;
    } const expected[] = {
        {"make\r\n\r\nmake install", 0, "alles", 0, 18},
        {"make", 1, "1/2", 0, 4},
        {"make install", 2, "2/2", 6, 18},
        {"make\r\n\r\nmake install", 0, "alles", 0, 18},
    };
    for (const auto& e : expected) {
        TZTCodeCopy copy;
        ASSERT_TRUE(seq.Click(3, code, copy));
        EXPECT_EQ(copy.Text, e.Text);
        EXPECT_EQ(copy.Line, e.Line);
        EXPECT_EQ(copy.LineCount, 2);
        EXPECT_EQ(copy.From, e.From);
        EXPECT_EQ(copy.To, e.To);
        EXPECT_EQ(seq.Label(3, code), e.Label);
        // Only the block of the sequence gets a label; block 4 has none.
        EXPECT_EQ(seq.Label(4, code), "");
    }
    // Another block starts its own sequence; a blank block copies nothing.
    TZTCodeCopy copy;
    ASSERT_TRUE(seq.Click(5, "x", copy));
    EXPECT_EQ(copy.Line, 0);
    // A blank block copies nothing and keeps the sequence on block 5. Reset then sets Step to -1.
    EXPECT_FALSE(seq.Click(6, " \n ", copy));
    EXPECT_EQ(seq.Block(), 5);
    seq.Reset();
    EXPECT_EQ(seq.Step(), -1);
}

} // namespace
