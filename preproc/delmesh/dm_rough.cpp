// The boundary triangulation: every loop inserted into region 0, its
// missing edges enforced, the elements inside it marked with its number.
#include "dm_mesh.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

// Marks the elements inside the loop; their area goes to `marked`.
static int mark_loop(DmMesh& d, int region, double& marked_area)
{
    int marked = 0;
    for (int e = 1; e <= d.nelem; ++e) {
        if (d.reg[e] != 0)
            continue;
        long b1 = d.bidx[d.v[e][0]], b2 = d.bidx[d.v[e][1]], b3 = d.bidx[d.v[e][2]];
        if (b1 != 0 && b2 != 0 && b3 != 0 && (b3 - b2) * (b2 - b1) * (b1 - b3) > 0) {
            d.reg[e] = region;
            marked_area += std::fabs(area(d, e));
            ++marked;
        }
    }
    return marked;
}

void rough(DmMesh& d)
{
    // Before any loop is inserted, so that every drawing order stops alike.
    if (DmJunction junction = t_junction(d); !junction.cause.empty())
        dm_stop(" ***error in subroutine rough***",
                junction.on_edge ? " ***point on an edge that lacks it***"
                                 : " ***point near an edge that lacks it***",
                std::move(junction.cause));
    for (int i = 1; i <= d.nex; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, " Start exterior boundary number = %5d", i);
        dm_say(d, true, line);
        auto& w = d.loops[i - 1];
        // The marking finds the inside of clockwise loops only; a
        // counter-clockwise loop with a re-entrant corner could mark an
        // outside element instead, so every loop is made clockwise first.
        double a2 = dm_loop_area2(d, w);
        // A loop that crosses itself bounds no region: meshed, it would
        // give one of its lobes without a word.
        std::string crossing = dm_self_crossing(d, i);
        if (std::fabs(a2) <= 1e-12)
            dm_stop(" ***error in subroutine rough***", " ***loop encloses no area***",
                    std::move(crossing));
        if (!crossing.empty())
            dm_stop(" ***error in subroutine rough***", " ***loop crosses itself***",
                    std::move(crossing));
        if (std::string spike = dm_spike(d, i); !spike.empty())
            dm_stop(" ***error in subroutine rough***", " ***loop folds back on itself***",
                    std::move(spike));
        // A pinch stopped the insertion with "no ear found", naming nothing,
        // or meshed a flat element, as the drawing order led it.
        if (std::string pinch = dm_pinch(d, i); !pinch.empty())
            dm_stop(" ***error in subroutine rough***", " ***loop touches itself***",
                    std::move(pinch));
        if (a2 > 0)
            std::reverse(w.begin(), w.end());
        try {
            bool marked = false;
            double marked_area = 0;
            for (int pass = 0; pass < 2 && !marked; ++pass) {
                bound(d, 0, w, d.nob, i);
                marked = mark_loop(d, i, marked_area) > 0;
                if (!marked)
                    std::reverse(w.begin(), w.end());
            }
            if (!marked)
                dm_stop(" ***error in subroutine rough***", " ***loop marks no element***");
            // A loop around earlier regions marks only the elements between
            // its own nodes: the region would have their area, not its own.
            if (std::fabs(marked_area - std::fabs(a2) / 2) > 1e-9 * std::fabs(a2))
                dm_stop(" ***error in subroutine rough***",
                        " ***marked elements do not fill the loop***");
        } catch (DmStop& stop) {
            stop.cause = dm_nested_loops(d, i);
            throw;
        }
    }
    std::fill(d.bidx.begin(), d.bidx.end(), 0);
    if (d.nnode != d.nob)
        dm_stop(" ***error in subroutine rough***", " ***incorrect number of nodes***");
}

static bool edge_exists(const DmMesh& d, int a, int b)
{
    for (int e : d.nel[a])
        if (d.v[e][0] == b || d.v[e][1] == b || d.v[e][2] == b)
            return true;
    return false;
}

void bound(DmMesh& d, int region, const std::vector<int>& w, int limit, int loop)
{
    std::fill(d.bidx.begin(), d.bidx.end(), 0);
    int m = static_cast<int>(w.size());
    for (int k = 0; k < m; ++k)
        d.bidx[w[k]] = k + 1;
    int n0 = d.nnode;
    int inserted = 0;
    // A node is new when its number is above the count on entry and it is
    // not yet in the mesh (a loop may list a node twice).
    auto insert = [&](int p) {
        if (p > n0 && d.nel[p].empty()) {
            delaun(d, region, p, p, limit);
            ++inserted;
        }
    };
    insert(w[0]);
    for (int k = 0; k < m; ++k) {
        int a = w[k];
        int b = w[(k + 1) % m];
        if (k != m - 1)
            insert(b);
        if (a == b || edge_exists(d, a, b))
            continue;
        try {
            poly(d, a, b, search(d, region, b, a));
        } catch (DmStop& stop) {
            // The input's numbers (a hand-built mesh of the tests has none).
            auto named = [&](int n) {
                return std::to_string(n < static_cast<int>(d.point.size()) ? d.point[n] : n);
            };
            if (stop.second == " ***no ear found***")
                stop.second = " ***no ear found*** while loop " + std::to_string(loop) +
                              " is inserted, at its edge from point " + named(a) + " to point " +
                              named(b) + "***";
            throw;
        }
    }
    d.nnode = n0 + inserted;
}
