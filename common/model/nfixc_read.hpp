// Conversion of the nodal fixed conditions "n-fixc-data.txt" and the per-node
// local systems "n-nclcs-data.txt" into "n-fixc-data.tmp".
#pragma once

#include <cstdio>

#include "cntl.hpp"

// Reads the component lines (node, component, amplitude, phase in degrees,
// independent node and component, coefficient; at most 3 maxnog - 1) and the
// node system lines (node, system; at most maxnog - 1) and writes both lists.
// Uses c.maxnog, c.maxprp and c.rad.
//   fixc_txt:  input, "n-fixc-data.txt" open for reading
//   nclcs_txt: input, "n-nclcs-data.txt" open for reading
//   fixc_tmp:  output, "n-fixc-data.tmp" open for binary writing
void n_rd_fixc_data(cntl c, FILE* fixc_txt, FILE* nclcs_txt, FILE* fixc_tmp, FILE* log);
