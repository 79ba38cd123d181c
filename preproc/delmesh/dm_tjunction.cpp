// A point of one loop inside an edge of another loop that lacks it (a
// T-junction), a loop that folds back on its next edge (a spike) and a
// loop with a point inside one of its own edges (a pinch: the loop touches
// itself there). The mesh would hold a node where the loop wants a single
// edge: the insertion stops in whichever routine the drawing order leads
// to ("no ear found" and the like), or, when the loop with the edge comes
// first, the later loop's node lands on the marked edge and the regions
// are meshed unjoined along it without a word. A spike bounds no area: the
// meshing stops, or leaves its tip a node of no element, or a node twice
// at one place. All are looked for before a loop is inserted.
#include "dm_mesh.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace {

constexpr double on_edge = dm_on_edge;

// Whether node q lies on the segment a-b, away from both ends.
bool inside_edge(const DmMesh& d, int a, int b, int q)
{
    const double ex = d.x[b] - d.x[a], ey = d.y[b] - d.y[a];
    const double len = std::hypot(ex, ey);
    if (!(len > 0))
        return false;
    const double qx = d.x[q] - d.x[a], qy = d.y[q] - d.y[a];
    const double along = (qx * ex + qy * ey) / len;
    if (along <= on_edge || along >= len - on_edge)
        return false;
    return std::fabs(ex * qy - ey * qx) / len <= on_edge;
}

// Nodes sorted along x and along y, so that an edge looks only among the
// nodes whose coordinate along its shorter side lies within it.
struct SortedNodes {
    std::vector<int> by_x, by_y;
};

SortedNodes sorted_nodes(const DmMesh& d, std::vector<int> nodes)
{
    SortedNodes s{nodes, std::move(nodes)};
    std::sort(s.by_x.begin(), s.by_x.end(), [&](int p, int q) { return d.x[p] < d.x[q]; });
    std::sort(s.by_y.begin(), s.by_y.end(), [&](int p, int q) { return d.y[p] < d.y[q]; });
    return s;
}

// The first node q of s inside the edge a-b with take(q), else 0.
template <class F>
int node_on_edge(const DmMesh& d, const SortedNodes& s, int a, int b, F take)
{
    const bool along_x = std::fabs(d.x[a] - d.x[b]) <= std::fabs(d.y[a] - d.y[b]);
    const std::vector<double>& c = along_x ? d.x : d.y;
    const std::vector<double>& o = along_x ? d.y : d.x;
    const std::vector<int>& sorted = along_x ? s.by_x : s.by_y;
    const double lo = std::min(c[a], c[b]) - on_edge;
    const double hi = std::max(c[a], c[b]) + on_edge;
    const double o_lo = std::min(o[a], o[b]) - on_edge;
    const double o_hi = std::max(o[a], o[b]) + on_edge;
    auto it = std::lower_bound(sorted.begin(), sorted.end(), lo,
                               [&](int p, double v) { return c[p] < v; });
    for (; it != sorted.end() && c[*it] <= hi; ++it) {
        const int q = *it;
        if (o[q] >= o_lo && o[q] <= o_hi && take(q) && inside_edge(d, a, b, q))
            return q;
    }
    return 0;
}

} // namespace

std::string t_junction(const DmMesh& d)
{
    // A point of a loop on an edge of its own is a spike or a pinch, each
    // found loop by loop: with one loop there is no junction.
    if (d.nex < 2)
        return {};
    std::vector<int> owner(static_cast<std::size_t>(d.nob) + 1, 0);   // its first loop
    for (int i = d.nex; i >= 1; --i)
        for (int v : d.loops[i - 1])
            owner[v] = i;
    std::vector<int> all(static_cast<std::size_t>(d.nob));
    std::iota(all.begin(), all.end(), 1);
    const SortedNodes s = sorted_nodes(d, std::move(all));
    std::vector<int> in_loop(static_cast<std::size_t>(d.nob) + 1, 0);
    for (int l = 1; l <= d.nex; ++l) {
        const std::vector<int>& w = d.loops[l - 1];
        for (int v : w)
            in_loop[v] = l;
        for (std::size_t k = 0; k < w.size(); ++k) {
            const int a = w[k], b = w[(k + 1) % w.size()];
            const int q = node_on_edge(d, s, a, b, [&](int n) { return in_loop[n] != l; });
            if (q == 0)
                continue;
            char line[256];
            std::snprintf(line, sizeof line,
                          " ***point %d of loop %d lies on the edge %d-%d of loop %d, which "
                          "lacks it: a point on a shared edge must be in both loops***",
                          d.point[q], owner[q], d.point[a], d.point[b], l);
            return line;
        }
    }
    return {};
}

