// delmesh's meshing (the driver and its stages, no file reading or
// writing) on the shape's boundary nodes.
#include "bench_child.hpp"
#include "bench_delmesh.hpp"
#include "dm_mesh.hpp"

#include <algorithm>
#include <cstdio>

void bm_delmesh(const BmShape& s, int n, BmRun& r)
{
    DmMesh d;
    FILE* sink = std::fopen("/dev/null", "w");
    d.log = sink;
    d.title = s.name;
    d.nex = 1;
    d.ntotal = n;
    d.nob = static_cast<int>(s.boundary.size());
    d.loops.assign(1, {});
    for (int i = 1; i <= d.nob; ++i)
        d.loops[0].push_back(i);
    d.sf = {1.0};
    dm_alloc(d, std::max(d.nob, n));
    for (int i = 1; i <= d.nob; ++i) {
        d.x[i] = s.boundary[i - 1][0];
        d.y[i] = s.boundary[i - 1][1];
    }
    // The console lines of the stages go nowhere.
    if (!std::freopen("/dev/null", "w", stdout))
        return;
    t_bench_reset_peak();
    double t0 = t_bench_now();
    try {
        model(d);
    } catch (const DmStop&) {
        return;
    }
    r.seconds = t_bench_now() - t0;
    r.peak_mb = t_bench_peak_mb();
    std::vector<double> xy;
    for (int i = 1; i <= d.nnode; ++i) {
        xy.push_back(d.x[i]);
        xy.push_back(d.y[i]);
    }
    std::vector<std::array<int, 3>> tri;
    for (int e = 1; e <= d.nelem; ++e)
        tri.push_back({d.v[e][0] - 1, d.v[e][1] - 1, d.v[e][2] - 1});
    bm_quality(xy, tri, r);
    r.ok = 1;
    std::fclose(sink);
}
