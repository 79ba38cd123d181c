// Conversion of the local coordinate systems "t-lcs-data.txt" into
// "t-lcs-struct.tmp".
#pragma once

#include <cstdio>

#include "cntl.hpp"

// Reads the system definitions (number, kind, unit code; origin, b-point,
// c-point) and writes one t_lcs record per system and the zero end record.
// Uses c.maxprp (at most maxprp - 1 systems) and c.eps_zero (degenerate
// axes).
//   lcs_txt:    input, "t-lcs-data.txt" open for reading
//   lcs_struct: output, "t-lcs-struct.tmp" open for binary writing
void t_rd_lcs_data(cntl c, FILE* lcs_txt, FILE* lcs_struct, FILE* log);
