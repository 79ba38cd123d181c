// inpsplit's readers of the analysis-independent text inputs. Each takes the
// control record by value, the text open for reading, the struct file open
// for binary writing and the log; every error ends the run, and the records
// written so far stay in the struct file.
#pragma once

#include <cstdio>

#include "cntl.hpp"

// "t-prop-data.txt" -> the property records of the kind: isw_analysis 0
// "sc-prop-struct.tmp" (sc_prop), 1 "at-prop-struct.tmp" (at_prop), 2
// "as-prop-struct.tmp" (as_prop). Every block has the harmonic form (6
// integers, 4 doubles, three vector lines with phase) whatever the kind.
// Uses maxprp, isw_dim, isproptv, eps_zero and rad.
void dt_rd_prop_data(cntl c, int isw_analysis, FILE* in, FILE* out, FILE* log);

// The struct files of kind isw_analysis (0, 1, 2): "sc-prop-struct.tmp" and
// so on, and "sc-fixc-data.tmp" and so on.
const char* dt_prop_file_name(int isw_analysis);
const char* dt_fixc_file_name(int isw_analysis);

// "t-fixc-data.txt" -> the fixed-condition file of the kind ("sc-", "at-",
// "as-fixc-data.tmp"). Edge lines of 7 values (at most maxedg, at least 1,
// end line included; the scalar kind checks them and writes none), then node
// lines of 5 values (at most maxnog). Uses maxnog, maxedg and rad.
void dt_rd_fixc_data(cntl c, int isw_analysis, FILE* in, FILE* out, FILE* log);

// "g-belm-data.txt" -> "g-belms-struct.tmp" (g_belms records). Types 102 and
// 103 in a 2-D model, 203, 204, 206 and 208 in a 3-D one; at most maxbelm
// headers, the end header included. Uses maxbelm, maxnog and isw_dim.
void g_rd_belm_data(cntl c, FILE* in, FILE* out, FILE* log);

// "g-celm-data.txt" -> "g-celms-struct.tmp" (t_felms records). Type 204 in a
// 2-D model, 308 in a 3-D one; at most maxcelm headers, the end header
// included. Uses maxcelm, maxnog, maxprp and isw_dim.
void g_rd_celm_data(cntl c, FILE* in, FILE* out, FILE* log);
