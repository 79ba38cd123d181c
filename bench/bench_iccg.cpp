#include "bench_iccg.hpp"

#include <cstdio>
#include <string>

#include "bench_cgsolv.hpp"
#include "bench_protocol.hpp"
#include "bench_suite.hpp"

double t_bench_iccg_step_bytes(long long nd, long long ns, int value_bytes)
{
    const double entry = value_bytes + 4.0;
    return 3.0 * entry * static_cast<double>(ns + nd) + 15.0 * value_bytes * static_cast<double>(nd);
}

int t_bench_iccg_rows(const t_bench_model& m, const cntl& c, int nd, long long nnz, double eps,
                      int itmax)
{
    int failed = 0;
    const long long ns = (nnz - nd) / 2;
    const int vb = m.harmonic ? 16 : 8;
    const double bytes = t_bench_iccg_step_bytes(nd, ns, vb);
    // Seconds of the bound at a thread count, from the triad of the same
    // threads over as many bytes as the step moves.
    auto bound_s = [&](int threads) {
        const double bw = t_bench_triad_bytes_per_s(threads, bytes);
        std::printf("%-12s triad %dt %.2f GB/s over %.0f MB: step bound %.3e s%s\n",
                    m.name.c_str(), threads, bw * 1e-9, bytes * 1e-6, bw > 0 ? bytes / bw : 0.0,
                    t_bench_load_suffix().c_str());
        return bw > 0.0 ? bytes / bw : 0.0;
    };
    auto bound_text = [](double spi, double bound) {
        char s[48] = "";
        if (spi > 0.0 && bound > 0.0)
            std::snprintf(s, sizeof s, "  bound x%.2f", spi / bound);
        return std::string(s);
    };

    const double bound1 = bound_s(1);
    const t_bench_result in = t_bench_median_of(
        t_bench_repeats, [&] { return t_bench_run_suite(m, c, t_bench_solver::iccg, eps, itmax); });
    const double in_spi = t_bench_per_iter(in);
    if (!t_bench_print_row(m.name, t_bench_solver_name(t_bench_solver::iccg), nd, nnz, in,
                           bound_text(in_spi, bound1)))
        ++failed;

    const char* lib = m.harmonic ? "zcgsolv" : "dcgsolv";
    double one_spi = 0.0;
    for (int threads : {1, 2, 4, 8}) {
        if (threads > 1 && threads > t_bench_allowed_cpus())
            continue;
        const double bound = threads == 1 ? bound1 : bound_s(threads);
        const t_bench_result r = t_bench_median_of(
            t_bench_repeats, [&] { return t_bench_run_cgsolv(m.harmonic, threads, eps, itmax); });
        const double spi = t_bench_per_iter(r);
        if (threads == 1)
            one_spi = spi;
        std::string ratios;
        if (r.ok && spi > 0.0 && in_spi > 0.0 && in.peak_mb > 0.0) {
            char s[128];
            std::snprintf(s, sizeof s, "s/iter / in-house x%.2f  peak x%.2f  total x%.2f", spi / in_spi,
                          r.peak_mb / in.peak_mb, r.total_s / in.total_s);
            ratios = s;
        }
        if (r.ok && spi > 0.0 && one_spi > 0.0 && threads > 1) {
            char s[64];
            std::snprintf(s, sizeof s, "  per-iter speed-up x%.2f", one_spi / spi);
            ratios += s;
        }
        ratios += bound_text(spi, bound);
        char name[32];
        std::snprintf(name, sizeof name, "%s %dt", lib, threads);
        if (!t_bench_print_row(m.name, name, nd, nnz, r, ratios))
            ++failed;
    }
    return failed;
}
