// Move and rotate copies of points, lines and surfaces: where the copies
// land, which existing records they meet, and the one journal entry that
// undo and redo take off and put back.
#include <gtest/gtest.h>

#include <cmath>

#include "geom_fixture.hpp"

namespace {

constexpr double kDeg = 0.017453292519943295;

TEST(CopyEdit, MoveCopiesOfAPointSkipTheOneThatExists)
{
    Journal j;
    j.point(0, 0);
    j.point(20, 0);
    ModelSnapshot before = Snap(j);
    int top = j.h.top;
    EXPECT_EQ(j.view.CopyPointEdit(Texts({1}), 1, 10, 0, 0, 0, 3, 1), 2);
    EXPECT_EQ(CodesFrom(j, top), (std::vector<int>{kOpCopyPoints}));
    EXPECT_EQ(PointNumbers(j.view), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_DOUBLE_EQ(PointNo(j, 3).x, 10);
    EXPECT_DOUBLE_EQ(PointNo(j, 4).x, 30);
    EXPECT_EQ(j.frame.ModelCounts[0], 4);
    EXPECT_EQ(j.h.copy_points.entries[0].points, 2);
    ExpectOneStepRoundTrip(j, before, Snap(j));
}

TEST(CopyEdit, ANumberListedTwiceFindsItsCopiesTheSecondTime)
{
    Journal j;
    j.point(0, 0);
    EXPECT_EQ(j.view.CopyPointEdit(Texts({1, 1}), 2, 0, 5, 0, 0, 2, 1), 2);
    EXPECT_EQ(j.view.m_Points.size(), 3);
    EXPECT_DOUBLE_EQ(PointNo(j, 3).y, 10);
}

TEST(CopyEdit, RotateCopiesTurnBySense)
{
    struct Case {
        double c;
        double x1, y1, x2, y2;
    };
    for (const Case& k : {Case{1, 0, 10, -10, 0}, Case{-1, 0, -10, -10, 0}}) {
        Journal j;
        j.point(10, 0);
        EXPECT_EQ(j.view.CopyPointEdit(Texts({1}), 1, 0, 0, k.c, 90, 2, 2), 2) << k.c;
        EXPECT_NEAR(PointNo(j, 2).x, k.x1, 1e-12) << k.c;
        EXPECT_NEAR(PointNo(j, 2).y, k.y1, 1e-12) << k.c;
        EXPECT_NEAR(PointNo(j, 3).x, k.x2, 1e-12) << k.c;
        EXPECT_NEAR(PointNo(j, 3).y, k.y2, 1e-12) << k.c;
    }
    // A point on the base point stays on itself: nothing is appended, but
    // the entry is recorded.
    Journal j;
    j.point(3, 4);
    int top = j.h.top;
    EXPECT_EQ(j.view.CopyPointEdit(Texts({1}), 1, 3, 4, 1, 90, 3, 2), 0);
    EXPECT_EQ(j.view.m_Points.size(), 1);
    EXPECT_EQ(j.h.top, top + 1);
}

TEST(CopyEdit, LineCopyWhoseFirstCopyExistsAppendsTheSecond)
{
    Journal j;
    j.point(0, 0);
    j.point(0, 10);
    j.line(1, 2);
    j.point(5, 0);
    j.point(5, 10);
    j.line(4, 3);    // the first copy, drawn the other way
    ModelSnapshot before = Snap(j);
    EXPECT_EQ(j.view.CopyLineEdit(Texts({1}), 1, 5, 0, 0, 0, 2, 1), 1);
    EXPECT_EQ(LineNo(j, 3).start, 5);
    EXPECT_EQ(LineNo(j, 3).end, 6);
    EXPECT_DOUBLE_EQ(PointNo(j, 6).y, 10);
    const AppendCountPayload& e = j.h.copy_lines.entries[0];
    EXPECT_EQ(e.points, 2);
    EXPECT_EQ(e.lines, 1);
    EXPECT_EQ(e.arcs, 0);
    EXPECT_EQ(j.frame.ModelCounts, (std::array<int, 4>{6, 3, 0, 0}));
    ExpectOneStepRoundTrip(j, before, Snap(j));
}

// An arc about (5, 0) from 300 to 350 degrees, turned about the origin by
// 90 degrees twice.
TEST(CopyEdit, RotatedArcCopiesCarryTheirAnglesOn)
{
    Journal j;
    j.point(5 + 2 * std::cos(300 * kDeg), 2 * std::sin(300 * kDeg));
    j.point(5 + 2 * std::cos(350 * kDeg), 2 * std::sin(350 * kDeg));
    j.arc(5, 0, 2, 300, 350, 1, 2);
    j.view.m_Lines.at(0, 0).division = 6;
    ModelSnapshot before = Snap(j);
    EXPECT_EQ(j.view.CopyLineEdit(Texts({1}), 1, 0, 0, 1, 90, 2, 2), 2);
    const LineRecord& first = LineNo(j, 2);
    const LineRecord& second = LineNo(j, 3);
    EXPECT_EQ(first.kind, kLineArc);
    EXPECT_DOUBLE_EQ(first.start_angle, 390);
    EXPECT_DOUBLE_EQ(first.end_angle, 440);
    EXPECT_DOUBLE_EQ(second.start_angle, 480);
    EXPECT_DOUBLE_EQ(second.end_angle, 530);
    EXPECT_NEAR(first.centre_x, 0, 1e-12);
    EXPECT_NEAR(first.centre_y, 5, 1e-12);
    EXPECT_NEAR(second.centre_x, -5, 1e-12);
    EXPECT_EQ(second.division, 6);
    EXPECT_DOUBLE_EQ(second.radius, 2);
    // The copied end points lie on the turned arcs.
    const PointRecord& s = PointNo(j, second.start);
    EXPECT_NEAR(s.x, -5 + 2 * std::cos(480 * kDeg), 1e-12);
    EXPECT_NEAR(s.y, 2 * std::sin(480 * kDeg), 1e-12);
    EXPECT_EQ(j.frame.ModelCounts, (std::array<int, 4>{6, 3, 0, 3}));
    ExpectOneStepRoundTrip(j, before, Snap(j));

    // The same turn again finds both arcs: nothing more.
    EXPECT_EQ(j.view.CopyLineEdit(Texts({1}), 1, 0, 0, 1, 90, 2, 2), 0);
    EXPECT_EQ(j.view.m_Lines.size(), 3);
}

// The point store fills in the middle of a line copy: what went in stays,
// is counted, and goes with one undo.
TEST(CopyEdit, FullPointStoreEndsTheCopyAndOneUndoRemovesIt)
{
    Journal j;
    j.point(0, 0);
    j.point(0, 10);
    j.line(1, 2);
    j.view.m_PointCopyMode = 1;    // no extents per record
    while (j.view.m_Points.size() < 9997)
        j.view.PointDataSet(j.view.m_Points.size(), 1000, 0, -1);
    j.view.m_PointCopyMode = 0;
    j.frame.ModelCounts[0] = 9997;
    ModelSnapshot before = Snap(j);
    EXPECT_EQ(j.view.CopyLineEdit(Texts({1}), 1, 5, 0, 0, 0, 3, 1), 1);
    EXPECT_EQ(j.view.shown.back(), kPointStoreFull);
    EXPECT_EQ(j.view.m_Points.size(), 9999);
    EXPECT_EQ(j.frame.ModelCounts[0], 9999);
    EXPECT_EQ(j.frame.ModelCounts[1], 2);
    j.frame.OnEditUndo();
    EXPECT_EQ(Snap(j), before);
}

// A square of three lines and an arc across its top, surface density 5.
void ArcSquare(Journal& j)
{
    j.point(0, 0);
    j.point(10, 0);
    j.point(10, 10);
    j.point(0, 10);
    j.line(1, 2);
    j.line(2, 3);
    j.arc(5, 10, 5, 0, 180, 3, 4);
    j.line(4, 1);
    j.surface({1, 2, 3, 4});
    j.view.m_Surfaces.at(0, 0).density = 5;
}

TEST(CopyEdit, SurfaceCopyMakesItsLinesOrReusesThem)
{
    Journal j;
    ArcSquare(j);
    ModelSnapshot before = Snap(j);
    EXPECT_EQ(j.view.CopySurfaceEdit(Texts({1}), 1, 20, 0, 0, 0, 1, 1), 1);
    const SurfaceRecord& copy = j.view.m_Surfaces.at(0, 1);
    EXPECT_EQ(copy.density, 1);
    EXPECT_EQ(std::vector<int>(copy.lines, copy.lines + 4), (std::vector<int>{5, 6, 7, 8}));
    EXPECT_EQ(LineNo(j, 7).kind, kLineArc);
    EXPECT_DOUBLE_EQ(LineNo(j, 7).centre_x, 25);
    const AppendCountPayload& e = j.h.copy_surfaces.entries[0];
    EXPECT_EQ(e.points, 4);
    EXPECT_EQ(e.lines, 4);
    EXPECT_EQ(e.arcs, 1);
    EXPECT_EQ(e.surfaces, 1);
    EXPECT_EQ(j.frame.ModelCounts, (std::array<int, 4>{8, 8, 2, 2}));
    ExpectOneStepRoundTrip(j, before, Snap(j));
    // The same copy again exists already.
    EXPECT_EQ(j.view.CopySurfaceEdit(Texts({1}), 1, 20, 0, 0, 0, 1, 1), 0);
    EXPECT_EQ(j.view.m_Surfaces.size(), 2);
    EXPECT_EQ(j.view.m_Lines.size(), 8);

    // Lines copied first: the surface copy uses them and appends no line.
    Journal k;
    ArcSquare(k);
    ASSERT_EQ(k.view.CopyLineEdit(Texts({1, 2, 3, 4}), 4, 0, 20, 0, 0, 1, 1), 4);
    EXPECT_EQ(k.view.CopySurfaceEdit(Texts({1}), 1, 0, 20, 0, 0, 1, 1), 1);
    EXPECT_EQ(k.view.m_Lines.size(), 8);
    const AppendCountPayload& f = k.h.copy_surfaces.entries[0];
    EXPECT_EQ(f.points + f.lines + f.arcs, 0);
    EXPECT_EQ(f.surfaces, 1);
}

TEST(CopyEdit, FailuresBeforeTheWalkChangeNothing)
{
    // The surface copy's work lists cannot be allocated.
    Journal j;
    ArcSquare(j);
    ModelSnapshot before = Snap(j);
    int top = j.h.top;
    j.view.m_AllocFault = [] { return true; };
    EXPECT_EQ(j.view.CopySurfaceEdit(Texts({1}), 1, 20, 0, 0, 0, 2, 1), -1);
    j.view.m_AllocFault = nullptr;
    EXPECT_EQ(Snap(j), before);
    EXPECT_EQ(j.h.top, top);

    // The copy stack is full and cannot grow.
    for (int k = 0; k < 10; ++k)
        j.view.CopyPointEdit(Texts({1}), 1, 0, 0, 0, 0, 1, 1);    // onto itself: nothing
    ASSERT_EQ(j.h.copy_points.count, 10);
    top = j.h.top;
    j.h.m_AllocFault = [] { return true; };
    EXPECT_EQ(j.view.CopyPointEdit(Texts({1}), 1, 50, 0, 0, 0, 1, 1), -1);
    EXPECT_EQ(j.frame.errors, (std::vector<int>{1}));
    EXPECT_EQ(j.h.top, top);
    EXPECT_EQ(Snap(j), before);
}

}  // namespace
