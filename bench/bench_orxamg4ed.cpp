/*
 * Solves generated edge systems with ORXAMG4ED at two coarse ratios and, where hypre is built in,
 * with BoomerAMG-PCG, and prints a table row for each setting. For each mesh kind and size,
 * t_bench_orxamg4ed_rows finds the cell count, lets child processes build and solve the system,
 * and prints the median result. hypre goes first, because its result is the reference for the
 * ratios in the rows after it. The hierarchy figures come back from the child in t_bench_result
 * fields that otherwise hold other values, and are unpacked before printing.
 */
#include "bench_orxamg4ed.hpp"

#include <array>
#include <cmath>
#include <cstdio>
#include <random>

#include "../tests/solverlib/amg_edge_input.hpp"
#include "../tests/solverlib/amg_mesh.hpp"
#include "amg_cycle.hpp"
#include "amg_param.hpp"
#include "amg_setup.hpp"
#include "bench_protocol.hpp"
#include "bench_child.hpp"
#include "bench_hypre.hpp"


namespace {

// Runs of every row; the median total stands.
constexpr int reps = 3;
// Larger sizes take minutes a row at RTO 0.2: not run.
constexpr double largest = 2e5;

// The mesh stays beside the matrix because the multigrid entry needs its nodes and edges as well
// as the equations. Here a holds the diagonal apart in ad, and the other entries row after row in
// alu with 1-based columns in lnt.
struct edge_system {
    amg_test::edge_mesh mesh;
    amg_test::rows<double> a;
    std::vector<double> b;
};

long long edges_of(bool hex, int k)
{
    // Each direction has k edges along it, repeated over k + 1 lines in 2-D and (k + 1)^2 in 3-D:
    // k = 2 gives 12 and 54. The long long factor keeps the product out of int range.
    return hex ? 3LL * k * (k + 1) * (k + 1) : 2LL * k * (k + 1);
}

// Cells per side of the smallest mesh with at least target edges.
int cells_for(bool hex, long long target)
{
    // A target of 400 stops at k = 14 in 2-D (364 edges at 13, 420 at 14) and at k = 5 in 3-D (300
    // at 4, 540 at 5).
    int k = 1;
    while (edges_of(hex, k) < target)
        ++k;
    return k;
}

// A 2-D quad or 3-D hex mesh of k cells a side, sigma 1e-2.
edge_system make_system(bool hex, int k)
{
    // The fixed seed gives each child the same mesh, so repeats and both solvers work on one and
    // the same system.
    std::mt19937 rng(1);
    edge_system s;
    s.mesh = hex ? amg_test::hex_mesh(k, k, k, &rng) : amg_test::plane_mesh(k, k, false, &rng);
    s.a = amg_test::edge_system(s.mesh, 1e-2);
    s.b.resize(s.a.n);
    // An uneven right-hand side with values between -0.5 and 1.5.
    for (int i = 0; i < s.a.n; ++i)
        s.b[i] = std::sin(0.37 * (i + 1)) + 0.5;
    return s;
}

double true_residual(const amg_test::rows<double>& a, const std::vector<double>& b,
                     const std::vector<double>& x)
{
    double rr = 0, bb = 0;
    // pos is not reset between rows, as the off-diagonal entries lie row after row.
    int pos = 0;
    for (int i = 0; i < a.n; ++i) {
        double r = b[i] - a.ad[i] * x[i];
        for (int m = 0; m < a.lnd[i]; ++m, ++pos)
            r -= a.alu[pos] * x[a.lnt[pos] - 1];
        rr += r * r;
        bb += b[i] * b[i];
    }
    // The norm of b - Ax over the norm of b, so b must not be all zero.
    return std::sqrt(rr / bb);
}

// The hierarchy of one set-up: levels, grid and operator complexity
// (unknowns and stored entries of all levels over the fine ones).
struct hierarchy {
    int levels = 0;
    double grid = 0.0, oper = 0.0;
};

// The driver as the entry calls it (defaults of the entry with the coarse
// ratio rto, LOP1 1, zero start); the set-up is timed on its own first,
// then the whole solve.
void run_orxamg4ed(const edge_system& s, double eps, double rto, t_bench_result& r,
                   hierarchy& h)
{
    // Built before both timings, so neither setup_s nor total_s contains the node graph.
    const amg_test::node_graph g = amg_test::make_node_graph(s.mesh);
    std::array<double, amg_nparam> param{};
    amg_default_param(param.data(), 1000, 1, 1, 1, rto, 1.0, 0.0);
    {
        // The trial set-up gets its own copy of the parameters, so whatever it writes there does
        // not reach the real solve. The block also ends the life of st before the peak is reset.
        std::array<double, amg_nparam> p = param;
        amg_setup st;
        amg_test::edge_input(st, s.mesh, s.a, g, p.data());
        const double t0 = t_bench_now();
        amgsetup_dns2(st);
        r.setup_s = t_bench_now() - t0;
        const double nd = st.ND, nnz = static_cast<double>(st.ND) + st.NS;
        h.levels = st.store.NLEV;
        // NDSUM is added to the fine unknowns: with ND 1000 and NDSUM 300 the grid complexity is
        // 1.30. If NS is 4000 and NSSUM 1500, the operator complexity is (5000 + 300 + 1500) /
        // 5000 = 1.36.
        h.grid = (nd + st.store.NDSUM) / nd;
        h.oper = (nnz + st.store.NDSUM + static_cast<double>(st.store.NSSUM)) / nnz;
    }
    // Reset only after the trial set-up, so that its highest point does not count as the peak of
    // the solve.
    t_bench_reset_peak();
    // The driver takes writable pointers, so it works on copies; the residual below needs the
    // system as it was.
    amg_test::rows<double> a = s.a;
    std::vector<double> b = s.b, x(a.n, 0.0);
    double abrs = 0;
    int nstp = 0, ierr = 0;
    // This time includes the driver's own set-up, done a second time. That is why print may take
    // setup_s off total_s to get the time of the steps.
    const double t0 = t_bench_now();
    rcamgyon_dns(x.data(), abrs, a.ad.data(), a.alu.data(), b.data(), eps, param.data(),
                 a.lnt.data(), a.lnd.data(), a.n, a.ns(), s.mesh.nnode, nstp, s.mesh.s.data(),
                 s.mesh.e.data(), g.adx.data(), g.alux.data(), g.lntx.data(), g.lndx.data(),
                 g.lg2h.data(), ierr);
    r.total_s = t_bench_now() - t0;
    r.peak_mb = t_bench_peak_mb();
    r.iters = nstp;
    r.code = ierr;
    r.residual = true_residual(s.a, s.b, x);
}

#ifdef SELKA_BENCH_HYPRE
void run_hypre(const edge_system& s, double eps, t_bench_result& r)
{
    std::vector<double> x;
    t_bench_hypre_pcg(s.a.n, s.a.ad.data(), s.a.alu.data(), s.a.lnt.data(), s.a.lnd.data(),
                      s.b.data(), eps, r, x);
    // Measured by the same function as for ORXAMG4ED, so the residual column compares like with
    // like whatever each solver uses to stop.
    r.residual = true_residual(s.a, s.b, x);
}
#endif

void print(const char* model, const char* solver, int n, const t_bench_result& r,
           const t_bench_result* ref, const char* rto, const hierarchy* h)
{
    const double load = t_bench_load_average();
    // A failed run has no figures worth printing; its row keeps only the names, the size and the
    // load.
    if (r.ok == 0) {
        std::printf("%-12s %-20s %4s %8d  failed %64s %5.1f\n", model, solver, rto, n, "", load);
        return;
    }
    // Seconds per step without the set-up: total 1.0, set-up 0.4 and 30 steps give 0.02. No steps
    // give 0 and avoid a division by zero.
    const double step = r.iters > 0 ? (r.total_s - r.setup_s) / r.iters : 0.0;
    char ratio[16] = "-", step_ratio[16] = "-", levels[16] = "-", grid[16] = "-", oper[16] = "-";
    // The ratios stay "-" for the reference row itself, without hypre, and when the reference
    // failed or took no steps.
    if (ref != nullptr && ref->ok != 0 && ref->total_s > 0 && ref->iters > 0) {
        std::snprintf(ratio, sizeof ratio, "%.2f", r.total_s / ref->total_s);
        std::snprintf(step_ratio, sizeof step_ratio, "%.2f",
                      step / ((ref->total_s - ref->setup_s) / ref->iters));
    }
    if (h != nullptr) {
        std::snprintf(levels, sizeof levels, "%d", h->levels);
        std::snprintf(grid, sizeof grid, "%.2f", h->grid);
        std::snprintf(oper, sizeof oper, "%.2f", h->oper);
    }
    std::printf("%-12s %-20s %4s %8d %6d %8.3f %9.2e %8.3f %9.2e %8.1f %6d %6s %6s %6s %6s %6s "
                "%5.1f\n",
                model, solver, rto, n, r.iters, r.setup_s, step, r.total_s, r.residual,
                r.peak_mb, r.code, levels, grid, oper, ratio, step_ratio, load);
    // Rows take long, so each one is pushed out at once, even into a pipe or file.
    std::fflush(stdout);
}

} // namespace

