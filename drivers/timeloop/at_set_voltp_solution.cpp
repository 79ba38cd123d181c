/*
 * Hands one step's circuit solution to the next by copying two counted blocks of doubles, in a
 * fixed order, from one open stream to the other. Both streams are used from their current
 * position and left open. A failed read or write ends the run.
 */
#include <cmath>

#include "at_tfunc.hpp"
#include "log_lines.hpp"
#include "struct_io.hpp"

namespace {

// One count and its values, value by value (nothing is held in memory).
void copy_counted(FILE* in, FILE* out, const char* count_tag, const char* values_tag,
                  FILE* log)
{
    std::int32_t n = 0;
    // A count of 0 is valid and copies just the count.
    if (!t_read_i32(in, n) || n < 0)
        t_fail(log, "      Error. in t-voltr-solution.tmp(r:%s).\n", count_tag);
    if (!t_write_i32(out, n))
        t_fail(log, "      Error. in t-voltp-solution.tmp(w:%s).\n", count_tag);
    for (std::int32_t k = 0; k < n; ++k) {
        double v = 0.0;
        if (!t_read_f64(in, v))
            t_fail(log, "      Error. in t-voltr-solution.tmp(r:%s).\n", values_tag);
        // Tested before the write, so a NaN or infinity is not passed on.
        if (!std::isfinite(v))
            t_fail(log,
                   "      Error. in t-voltr-solution.tmp(r:%s).\n"
                   "             a value is not a finite number.\n",
                   values_tag);
        if (!t_write_f64(out, v))
            t_fail(log, "      Error. in t-voltp-solution.tmp(w:%s).\n", values_tag);
    }
}

} // namespace

void at_set_voltp_solution(cntl, FILE* voltr, FILE* voltp, FILE* log)
{
    std::fputs("      === in func. at_set_voltp_solution ===\n", log);
    copy_counted(voltr, voltp, "nvolt", "fsolr", log);
    copy_counted(voltr, voltp, "nvoltv", "chg_vlt", log);
}
