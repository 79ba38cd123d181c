// The library solver wrappers of choice 3 option 1: the global system read
// from the index, matrix and vector files, handed to DCGSOLV (dcgsolv) or
// ZCGSOLV (zcgsolv) in the strict-upper-triangle row storage, and the
// library's solution written in the solution-file layout. The library's
// code, residual and steps are logged; an error of the library ends the run
// before a solution is written, an unconverged solve writes it after a
// "Warning." line (mtsolv_result.hpp).
//
// Streams (opened and closed by the caller): "t-matrix-index.tmp", the
// matrix and vector files (read), the solution file (written: int32 ndim,
// ndim values). Every read error ends the run after its log lines.
#pragma once

#include <cstdio>

#include "cntl.hpp"

// potsolv: DCGSOLV on "t-femr-..." (in its own file: only potsolv links
// dcgsolv).
void t_real_mtsolv_cgsolv(cntl c, FILE* fp_index, FILE* fp_matrix, FILE* fp_vector,
                          FILE* fp_solution, FILE* log);
// harmsolv (console build): ZCGSOLV on "t-femc-...".
void t_cmplx_mtsolv_cgsolv(cntl c, FILE* fp_index, FILE* fp_matrix, FILE* fp_vector,
                           FILE* fp_solution, FILE* log);
