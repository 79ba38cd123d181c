// Whether a candidate boundary encloses a line that touches it.
#include <gtest/gtest.h>

#include "recording_model.hpp"

namespace {

// Puts lines (by number) into the surface-creation list in this order.
void pick_boundary(RecordingModel& m, std::initializer_list<int> lines)
{
    m.SurfaceCreateSet(1);
    for (int n : lines) {
        int b = -1, i = -1;
        ASSERT_TRUE(m.LineNumberSearch(n, b, i));
        m.m_SurfaceCreateList.entries[m.m_SurfaceCreateList.count++] = {b, i};
    }
}

// Square (0,0)-(10,0)-(10,10)-(0,10) of lines 1 to 4 and one more line
// from corner 1 to (x, y).
int square_with_line(double x, double y, std::initializer_list<int> order = {1, 2, 3, 4})
{
    RecordingModel m;
    m.point(0, 0);
    m.point(10, 0);
    m.point(10, 10);
    m.point(0, 10);
    m.LineDataSet(1, 2);
    m.LineDataSet(2, 3);
    m.LineDataSet(4, 3);    // runs against the loop
    m.LineDataSet(4, 1);
    int p = m.point(x, y);
    m.LineDataSet(1, p);
    pick_boundary(m, order);
    return m.OverLapCheck();
}

TEST(OverLapCheck, StraightBoundary)
{
    struct Case {
        double x, y;
        int result;
    };
    const Case cases[] = {
        {5, 5, 1},      // the diagonal half: midpoint (2.5, 2.5) inside
        {10, 10, 1},    // the whole diagonal
        {-5, -5, 0},    // outside
        {0, 5, 0},      // midpoint (0, 2.5) on the left edge
        {20, 0, 0},     // midpoint (10, 0): on the bottom edge's corner
        {10, 4, 1},     // midpoint (5, 2)
        {30, 10, 0},    // midpoint (15, 5): right of the square
    };
    for (const Case& c : cases)
        EXPECT_EQ(square_with_line(c.x, c.y), c.result) << c.x << " " << c.y;
    // Another start and direction of the same loop.
    EXPECT_EQ(square_with_line(5, 5, {3, 2, 1, 4}), 1);
    EXPECT_EQ(square_with_line(-5, -5, {4, 3, 2, 1}), 0);
}

TEST(OverLapCheck, LinesNotTouchingOrInTheBoundaryIgnored)
{
    RecordingModel m;
    m.point(0, 0);
    m.point(10, 0);
    m.point(10, 10);
    m.point(0, 10);
    m.point(2, 2);
    m.point(8, 8);
    m.LineDataSet(1, 2);
    m.LineDataSet(2, 3);
    m.LineDataSet(3, 4);
    m.LineDataSet(4, 1);
    m.LineDataSet(5, 6);    // inside but touches no corner
    pick_boundary(m, {1, 2, 3, 4});
    EXPECT_EQ(m.OverLapCheck(), 0);
}

// Half disc: the diameter from (-5, 0) to (5, 0) and the upper arc.
int half_disc_with_line(double x, double y)
{
    RecordingModel m;
    m.point(-5, 0);
    m.point(5, 0);
    m.LineDataSet(1, 2);
    m.ArcDataSet(0, 0, 0, 5, 0, 180, 2, 1, 10);
    int p = m.point(x, y);
    m.LineDataSet(1, p);
    pick_boundary(m, {1, 2});
    return m.OverLapCheck();
}

TEST(OverLapCheck, ArcBoundary)
{
    EXPECT_EQ(half_disc_with_line(0, 2), 1);     // midpoint (-2.5, 1)
    EXPECT_EQ(half_disc_with_line(-5, -4), 0);   // below the diameter
    EXPECT_EQ(half_disc_with_line(-5, 8), 0);    // midpoint (-5, 4) outside the arc
    EXPECT_EQ(half_disc_with_line(5, 0), 0);     // midpoint on the diameter
}

TEST(OverLapCheck, ArcBoundaryStoredAFullTurnOff)
{
    // The same half disc after rotations left its angles at -360 to -180.
    RecordingModel m;
    m.point(-5, 0);
    m.point(5, 0);
    m.LineDataSet(1, 2);
    m.ArcDataSet(0, 0, 0, 5, -360, -180, 2, 1, 10);
    int p = m.point(0, 2);
    m.LineDataSet(1, p);
    pick_boundary(m, {1, 2});
    EXPECT_EQ(m.OverLapCheck(), 1);
}

TEST(OverLapCheck, MemoryFailureReported)
{
    RecordingModel m;
    m.point(0, 0);
    m.point(1, 0);
    m.LineDataSet(1, 2);
    pick_boundary(m, {1});
    m.m_AllocFault = [] { return true; };
    EXPECT_EQ(m.OverLapCheck(), -1);
    ASSERT_EQ(m.shown.size(), 1u);
    EXPECT_EQ(m.shown[0].text,
              "メモリ確保エラー\t\t\t\t\t\t\nMallocErr ---CQuarloGUIView<OverLapCheck>\t\t---");
}

}  // namespace
