// The self-crossing check of a loop (a sweep over its edges) against every
// pair of edges tried in turn: random loops, combs of long edges and loops
// that touch themselves without crossing. A crossing names the pair whose
// later edge comes first in the loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "dm_mesh.hpp"

namespace {

struct P {
    double x, y;
};

DmMesh loop_mesh(const std::vector<P>& pts, std::vector<int> loop = {})
{
    DmMesh d;
    const int n = static_cast<int>(pts.size());
    dm_alloc(d, n);
    d.point.assign(static_cast<std::size_t>(n) + 1, 0);
    for (int i = 1; i <= n; ++i) {
        d.x[i] = pts[i - 1].x;
        d.y[i] = pts[i - 1].y;
        d.point[i] = i;
    }
    if (loop.empty())
        for (int i = 1; i <= n; ++i)
            loop.push_back(i);
    d.loops = {loop};
    d.nex = 1;
    d.nob = n;
    return d;
}

double orient(const DmMesh& d, int a, int b, int c)
{
    return (d.x[b] - d.x[a]) * (d.y[c] - d.y[a]) - (d.y[b] - d.y[a]) * (d.x[c] - d.x[a]);
}

// The line every pair tried in turn gives, or empty: of the pairs of edges
// that cross at a point inside both, the one whose later edge comes first
// in the loop, and of those the one whose earlier edge does.
std::string every_pair(const DmMesh& d)
{
    const std::vector<int>& w = d.loops[0];
    const std::size_t m = w.size();
    auto sgn = [](double v) { return v > 1e-15 ? 1 : v < -1e-15 ? -1 : 0; };
    for (std::size_t l = 2; l < m; ++l)
        for (std::size_t k = 0; k + 1 < l; ++k) {
            const int a = w[k], b = w[(k + 1) % m], c = w[l], e = w[(l + 1) % m];
            if (a == c || a == e || b == c || b == e)
                continue;
            const int o1 = sgn(orient(d, a, b, c)), o2 = sgn(orient(d, a, b, e));
            const int o3 = sgn(orient(d, c, e, a)), o4 = sgn(orient(d, c, e, b));
            if (o1 * o2 < 0 && o3 * o4 < 0)
                return " ***loop 1 crosses itself: its edge " + std::to_string(a) + "-" +
                       std::to_string(b) + " crosses its edge " + std::to_string(c) + "-" +
                       std::to_string(e) + "; list its points in their order around the region***";
        }
    return {};
}

// A comb of `teeth` teeth of height h over a base of height 1 (4 teeth
// points each), counter-clockwise.
std::vector<P> comb(int teeth, double h)
{
    std::vector<P> p{{0, 0}, {2.0 * teeth - 1, 0}};
    for (int i = teeth - 1; i >= 0; --i) {
        p.push_back({2.0 * i + 1, h});
        p.push_back({2.0 * i, h});
        if (i > 0) {
            p.push_back({2.0 * i, 1});
            p.push_back({2.0 * i - 1, 1});
        }
    }
    return p;
}

} // namespace

TEST(DelmeshCrossing, SweepFindsWhatEveryPairFinds)
{
    std::mt19937 gen(5);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    int crossing = 0, clean = 0;
    for (int trial = 0; trial < 300; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        const int n = 4 + trial % 40;
        std::vector<P> pts;
        // Star-shaped loops (no crossing); some with two points swapped or
        // one pulled across; some of points in random order.
        for (int k = 0; k < n; ++k) {
            const double t = 2 * M_PI * k / n, r = 0.3 + 0.7 * u(gen);
            pts.push_back({r * std::cos(t), r * std::sin(t)});
        }
        if (trial % 4 == 1)
            std::swap(pts[0], pts[n / 2]);
        if (trial % 4 == 2)
            pts[n / 3] = {-pts[n / 3].x * 0.5, -pts[n / 3].y * 0.5};
        if (trial % 4 == 3)
            for (P& p : pts)
                p = {u(gen), u(gen)};
        const DmMesh d = loop_mesh(pts);
        const std::string want = every_pair(d);
        EXPECT_EQ(dm_self_crossing(d, 1), want);
        EXPECT_EQ(dm_self_crossing(d, 1, true), want);
        ++(want.empty() ? clean : crossing);
    }
    // Both answers are tried often.
    EXPECT_GT(crossing, 50);
    EXPECT_GT(clean, 50);
}

// Loops of a few points of a small lattice: edges along one line, points on
// edges, vertical edges, edges that overlap, in every mix.
TEST(DelmeshCrossing, LatticeLoopsOfTouchesAndOverlaps)
{
    std::mt19937 gen(17);
    int clean = 0;
    for (int trial = 0; trial < 4000; ++trial) {
        const int n = 4 + trial % 9, g = 2 + trial % 4;
        std::uniform_int_distribution<int> u(0, g);
        std::vector<P> pts;
        for (int k = 0; k < n; ++k)
            pts.push_back({static_cast<double>(u(gen)) / g, static_cast<double>(u(gen)) / g});
        const DmMesh d = loop_mesh(pts);
        const std::string want = every_pair(d);
        ASSERT_EQ(dm_self_crossing(d, 1), want) << "trial " << trial;
        // Loops this short are tried pair by pair; the sweep must agree.
        ASSERT_EQ(dm_self_crossing(d, 1, true), want) << "trial " << trial;
        clean += want.empty();
    }
    EXPECT_GT(clean, 400);
}

TEST(DelmeshCrossing, LongEdgesTouchesAndSharedNodes)
{
    std::vector<P> bent = comb(50, 100);
    // Tooth 20's tip pulled over tooth 21.
    bent[2 + 4 * (49 - 20) + 1] = {2.0 * 20 + 3.5, 50};
    // A square whose side passes through a point of its own (a vertex on an
    // edge is no crossing), a loop back along its own edge, a loop through
    // one node twice (a figure of eight at a corner).
    const std::vector<P> square = {{0, 0}, {2, 0}, {2, 2}, {1, 0}, {0, 2}};
    const std::vector<P> spike = {{0, 0}, {4, 0}, {4, 4}, {2, 4}, {2, 1}, {2, 4}, {0, 4}};
    const std::vector<P> eight = {{0, 0}, {1, 1}, {2, 0}, {2, 2}, {0, 2}};
    const struct {
        const char* what;
        DmMesh d;
        bool crosses;
    } rows[] = {
        {"a comb of long teeth", loop_mesh(comb(200, 1e3)), false},
        {"a comb with one tooth bent over the next", loop_mesh(bent), true},
        {"a vertex on an edge of its own loop", loop_mesh(square), false},
        {"a spike back along its own edge", loop_mesh(spike, {1, 2, 3, 4, 5, 4, 7}), false},
        {"a loop through one node twice", loop_mesh(eight, {1, 2, 3, 4, 2, 5}), false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        const std::string got = dm_self_crossing(r.d, 1);
        EXPECT_EQ(got, every_pair(r.d));
        EXPECT_EQ(!got.empty(), r.crosses) << got;
    }
}
