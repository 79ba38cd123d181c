/*
 * Compares direct solvers and fill-reducing orderings on the folder's real symmetric system. Each
 * runner works in a child of its own: it reads the system, resets the peak memory, times its
 * phases and leaves the figures in a t_bench_result. t_bench_direct_rows calls the runners in
 * turn, gathers their results in t_row_runs, prints the medians and then the ratios between
 * solvers. The orderings are all judged by the factor size that cholmod_fill gets from the same
 * CHOLMOD analysis, so their fill figures can be compared directly.
 */
#include "bench_direct.hpp"
#include "bench_protocol.hpp"

#include <cholmod.h>
#include <umfpack.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_measure.hpp"
#include "bench_threads.hpp"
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
    // The stored triangle is kept beside the full matrix because the true residual is computed
    // from it.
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
    // For a tridiagonal matrix of order 3 this gives xadj 0, 1, 3, 4 and adj 1, 0, 2, 1. Both
    // triangles are present in a, so each edge appears once from either end, as graph ordering
    // routines expect.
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
    // The view borrows the arrays of a, so a must outlive it and must not be resized meanwhile.
    // Fields not set below stay zero or null.
    cholmod_sparse m{};
    m.nrow = m.ncol = static_cast<std::size_t>(a.cols());
    m.nzmax = static_cast<std::size_t>(a.nonZeros());
    m.p = a.outerIndexPtr();
    m.i = a.innerIndexPtr();
    m.x = a.valuePtr();
    // A positive stype makes CHOLMOD read the upper triangle only and ignore the lower entries,
    // which is why the full matrix can be passed as it is.
    m.stype = 1;
    m.itype = CHOLMOD_INT;
    m.xtype = CHOLMOD_REAL;
    m.dtype = CHOLMOD_DOUBLE;
    // Sorted and packed are promises about a: ascending row indices in each column, and no gaps
    // between the columns.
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
    // With a single method CHOLMOD analyses exactly the ordering asked for. By default it may try
    // several and keep the best, which would hide the fill of a poor one.
    c.nmethods = 1;
    c.method[0].ordering = perm != nullptr ? CHOLMOD_GIVEN : CHOLMOD_AMD;
    c.supernodal = CHOLMOD_SIMPLICIAL;
    cholmod_sparse m = cholmod_view(a);
    const double t0 = t_bench_now();
    // The cast is there only because the interface takes a non-const pointer; the permutation is
    // an input.
    cholmod_factor* f = cholmod_analyze_p(&m, const_cast<int*>(perm), nullptr, 0, &c);
    t = t_bench_now() - t0;
    // Stays -1 when the analysis fails, so that it can't be taken for a fill count.
    long long nnz = -1;
    if (f != nullptr) {
        nnz = 0;
        // ColCount holds the entries of each column of L, diagonal included. A tridiagonal matrix
        // of order 3 in natural order gives 2 + 2 + 1 = 5. The sum is long long, as the fill of a
        // large system can exceed int.
        const int* cc = static_cast<const int*>(f->ColCount);
        for (std::size_t j = 0; j < f->n; ++j)
            nnz += cc[j];
        cholmod_free_factor(&f, &c);
    }
    cholmod_finish(&c);
    return nnz;
}

// The NS22 row layout of the full matrix: diagonal, counts, off-diagonals
// with 1-based columns in increasing order.
struct t_ns22 {
    std::vector<double> ad, alu;
    std::vector<int> lnd, lnt;
};

