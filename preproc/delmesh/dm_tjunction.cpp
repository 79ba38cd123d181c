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
#include "dm_grid.hpp"
#include "dm_mesh.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <optional>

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

DmNear dm_near_segment(const DmMesh& d, int a, int b, int q)
{
    const double ex = d.x[b] - d.x[a], ey = d.y[b] - d.y[a];
    const double qx = d.x[q] - d.x[a], qy = d.y[q] - d.y[a];
    const double len2 = ex * ex + ey * ey;
    const double t = len2 > 0 ? (qx * ex + qy * ey) / len2 : 0;
    if (t <= 0)
        return {std::hypot(qx, qy), a};
    if (t >= 1)
        return {std::hypot(d.x[q] - d.x[b], d.y[q] - d.y[b]), b};
    return {std::fabs(ex * qy - ey * qx) / std::sqrt(len2), 0};
}

double dm_mean_edge(const DmMesh& d, std::span<const std::vector<int>> loops)
{
    double sum = 0;
    std::size_t count = 0;
    for (const std::vector<int>& w : loops)
        for (std::size_t k = 0; k < w.size(); ++k) {
            const int a = w[k], b = w[(k + 1) % w.size()];
            sum += std::hypot(d.x[b] - d.x[a], d.y[b] - d.y[a]);
            ++count;
        }
    return count ? sum / static_cast<double>(count) : 1;
}

double dm_near_edge(const DmMesh& d)
{
    double area = 0;
    for (const std::vector<int>& w : d.loops)
        area += std::fabs(dm_loop_area2(d, w)) / 2;
    const double nodes = std::max({d.ntotal, d.nob, 1});
    const double size = std::sqrt(area / nodes);
    return std::max(std::min(dm_near_extent, dm_near_size * size), 10 * dm_on_edge);
}

std::string dm_near_rule(const DmMesh& d)
{
    return "nearer than " + dm_g3(dm_near_edge(d) * d.span) +
           ", the drawing's tolerance (5e-04 of the model's extent " + dm_g3(d.span) +
           ", or a tenth of the element size asked for if less)";
}

DmJunction t_junction(const DmMesh& d)
{
    // A point of a loop on an edge of its own is a spike or a pinch, each
    // found loop by loop: with one loop there is no junction.
    if (d.nex < 2)
        return {};
    std::vector<int> owner(static_cast<std::size_t>(d.nob) + 1, 0);   // its first loop
    for (int i = d.nex; i >= 1; --i)
        for (int v : d.loops[i - 1])
            owner[v] = i;
    // A point nearer an edge than this is one the drawing meant on it: a
    // sliver that thin is no region anyone draws, and no element fills it.
    const double near = dm_near_edge(d);
    std::vector<int> all(static_cast<std::size_t>(d.nob));
    std::iota(all.begin(), all.end(), 1);
    const DmGrid grid(d, all, near, dm_mean_edge(d, d.loops));
    std::vector<int> in_loop(static_cast<std::size_t>(d.nob) + 1, 0);
    for (int l = 1; l <= d.nex; ++l) {
        const std::vector<int>& w = d.loops[l - 1];
        for (int v : w)
            in_loop[v] = l;
        for (std::size_t k = 0; k < w.size(); ++k) {
            const int a = w[k], b = w[(k + 1) % w.size()];
            // The point on the edge, else the nearest within the tolerance.
            int on = 0, q = 0;
            DmNear best{near, 0};
            grid.along(d, a, b, [&](int n) {
                if (in_loop[n] == l)
                    return false;
                if (inside_edge(d, a, b, n)) {
                    on = n;
                    return true;
                }
                const DmNear r = dm_near_segment(d, a, b, n);
                if (r.distance <= best.distance && (q == 0 || r.distance < best.distance)) {
                    best = r;
                    q = n;
                }
                return false;
            });
            const int pa = d.point[a], pb = d.point[b];
            if (on != 0)
                return {" ***point " + std::to_string(d.point[on]) + " of loop " +
                            std::to_string(owner[on]) + " lies on the edge " + std::to_string(pa) +
                            "-" + std::to_string(pb) + " of loop " + std::to_string(l) +
                            ", which lacks it: a point on a shared edge must be in both loops***",
                        true};
            if (q == 0)
                continue;
            const std::string who = " ***point " + std::to_string(d.point[q]) + " of loop " +
                                    std::to_string(owner[q]) + " lies " +
                                    dm_g3(best.distance * d.span) + " from ";
            if (best.end != 0)
                return {who + "point " + std::to_string(d.point[best.end]) + " of loop " +
                        std::to_string(l) + " (an end of its edge " + std::to_string(pa) + "-" +
                        std::to_string(pb) + "), " + dm_near_rule(d) +
                        ": points so near leave a sliver between the loops that no element "
                        "fills; make them one point, listed by both loops, or move them apart***"};
            return {who + "the edge " + std::to_string(pa) + "-" + std::to_string(pb) +
                    " of loop " + std::to_string(l) + ", which lacks it, " + dm_near_rule(d) +
                    ": a point so near an edge leaves a sliver between the loops that no "
                    "element fills; put it into that loop between " + std::to_string(pa) +
                    " and " + std::to_string(pb) + ", or move it away from the edge***"};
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
    std::optional<DmGrid> grid;
    if (m > few_points)
        grid.emplace(d, w, on_edge, dm_mean_edge(d, std::span(&w, 1)));
    for (std::size_t k = 0; k < m; ++k) {
        const int a = w[k], b = w[(k + 1) % m];
        int q = 0;
        if (grid)
            q = grid->along(d, a, b, [&](int n) { return inside_edge(d, a, b, n); });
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
