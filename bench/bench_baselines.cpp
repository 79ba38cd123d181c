/*
 * Names the reference solvers, tells which of them take complex systems, and runs one of them in a
 * child process. The switch only picks the measuring routine; that routine fills the result, which
 * the child runner passes back.
 */
#include "bench_baselines.hpp"

#include <Eigen/Core>

#include "bench_measure.hpp"

const char* t_bench_baseline_name(t_bench_baseline b)
{
    switch (b) {
    case t_bench_baseline::eigen_cg_ic: return "Eigen CG+IC";
    case t_bench_baseline::eigen_cg_diag: return "Eigen CG+diag";
    case t_bench_baseline::cholmod: return "CHOLMOD";
    case t_bench_baseline::eigen_bicgstab_ilut: return "Eigen BiCGSTAB+ILUT";
    case t_bench_baseline::eigen_sparselu: return "Eigen SparseLU";
    }
    return "?";
}

bool t_bench_baseline_complex(t_bench_baseline b)
{
    return b == t_bench_baseline::eigen_bicgstab_ilut || b == t_bench_baseline::eigen_sparselu;
}

t_bench_result t_bench_run_baseline(t_bench_baseline b, double eps, int itmax)
{
    return t_bench_in_child([&](t_bench_result& r) {
        // Eigen's thread count is a process-wide setting, so it is made inside the child and ends
        // with it, leaving the parent as it was.
        Eigen::setNbThreads(1);
        switch (b) {
        case t_bench_baseline::eigen_cg_ic: t_bench_eigen_cg(true, eps, itmax, r); break;
        case t_bench_baseline::eigen_cg_diag: t_bench_eigen_cg(false, eps, itmax, r); break;
        case t_bench_baseline::cholmod: t_bench_cholmod(r); break;
        case t_bench_baseline::eigen_bicgstab_ilut: t_bench_eigen_bicgstab(eps, itmax, r); break;
        case t_bench_baseline::eigen_sparselu: t_bench_eigen_sparselu(r); break;
        }
    });
}
