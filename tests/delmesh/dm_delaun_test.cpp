// Point insertion alone: the Delaunay property of random point sets, the
// swap test's tolerance, and the split of the bare super triangle.
#include <gtest/gtest.h>

#include <random>

#include "dm_mesh.hpp"

namespace {

DmMesh super_triangle(int cap)
{
    DmMesh d;
    d.log = nullptr;
    dm_alloc(d, cap);
    int c = cap;
    d.x[c + 1] = -1.23;
    d.y[c + 1] = -0.5;
    d.x[c + 2] = 2.23;
    d.y[c + 2] = -0.5;
    d.x[c + 3] = 0.5;
    d.y[c + 3] = 2.5;
    d.v[1] = {c + 1, c + 2, c + 3};
    d.nelem = 1;
    return d;
}

// Determinant form of the in-circle test: positive when p is inside the
// circle through the counter-clockwise a, b, c.
double in_circle(const DmMesh& d, int a, int b, int c, int p)
{
    double ax = d.x[a] - d.x[p], ay = d.y[a] - d.y[p];
    double bx = d.x[b] - d.x[p], by = d.y[b] - d.y[p];
    double cx = d.x[c] - d.x[p], cy = d.y[c] - d.y[p];
    return (ax * ax + ay * ay) * (bx * cy - cx * by) - (bx * bx + by * by) * (ax * cy - cx * ay) +
           (cx * cx + cy * cy) * (ax * by - bx * ay);
}

} // namespace

TEST(DelmeshDelaun, RandomPointsGiveEmptyCircumcircles)
{
    const int n = 200;
    DmMesh d = super_triangle(n);
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    for (int i = 1; i <= n; ++i) {
        d.x[i] = u(gen);
        d.y[i] = u(gen);
    }
    delaun(d, 0, 1, n, n);
    d.nnode = n;
    ASSERT_EQ(d.nelem, 2 * n + 1);
    double total = 0;
    for (int e = 1; e <= d.nelem; ++e) {
        ASSERT_GT(area(d, e), 0.0);
        total += area(d, e);
        auto [a, b, c] = d.v[e];
        for (int p = 1; p <= n; ++p)
            if (p != a && p != b && p != c) {
                EXPECT_LE(in_circle(d, a, b, c, p), 1e-12) << "element " << e << " node " << p;
            }
    }
    EXPECT_NEAR(total, 3.46 * 3.0 / 2, 1e-9);
    check(d);
    for (int p = 1; p <= n; ++p)
        for (int e : d.nel[p])
            EXPECT_GE(ivert(d, e, p), 0);
}

TEST(DelmeshDelaun, FirstNodeSplitsTheSuperTriangle)
{
    DmMesh d = super_triangle(1);
    d.x[1] = 0.5;
    d.y[1] = 0.5;
    delaun(d, 0, 1, 1, 1);
    ASSERT_EQ(d.nelem, 3);
    for (int e = 1; e <= 3; ++e)
        EXPECT_EQ(d.v[e][0], 1);
    EXPECT_EQ(d.nel[1], (std::vector<int>{1, 2, 3}));
}

TEST(DelmeshDelaun, SwapTestTolerance)
{
    struct Case {
        const char* name;
        double xp, yp;
        int swap;
    };
    // Diagonal 1-2 from (0,0) to (1,1), 3 at (0,1) (1, 2, 3 counter-clockwise);
    // P across the diagonal.
    const Case cases[] = {
        {"cocircular keeps the diagonal", 1, 0, 0},
        {"inside the circle swaps", 0.8, 0.2, 1},
        {"outside the circle keeps", 1.2, -0.5, 0},
        {"inside by less than the tolerance keeps", 1 - 1e-12, 0, 0},
        {"inside by more than the tolerance swaps", 1 - 1e-9, 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(incirc(0, 0, 1, 1, 0, 1, c.xp, c.yp), c.swap) << c.name;
}

TEST(DelmeshDelaun, StopsNameTheirRoutine)
{
    DmMesh d = super_triangle(2);
    try {
        edge(d, 1, 5);
        FAIL();
    } catch (const DmStop& s) {
        EXPECT_EQ(s.first, " ***error in  subroutine edge***");
        EXPECT_EQ(s.second, " ***elements not adjacent***");
    }
    // A node's element list grows past any fixed length (the fan of a
    // loop of thousands of nodes).
    d.nel[1].assign(5000, 1);
    incr(d, 1, 2);
    ASSERT_EQ(d.nel[1].size(), 5001u);
    EXPECT_EQ(d.nel[1][5000], 2);
}
