// Established libraries on the same assembled system (read back from the
// folder's files) at the same relative tolerance: Eigen's preconditioned CG
// (incomplete Cholesky, diagonal) and SuiteSparse CHOLMOD for real systems,
// Eigen's BiCGSTAB with IncompleteLUT and SparseLU for complex ones.
#pragma once

#include "bench_child.hpp"

enum class t_bench_baseline { eigen_cg_ic, eigen_cg_diag, cholmod, eigen_bicgstab_ilut, eigen_sparselu };

const char* t_bench_baseline_name(t_bench_baseline b);
bool t_bench_baseline_complex(t_bench_baseline b);

// Runs one baseline in a child; setup_s is the factorisation or
// preconditioner set-up, total_s set-up plus solve (file reading excluded).
t_bench_result t_bench_run_baseline(t_bench_baseline b, double eps, int itmax);
