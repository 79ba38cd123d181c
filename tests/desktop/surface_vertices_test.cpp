// A new surface's vertices and arc flags, derived from its boundary lines.
#include <gtest/gtest.h>

#include "recording_model.hpp"

namespace {

struct Boundary {
    const char* name;
    // Lines as (start, end, arc) in the order given to the surface.
    std::vector<std::array<int, 3>> lines;
    std::vector<int> vertices;
    std::vector<int> arc_flags;
    friend void PrintTo(const Boundary& b, std::ostream* os) { *os << b.name; }
};

class SurfaceVertices : public ::testing::TestWithParam<Boundary> {};

TEST_P(SurfaceVertices, FollowTheLoop)
{
    const Boundary& c = GetParam();
    RecordingModel m;
    for (int k = 1; k <= 4; ++k)
        m.point(k, k * k);
    std::vector<std::string> numbers;
    for (const auto& l : c.lines) {
        int n = l[2] ? m.ArcDataSet(0, 0, 0, 1, 0, 90, l[0], l[1], 10) : m.LineDataSet(l[0], l[1]);
        numbers.push_back(std::to_string(n));
    }
    ASSERT_EQ(m.SurfaceDataSet(numbers, static_cast<int>(numbers.size()), 3), 1);
    const SurfaceRecord& s = m.m_Surfaces.at(0, 0);
    EXPECT_EQ(s.number, 1);
    EXPECT_EQ(s.boundary_count, static_cast<int>(c.lines.size()));
    EXPECT_EQ(s.density, 3);
    for (size_t k = 0; k < c.lines.size(); ++k) {
        EXPECT_EQ(s.lines[k], static_cast<int>(k + 1)) << k;
        EXPECT_EQ(s.vertices[k], c.vertices[k]) << k;
        EXPECT_EQ(s.arc_flags[k], c.arc_flags[k]) << k;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Loops, SurfaceVertices,
    ::testing::Values(
        Boundary{"triangle", {{1, 2, 0}, {3, 2, 0}, {3, 1, 0}}, {1, 2, 3}, {0, 0, 0}},
        Boundary{"arc_second", {{1, 2, 0}, {3, 2, 1}, {3, 1, 0}}, {1, 2, 3}, {0, 1, 0}},
        Boundary{"arc_closing", {{1, 2, 0}, {2, 3, 0}, {3, 1, 1}}, {1, 2, 3}, {0, 0, 1}},
        // The second line joins the first line's start: the first runs backwards.
        Boundary{"first_reversed", {{1, 2, 0}, {1, 3, 0}, {3, 2, 0}}, {2, 1, 3}, {0, 0, 0}},
        // ... and keeps its arc flag on the piece leaving vertex 0.
        Boundary{"first_reversed_arc", {{1, 2, 1}, {1, 3, 0}, {3, 2, 0}}, {2, 1, 3}, {1, 0, 0}},
        Boundary{"square", {{1, 2, 0}, {2, 3, 0}, {4, 3, 0}, {4, 1, 0}}, {1, 2, 3, 4}, {0, 0, 0, 0}},
        Boundary{"two_arcs", {{1, 2, 1}, {2, 1, 1}}, {1, 2}, {1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SurfaceDataSet, LineNumbersAreDecimalText)
{
    RecordingModel m;
    m.point(0, 0);
    m.point(1, 0);
    m.point(0, 1);
    m.LineDataSet(1, 2);
    m.LineDataSet(2, 3);
    m.LineDataSet(3, 1);
    ASSERT_EQ(m.SurfaceDataSet({"1", "02", "3"}, 3, 7), 1);
    EXPECT_EQ(m.m_Surfaces.at(0, 0).lines[1], 2);
    EXPECT_EQ(m.m_Surfaces.at(0, 0).density, 7);
    ASSERT_EQ(m.SurfaceDataSet({"3", "1", "2"}, 3, 1), 1);
    EXPECT_EQ(m.m_Surfaces.at(0, 1).number, 2);
}

// A boundary naming a line that does not exist, or a bad count, appends
// nothing.
TEST(SurfaceDataSet, RefusesUnknownLinesAndCounts)
{
    RecordingModel m;
    m.point(0, 0);
    m.point(1, 0);
    m.LineDataSet(1, 2);
    EXPECT_EQ(m.SurfaceDataSet({"1", "9"}, 2, 1), 0);
    EXPECT_EQ(m.SurfaceDataSet({"1", "x"}, 2, 1), 0);
    EXPECT_EQ(m.SurfaceDataSet({"1"}, 0, 1), 0);
    EXPECT_EQ(m.SurfaceDataSet({"1"}, 2, 1), 0);     // fewer texts than the count
    EXPECT_EQ(m.SurfaceDataSet(std::vector<std::string>(251, "1"), 251, 1), 0);
    EXPECT_EQ(m.m_Surfaces.size(), 0);
}

}  // namespace
