// A band released in pick mode: which points, lines, arc lines and
// surfaces lie inside it, what is already listed, and the feeders.
#include <gtest/gtest.h>

#include <functional>

#include "pick_model.hpp"

namespace {

TEST(BoxPick, PointsInsideInStoreOrderWithTheBandEdgesIncluded)
{
    PickView v;
    v.point(10, 10);    // 1
    v.point(-5, 3);     // 2
    v.point(20, 0);     // 3: on the band's edge
    v.point(21, 0);     // 4: outside
    v.point(0, 0);      // 5
    v.DeletePointSet(1, 0);
    v.m_PickMode = 1;
    v.m_PointPickList.entries[0] = {0, 4};    // point 5 listed already
    v.m_PointPickList.count = 1;
    v.m_ListValid.fill(1);
    v.band(20, -1, -10, 10);    // corners in either order
    EXPECT_EQ(v.points_listed(), (std::vector<int>{5, 1, 2, 3}));
    EXPECT_EQ(v.fed, (std::vector<Fed>{{"PointDelListAdd", 1, 1}, {"PointDelListAdd", 2, 2},
                                       {"PointDelListAdd", 3, 3}}));
    EXPECT_EQ(v.m_ListValid[6], 0);
    EXPECT_TRUE(v.marks_clear());
    v.fed.clear();
    v.band(-100, -100, 100, 100);
    EXPECT_EQ(v.fed, (std::vector<Fed>{{"PointDelListAdd", 4, 4}}));
}

TEST(BoxPick, ZeroWidthBandTakesOnlyWhatLiesOnIt)
{
    PickView v;
    v.point(10, 5);     // 1: on it
    v.point(11, 5);     // 2
    v.point(10, 40);    // 3: beyond its end
    int a = v.point(10, -20), b = v.point(10, 20), c = v.point(9, -20);
    int on = v.line(a, b);
    v.line(c, b);
    v.DeletePointSet(1, 0);
    v.m_PickMode = 1;
    v.band(10, -30, 10, 30);
    EXPECT_EQ(v.points_listed(), (std::vector<int>{1, a, b}));
    v.DeletePointSet(0, 0);
    v.DeleteLineSet(1, 0);
    v.band(10, -30, 10, 30);
    EXPECT_EQ(v.lines_listed(), (std::vector<int>{on}));
}

TEST(BoxPick, LinesByTheirEndsArcsByEndsAndSamples)
{
    PickView v;
    int straight = v.line(v.point(-40, 0), v.point(40, 0));
    // A half circle of radius 30 above the origin: its top reaches y = 30.
    int arc = v.arc(0, 0, 30, 0, 180);
    // An arc whose span crosses 0 degrees: samples at 0, 337.5 and 22.5.
    int wrap = v.arc(60, 0, 10, 315, 45);    // ends (67.07, -7.07) and (67.07, 7.07)
    v.DeleteLineSet(1, 0);
    v.m_PickMode = 1;
    struct Case {
        int x0, y0, x1, y1;
        std::vector<int> taken;
    };
    const std::vector<Case> cases = {
        {-41, -1, 41, 1, {straight}},            // both ends of the straight line
        {-41, -1, 41, 29, {straight}},           // the arc's top sticks out
        {-41, -1, 41, 31, {straight, arc}},
        {61, -8, 69, 8, {}},                     // the wrap's middle (70, 0) sticks out
        {61, -8, 70, 8, {wrap}},                 // on the edge counts as inside
        {-31, -1, 31, 31, {arc}},                // the straight line's ends stick out
    };
    for (const Case& c : cases) {
        v.DeleteLineSet(0, 2);
        v.fed.clear();
        v.band(c.x0, c.y0, c.x1, c.y1);
        EXPECT_EQ(v.lines_listed(), c.taken) << c.x0 << " " << c.y0 << " " << c.x1 << " " << c.y1;
    }
}

TEST(BoxPick, LineFeedersAndArcDivisionOnlyArcs)
{
    struct Case {
        const char* name;
        std::function<void(PickView&)> open;
        const char* feeder;
        bool straight_taken;
    };
    const Case cases[] = {
        {"delete", [](PickView& v) { v.DeleteLineSet(1, 0); }, "LineDelListAdd", true},
        {"copy", [](PickView& v) { v.CopyLineSet(1, 0); }, "LineCopyListAdd", true},
        {"repair", [](PickView& v) { v.RepairLineSet(1, 0); }, "LineRepairListAdd", true},
        {"arc division", [](PickView& v) { v.DividedArcSet(1, 0); }, "ArcDivideListAdd", false},
    };
    for (const Case& c : cases) {
        PickView v;
        int straight = v.line(v.point(-40, 0), v.point(40, 0));
        int arc = v.arc(0, 0, 30, 0, 180);
        c.open(v);
        v.m_PickMode = 1;
        v.m_ListValid.fill(1);
        v.band(-50, -50, 50, 50);
        std::vector<Fed> expected;
        if (c.straight_taken)
            expected.push_back({c.feeder, straight, 0});
        expected.push_back({c.feeder, arc, c.straight_taken ? 1 : 0});
        EXPECT_EQ(v.fed, expected) << c.name;
        EXPECT_EQ(v.m_ListValid[9], 0) << c.name;
    }
    // The line break keeps two lines: a band adds none.
    PickView v;
    v.line(v.point(-40, 0), v.point(40, 0));
    v.BreakLineSet(1, 0);
    v.m_PickMode = 1;
    v.band(-50, -50, 50, 50);
    EXPECT_TRUE(v.fed.empty());
    EXPECT_EQ(v.m_LinePickList.count, 0);
}

TEST(BoxPick, SurfacesWhenEveryBoundaryLineIsInside)
{
    const DialogCase cases[] = {
        {"delete", [](PickView& v) { v.DeleteSurfaceSet(1, 0); }, "SurfaceDelListAdd"},
        {"copy", [](PickView& v) { v.CopySurfaceSet(1, 0); }, "SurfaceCopyListAdd"},
        {"repair", [](PickView& v) { v.RepairSurfaceSet(1, 0); }, "SurfaceRepairListAdd"},
        {"division", [](PickView& v) { v.DividedSurfaceSet(1, 0); }, "SurfaceDivideListAdd"},
    };
    for (const DialogCase& c : cases) {
        PickView v;
        // Left: the square (0,0)-(40,40). Right: from (40,0) to (80,0), an
        // arc bulging to x = 90 about (80, 20), back along y = 40 and the
        // shared line.
        int p1 = v.point(0, 0), p2 = v.point(40, 0), p3 = v.point(40, 40), p4 = v.point(0, 40);
        int p5 = v.point(80, 0), p6 = v.point(80, 40);
        int l1 = v.line(p1, p2), l2 = v.line(p2, p3), l3 = v.line(p3, p4), l4 = v.line(p4, p1);
        int l5 = v.line(p2, p5);
        int l6 = v.ArcDataSet(80, 20, 0, 20, 270, 90, p5, p6, 10);
        int l7 = v.line(p6, p3);
        v.surface({l1, l2, l3, l4});
        v.surface({l5, l6, l7, l2});
        c.open(v);
        v.m_PickMode = 1;
        v.band(-1, -1, 95, 41);    // the arc's middle (100, 20) sticks out
        EXPECT_EQ(v.fed, (std::vector<Fed>{{c.feeder, 1, 0}})) << c.name;
        v.band(-1, -1, 101, 41);    // the arc's middle (100, 20) is inside now
        EXPECT_EQ(v.fed, (std::vector<Fed>{{c.feeder, 1, 0}, {c.feeder, 2, 1}})) << c.name;
        EXPECT_TRUE(v.marks_clear()) << c.name;
    }
    // The order dialog walks neighbours one click at a time: no band.
    PickView v;
    int p1 = v.point(0, 0), p2 = v.point(10, 0), p3 = v.point(0, 10);
    v.surface({v.line(p1, p2), v.line(p2, p3), v.line(p3, p1)});
    v.RepairSurfaceLinkSet(1, 0);
    v.m_PickMode = 1;
    v.band(-50, -50, 50, 50);
    EXPECT_TRUE(v.fed.empty());
}

}  // namespace
