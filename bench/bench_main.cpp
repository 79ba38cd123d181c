// selka_bench: generates the benchmark models, builds and assembles them
// with the suite's steps, solves them with the in-house solvers and the
// baselines, and prints one table; then the multigrid edge set-up.
//
//   selka_bench [--smoke] [--sizes=1e4,1e5] [--models=name,...] [--eps=1e-8]
//               [--big-models=name,...] [--keep] [--direct] [--amg] [--orxamgd] [--iccg]
// --big-models limits the sizes of 1e6 and above to the named models; --keep
// leaves the work folder with the last model's files (for profiling);
// --direct runs only the direct solver's rows (scalar models, all four at 1e6
// unless --big-models names them);
// --amg only the multigrid rows (edge set-up, ORXAMG4ED and ORXAMGD against
// hypre); --orxamgd only the ORXAMGD rows; --iccg only the ICCG rows (the
// in-house ICCG and the libraries at 1 to 8 threads, medians of three runs,
// with the triad bound).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench_amg.hpp"
#include "bench_baselines.hpp"
#include "bench_cgsolv.hpp"
#include "bench_direct.hpp"
#include "bench_iccg.hpp"
#include "bench_mesh.hpp"
#include "bench_orxamg4ed.hpp"
#include "bench_orxamgd.hpp"
#include "bench_protocol.hpp"
#include "bench_suite.hpp"

namespace {

struct options {
    std::vector<double> sizes{1e4, 1e5, 1e6};
    std::vector<std::string> models;      // empty: all
    std::vector<std::string> big_models{"h-pl-quad-s", "s-pl-tri-d"};
    double eps = 1e-8;
    bool smoke = false;
    bool keep = false;
    bool direct_only = false; // --direct: the direct solver's rows
    bool amg_only = false;    // --amg: the multigrid rows
    bool orxamgd_only = false; // --orxamgd: the ORXAMGD rows
    bool iccg_only = false;    // --iccg: the ICCG rows
    int direct_max = 2000000;  // largest system of the direct solver's rows
    bool big_models_given = false;
};

std::vector<std::string> split(const char* s)
{
    std::vector<std::string> out;
    std::string cur;
    for (; *s != '\0'; ++s) {
        if (*s == ',') {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += *s;
        }
    }
    if (!cur.empty())
        out.push_back(cur);
    return out;
}

options parse(int argc, char** argv)
{
    options o;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (std::strcmp(a, "--smoke") == 0) {
            o.smoke = true;
            o.sizes = {400};
        } else if (std::strcmp(a, "--amg") == 0) {
            o.amg_only = true;
        } else if (std::strcmp(a, "--orxamgd") == 0) {
            o.orxamgd_only = true;
        } else if (std::strcmp(a, "--iccg") == 0) {
            o.iccg_only = true;
        } else if (std::strcmp(a, "--direct") == 0) {
            o.direct_only = true;
        } else if (std::strcmp(a, "--keep") == 0) {
            o.keep = true;
        } else if (std::strncmp(a, "--sizes=", 8) == 0) {
            o.sizes.clear();
            for (const std::string& s : split(a + 8))
                o.sizes.push_back(std::strtod(s.c_str(), nullptr));
        } else if (std::strncmp(a, "--models=", 9) == 0) {
            o.models = split(a + 9);
        } else if (std::strncmp(a, "--big-models=", 13) == 0) {
            o.big_models = split(a + 13);
            o.big_models_given = true;
        } else if (std::strncmp(a, "--eps=", 6) == 0) {
            o.eps = std::strtod(a + 6, nullptr);
        } else {
            std::fprintf(stderr, "selka_bench: unknown option %s\n", a);
            std::exit(2);
        }
    }
    return o;
}

const std::vector<t_bench_model> all_models = {
    {"h-pl-quad-s", true, false, false, false},  {"h-pl-tri-d", true, false, true, true},
    {"h-ax-tri-s", true, true, true, false},     {"h-ax-quad-d", true, true, false, true},
    {"s-pl-quad-s", false, false, false, false}, {"s-pl-tri-d", false, false, true, true},
    {"s-ax-tri-s", false, true, true, false},    {"s-ax-quad-d", false, true, false, true},
};

bool listed(const std::vector<std::string>& names, const std::string& n)
{
    for (const std::string& s : names)
        if (s == n)
            return true;
    return false;
}

void print_header() { t_bench_print_header(); }

int failed_runs = 0;

void print_row(const std::string& model, const char* solver, int n, long long nnz,
               const t_bench_result& r, const std::string& ratios)
{
    if (!t_bench_print_row(model, solver, n, nnz, r, ratios))
        ++failed_runs;
}

double per_iter(const t_bench_result& r) { return t_bench_per_iter(r); }

