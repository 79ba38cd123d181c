// Where the hysteresis steps enter the time loop. A model with
// "hs-tableh-data.txt" runs the history tables around the nonlinear solver
// of every step; the three hooks below are the places, in loop order.
#pragma once

#include <cstdio>

#include "cntl.hpp"
#include "tl_settings.hpp"

// Preparation: the run must be nonlinear; then the history files of step R
// (or none on a fresh start), the hysteresis tables and the element switch.
void tl_hys_prepare(const cntl& c, const tl_step_data& s, FILE* log);

// Loop, before the solver: the B-H tables of the step ("bh-tableh-data.tmp").
void tl_hys_before_solver(const cntl& c, int isteps, FILE* log);

// Loop, after the hand-over: the renewed history and anisotropy reference.
void tl_hys_after_solver(const cntl& c, int isteps, FILE* log);
