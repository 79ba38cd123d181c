// The delete operations and the merge after an edit, with their journal
// entries and the allocation failures that must change nothing.
#include <gtest/gtest.h>

#include "journal_model.hpp"

namespace {

// Point 4 is an end of the line, so only 2 goes, and erase returns the number of points left, 4.
// The next point takes 6, one past the highest number, and does not fill the gap at 2.
TEST(DeleteEdit, UsedPointStaysAndNumbersKeepTheirGaps)
{
    Journal j;
    for (int k = 1; k <= 5; ++k)
        j.point(k, 0);
    j.line(4, 5);
    EXPECT_EQ(j.erase(0, {2, 4}), 4);
    EXPECT_EQ(PointNumbers(j.view), (std::vector<int>{1, 3, 4, 5}));
    EXPECT_EQ(j.point(9, 9), 6);
    // The creation of point 6 is the newest entry, at top - 1, so the deletion sits one below it.
    EXPECT_EQ(j.h.codes[j.h.top - 2], kOpDeletePoints);
}

// Kind 0 is points, 1 lines and 2 surfaces. An unknown point number leaves top alone, whereas a
// surface delete adds its entry even with nothing removed.
TEST(DeleteEdit, NothingRemovedRecordsOnlyForSurfaces)
{
    Journal j;
    j.point(0, 0);
    int top = j.h.top;
    EXPECT_EQ(j.erase(0, {77}), 1);
    EXPECT_EQ(j.h.top, top);
    EXPECT_EQ(j.erase(2, {77}), 0);
    EXPECT_EQ(j.h.top, top + 1);
    EXPECT_EQ(j.h.codes[top], kOpDeleteSurfaces);
}

TEST(DeleteEdit, ArcCountFollowsRemovedArcs)
{
    Journal j;
    for (int k = 0; k < 4; ++k)
        j.point(k, 0);
    j.arc(0, 0, 1, 0, 90, 1, 2);
    j.arc(0, 0, 2, 0, 90, 2, 3);
    j.line(3, 4);
    EXPECT_EQ(j.erase(1, {1, 2, 3}), 0);
    EXPECT_EQ(j.frame.ModelCounts[3], 0);
    j.frame.OnEditUndo();
    // An arc counts twice, in ModelCounts[1] among the lines and in ModelCounts[3] on its own, so
    // undo has to bring back both: 3 and 2.
    EXPECT_EQ(j.frame.ModelCounts[3], 2);
    EXPECT_EQ(j.frame.ModelCounts[1], 3);
}

// Positions 999 and 1000 sit in two blocks.
TEST(DeleteEdit, DeletionAcrossABlockBoundaryIsRestoredExactly)
{
    Journal j;
    // The points go straight into the store, so the count is set by hand below and the journal is
    // not filled with 1003 creations.
    for (int k = 0; k < 1003; ++k)
        j.view.PointDataSet(k, -k, 0, -1);
    j.frame.ModelCounts[0] = 1003;
    j.frame.EditState[0] = 1;
    ModelSnapshot before = Snap(j);
    EXPECT_EQ(j.erase(0, {1000, 1001}), 1001);
    // Numbers run one ahead of positions: 1000 was the last point of block 0 and 1001 the first of
    // block 1. The two points after them move up across the boundary to close the gap.
    EXPECT_EQ(j.view.m_Points.at(0, 999).number, 1002);
    EXPECT_EQ(j.view.m_Points.at(1, 0).number, 1003);
    ModelSnapshot after = Snap(j);
    j.frame.OnEditUndo();
    EXPECT_EQ(Snap(j), before);
    j.frame.OnEditRedo();
    EXPECT_EQ(Snap(j), after);
}

// A list that cannot grow while lines are recorded leaves store, arc
// count and journal as they were.
TEST(DeleteEdit, PayloadListFailureKeepsCountAndStore)
{
    Journal j;
    for (int k = 0; k < 13; ++k)
        j.point(k, 0);
    for (int k = 1; k <= 12; ++k)
        j.arc(0, 0, k, 0, 90, k, k + 1);
    ModelSnapshot before = Snap(j);
    int top = j.h.top;
    // From here growing a list fails; erase reports that with -1, where its normal result is the
    // count left.
    j.h.m_AllocFault = [] { return true; };
    std::vector<int> all{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    EXPECT_EQ(j.erase(1, all), -1);
    EXPECT_EQ(Snap(j), before);
    EXPECT_EQ(j.h.top, top);
    EXPECT_EQ(j.view.shown.size(), 1u);    // the delete's own message
    j.h.m_AllocFault = nullptr;
    EXPECT_EQ(j.erase(1, all), 0);
    EXPECT_EQ(j.frame.ModelCounts[3], 0);
}

TEST(MargeAll, ThreeCoincidentPointsMergeTwoPerCall)
{
    Journal j;
    j.point(0, 0);
    j.point(0, 0);
    j.point(0, 0);
    j.point(5, 0);
    j.line(2, 4);
    j.line(3, 4);
    EXPECT_EQ(j.view.MargeAll(), 1);
    // MargeAll fills the payload but leaves the journal code to its caller.
    j.frame.HistoryPush(kOpMerge);
    EXPECT_EQ(PointNumbers(j.view), (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(j.view.m_Lines.at(0, 0).start, 1);
    EXPECT_EQ(j.view.m_Lines.at(0, 1).start, 3);
}

TEST(MargeAll, DuplicateLinesAndSurfacesGoTheLastSurfaceStays)
{
    Journal j;
    j.point(0, 0);
    j.point(1, 0);
    j.point(0, 1);
    j.line(1, 2);
    j.line(2, 3);
    j.line(3, 1);
    j.line(2, 1);    // duplicate of line 1, reversed
    for (int k = 0; k < 3; ++k)
        j.surface({1, 2, 3});
    EXPECT_EQ(j.view.MargeAll(), 1);
    j.frame.HistoryPush(kOpMerge);
    ASSERT_EQ(j.view.m_Surfaces.size(), 1);
    EXPECT_EQ(j.view.m_Surfaces.at(0, 0).number, 3);
    EXPECT_EQ(j.view.m_Lines.size(), 3);
    EXPECT_EQ(j.frame.ModelCounts[1], 3);
    EXPECT_EQ(j.frame.ModelCounts[2], 1);
}

TEST(MargeAll, NothingCoincidentChangesNothing)
{
    Journal j;
    j.point(0, 0);
    j.point(1, 0);
    j.line(1, 2);
    ModelSnapshot before = Snap(j);
    EXPECT_EQ(j.view.MargeAll(), 1);
    EXPECT_EQ(Snap(j), before);
    // The slot at index count is the one MargeAll has just filled and no push has claimed yet, so
    // the empty record can be read there.
    const MergePayload& e = j.h.merges.entries[j.h.merges.count];
    EXPECT_EQ(e.lines.count + e.surfaces.count, 0);
    EXPECT_EQ(e.points_deleted + e.lines_deleted + e.surfaces_deleted, 0);
}

// A surface whose boundary line would collapse to a point: refused whole.
TEST(MargeAll, SurfaceOnADegenerateLineRefusesBeforeAnyChange)
{
    Journal j;
    j.point(0, 0);
    j.point(1, 0);
    j.point(0, 1);
    j.point(0, 1);    // coincides with 3
    j.line(1, 2);
    j.line(2, 3);
    j.line(3, 4);     // collapses
    j.line(4, 1);
    j.surface({1, 2, 3, 4});
    ModelSnapshot before = Snap(j);
    int top = j.h.top;
    EXPECT_EQ(j.view.MargeAll(), 0);
    EXPECT_EQ(Snap(j), before);
    EXPECT_EQ(j.h.top, top);
}

TEST(MargeAll, PayloadFailureChangesNothing)
{
    Journal j;
    for (int k = 0; k < 12; ++k)
        j.point(0, k);
    for (int k = 0; k < 11; ++k)
        j.point(0, k);    // coincides with point k + 1
    for (int k = 13; k <= 23; ++k)
        j.line(k, 12);    // eleven lines to renumber: the list must grow
    ModelSnapshot before = Snap(j);
    int top = j.h.top;
    j.h.m_AllocFault = [] { return true; };
    EXPECT_EQ(j.view.MargeAll(), 0);
    EXPECT_EQ(Snap(j), before);
    EXPECT_EQ(j.h.top, top);
    j.h.m_AllocFault = nullptr;
    EXPECT_EQ(j.view.MargeAll(), 1);
    j.frame.HistoryPush(kOpMerge);
    // Of 23 points the 11 doubles go and 12 stay; the merge is one entry, so a single undo
    // restores points and line ends together.
    EXPECT_EQ(j.view.m_Points.size(), 12);
    j.frame.OnEditUndo();
    EXPECT_EQ(Snap(j), before);
}

}  // namespace
