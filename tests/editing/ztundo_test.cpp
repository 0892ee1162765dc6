/*
 * Tests TZTUndoStack, a bounded list of entries with a cursor that splits undo steps from redo
 * entries. Entry tags each entry with its First value so the tests can tell entries apart.
 */
#include <gtest/gtest.h>

#include "editing/ztundo.h"

namespace {

std::unique_ptr<TZTUndoEntry> Entry(int32_t AFirst) {
    auto e = std::make_unique<TZTUndoEntry>();
    e->First = AFirst;
    return e;
}

} // namespace

TEST(UndoStack, LimitKeepsTheNewestSteps) {
    TZTUndoStack s;
    s.SetLimit(2);
    for (int32_t i = 0; i < 3; ++i) s.Push(Entry(i));
    EXPECT_EQ(s.EntryCount(), 2);
    EXPECT_EQ(s.Count(), 2);
    // Stepping back returns the newest step first: 2, then 1. Entry 0 fell to the limit.
    EXPECT_EQ(s.StepBack()->First, 2);
    EXPECT_EQ(s.StepBack()->First, 1);
    EXPECT_EQ(s.StepBack(), nullptr);
    // A new step after undoing drops the redo entries.
    s.Push(Entry(9));
    EXPECT_EQ(s.EntryCount(), 1);
    EXPECT_FALSE(s.CanRedo());
    EXPECT_EQ(s.Top()->First, 9);
}

TEST(UndoStack, LoweringTheLimitDropsRedoEntriesBeforeUndoSteps) {
    TZTUndoStack s;
    for (int32_t i = 0; i < 4; ++i) s.Push(Entry(i));
    s.StepBack();
    s.StepBack(); // entries 0 1 | 2 3
    // Limit 3 with four entries drops redo entry 3 first, leaving 0 1 | 2. Limit 1 then drops redo
    // entry 2 and the oldest step 0, leaving 1.
    s.SetLimit(3);
    EXPECT_EQ(s.Count(), 2);
    EXPECT_EQ(s.EntryCount(), 3);
    s.SetLimit(1);
    EXPECT_EQ(s.Count(), 1);
    EXPECT_EQ(s.EntryCount(), 1);
    EXPECT_FALSE(s.CanRedo());
    EXPECT_EQ(s.StepBack()->First, 1);
}

TEST(UndoStack, LimitBelowOneBecomesOne) {
    TZTUndoStack s;
    s.SetLimit(0);
    EXPECT_EQ(s.Limit(), 1);
    s.SetLimit(-5);
    EXPECT_EQ(s.Limit(), 1);
}

TEST(UndoStack, TopOnlyWithoutRedoEntries) {
    TZTUndoStack s;
    EXPECT_EQ(s.Top(), nullptr);
    s.Push(Entry(0));
    s.Push(Entry(1));
    EXPECT_EQ(s.Top()->First, 1);
    s.StepBack();
    // Top returns null while any redo entry exists.
    EXPECT_EQ(s.Top(), nullptr);
    EXPECT_EQ(s.StepForward()->First, 1);
    EXPECT_EQ(s.StepForward(), nullptr);
}
