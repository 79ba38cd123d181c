// Arc lines from the three arc dialogs on a view wired to a frame and its
// journal: the arc computed, its points reused or appended, the counts and
// journal entries, the refusals and the limits.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../georepair/georepair_model.hpp"
#include "arc_create.hpp"

namespace {

struct XY {
    double x, y;
};

// Two typed points and the third or the extra value, by method.
struct ArcInput {
    int method;    // 1 centre-start-end, 2 centre-start-angle, 3 start-end-radius
    // Typed input only for method 1. The rows of methods 2 and 3 give {0, 0} here, since the
    // creators compute the third point themselves.
    XY p1, p2, p3;
    double extra;    // angle (2) or radius (3)
};

// The creators take the coordinates as x1, x2, x3, y1, y2, y3, so point n has its x at index n - 1
// and its y at n + 2: p[4] is the y of the second point. The last three slots start at 0.
ArcPoints Slots(const ArcInput& in)
{
    return {in.p1.x, in.p2.x, in.p3.x, in.p1.y, in.p2.y, in.p3.y, 0, 0, 0};
}

// Refills p from the input on each call, so nothing computed for an earlier arc is carried into
// the next, and hands back the creator's own status. A method other than 1 or 2 runs as
// start-end-radius.
int Create(Journal& j, const ArcInput& in, ArcPoints& p)
{
    p = Slots(in);
    switch (in.method) {
    case 1: return ArcCreateCentreStartEnd(j.view, p);
    case 2: return ArcCreateCentreStartAngle(j.view, p, in.extra);
    default: return ArcCreateStartEndRadius(j.view, p, in.extra);
    }
}

// Radians in one degree: the tables hold degrees, while std::cos and std::sin take radians.
constexpr double kDeg = 3.141592653589793 / 180;

// Angles are in degrees, counted anticlockwise. The end angle is the start angle plus the sweep,
// so it can pass 360: a start at 270 swept by 359.999 ends at 629.999.
struct MadeArc {
    const char* what;
    ArcInput in;
    XY centre;
    double radius, start_angle, end_angle;
    XY start, end;    // the points the arc joins
};

// In the off-origin row the start (2, 8) lies 5 above the centre (2, 3), giving radius 5. The
// typed end (-4, 3) is 6 away, so it only sets the direction 180 and the arc ends at (-3, 3). For
// method 3 the order of the points picks the centre: (1, 0) to (0, 1) turns about the origin, the
// reverse about (1, 1).
const MadeArc kMade[] = {
    {"end only gives the direction", {1, {0, 0}, {10, 0}, {0, 5}, 0}, {0, 0}, 10, 0, 90,
     {10, 0}, {0, 10}},
    {"start and end swapped sweeps 270", {1, {0, 0}, {0, 10}, {10, 0}, 0}, {0, 0}, 10, 90, 360,
     {0, 10}, {10, 0}},
    {"centre off the origin", {1, {2, 3}, {2, 8}, {-4, 3}, 0}, {2, 3}, 5, 90, 180, {2, 8},
     {-3, 3}},
    {"angle 350", {2, {0, 0}, {10, 0}, {0, 0}, 350}, {0, 0}, 10, 0, 350, {10, 0},
     {10 * std::cos(350 * kDeg), 10 * std::sin(350 * kDeg)}},
    {"angle beyond a turn", {2, {0, 0}, {0, -10}, {0, 0}, 359.999}, {0, 0}, 10, 270, 629.999,
     {0, -10}, {10 * std::cos(629.999 * kDeg), 10 * std::sin(629.999 * kDeg)}},
    {"quarter about the origin", {3, {1, 0}, {0, 1}, {0, 0}, 1}, {0, 0}, 1, 0, 90, {1, 0},
     {0, 1}},
    {"swapped: centre (1, 1)", {3, {0, 1}, {1, 0}, {0, 0}, 1}, {1, 1}, 1, 180, 270, {0, 1},
     {1, 0}},
    {"half circle", {3, {1, 0}, {-1, 0}, {0, 0}, 1}, {0, 0}, 1, 0, 180, {1, 0}, {-1, 0}},
};

TEST(ArcCreate, ArcsPointsCountsJournalAndUndo)
{
    for (const MadeArc& c : kMade) {
        SCOPED_TRACE(c.what);
        Journal j;
        // Taken while the model is still empty; the undo steps at the end must lead back to
        // exactly this.
        ModelSnapshot before = Snap(j);
        ArcPoints p;
        ASSERT_EQ(Create(j, c.in, p), 1);

        ASSERT_EQ(j.view.m_Lines.size(), 1);
        const LineRecord& arc = LineOf(j.view, 1);
        EXPECT_EQ(arc.kind, kLineArc);
        EXPECT_NEAR(arc.centre_x, c.centre.x, 1e-9);
        EXPECT_NEAR(arc.centre_y, c.centre.y, 1e-9);
        EXPECT_NEAR(arc.radius, c.radius, 1e-9);
        EXPECT_NEAR(arc.start_angle, c.start_angle, 1e-9);
        EXPECT_NEAR(arc.end_angle, c.end_angle, 1e-9);
        // No input carries a division, so 10 is the value the creators give each new arc.
        EXPECT_EQ(arc.division, 10);
        // Looked up through the numbers stored in the arc, so the link from line to points is
        // checked along with the coordinates.
        const PointRecord& s = PointOf(j.view, arc.start);
        const PointRecord& e = PointOf(j.view, arc.end);
        EXPECT_NEAR(s.x, c.start.x, 1e-9);
        EXPECT_NEAR(s.y, c.start.y, 1e-9);
        EXPECT_NEAR(e.x, c.end.x, 1e-9);
        EXPECT_NEAR(e.y, c.end.y, 1e-9);
        // Two points, not three: the centre lives in the line record and is not added to the point
        // store.
        EXPECT_EQ(j.view.m_Points.size(), 2);

        // The typed points stay; the computed one fills point 3.
        EXPECT_EQ(p[0], c.in.p1.x);
        EXPECT_EQ(p[4], c.in.p2.y);
        if (c.in.method == 1) {
            EXPECT_EQ(p[2], c.in.p3.x);
            EXPECT_EQ(p[5], c.in.p3.y);
        } else {
            // Method 2 works out the end from the angle, method 3 the centre from the radius.
            XY third = c.in.method == 2 ? c.end : c.centre;
            EXPECT_NEAR(p[2], third.x, 1e-9);
            EXPECT_NEAR(p[5], third.y, 1e-9);
        }

        // The order is points, lines, surfaces, arcs. An arc raises two of them, as it is also a
        // line.
        EXPECT_EQ(j.frame.ModelCounts, (std::array<int, 4>{2, 1, 0, 1}));
        // The points come before the arc that refers to them, so undoing from the top removes the
        // arc first.
        EXPECT_EQ(CodesFrom(j.h, 0), (std::vector<int>{kOpPoint, kOpPoint, kOpArc}));

        // One undo for each of the three journal entries.
        for (int k = 0; k < 3; ++k)
            j.frame.OnEditUndo();
        EXPECT_EQ(Snap(j), before);
    }
}

// Refusals leave a model holding one arc as it was.
struct Refusal {
    const char* what;
    ArcInput in;
    // The numbers differ by method: coinciding ends give -7 in method 1 but -2 in method 3, and an
    // existing arc gives -4 in methods 1 and 2 but -5 in method 3.
    int status;
};

// Some rows pass one check to reach another. With radius 1e-6 and angle 1 the angle is valid, yet
// the ends are only about 1.7e-8 apart. With radius 1000 the ends are 1e-6 apart, which is not
// refused as coinciding, but the sweep is about 1e-9 radians, far below 0.001 degrees.
const Refusal kRefused[] = {
    {"1: start and end coincide", {1, {0, 0}, {10, 0}, {10, 0}, 0}, -7},
    {"1: start on the centre", {1, {0, 0}, {0, 0}, {5, 5}, 0}, -2},
    {"1: end on the centre", {1, {0, 0}, {10, 0}, {0, 0}, 0}, -2},
    {"1: end in the start's direction", {1, {0, 0}, {10, 0}, {20, 0}, 0}, -3},
    {"1: the arc exists", {1, {0, 0}, {10, 0}, {0, 3}, 0}, -4},
    {"2: start on the centre", {2, {5, 5}, {5, 5}, {0, 0}, 90}, -2},
    {"2: end meets the start", {2, {0, 0}, {1e-6, 0}, {0, 0}, 1}, -3},
    {"2: the arc exists", {2, {0, 0}, {10, 0}, {0, 0}, 90}, -4},
    {"2: angle 0", {2, {0, 0}, {10, 0}, {0, 0}, 0}, -1},
    {"2: angle 360", {2, {0, 0}, {10, 0}, {0, 0}, 360}, -1},
    {"3: start and end coincide", {3, {4, 4}, {4, 4}, {0, 0}, 1}, -2},
    {"3: radius below half the chord", {3, {1, 0}, {-1, 0}, {0, 0}, 0.5}, -3},
    {"3: negative radius", {3, {1, 0}, {0, 1}, {0, 0}, -1}, -3},
    {"3: swept angle below 0.001", {3, {1, 0}, {1, 1e-6}, {0, 0}, 1000}, -4},
    {"3: the arc exists", {3, {10, 0}, {0, 10}, {0, 0}, 10}, -5},
};

TEST(ArcCreate, RefusalsChangeNothing)
{
    for (const Refusal& c : kRefused) {
        SCOPED_TRACE(c.what);
        Journal j;
        // The quarter circle that the "arc exists" rows compute again; for the other rows it is
        // just content that must survive.
        j.arc(0, 0, 10, 0, 90, j.point(10, 0), j.point(0, 10));
        ModelSnapshot before = Snap(j);
        // Read after the setup, so entries the setup may have made do not count.
        int top = j.h.top;
        ArcPoints p;
        EXPECT_EQ(Create(j, c.in, p), c.status);
        EXPECT_EQ(Snap(j), before);
        EXPECT_EQ(j.h.top, top);
    }
}

// An end point within the tolerance of an existing point takes its number.
TEST(ArcCreate, ExistingPointsReused)
{
    Journal j;
    // An unrelated point made first, so reuse has to find the right number and cannot pass by
    // taking the first one.
    int far = j.point(50, 50);
    int start = j.point(10, 0);
    int end = j.point(0, 10 + 2e-8);
    int top = j.h.top;
    ArcPoints p;
    // The typed start is 5e-8 short of (10, 0), so the radius is 10 - 5e-8 and the computed end
    // falls 7e-8 below the stored (0, 10 + 2e-8). Both gaps are within the tolerance.
    ASSERT_EQ(Create(j, {1, {0, 0}, {10 - 5e-8, 0}, {0, 3}, 0}, p), 1);
    const LineRecord& arc = LineOf(j.view, 1);
    EXPECT_EQ(arc.start, start);
    EXPECT_EQ(arc.end, end);
    EXPECT_EQ(j.view.m_Points.size(), 3);
    EXPECT_EQ(j.frame.ModelCounts, (std::array<int, 4>{3, 1, 0, 1}));
    // Reused points leave no entry of their own; undoing the arc must not remove them.
    EXPECT_EQ(CodesFrom(j.h, top), (std::vector<int>{kOpArc}));
    EXPECT_NE(far, start);

    // A second arc ending there appends only its new start.
    ASSERT_EQ(Create(j, {3, {-10, 0}, {0, 10}, {0, 0}, 10}, p), 1);
    const LineRecord& second = LineOf(j.view, 2);
    // The next number after the three points already there.
    EXPECT_EQ(second.start, 4);
    EXPECT_EQ(second.end, end);
    EXPECT_EQ(CodesFrom(j.h, top), (std::vector<int>{kOpArc, kOpPoint, kOpArc}));
}

// The 9999 limits of the frame's counts: what was appended before the
// refusal stays, counted and recorded.
struct Limit {
    const char* what;
    ArcInput in;
    int points, lines;    // counts before
    int status;
    int points_added;
    bool arc_added;
};

// All three inputs describe the same quarter circle from (10, 0) to (0, 10), needing two new
// points and one line in an empty model.
const ArcInput kSet1{1, {0, 0}, {10, 0}, {0, 5}, 0};
const ArcInput kSet2{2, {0, 0}, {10, 0}, {0, 0}, 90};
const ArcInput kSet3{3, {10, 0}, {0, 10}, {0, 0}, 10};

// With 9998 points the start becomes number 9999 and the end is refused, so one point stays.
// Starting from 9997 points and 9998 lines, both counts land exactly on 9999, which is still
// allowed.
const Limit kLimits[] = {
    {"1: room for the start only", kSet1, 9998, 0, -5, 1, false},
    {"1: no room for points", kSet1, 9999, 0, -5, 0, false},
    {"1: no room for the line", kSet1, 0, 9999, -6, 2, false},
    {"1: the last line", kSet1, 9997, 9998, 1, 2, true},
    {"2: room for the start only", kSet2, 9998, 0, -5, 1, false},
    {"2: no room for the line", kSet2, 0, 9999, -6, 2, false},
    {"3: room for the start only", kSet3, 9998, 0, -6, 1, false},
    {"3: no room for the line", kSet3, 0, 9999, -7, 2, false},
};

TEST(ArcCreate, PointAndLineLimits)
{
    for (const Limit& c : kLimits) {
        SCOPED_TRACE(c.what);
        Journal j;
        // Only the counts are raised while the stores stay empty, so the limits are shown to
        // follow the frame's counts and not the store sizes.
        j.frame.ModelCounts = {c.points, c.lines, 0, 0};
        ArcPoints p;
        EXPECT_EQ(Create(j, c.in, p), c.status);
        EXPECT_EQ(j.view.m_Points.size(), c.points_added);
        EXPECT_EQ(j.view.m_Lines.size(), c.arc_added ? 1 : 0);
        EXPECT_EQ(j.frame.ModelCounts,
                  (std::array<int, 4>{c.points + c.points_added, c.lines + (c.arc_added ? 1 : 0),
                                      0, c.arc_added ? 1 : 0}));
        // One point entry for each point kept, followed by the arc's entry if it was made.
        std::vector<int> codes(c.points_added, kOpPoint);
        if (c.arc_added)
            codes.push_back(kOpArc);
        EXPECT_EQ(CodesFrom(j.h, 0), codes);
    }
}

// A store that cannot take a record has shown its message; the status
// stays 1 and only what was appended is counted.
TEST(ArcCreate, StoreFailuresLeaveStatusOne)
{
    {
        Journal j;
        // The fault is set before either store has a block, so the first point already fails.
        j.view.m_AllocFault = [] { return true; };
        ArcPoints p;
        EXPECT_EQ(Create(j, kSet1, p), 1);
        EXPECT_EQ(j.view.m_Points.size(), 0);
        EXPECT_EQ(j.view.m_Lines.size(), 0);
        EXPECT_EQ(j.frame.ModelCounts, (std::array<int, 4>{}));
        EXPECT_EQ(j.h.top, 0);
        EXPECT_FALSE(j.view.shown.empty());
    }
    {
        Journal j;
        j.point(50, 50);    // the point store has its block, the line store none
        j.view.m_AllocFault = [] { return true; };
        ArcPoints p;
        EXPECT_EQ(Create(j, kSet1, p), 1);
        // The two end points still fit into the block that the first point brought; it is the line
        // that fails, and the points are kept.
        EXPECT_EQ(j.view.m_Points.size(), 3);
        EXPECT_EQ(j.view.m_Lines.size(), 0);
        EXPECT_EQ(j.frame.ModelCounts, (std::array<int, 4>{3, 0, 0, 0}));
        // Starts at entry 1 to pass over the one made by the setup point.
        EXPECT_EQ(CodesFrom(j.h, 1), (std::vector<int>{kOpPoint, kOpPoint}));
    }
}

}  // namespace
