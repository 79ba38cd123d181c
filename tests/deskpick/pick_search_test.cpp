// The nearest-item searches: distances by hand, exclusions of what is
// already picked, the marks they leave clear, and the mesh look-ups.
#include <gtest/gtest.h>

#include <functional>

#include "pick_model.hpp"

namespace {

TEST(NearestPoint, NearestFirstInStoreOrderOnTiesAndNoDistanceLimit)
{
    PickView v;
    v.cursor(0, 0);
    EXPECT_EQ(v.nearest_point(), 0);    // empty store
    v.point(10, 0);                     // 1
    v.point(-10, 0);                    // 2: as near as 1
    v.point(3, 4);                      // 3: 25
    v.point(90, 90);                    // 4
    v.cursor(0, 0);
    EXPECT_EQ(v.nearest_point(), 3);
    v.cursor(0, -3);    // 1 and 2 both 109, 3 at 58
    EXPECT_EQ(v.nearest_point(), 3);
    v.cursor(0, -20);    // 1 and 2 both 500, 3 at 585: the first of the tie
    EXPECT_EQ(v.nearest_point(), 1);
    v.cursor(-100, 100);    // far from all: still the nearest
    EXPECT_EQ(v.nearest_point(), 2);
}

TEST(NearestPoint, ExcludesWhatCreationAndPickingHoldAndLeavesNoMark)
{
    struct Case {
        const char* name;
        std::function<void(PickView&)> state;
        int expected;    // nearest to (0, 0) with points 1-4 at 1, 2, 3, 4 on x
    };
    const Case cases[] = {
        {"nothing held", [](PickView&) {}, 1},
        {"line picks", [](PickView& v) {
             v.m_LineCreate = 1;
             v.m_LinePick = {PickEntry{0, 0}, PickEntry{0, 1}};
         }, 3},
        {"line picks held but line creation off", [](PickView& v) {
             v.m_LinePick = {PickEntry{0, 0}, PickEntry{0, 1}};
         }, 1},
        {"arc method 1: its first two picks", [](PickView& v) {
             v.m_ArcCreate = {1, 1, 3, {PickEntry{0, 1}, PickEntry{0, 2}, PickEntry{0, 0}}};
         }, 1},
        {"arc method 2: all three", [](PickView& v) {
             v.m_ArcCreate = {2, 1, 3, {PickEntry{0, 1}, PickEntry{0, 2}, PickEntry{0, 0}}};
         }, 4},
        {"point pick list", [](PickView& v) {
             v.DeletePointSet(1, 0);
             v.m_PointPickList.entries[0] = {0, 0};
             v.m_PointPickList.entries[1] = {0, 2};
             v.m_PointPickList.count = 2;
         }, 2},
        {"every point listed", [](PickView& v) {
             v.DeletePointSet(1, 0);
             for (int k = 0; k < 4; ++k)
                 v.m_PointPickList.entries[k] = {0, k};
             v.m_PointPickList.count = 4;
         }, 0},
    };
    for (const Case& c : cases) {
        PickView v;
        for (int k = 1; k <= 4; ++k)
            v.point(k, 0);
        c.state(v);
        v.cursor(0, 0);
        EXPECT_EQ(v.nearest_point(), c.expected) << c.name;
        EXPECT_TRUE(v.marks_clear()) << c.name;
        // The same again: nothing was left marked to skip.
        EXPECT_EQ(v.nearest_point(), c.expected) << c.name;
    }
}

TEST(NearestLine, MeasuresToTheThreeSamplePoints)
{
    PickView v;
    // Line 1 passes 2 below the cursor, but its samples lie at x = 20, 40,
    // 60; line 2's middle (80, 20) is nearer: 1 + 324 < 361 + 4.
    v.line(v.point(0, 0), v.point(80, 0));
    v.line(v.point(70, 20), v.point(90, 20));
    v.cursor(79, 2);
    EXPECT_EQ(v.nearest_line(), 2);
    v.cursor(60, 3);
    EXPECT_EQ(v.nearest_line(), 1);
}

TEST(NearestLine, ArcSamplesFollowTheSpanAcrossZeroDegrees)
{
    PickView v;
    // The arc from 315 to 45 degrees has its middle sample at 0 degrees,
    // (50, 0); the straight line's middle (45, 0) is 25 away.
    int arc = v.arc(0, 0, 50, 315, 45);
    v.line(v.point(45, -10), v.point(45, 10));
    v.cursor(50, 0);
    EXPECT_EQ(v.nearest_line(), arc);
    // The quarter samples at 337.5 and 22.5 degrees.
    v.cursor(46, 19);
    EXPECT_EQ(v.nearest_line(), arc);
}

TEST(NearestLine, ExclusionsAndArcDivision)
{
    PickView v;
    int straight = v.line(v.point(-10, 0), v.point(10, 0));    // middle at the origin
    int near_arc = v.arc(0, 0, 30, 0, 180);                     // middle (0, 30)
    int far_arc = v.arc(0, 0, 80, 0, 180);                      // middle (0, 80)
    v.cursor(0, 0);
    EXPECT_EQ(v.nearest_line(), straight);

    // Surface creation excludes its boundary list, line picking its list.
    v.SurfaceCreateSet(1);
    v.m_SurfaceCreateList.entries[0] = {0, 0};
    v.m_SurfaceCreateList.count = 1;
    EXPECT_EQ(v.nearest_line(), near_arc);
    EXPECT_TRUE(v.marks_clear());
    v.SurfaceCreateSet(0);

    v.DeleteLineSet(1, 0);
    v.m_LinePickList.entries[0] = {0, 1};
    v.m_LinePickList.count = 1;
    EXPECT_EQ(v.nearest_line(), straight);
    v.DeleteLineSet(0, 0);

    // The arc-division dialog sees arcs only.
    v.DividedArcSet(1, 0);
    EXPECT_EQ(v.nearest_line(), near_arc);
    v.m_LinePickList.entries[0] = {0, 1};
    v.m_LinePickList.count = 1;
    EXPECT_EQ(v.nearest_line(), far_arc);
    EXPECT_TRUE(v.marks_clear());
}

// Two 40 by 40 squares side by side sharing the line x = 40.
struct TwoSquares {
    int left, right, shared;
};
TwoSquares AddTwoSquares(PickView& v)
{
    int p1 = v.point(0, 0), p2 = v.point(40, 0), p3 = v.point(40, 40), p4 = v.point(0, 40);
    int p5 = v.point(80, 0), p6 = v.point(80, 40);
    int bottom = v.line(p1, p2), shared = v.line(p2, p3), top = v.line(p3, p4), side = v.line(p4, p1);
    int bottom2 = v.line(p2, p5), side2 = v.line(p5, p6), top2 = v.line(p6, p3);
    int left = v.surface({bottom, shared, top, side});
    int right = v.surface({bottom2, side2, top2, shared});
    return {left, right, shared};
}

TEST(NearestSurface, BetweenNeighboursTheNearerOwnBoundaryWins)
{
    PickView v;
    TwoSquares s = AddTwoSquares(v);
    // Nearest boundary line: the shared one (sample (40, 20)). Own lines:
    // left's bottom sample (30, 0), right's (50, 0).
    struct Case {
        int x, y, expected;
    };
    const Case cases[] = {
        {43, 20, s.right},    // 449 against 569
        {37, 20, s.left},     // 449 against 569
        {40, 20, s.left},     // 500 each: the first stands
        {5, 20, s.left},      // nearest line the left side: one surface
        {-100, -100, s.left}, // far off: still one
    };
    for (const Case& c : cases) {
        v.cursor(c.x, c.y);
        EXPECT_EQ(v.nearest_surface(), c.expected) << c.x << ", " << c.y;
    }
    // A picked surface is left out while surface picking is on.
    v.DeleteSurfaceSet(1, 0);
    v.m_SurfacePickList.entries[0] = {0, s.right - 1};
    v.m_SurfacePickList.count = 1;
    v.cursor(43, 20);
    EXPECT_EQ(v.nearest_surface(), s.left);
    v.m_SurfacePickList.entries[1] = {0, s.left - 1};
    v.m_SurfacePickList.count = 2;
    EXPECT_EQ(v.nearest_surface(), 0);
    EXPECT_TRUE(v.marks_clear());
}

TEST(NearestSurface, OrderDialogOffersOnlyNeighboursOfThePicked)
{
    PickView v;
    // Three squares in a row from x = -90 and one apart at x 50 to 80.
    int p[8];
    for (int k = 0; k < 4; ++k) {
        p[2 * k] = v.point(-90 + 30 * k, 0);
        p[2 * k + 1] = v.point(-90 + 30 * k, 30);
    }
    int vertical[4];
    for (int k = 0; k < 4; ++k)
        vertical[k] = v.line(p[2 * k], p[2 * k + 1]);
    int row[3];
    for (int k = 0; k < 3; ++k) {
        int bottom = v.line(p[2 * k], p[2 * k + 2]);
        int top = v.line(p[2 * k + 3], p[2 * k + 1]);
        row[k] = v.surface({bottom, vertical[k + 1], top, vertical[k]});
    }
    int q1 = v.point(50, 0), q2 = v.point(80, 0), q3 = v.point(80, 30), q4 = v.point(50, 30);
    int apart = v.surface({v.line(q1, q2), v.line(q2, q3), v.line(q3, q4), v.line(q4, q1)});

    v.RepairSurfaceLinkSet(1, 0);
    v.cursor(65, 15);
    EXPECT_EQ(v.nearest_surface(), apart);    // nothing picked yet: all offered
    v.m_SurfacePickList.entries[0] = {0, row[0] - 1};
    v.m_SurfacePickList.count = 1;
    EXPECT_EQ(v.nearest_surface(), row[1]);    // the only neighbour of the first
    v.m_SurfacePickList.entries[1] = {0, row[1] - 1};
    v.m_SurfacePickList.count = 2;
    EXPECT_EQ(v.nearest_surface(), row[2]);
    EXPECT_TRUE(v.marks_clear());
    // Without the order dialog the far surface is offered again.
    v.m_SurfaceOrderMode = 0;
    EXPECT_EQ(v.nearest_surface(), apart);
}

// A mesh of one or two properties built by hand: nodes in metres, edge
// and face tables as the mesh reader leaves them.
struct HandMesh {
    PickView& v;
    explicit HandMesh(PickView& view, int rows) : v(view)
    {
        v.m_FreeEdges.resize(rows);
        v.m_FreeFaces.resize(rows);
        v.m_PropertyCount = rows;
        v.m_MeshMode = 1;
    }
    long node(double x_mm, double y_mm)
    {
        long n = v.m_NodeCount++;
        EXPECT_TRUE(v.m_MeshNodes.ensure(n));
        MeshNode& m = v.m_MeshNodes.at(n);
        m.number = static_cast<int>(n) + 1;
        m.x = x_mm / 1000;
        m.y = y_mm / 1000;
        return n;
    }
    void edge(int row, long a, long b, int share)
    {
        PropertyTable<EdgeEntry>& t = v.m_FreeEdges[row];
        long p = ++t.last;
        EXPECT_TRUE(t.table.ensure(p));
        t.table.at(p) = {static_cast<std::int16_t>(share), MeshPosOf(a), MeshPosOf(b)};
    }
    void face(int row, int element, double cx, double cy)
    {
        PropertyTable<FreeFaceEntry>& t = v.m_FreeFaces[row];
        long p = ++t.last;
        EXPECT_TRUE(t.table.ensure(p));
        t.table.at(p) = {element, {kNoMeshPos, kNoMeshPos, kNoMeshPos, kNoMeshPos}, {cx, cy, 0}};
        long e = v.m_ElementCount++;
        EXPECT_TRUE(v.m_MeshElements.ensure(e));
        v.m_MeshElements.at(e) = {203, static_cast<std::int16_t>(row), element, {}};
    }
};

TEST(NearestMesh, NodesOfTheDrawnEdgesAndFaceCentres)
{
    PickView v;
    HandMesh m(v, 2);
    long a = m.node(0, 0), b = m.node(20, 0), c = m.node(20, 20), d = m.node(-50, -50);
    m.edge(0, a, b, 0);
    m.edge(0, b, c, 1);    // inner edge
    m.edge(1, d, a, 0);
    v.PickSearchesSet();

    v.cursor(19, 18);    // nearest node c, only on the inner edge
    MeshEdgeEnd e = v.m_Searches.node();
    EXPECT_EQ(e.property, 0);
    EXPECT_EQ(e.position, 1);
    EXPECT_EQ(e.end, 1);
    EXPECT_EQ(v.HoverMeshNode(), c);

    // Mode 0 draws no inner edge unless its property is isolated.
    v.m_MeshMode = 0;
    EXPECT_EQ(v.HoverMeshNode(), b);
    v.m_PropertySelect = 1;
    EXPECT_EQ(v.HoverMeshNode(), c);
    // Outside mode 0 an isolated property is all that is searched.
    v.m_MeshMode = 1;
    v.m_PropertySelect = 2;
    v.cursor(-40, -40);
    EXPECT_EQ(v.HoverMeshNode(), d);
    v.cursor(20, 20);
    EXPECT_EQ(v.HoverMeshNode(), a);    // c is not on property 2's edges
    int property;
    long position;
    int end;
    v.NearestMeshNode(0, 1, property, position, end);
    EXPECT_EQ(property, 0);
    EXPECT_EQ(position, 1);

    m.face(0, 7, 10, 5);
    m.face(1, 9, -30, -30);
    m.face(0, 8, 15, 15);
    v.m_PropertySelect = 0;
    v.cursor(14, 14);
    MeshFacePick f = v.m_Searches.element();
    EXPECT_EQ(f.property, 0);
    EXPECT_EQ(f.position, 1);
    EXPECT_EQ(v.HoverMeshElement(), 2);    // element 8 is the third read
    v.m_PropertySelect = 2;
    EXPECT_EQ(v.HoverMeshElement(), 1);
    // Mode 0 with nothing isolated shows no element.
    v.m_MeshMode = 0;
    v.m_PropertySelect = 0;
    EXPECT_EQ(v.m_Searches.element().property, -1);
    EXPECT_EQ(v.HoverMeshElement(), -1);
}

}  // namespace
