// What inpsplit reads from the master control file "t-cntl-data.txt": the
// control record and the three values of inpsplit's own.
#pragma once

#include <cstdio>

#include "cntl.hpp"

struct dt_cntl {
    cntl c;                 // omega holds the frequency in hertz, unconverted
    int isw_nodal = 0;      // 1: nodal variant of a 3-D eddy-current analysis
    int isw_zero = 0;       // zero-tolerance switch of line 9, as read
    double val_zero = 0.0;  // zero tolerance of line 9, as read
};

// Reads the twelve lines of "t-cntl-data.txt" with their value counts and
// bounds, then sets eps_zero (the tolerance when its switch is 1, else
// 1e-60) and iswtrans (1 when delta_t exceeds eps_zero).
//   in: input, "t-cntl-data.txt" open for reading
// A wrong count or a value out of bounds ends the run through the parameter
// reader; a third value outside 0..4 on line 1 of a 3-D eddy-current
// analysis ends it with "  Error. isw_kelo is illegal.", and time steps of
// a scalar or transient run (nsteps above 0) with delta_t 0 end it at line
// 11 with "      Error. time step(cntl.delta_t) is zero.".
dt_cntl dt_rd_cntl_data(FILE* in, FILE* log);
