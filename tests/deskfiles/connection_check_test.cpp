// The boundary check of a candidate surface loop: chains, closure, the
// polygon's self-contact (arcs by their dividing points) and adjacency.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "files_model.hpp"

namespace {

struct Pt {
    double x, y;
};
struct Ln {
    int a, b;
};

// Points 1..n and lines in the given order, all put in the pick list.
int check(const std::vector<Pt>& pts, const std::vector<Ln>& lines, FilesModel& m)
{
    for (const Pt& p : pts)
        m.point(p.x, p.y);
    std::vector<int> numbers;
    for (const Ln& l : lines)
        numbers.push_back(m.LineDataSet(l.a, l.b));
    m.GrowPickList(m.m_SurfaceCreateList, static_cast<int>(numbers.size()));
    m.m_SurfaceCreateList.count = 0;
    for (int n : numbers) {
        int b, i;
        m.LineNumberSearch(n, b, i);
        m.m_SurfaceCreateList.entries[m.m_SurfaceCreateList.count++] = {b, i};
    }
    return m.ConnectionCheck();
}

const std::vector<Pt> kSquare{{0, 0}, {10, 0}, {10, 10}, {0, 10}};

struct Case {
    const char* name;
    std::vector<Pt> pts;
    std::vector<Ln> lines;
    int code;
};

TEST(ConnectionCheck, LoopsAndTheirCodes)
{
    const std::vector<Case> cases{
        {"square", kSquare, {{1, 2}, {2, 3}, {3, 4}, {4, 1}}, 0},
        {"square, lines reversed", kSquare, {{2, 1}, {3, 2}, {4, 3}, {1, 4}}, 0},
        {"order 1 3 2 4", kSquare, {{1, 2}, {3, 4}, {2, 3}, {4, 1}}, 1},
        {"closes at another point", {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 5}},
         {{1, 2}, {2, 3}, {3, 4}, {4, 5}}, 1},
        {"passes a point twice", {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {20, 0}, {20, 10}},
         {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {1, 5}}, 1},
        {"figure eight", kSquare, {{1, 3}, {3, 2}, {2, 4}, {4, 1}}, 2},
        {"runs back along its edge", {{0, 0}, {10, 0}, {5, 0}, {5, 5}},
         {{1, 2}, {2, 3}, {3, 4}, {4, 1}}, 2},
        // The crossing edge meets a horizontal and the closing edge a
        // vertical one: a test by coordinate ranges misses both.
        {"crossing an axis-parallel edge", {{0, 0}, {10, 0}, {10, 10}, {5, -5}},
         {{1, 2}, {2, 3}, {3, 4}, {4, 1}}, 2},
        {"bow tie of axis-parallel edges", {{0, 0}, {10, 0}, {0, 10}, {10, 10}},
         {{1, 2}, {2, 3}, {3, 4}, {4, 1}}, 2},
        {"zero-length edge", {{0, 0}, {10, 0}, {10, 0}, {0, 10}},
         {{1, 2}, {2, 3}, {3, 4}, {4, 1}}, 2},
        {"concave but simple", {{0, 0}, {10, 0}, {10, 10}, {5, 2}, {0, 10}},
         {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 1}}, 0},
    };
    for (const Case& c : cases) {
        FilesModel m;
        EXPECT_EQ(check(c.pts, c.lines, m), c.code) << c.name;
    }
}

TEST(ConnectionCheck, AdjacencyToExistingSurfaces)
{
    FilesModel m;
    ASSERT_EQ(check(kSquare, {{1, 2}, {2, 3}, {3, 4}, {4, 1}}, m), 0);
    ASSERT_EQ(m.SurfaceDataSet({"1", "2", "3", "4"}, 4, 1), 1);
    // A second square beside the first, sharing line 2 (points 2-3).
    int p5 = m.point(20, 0), p6 = m.point(20, 10);
    std::vector<int> lines{m.LineDataSet(2, p5), m.LineDataSet(p5, p6), m.LineDataSet(p6, 3), 2};
    auto pick = [&](const std::vector<int>& numbers) {
        m.m_SurfaceCreateList.count = 0;
        for (int n : numbers) {
            int b, i;
            m.LineNumberSearch(n, b, i);
            m.m_SurfaceCreateList.entries[m.m_SurfaceCreateList.count++] = {b, i};
        }
        return m.ConnectionCheck();
    };
    EXPECT_EQ(pick(lines), 0);
    // A square apart from the first: acceptable, but shares no line.
    int q[4] = {m.point(50, 0), m.point(60, 0), m.point(60, 10), m.point(50, 10)};
    std::vector<int> apart{m.LineDataSet(q[0], q[1]), m.LineDataSet(q[1], q[2]),
                           m.LineDataSet(q[2], q[3]), m.LineDataSet(q[3], q[0])};
    EXPECT_EQ(pick(apart), 3);
}

TEST(ConnectionCheck, ArcsCountByTheirDividingPoints)
{
    // Two half circles between (10, 0) and (-10, 0) close after two lines.
    FilesModel m;
    int a = m.point(10, 0), b = m.point(-10, 0);
    int upper = m.ArcDataSet(0, 0, 0, 10, 0, 180, a, b, 8);
    int lower = m.ArcDataSet(0, 0, 0, 10, 180, 360, b, a, 8);
    auto pick = [&](const std::vector<int>& numbers) {
        m.m_SurfaceCreateList.count = 0;
        for (int n : numbers) {
            int bl, i;
            m.LineNumberSearch(n, bl, i);
            m.m_SurfaceCreateList.entries[m.m_SurfaceCreateList.count++] = {bl, i};
        }
        return m.ConnectionCheck();
    };
    EXPECT_EQ(pick({upper, lower}), 0);
    // One closed arc alone is no chain of two lines.
    int c = m.point(30, 0);
    int ring = m.ArcDataSet(20, 0, 0, 10, 0, 360, c, c, 8);
    EXPECT_EQ(pick({ring}), 1);
    // A chord that cuts through the upper arc's dividing points: the
    // polygon of the arc crosses the straight line from (0, 12) down.
    FilesModel w;
    int p1 = w.point(10, 0), p2 = w.point(-10, 0), p3 = w.point(0, 12);
    int arc = w.ArcDataSet(0, 0, 0, 10, 0, 180, p1, p2, 8);
    int l2 = w.LineDataSet(p2, p3), l3 = w.LineDataSet(p3, p1);
    w.GrowPickList(w.m_SurfaceCreateList, 3);
    w.m_SurfaceCreateList.count = 0;
    for (int n : {arc, l2, l3}) {
        int bl, i;
        w.LineNumberSearch(n, bl, i);
        w.m_SurfaceCreateList.entries[w.m_SurfaceCreateList.count++] = {bl, i};
    }
    EXPECT_EQ(w.ConnectionCheck(), 2);
}

TEST(ConnectionCheck, AllocationFailureShowsItsMessage)
{
    FilesModel m;
    for (const Pt& p : kSquare)
        m.point(p.x, p.y);
    for (Ln l : {Ln{1, 2}, Ln{2, 3}, Ln{3, 4}, Ln{4, 1}})
        m.LineDataSet(l.a, l.b);
    m.m_SurfaceCreateList.count = 4;
    for (int k = 0; k < 4; ++k)
        m.m_SurfaceCreateList.entries[k] = {0, k};
    m.m_AllocFault = [] { return true; };
    EXPECT_EQ(m.ConnectionCheck(), -1);
    ASSERT_FALSE(m.shown.empty());
    EXPECT_EQ(m.shown.back().text, ViewErrorText(52));
}

}  // namespace