// Small systems run a few times; the fastest set-up and total count.
template <class F>
t_bench_result best_of(int reps, F run)
{
    t_bench_result best = run();
    for (int k = 1; k < reps && best.ok; ++k) {
        const t_bench_result r = run();
        if (!r.ok)
            break;
        best.setup_s = std::min(best.setup_s, r.setup_s);
        best.total_s = std::min(best.total_s, r.total_s);
    }
    return best;
}

struct step_times {
    std::string model;
    int n = 0;
    double gen = 0.0, index = 0.0, assembly = 0.0, solve = 0.0;
    std::string solver;
};

} // namespace

int main(int argc, char** argv)
{
    const options o = parse(argc, argv);
    char tmpl[] = "/tmp/selka-bench-XXXXXX";
    const char* dir = mkdtemp(tmpl);
    if (dir == nullptr || chdir(dir) != 0) {
        std::perror("selka_bench: work folder");
        return 1;
    }
    std::printf("selka_bench: relative tolerance %.1e, work folder %s\n", o.eps, dir);
    std::printf("monotonic clock, resolution %.1e s; s/iter \"<res\": the iterations took no "
                "longer than 4 steps of it or the spread of repeated set-up calls\n",
                t_bench_resolution());
    std::printf("%s\n", t_bench_pinning_line().c_str());
    std::vector<step_times> steps;
    for (double size : o.sizes) {
        if (o.amg_only || o.orxamgd_only)
            break;
        const auto target = static_cast<std::int64_t>(size);
        const bool big = target >= 1000000;
        std::printf("\n== about %lld unknowns ==\n", static_cast<long long>(target));
        if (!o.direct_only)
            print_header();
        for (const t_bench_model& m : all_models) {
            if (!o.models.empty() && !listed(o.models, m.name))
                continue;
            if (o.direct_only && m.harmonic)
                continue;
            // --direct runs every scalar model at 1e6 unless told otherwise.
            if (big && !listed(o.big_models, m.name) && !(o.direct_only && !o.big_models_given))
                continue;
            const double t0 = t_bench_now();
            const t_bench_mesh_info info = t_bench_write_model(m, t_bench_cells_for(target));
            step_times st;
            st.model = m.name;
            st.n = info.ndim;
            st.gen = t_bench_now() - t0;
            const cntl c = t_bench_cntl(m, info);
            t_bench_result ri, ra;
            t_bench_build_system(m, c, ri, ra);
            if (!ri.ok || !ra.ok) {
                std::printf("%-12s index or assembly failed\n", m.name.c_str());
                ++failed_runs;
                continue;
            }
            st.index = ri.total_s;
            st.assembly = ra.total_s;
            // Stored upper triangle -> full symmetric count.
            const long long upper =
                static_cast<long long>(std::filesystem::file_size("t-matrix-index.tmp") / 4) -
                2 - info.ndim;
            const long long nnz = 2 * upper - info.ndim;
            // Iteration limit: unpreconditioned COCG may not converge on complex
            // systems; the limit bounds such rows.
            const int itmax = info.ndim <= 20000 ? 20000 : 5000;
            const int reps = o.smoke ? 1 : info.ndim <= 20000 ? 5 : 1;
            if (o.iccg_only) {
                failed_runs += t_bench_iccg_rows(m, c, info.ndim, nnz, o.eps, itmax);
                continue;
            }

            std::vector<t_bench_baseline> bases;
            if (m.harmonic)
                bases = {t_bench_baseline::eigen_bicgstab_ilut, t_bench_baseline::eigen_sparselu};
            else
                bases = {t_bench_baseline::eigen_cg_ic, t_bench_baseline::eigen_cg_diag,
                         t_bench_baseline::cholmod};
            if (o.direct_only)
                bases = {};  // the direct rows run CHOLMOD themselves
            std::vector<t_bench_result> base_res;
            for (t_bench_baseline b : bases) {
                base_res.push_back(
                    best_of(reps, [&] { return t_bench_run_baseline(b, o.eps, itmax); }));
                print_row(m.name, t_bench_baseline_name(b), info.ndim, nnz, base_res.back(), "");
            }

            if (!m.harmonic && info.ndim <= o.direct_max)
                failed_runs += t_bench_direct_rows(m.name, info.ndim, nnz, o.smoke ? 1 : 3);
            if (o.direct_only)
                continue;

            // The ICCG libraries at 1, 2, 4 and 8 threads: seconds per
            // iteration against the first baseline, and the scaling.
            double lib_one = 0.0;
            for (int threads : {1, 2, 4, 8}) {
                const t_bench_result r = best_of(reps, [&] {
                    return t_bench_run_cgsolv(m.harmonic, threads, o.eps, itmax);
                });
                char name[48], ratios[96] = "";
                std::snprintf(name, sizeof name, "%s %dt", m.harmonic ? "zcgsolv" : "dcgsolv", threads);
                if (threads == 1 && r.ok)
                    lib_one = r.total_s;
                if (r.ok && per_iter(r) > 0.0 && per_iter(base_res[0]) > 0.0 && lib_one > 0.0)
                    std::snprintf(ratios, sizeof ratios, "%s=%.2f  s/iter x%.2f  speed-up x%.2f",
                                  t_bench_baseline_name(bases[0]), r.total_s / base_res[0].total_s,
                                  per_iter(r) / per_iter(base_res[0]), lib_one / r.total_s);
                print_row(m.name, name, info.ndim, nnz, r, ratios);
            }

            std::vector<t_bench_solver> solvers = {t_bench_solver::cg, t_bench_solver::iccg,
                                                   t_bench_solver::scg};
            if (!m.harmonic)
                solvers.push_back(t_bench_solver::seidel);
            if (info.ndim <= 200000)
                solvers.push_back(t_bench_solver::skyline);
            double best = 0.0;
            for (t_bench_solver s : solvers) {
                // Gauss-Seidel converges in O(n) sweeps: bounded to a few
                // seconds, its true residual shows how far it got.
                const int it = s == t_bench_solver::seidel
                                   ? std::max(50, std::min(20000, static_cast<int>(2e8 / info.ndim)))
                                   : itmax;
                const t_bench_result r =
                    best_of(reps, [&] { return t_bench_run_suite(m, c, s, o.eps, it); });
                std::string ratios;
                for (std::size_t k = 0; k < bases.size(); ++k) {
                    char buf[64];
                    if (r.ok && base_res[k].ok && base_res[k].total_s > 0.0)
                        std::snprintf(buf, sizeof buf, "%s%s=%.2f", k ? " " : "",
                                      t_bench_baseline_name(bases[k]),
                                      r.total_s / base_res[k].total_s);
                    else
                        std::snprintf(buf, sizeof buf, "%s%s=-", k ? " " : "",
                                      t_bench_baseline_name(bases[k]));
                    ratios += buf;
                }
                if (r.ok && per_iter(r) > 0.0 && per_iter(base_res[0]) > 0.0) {
                    char buf[64];
                    std::snprintf(buf, sizeof buf, "  s/iter x%.2f", per_iter(r) / per_iter(base_res[0]));
                    ratios += buf;
                }
                print_row(m.name, t_bench_solver_name(s), info.ndim, nnz, r, ratios);
                if (r.ok && r.residual >= 0.0 && r.residual < 10.0 * o.eps &&
                    (best == 0.0 || r.total_s < best)) {
                    best = r.total_s;
                    st.solver = t_bench_solver_name(s);
                }
            }
            // The skyline substitution sizes its storage by the blocks the
            // decomposition wrote: a capacity far above the profile costs
            // no memory (peak_MB alike the row above).
            if (info.ndim <= 20000) {
                const t_bench_result r = t_bench_run_suite(m, c, t_bench_solver::skyline, o.eps,
                                                           itmax, 50000000);
                print_row(m.name, "suite skyline 5e7", info.ndim, nnz, r, "");
            }
            st.solve = best;
            steps.push_back(st);
            std::printf("%-12s steps: write records %.3f s, index %.3f s (%.1f MB), assembly %.3f s (%.1f MB)\n",
                        m.name.c_str(), st.gen, ri.total_s, ri.peak_mb, ra.total_s, ra.peak_mb);
        }
    }
    std::printf("\n== step times (s): records, index, assembly, fastest converged suite solve ==\n");
    std::printf("%-12s %8s %8s %8s %9s %9s  %s\n", "model", "unknowns", "records", "index",
                "assembly", "solve", "solver");
    for (const step_times& s : steps)
        std::printf("%-12s %8d %8.3f %8.3f %9.3f %9.3f  %s\n", s.model.c_str(), s.n, s.gen,
                    s.index, s.assembly, s.solve, s.solver.c_str());
    if (!o.orxamgd_only && !o.direct_only && !o.iccg_only) {
        failed_runs += t_bench_amg_rows(o.sizes, o.models, o.smoke);
        failed_runs += t_bench_orxamg4ed_rows(o.sizes, o.eps, o.smoke);
    }
    if (!o.direct_only && !o.iccg_only)
        failed_runs += t_bench_orxamgd_rows(o.sizes, o.eps, o.smoke);
    if (!o.keep && chdir("/") == 0)
        std::filesystem::remove_all(dir);
    if (failed_runs > 0)
        std::printf("\nselka_bench: %d runs failed\n", failed_runs);
    return failed_runs > 0 ? 1 : 0;
}
