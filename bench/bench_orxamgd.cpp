/*
 * Measures ORXAMGD with two scalings against BoomerAMG-PCG on two scalar models. For each size and
 * model, t_bench_orxamgd_rows writes the mesh files and has the system built in the current
 * folder; the children then read it back from there and expand it to full rows. The folder is thus
 * the link between the steps, and all rows of a model must be done before the next model
 * overwrites it. The hypre row comes first because the ORXAMGD rows print their ratios to it.
 */
#include "bench_orxamgd.hpp"

#include <dlfcn.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "bench_protocol.hpp"
#include "bench_child.hpp"
#include "bench_hypre.hpp"
#include "bench_mesh.hpp"
#include "bench_suite.hpp"
#include "bench_system.hpp"

namespace {

// The limit every ORXAMGD row runs under (MB): its pools take what the
// limit leaves, untouched.
constexpr const char* mem_max = "2000";
// Runs of every row; the median total stands.
constexpr int reps = 3;

using orxamgd_fn = int (*)(double*, double*, int*, double*, double*, double*, int*, int*, int,
                           int, int, double, int, int, double);

// Full rows of the folder's system (stored as the upper triangle with the
// diagonal first), columns ascending, 1-based.
struct full_rows {
    // The diagonal is in ad; alu and lnt hold only the other entries, lnd[i] of them for row i,
    // with no row start array.
    int n = 0;
    std::vector<double> ad, alu, b;
    std::vector<int> lnd, lnt;
};

full_rows read_full_rows()
{
    // Turns the stored upper half into both halves in three sweeps: count, place the lower
    // entries, place the upper ones. Indices in s are 0-based, those in the result 1-based.
    const t_bench_system<double> s = t_bench_rd_system<double>();
    full_rows f;
    f.n = s.idx.ndim;
    f.b = s.b;
    f.ad.resize(f.n);
    f.lnd.assign(f.n, 0);
    for (int i = 0; i < f.n; ++i)
        for (auto e = s.idx.row_start[i] + 1; e < s.idx.row_start[i + 1]; ++e) {
            // A stored entry (i, j) stands for (j, i) as well, so it counts in both rows. The loop
            // starts one past row_start because the diagonal comes first.
            ++f.lnd[i];
            ++f.lnd[s.idx.col[e]];
        }
    // Row starts as running sums of the counts. A 3 x 3 system with entries (0, 1) and (1, 2) has
    // counts 1, 2, 1 and so starts 0, 1, 3 and a total of 4.
    std::vector<long long> at(static_cast<std::size_t>(f.n) + 1, 0);
    for (int i = 0; i < f.n; ++i)
        at[i + 1] = at[i] + f.lnd[i];
    f.alu.resize(at[f.n]);
    f.lnt.resize(at[f.n]);
    // Row i gets the lower entries (j < i) in order of j, then its upper ones.
    std::vector<long long> next(at.begin(), at.end() - 1);
    // next[j] is the place where row j takes its next entry. As i rises, row j receives its
    // columns in rising order. In the 3 x 3 example, row 1 gets column 1 here and column 3 in the
    // sweep below, so lnt ends as 2, 1, 3, 2.
    for (int i = 0; i < f.n; ++i) {
        f.ad[i] = s.val[s.idx.row_start[i]];
        for (auto e = s.idx.row_start[i] + 1; e < s.idx.row_start[i + 1]; ++e) {
            const int j = s.idx.col[e];
            f.alu[next[j]] = s.val[e];
            f.lnt[next[j]++] = i + 1;
        }
    }
    // next[i] now stands just behind the lower entries of row i. The upper ones follow in their
    // stored order, so the columns rise only if the stored ones do.
    for (int i = 0; i < f.n; ++i)
        for (auto e = s.idx.row_start[i] + 1; e < s.idx.row_start[i + 1]; ++e) {
            f.alu[next[i]] = s.val[e];
            f.lnt[next[i]++] = s.idx.col[e] + 1;
        }
    return f;
}

double true_residual(const full_rows& f, const std::vector<double>& x)
{
    double rr = 0, bb = 0;
    // Runs on over all rows, since only the counts in lnd mark where a row ends.
    long long pos = 0;
    for (int i = 0; i < f.n; ++i) {
        double r = f.b[i] - f.ad[i] * x[i];
        for (int m = 0; m < f.lnd[i]; ++m, ++pos)
            r -= f.alu[pos] * x[f.lnt[pos] - 1];
        rr += r * r;
        bb += f.b[i] * f.b[i];
    }
    return std::sqrt(rr / bb);
}

// The set-up seconds of the call: the CPU time of the first progress line
// of the iteration in the library's log (set-up, then the start norms).
double setup_from_log(const char* path)
{
    // Stays 0 when the log cannot be opened or has no matching line; print then counts the whole
    // call as step time.
    double t = 0.0;
    FILE* fp = std::fopen(path, "r");
    if (fp == nullptr)
        return t;
    char line[256];
    while (std::fgets(line, sizeof line, fp) != nullptr) {
        // The tag is 12 characters long, so p + 12 is just behind its semicolon: "rcamg_dns22;
        // 0.52" gives 0.52. A tagged line without a number there is passed over and the search
        // goes on.
        const char* p = std::strstr(line, "rcamg_dns22;");
        if (p != nullptr && std::sscanf(p + 12, "%lf", &t) == 1)
            break;
    }
    std::fclose(fp);
    return t;
}

// ORXAMGD as potsolv calls it (zero start, coarse ratio 0.25) with the
// scaling lop1 (1 none, 3 symmetric), the library loaded in the child under
// the fixed limit, logging into the work folder.
void run_orxamgd(double eps, int lop1, t_bench_result& r)
{
    // Read before the peak is reset and the clock starts, so the file work is not in the measured
    // time.
    full_rows f = read_full_rows();
    // The library is looked for beside the running program, so the current folder, which holds the
    // model files, does not matter.
    const std::string lib =
        (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "liborxamgd.so").string();
    // One log per model and setting; --keep leaves the last model's.
    const std::string log_name = "orxamgd-lop" + std::to_string(lop1) + ".log";
    const char* log = log_name.c_str();
    // Repeats share the log name, and setup_from_log takes the first match. A log left by an
    // earlier repeat could otherwise supply an old time.
    std::remove(log);
    // Both variables are set before the library is loaded, so they hold whether it reads them on
    // loading or in the call. As this is the child's environment, other rows do not see them.
    setenv("ORX_MEM_MAX", mem_max, 1);
    setenv("ORX_LOG_FILE", log, 1);
    // RTLD_NOW binds all functions here, so a missing one shows up at loading and no binding falls
    // into the timed call. RTLD_LOCAL keeps the library's names from serving later loads.
    void* h = dlopen(lib.c_str(), RTLD_NOW | RTLD_LOCAL);
    auto entry = h != nullptr ? reinterpret_cast<orxamgd_fn>(dlsym(h, "ORXAMGD")) : nullptr;
    // Covers both a library that did not load and one without the entry; dlerror tells which. The
    // exit ends the child, not the benchmark.
    if (entry == nullptr) {
        std::fprintf(stderr, "selka_bench: %s\n", dlerror());
        std::exit(1);
    }
    // The entry gets writable pointers to f and may scale the system in place. This copy keeps the
    // unscaled one for the residual.
    const full_rows kept = f;
    std::vector<double> x(f.n, 0.0);
    double abrs = 0.0;
    int nstp = 0;
    t_bench_reset_peak();
    const double t0 = t_bench_now();
    // The number of off-diagonal entries is passed as an int and must fit in one.
    r.code = entry(x.data(), &abrs, &nstp, f.ad.data(), f.alu.data(), f.b.data(), f.lnt.data(),
                   f.lnd.data(), f.n, static_cast<int>(f.alu.size()), 1000, eps, lop1, 1, 0.25);
    r.total_s = t_bench_now() - t0;
    r.peak_mb = t_bench_peak_mb();
    r.iters = nstp;
    r.residual = true_residual(kept, x);
    // Read after the call has returned and total_s is taken, so reading the log costs the row
    // nothing.
    r.setup_s = setup_from_log(log);
}

#ifdef SELKA_BENCH_HYPRE
void run_hypre(double eps, t_bench_result& r)
{
    // The same expanded rows as ORXAMGD gets, so both solvers see one system and one true
    // residual.
    const full_rows f = read_full_rows();
    std::vector<double> x;
    t_bench_hypre_pcg(f.n, f.ad.data(), f.alu.data(), f.lnt.data(), f.lnd.data(), f.b.data(), eps,
                      r, x);
    r.residual = true_residual(f, x);
}
#endif

void print(const char* model, const char* solver, const char* lop1, int n,
           const t_bench_result& r, const t_bench_result* ref)
{
    const double load = t_bench_load_average();
    if (r.ok == 0) {
        std::printf("%-12s %-20s %4s %8d  failed %28s %5.1f\n", model, solver, lop1, n, "",
                    load);
        return;
    }
    const double step = r.iters > 0 ? (r.total_s - r.setup_s) / r.iters : 0.0;
    char time_ratio[16] = "-", step_ratio[16] = "-", rss_ratio[16] = "-";
    // All values that are divided by must be above zero, otherwise the three ratios stay "-". This
    // also covers the reference row and builds without hypre, where ref is null.
    if (ref != nullptr && ref->ok != 0 && ref->total_s > 0 && ref->peak_mb > 0 &&
        ref->iters > 0) {
        // The set-up is taken off on both sides, so the step ratio compares iterations alone. A
        // reference with total 1.1, set-up 0.1 and 20 steps has 0.05 s per step; an ORXAMGD step
        // of 0.08 then shows as 1.60.
        const double ref_step = (ref->total_s - ref->setup_s) / ref->iters;
        std::snprintf(time_ratio, sizeof time_ratio, "%.2f", r.total_s / ref->total_s);
        std::snprintf(step_ratio, sizeof step_ratio, "%.2f", step / ref_step);
        std::snprintf(rss_ratio, sizeof rss_ratio, "%.2f", r.peak_mb / ref->peak_mb);
    }
    std::printf("%-12s %-20s %4s %8d %6d %8.3f %9.2e %8.3f %9.2e %8.1f %6d %6s %6s %6s %5.1f\n",
                model, solver, lop1, n, r.iters, r.setup_s, step, r.total_s, r.residual,
                r.peak_mb, r.code, time_ratio, step_ratio, rss_ratio, load);
    std::fflush(stdout);
}

} // namespace

