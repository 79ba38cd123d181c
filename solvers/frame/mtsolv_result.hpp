// How a library solve ended, judged from its code, and what the run does
// with it: the in-house solvers' rules (a missed tolerance is a "Warning."
// line and exit status 2 at the end; an error ends the run with status 1).
#pragma once

#include <cstdio>

// 10000 and more: an error of the library (no solution). 1000 (the step
// limit) and 1001 (a stalled step): the solve ended above its tolerance.
// Every other code ends a converged solve: 0, the warnings below 1000,
// orxamgd's repaired settings and pool limits (1015 to 1300), its
// relaxation path 9000, and the ICCG libraries' 1070, 1080 and 1090.
enum class t_library_ending { converged, unconverged, failed };
t_library_ending t_library_ending_of(int code);

// After the result lines of `entry`: a failure logs "      Error. ..." and
// ends the run before any result is written; an unconverged ending logs
// the "      Warning. ..." line (the run's status becomes 2) and the caller
// writes the solution.
void t_judge_library_result(FILE* log, const char* entry, int code, double abrs,
                            double eps_solv);
