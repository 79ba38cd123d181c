// The likely cause of a stop while the loops are inserted: a point of one
// loop inside an edge of another loop that lacks it (a T-junction). The
// mesh then holds a node where that loop wants a single edge, so the
// insertion of the node or the enforcement of the edge cannot go on.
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

} // namespace

std::string t_junction(const DmMesh& d, int loop)
{
    // Nodes are numbered in the order the loops meet them, so those of
    // loops 1..loop are 1..n.
    int n = 0;
    std::vector<int> owner;   // the first loop that lists the node
    for (int i = 1; i <= loop; ++i)
        for (int v : d.loops[i - 1]) {
            n = std::max(n, v);
            if (owner.size() <= static_cast<std::size_t>(v))
                owner.resize(static_cast<std::size_t>(v) + 1, 0);
            if (owner[v] == 0)
                owner[v] = i;
        }
    std::vector<int> by_x(static_cast<std::size_t>(n));
    std::iota(by_x.begin(), by_x.end(), 1);
    std::sort(by_x.begin(), by_x.end(), [&](int p, int q) { return d.x[p] < d.x[q]; });

    // The stopped loop's edges first: the junction is most likely its own.
    std::vector<int> order{loop};
    for (int i = 1; i < loop; ++i)
        order.push_back(i);
    for (int l : order) {
        const std::vector<int>& w = d.loops[l - 1];
        for (std::size_t k = 0; k < w.size(); ++k) {
            const int a = w[k], b = w[(k + 1) % w.size()];
            const double lo = std::min(d.x[a], d.x[b]) - on_edge;
            const double hi = std::max(d.x[a], d.x[b]) + on_edge;
            auto it = std::lower_bound(by_x.begin(), by_x.end(), lo,
                                       [&](int p, double v) { return d.x[p] < v; });
            for (; it != by_x.end() && d.x[*it] <= hi; ++it) {
                const int q = *it;
                if (q == a || q == b || !inside_edge(d, a, b, q) ||
                    std::find(w.begin(), w.end(), q) != w.end())
                    continue;
                char line[256];
                std::snprintf(line, sizeof line,
                              " ***point %d of loop %d lies on the edge %d-%d of loop %d, which "
                              "lacks it: a point on a shared edge must be in both loops***",
                              d.point[q], owner[q], d.point[a], d.point[b], l);
                return line;
            }
        }
    }
    return {};
}
