// The input splitter's main sequence and the helpers of its file handling.
#pragma once

#include <cstdio>

#include "dt_cntl.hpp"

// One run of inpsplit in the current folder: the log "inpsplit.log", the
// master control file, the control files and the conversions. Returns 0; an
// error ends the process through the fatal path.
int inpsplit_run();

// The struct-file conversions switched on in line 4 of "t-cntl-data.txt", in
// their order; each removes its output file(s) first.
void dt_run_conversions(const dt_cntl& d, FILE* log);
