// Meshing speed and quality: delmesh against CGAL's 2-D mesher (Triangle
// has no Debian package here) and Gmsh on the same boundary nodes, each
// aimed at the same node count, every run in a forked child. Each row is
// the median of its repeats (the process pinned by bench/delmesh.sh), with
// the load average at the time beside it: on a loaded machine the ratios
// of one run mean more than the seconds.
// Then the self-crossing check of a comb and a circle loop (--crossing: those
// rows alone), and with --program=PATH the program run whole on its largest
// inputs (--program-rows: those rows alone), beside another build's
// program with --against=PATH.
// Usage: selka_bench_delmesh [--smoke] [--crossing] [--sizes=5000,20000,50010] [--repeats=3]
//        [--program=PATH [--against=PATH] [--program-rows]]
#include "bench_child.hpp"
#include "bench_delmesh.hpp"
#include "bench_load.hpp"

#include <sched.h>
#include <sys/mman.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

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

int repeats = 3;

// The run of median time among `repeats` runs of fn (a failed run counts
// as the slowest).
BmRun median_of(const std::function<void(BmRun&)>& fn)
{
    std::vector<BmRun> runs;
    for (int k = 0; k < repeats; ++k)
        runs.push_back(in_child(fn));
    std::sort(runs.begin(), runs.end(), [](const BmRun& a, const BmRun& b) {
        if (a.ok != b.ok)
            return a.ok > b.ok;
        return a.seconds < b.seconds;
    });
    return runs[runs.size() / 2];
}

#if defined(BM_HAVE_CGAL) || defined(BM_HAVE_GMSH)
// A mesher driven by a length scale: one trial run, the scale corrected
// by the square root of the node ratio, then the measured runs.
BmRun calibrated(const std::function<bool(double, BmRun&)>& mesh, double size, int n)
{
    BmRun trial = in_child([&](BmRun& r) { mesh(size, r); });
    if (!trial.ok || trial.nodes <= 0)
        return trial;
    size *= std::sqrt(static_cast<double>(trial.nodes) / n);
    return median_of([&](BmRun& r) { mesh(size, r); });
}
#endif

std::string cores_allowed()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return "?";
    std::string out;
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &set)) {
            if (!out.empty())
                out += ',';
            out += std::to_string(c);
        }
    return out;
}

void row(const char* shape, const char* mesher, int boundary, const BmRun& r, double ref_rate)
{
    if (!r.ok) {
        std::printf("%-8s %-8s %6d   failed\n", shape, mesher, boundary);
        return;
    }
    double rate = r.seconds > 0 ? r.triangles / r.seconds : 0;
    std::printf("%-8s %-8s %6d %7d %7d %9.4f %10.0f %8.1f %8.2f %8.3f %8.3f %7.2f %6.2f\n", shape,
                mesher, boundary, r.nodes, r.triangles, r.seconds, rate, r.peak_mb, r.min_angle,
                r.shape_mean, r.shape_max, rate > 0 ? ref_rate / rate : 0.0, t_bench_load_average());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<int> sizes{5000, 20000, 50010};
    std::vector<int> loop_sizes{5000, 50000};
    bool crossing_only = false, program_only = false;
    std::string program, against;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--smoke") == 0) {
            sizes = {1000};
            loop_sizes = {1000};
        } else if (std::strcmp(argv[i], "--crossing") == 0) {
            crossing_only = true;
        } else if (std::strcmp(argv[i], "--program-rows") == 0) {
            program_only = true;
        } else if (std::strncmp(argv[i], "--program=", 10) == 0) {
            program = argv[i] + 10;
        } else if (std::strncmp(argv[i], "--against=", 10) == 0) {
            against = argv[i] + 10;
        } else if (std::strncmp(argv[i], "--repeats=", 10) == 0) {
            repeats = std::max(1, std::atoi(argv[i] + 10));
        } else if (std::strncmp(argv[i], "--sizes=", 8) == 0) {
            sizes.clear();
            for (char* p = argv[i] + 8; *p;) {
                sizes.push_back(static_cast<int>(std::strtol(p, &p, 10)));
                if (*p == ',')
                    ++p;
                else if (*p)
                    return 2;
            }
        } else {
            std::fprintf(stderr,
                         "usage: selka_bench_delmesh [--smoke] [--crossing] [--sizes=n,...] [--repeats=n]\n"
                         "       [--program=PATH [--against=PATH] [--program-rows]]\n");
            return 2;
        }
    }
    if (crossing_only) {
        bm_crossing_rows(loop_sizes, repeats);
        return 0;
    }
    if (program_only) {
        if (!program.empty())
            bm_program_rows(program, against, repeats);
        return program.empty() ? 2 : 0;
    }
    std::printf("Triangle: no Debian package here; CGAL's 2-D mesher is the first baseline.\n");
#ifndef BM_HAVE_CGAL
    std::printf("CGAL: not found when built (libcgal-dev); its rows are skipped.\n");
#endif
#ifndef BM_HAVE_GMSH
    std::printf("Gmsh: not found when built (libgmsh-dev); its rows are skipped.\n");
#endif
    std::printf("cores allowed: %s; seconds: the median of %d runs of the meshing from the boundary nodes,\n"
                "no file reading or writing; shape: sum of |angle - 60 deg| in radians (mean, worst);\n"
                "ratio: delmesh tri/s over the row's; load: one-minute load average after the row\n",
                cores_allowed().c_str(), repeats);
    std::printf("%-8s %-8s %6s %7s %7s %9s %10s %8s %8s %8s %8s %7s %6s\n", "shape", "mesher", "bnodes",
                "nodes", "tri", "seconds", "tri/s", "peak_MB", "min_deg", "shape", "shape_max", "ratio",
                "load");
    for (int n : sizes) {
        for (BmShape (*make)(int) : {bm_square, bm_lshape, bm_circle}) {
            BmShape s = make(n);
            int nb = static_cast<int>(s.boundary.size());
            BmRun dm = median_of([&](BmRun& r) { bm_delmesh(s, n, r); });
            double rate = dm.ok && dm.seconds > 0 ? dm.triangles / dm.seconds : 0;
            row(s.name.c_str(), "delmesh", nb, dm, rate);
#if defined(BM_HAVE_CGAL) || defined(BM_HAVE_GMSH)
            // The boundary spacing is the first guess of every size control.
            double h = std::hypot(s.boundary[1][0] - s.boundary[0][0], s.boundary[1][1] - s.boundary[0][1]);
#endif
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
    bm_crossing_rows(loop_sizes, repeats);
    if (!program.empty())
        bm_program_rows(program, against, repeats);
    return 0;
}
