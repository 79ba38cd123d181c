#include "bench_direct.hpp"

#include <cholmod.h>
#include <umfpack.h>

#include <cstdint>
#include <vector>

#include "bench_measure.hpp"
#include "direct_solver.hpp"
#include "setup_routines.hpp"

#ifdef SELKA_BENCH_METIS
#include <metis.h>
#endif

namespace {

using t_matrix = t_bench_sparse<double>;

// The full matrix of the folder's system (symmetric, so rows and columns
// alike).
struct t_loaded {
    t_bench_system<double> s;
    t_matrix a;
    t_bench_dense<double> b;
};

t_loaded load()
{
    t_loaded l;
    l.s = t_bench_rd_system<double>();
    l.a = t_bench_full_matrix(l.s);
    l.b = Eigen::Map<const t_bench_dense<double>>(l.s.b.data(), l.s.idx.ndim);
    return l;
}

// Adjacency without the diagonal, 0-based.
void adjacency(const t_matrix& a, std::vector<int>& xadj, std::vector<int>& adj)
{
    const int n = static_cast<int>(a.cols());
    xadj.assign(static_cast<std::size_t>(n) + 1, 0);
    adj.clear();
    adj.reserve(static_cast<std::size_t>(a.nonZeros()));
    for (int j = 0; j < n; ++j) {
        for (t_matrix::InnerIterator it(a, j); it; ++it)
            if (it.row() != j)
                adj.push_back(static_cast<int>(it.row()));
        xadj[j + 1] = static_cast<int>(adj.size());
    }
}

// CHOLMOD's view of a (its upper part), no copy.
cholmod_sparse cholmod_view(t_matrix& a)
{
    cholmod_sparse m{};
    m.nrow = m.ncol = static_cast<std::size_t>(a.cols());
    m.nzmax = static_cast<std::size_t>(a.nonZeros());
    m.p = a.outerIndexPtr();
    m.i = a.innerIndexPtr();
    m.x = a.valuePtr();
    m.stype = 1;
    m.itype = CHOLMOD_INT;
    m.xtype = CHOLMOD_REAL;
    m.dtype = CHOLMOD_DOUBLE;
    m.sorted = 1;
    m.packed = 1;
    return m;
}

// nnz(L) of CHOLMOD's simplicial analysis of a (upper part) on perm, or
// with AMD when perm is null; seconds of the analysis into t.
long long cholmod_fill(t_matrix& a, const int* perm, double& t)
{
    cholmod_common c;
    cholmod_start(&c);
    c.nmethods = 1;
    c.method[0].ordering = perm != nullptr ? CHOLMOD_GIVEN : CHOLMOD_AMD;
    c.supernodal = CHOLMOD_SIMPLICIAL;
    cholmod_sparse m = cholmod_view(a);
    const double t0 = t_bench_now();
    cholmod_factor* f = cholmod_analyze_p(&m, const_cast<int*>(perm), nullptr, 0, &c);
    t = t_bench_now() - t0;
    long long nnz = -1;
    if (f != nullptr) {
        nnz = 0;
        const int* cc = static_cast<const int*>(f->ColCount);
        for (std::size_t j = 0; j < f->n; ++j)
            nnz += cc[j];
        cholmod_free_factor(&f, &c);
    }
    cholmod_finish(&c);
    return nnz;
}

// The NS22 row layout of the full matrix: diagonal, counts, off-diagonals
// with 1-based columns.
struct t_ns22 {
    std::vector<double> ad, alu;
    std::vector<int> lnd, lnt;
};

t_ns22 ns22_of(const t_matrix& a)
{
    t_ns22 m;
    const int n = static_cast<int>(a.cols());
    m.ad.assign(static_cast<std::size_t>(n), 0.0);
    m.lnd.assign(static_cast<std::size_t>(n), 0);
    for (int j = 0; j < n; ++j) {
        for (t_matrix::InnerIterator it(a, j); it; ++it) {
            if (it.row() == j) {
                m.ad[j] = it.value();
            } else {
                m.alu.push_back(it.value());
                m.lnt.push_back(static_cast<int>(it.row()) + 1);
                ++m.lnd[j];
            }
        }
    }
    return m;
}

} // namespace

