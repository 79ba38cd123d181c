// The assembly steps of the three analyses: element loop, boundary
// elements, fixed and dependent nodes, and the global system files.
#pragma once

#include <cstdio>

#include "cntl.hpp"

// The files of the circuit coupling, open only when nvolte is above 0 (all
// nullptr otherwise): "t-volt-data1.tmp", "t-volt-data2.tmp",
// "t-lcs-struct.tmp", "t-felm-cntr.tmp" for reading and the femdv file
// ("t-voltc-femdv.tmp" or "t-voltr-femdv.tmp") for writing. The unit-source
// vectors are written to their numbered files by the step itself.
struct t_volt_asm_files {
    FILE* data1 = nullptr;
    FILE* data2 = nullptr;
    FILE* lcs = nullptr;
    FILE* cntr = nullptr;
    FILE* femdv = nullptr;
};

// Harmonic analysis. Optional files are nullptr when their switch is off:
// propsg (iswpropsg), propep (iswpropep), h0vect (iswh0vect), belm (iswbelm).
// nvolte: the number of unit sources, 0 without a coupled circuit.
void eas_calc_fem_matrix(cntl c, FILE* node, FILE* felm, FILE* propsg, FILE* propep,
                         FILE* h0vect, FILE* belm, FILE* index, FILE* matrix, FILE* vector,
                         FILE* vole, FILE* data1, FILE* data2, FILE* lcs, FILE* cntr,
                         FILE* femdv, int nvolte, FILE* log);

// Transient analysis, one backward-Euler step; npresl only when iswtrans is 1.
void eat_calc_fem_matrix(cntl c, FILE* node, FILE* felm, FILE* propsg, FILE* h0vect,
                         FILE* belm, FILE* npresl, FILE* index, FILE* matrix, FILE* vector,
                         FILE* vole, FILE* data1, FILE* data2, FILE* lcs, FILE* cntr,
                         FILE* femdv, int nvolte, FILE* log);

// Scalar analysis; propsc (iswpropsg), h0vect, belm, npresl (iswtrans).
void esc_calc_fem_matrix(cntl c, FILE* node, FILE* felm, FILE* propsc, FILE* h0vect,
                         FILE* belm, FILE* npresl, FILE* index, FILE* matrix, FILE* vector,
                         FILE* vole, FILE* log);
