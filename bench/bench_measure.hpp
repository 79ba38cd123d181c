// Shared part of the baseline runs: the full symmetric Eigen matrix from
// the upper triangle, and the measured compute()/solve() of one solver.
#pragma once

#include <Eigen/SparseCore>
#include <span>
#include <vector>

#include "bench_child.hpp"
#include "bench_system.hpp"

template <class V>
using t_bench_sparse = Eigen::SparseMatrix<V, Eigen::ColMajor, int>;
template <class V>
using t_bench_dense = Eigen::Matrix<V, Eigen::Dynamic, 1>;

// The full symmetric matrix from the upper triangle.
template <class V>
t_bench_sparse<V> t_bench_full_matrix(const t_bench_system<V>& s)
{
    std::vector<Eigen::Triplet<V, int>> t;
    t.reserve(static_cast<std::size_t>(2 * s.idx.nnz()));
    for (std::int32_t i = 0; i < s.idx.ndim; ++i) {
        for (std::int64_t e = s.idx.row_start[i]; e < s.idx.row_start[i + 1]; ++e) {
            const int c = s.idx.col[e];
            t.emplace_back(i, c, s.val[e]);
            if (c != i)
                t.emplace_back(c, i, s.val[e]);
        }
    }
    t_bench_sparse<V> a(s.idx.ndim, s.idx.ndim);
    a.setFromTriplets(t.begin(), t.end());
    a.makeCompressed();
    return a;
}

// Set-up by compute(), then solve() on the folder's system (file reading
// and matrix building excluded from time and peak); the iteration count
// when the solver has one.
template <class V, class Solver>
void t_bench_measure(Solver& solver, t_bench_result& r)
{
    t_bench_system<V> s = t_bench_rd_system<V>();
    const t_bench_sparse<V> a = t_bench_full_matrix(s);
    const t_bench_dense<V> b = Eigen::Map<const t_bench_dense<V>>(s.b.data(), s.idx.ndim);
    t_bench_reset_peak();
    const double t0 = t_bench_now();
    solver.compute(a);
    const double t1 = t_bench_now();
    const t_bench_dense<V> x = solver.solve(b);
    const double t2 = t_bench_now();
    r.peak_mb = t_bench_peak_mb();
    r.setup_s = t1 - t0;
    r.total_s = t2 - t0;
    if constexpr (requires { solver.iterations(); })
        r.iters = static_cast<int>(solver.iterations());
    if (solver.info() != Eigen::Success && r.iters < 0)
        return;
    r.residual = t_bench_residual<V>(
        s, std::span<const V>(x.data(), static_cast<std::size_t>(x.size())));
}

template <class Solver>
void t_bench_iterative(Solver& solver, double eps, int itmax)
{
    solver.setTolerance(eps);
    solver.setMaxIterations(itmax);
}

// The runs of each library, one translation unit each (they compile slowly).
void t_bench_eigen_cg(bool incomplete_cholesky, double eps, int itmax, t_bench_result& r);
void t_bench_cholmod(t_bench_result& r);
void t_bench_eigen_bicgstab(double eps, int itmax, t_bench_result& r);
void t_bench_eigen_sparselu(t_bench_result& r);
