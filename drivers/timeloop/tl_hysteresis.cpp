#include "tl_hysteresis.hpp"

#include "log_lines.hpp"

void tl_hys_prepare(const cntl&, const tl_step_data& s, FILE* log)
{
    if (s.nonlinear != 1)
        t_fail(log, "  Error. Non-linear analysis is not choosen,\n"
                    "         for hysteresis analysis.\n");
    // The history tables are not part of this build: stop before any step
    // rather than run the steps without them.
    t_fail(log, "  Error. hysteresis analysis (hs-tableh-data.txt) is not available.\n");
}

void tl_hys_before_solver(const cntl&, int, FILE*) {}

void tl_hys_after_solver(const cntl&, int, FILE*) {}
