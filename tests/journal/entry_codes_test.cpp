// Undo and redo of the entries whose operations come with the geometry
// edits, made here through the stores and recorded as those edits record.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "journal_model.hpp"
#include "journal_steps.hpp"

namespace {

std::int16_t S(int v) { return static_cast<std::int16_t>(v); }

// Square 1-2-3-4 with lines 1 to 4 and surface 1 over them.
void Square(Journal& j)
{
    j.point(0, 0);
    j.point(10, 0);
    j.point(10, 10);
    j.point(0, 10);
    j.line(1, 2);
    j.line(2, 3);
    j.line(3, 4);
    j.line(4, 1);
    j.surface({1, 2, 3, 4});
}

void UndoRedoRoundTrip(Journal& j, const ModelSnapshot& before, const ModelSnapshot& after)
{
    j.frame.OnEditUndo();
    EXPECT_EQ(Snap(j), before);
    j.frame.OnEditRedo();
    EXPECT_EQ(Snap(j), after);
}

TEST(EntryCodes, ValueSwapsOfDensityAndDivision)
{
    Journal j;
    Square(j);
    j.arc(0, 0, 10, 0, 90, 2, 4);
    ModelSnapshot before = Snap(j);
    auto* d = j.frame.OpenEntry(kOpDensity, j.h.densities);
    d->items.append({0, 0, S(j.view.m_Surfaces.at(0, 0).density)}, {});
    j.view.m_Surfaces.at(0, 0).density = 5;
    j.frame.HistoryPush(kOpDensity);
    auto* a = j.frame.OpenEntry(kOpArcDivision, j.h.divisions);
    a->items.append({0, 4, 10}, {});
    j.view.m_Lines.at(0, 4).division = 24;
    j.frame.HistoryPush(kOpArcDivision);
    ModelSnapshot after = Snap(j);
    j.frame.OnEditUndo();
    j.frame.OnEditUndo();
    EXPECT_EQ(Snap(j), before);
    j.frame.OnEditRedo();
    j.frame.OnEditRedo();
    EXPECT_EQ(Snap(j), after);
}

TEST(EntryCodes, SurfaceOrderIsAPermutationBothWays)
{
    Journal j;
    Square(j);
    j.surface({1, 2, 3, 4});
    j.view.m_Surfaces.at(0, 1).density = 7;
    ModelSnapshot before = Snap(j);
    // New order: surface 2 first.
    auto* e = j.frame.OpenEntry(kOpSurfaceOrder, j.h.orders);
    SurfaceOrderItem first{"2", 0, 1}, second{"1", 0, 0};
    e->items.append(first, {});
    e->items.append(second, {});
    std::swap(j.view.m_Surfaces.at(0, 0), j.view.m_Surfaces.at(0, 1));
    j.view.m_Surfaces.at(0, 0).number = 1;
    j.view.m_Surfaces.at(0, 1).number = 2;
    j.frame.HistoryPush(kOpSurfaceOrder);
    ModelSnapshot after = Snap(j);
    UndoRedoRoundTrip(j, before, after);
    EXPECT_EQ(j.view.m_Surfaces.at(0, 0).density, 7);
}

TEST(EntryCodes, AppendCountsOfCopiesAndAutomaticSurfaces)
{
    Journal j;
    Square(j);
    ModelSnapshot before = Snap(j);
    auto* e = j.frame.OpenEntry(kOpCopySurfaces, j.h.copy_surfaces);
    for (int k = 0; k < 4; ++k)
        j.view.PointDataSet(20 + k, 0, 0, -1);
    for (int k = 0; k < 3; ++k)
        j.view.LineDataSet(5 + k, 6 + k);
    j.view.ArcDataSet(0, 0, 0, 1, 0, 90, 8, 5, 10);
    j.view.SurfaceDataSet({"5", "6", "7", "8"}, 4, 1);
    *e = {4, 4, 1, 1};
    j.frame.ModelCounts[0] += 4;
    j.frame.ModelCounts[1] += 4;
    j.frame.ModelCounts[2] += 1;
    j.frame.ModelCounts[3] += 1;
    j.frame.HistoryPush(kOpCopySurfaces);
    ModelSnapshot after = Snap(j);
    UndoRedoRoundTrip(j, before, after);

    // Code 20 that created nothing is still an entry.
    j.frame.OpenEntry(kOpAutoSurfaces, j.h.auto_surfaces)->surfaces = 0;
    j.frame.HistoryPush(kOpAutoSurfaces);
    int top = j.h.top;
    UndoRedoRoundTrip(j, after, after);
    EXPECT_EQ(j.h.top, top);
}

// A rotation about the origin by 90 degrees with an arc whose both ends
// moved and one whose start was re-attached to a new point.
TEST(EntryCodes, PointRotationGroupWithHalfAttachedArc)
{
    Journal j;
    j.point(10, 0);
    j.point(0, 10);
    j.point(20, 20);
    j.arc(0, 0, 10, 0, 90, 1, 2);    // both ends rotate
    j.arc(5, 5, 1, 0, 45, 1, 3);     // only its start rotates
    ModelSnapshot before = Snap(j);

    auto* e = j.frame.OpenEntry(kOpMove, j.h.moves);
    e->mode = 3;
    e->first = e->second = 0;
    e->direction = 1;
    e->angle = 90;
    e->moved.append({0, 0}, {});
    e->moved.append({0, 1}, {});
    e->arcs.append({0, 0, 2, 0, 0}, {});
    e->arcs.append({0, 1, 0, 0, 0}, {});
    j.point(10, 0);    // the old place of point 1, for the arc that stays
    auto& pts = j.view.m_Points;
    pts.at(0, 0).x = 0;
    pts.at(0, 0).y = 10;
    pts.at(0, 1).x = -10;
    pts.at(0, 1).y = 0;
    auto& arc = j.view.m_Lines.at(0, 0);
    arc.start_angle = 90;
    arc.end_angle = 180;
    j.view.m_Lines.at(0, 1).start = 4;
    j.frame.HistoryPush(kOpMove);
    ASSERT_EQ(j.view.MargeAll(), 1);    // point 4 meets nothing now
    j.frame.HistoryPush(kOpMerge);
    ModelSnapshot after = Snap(j);
    int top = j.h.top;

    j.frame.OnEditUndo();    // the whole group
    EXPECT_EQ(j.h.top, top - 3);
    EXPECT_EQ(j.view.m_Points.size(), 3);
    EXPECT_NEAR(pts.at(0, 0).x, 10, 1e-9);
    EXPECT_NEAR(pts.at(0, 0).y, 0, 1e-9);
    EXPECT_NEAR(pts.at(0, 1).y, 10, 1e-9);
    EXPECT_NEAR(arc.start_angle, 0, 1e-9);
    EXPECT_EQ(j.view.m_Lines.at(0, 1).start, 1);
    EXPECT_EQ(j.h.codes[top - 3], kOpMove);    // the group reordered: 5, 2, 19
    EXPECT_EQ(j.h.codes[top - 2], kOpPoint);
    EXPECT_EQ(j.h.codes[top - 1], kOpMerge);
    EXPECT_EQ(j.frame.ModelCounts, before.counts);

    j.frame.OnEditRedo();
    EXPECT_EQ(j.h.top, top);
    EXPECT_EQ(j.h.codes[top - 3], kOpPoint);    // the recorded order again
    EXPECT_EQ(j.h.codes[top - 2], kOpMove);
    EXPECT_EQ(j.view.m_Lines.at(0, 1).start, 4);
    EXPECT_NEAR(pts.at(0, 1).x, -10, 1e-9);
    EXPECT_NEAR(arc.end_angle, 180, 1e-9);
    EXPECT_EQ(j.frame.ModelCounts, after.counts);
}

// Line 1 of the square split at its midpoint (point 5): piece 5 from 5 to
// 2 goes into the surface after line 1.
TEST(EntryCodes, LineSplitWithSurfaceSlot)
{
    Journal j;
    Square(j);
    ModelSnapshot before = Snap(j);
    auto* e = j.frame.OpenEntry(kOpSplit, j.h.splits);
    j.point(5, 0);
    j.line(5, 2);
    j.view.m_Lines.at(0, 0).end = 5;
    SurfaceRecord& s = j.view.m_Surfaces.at(0, 0);
    int lines[] = {5}, vertices[] = {5};
    InsertBoundaryRun(s, 1, lines, 1, vertices, 1, 0);
    e->a_block = 0;
    e->a_index = 0;
    e->last_a_block = 0;
    e->last_a_index = 4;
    e->state_a = 0;
    e->state_b = -1;
    e->points_created = 1;
    e->surface_slots[0] = {0, 0, 0, 0, 5, -1};
    j.frame.HistoryPush(kOpSplit);
    ASSERT_EQ(s.boundary_count, 5);
    EXPECT_EQ(s.vertices[1], 5);
    ModelSnapshot after = Snap(j);
    j.frame.OnEditUndo();
    EXPECT_EQ(Snap(j), before);
    EXPECT_EQ(j.h.top, before.counts[0] + 5);    // the square's nine entries
    j.frame.OnEditRedo();
    EXPECT_EQ(Snap(j), after);
}

// A shift that cut a group leaves its merge entry at the bottom: undoing
// it stops there.
TEST(EntryCodes, GroupCutByTheShiftStopsAtTheBottom)
{
    Journal j;
    j.point(0, 0);
    j.point(0, 0);
    j.set_point_and_merge(2, 0, 0);
    for (int k = 0; k < 995; ++k)
        j.point(k, 1);
    ASSERT_EQ(j.h.top, 1000);
    j.point(9, 9);    // drops the first creation
    j.point(9, 9);    // and the second
    j.point(9, 9);    // and the code 5: the 7 and 19 are left at the bottom
    ASSERT_EQ(j.h.codes[0], kOpDeletePoints);
    while (j.h.top > 0)
        j.frame.OnEditUndo();
    EXPECT_EQ(PointNumbers(j.view), (std::vector<int>{1, 2}));
    while (j.h.top < j.h.redo_limit)
        j.frame.OnEditRedo();
    EXPECT_EQ(j.view.m_Points.size(), 999);
}

TEST(EntryCodes, MeshDeleteEntrySwitchesTheMeshBack)
{
    Journal j;
    j.frame.m_MeshLoaded[0] = 1;
    j.view.m_MeshMode = 3;
    j.view.m_ModelFlag[0] = 0;
    j.frame.MeshDeleteRecord();
    EXPECT_EQ(j.view.m_MeshMode, -1);
    EXPECT_EQ(j.frame.m_MeshLoaded[0], 0);
    j.frame.OnEditUndo();
    EXPECT_EQ(j.view.m_MeshMode, 3);
    EXPECT_EQ(j.frame.m_MeshLoaded[0], 1);
    EXPECT_EQ(j.view.m_ModelFlag[0], 0);
    j.frame.OnEditRedo();
    EXPECT_EQ(j.view.m_MeshMode, -1);
    EXPECT_EQ(j.view.m_ModelFlag[0], 1);
}

}  // namespace
