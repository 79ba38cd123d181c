/*
 * Runs the in-house ICCG and the ICCG library at several thread counts on one model, then prints
 * each run's seconds per iteration against a bound from memory bandwidth. Results keep the order
 * of the runs: entry 0 is the in-house solver and entry k + 1 belongs to counts[k], which the
 * later ratios rely on.
 */
#include "bench_iccg.hpp"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bench_cgsolv.hpp"
#include "bench_protocol.hpp"
#include "bench_suite.hpp"

double t_bench_iccg_step_bytes(long long nd, long long ns, int value_bytes)
{
    const double entry = value_bytes + 4.0;
    // Real case with nd = 1000 and ns = 3000: 3 * 12 * 4000 + 15 * 8 * 1000 = 264000 bytes.
    return 3.0 * entry * static_cast<double>(ns + nd) + 15.0 * value_bytes * static_cast<double>(nd);
}

int t_bench_iccg_rows(const t_bench_model& m, const cntl& c, int nd, long long nnz, double eps,
                      int itmax)
{
    int failed = 0;
    // nnz counts both triangles and the diagonal: 7000 entries in 1000 rows leave 3000 in one
    // triangle.
    const long long ns = (nnz - nd) / 2;
    const double bytes = t_bench_iccg_step_bytes(nd, ns, m.harmonic ? 16 : 8);
    std::vector<int> counts;
    // One thread is kept whatever the CPU count, so counts[0] and res[1] exist as the
    // single-thread reference.
    for (int threads : {1, 2, 4, 8})
        if (threads == 1 || threads <= t_bench_allowed_cpus())
            counts.push_back(threads);

    // The in-house ICCG, then the library at each thread count, the three
    // rounds interleaved; the triad of each thread count (its best round)
    // gives the step's bound.
    std::vector<std::function<t_bench_result()>> runs;
    runs.push_back([&] { return t_bench_run_suite(m, c, t_bench_solver::iccg, eps, itmax); });
    // threads is captured by value because the runs are called after this loop variable is gone.
    for (int threads : counts)
        runs.push_back([&, threads] { return t_bench_run_cgsolv(m.harmonic, threads, eps, itmax); });
    const std::vector<t_bench_result> res = t_bench_interleaved_medians(t_bench_repeats, runs);
    std::vector<double> bound(counts.size(), 0.0);
    for (std::size_t k = 0; k < counts.size(); ++k) {
        double bw = 0.0;
        for (int rep = 0; rep < t_bench_repeats; ++rep)
            bw = std::max(bw, t_bench_triad_bytes_per_s(counts[k], bytes));
        // Zero marks an unknown bound, which bound_text then leaves out.
        bound[k] = bw > 0.0 ? bytes / bw : 0.0;
        std::printf("%-12s triad %dt %.2f GB/s over %.0f MB: step bound %.3e s%s\n",
                    m.name.c_str(), counts[k], bw * 1e-9, bytes * 1e-6, bound[k],
                    t_bench_load_suffix().c_str());
    }
    auto bound_text = [](double spi, double b) {
        char s[48] = "";
        // A step of 3 ms against a bound of 2 ms prints x1.50.
        if (spi > 0.0 && b > 0.0)
            std::snprintf(s, sizeof s, "  bound x%.2f", spi / b);
        return std::string(s);
    };

    const t_bench_result& in = res[0];
    const double in_spi = t_bench_per_iter(in);
    // The in-house run is held against the one-thread bound.
    if (!t_bench_print_row(m.name, t_bench_solver_name(t_bench_solver::iccg), nd, nnz, in,
                           bound_text(in_spi, bound[0])))
        ++failed;
    const char* lib = m.harmonic ? "zcgsolv" : "dcgsolv";
    const double one_spi = t_bench_per_iter(res[1]);
    for (std::size_t k = 0; k < counts.size(); ++k) {
        const t_bench_result& r = res[k + 1];
        const double spi = t_bench_per_iter(r);
        std::string ratios;
        if (r.ok && spi > 0.0 && in_spi > 0.0 && in.peak_mb > 0.0) {
            char s[128];
            std::snprintf(s, sizeof s, "s/iter / in-house x%.2f  peak x%.2f  total x%.2f",
                          spi / in_spi, r.peak_mb / in.peak_mb, r.total_s / in.total_s);
            ratios = s;
        }
        // Compares time per iteration, so differing iteration counts do not distort it: 4 ms on
        // one thread and 1 ms here give x4.00.
        if (r.ok && spi > 0.0 && one_spi > 0.0 && counts[k] > 1) {
            char s[64];
            std::snprintf(s, sizeof s, "  per-iter speed-up x%.2f", one_spi / spi);
            ratios += s;
        }
        ratios += bound_text(spi, bound[k]);
        char name[32];
        std::snprintf(name, sizeof name, "%s %dt", lib, counts[k]);
        if (!t_bench_print_row(m.name, name, nd, nnz, r, ratios))
            ++failed;
    }
    return failed;
}
