// The assembly steps of the roads with the files each opens.
#pragma once

#include <cstdio>

#include "cntl.hpp"

// eas_calc_fem_matrix on the harmonic files.
void t_road_calc_fem_matrix_as(const cntl& c, int nvolte, FILE* log);

// The transient previous-step check ("at-npresl-struct.tmp" missing clears
// iswtrans in c), then eat_calc_fem_matrix.
void t_road_check_npresl_at(cntl& c, FILE* log);
void t_road_calc_fem_matrix_at(const cntl& c, int nvolte, FILE* log);

// esc_calc_fem_matrix; a missing "sc-npresl-struct.tmp" clears iswtrans in c.
void t_road_calc_fem_matrix_sc(cntl& c, FILE* log);
