/*
 * Times Eigen's BiCGSTAB with an incomplete LU preconditioner on the folder's complex system,
 * stopping limits set first.
 */
#include <Eigen/IterativeLinearSolvers>
#include <complex>

#include "bench_measure.hpp"

void t_bench_eigen_bicgstab(double eps, int itmax, t_bench_result& r)
{
    using cplx = std::complex<double>;
    Eigen::BiCGSTAB<t_bench_sparse<cplx>, Eigen::IncompleteLUT<cplx>> s;
    t_bench_iterative(s, eps, itmax);
    t_bench_measure<cplx>(s, r);
}
