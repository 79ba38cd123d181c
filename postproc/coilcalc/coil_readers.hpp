// The result readers of coilcalc, one per analysis kind and result set.
// Each writes its own log ("<name>.log"), reads the node list, the element
// file, the node results (counted only), the element results, the centres
// and the volumes into t, and closes its files; an error is logged there and
// ends the run.
#pragma once

#include "coil_tables.hpp"

// First result set: element types, j0 into jc, B, H, E, jc += je.
void lineddyc(coil_tables& t);   // time-harmonic, "as-" files
void linstatc(coil_tables& t);   // static, "sc-" files: B and H only
void lintranc(coil_tables& t);   // transient, "at-" files

// Second (non-linear) result set into b2, h2 (and their imaginary parts);
// the result types are not checked against the element file.
void noneddyc(coil_tables& t);
void nonstatc(coil_tables& t);
void nontranc(coil_tables& t);
