// The settings of a nonlinear run: "bh-cntl-data.txt", the lines of the
// analysis kind's control file the driver needs, "t-dimension-data.txt".
#pragma once

#include <cstdio>

#include "cntl.hpp"

// Control file of an analysis kind (0 scalar, 1 transient, 2 harmonic).
const char* satmag_cntl_file_name(int kind);

// Reads "bh-cntl-data.txt" into c (isw_analysis, itmax_bh, eps_bh,
// iswconv_bh, maxtdat, iswtxt, coef_bh) and the nodal flag; kind_named(kind)
// runs as soon as the analysis kind is read, before any other field.
void satmag_rd_bh_cntl(cntl& c, int& isw_nodal, FILE* log, void (*kind_named)(int kind));

// Reads the kind's control file: maxnog, maxfelm, maxprp, maxedg, isproptv,
// eps_zero, and the frequency of a harmonic run (omega, rad/s).
void satmag_rd_kind_cntl(cntl& c, FILE* log);

// A harmonic run's coef_bh below eps_zero takes its default: 0.707106781,
// which reads the tables as RMS curves, or 1 at frequency 0. The factor
// applied goes into the log.
void satmag_set_coef_bh(cntl& c, FILE* log);

