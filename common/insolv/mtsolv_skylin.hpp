// Out-of-core skyline solver of the symmetric global system: root-free
// factorisation A = U^T D U in profile storage, kept block by block in the
// work files named by "t-skylin.txt". The complex twins factor complex
// symmetric matrices with plain products (no conjugation).
//
// Decomposition (skylin1): reads fp_index and fp_matrix and "t-skylin.txt",
// writes the work files; fp_vector and fp_solution are not used.
// Substitution (skylin2): reads fp_vector, "t-skylin.txt" and the work files,
// writes the solution to fp_solution; fp_index and fp_matrix are not used.
// One decomposition serves any number of substitutions. The four streams are
// opened and closed by the caller; every error ends the run.
//
// check_maxndim false leaves out the test of ndim against `maxndim` (the
// console build of the harmonic solver).
#pragma once

#include <cstdio>

#include "cntl.hpp"

void t_real_mtsolv_skylin1(cntl c, FILE* fp_index, FILE* fp_matrix, FILE* fp_vector,
                           FILE* fp_solution, FILE* log);
void t_cmplx_mtsolv_skylin1(cntl c, FILE* fp_index, FILE* fp_matrix, FILE* fp_vector,
                            FILE* fp_solution, FILE* log, bool check_maxndim = true);
void t_real_mtsolv_skylin2(cntl c, FILE* fp_index, FILE* fp_matrix, FILE* fp_vector,
                           FILE* fp_solution, FILE* log);
void t_cmplx_mtsolv_skylin2(cntl c, FILE* fp_index, FILE* fp_matrix, FILE* fp_vector,
                            FILE* fp_solution, FILE* log, bool check_maxndim = true);
