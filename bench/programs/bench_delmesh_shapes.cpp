/*
 * Builds closed boundary loops for a square, an L and a circle from a wanted node count, and
 * grades the triangles of a finished mesh. The spacing is solved first from area, perimeter and
 * count, then the outline is cut at about that spacing. No interior points are made, so the count
 * is only a target.
 */
#include "bench_delmesh.hpp"

#include <algorithm>
#include <cmath>

namespace {

// Spacing h of equilateral elements giving n nodes on a domain of area a
// and perimeter p (interior density 2 / (sqrt(3) h^2), half a row lost at
// the boundary).
double spacing(double a, double p, int n)
{
    double h = std::sqrt(2 * a / (std::sqrt(3.0) * n));
    // h stands on both sides, so it is iterated; the floor of 1.0 keeps the root finite when the
    // boundary term exceeds n. Area 1, perimeter 4, n 100 gives 0.1075, 0.1191, then about 0.118.
    for (int k = 0; k < 50; ++k)
        h = std::sqrt(2 * a / (std::sqrt(3.0) * std::max(1.0, n - p / (2 * h))));
    return h;
}

BmShape polygon(const std::string& name, const std::vector<std::array<double, 2>>& corner, double area, int n)
{
    double perim = 0;
    for (std::size_t k = 0; k < corner.size(); ++k) {
        auto a = corner[k], b = corner[(k + 1) % corner.size()];
        perim += std::hypot(b[0] - a[0], b[1] - a[1]);
    }
    double h = spacing(area, perim, n);
    BmShape s{name, {}};
    for (std::size_t k = 0; k < corner.size(); ++k) {
        auto a = corner[k], b = corner[(k + 1) % corner.size()];
        // A side emits its start but not its end, which the next side adds, so no corner is
        // doubled. At h 0.118 a unit side gets 8 points.
        int m = std::max(1, static_cast<int>(std::lround(std::hypot(b[0] - a[0], b[1] - a[1]) / h)));
        for (int i = 0; i < m; ++i)
            s.boundary.push_back({a[0] + (b[0] - a[0]) * i / m, a[1] + (b[1] - a[1]) * i / m});
    }
    return s;
}

} // namespace

BmShape bm_square(int n) { return polygon("square", {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}}, 1.0, n); }

BmShape bm_lshape(int n)
{
    return polygon("L-shape", {{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}}, 3.0, n);
}

BmShape bm_circle(int n)
{
    double h = spacing(M_PI, 2 * M_PI, n);
    int m = std::max(3, static_cast<int>(std::lround(2 * M_PI / h)));
    BmShape s{"circle", {}};
    for (int i = 0; i < m; ++i)
        s.boundary.push_back({std::cos(2 * M_PI * i / m), std::sin(2 * M_PI * i / m)});
    return s;
}

void bm_quality(const std::vector<double>& xy, const std::vector<std::array<int, 3>>& tri, BmRun& r)
{
    double least = 180, sum = 0, worst = 0;
    for (const auto& t : tri) {
        double ang[3];
        for (int i = 0; i < 3; ++i) {
            int a = t[i], b = t[(i + 1) % 3], c = t[(i + 2) % 3];
            double ux = xy[2 * b] - xy[2 * a], uy = xy[2 * b + 1] - xy[2 * a + 1];
            double wx = xy[2 * c] - xy[2 * a], wy = xy[2 * c + 1] - xy[2 * a + 1];
            // The absolute cross product makes the angle the same for either winding.
            ang[i] = std::atan2(std::fabs(ux * wy - uy * wx), ux * wx + uy * wy);
        }
        double m = 0;
        for (double a : ang) {
            least = std::min(least, a * 180 / M_PI);
            // Radians away from 60 degrees, summed over the corners: 0 for an equilateral
            // triangle, 1.047 for 90-45-45.
            m += std::fabs(a - M_PI / 3);
        }
        sum += m;
        worst = std::max(worst, m);
    }
    r.triangles = static_cast<int>(tri.size());
    r.nodes = static_cast<int>(xy.size() / 2);
    r.min_angle = least;
    r.shape_mean = tri.empty() ? 0 : sum / static_cast<double>(tri.size());
    r.shape_max = worst;
}
