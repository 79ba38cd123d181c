// The time stepping of the scalar analysis: one whole run in the current
// folder, logged to "timeloop.log".
#pragma once

#include <cstdio>

#include <string>

#include "cntl.hpp"
#include "tl_model_nodes.hpp"
#include "tl_settings.hpp"

// What the preparation hands to the step loop.
struct tl_run {
    cntl c;
    tl_step_data s;
    bool hysteresis = false;
    tl_model_nodes nodes;   // each must have its value handed on
};

// Reads the settings and makes the files every step starts from.
tl_run tl_prepare(FILE* log);

// Step k (1 .. nsteps) of the run.
void tl_do_step(const tl_run& r, int k, FILE* log);

// The node values of `from` (the start of the run, or the step's result)
// become "sc-npresl-struct.tmp"; a file that does not hold each node of the
// model once ends the run and leaves none.
void tl_hand_over_nodes(const tl_run& r, const std::string& from, FILE* log);

// Runs the analysis and returns 0, or 2 when a program it started missed
// its tolerance; every error ends the process.
int timeloop_run();
