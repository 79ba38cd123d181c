// The cause lines of a loop drawn wrong: a loop that crosses itself, and a
// loop that lies inside another (a region with a hole, which a loop cannot
// bound). Points are named by the input's numbers, loops by their position.
#include "dm_mesh.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <set>
#include <string>
#include <utility>

namespace {

constexpr double on_edge = dm_on_edge;
// A turn this small is taken as straight: a vertex on an edge of its own
// loop is no crossing.
constexpr double straight = 1e-15;
// Loops of at most this many edges are tried pair by pair.
constexpr int few_edges = 24;

// Whether edges a-b and c-d cross at one point inside both.
bool cross(const DmMesh& d, int a, int b, int c, int e)
{
    if (a == c || a == e || b == c || b == e)
        return false;
    const double o1 = dm_turn(d, a, b, c), o2 = dm_turn(d, a, b, e);
    const double o3 = dm_turn(d, c, e, a), o4 = dm_turn(d, c, e, b);
    auto apart = [](double p, double q) {
        return std::fabs(p) > straight && std::fabs(q) > straight && (p < 0) != (q < 0);
    };
    return apart(o1, o2) && apart(o3, o4);
}

struct box {
    double x0, y0, x1, y1;
};

box loop_box(const DmMesh& d, const std::vector<int>& w)
{
    box b{d.x[w[0]], d.y[w[0]], d.x[w[0]], d.y[w[0]]};
    for (int v : w) {
        b.x0 = std::min(b.x0, d.x[v]);
        b.y0 = std::min(b.y0, d.y[v]);
        b.x1 = std::max(b.x1, d.x[v]);
        b.y1 = std::max(b.y1, d.y[v]);
    }
    return b;
}

// Edges as their two nodes.
using Edges = std::vector<std::array<int, 2>>;

// The edges of loop w in its order: edge k is w[k]-w[k+1].
Edges loop_edges(const std::vector<int>& w)
{
    Edges e(w.size());
    for (std::size_t k = 0; k < w.size(); ++k)
        e[k] = {w[k], w[(k + 1) % w.size()]};
    return e;
}

// A crossing pair (k, l) among the first `count` edges, or (-1, -1) when
// no two of them cross: a sweep from left
// to right over the edges in the order of their height at the sweep (the
// turn of one edge's ends against the other's line), each edge tested
// against its neighbours of that order when it enters and the two it
// parts when it leaves. Two edges that cross first are neighbours before
// their crossing point, so m edges cost O(m log m) whatever their lengths.
std::pair<int, int> any_crossing(const DmMesh& d, const Edges& edge, int count)
{
    const int m = static_cast<int>(edge.size());
    auto before = [&](int p, int q) {
        return d.x[p] < d.x[q] || (d.x[p] == d.x[q] && d.y[p] < d.y[q]);
    };
    std::vector<int> lo(static_cast<std::size_t>(m)), hi(static_cast<std::size_t>(m));
    // Events: 2k + 1 the left end of edge k, 2k its right end.
    std::vector<int> events;
    events.reserve(2 * static_cast<std::size_t>(m));
    for (int k = 0; k < count; ++k) {
        const auto [a, b] = edge[k];
        // An edge of no length crosses nothing.
        if (d.x[a] == d.x[b] && d.y[a] == d.y[b])
            continue;
        lo[k] = before(a, b) ? a : b;
        hi[k] = before(a, b) ? b : a;
        events.push_back(2 * k + 1);
        events.push_back(2 * k);
    }
    auto at = [&](int ev) { return ev % 2 ? lo[ev / 2] : hi[ev / 2]; };
    // At one place the leaving edges go first.
    std::sort(events.begin(), events.end(), [&](int e1, int e2) {
        const int p = at(e1), q = at(e2);
        if (before(p, q) || before(q, p))
            return before(p, q);
        if (e1 % 2 != e2 % 2)
            return e1 % 2 < e2 % 2;
        return e1 < e2;
    });
    // The side of point p against edge t: 1 above, -1 below, 0 on its line.
    auto side = [&](int t, int p) {
        const double o = dm_turn(d, lo[t], hi[t], p);
        return o > straight ? 1 : o < -straight ? -1 : 0;
    };
    // The edge whose left end comes later is placed against the other's
    // line, by its left end, or its right end where that is on the line.
    auto below = [&](int s, int t) {
        if (s == t)
            return false;
        const bool s_later = !before(lo[s], lo[t]);
        const int u = s_later ? s : t, v = s_later ? t : s;
        int o = side(v, lo[u]);
        if (o == 0)
            o = side(v, hi[u]);
        if (o == 0)
            return s < t;
        return s_later ? o < 0 : o > 0;
    };
    std::set<int, decltype(below)> order(below);
    std::vector<std::set<int, decltype(below)>::iterator> place(static_cast<std::size_t>(m));
    auto crossing = [&](int k, int l) {
        return cross(d, edge[k][0], edge[k][1], edge[l][0], edge[l][1]);
    };
    for (int ev : events) {
        const int k = ev / 2;
        if (ev % 2) {
            const auto it = order.insert(k).first;
            place[k] = it;
            if (it != order.begin() && crossing(*std::prev(it), k))
                return {*std::prev(it), k};
            if (std::next(it) != order.end() && crossing(k, *std::next(it)))
                return {k, *std::next(it)};
        } else {
            const auto it = place[k];
            const auto next = std::next(it);
            if (it != order.begin() && next != order.end() && crossing(*std::prev(it), *next))
                return {*std::prev(it), *next};
            order.erase(it);
        }
    }
    return {-1, -1};
}

// The pair (k, l) of crossing edges with the least l, and of those the
// least k: the loop's points are in order up to edge l, which is the first
// to cross an earlier one; (-1, -1) when no two edges cross. The least l
// is found by halving over the sweeps of the first edges.
std::pair<int, int> first_crossing(const DmMesh& d, const std::vector<int>& w, bool sweep)
{
    const int m = static_cast<int>(w.size());
    if (m < 4)
        return {-1, -1};
    // A short loop is quicker to try pair by pair than to sweep.
    if (m <= few_edges && !sweep) {
        for (int l = 2; l < m; ++l)
            for (int k = 0; k < l - 1; ++k)
                if (cross(d, w[k], w[k + 1], w[l], w[(l + 1) % m]))
                    return {k, l};
        return {-1, -1};
    }
    const Edges edges = loop_edges(w);
    const std::pair<int, int> found = any_crossing(d, edges, m);
    if (found.first < 0)
        return found;
    int lo = 1, hi = m - 1;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (any_crossing(d, edges, mid + 1).first >= 0)
            hi = mid;
        else
            lo = mid + 1;
    }
    for (int k = 0; k < lo; ++k)
        if (cross(d, w[k], w[k + 1], w[lo], w[(lo + 1) % m]))
            return {k, lo};
    return std::minmax(found.first, found.second);
}