// Straight from the stored upper triangle (diagonal first, columns
// ascending), so that the direct solver's run holds one copy of the matrix
// in its own layout, as UMFPACK's run holds its compressed columns.
t_ns22 ns22_of(const t_bench_system<double>& s)
{
    t_ns22 m;
    const int n = s.idx.ndim;
    const std::size_t un = static_cast<std::size_t>(n);
    m.ad.assign(un, 0.0);
    m.lnd.assign(un, 0);
    // First pass: each stored off-diagonal entry counts twice, in its own row and in the row of
    // its mirror image. Entries (0,1), (0,2) and (1,2) give every row a count of 2.
    for (int i = 0; i < n; ++i) {
        m.ad[i] = s.val[s.idx.row_start[i]];
        for (std::int64_t e = s.idx.row_start[i] + 1; e < s.idx.row_start[i + 1]; ++e) {
            ++m.lnd[i];
            ++m.lnd[s.idx.col[e]];
        }
    }
    // next[i] is the write position of row i, from running sums of the counts. The extra last
    // element is the total, which sizes both arrays.
    std::vector<std::int64_t> next(un + 1, 0);
    for (int i = 0; i < n; ++i)
        next[i + 1] = next[i] + m.lnd[i];
    m.alu.resize(static_cast<std::size_t>(next[un]));
    m.lnt.resize(static_cast<std::size_t>(next[un]));
    // Row r's entries of columns below r come from the rows before it, in
    // increasing order; its own stored entries follow.
    for (int i = 0; i < n; ++i)
        for (std::int64_t e = s.idx.row_start[i] + 1; e < s.idx.row_start[i + 1]; ++e) {
            // Mirrored entries go in first. In the example above, row 1 receives column 1 from row
            // 0 here and column 3 from its own entries in the next loop, in 1-based numbers.
            // Swapping the two loops would break the increasing column order.
            const int c = s.idx.col[e];
            m.alu[next[c]] = s.val[e];
            m.lnt[next[c]++] = i + 1;
        }
    for (int i = 0; i < n; ++i)
        for (std::int64_t e = s.idx.row_start[i] + 1; e < s.idx.row_start[i + 1]; ++e) {
            m.alu[next[i]] = s.val[e];
            m.lnt[next[i]++] = s.idx.col[e] + 1;
        }
    return m;
}

// b - A x through the row layout.
void ns22_residual(const t_ns22& m, const double* b, const double* x, double* r)
{
    // k runs on through all rows, since the off-diagonals lie one row after another; the counts
    // alone mark where a row ends.
    std::size_t k = 0;
    for (std::size_t i = 0; i < m.ad.size(); ++i) {
        double sum = m.ad[i] * x[i];
        for (int t = 0; t < m.lnd[i]; ++t, ++k)
            sum += m.alu[k] * x[m.lnt[k] - 1];
        r[i] = b[i] - sum;
    }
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

// Callers ask this first, so that an ordering that was not compiled in gets a note in the table
// instead of a run.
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
        // The reset comes after loading, so the cost of reading the files is left out; the matrix
        // and the adjacency still in memory count.
        t_bench_reset_peak();
        double t_order = 0.0, t_symb = 0.0;
        if (o == t_bench_ordering::split_gen20) {
            // split_gen20 is given 1-based copies of the graph. They are made before the clock
            // starts, so the conversion is not part of the ordering time.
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
            // METIS may be built with 64-bit indices, hence the copies into idx_t instead of
            // passing the int arrays.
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
            // The AMD result is handed back as a given permutation, as for the other two
            // orderings, so the analysis time does not include a second ordering.
            r.factor_nnz = cholmod_fill(l.a, perm.data(), t_symb);
        }
        r.peak_mb = t_bench_peak_mb();
        r.setup_s = t_order;
        // Ordering plus symbolic analysis; no numerical factorisation takes place in these rows.
        r.total_s = t_order + t_symb;
    });
}

t_bench_result t_bench_run_bagration()
{
    return t_bench_in_child([&](t_bench_result& r) {
        const t_bench_system<double> sys = t_bench_rd_system<double>();
        const int n = sys.idx.ndim;
        // The triangle stays in memory beside the row layout because both residuals are computed
        // from it at the end.
        const t_ns22 m = ns22_of(sys);
        const double* b = sys.b.data();
        std::vector<double> x(static_cast<std::size_t>(n), 0.0);
        int info[3] = {0, 0, 0};
        t_bench_reset_peak();
        const double t0 = t_bench_now();
        bagration__22(m.ad.data(), m.alu.data(), m.lnd.data(), m.lnt.data(), b, x.data(),
                      n, 1.0, 3, info, 1);
        const double t1 = t_bench_now();
        // Read at once, because the later calls are given the same info array.
        r.factor_nnz = info[2];
        r.code = info[0];
        // Codes 0 and 200 let the run go on to the solve. t_bench_direct_rows accepts the same two
        // when it counts failures, so the two tests must agree.
        if (info[0] != 0 && info[0] != 200)
            return;
        bagration__22(m.ad.data(), m.alu.data(), m.lnd.data(), m.lnt.data(), b, x.data(),
                      n, 1.0, 3, info, 2);
        const double t2 = t_bench_now();
        // Peak and times are taken before the residuals and corrections, which therefore do not
        // count in them.
        r.peak_mb = t_bench_peak_mb();
        r.setup_s = t1 - t0;
        r.solve_s = t2 - t1;
        r.total_s = t2 - t0;
        if (info[0] != 0) {
            r.code = info[0];
            return;
        }
        const auto span_of = [&] { return std::span<const double>(x.data(), x.size()); };
        r.residual = t_bench_residual<double>(sys, span_of());
        std::vector<double> d(x.size()), res(x.size());
        // Each correction solves for the current residual b - A x with the factorisation already
        // made and adds the result to x. Only the solve call is repeated; the set-up is not.
        for (int k = 0; k < 3; ++k) {
            ns22_residual(m, b, x.data(), res.data());
            bagration__22(m.ad.data(), m.alu.data(), m.lnd.data(), m.lnt.data(), res.data(),
                          d.data(), n, 1.0, 3, info, 2);
            for (std::size_t i = 0; i < x.size(); ++i)
                x[i] += d[i];
        }
        r.residual3 = t_bench_residual<double>(sys, span_of());
        bagration__22(m.ad.data(), m.alu.data(), m.lnd.data(), m.lnt.data(), b, x.data(),
                      n, 1.0, 3, info, 3);
    });
}

