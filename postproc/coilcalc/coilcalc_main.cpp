// coilcalc: the resistance, inductance and reactance of a coil from the
// element results of one field analysis. Reads the parameter line of
// "fort.15" and the result files of its kind; writes "coilcalc.log",
// "fort.16" (labelled) and "fort.17" (list form).
#include <cstdio>

#include "coil_output.hpp"
#include "coil_sums.hpp"
#include "fatal.hpp"
#include "log_lines.hpp"

int main()
{
    FILE* log = std::fopen("coilcalc.log", "w");
    if (log == nullptr) {
        std::printf("  Error. Can't open coilcalc.log.\n");
        t_exit_fatal();
    }
    // A missing parameter file is an error, not an empty run.
    FILE* f15 = t_open_or_fail("fort.15", "r", log);
    FILE* f16 = t_open_or_fail("fort.16", "w", log);
    FILE* f17 = t_open_or_fail("fort.17", "w", log);
    coil_wr_banner(log);
    coil_wr_banner(f16);

    ff_line line;
    if (ff_read_line(f15, line)) {
        const coil_params p = coil_params_of(line);
        // R and L are per ampere squared: a zero current would write inf or NaN.
        if (p.current * p.current == 0.0)
            t_fail(log, "  Error. The current in fort.15 is zero (I = %E).\n", p.current);
        coil_tables t;
        coil_read_results(p, t);
        const coil_result r = coil_sums(p, t);
        coil_wr_fort16(f16, r);
        coil_wr_fort17(f17, r);
    }

    std::fclose(f15);
    t_close_written(f16, "fort.16", log);
    t_close_written(f17, "fort.17", log);
    t_close_written(log, "coilcalc.log", stdout);
    return 0;
}
