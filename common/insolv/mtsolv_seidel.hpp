// Gauss-Seidel sweeps with relaxation (factor `acc_solv`) on the diagonally
// scaled real system, converged by the relative change of the newest sweep
// over the two unknown groups split at the index trailer ndim1.
//
// Streams as for t_real_mtsolv_iccg: fp_index, fp_matrix, fp_vector (read),
// fp_solution (written). Every error ends the run after its log lines.
#pragma once

#include <cstdio>

#include "cntl.hpp"

void t_real_mtsolv_seidel(cntl c, FILE* fp_index, FILE* fp_matrix, FILE* fp_vector,
                          FILE* fp_solution, FILE* log);
