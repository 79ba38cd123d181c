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
};

// The six parameters of the line; missing fields are 0. fault: the first
// reason the line cannot be taken (text past column 80, one of the six
// fields no number, the switch, kind or axisymmetry field no whole number
// within the 32-bit range).
coil_params coil_params_of(const ff_line& line, ff_fault& fault);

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
