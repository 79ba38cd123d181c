// Hysteresis tables and the field history of each hysteresis element.
//
// "hs-tableh-switch.tmp" (little-endian, no padding), per table: int32 not,
//   int32 iswh; when iswh is 1: int32 lnoi, 3 x int32 iswhys. Ends with 0.
// "hs-tableh-func.tmp", per hysteresis table: int32 not; per direction (3):
//   int32 ndiv_min, double delth_min, int32 notd, notd x (H, B, slope, z).
//   Ends with int32 0.
// "hs-fehys-switch.tmp", per element: int32 noe, nop, not, iswh; when iswh
//   is 1: int32 lnoi, 3 x int32 iswhys. Ends with int32 0.
// "hs-record-data.tmp" / ".org", per hysteresis element: int32 noe; per
//   direction k with iswhys 1: int32 k, int32 nstep, nstep doubles. No end.
// "hs-fehys-hresl.tmp", per hysteresis element: int32 noe, 3 doubles H.
// "bh-tableh-data.tmp", per hysteresis element: int32 noe, int32 3, then 3
//   blocks of int32 notd and notd x (H, B, dB/dH). No end.
// Every error logs its lines and ends the run.
#pragma once

#include <cstdio>

#include "cntl.hpp"

// "hs-tableh-data.txt" (txt) to "bh-table-data.txt" (bh, the plain tables
// for the nonlinear solver), the switch and the func file. Limits maxprp,
// maxtdat.
void hs_rd_tableh_data(cntl c, FILE* txt, FILE* bh, FILE* sw, FILE* func, FILE* log);

// Per element of "t-felms-struct.tmp" its table and switches. Limits
// maxfelm, maxprp, the dimension code.
void hs_set_fehys_switch(cntl c, FILE* felms, FILE* prop, FILE* sw, FILE* fehys, FILE* log);

// The step's branch tables: the table curves without a history (org
// nullptr), else the branch of each direction's history.
void hs_set_tableh_data(cntl c, FILE* fehys, FILE* func, FILE* org, FILE* tableh, FILE* log);

// The renewed history: the old one (org, or nullptr) with the step's field
// appended where it moved by more than eps_zero.
void hs_renew_record_data(cntl c, FILE* org, FILE* hresl, FILE* fehys, FILE* rec, FILE* log);