t_bench_result t_bench_run_umfpack()
{
    return t_bench_in_child([&](t_bench_result& r) {
        t_bench_one_thread();
        t_loaded l = load();
        const int n = static_cast<int>(l.a.cols());
        std::vector<double> x(static_cast<std::size_t>(n), 0.0);
        double control[UMFPACK_CONTROL], info[UMFPACK_INFO];
        umfpack_di_defaults(control);
        // Both handles start null, so the free calls at the end do nothing for a step that was
        // never reached.
        void* symbolic = nullptr;
        void* numeric = nullptr;
        t_bench_reset_peak();
        const double t0 = t_bench_now();
        int rc = umfpack_di_symbolic(n, n, l.a.outerIndexPtr(), l.a.innerIndexPtr(),
                                     l.a.valuePtr(), &symbolic, control, info);
        // Each step runs only when the one before it succeeded, so rc keeps the first status that
        // is not UMFPACK_OK. That includes the warning for a singular matrix, after which no solve
        // is tried.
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
            // UMFPACK counts the diagonal in both L and U, so n is taken off to count it once. A
            // tridiagonal matrix of order 3 factorised without fill has 5 + 5 - 3 = 7.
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

t_bench_result t_bench_run_cholmod()
{
    return t_bench_in_child([&](t_bench_result& r) {
        t_bench_one_thread();
        t_loaded l = load();
        const int n = static_cast<int>(l.a.cols());
        cholmod_common c;
        cholmod_start(&c);
        cholmod_sparse m = cholmod_view(l.a);
        // A one-column view of the loaded right-hand side, without a copy; d is the distance
        // between columns, here n.
        cholmod_dense b{};
        b.nrow = b.nzmax = b.d = static_cast<std::size_t>(n);
        b.ncol = 1;
        b.x = l.b.data();
        b.xtype = CHOLMOD_REAL;
        b.dtype = CHOLMOD_DOUBLE;
        t_bench_reset_peak();
        const double t0 = t_bench_now();
        // Default settings: unlike in cholmod_fill, CHOLMOD chooses the ordering and the kind of
        // factor itself.
        cholmod_factor* f = cholmod_analyze(&m, &c);
        // The status is tested too, because cholmod_factorize also returns true for a matrix that
        // is not positive definite and reports that only in c.status.
        const bool ok = f != nullptr && cholmod_factorize(&m, f, &c) != 0 &&
                        c.status == CHOLMOD_OK;
        const double t1 = t_bench_now();
        cholmod_dense* x = ok ? cholmod_solve(CHOLMOD_A, f, &b, &c) : nullptr;
        const double t2 = t_bench_now();
        r.peak_mb = t_bench_peak_mb();
        r.code = -1;
        if (x != nullptr) {
            r.setup_s = t1 - t0;
            r.solve_s = t2 - t1;
            r.total_s = t2 - t0;
            r.factor_nnz = static_cast<long long>(c.lnz);
            // Packs two facts into one number: the ordering, plus an offset when the factor is
            // supernodal. t_bench_direct_rows takes them apart by remainder and comparison, so the
            // offset must be larger than any ordering number.
            r.code = c.method[c.selected].ordering + (f->is_super ? t_bench_cholmod_super : 0);
            // The span points into x, so the residual has to be computed before x is freed.
            r.residual = t_bench_residual<double>(
                l.s, std::span<const double>(static_cast<const double*>(x->x), x->nrow));
            cholmod_free_dense(&x, &c);
        }
        cholmod_free_factor(&f, &c);
        cholmod_finish(&c);
    });
}

namespace {

const char* cholmod_ordering_name(int o)
{
    switch (o) {
    case CHOLMOD_NATURAL: return "natural";
    case CHOLMOD_GIVEN: return "given";
    case CHOLMOD_AMD: return "AMD";
    case CHOLMOD_METIS: return "METIS";
    case CHOLMOD_NESDIS: return "NESDIS";
    case CHOLMOD_COLAMD: return "COLAMD";
    case CHOLMOD_POSTORDERED: return "postordered";
    }
    return "?";
}

// Repeated runs of one row: the median of each time and of the peak, the
// largest load average read after a run.
struct t_row_runs {
    std::vector<t_bench_result> runs;
    double load = 0.0;

    void add(const t_bench_result& r)
    {
        runs.push_back(r);
        load = std::max(load, t_bench_load_average());
    }
    bool ok() const
    {
        // The test for an empty list is needed because all_of is true for no elements; a row
        // without runs counts as failed.
        return !runs.empty() && std::all_of(runs.begin(), runs.end(),
                                            [](const t_bench_result& r) { return r.ok != 0; });
    }
    t_bench_result median() const
    {
        // Fields that are not replaced below, such as code, factor_nnz and the residuals, come
        // from the first run.
        t_bench_result m = runs.front();
        // Takes the median of one field on its own, so set-up and total may come from different
        // runs and need not add up. Of two runs the larger value is taken, of three the middle
        // one. An empty list is not allowed; callers test ok() first.
        auto mid = [this](double t_bench_result::*f) {
            std::vector<double> v;
            for (const t_bench_result& r : runs)
                v.push_back(r.*f);
            std::sort(v.begin(), v.end());
            return v[v.size() / 2];
        };
        m.setup_s = mid(&t_bench_result::setup_s);
        m.total_s = mid(&t_bench_result::total_s);
        m.solve_s = mid(&t_bench_result::solve_s);
        m.peak_mb = mid(&t_bench_result::peak_mb);
        return m;
    }
};

int print_direct_row(const std::string& model, const char* solver, int n, long long nnz,
                     const t_row_runs& rr, const std::string& details)
{
    // One run that did not report back fails the whole row. The return value is what the caller
    // adds to its failure count.
    if (!rr.ok()) {
        std::printf("%-12s %-20s %8d %9lld %8s %9s %9s %8s %5.1f  failed\n", model.c_str(), solver,
                    n, nnz, "-", "-", "-", "-", rr.load);
        return 1;
    }
    const t_bench_result r = rr.median();
    // The residual stays at its initial -1 when no solution was checked, as in the ordering rows,
    // and prints as a dash.
    char res[16] = "-";
    if (r.residual >= 0.0)
        std::snprintf(res, sizeof res, "%.2e", r.residual);
    std::printf("%-12s %-20s %8d %9lld %8.3f %9.3f %9s %8.1f %5.1f  %s\n", model.c_str(), solver, n,
                nnz, r.setup_s, r.total_s, res, r.peak_mb, rr.load, details.c_str());
    std::fflush(stdout);
    return 0;
}

}  // namespace

int t_bench_direct_rows(const std::string& model, int n, long long nnz, int repeats)
{
    // The first entry is the reference of the ratios printed later, and the index k links kinds,
    // ord and o.
    const t_bench_ordering kinds[3] = {t_bench_ordering::split_gen20, t_bench_ordering::metis,
                                       t_bench_ordering::amd};
    t_row_runs ord[3], chol, umf, bag;
    // One run of each solver per repetition, instead of all runs of one solver together, so that a
    // slow change in the machine's load falls on all of them alike.
    for (int rep = 0; rep < repeats; ++rep) {
        for (int k = 0; k < 3; ++k)
            if (t_bench_ordering_available(kinds[k]))
                ord[k].add(t_bench_run_ordering(kinds[k]));
        chol.add(t_bench_run_cholmod());
        umf.add(t_bench_run_umfpack());
        bag.add(t_bench_run_bagration());
    }
    char runs[48] = "one run each";
    if (repeats > 1)
        std::snprintf(runs, sizeof runs, "median of %d runs each (interleaved)", repeats);
    std::printf("%-12s direct solver rows: %s, load = largest 1-minute load average after a "
                "run; BLAS %s, every library on one thread\n",
                model.c_str(), runs, t_bench_blas_library());
    std::printf("%-12s %-20s %8s %9s %8s %9s %9s %8s %5s  %s\n", "model", "solver", "unknowns",
                "nnz", "setup_s", "total_s", "true_res", "peak_MB", "load", "details");
    int failed = 0;
    t_bench_result o[3];
    for (int k = 0; k < 3; ++k) {
        char name[48];
        std::snprintf(name, sizeof name, "order %s", t_bench_ordering_name(kinds[k]));
        if (!t_bench_ordering_available(kinds[k])) {
            std::printf("%-12s %-20s METIS not built in (libmetis-dev absent): no row\n",
                        model.c_str(), name);
            continue;
        }
        // A default result has ok 0, which keeps a failed ordering out of the ratios below.
        o[k] = ord[k].ok() ? ord[k].median() : t_bench_result{};
        failed += print_direct_row(model, name, n, nnz, ord[k],
                                   "nnz(L)=" + std::to_string(o[k].factor_nnz));
    }
    // Values below 1 favour split_gen20: a fill of 1.2 million against 1.0 million prints x1.20.
    // The guards keep zero and the -1 of an uncounted fill out of the divisors.
    for (int k = 1; k < 3; ++k)
        if (o[0].ok && o[k].ok && o[k].factor_nnz > 0 && o[k].setup_s > 0.0)
            std::printf("%-12s split_gen20 / %s: fill x%.2f, ordering time x%.2f\n",
                        model.c_str(), k == 1 ? "METIS" : "AMD",
                        static_cast<double>(o[0].factor_nnz) / o[k].factor_nnz,
                        o[0].setup_s / o[k].setup_s);

    // The buffer is shared by the three solver rows. Text left from an earlier solver can't show
    // up in a failed row, as print_direct_row drops the details there.
    char buf[200] = "";
    const t_bench_result c = chol.ok() ? chol.median() : t_bench_result{};
    if (c.ok)
        std::snprintf(buf, sizeof buf, "%s, %s nnz(L)=%lld solve_s=%.3e",
                      cholmod_ordering_name(c.code % t_bench_cholmod_super),
                      c.code >= t_bench_cholmod_super ? "supernodal" : "simplicial",
                      c.factor_nnz, c.solve_s);
    failed += print_direct_row(model, "CHOLMOD", n, nnz, chol, buf);
    const t_bench_result u = umf.ok() ? umf.median() : t_bench_result{};
    if (u.ok)
        std::snprintf(buf, sizeof buf, "status %d nnz(L+U)=%lld solve_s=%.3e", u.code,
                      u.factor_nnz, u.solve_s);
    failed += print_direct_row(model, "UMFPACK", n, nnz, umf, buf);
    const t_bench_result d = bag.ok() ? bag.median() : t_bench_result{};
    if (d.ok) {
        char res3[16] = "-";
        if (d.residual3 >= 0.0)
            std::snprintf(res3, sizeof res3, "%.2e", d.residual3);
        std::snprintf(buf, sizeof buf, "info(1)=%d info(3)=%lld solve_s=%.3e res+3corr=%s",
                      d.code, d.factor_nnz, d.solve_s, res3);
        // Counts a child that reported back with a failure code. print_direct_row adds one only
        // for a child that did not report, so no row is counted twice.
        if (d.code != 0 && d.code != 200)
            ++failed;
    }
    failed += print_direct_row(model, "bagration__22", n, nnz, bag, buf);
    // Both solvers must have reported, and every UMFPACK divisor must be positive. The CHOLMOD
    // ratio is optional and prints as 0.00 when there is no time to divide by.
    if (d.ok && u.ok && u.factor_nnz > 0 && u.setup_s > 0.0 && u.solve_s > 0.0 && u.peak_mb > 0.0)
        std::printf("%-12s bagration__22 / UMFPACK: info(3) x%.2f, set-up x%.2f, solve x%.2f, "
                    "peak x%.2f; set-up / CHOLMOD x%.2f\n",
                    model.c_str(), static_cast<double>(d.factor_nnz) / u.factor_nnz,
                    d.setup_s / u.setup_s, d.solve_s / u.solve_s, d.peak_mb / u.peak_mb,
                    c.ok && c.setup_s > 0.0 ? d.setup_s / c.setup_s : 0.0);
    return failed;
}
