// Inline styles over selections and pending styles for the next typed text.
#include <gtest/gtest.h>

#include "ztedfixture.h"

// Bold with a collapsed caret sets a pending style and records no undo step. Both typed runs take
// it, so "XY" comes out bold between the untouched "a" and "b".
TEST(EditStyles, PendingStyleAppliesToTheNextTypedText) {
    TZTEditFixture f("ab");
    f.Run({"caret 0 0 1", "bold"});
    EXPECT_TRUE(f.Core.HasStyle(misBold));
    EXPECT_FALSE(f.Core.CanUndo());
    f.Run({"type X", "type Y"});
    EXPECT_EQ(f.Dump(), "para: \"a\" b\"XY\" \"b\"\n");
}

// Right then left ends at the same offset, yet X comes out plain, so the move itself drops the
// pending style, not where the caret lands.
TEST(EditStyles, MovingTheCaretDropsPendingStyles) {
    TZTEditFixture f("ab");
    f.Run({"caret 0 0 1", "bold", "right", "left", "type X"});
    EXPECT_EQ(f.Dump(), "para: \"aXb\"\n");
}

// Inside bold text, bold turns the style off for the next text. Code and italic exclude each
// other, so x ends up italic only.
TEST(EditStyles, PendingStylesToggleAndStayExclusive) {
    TZTEditFixture f("**ab**");
    f.Run({"caret 0 0 2", "bold"}); // off for the next text
    EXPECT_FALSE(f.Core.HasStyle(misBold));
    f.Run({"code"});
    EXPECT_TRUE(f.Core.HasStyle(misCode));
    f.Run({"italic"}); // italic removes code
    EXPECT_FALSE(f.Core.HasStyle(misCode));
    f.Run({"type x"});
    EXPECT_EQ(f.Dump(), "para: b\"ab\" i\"x\"\n");
}

// Over a selection, code replaces bold and italic, and bold replaces code again. The second bold
// removes it. Each toggle is its own undo step, three in all.
TEST(EditStyles, CodeIsExclusiveOverASelection) {
    TZTEditFixture f("***ab***");
    f.Run({"caret 0 0 0", "extend 0 0 2", "code"});
    EXPECT_EQ(f.Dump(), "para: c\"ab\"\n");
    f.Run({"bold"});
    EXPECT_EQ(f.Dump(), "para: b\"ab\"\n");
    f.Run({"bold"});
    EXPECT_EQ(f.Dump(), "para: \"ab\"\n");
    EXPECT_EQ(f.Core.UndoStack().Count(), 3);
}

// HasStyle holds only when every character of the selection has the style. A selection holding
// only the image has no text, so ToggleStyle fails and records nothing.
TEST(EditStyles, HasStyleOverSelections) {
    TZTEditFixture f("*ab*cd ![i](p.png)");
    f.Run({"caret 0 0 0", "extend 0 0 2"});
    EXPECT_TRUE(f.Core.HasStyle(misItalic));
    f.Run({"extend 0 0 3"});
    EXPECT_FALSE(f.Core.HasStyle(misItalic)); // only partly italic
    f.Run({"caret 0 0 5", "extend 0 0 6"});
    EXPECT_FALSE(f.Core.HasStyle(misItalic));  // only an image
    EXPECT_FALSE(f.Core.ToggleStyle(misBold)); // nothing to style
    EXPECT_FALSE(f.Core.CanUndo());
}

// The selection runs from offset 1 of the paragraph into cell 1 of the table, so both cells are
// bolded and the code block after it is not. The event reads first block, old count, new count:
// 0,2,2.
TEST(EditStyles, SelectionOverBlocksAndCells) {
    TZTEditFixture f("ab\n\n| c | d |\n|---|---|\n\n```\ncode\n```\n");
    f.Run({"caret 0 0 1", "extend 1 1 1", "bold"});
    EXPECT_EQ(f.Dump(),
              "para: \"a\" b\"b\"\ntable [none,none]: {b\"c\" | b\"d\"}\ncode \"\": \"code\"\n");
    EXPECT_TRUE(f.Core.HasStyle(misBold));
    EXPECT_EQ(f.Events, "0,2,2;");
}

// Under standard-only, underline can be removed from a selection but not added, nor set as a
// pending style.
TEST(EditStyles, UnderlineUnderStandardOnly) {
    TZTEditFixture f("ab ++cd++");
    f.Core.SetStandardOnly(true);
    f.Run({"caret 0 0 0", "extend 0 0 2"});
    EXPECT_FALSE(f.Core.ToggleStyle(misUnderline)); // may not be added
    f.Run({"caret 0 0 3", "extend 0 0 5"});
    EXPECT_TRUE(f.Core.ToggleStyle(misUnderline)); // may be removed
    EXPECT_EQ(f.Dump(), "para: \"ab cd\"\n");
    f.Run({"caret 0 0 1", "under"});
    EXPECT_FALSE(f.Core.HasStyle(misUnderline));
}

// A code block takes no styles, so the pending bold is never set and y is typed plain.
TEST(EditStyles, NoStylesInCodeBlocks) {
    TZTEditFixture f("```\nx\n```\n");
    f.Run({"caret 0 0 1", "bold"});
    EXPECT_FALSE(f.Core.HasStyle(misBold));
    f.Run({"type y"});
    EXPECT_EQ(f.Dump(), "code \"\": \"xy\"\n");
}
