// The parameter line of "fort.15" and the four results of one coil.
#pragma once

#include <cstdio>

#include "coil_tables.hpp"
#include "ff_reader.hpp"

struct coil_params {
    double current = 0.0;   // I
    double scale = 1.0;     // 0 on the line stands for 1
    int nonlin = 0;         // nonzero: second result set read; 1: L from the difference
    int kind = 0;           // 0 static, 1 transient, 2 time-harmonic
    double xfactor = 0.0;   // L times this is the fourth result
    bool axisym = false;    // elements weighted by 2 pi times their centre radius
    double scale_read = 0.0;   // field 2 as written
    int axisym_read = 0;       // field 6 as written
};

// The six parameters of the line; missing fields are 0. fault: the first
// reason the line cannot be taken (text past column 80, one of the six
// fields no number, the switch, kind or axisymmetry field no whole number
// within the 32-bit range).
coil_params coil_params_of(const ff_line& line, ff_fault& fault);

// A field written with a decimal comma ("50,5", read as 50 and 5) stops
// the run before any value of the line is taken.
void coil_refuse_decimal_comma(const ff_line& line, FILE* log);

// A fault coil_params_of found stops the run: the reader's line ("illegal
// double parameter. ip = 3 " and its kin) and the line echo in the log, the
// field in the one form of a refused field after them and on standard
// error.
void coil_refuse_fault(const ff_line& line, const ff_fault& fault, FILE* log);

// The domains of the six parameters, after coil_params_of found no fault:
// a current of 0 (R and L are per ampere squared), a scale or a reactance
// factor below 0 (a negative length or angular frequency) is refused, in
// the one form with the line echo; a kind outside 0..2 (no results read,
// zeros written) is a warning (exit status 2); a non-linear switch
// outside 0..2 or an axisymmetry switch outside 0..1 is a note of what it
// is taken as; a seventh field, which is not read, is a note.
void coil_check_params(const coil_params& p, const ff_line& line, FILE* log);

// A time-harmonic run divides L and X by 1.4142135: said in a note on
// standard error, with how to get the inductance, at every such run.
void coil_note_rms(const coil_params& p, const ff_line& line);

// Runs the kind's reader (and its second pass when nonlin is nonzero) into t.
void coil_read_results(const coil_params& p, coil_tables& t);

struct coil_result {
    double current, r, l, x;
};

// R = 2 s / I^2 times the Joule sum, L = s / I^2 times the energy sum, both
// weighted by element volume (times 2 pi x when axisymmetric); X = L times
// the factor. A time-harmonic L and X are divided by the single-precision
// 1.4142135 (amplitudes in, effective values out), R is not. An element
// term or a result that is not finite (an overflow of huge inputs) is
// logged and ends the run.
coil_result coil_sums(const coil_params& p, const coil_tables& t, FILE* log);
