// UTF-16 counting for input methods and the text they see around the caret.
#include <gtest/gtest.h>

#include "editing/ztcompose.h"
#include "editing/ztedcore.h"

namespace {

TEST(ComposeUtf16, StepsCountUnitsAndNeverSplitACharacter) {
    // a, grinning face (two units), ä, flag (two code points of two units each)
    const TZTUtf16Units U =
        ZTUtf16Units("a\xF0\x9F\x98\x80\xC3\xA4\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA");
    EXPECT_EQ(U, (TZTUtf16Units{1, 2, 1, 2, 2}));
    const struct {
        int32_t From, Units, Want;
    } Steps[] = {
        {0, 1, 1},  {0, 3, 2},   {0, 2, 2} /* half the emoji takes it whole */,
        {2, -2, 1}, {2, -1, 1},  {5, -4, 3},
        {0, 99, 5}, {5, -99, 0}, {-3, 1, 1} /* offsets are clamped first */,
        {9, 0, 5},
    };
    for (const auto& S : Steps)
        EXPECT_EQ(ZTStepUtf16(U, S.From, S.Units), S.Want) << S.From << " " << S.Units;
    EXPECT_EQ(ZTUtf16Between(U, 0, 5), 8);
    EXPECT_EQ(ZTUtf16Between(U, 3, 1), 0);
    EXPECT_EQ(ZTUtf16Units("\xFF\xF0\x9F"), (TZTUtf16Units{1, 1, 1})) << "broken bytes: one each";
}

TEST(ComposeUtf16, SurroundingTextIsTheCaretsCellWithTheSelectionClamped) {
    TZTDocument Doc;
    Doc.AddBlock(mbParagraph).Runs.AddText("davor", {}, "");
    TZTBlock& T = Doc.AddBlock(mbTable);
    for (const char* Text : {"x\xF0\x9F\x98\x80y", "zwei"})
        T.AddRow().Cells.emplace_back(std::make_unique<TZTTableCell>())->Runs.AddText(Text, {}, "");
    T.Aligns.assign(1, maNone);
    TZTEditCore Core(Doc);
    Core.SetCaret(ZTPos(0, 0, 2), false);
    Core.SetCaret(ZTPos(1, 0, 2), true);
    const TZTSurroundingText S = ZTSurroundingText(Core, 100);
    EXPECT_EQ(S.Text, "x\xF0\x9F\x98\x80y");
    EXPECT_EQ(S.Cursor, 3);
    EXPECT_EQ(S.Anchor, 0) << "the anchor in another block: the start of the text";
}

} // namespace
