// The seven searches for an equal point, line, arc line or surface.
#include <gtest/gtest.h>

#include "recording_model.hpp"

namespace {

TEST(DuplicatePoint, ToleranceIsStrict)
{
    struct Case {
        double dx, dy;
        bool equal;
    };
    // The two coordinates are compared separately, not by distance: (-0.5e-7, 0.9e-7) lies about
    // 1.03e-7 from the origin and still matches.
    const Case cases[] = {
        {0.5e-7, 0.5e-7, true},
        {-0.5e-7, 0.9e-7, true},
        {1e-7, 0, false},      // exactly the tolerance apart
        {0, -1e-7, false},
        {2e-7, 0, false},
    };
    for (const Case& c : cases) {
        RecordingModel m;
        // An unrelated point comes first, so a match must report 2, its one-based number; 0 means
        // none was found.
        m.point(5, 5);
        m.point(0, 0);    // at 0 the differences are exact
        // The 99.0 must not prevent a match, as height takes no part in the comparison.
        int found = m.DuplicationPointCheck(c.dx, c.dy, 99.0);
        EXPECT_EQ(found, c.equal ? 2 : 0) << c.dx << " " << c.dy;
    }
}

TEST(DuplicatePoint, TakesTheViewsTolerance)
{
    RecordingModel m;
    m.point(0, 0);
    EXPECT_EQ(m.DuplicationPointCheck(0.01, 0, 0), 0);
    m.m_Tolerance = 0.1;    // a DXF import's own setting
    EXPECT_EQ(m.DuplicationPointCheck(0.01, 0, 0), 1);
}

TEST(DuplicatePoint, NextStartsAfterThePosition)
{
    RecordingModel m;
    m.point(1, 1);
    m.point(2, 2);
    m.point(1, 1);
    m.point(1, 1);
    // The last argument is a zero-based position while the result is a one-based number: position
    // 0 is point 1, so the search skips point 2 and returns 3.
    EXPECT_EQ(m.DuplicationPointNext(1, 1, 0, 0, 0), 3);    // never itself
    EXPECT_EQ(m.DuplicationPointNext(1, 1, 0, 0, 2), 4);
    EXPECT_EQ(m.DuplicationPointNext(1, 1, 0, 0, 3), 0);
}

TEST(DuplicateLine, StraightLinesInEitherDirection)
{
    RecordingModel m;
    // As record 1 it would be found first if the line search did not skip arcs.
    m.ArcDataSet(0, 0, 0, 1, 0, 90, 3, 7, 10);    // an arc on the same points
    m.LineDataSet(1, 2);
    m.LineDataSet(3, 7);
    EXPECT_EQ(m.DuplicationLineCheck(7, 3), 3);
    EXPECT_EQ(m.DuplicationLineCheck(3, 7), 3);
    EXPECT_EQ(m.DuplicationLineCheck(3, 1), 0);
}

TEST(DuplicateLine, ArcsByCentreRadiusAndAngles)
{
    RecordingModel m;
    m.LineDataSet(1, 2);
    // Lines and arcs share one numbering, so this arc is number 2.
    m.ArcDataSet(1, 2, 0, 3, 0, 80, 4, 5, 10);
    // End points are not compared.
    EXPECT_EQ(m.DuplicationArcCheck(1, 2, 8, 3, 0, 80), 2);
    EXPECT_EQ(m.DuplicationArcCheck(1 + 0.5e-7, 2, 0, 3, 0.5e-7, 80 - 0.5e-7), 2);
    // If this setting applied to arcs, the radius 3.01 below would match 3.
    m.m_Tolerance = 1.0;    // the arc bound stays fixed
    EXPECT_EQ(m.DuplicationArcCheck(1, 2, 0, 3.01, 0, 80), 0);
    EXPECT_EQ(m.DuplicationArcCheck(1, 2, 0, 3, 1e-7, 80), 0);    // exactly the bound apart
}

TEST(DuplicateLine, NextSameKindAfterTheReference)
{
    RecordingModel m;
    m.LineDataSet(1, 2);                           // 1 at (0, 0): reference
    m.ArcDataSet(0, 0, 0, 1, 0, 90, 2, 1, 10);     // 2: other kind
    m.LineDataSet(2, 1);                           // 3: equal
    m.ArcDataSet(0, 0, 0, 1, 0, 90, 1, 2, 10);     // 4
    m.ArcDataSet(0, 0, 0, 1, 0, 45, 1, 2, 10);     // 5: other angles
    m.ArcDataSet(0, 0, 0, 1, 0, 90, 2, 1, 10);     // 6
    EXPECT_EQ(m.DuplicationLineNext(1, 2, 0, 0), 3);
    EXPECT_EQ(m.DuplicationLineNext(1, 2, 0, 2), 0);
    // The record at the reference position decides the kind and, for arcs, the geometry compared.
    // Record 4 matches although its end points are swapped.
    EXPECT_EQ(m.DuplicationLineNext(1, 2, 0, 1), 4);    // arc reference 2
    // Starting from record 4, the search passes over record 5, whose end angle is 45 instead of
    // 90, and reaches 6.
    EXPECT_EQ(m.DuplicationLineNext(1, 2, 0, 3), 6);
    EXPECT_EQ(m.DuplicationLineNext(1, 2, 0, 4), 0);
    EXPECT_EQ(m.DuplicationLineNext(1, 2, 0, 5), 0);    // last: nothing after it
    EXPECT_EQ(m.DuplicationLineNext(1, 2, 0, 9), 0);    // no such position
}

TEST(DuplicateSurface, SameLinesInAnyOrder)
{
    RecordingModel m;
    // The six lines join the same points, so only their numbers can tell the surfaces apart.
    for (int k = 0; k < 6; ++k)
        m.LineDataSet(1, 2);
    m.SurfaceDataSet({"1", "2", "3"}, 3, 1);
    m.SurfaceDataSet({"4", "5", "6", "1"}, 4, 1);
    m.SurfaceDataSet({"2", "3", "1"}, 3, 1);
    struct Case {
        std::vector<std::string> lines;
        int found;
    };
    // Both the count and the set of lines must agree: a subset, a superset or one differing line
    // gives 0. Surface 3 repeats surface 1, and the lower number is returned.
    const Case cases[] = {
        {{"1", "2", "3"}, 1},
        {{"3", "1", "2"}, 1},
        {{"2", "1", "3"}, 1},
        {{"1", "2"}, 0},
        {{"1", "2", "3", "4"}, 0},
        {{"1", "4", "5", "6"}, 2},
        {{"1", "2", "4"}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m.DuplicationSurfaceCheck(c.lines, static_cast<int>(c.lines.size())), c.found)
            << c.lines.size();
    EXPECT_EQ(m.DuplicationSurfaceNext({"1", "2", "3"}, 3, 0, 0), 3);
    EXPECT_EQ(m.DuplicationSurfaceNext({"1", "2", "3"}, 3, 0, 2), 0);
}

}  // namespace
