// Model extents, centre and scale; arcs widen them by the extreme points
// they pass, whatever turn their angles are stored in.
#include <gtest/gtest.h>

#include "recording_model.hpp"

namespace {

TEST(ModelRange, PointsOnly)
{
    RecordingModel m;
    m.point(0, 0);
    m.point(10, 0);
    m.point(10, 5);
    EXPECT_EQ(m.m_ModelMinX, 0.0);
    EXPECT_EQ(m.m_ModelMaxX, 10.0);
    EXPECT_EQ(m.m_ModelMinY, 0.0);
    EXPECT_EQ(m.m_ModelMaxY, 5.0);
    EXPECT_EQ(m.m_ModelCentreX, 5.0);
    EXPECT_EQ(m.m_ModelCentreY, 2.5);
    EXPECT_EQ(m.m_ModelScale, 5.0);

    RecordingModel tall;
    tall.point(0, 0);
    tall.point(2, 8);
    EXPECT_EQ(tall.m_ModelScale, 4.0);    // the y extent is the larger
}

TEST(ModelRange, OnePointAndNone)
{
    RecordingModel m;
    EXPECT_EQ(m.m_ModelScale, 1.0);
    EXPECT_EQ(m.m_ModelMinX, -1.0);
    m.point(3, -4);
    EXPECT_EQ(m.m_ModelMinX, 3.0);
    EXPECT_EQ(m.m_ModelMaxX, 3.0);
    EXPECT_EQ(m.m_ModelMinY, -4.0);
    EXPECT_EQ(m.m_ModelCentreX, 3.0);
    EXPECT_EQ(m.m_ModelCentreY, -4.0);
    EXPECT_EQ(m.m_ModelScale, 1.0);

    m.m_Points.empty();
    m.SetModelRange();
    EXPECT_EQ(m.m_ModelCentreX, 0.0);
    EXPECT_EQ(m.m_ModelCentreY, 0.0);
    EXPECT_EQ(m.m_ModelScale, 1.0);
    EXPECT_EQ(m.m_ModelMinX, 3.0);    // extents keep their values
}

// An arc of radius 2 about the origin, its end points at the unit circle
// points (tiny extents), so that only the arc's extreme points count.
struct ArcCase {
    const char* name;
    double start, end;
    double min_x, max_x, min_y, max_y;
    friend void PrintTo(const ArcCase& c, std::ostream* os) { *os << c.name; }
};

class ModelRangeArcs : public ::testing::TestWithParam<ArcCase> {};

TEST_P(ModelRangeArcs, ExtremePointsPassed)
{
    const ArcCase& c = GetParam();
    RecordingModel m;
    m.point(-0.1, -0.1);
    m.point(0.1, 0.1);
    m.ArcDataSet(0, 0, 0, 2, c.start, c.end, 1, 2, 10);
    EXPECT_EQ(m.m_ModelMinX, c.min_x);
    EXPECT_EQ(m.m_ModelMaxX, c.max_x);
    EXPECT_EQ(m.m_ModelMinY, c.min_y);
    EXPECT_EQ(m.m_ModelMaxY, c.max_y);
    EXPECT_EQ(m.m_LineCopyMode, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Angles, ModelRangeArcs,
    ::testing::Values(
        ArcCase{"top", 80, 100, -0.1, 0.1, -0.1, 2},
        ArcCase{"across_zero", 350, 370, -0.1, 2, -0.1, 0.1},
        ArcCase{"bottom_negative", -100, -80, -0.1, 0.1, -2, 0.1},
        ArcCase{"left_two_turns_up", 890, 910, -2, 0.1, -0.1, 0.1},
        ArcCase{"end_on_extreme", 0, 90, -0.1, 0.1, -0.1, 0.1},    // strict tests
        ArcCase{"three_quarters", 45, 315, -2, 0.1, -2, 2},
        ArcCase{"second_turn_bottom", 200, 640, -2, 2, -2, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ModelRange, CopyModeLeavesExtents)
{
    RecordingModel m;
    m.point(0, 0);
    m.m_PointCopyMode = 1;
    m.point(100, 100);
    EXPECT_EQ(m.m_ModelMaxX, 0.0);
    m.m_PointCopyMode = 0;
    m.SetModelRange();
    EXPECT_EQ(m.m_ModelMaxX, 100.0);
}

}  // namespace
