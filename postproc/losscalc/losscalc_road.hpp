// losscalc's main sequence and the driver steps around the power and totals
// steps, each of which opens its own files.
#pragma once

#include <cstdio>

#include "cntl.hpp"
#include "pw_cntl.hpp"

// One run of losscalc in the current folder: "losscalc.log", the control
// files, the conversions, the power step and the totals as the mode asks.
// Returns 0, or 2 after a warning (a Joule total below 0); an error ends
// the process through the fatal path.
int losscalc_run();

// The common control record the local-system readers take.
cntl pw_common_cntl(const pw_cntl& pc);

// Opens the power step's files in their order (a missing previous-step
// file is a note and clears isw_prev), runs it, closes them.
void pw_run_power_step(const cntl& c, pw_cntl pc, FILE* log);

// Opens the totals step's files, runs it, closes them.
void pw_run_sum_step(const pw_cntl& pc, FILE* log);