const char* t_bench_ordering_name(t_bench_ordering o)
{
    switch (o) {
    case t_bench_ordering::split_gen20: return "split_gen20";
    case t_bench_ordering::metis: return "METIS_NodeND";
    case t_bench_ordering::amd: return "CHOLMOD AMD";
    }
    return "?";
}

bool t_bench_ordering_available(t_bench_ordering o)
{
#ifdef SELKA_BENCH_METIS
    (void)o;
    return true;
#else
    return o != t_bench_ordering::metis;
#endif
}

t_bench_result t_bench_run_ordering(t_bench_ordering o)
{
    return t_bench_in_child([&](t_bench_result& r) {
        t_loaded l = load();
        const int n = static_cast<int>(l.a.cols());
        std::vector<int> xadj, adj;
        adjacency(l.a, xadj, adj);
        std::vector<int> perm(static_cast<std::size_t>(n));
        t_bench_reset_peak();
        double t_order = 0.0, t_symb = 0.0;
        if (o == t_bench_ordering::split_gen20) {
            std::vector<int> ia(xadj.size()), ja(adj.size());
            for (std::size_t k = 0; k < xadj.size(); ++k)
                ia[k] = xadj[k] + 1;
            for (std::size_t k = 0; k < adj.size(); ++k)
                ja[k] = adj[k] + 1;
            const std::size_t un = static_cast<std::size_t>(n);
            std::vector<int> blklev(un), blkf(un), blkl(un), blkp(2 * un), blklist(2 * un);
            int ierr = 0;
            const double t0 = t_bench_now();
            split_gen20(perm.data(), blklev.data(), blkf.data(), blkl.data(), ia.data(), ja.data(),
                        blkp.data(), blklist.data(), n, ierr);
            t_order = t_bench_now() - t0;
            if (ierr != 0)
                return;
            for (int& p : perm)
                --p;  // position -> vertex, 0-based for CHOLMOD
            r.factor_nnz = cholmod_fill(l.a, perm.data(), t_symb);
        } else if (o == t_bench_ordering::metis) {
#ifdef SELKA_BENCH_METIS
            std::vector<idx_t> x(xadj.begin(), xadj.end()), j(adj.begin(), adj.end());
            std::vector<idx_t> mp(static_cast<std::size_t>(n)), ip(static_cast<std::size_t>(n));
            idx_t nv = n;
            const double t0 = t_bench_now();
            const int rc = METIS_NodeND(&nv, x.data(), j.data(), nullptr, nullptr, mp.data(), ip.data());
            t_order = t_bench_now() - t0;
            if (rc != METIS_OK)
                return;
            // As CHOLMOD's own METIS interface: the first array is the
            // elimination order.
            for (int k = 0; k < n; ++k)
                perm[k] = static_cast<int>(mp[k]);
            r.factor_nnz = cholmod_fill(l.a, perm.data(), t_symb);
#else
            return;
#endif
        } else {
            cholmod_common c;
            cholmod_start(&c);
            cholmod_sparse m = cholmod_view(l.a);
            const double t0 = t_bench_now();
            cholmod_amd(&m, nullptr, 0, perm.data(), &c);
            t_order = t_bench_now() - t0;
            cholmod_finish(&c);
            r.factor_nnz = cholmod_fill(l.a, perm.data(), t_symb);
        }
        r.peak_mb = t_bench_peak_mb();
        r.setup_s = t_order;
        r.total_s = t_order + t_symb;
    });
}

