// How a library solve ended, judged from its code, and what the run does
// with it: the in-house solvers' rules (a missed tolerance is a "Warning."
// line and exit status 2 at the end; an error ends the run with status 1).
#pragma once

#include <cstdio>

// The libraries' code for a work array that could not be allocated.
inline constexpr int t_library_no_memory = 20200;

// 1000 (the step limit) and 1001 (a stalled step): the solve ended above
// its tolerance. A converged solve ends with 0, a warning below 1000,
// orxamgd's small right-hand side, repaired settings, pool limits and zero
// coarse diagonal (1010, 1015, 1020, 1040, 1041, 1043, 1046, 1047, 1100,
// 1200, 1300), its relaxation path 9000, or the ICCG libraries' 1070, 1080
// and 1090. Every other code (10000 and more among them) is an error of the
// library: no solution.
enum class t_library_ending { converged, unconverged, failed };
t_library_ending t_library_ending_of(int code);

// After the result lines of `entry`: a failure logs "      Error. ..." (for
// 20200 with "can't allocate its work arrays") and
// ends the run before any result is written; an unconverged ending logs
// the "      Warning. ..." line (the run's status becomes 2) and the caller
// writes the solution.
void t_judge_library_result(FILE* log, const char* entry, int code, double abrs,
                            double eps_solv);
