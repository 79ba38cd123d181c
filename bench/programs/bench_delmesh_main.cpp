// Meshing speed and quality: delmesh against CGAL's 2-D mesher (Triangle
// has no Debian package here) and Gmsh on the same boundary nodes, each
// aimed at the same node count, every run in a forked child.
// Usage: selka_bench_delmesh [--smoke] [--sizes=5000,20000,50010]
#include "bench_child.hpp"
#include "bench_delmesh.hpp"

#include <sys/mman.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

namespace {

BmRun in_child(const std::function<void(BmRun&)>& fn)
{
    void* mem = mmap(nullptr, sizeof(BmRun), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (mem == MAP_FAILED)
        return {};
    auto* shared = new (mem) BmRun{};
    t_bench_result done = t_bench_in_child([&](t_bench_result&) { fn(*shared); });
    BmRun r = done.ok ? *shared : BmRun{};
    munmap(mem, sizeof(BmRun));
    return r;
}

// A mesher driven by a length scale: one trial run, the scale corrected
// by the square root of the node ratio, then the measured run.
BmRun calibrated(const std::function<bool(double, BmRun&)>& mesh, double size, int n)
{
    BmRun trial = in_child([&](BmRun& r) { mesh(size, r); });
    if (!trial.ok || trial.nodes <= 0)
        return trial;
    size *= std::sqrt(static_cast<double>(trial.nodes) / n);
    return in_child([&](BmRun& r) { mesh(size, r); });
}

void row(const char* shape, const char* mesher, int boundary, const BmRun& r, double ref_rate)
{
    if (!r.ok) {
        std::printf("%-8s %-8s %6d   failed\n", shape, mesher, boundary);
        return;
    }
    double rate = r.seconds > 0 ? r.triangles / r.seconds : 0;
    std::printf("%-8s %-8s %6d %7d %7d %9.4f %10.0f %8.1f %8.2f %8.3f %8.3f %7.2f\n", shape, mesher,
                boundary, r.nodes, r.triangles, r.seconds, rate, r.peak_mb, r.min_angle, r.shape_mean,
                r.shape_max, rate > 0 ? ref_rate / rate : 0.0);
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<int> sizes{5000, 20000, 50010};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--smoke") == 0)
            sizes = {1000};
        else if (std::strncmp(argv[i], "--sizes=", 8) == 0) {
            sizes.clear();
            for (char* p = argv[i] + 8; *p;) {
                sizes.push_back(static_cast<int>(std::strtol(p, &p, 10)));
                if (*p == ',')
                    ++p;
                else if (*p)
                    return 2;
            }
        } else {
            std::fprintf(stderr, "usage: selka_bench_delmesh [--smoke] [--sizes=n,...]\n");
            return 2;
        }
    }
    std::printf("Triangle: no Debian package here; CGAL's 2-D mesher is the first baseline.\n");
#ifndef BM_HAVE_CGAL
    std::printf("CGAL: not found when built (libcgal-dev); its rows are skipped.\n");
#endif
#ifndef BM_HAVE_GMSH
    std::printf("Gmsh: not found when built (libgmsh-dev); its rows are skipped.\n");
#endif
    std::printf("one core; seconds: meshing from the boundary nodes, no file reading or writing;\n"
                "shape: sum of |angle - 60 deg| in radians (mean, worst); ratio: delmesh tri/s over the row's\n");
    std::printf("%-8s %-8s %6s %7s %7s %9s %10s %8s %8s %8s %8s %7s\n", "shape", "mesher", "bnodes", "nodes",
                "tri", "seconds", "tri/s", "peak_MB", "min_deg", "shape", "shape_max", "ratio");
    for (int n : sizes) {
        for (BmShape (*make)(int) : {bm_square, bm_lshape, bm_circle}) {
            BmShape s = make(n);
            int nb = static_cast<int>(s.boundary.size());
            BmRun dm = in_child([&](BmRun& r) { bm_delmesh(s, n, r); });
            double rate = dm.ok && dm.seconds > 0 ? dm.triangles / dm.seconds : 0;
            row(s.name.c_str(), "delmesh", nb, dm, rate);
            // The boundary spacing is the first guess of every size control.
            double h = std::hypot(s.boundary[1][0] - s.boundary[0][0], s.boundary[1][1] - s.boundary[0][1]);
#ifdef BM_HAVE_CGAL
            row(s.name.c_str(), "cgal", nb, calibrated([&](double size, BmRun& r) { return bm_cgal(s, size, r); }, h, n),
                rate);
#endif
#ifdef BM_HAVE_GMSH
            row(s.name.c_str(), "gmsh", nb, calibrated([&](double size, BmRun& r) { return bm_gmsh(s, size, r); }, h, n),
                rate);
#endif
        }
    }
    return 0;
}
