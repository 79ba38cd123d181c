// heatcheck: the largest node temperature change between the latest thermal
// run and the one before; below the tolerance of "heatcheck.inp" it creates
// "endflg.dat", which the loop's driver tests for. No arguments; the log is
// "heatcheck.log".
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "log_lines.hpp"
#include "param_line.hpp"
#include "resl_records.hpp"

namespace {

constexpr std::int32_t max_nodes = 5000000;

void wr_result(FILE* fp, std::int32_t nogtdmax, double tempdmax)
{
    std::fprintf(fp, "\n  nogtdmax = %d\n", nogtdmax);
    std::fprintf(fp, "\n  tempdmax = %e\n", tempdmax);
}

} // namespace

int main()
{
    FILE* log = t_open_log("heatcheck.log");
    std::fputs("\n"
               "  heatcheck  <heatcheck> May.2006\n"
               "\n"
               "   Copyright (C) Pellam 2006. All rights reserved.\n"
               "\n"
               "\n",
               log);
    const char* const cur_file = "sc-nresl-struct.tmp";
    const char* const prev_file = "sc-nresl0-struct.tmp";
    FILE* cur = t_open_or_fail(cur_file, "rb", log);
    FILE* prev = t_open_or_fail(prev_file, "rb", log);
    FILE* inp = t_open_or_fail("heatcheck.inp", "r", log);
    t_param_line p;
    p.read_count(inp, log, 1);
    const double tolerance = p.get_dbl(1, -1e300, 1e300, log);

    double tempdmax = 0.0;
    std::int32_t nogtdmax = 0;
    // A diverged run never raises the largest change through a NaN, so a
    // value that is not finite is reported and counts as not converged.
    std::int32_t nog_not_finite = 0;
    for (std::int32_t count = 0; count < max_nodes; ++count) {
        sc_nresl now, before;
        if (!t_read_at_nresl(cur, now))
            t_fail_struct_io(log, cur_file, "r");
        if (now.nog == 0)
            break;
        if (!t_read_at_nresl(prev, before))
            t_fail_struct_io(log, prev_file, "r");
        if (!std::isfinite(now.aval) || !std::isfinite(before.aval)) {
            if (nog_not_finite == 0)
                nog_not_finite = now.nog;
            continue;
        }
        const double d = std::fabs(now.aval - before.aval);
        if (d > tempdmax) {
            tempdmax = d;
            nogtdmax = now.nog;
        }
    }
    wr_result(log, nogtdmax, tempdmax);
    if (nog_not_finite != 0) {
        std::fprintf(log, "\n  Note. temperature is not a number at node %d; not converged.\n",
                     nog_not_finite);
    } else if (tempdmax < tolerance) {
        FILE* flag = std::fopen("endflg.dat", "w");
        if (flag == nullptr)
            t_fail_cant_open(log, "endflg.dat");
        wr_result(flag, nogtdmax, tempdmax);
        t_close_written(flag, "endflg.dat", log);
    }
    std::fclose(cur);
    std::fclose(prev);
    std::fclose(inp);
    std::fputs("    === The end. ===\n", log);
    t_close_log(log);
    return 0;
}