bool dm_pinch_hole(const DmMesh& d, const std::vector<int>& w, std::size_t i, std::size_t j)
{
    const std::size_t m = w.size();
    const int p = w[j];
    // Twice the signed area of the part of p and w[from], ..., w[to].
    auto part = [&](std::size_t from, std::size_t to) {
        double s2 = 0;
        int prev = p;
        for (std::size_t k = from;; k = (k + 1) % m) {
            s2 += d.x[prev] * d.y[w[k]] - d.x[w[k]] * d.y[prev];
            prev = w[k];
            if (k == to)
                break;
        }
        return s2 + d.x[prev] * d.y[p] - d.x[p] * d.y[prev];
    };
    // Two parts side by side run the same way round; a part inside the
    // other runs the other way.
    return (part((i + 1) % m, (j + m - 1) % m) > 0) != (part((j + 1) % m, i) > 0);
}

std::string dm_pinch(const DmMesh& d, int loop)
{
    const std::vector<int>& w = d.loops[loop - 1];
    const std::size_t m = w.size();
    // Up to four points a point on an edge it is not an end of is a spike,
    // found before; a short loop is quicker to try point by point.
    if (m < 5)
        return {};
    constexpr std::size_t few_points = 24;
    SortedNodes s;
    if (m > few_points)
        s = sorted_nodes(d, w);
    for (std::size_t k = 0; k < m; ++k) {
        const int a = w[k], b = w[(k + 1) % m];
        int q = 0;
        if (m > few_points)
            q = node_on_edge(d, s, a, b, [](int) { return true; });
        else
            for (std::size_t i = 0; i < m && q == 0; ++i)
                if (inside_edge(d, a, b, w[i]))
                    q = w[i];
        if (q == 0)
            continue;
        const auto j = static_cast<std::size_t>(std::find(w.begin(), w.end(), q) - w.begin());
        const bool hole = dm_pinch_hole(d, w, k, j);
        char line[384];
        if (hole)
            std::snprintf(line, sizeof line,
                          " ***loop %d touches itself at point %d: the point lies on its edge "
                          "%d-%d, so the region it bounds has a hole that meets its outline there; "
                          "every loop is a region without holes, so draw the region around the "
                          "hole as pieces that share their cut edges***",
                          loop, d.point[q], d.point[a], d.point[b]);
        else
            std::snprintf(line, sizeof line,
                          " ***loop %d touches itself at point %d: the point lies on its edge "
                          "%d-%d, so the loop bounds two regions joined at a point; draw them as "
                          "two loops that share point %d***",
                          loop, d.point[q], d.point[a], d.point[b], d.point[q]);
        return line;
    }
    return {};
}

std::string dm_spike(const DmMesh& d, int loop)
{
    const std::vector<int>& w = d.loops[loop - 1];
    const std::size_t m = w.size();
    if (m < 3)
        return {};
    for (std::size_t k = 0; k < m; ++k) {
        const int p = w[(k + m - 1) % m], t = w[k], q = w[(k + 1) % m];
        // The nearer of p and q lies on the line from the tip through the
        // farther, on the tip's side: the loop runs back along its edge.
        const double ux = d.x[p] - d.x[t], uy = d.y[p] - d.y[t];
        const double vx = d.x[q] - d.x[t], vy = d.y[q] - d.y[t];
        const double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
        if (!(lu > 0 && lv > 0) || ux * vx + uy * vy <= 0)
            continue;
        if (std::fabs(ux * vy - uy * vx) / std::max(lu, lv) > on_edge)
            continue;
        char line[320];
        std::snprintf(line, sizeof line,
                      " ***loop %d folds back at point %d: its edge %d-%d runs back along its "
                      "edge %d-%d, a spike of no area that no element fills; take point %d out "
                      "of the loop***",
                      loop, d.point[t], d.point[t], d.point[q], d.point[p], d.point[t],
                      d.point[t]);
        return line;
    }
    return {};
}
