// Conversion of the element text input "t-felm-data.txt" into
// "t-felms-struct.tmp".
#pragma once

#include <cstdio>

#include "cntl.hpp"
#include "model/felm_types.hpp"

// Reads per element a header (number, type, property number) and its node
// lines and writes one t_felms record per element and the zero end record.
// Types are checked against c.isw_dim within `set`; node numbers lie in
// 1..maxnog, property numbers in 0..maxprp; at most maxfelm - 1 elements.
//   felm_txt:     input, "t-felm-data.txt" open for reading
//   felms_struct: output, "t-felms-struct.tmp" open for binary writing
void t_rd_felm_data(cntl c, FILE* felm_txt, FILE* felms_struct, FILE* log,
                    t_felm_type_set set);