t_bench_result t_bench_run_bagration()
{
    return t_bench_in_child([&](t_bench_result& r) {
        t_loaded l = load();
        const int n = static_cast<int>(l.a.cols());
        const t_ns22 m = ns22_of(l.a);
        std::vector<double> x(static_cast<std::size_t>(n), 0.0);
        int info[3] = {0, 0, 0};
        t_bench_reset_peak();
        const double t0 = t_bench_now();
        bagration__22(m.ad.data(), m.alu.data(), m.lnd.data(), m.lnt.data(), l.b.data(), x.data(),
                      n, 1.0, 3, info, 1);
        const double t1 = t_bench_now();
        r.factor_nnz = info[2];
        r.code = info[0];
        if (info[0] != 0 && info[0] != 200)
            return;
        bagration__22(m.ad.data(), m.alu.data(), m.lnd.data(), m.lnt.data(), l.b.data(), x.data(),
                      n, 1.0, 3, info, 2);
        const double t2 = t_bench_now();
        r.peak_mb = t_bench_peak_mb();
        r.setup_s = t1 - t0;
        r.solve_s = t2 - t1;
        r.total_s = t2 - t0;
        if (info[0] != 0) {
            r.code = info[0];
            return;
        }
        const auto span_of = [&] { return std::span<const double>(x.data(), x.size()); };
        r.residual = t_bench_residual<double>(l.s, span_of());
        std::vector<double> d(x.size());
        for (int k = 0; k < 3; ++k) {
            const t_bench_dense<double> res =
                l.b - l.a * Eigen::Map<const t_bench_dense<double>>(x.data(), n);
            bagration__22(m.ad.data(), m.alu.data(), m.lnd.data(), m.lnt.data(), res.data(),
                          d.data(), n, 1.0, 3, info, 2);
            for (std::size_t i = 0; i < x.size(); ++i)
                x[i] += d[i];
        }
        r.residual3 = t_bench_residual<double>(l.s, span_of());
        bagration__22(m.ad.data(), m.alu.data(), m.lnd.data(), m.lnt.data(), l.b.data(), x.data(),
                      n, 1.0, 3, info, 3);
    });
}

t_bench_result t_bench_run_umfpack()
{
    return t_bench_in_child([&](t_bench_result& r) {
        t_loaded l = load();
        const int n = static_cast<int>(l.a.cols());
        std::vector<double> x(static_cast<std::size_t>(n), 0.0);
        double control[UMFPACK_CONTROL], info[UMFPACK_INFO];
        umfpack_di_defaults(control);
        void* symbolic = nullptr;
        void* numeric = nullptr;
        t_bench_reset_peak();
        const double t0 = t_bench_now();
        int rc = umfpack_di_symbolic(n, n, l.a.outerIndexPtr(), l.a.innerIndexPtr(),
                                     l.a.valuePtr(), &symbolic, control, info);
        if (rc == UMFPACK_OK)
            rc = umfpack_di_numeric(l.a.outerIndexPtr(), l.a.innerIndexPtr(), l.a.valuePtr(),
                                    symbolic, &numeric, control, info);
        const double t1 = t_bench_now();
        if (rc == UMFPACK_OK)
            rc = umfpack_di_solve(UMFPACK_A, l.a.outerIndexPtr(), l.a.innerIndexPtr(),
                                  l.a.valuePtr(), x.data(), l.b.data(), numeric, control, info);
        const double t2 = t_bench_now();
        r.peak_mb = t_bench_peak_mb();
        r.code = rc;
        if (rc == UMFPACK_OK) {
            int lnz = 0, unz = 0, nr = 0, nc = 0, udiag = 0;
            umfpack_di_get_lunz(&lnz, &unz, &nr, &nc, &udiag, numeric);
            r.factor_nnz = static_cast<long long>(lnz) + unz - n;
            r.setup_s = t1 - t0;
            r.solve_s = t2 - t1;
            r.total_s = t2 - t0;
            r.residual = t_bench_residual<double>(l.s, std::span<const double>(x.data(), x.size()));
        }
        umfpack_di_free_numeric(&numeric);
        umfpack_di_free_symbolic(&symbolic);
    });
}
