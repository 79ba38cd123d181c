// The mesh against its loops before it is written: whatever the drawing,
// regions meant to meet are joined (no sliver between them) and no element
// lies over another.
#include "dm_grid.hpp"
#include "dm_mesh.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace {

constexpr const char* routine = " ***error in subroutine check***";

void area_per_region(const DmMesh& d)
{
    std::vector<double> covered(static_cast<std::size_t>(d.nex) + 1, 0), drawn(covered.size(), 0);
    for (int e = 1; e <= d.nelem; ++e)
        covered[d.reg[e]] += area(d, e);
    double total = 0;
    for (int r = 1; r <= d.nex; ++r) {
        drawn[r] = std::fabs(dm_loop_area2(d, d.loops[r - 1])) / 2;
        total += drawn[r];
    }
    for (int r = 1; r <= d.nex; ++r) {
        if (std::fabs(covered[r] - drawn[r]) <= 1e-9 * total)
            continue;
        char second[80], cause[320];
        std::snprintf(second, sizeof second, " ***region %d does not fill its loop***", r);
        const double s2 = d.span * d.span;
        std::snprintf(cause, sizeof cause,
                      " ***its elements cover %.9g of the area %.9g of loop %d: the mesh has a "
                      "gap or an overlap there***",
                      covered[r] * s2, drawn[r] * s2, r);
        dm_stop(routine, second, cause);
    }
}

struct Side {
    int lo, hi, e, k;
};

// The outline sides (of one element); stops at a side of more than two
// elements or of two that run it the same way. The sides are put in order
// of their lower node by counting, then each node's few by the higher (a
// sort of every side was a tenth of the run at 50010 nodes).
std::vector<Side> outline(const DmMesh& d)
{
    std::vector<int> first(static_cast<std::size_t>(d.nnode) + 2, 0);
    auto lower = [&](int e, int k) { return std::min(d.v[e][k], d.v[e][(k + 1) % 3]); };
    for (int e = 1; e <= d.nelem; ++e)
        for (int k = 0; k < 3; ++k)
            ++first[static_cast<std::size_t>(lower(e, k)) + 1];
    for (std::size_t n = 1; n < first.size(); ++n)
        first[n] += first[n - 1];
    std::vector<Side> sides(3 * static_cast<std::size_t>(d.nelem));
    std::vector<int> fill(first.begin(), first.end() - 1);
    for (int e = 1; e <= d.nelem; ++e)
        for (int k = 0; k < 3; ++k) {
            const int u = d.v[e][k], w = d.v[e][(k + 1) % 3];
            sides[static_cast<std::size_t>(fill[lower(e, k)]++)] = {std::min(u, w), std::max(u, w), e, k};
        }
    std::vector<Side> out;
    for (int n = 1; n <= d.nnode; ++n) {
        const auto b = sides.begin() + first[n], end = sides.begin() + first[n + 1];
        std::sort(b, end, [](const Side& p, const Side& q) { return p.hi < q.hi; });
        for (auto i = b; i != end;) {
            auto j = i + 1;
            while (j != end && j->hi == i->hi)
                ++j;
            const bool same_way = j - i == 2 && d.v[i->e][i->k] == d.v[(i + 1)->e][(i + 1)->k];
            if (j - i > 2 || same_way) {
                char second[96], cause[200];
                std::snprintf(second, sizeof second, " ***elements overlap at the edge %d-%d***",
                              i->lo, i->hi);
                std::snprintf(cause, sizeof cause,
                              " ***elements %d and %d both lie on one side of it (the mesh's "
                              "node numbers)***",
                              i->e, (i + 1)->e);
                dm_stop(routine, second, cause);
            }
            if (j - i == 1)
                out.push_back(*i);
            i = j;
        }
    }
    return out;
}

} // namespace

void dm_check_regions(const DmMesh& d)
{
    area_per_region(d);
    const std::vector<Side> sides = outline(d);
    // The regions of each outline node, sorted.
    std::vector<std::pair<int, int>> node_region;
    std::vector<char> on_outline(static_cast<std::size_t>(d.nnode) + 1, 0);
    for (const Side& s : sides)
        on_outline[s.lo] = on_outline[s.hi] = 1;
    for (int e = 1; e <= d.nelem; ++e)
        for (int n : d.v[e])
            if (on_outline[n])
                node_region.emplace_back(n, d.reg[e]);
    std::sort(node_region.begin(), node_region.end());
    node_region.erase(std::unique(node_region.begin(), node_region.end()), node_region.end());
    auto in_region = [&](int n, int r) {
        return std::binary_search(node_region.begin(), node_region.end(), std::pair{n, r});
    };
    std::vector<int> nodes;
    for (int n = 1; n <= d.nnode; ++n)
        if (on_outline[n])
            nodes.push_back(n);
    // Two regions' outlines this near each other are a side they were
    // meant to share: apart, the field sees a cut along it.
    const double near = dm_near_edge(d);
    double length = 0;
    for (const Side& s : sides)
        length += std::hypot(d.x[s.hi] - d.x[s.lo], d.y[s.hi] - d.y[s.lo]);
    const DmGrid grid(d, nodes, near, sides.empty() ? 1 : length / static_cast<double>(sides.size()));
    for (const Side& s : sides) {
        const int r = d.reg[s.e];
        const int q = grid.along(d, s.lo, s.hi, [&](int n) {
            return n != s.lo && n != s.hi && !in_region(n, r) &&
                   dm_near_segment(d, s.lo, s.hi, n).distance <= near;
        });
        if (q == 0)
            continue;
        const auto it = std::lower_bound(node_region.begin(), node_region.end(), std::pair{q, 0});
        char second[96];
        std::snprintf(second, sizeof second, " ***regions %d and %d are not joined***", r,
                      it->second);
        dm_stop(routine, second,
                " ***node " + std::to_string(q) + " of region " + std::to_string(it->second) +
                    " lies " + dm_g3(dm_near_segment(d, s.lo, s.hi, q).distance * d.span) +
                    " from the edge " + std::to_string(s.lo) + "-" + std::to_string(s.hi) +
                    " of region " + std::to_string(r) + " on the mesh's outline, " +
                    dm_near_rule(d) +
                    ": a sliver between them that no element fills (the mesh's node numbers)***");
    }
}
