// The steps of the iteration loop: a solver run, a material update with its
// stream set.
#pragma once

#include <cstdio>

#include "cntl.hpp"
#include "satmag_road.hpp"

// Switches of the optional inputs, fixed at the initial update.
struct satmag_optional {
    int iswflac = 1;   // "bh-anisocoef-data.tmp" present
    int iswflth = 1;   // "bh-tableh-data.tmp" present
};

// Runs the solver of the kind and dimension once (in iteration `iter`),
// after removing the result files it is expected to write.
void satmag_run_solver(const cntl& c, int isw_nodal, const satmag_solvers& solvers, int iter,
                       FILE* log);

// Opens the stream set of update `iter` (-1: initial material), runs
// bh_set_mater and closes the set; returns the measure (0 for iter -1).
double satmag_update(int iter, const cntl& c, satmag_optional& opt, FILE* log);
