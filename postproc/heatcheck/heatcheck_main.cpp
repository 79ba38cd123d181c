// heatcheck: the largest node temperature change between the latest thermal
// run and the one before; below the tolerance of "heatcheck.inp" it creates
// "endflg.dat", which the loop's driver tests for. No arguments; the log is
// "heatcheck.log".
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "log_lines.hpp"
#include "param_line.hpp"
#include "program_args.hpp"
#include "pw_finite.hpp"
#include "resl_records.hpp"
#include "written_files.hpp"

namespace {

constexpr std::int32_t max_nodes = 5000000;

const char* const usage =
    "The convergence test of the coupling loop: compares \"sc-nresl-struct.tmp\" with\n"
    "\"sc-nresl0-struct.tmp\" of the current folder and, when the largest change is\n"
    "below the tolerance of \"heatcheck.inp\", writes \"endflg.dat\"; the log is\n"
    "\"heatcheck.log\".\n"
    "Takes no arguments. Files: postproc/heatcheck/README.md.\n";

void check_finite(const sc_nresl& rec, const char* file, std::int32_t record, FILE* log)
{
    if (!std::isfinite(rec.aval))
        pw_fail_not_finite(log, "a value of", file, record, rec.nog, "nog");
}

void wr_result(FILE* fp, std::int32_t nogtdmax, double tempdmax)
{
    std::fprintf(fp, "\n  nogtdmax = %d\n", nogtdmax);
    std::fprintf(fp, "\n  tempdmax = %e\n", tempdmax);
}

} // namespace

int main(int argc, char** argv)
{
    t_check_no_args(argc, argv, usage);
    FILE* log = t_open_log("heatcheck.log");
    // A flag of an earlier iteration must not stand beside this run's
    // result: the loop's driver takes the file as this run's verdict.
    t_remove_stale("endflg.dat");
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
    // A NaN of a diverged run would never raise the largest change: a value
    // that is not finite ends the run, and no flag is written.
    for (std::int32_t count = 0; count < max_nodes; ++count) {
        sc_nresl now, before;
        if (!t_read_at_nresl(cur, now))
            t_fail_struct_io(log, cur_file, "r");
        if (now.nog == 0)
            break;
        check_finite(now, cur_file, count + 1, log);
        if (!t_read_at_nresl(prev, before))
            t_fail_struct_io(log, prev_file, "r");
        check_finite(before, prev_file, count + 1, log);
        const double d = std::fabs(now.aval - before.aval);
        if (!std::isfinite(d))
            t_fail(log,
                   "      Error. the temperature change is not a finite number.\n"
                   "             record = %d, nog = %d \n",
                   count + 1, now.nog);
        if (d > tempdmax) {
            tempdmax = d;
            nogtdmax = now.nog;
        }
    }
    wr_result(log, nogtdmax, tempdmax);
    if (tempdmax < tolerance) {
        FILE* flag = t_open_result("endflg.dat", "w", log);
        wr_result(flag, nogtdmax, tempdmax);
        t_close_file(flag, log);
    }
    std::fclose(cur);
    std::fclose(prev);
    std::fclose(inp);
    std::fputs("    === The end. ===\n", log);
    t_close_log(log);
    return 0;
}
