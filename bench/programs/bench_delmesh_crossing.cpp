// The self-crossing check of one delmesh loop (a sweep over its edges) on a
// comb of long teeth and on a circle, against a sort of the loop's edges by
// their left ends (the least an O(m log m) sweep must do): the ratio stays
// about constant as m grows tenfold, where an edge-pair search grows
// tenfold itself.
#include "bench_child.hpp"
#include "bench_delmesh.hpp"
#include "bench_load.hpp"
#include "dm_mesh.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// A comb of m / 4 teeth, each 1 wide and 1000 high over a base of 1,
// scaled into the unit square as the meshing scales its loops.
std::vector<std::array<double, 2>> comb(int m)
{
    const int teeth = std::max(2, m / 4);
    const double s = 1.0 / (2.0 * teeth);
    std::vector<std::array<double, 2>> p{{0, 0}, {s * (2 * teeth - 1), 0}};
    for (int i = teeth - 1; i >= 0; --i) {
        p.push_back({s * (2 * i + 1), s * 1000});
        p.push_back({s * 2 * i, s * 1000});
        if (i > 0) {
            p.push_back({s * 2 * i, s});
            p.push_back({s * (2 * i - 1), s});
        }
    }
    return p;
}

std::vector<std::array<double, 2>> circle(int m)
{
    std::vector<std::array<double, 2>> p;
    for (int i = 0; i < m; ++i)
        p.push_back({0.5 + 0.5 * std::cos(2 * M_PI * i / m), 0.5 + 0.5 * std::sin(2 * M_PI * i / m)});
    return p;
}

DmMesh loop_of(const std::vector<std::array<double, 2>>& p)
{
    DmMesh d;
    const int m = static_cast<int>(p.size());
    dm_alloc(d, m);
    d.point.assign(static_cast<std::size_t>(m) + 1, 0);
    d.loops.assign(1, {});
    for (int i = 1; i <= m; ++i) {
        d.x[i] = p[i - 1][0];
        d.y[i] = p[i - 1][1];
        d.point[i] = i;
        d.loops[0].push_back(i);
    }
    d.nex = 1;
    d.nob = m;
    return d;
}

double median_seconds(int repeats, const std::function<void()>& fn)
{
    std::vector<double> t;
    for (int k = 0; k < repeats; ++k) {
        const double t0 = t_bench_now();
        fn();
        t.push_back(t_bench_now() - t0);
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

} // namespace

void bm_crossing_rows(const std::vector<int>& sizes, int repeats)
{
    std::printf("\nself-crossing check of one loop: seconds (median of %d), a sort of its edges by\n"
                "their left ends, the check's ratio to the sort; load: one-minute load average\n",
                repeats);
    std::printf("%-8s %7s %10s %10s %8s %6s\n", "loop", "edges", "check_s", "sort_s", "ratio", "load");
    for (int m : sizes)
        for (const auto& [name, make] : {std::pair{"comb", &comb}, std::pair{"circle", &circle}}) {
            const DmMesh d = loop_of(make(m));
            bool crossed = false;
            const double check = median_seconds(repeats, [&] { crossed = !dm_self_crossing(d, 1).empty(); });
            const double sort = median_seconds(repeats, [&] {
                std::vector<std::pair<double, int>> ends;
                const std::vector<int>& w = d.loops[0];
                for (std::size_t k = 0; k < w.size(); ++k) {
                    const int a = w[k], b = w[(k + 1) % w.size()];
                    ends.push_back({std::min(d.x[a], d.x[b]), static_cast<int>(k)});
                }
                std::sort(ends.begin(), ends.end());
            });
            if (crossed)
                std::printf("%-8s %7zu   a crossing found in a loop drawn without one\n", name,
                            d.loops[0].size());
            else
                std::printf("%-8s %7zu %10.5f %10.5f %8.1f %6.2f\n", name, d.loops[0].size(), check,
                            sort, sort > 0 ? check / sort : 0.0, t_bench_load_average());
            std::fflush(stdout);
        }
}
