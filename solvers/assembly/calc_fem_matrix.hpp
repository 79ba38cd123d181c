// The assembly steps of the three analyses: element loop, boundary
// elements, fixed and dependent nodes, and the global system files.
#pragma once

#include <cstdio>

#include "cntl.hpp"

// Harmonic analysis. Optional files are nullptr when their switch is off:
// propsg (iswpropsg), propep (iswpropep), h0vect (iswh0vect), belm (iswbelm).
void eas_calc_fem_matrix(cntl c, FILE* node, FILE* felm, FILE* propsg, FILE* propep,
                         FILE* h0vect, FILE* belm, FILE* index, FILE* matrix, FILE* vector,
                         FILE* vole, int nvolte, FILE* log);

// Transient analysis, one backward-Euler step; npresl only when iswtrans is 1.
void eat_calc_fem_matrix(cntl c, FILE* node, FILE* felm, FILE* propsg, FILE* h0vect,
                         FILE* belm, FILE* npresl, FILE* index, FILE* matrix, FILE* vector,
                         FILE* vole, int nvolte, FILE* log);

// Scalar analysis; propsc (iswpropsg), h0vect, belm, npresl (iswtrans).
void esc_calc_fem_matrix(cntl c, FILE* node, FILE* felm, FILE* propsc, FILE* h0vect,
                         FILE* belm, FILE* npresl, FILE* index, FILE* matrix, FILE* vector,
                         FILE* vole, FILE* log);
