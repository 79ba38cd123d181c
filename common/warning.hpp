// A run that wrote its results but not results to be trusted says so and
// ends with exit status 2: it missed a tolerance (an iteration limit, a
// loop that did not converge), or a value it wrote stands for no field (a
// point in no element, a node without its point).
#pragma once

#include <cstdio>

// Writes the printf-style line (a "      Warning. ..." line) to the log and
// the same line on standard error, and marks the run as not converged.
void t_warn_tolerance(FILE* log, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

// The same for a written value that is no result of the model (a probe
// point outside the mesh written as -273 or 0, a mesh corner put at the
// origin): the run's results are not to be trusted, exit status 2.
void t_warn_untrusted(FILE* log, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

// A program the driver started wrote its results but missed its tolerance
// (it ended with status 2): logs "<indent>Warning. <command> ended with
// status 2 (a tolerance missed) <when>; its results are used." like
// t_warn_tolerance, so that the driver goes on and ends with status 2.
// indent is the driver's own ("  " in satmag, "      " in timeloop).
void t_warn_program_tolerance(FILE* log, const char* indent, const char* command,
                              const char* when);

// Exit status of the run so far: 2 after either warning, else 0.
int t_run_status();

// Forgets the warnings of an earlier run (a library entry called again).
void t_run_status_reset();
