// The journal's rules: the 1000-entry limit, the redo tail, the load rule
// and stacks that cannot grow.
#include <gtest/gtest.h>

#include "journal_model.hpp"

namespace {

TEST(HistoryRules, EntryBeyondAThousandDropsTheOldestWithItsPayload)
{
    Journal j;
    j.point(0, 0);
    j.point(1, 0);
    ASSERT_EQ(j.erase(0, {1}), 1);    // code 7, then 997 creations
    for (int k = 0; k < 997; ++k)
        j.point(k, 5);
    ASSERT_EQ(j.h.top, 1000);
    ASSERT_EQ(j.h.deleted_points.count, 1);
    j.point(-1, -1);    // drops the first creation
    j.point(-2, -2);    // drops the second
    j.point(-3, -3);    // drops the deletion and its payload
    EXPECT_EQ(j.h.top, 1000);
    EXPECT_EQ(j.h.redo_limit, 1000);
    EXPECT_EQ(j.h.deleted_points.count, 0);
    EXPECT_EQ(j.view.m_Points.size(), 1001);
    j.frame.OnEditUndo();    // the newest entry goes first
    EXPECT_EQ(j.view.m_Points.size(), 1000);
    while (j.h.top > 0)
        j.frame.OnEditUndo();
    // The deleted point 1 stays deleted; point 2 stays created.
    EXPECT_EQ(PointNumbers(j.view), std::vector<int>{2});
    EXPECT_EQ(j.frame.ModelCounts[0], 1);
}

TEST(HistoryRules, NewEditAfterUndoEndsRedo)
{
    Journal j;
    j.point(0, 0);
    j.point(1, 0);
    j.point(2, 0);
    j.frame.OnEditUndo();
    j.frame.OnEditUndo();
    j.point(5, 5);
    EXPECT_EQ(j.h.redo_limit, j.h.top);
    ModelSnapshot before = Snap(j);
    j.frame.OnEditRedo();
    EXPECT_EQ(Snap(j), before);
    j.frame.OnEditUndo();
    EXPECT_EQ(PointNumbers(j.view), std::vector<int>{1});
}

TEST(HistoryRules, EmptyJournalAndEndOfRedoDrawNothing)
{
    Journal j;
    ModelSnapshot before = Snap(j);
    j.frame.OnEditUndo();
    j.frame.OnEditRedo();
    EXPECT_EQ(j.h.top, 0);
    EXPECT_EQ(Snap(j), before);
    EXPECT_EQ(j.frame.m_Modified, 0);
}

// Load A, edit, load B, edit: undo reaches back to A's edits and stops.
TEST(HistoryRules, LoadDiscardsThePreviousLoadAndEverythingBefore)
{
    Journal j;
    j.point(100, 100);    // before the first load: gone from the journal
    j.load_begin();
    j.view.PointDataSet(1, 1, 0, -1);
    j.frame.ModelCounts = {1, 0, 0, 0};
    j.load_end();
    j.point(2, 2);
    ModelSnapshot after_first_load = Snap(j);
    j.point(3, 3);
    j.load_begin();
    j.view.PointDataSet(7, 7, 0, -1);
    j.frame.ModelCounts = {1, 0, 0, 0};
    j.load_end();
    EXPECT_EQ(j.h.top, 3);    // A's two edits, B's load
    EXPECT_EQ(j.h.last_load, 2);
    j.point(8, 8);
    j.frame.OnEditUndo();     // B's edit
    j.frame.OnEditUndo();     // B's load: A with both edits
    EXPECT_EQ(PointNumbers(j.view), (std::vector<int>{1, 2, 3}));
    j.frame.OnEditUndo();
    EXPECT_EQ(Snap(j), after_first_load);
    j.frame.OnEditUndo();
    j.frame.OnEditUndo();     // nothing left: A's load is not undone
    EXPECT_EQ(j.h.top, 0);
    EXPECT_EQ(PointNumbers(j.view), std::vector<int>{1});
}

TEST(HistoryRules, LoadWhileThePreviousLoadIsUndoneDiscardsNothing)
{
    Journal j;
    j.point(1, 1);
    j.load_begin();
    j.frame.ModelCounts = {};
    j.load_end();
    j.frame.OnEditUndo();    // the load lies in the redo tail
    EXPECT_EQ(PointNumbers(j.view), std::vector<int>{1});
    j.load_begin();
    j.view.PointDataSet(9, 9, 0, -1);
    j.frame.ModelCounts = {1, 0, 0, 0};
    j.load_end();
    EXPECT_EQ(j.h.top, 2);
    EXPECT_EQ(j.h.last_load, 1);
    j.frame.OnEditUndo();
    j.frame.OnEditUndo();
    EXPECT_EQ(j.h.top, 0);
    EXPECT_EQ(j.view.m_Points.size(), 0);
}

TEST(HistoryRules, ShiftDroppingTheLoadEntryForgetsIt)
{
    Journal j;
    j.load_begin();
    j.load_end();
    for (int k = 0; k < 1000; ++k)
        j.point(k, 0);
    EXPECT_EQ(j.h.last_load, -1);
}

TEST(HistoryRules, StackThatCannotGrowChangesNothingAndJournalStaysUsable)
{
    Journal j;
    for (int k = 0; k < 12; ++k)
        j.point(k, 0);
    for (int k = 1; k <= 10; ++k)
        ASSERT_EQ(j.erase(0, {k}), 12 - k);    // fills the first ten entries
    ModelSnapshot before = Snap(j);
    int top = j.h.top;
    j.h.m_AllocFault = [] { return true; };
    EXPECT_EQ(j.erase(0, {11}), -1);
    EXPECT_EQ(Snap(j), before);
    EXPECT_EQ(j.h.top, top);
    EXPECT_EQ(j.h.deleted_points.capacity, 1);
    EXPECT_EQ(j.frame.errors, std::vector<int>{1});    // "MallocErr-MainFrm<MemCountSet()>-"
    j.h.m_AllocFault = nullptr;
    EXPECT_EQ(j.erase(0, {11}), 1);
    EXPECT_EQ(j.h.deleted_points.capacity, 2);
    for (int k = 0; k < 11; ++k)
        j.frame.OnEditUndo();
    EXPECT_EQ(j.view.m_Points.size(), 12);
    for (int k = 0; k < 11; ++k)
        j.frame.OnEditRedo();
    EXPECT_EQ(PointNumbers(j.view), std::vector<int>{12});
}

TEST(HistoryRules, SteppedOverCodesOnlyMoveTop)
{
    Journal j;
    j.point(1, 1);
    for (int code : {0, 6, 14}) {
        j.frame.HistoryPush(code);
        ModelSnapshot before = Snap(j);
        j.frame.OnEditUndo();
        EXPECT_EQ(Snap(j), before);
        j.frame.OnEditRedo();
        EXPECT_EQ(Snap(j), before);
        EXPECT_EQ(j.h.top, j.h.redo_limit);
    }
}

}  // namespace
