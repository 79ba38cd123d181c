// Element, result and previous-step records of the four analysis kinds read
// into one working form, for the power and totals steps.
#pragma once

#include <complex>
#include <cstdio>

#include "pw_cntl.hpp"

using pw_cplx = std::complex<double>;

// What the steps take from an element record.
struct pw_felm_in {
    int noe = 0;
    int itype = 0;
    int nop = 0;
    pw_cplx j0[3] = {};    // kind 1 real, kind 2 complex; 0 otherwise
};

// What the power step takes from a result record; the vectors a kind does
// not have stay zero (kind 3 puts its first vector in je, its second in e).
struct pw_eresl_in {
    int noe = 0;
    pw_cplx b[3] = {}, h[3] = {}, je[3] = {}, jd[3] = {}, e[3] = {};
};

// Reads the next element record of the kind and checks it: a short read logs
// pw_fail_felm_short's lines, an element number outside 0..maxfelm, a type
// the dimension does not allow or a property outside 1..maxprp their
// messages; each ends the run. Returns false at the end record (noe 0).
//   fp: the kind's element file; out: output
bool pw_rd_felm_next(const pw_cntl& pc, FILE* fp, pw_felm_in& out, FILE* log);

// Reads the next result record of the kind for element noe: a short read or
// another element's record logs the file's "(r)" lines and ends the run.
//   fp: the kind's result file; out: output
void pw_rd_eresl_next(const pw_cntl& pc, FILE* fp, int noe, pw_eresl_in& out, FILE* log);

// Reads the next previous-step record (kinds 0 and 1) for element noe and
// returns its b and h (real parts). b_prev, h_prev: output, 3 each.
void pw_rd_epresl_next(const pw_cntl& pc, FILE* fp, int noe, double* b_prev, double* h_prev,
                       FILE* log);

// The element file's "(r)" line of the kind, then a line naming the file
// itself and the record that is cut short (the line names no real file).
[[noreturn]] void pw_fail_felm_short(const pw_cntl& pc, FILE* fp, FILE* log);
// The end-data lines of an element file without its end record within
// `maxfelm` records, then a line naming the kind's file.
[[noreturn]] void pw_fail_felm_no_end(const pw_cntl& pc, FILE* log);

// "      Error. in <file>(r).", "finite element no. is illegal." and both
// numbers, then the fatal end: a record that belongs to another element.
[[noreturn]] void pw_fail_other_element(FILE* log, const char* file, int noe, int noet);