// Where point (px, py) lies against loop w: 1 inside, 0 on an edge, -1
// outside.
int side(const DmMesh& d, const std::vector<int>& w, double px, double py)
{
    bool in = false;
    const std::size_t m = w.size();
    for (std::size_t k = 0; k < m; ++k) {
        const double ax = d.x[w[k]], ay = d.y[w[k]];
        const double bx = d.x[w[(k + 1) % m]], by = d.y[w[(k + 1) % m]];
        const double ex = bx - ax, ey = by - ay;
        const double len2 = ex * ex + ey * ey;
        const double t = len2 > 0 ? std::clamp(((px - ax) * ex + (py - ay) * ey) / len2, 0.0, 1.0)
                                  : 0.0;
        if (std::hypot(px - ax - t * ex, py - ay - t * ey) <= on_edge)
            return 0;
        if ((ay > py) != (by > py) && px < ax + (py - ay) / (by - ay) * ex)
            in = !in;
    }
    return in ? 1 : -1;
}

// Whether loop `a` lies inside loop `b`: its corners and edge midpoints
// are all inside b or on it, one at least inside.
bool lies_inside(const DmMesh& d, const std::vector<int>& a, const std::vector<int>& b)
{
    const box ba = loop_box(d, a), bb = loop_box(d, b);
    if (ba.x0 < bb.x0 - on_edge || ba.y0 < bb.y0 - on_edge || ba.x1 > bb.x1 + on_edge ||
        ba.y1 > bb.y1 + on_edge)
        return false;
    bool inside = false;
    const std::size_t m = a.size();
    for (std::size_t k = 0; k < m; ++k) {
        const int p = a[k], q = a[(k + 1) % m];
        for (const auto& [px, py] : {std::pair{d.x[p], d.y[p]},
                                     std::pair{(d.x[p] + d.x[q]) / 2, (d.y[p] + d.y[q]) / 2}}) {
            const int s = side(d, b, px, py);
            if (s < 0)
                return false;
            inside = inside || s > 0;
        }
    }
    return inside;
}

