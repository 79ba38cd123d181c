// The library solver wrapper of choice 3 option 0 (potsolv): the global
// system read from the index, matrix and vector files, converted to full
// rows (both triangles, each row's columns ascending) and handed to ORXAMGD
// of orxamgd; the code is logged and judged as the half-row wrappers judge
// theirs (mtsolv_result.hpp), and the solution written in the solution-file
// layout unless the library failed.
//
// Streams (opened and closed by the caller): "t-matrix-index.tmp",
// "t-femr-matrix.tmp", "t-femr-vector.tmp" (read), "t-femr-solution.tmp"
// (written: int32 ndim, ndim doubles). Every read error ends the run
// before the library is called. The program that links orxamgd registers
// this step for the choice (t_set_library_amg_solver).
#pragma once

#include <cstdio>

#include "cntl.hpp"

void t_real_mtsolv_amg(cntl c, FILE* fp_index, FILE* fp_matrix, FILE* fp_vector,
                       FILE* fp_solution, FILE* log);
