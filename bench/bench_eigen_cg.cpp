/*
 * Times Eigen's conjugate gradient on the folder's real system, preconditioned by incomplete
 * Cholesky or by the diagonal alone.
 */
#include <Eigen/IterativeLinearSolvers>

#include "bench_measure.hpp"

void t_bench_eigen_cg(bool incomplete_cholesky, double eps, int itmax, t_bench_result& r)
{
    if (incomplete_cholesky) {
        // Lower | Upper lets the product use both triangles, which the full matrix supplies.
        Eigen::ConjugateGradient<t_bench_sparse<double>, Eigen::Lower | Eigen::Upper,
                                 Eigen::IncompleteCholesky<double>> s;
        t_bench_iterative(s, eps, itmax);
        t_bench_measure<double>(s, r);
    } else {
        Eigen::ConjugateGradient<t_bench_sparse<double>, Eigen::Lower | Eigen::Upper,
                                 Eigen::DiagonalPreconditioner<double>> s;
        t_bench_iterative(s, eps, itmax);
        t_bench_measure<double>(s, r);
    }
}