// The cause line when an edge of loop `a` crosses one of loop `b` (two
// regions that overlap); empty when none does. Neither crosses itself (that
// stops before a loop is inserted), so a crossing the sweep over the edges
// of both finds is one between them.
std::string overlap(const DmMesh& d, int a, int b)
{
    const std::vector<int>& w = d.loops[a - 1];
    const std::vector<int>& u = d.loops[b - 1];
    const box bw = loop_box(d, w), bu = loop_box(d, u);
    if (bw.x1 < bu.x0 || bu.x1 < bw.x0 || bw.y1 < bu.y0 || bu.y1 < bw.y0)
        return {};
    Edges edges = loop_edges(w);
    const int m = static_cast<int>(edges.size());
    for (const auto& e : loop_edges(u))
        edges.push_back(e);
    auto [k, l] = any_crossing(d, edges, static_cast<int>(edges.size()));
    if (k > l)
        std::swap(k, l);
    if (k < 0 || k >= m || l < m)
        return {};
    char line[320];
    std::snprintf(line, sizeof line,
                  " ***loops %d and %d overlap: the edge %d-%d of loop %d crosses the edge %d-%d "
                  "of loop %d; regions may share points and edges but not overlap, so draw their "
                  "common part as a region of its own***",
                  b, a, d.point[edges[k][0]], d.point[edges[k][1]], a, d.point[edges[l][0]],
                  d.point[edges[l][1]], b);
    return line;
}

} // namespace

std::string dm_self_crossing(const DmMesh& d, int loop, bool sweep)
{
    const std::vector<int>& w = d.loops[loop - 1];
    const auto [k, l] = first_crossing(d, w, sweep);
    if (k < 0)
        return {};
    const std::size_t m = w.size();
    char line[256];
    std::snprintf(line, sizeof line,
                  " ***loop %d crosses itself: its edge %d-%d crosses its edge %d-%d; list its "
                  "points in their order around the region***",
                  loop, d.point[w[k]], d.point[w[(k + 1) % m]], d.point[w[l]],
                  d.point[w[(l + 1) % m]]);
    return line;
}

std::string dm_nested_loops(const DmMesh& d, int loop)
{
    const std::vector<int>& w = d.loops[loop - 1];
    for (int j = 1; j < loop; ++j) {
        const std::vector<int>& u = d.loops[j - 1];
        int inner = 0, outer = 0;
        if (lies_inside(d, u, w)) {
            inner = j;
            outer = loop;
        } else if (lies_inside(d, w, u)) {
            inner = loop;
            outer = j;
        } else if (std::string line = overlap(d, loop, j); !line.empty()) {
            return line;
        } else {
            continue;
        }
        char line[256];
        std::snprintf(line, sizeof line,
                      " ***loop %d lies inside loop %d: every loop is a region without holes, so "
                      "draw the region around others as pieces that share their cut edges***",
                      inner, outer);
        return line;
    }
    return {};
}
