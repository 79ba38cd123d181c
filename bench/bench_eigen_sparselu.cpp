/*
 * Factorises and solves the folder's complex system directly with Eigen's SparseLU under COLAMD
 * ordering.
 */
#include <Eigen/SparseLU>
#include <complex>

#include "bench_measure.hpp"

void t_bench_eigen_sparselu(t_bench_result& r)
{
    using cplx = std::complex<double>;
    Eigen::SparseLU<t_bench_sparse<cplx>, Eigen::COLAMDOrdering<int>> s;
    t_bench_measure<cplx>(s, r);
}
