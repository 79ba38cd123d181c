// The text-conversion steps of the property and fixed-condition inputs of the
// three analyses. Each takes the control record by value, the text input open
// for reading, the struct file open for binary writing and the log; every
// error ends the run, and the records written so far stay in the struct file.
#pragma once

#include <cstdio>

#include "cntl.hpp"

// "as-prop-data.txt" -> "as-prop-struct.tmp" (as_prop records).
// Uses maxprp, isw_dim, isproptv, eps_zero and rad.
void as_rd_prop_data(cntl c, FILE* in, FILE* out, FILE* log);
// "as-fixc-data.txt" -> "as-fixc-data.tmp" (complex edge and node lists).
// Uses maxnog, maxedg and rad.
void as_rd_fixc_data(cntl c, FILE* in, FILE* out, FILE* log);

// "at-prop-data.txt" -> "at-prop-struct.tmp" (at_prop records).
// Uses maxprp, isw_dim, isproptv and eps_zero.
void at_rd_prop_data(cntl c, FILE* in, FILE* out, FILE* log);
// "at-fixc-data.txt" -> "at-fixc-data.tmp" (real edge and node lists).
// Uses maxnog and maxedg.
void at_rd_fixc_data(cntl c, FILE* in, FILE* out, FILE* log);

// "sc-prop-data.txt" -> "sc-prop-struct.tmp" (sc_prop records).
// Uses maxprp, isproptv and eps_zero.
void sc_rd_prop_data(cntl c, FILE* in, FILE* out, FILE* log);
// "sc-fixc-data.txt" -> "sc-fixc-data.tmp" (real node list).
// Uses maxnog.
void sc_rd_fixc_data(cntl c, FILE* in, FILE* out, FILE* log);

// A text-conversion step as a main function runs it.
using t_text_step = void (*)(cntl, FILE*, FILE*, FILE*);

// Logs "    === func. <name> ===", opens `text` ("r") and `tmp` ("wb") in this
// order (either failing ends the run with the open error), runs the step and
// closes both files.
void t_run_text_step(const cntl& c, const char* name, t_text_step step,
                     const char* text, const char* tmp, FILE* log);
