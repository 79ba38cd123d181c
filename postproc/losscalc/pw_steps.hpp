// The steps of losscalc. Each logs its "in func." line, reads and writes the
// files its caller opened, and ends the run through the fatal path on an
// error (the log then holds the error lines).
#pragma once

#include <cstdio>
#include <set>

#include "cntl.hpp"
#include "pw_cntl.hpp"

// Reads "pw-cntl-data.txt" (open for reading) into pc; the tolerance is
// 1e-60 unless line 3 sets it, omega and phase are turned into rad/s and rad.
// A negative time step or frequency is refused at its line; a tolerance or
// phase given where its switch leaves it unused is a note on standard
// error. on_switches (when given) gets pc once line 1 (kind, mode and the
// switches) is read, before the rest.
void pw_rd_cntl_data(pw_cntl& pc, FILE* in, FILE* log,
                     void (*on_switches)(const pw_cntl&) = nullptr);

// "pw-propev-data.txt" (in) to "pw-propev-struct.tmp" (out, binary): one
// record per property entry and the all-zero end record. lcs (when given):
// the numbers of the local systems "t-lcs-data.txt" defines; an entry's
// system other than 0 must be one of them.
void pw_rd_propev_data(pw_cntl pc, FILE* in, FILE* out, FILE* log,
                       const std::set<int>* lcs = nullptr);

// The system numbers of "t-lcs-struct.tmp" (its end record not included).
std::set<int> pw_lcs_numbers(FILE* log);

// The files of the power step, opened by the driver.
struct pw_power_files {
    FILE* lcs;        // "t-lcs-struct.tmp"
    FILE* propev;     // "pw-propev-struct.tmp"
    FILE* felm;       // the kind's element file
    FILE* eresl;      // the kind's result file
    FILE* epresl;     // the previous-step file, only when isw_prev is 1
    FILE* e0vect;     // "pw-e0vect-struct.tmp", only when isw_e0vect is 1
    FILE* cntr;       // "t-felm-cntr.tmp"
    FILE* resl_txt;   // "pw-felm-resl.txt", written
    FILE* eresl_out;  // "pw-eresl-struct.tmp", written
};

// The power densities em, pm, pe, pj, p0 of every element: one table line
// and one pw_eresl record per element, then the all-zero end record.
// c: maxprp and the zero tolerance for the local-system readers.
void pw_calc_felm_power(cntl c, pw_cntl pc, const pw_power_files& f, FILE* log);

// "pw-setsum-data.txt" (in) to "pw-setsum-data.tmp" (out, binary int32): the
// selected element numbers ascending, 0, the property numbers ascending, 0.
void pw_rd_setsum_data(pw_cntl pc, FILE* in, FILE* out, FILE* log);

// The files of the totals step, opened by the driver for binary reading.
struct pw_sum_files {
    FILE* felm;       // the kind's element file
    FILE* vole;       // "t-felm-vole.tmp"
    FILE* cntr;       // "t-felm-cntr.tmp"
    FILE* setsum;     // "pw-setsum-data.tmp"
    FILE* eresl;      // "pw-eresl-struct.tmp"
};

// The five totals over the selected elements and properties, each density
// times the element volume (axisymmetric: times 2 pi r), logged as the
// "+++ total powers +++" block.
void pw_set_sum_power(pw_cntl pc, const pw_sum_files& f, FILE* log);