int t_bench_orxamgd_rows(const std::vector<double>& sizes, double eps, bool smoke)
{
    std::printf("\n== ORXAMGD (orxamgd, ORX_MEM_MAX=%s) against hypre BoomerAMG-PCG (scalar "
                "road, 1:1e3 jump, one thread, eps %.0e) ==\n", mem_max, eps);
#ifndef SELKA_BENCH_HYPRE
    std::printf("hypre (libhypre-dev) not found when built: no BoomerAMG rows\n");
#endif
    std::printf("each row the run of median total (runs: %d); setup_s of ORXAMGD: CPU seconds of the "
                "set-up from its log; s/step: (total - set-up) / steps; load: one-minute load "
                "average after the row\n", smoke ? 1 : reps);
    std::printf("ratios: ORXAMGD total, s/step and peak over BoomerAMG-PCG's (goals: total at "
                "most 2.0 with LOP1 1, peak 2.0); ORXAMGD stops on its own measure (of the "
                "symmetrically scaled system with LOP1 3), the true residual is the unscaled "
                "one\n");
    std::printf("%-12s %-20s %4s %8s %6s %8s %9s %8s %9s %8s %6s %6s %6s %6s %5s\n", "model",
                "solver", "lop1", "unknowns", "iters", "setup_s", "s/step", "total_s",
                "true_res", "peak_MB", "code", "time", "step", "peak", "load");
    // The flags are harmonic, axisym, triangles and distorted in turn: a planar model with
    // straight quadrilaterals, and an axisymmetric one with displaced inner nodes.
    const t_bench_model models[] = {{"s-pl-quad-s", false, false, false, false},
                                    {"s-ax-quad-d", false, true, false, true}};
    int failed = 0;
    const int runs = smoke ? 1 : reps;
    for (double size : smoke ? std::vector<double>{400} : sizes)
        for (const t_bench_model& m : models) {
            // Replaces the model files in the current folder. The mesh only comes near the size:
            // 400 gives 21 cells a side and 440 unknowns, and info.ndim is what the rows print.
            const t_bench_mesh_info info =
                t_bench_write_model(m, t_bench_cells_for(static_cast<std::int64_t>(size)));
            const cntl c = t_bench_cntl(m, info);
            t_bench_result ri, ra;
            // Runs once per model in front of the solver rows, because the children read its
            // output and do not build the system themselves.
            t_bench_build_system(m, c, ri, ra);
            // Without a system no solver can run, so the model counts as one failure and the next
            // one is tried.
            if (!ri.ok || !ra.ok) {
                std::printf("%-12s index or assembly failed\n", m.name.c_str());
                ++failed;
                continue;
            }
            t_bench_result ref;
            const t_bench_result* refp = nullptr;
#ifdef SELKA_BENCH_HYPRE
            ref = t_bench_median_in_children(runs, [&](t_bench_result& r) { run_hypre(eps, r); });
            print(m.name.c_str(), "hypre BoomerAMG-PCG", "-", info.ndim, ref, nullptr);
            refp = &ref;
#endif
            // One row without scaling and one with the symmetric scaling, both against the same
            // reference.
            for (int lop1 : {1, 3}) {
                const t_bench_result r = t_bench_median_in_children(
                    runs, [&](t_bench_result& out) { run_orxamgd(eps, lop1, out); });
                print(m.name.c_str(), "ORXAMGD", lop1 == 1 ? "1" : "3", info.ndim, r, refp);
                // A child that did not finish or a code from 10000 up counts as failed; hypre rows
                // are not counted.
                if (r.ok == 0 || r.code >= 10000)
                    ++failed;
            }
        }
    return failed;
}
