/*
 * Measures DCGSOLV and ZCGSOLV on the folder's system and splits the time into set-up and steps.
 * Inside a child the system is read and converted to the libraries' row arrays, then solved twice:
 * once with the full step limit and once with a limit of one. The second time serves to work out
 * the set-up share. The true residual is computed last, from a fresh reading of the files and a
 * saved copy of the first solution.
 */
#include "bench_cgsolv.hpp"

#include <omp.h>

#include <complex>
#include <vector>

#include "bench_system.hpp"

extern "C" int DCGSOLV(double*, double*, int*, double*, double*, double*, const int*, const int*,
                       int, int, int, double, int, int, double, int);
extern "C" int ZCGSOLV(std::complex<double>*, double*, int*, std::complex<double>*,
                       std::complex<double>*, std::complex<double>*, const int*, const int*, int,
                       int, int, double, int, int, double, int);

namespace {

// The caller's arrays of the libraries' row storage.
template <class V>
struct rows {
    std::vector<V> ad, alu, x, b;
    std::vector<int> lnd, lnt;
};

template <class V>
rows<V> to_rows(const t_bench_system<V>& s)
{
    rows<V> r;
    const int nd = s.idx.ndim;
    r.ad.resize(nd);
    r.lnd.resize(nd);
    r.x.assign(nd, V{});
    r.b = s.b;
    r.alu.reserve(static_cast<std::size_t>(s.idx.nnz() - nd));
    r.lnt.reserve(r.alu.capacity());
    for (int i = 0; i < nd; ++i) {
        const auto st = s.idx.row_start[i];
        r.ad[i] = s.val[st];
        // The diagonal comes first in each stored row, so a row of 4 entries gives one value in ad
        // and a count of 3 here. The column numbers become 1-based.
        r.lnd[i] = static_cast<int>(s.idx.row_start[i + 1] - st - 1);
        for (auto e = st + 1; e < s.idx.row_start[i + 1]; ++e) {
            r.alu.push_back(s.val[e]);
            r.lnt.push_back(s.idx.col[e] + 1);
        }
    }
    return r;
}

// One call from a zero start; its seconds.
template <class V>
double call(rows<V>& a, int mstep, double eps, double& abrs, int& nstp)
{
    const int nd = static_cast<int>(a.ad.size());
    const int ns = static_cast<int>(a.alu.size());
    // The second call would otherwise start from the solution of the first.
    std::fill(a.x.begin(), a.x.end(), V{});
    const double t0 = t_bench_now();
    if constexpr (std::is_same_v<V, double>)
        DCGSOLV(a.x.data(), &abrs, &nstp, a.ad.data(), a.alu.data(), a.b.data(), a.lnt.data(),
                a.lnd.data(), nd, ns, mstep, eps, 3, 1, 0.0, 0);
    else
        ZCGSOLV(a.x.data(), &abrs, &nstp, a.ad.data(), a.alu.data(), a.b.data(), a.lnt.data(),
                a.lnd.data(), nd, ns, mstep, eps, 3, 1, 0.0, 0);
    return t_bench_now() - t0;
}

template <class V>
void run(int threads, double eps, int itmax, t_bench_result& r)
{
    rows<V> a = to_rows(t_bench_rd_system<V>());
    omp_set_num_threads(threads);
    // The temporary system is gone by now, so the peak counts from the row arrays alone.
    t_bench_reset_peak();
    double abrs = 0.0;
    int nstp = 0;
    r.total_s = call(a, itmax, eps, abrs, nstp);
    r.peak_mb = t_bench_peak_mb();
    r.iters = nstp;
    // Copied before the one-step call overwrites x.
    const std::vector<V> x = a.x;
    // The one-step call on the arrays the first call scaled back (equal up
    // to rounding) times everything but the steps.
    double abrs1 = 0.0;
    int nstp1 = 0;
    const double one = call(a, 1, eps, abrs1, nstp1);
    // Takes one step's share off the one-step time. With 2.1 s for 11 steps and 0.6 s for one, a
    // step costs 1.5 / 10 = 0.15 s and the set-up 0.45 s. With a single step there is no
    // difference to divide, and the whole one-step time is reported.
    r.setup_s = nstp > 1 ? one - (r.total_s - one) / (nstp - 1) : one;
    // Frees the arrays before the system is read again.
    a = rows<V>{};
    r.residual = t_bench_residual<V>(t_bench_rd_system<V>(), x);
}

} // namespace

t_bench_result t_bench_run_cgsolv(bool complex, int threads, double eps, int itmax)
{
    return t_bench_in_child([&](t_bench_result& r) {
        if (complex)
            run<std::complex<double>>(threads, eps, itmax, r);
        else
            run<double>(threads, eps, itmax, r);
    });
}
