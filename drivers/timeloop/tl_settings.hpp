// The settings timeloop reads before its step loop.
#pragma once

#include <cstdio>
#include <functional>

#include "cntl.hpp"

// "at-step-data.txt": five integers, then the start time.
struct tl_step_data {
    int nonlinear = 0;   // 1: every step runs the nonlinear solver program
    int restart = 0;     // R: the step after which this run continues (0: fresh)
    int nsteps = 0;
    int maxtdat = 0;     // 0: no time functions
    int convert = 0;     // 1: convert the text inputs first
    double t0 = 0.0;     // time of step R
};

// Reads "at-step-data.txt"; steps_named(s) runs once line 1 is read, before
// line 2 (t0 is not set yet).
tl_step_data tl_rd_step_data(FILE* log, const std::function<void(const tl_step_data&)>& steps_named);

// "bh-cntl-data.txt" of a nonlinear run: six values, the first (the
// analysis kind) and the sixth (iswtxt) 0.
void tl_check_bh_cntl(FILE* log);

// The circuit description: circdrv when "t-volt-data.txt" exists, then
// maxvlt from "t-volt-data2.tmp" (0 without a circuit or without unknowns).
void tl_set_circuit(cntl& c, FILE* log);
