// A left click: creation picks, the feeder each open dialog gets, the
// line-break and arc-division rules, pick mode, and the growth of the
// surface-creation list.
#include <gtest/gtest.h>

#include <functional>

#include "pick_model.hpp"
#include "view_messages.hpp"

namespace {

// Points 1 to 4 at x = 1, 2, 3, 4 on the x axis.
void FourPoints(PickView& v)
{
    // Points are made in order of x, so a point's number equals its x and its zero-based store
    // index is one less.
    for (int k = 1; k <= 4; ++k)
        v.point(k, 0);
}

// A listed point is passed over by the next search, so clicking the same spot walks outward: from
// x = 0 the distances 1, 2, 3 and 4 give points 1 to 4. The fifth and sixth clicks find none left
// and must leave both the list and the feeder calls alone.
TEST(ClickPoint, RepeatedClicksTakeTheNextNearestUntilNoneIsLeft)
{
    PickView v;
    FourPoints(v);
    v.DeletePointSet(1, 0);
    // Filled with ones so that a zero afterwards can only come from the clicks; the redraw count
    // is cleared next for the same reason.
    v.m_ListValid.fill(1);
    v.redraws = 0;
    for (int k = 0; k < 6; ++k)
        v.click(0, 0);
    EXPECT_EQ(v.points_listed(), (std::vector<int>{1, 2, 3, 4}));
    // The second value is the list count before the pick is added, so the first pick reports
    // position 0.
    EXPECT_EQ(v.fed, (std::vector<Fed>{{"PointDelListAdd", 1, 0}, {"PointDelListAdd", 2, 1},
                                       {"PointDelListAdd", 3, 2}, {"PointDelListAdd", 4, 3}}));
    EXPECT_EQ(v.redraws, 6);    // every click redraws, also one that finds nothing
    EXPECT_EQ(v.m_ListValid[6], 0);
    // Entry 9 goes with line picks, as the line tests below check, so a point pick has to leave it
    // set.
    EXPECT_EQ(v.m_ListValid[9], 1);
    EXPECT_TRUE(v.marks_clear());
}

// No distance limit applies to a click. From (100, -100) point 4 is about 138.6 away and point 3
// about 139.3, so 4 is taken although the click is nowhere near it.
TEST(ClickPoint, FarClickAndTheDialogsFeeders)
{
    const DialogCase cases[] = {
        {"delete", [](PickView& v) { v.DeletePointSet(1, 0); }, "PointDelListAdd"},
        {"copy", [](PickView& v) { v.CopyPointSet(1, 0); }, "PointCopyListAdd"},
        {"repair", [](PickView& v) { v.RepairPointSet(1, 0); }, "PointRepairListAdd"},
        {"repair before copy", [](PickView& v) {
             v.CopyPointSet(1, 0);
             // Setting the flag directly leaves the copy mode on as well, so two modes compete and
             // the case shows which is asked first.
             v.m_PointRepairMode = 1;
         }, "PointRepairListAdd"},
    };
    for (const DialogCase& c : cases) {
        PickView v;
        FourPoints(v);
        c.open(v);
        v.click(100, -100);
        EXPECT_EQ(v.fed, (std::vector<Fed>{{c.feeder, 4, 0}})) << c.name;
    }
}

// Pick mode reserves the mouse for bands while a dialog is open, so a single click lists nothing.
// Line creation ignores pick mode and still takes its point.
TEST(ClickPoint, PickModeStopsDialogClicksButNotCreation)
{
    PickView v;
    FourPoints(v);
    v.DeletePointSet(1, 0);
    v.m_PickMode = 1;
    v.click(0, 0);
    EXPECT_TRUE(v.fed.empty());
    EXPECT_EQ(v.m_PointPickList.count, 0);
    // The delete dialog is closed first, so that the next click can only be answered by line
    // creation.
    v.DeletePointSet(0, 0);
    v.LineCreateSet(1);
    v.click(0, 0);
    EXPECT_EQ(v.fed, (std::vector<Fed>{{"LineSetPointAdd", 1, 1}}));
}

TEST(ClickCreation, LineSlotsAlternateAfterTheFirstTwo)
{
    PickView v;
    FourPoints(v);
    v.LineCreateSet(1);
    // Each click at the origin takes the nearest point not held: 1, 2,
    // then 3 replaces the start (1), 1 the end (2), 2 the start (3).
    const int numbers[] = {1, 2, 3, 1, 2};
    // For line creation the feeder's second value is the end being set, 1 for the start and 2 for
    // the end, not a list position.
    const int which[] = {1, 2, 1, 2, 1};
    // The count is not the number of points held: after two picks it swings between 3 and 2. At 2
    // the next pick replaces the start and at 3 the end.
    const int counts[] = {1, 2, 3, 2, 3};
    for (int k = 0; k < 5; ++k) {
        v.fed.clear();
        v.m_ListValid.fill(1);
        v.click(0, 0);
        EXPECT_EQ(v.fed, (std::vector<Fed>{{"LineSetPointAdd", numbers[k], which[k]}})) << k;
        EXPECT_EQ(v.m_LinePickCount, counts[k]) << k;
        EXPECT_EQ(v.m_ListValid[6], 0);
    }
    EXPECT_EQ(v.m_LinePick[0].index, 1);    // point 2
    EXPECT_EQ(v.m_LinePick[1].index, 0);    // point 1
}

TEST(ClickCreation, ArcPicksGoToThePairTheDialogFilled)
{
    PickView v;
    FourPoints(v);
    v.ArcCreateSet(1, 1);
    // Scripted answers of the frame, one per click: pairs 1 to 3 are real boxes, while 4 means
    // that none took the point.
    v.arc_pairs = {1, 2, 4, 3};
    v.click(0, 0);    // point 1 into pair 1
    v.click(0, 0);    // point 2 into pair 2
    v.click(0, 0);    // point 3: no box had the focus
    EXPECT_EQ(v.m_ArcCreate.count, 2);
    // A refused pick leaves its slot at -1 and the count at 2. Point 3 is therefore not held, and
    // the next click finds it again.
    EXPECT_EQ(v.m_ArcCreate.picks[2].index, -1);
    v.click(0, 0);    // point 3 again, now into pair 3
    EXPECT_EQ(v.arc_points, (std::vector<std::pair<double, double>>{{1, 0}, {2, 0}, {3, 0}, {3, 0}}));
    EXPECT_EQ(v.m_ArcCreate.count, 3);
    EXPECT_EQ(v.m_ArcCreate.picks[0].index, 0);
    EXPECT_EQ(v.m_ArcCreate.picks[1].index, 1);
    EXPECT_EQ(v.m_ArcCreate.picks[2].index, 2);
    // Arc picks go through ArcSetPointAdd, which records coordinates in arc_points, so the list of
    // feeder calls stays empty.
    EXPECT_TRUE(v.fed.empty());
}

// Lines 1 to 4: horizontal, 10 long, at heights 0, 10, 20, 30 from x = 0.
void FourLines(PickView& v)
{
    // Line k + 1 lies at height 10k with two end points of its own. C++ does not fix which
    // argument is evaluated first, so rely on the line numbers and not on which end has the lower
    // point number.
    for (int k = 0; k < 4; ++k)
        v.line(v.point(0, 10 * k), v.point(10, 10 * k));
}

TEST(ClickLine, LineBreakKeepsTheLastTwo)
{
    PickView v;
    FourLines(v);
    v.BreakLineSet(1, 0);
    for (int k = 0; k < 3; ++k)
        v.click(5, 10 * k);
    EXPECT_EQ(v.lines_listed(), (std::vector<int>{2, 3}));
    v.click(5, 30);
    EXPECT_EQ(v.lines_listed(), (std::vector<int>{3, 4}));
    // The dialog's list still holds two when a third comes: it appends at 2
    // and drops its own oldest.
    EXPECT_EQ(v.fed, (std::vector<Fed>{{"LineBreakListAdd", 1, 0}, {"LineBreakListAdd", 2, 1},
                                       {"LineBreakListAdd", 3, 2}, {"LineBreakListAdd", 4, 2}}));
    // After the shift down to two entries the third slot is emptied again, so no stale pick is
    // left behind the count.
    EXPECT_EQ(v.m_LinePickList.entries[2].index, -1);
}

TEST(ClickLine, TheDialogsFeedersInTheirOrder)
{
    const DialogCase cases[] = {
        {"delete", [](PickView& v) { v.DeleteLineSet(1, 0); }, "LineDelListAdd"},
        {"copy", [](PickView& v) { v.CopyLineSet(1, 0); }, "LineCopyListAdd"},
        {"repair", [](PickView& v) { v.RepairLineSet(1, 0); }, "LineRepairListAdd"},
        {"break", [](PickView& v) { v.BreakLineSet(1, 0); }, "LineBreakListAdd"},
        {"break before copy", [](PickView& v) {
             // Two modes are on at once here and in the next case; together they fix the order
             // repair, then break, then copy.
             v.CopyLineSet(1, 0);
             v.m_LineBreakMode = 1;
         }, "LineBreakListAdd"},
        {"repair before break", [](PickView& v) {
             v.BreakLineSet(1, 0);
             v.m_LineRepairMode = 1;
         }, "LineRepairListAdd"},
    };
    for (const DialogCase& c : cases) {
        PickView v;
        FourLines(v);
        c.open(v);
        v.m_ListValid.fill(1);
        v.click(5, 31);
        EXPECT_EQ(v.fed, (std::vector<Fed>{{c.feeder, 4, 0}})) << c.name;
        EXPECT_EQ(v.m_ListValid[9], 0) << c.name;
    }
}

TEST(ClickLine, ArcDivisionTakesTheNearestArc)
{
    PickView v;
    FourLines(v);
    v.DividedArcSet(1, 0);
    v.click(5, 0);    // no arc at all
    EXPECT_TRUE(v.fed.empty());
    EXPECT_EQ(v.m_LinePickList.count, 0);
    int arc = v.arc(50, 50, 10, 0, 90);
    v.click(5, 0);    // on line 1, far from the arc
    EXPECT_EQ(v.fed, (std::vector<Fed>{{"ArcDivideListAdd", arc, 0}}));
    EXPECT_EQ(v.lines_listed(), (std::vector<int>{arc}));
}

// Two 40 by 40 squares side by side sharing the line x = 40: surfaces 1
// (left) and 2 (right).
void TwoSquares(PickView& v)
{
    int p1 = v.point(0, 0), p2 = v.point(40, 0), p3 = v.point(40, 40), p4 = v.point(0, 40);
    int p5 = v.point(80, 0), p6 = v.point(80, 40);
    // Line l2 is the shared side and appears in both boundaries, so a surface cannot be told apart
    // by that line alone.
    int l1 = v.line(p1, p2), l2 = v.line(p2, p3), l3 = v.line(p3, p4), l4 = v.line(p4, p1);
    int l5 = v.line(p2, p5), l6 = v.line(p5, p6), l7 = v.line(p6, p3);
    v.surface({l1, l2, l3, l4});
    v.surface({l5, l6, l7, l2});
}

TEST(ClickSurface, TheDialogsFeedersInTheirOrder)
{
    const DialogCase cases[] = {
        {"delete", [](PickView& v) { v.DeleteSurfaceSet(1, 0); }, "SurfaceDelListAdd"},
        {"repair", [](PickView& v) { v.RepairSurfaceSet(1, 0); }, "SurfaceRepairListAdd"},
        {"copy", [](PickView& v) { v.CopySurfaceSet(1, 0); }, "SurfaceCopyListAdd"},
        {"order", [](PickView& v) { v.RepairSurfaceLinkSet(1, 0); }, "SurfaceLinkRepairListAdd"},
        {"division", [](PickView& v) { v.DividedSurfaceSet(1, 0); }, "SurfaceDivideListAdd"},
        {"copy before repair", [](PickView& v) {
             // The repair mode stays on beside copy, and below the order mode beside division; the
             // feeder called shows which one wins.
             v.RepairSurfaceSet(1, 0);
             v.m_SurfaceCopyMode = 1;
         }, "SurfaceCopyListAdd"},
        {"division before order", [](PickView& v) {
             v.RepairSurfaceLinkSet(1, 0);
             v.m_SurfaceDivideMode = 1;
         }, "SurfaceDivideListAdd"},
    };
    for (const DialogCase& c : cases) {
        PickView v;
        TwoSquares(v);
        c.open(v);
        v.m_ListValid.fill(1);
        // The click is 3 to the right of the shared side, inside surface 2, so that one comes
        // first.
        v.click(43, 20);
        v.click(43, 20);    // the right one is listed: the left is left
        EXPECT_EQ(v.fed, (std::vector<Fed>{{c.feeder, 2, 0}, {c.feeder, 1, 1}})) << c.name;
        EXPECT_EQ(v.m_ListValid[12], 0) << c.name;
        EXPECT_TRUE(v.marks_clear()) << c.name;
    }
}

// 120 short lines side by side along the x axis.
void ManyLines(PickView& v)
{
    // The chain runs from x = -60 to 60, inside the fixed window, and neighbouring lines share a
    // point. Line k starts at x = k - 61, so its distance from the left end grows with its number.
    int last = v.point(-60, 0);
    for (int k = 1; k <= 120; ++k) {
        int next = v.point(-60 + k, 0);
        v.line(last, next);
        last = next;
    }
}

TEST(ClickSurfaceCreate, BoundaryListGrowsByAHundredOnceFull)
{
    PickView v;
    ManyLines(v);
    v.SurfaceCreateSet(1);
    ASSERT_EQ(v.m_SurfaceCreateList.entries.size(), 100u);
    // One short of full: 99 picks in 100 entries must not trigger growth yet.
    for (int k = 0; k < 99; ++k)
        v.click(-60, 0);
    EXPECT_EQ(v.m_SurfaceCreateList.count, 99);
    EXPECT_EQ(v.m_SurfaceCreateList.entries.size(), 100u);
    v.click(-60, 0);    // fills it
    EXPECT_EQ(v.m_SurfaceCreateList.count, 100);
    // Capacity counts blocks of a hundred entries. The list grows as soon as the last entry is
    // filled, not when the next pick arrives, so a free entry is ready for pick 101.
    EXPECT_EQ(v.m_SurfaceCreateList.capacity, 2);
    EXPECT_EQ(v.m_SurfaceCreateList.entries.size(), 200u);
    v.click(-60, 0);
    ASSERT_EQ(v.fed.size(), 101u);
    // Lines are taken from the left end in order, each at its position.
    for (int k = 0; k < 101; ++k)
        ASSERT_EQ(v.fed[k], (Fed{"SurfaceSetListAdd", k + 1, k})) << k;
    EXPECT_TRUE(v.shown.empty());
    EXPECT_TRUE(v.marks_clear());
}

TEST(ClickSurfaceCreate, FailedGrowthDropsThePickWithMessage58)
{
    PickView v;
    ManyLines(v);
    v.SurfaceCreateSet(1);
    for (int k = 0; k < 99; ++k)
        v.click(-60, 0);
    v.fed.clear();
    int calls = 0;
    // Makes only the first allocation request fail. The hook holds a reference to the local
    // counter, so it is removed again once the failing click is done.
    v.m_AllocFault = [&calls] { return ++calls == 1; };
    v.click(-60, 0);
    v.m_AllocFault = nullptr;
    EXPECT_EQ(calls, 1);
    // The pick had already filled the last entry when growth failed, so it is undone completely:
    // count back to 99, entry 99 back to -1, and the feeder not called, which keeps the dialog's
    // list in step with the view's.
    EXPECT_EQ(v.m_SurfaceCreateList.count, 99);
    EXPECT_EQ(v.m_SurfaceCreateList.capacity, 1);
    EXPECT_EQ(v.m_SurfaceCreateList.entries.size(), 100u);
    EXPECT_EQ(v.m_SurfaceCreateList.entries[99].index, -1);
    EXPECT_TRUE(v.fed.empty());
    ASSERT_EQ(v.shown.size(), 1u);
    EXPECT_EQ(v.shown[0], ViewErrorText(58));
    // Checks the wording itself, since the comparison above would also pass if the message table
    // held a wrong text.
    EXPECT_NE(v.shown[0].find("MallocErr ---CQuarloGUIView<OnLButtonDown>"), std::string::npos);
    // Memory back: the same line is picked again and the list grows.
    v.click(-60, 0);
    EXPECT_EQ(v.fed, (std::vector<Fed>{{"SurfaceSetListAdd", 100, 99}}));
    EXPECT_EQ(v.m_SurfaceCreateList.capacity, 2);
}

}  // namespace
