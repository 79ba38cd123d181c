// Conjugate-gradient solvers of the global system on the diagonally scaled
// matrix, with the preconditioner chosen by `iopt_solv`: 0 CG
// ((I + U^T)(I + U)), 1 ICCG (incomplete LDL^T with diagonal `acc_solv`),
// 2 SCG (none). The complex twin is the conjugate-orthogonal form for complex
// symmetric matrices (bilinear inner products).
//
// Streams, opened and closed by the caller: fp_index "t-matrix-index.tmp"
// (read), fp_matrix and fp_vector the matrix and right-hand side (read),
// fp_solution the solution (written: int32 ndim, ndim values). Every error
// ends the run after its log lines.
#pragma once

#include <cstdio>

#include "cntl.hpp"

void t_real_mtsolv_iccg(cntl c, FILE* fp_index, FILE* fp_matrix, FILE* fp_vector,
                        FILE* fp_solution, FILE* log);
void t_cmplx_mtsolv_iccg(cntl c, FILE* fp_index, FILE* fp_matrix, FILE* fp_vector,
                         FILE* fp_solution, FILE* log);
