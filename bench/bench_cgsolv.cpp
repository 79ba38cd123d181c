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

template <class V>
void run(int threads, double eps, int itmax, t_bench_result& r)
{
    t_bench_system<V> s = t_bench_rd_system<V>();
    const int nd = s.idx.ndim;
    t_bench_reset_peak();
    const double t0 = t_bench_now();
    std::vector<V> ad(nd), alu, x(nd), b = s.b;
    std::vector<int> lnd(nd), lnt;
    alu.reserve(static_cast<std::size_t>(s.idx.nnz() - nd));
    lnt.reserve(alu.capacity());
    for (int i = 0; i < nd; ++i) {
        const auto st = s.idx.row_start[i];
        ad[i] = s.val[st];
        lnd[i] = static_cast<int>(s.idx.row_start[i + 1] - st - 1);
        for (auto e = st + 1; e < s.idx.row_start[i + 1]; ++e) {
            alu.push_back(s.val[e]);
            lnt.push_back(s.idx.col[e] + 1);
        }
    }
    omp_set_num_threads(threads);
    const double t1 = t_bench_now();
    double abrs = 0.0;
    int nstp = 0;
    const int ns = static_cast<int>(alu.size());
    if constexpr (std::is_same_v<V, double>)
        DCGSOLV(x.data(), &abrs, &nstp, ad.data(), alu.data(), b.data(), lnt.data(), lnd.data(), nd,
                ns, itmax, eps, 3, 1, 0.0, 0);
    else
        ZCGSOLV(x.data(), &abrs, &nstp, ad.data(), alu.data(), b.data(), lnt.data(), lnd.data(), nd,
                ns, itmax, eps, 3, 1, 0.0, 0);
    const double t2 = t_bench_now();
    r.setup_s = t1 - t0;
    r.total_s = t2 - t0;
    r.iters = nstp;
    r.peak_mb = t_bench_peak_mb();
    r.residual = t_bench_residual<V>(s, x);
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