int t_bench_orxamg4ed_rows(const std::vector<double>& sizes, double eps, bool smoke)
{
    std::printf("\n== ORXAMG4ED multigrid-PCG against hypre BoomerAMG-PCG (edge systems, "
                "curl-curl + 1e-2 mass, one thread, eps %.0e) ==\n", eps);
#ifndef SELKA_BENCH_HYPRE
    std::printf("hypre (libhypre-dev) not found when built: no BoomerAMG rows, and no AMS "
                "row (the specialised edge solver) either\n");
#else
    std::printf("hypre's AMS (the specialised edge reference) needs the discrete gradient "
                "and coordinates: not run here\n");
#endif
    std::printf("each row the run of median total (runs: %d); rto: the coarse ratio RTO of the call; "
                "levels, grid_c, oper_c: the hierarchy (unknowns and entries of all levels over "
                "the fine ones); load: one-minute load average after the row\n",
                smoke ? 1 : reps);
    std::printf("ratios: ORXAMG4ED total and s/step over BoomerAMG-PCG's (goal: s/step at most "
                "2.0)\n");
    std::printf("%-12s %-20s %4s %8s %6s %8s %9s %8s %9s %8s %6s %6s %6s %6s %6s %6s %5s\n",
                "model", "solver", "rto", "unknowns", "iters", "setup_s", "s/step", "total_s",
                "true_res", "peak_MB", "code", "levels", "grid_c", "oper_c", "time", "step",
                "load");
    int failed = 0;
    // A smoke run tries one size, 400, once per row.
    const int runs = smoke ? 1 : reps;
    for (bool hex : {false, true})
        for (double size : smoke ? std::vector<double>{400} : sizes) {
            const char* model = hex ? "amg-3d-hex" : "amg-2d-quad";
            if (size > largest) {
                std::printf("%-12s sizes above %.0e are not run in these rows\n", model, largest);
                continue;
            }
            // Every run makes the system in its child: this process stays
            // small, so that no child's peak holds another row's system.
            const int k = cells_for(hex, static_cast<long long>(size));
            // The table shows the real edge count, not the size asked for: 400 becomes 420 in 2-D
            // and 540 in 3-D.
            const int n = static_cast<int>(edges_of(hex, k));
            t_bench_result ref;
            // Stays null when hypre is not built in, and print then leaves the ratios out.
            const t_bench_result* refp = nullptr;
#ifdef SELKA_BENCH_HYPRE
            ref = t_bench_median_in_children(runs, [&](t_bench_result& r) {
                run_hypre(make_system(hex, k), eps, r);
            });
            print(model, "hypre BoomerAMG-PCG", n, ref, nullptr, "-", nullptr);
            refp = &ref;
#endif
            for (double rto : {0.2, 0.5}) {
                hierarchy h;
                const t_bench_result r = t_bench_median_in_children(runs, [&](t_bench_result& out) {
                    hierarchy mine;
                    run_orxamg4ed(make_system(hex, k), eps, rto, out, mine);
                    // Only the t_bench_result comes back from the child, and anything put into h
                    // there would be lost. So the three hierarchy figures ride in fields this
                    // benchmark does not otherwise use.
                    out.spread_s = mine.grid;
                    out.solve_s = mine.oper;
                    out.factor_nnz = mine.levels;
                });
                // Undoes the packing above; the order of the fields must match it.
                h.levels = static_cast<int>(r.factor_nnz);
                h.grid = r.spread_s;
                h.oper = r.solve_s;
                print(model, "ORXAMG4ED", n, r, refp, rto == 0.2 ? "0.2" : "0.5", &h);
                // Counts a run that did not finish or a return code from 10000 up. Lower non-zero
                // codes show in the table only, and hypre rows do not count.
                if (r.ok == 0 || r.code >= 10000)
                    ++failed;
            }
        }
    return failed;
}
