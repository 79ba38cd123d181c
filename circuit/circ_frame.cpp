/*
 * Opens and closes the log of a circuit program and, between the two, checks the control file. The
 * log comes first because the reader reports its errors there. The reader takes twelve lines in
 * order, checks the field count of each and parses just the fields that the calling program uses;
 * the rest of circ_cntl keeps its defaults. The inputs are taken last, once all twelve lines have
 * passed.
 */
#include "circ_frame.hpp"

#include "cntl.hpp"
#include "cntl_read.hpp"
#include "fatal.hpp"
#include "log_lines.hpp"
#include "made_from.hpp"
#include "param_line.hpp"
#include "written_files.hpp"

namespace {

// Wide bounds for fields without a tighter limit; both fit their types, int and double.
constexpr int big = 1000000000;
constexpr double huge = 1e300;

// Accepted field counts of lines 1 to 12 (lo..hi).
constexpr int count_lo[12] = {1, 6, 4, 7, 7, 2, 2, 6, 2, 3, 4, 1};
constexpr int count_hi[12] = {3, 6, 4, 7, 7, 2, 2, 6, 2, 4, 4, 1};

// Line 1's analysis kind: a circuit belongs to an eddy-current analysis,
// 1 transient or 2 harmonic; the scalar kind 0 has no current to couple.
int rd_analysis_kind(const t_param_line& p, circ_prog prog, FILE* log)
{
    const t_field_name name{"analysis kind isw_analysis"};
    if (p.get_int_in(1, -big, big, name, log) == 0)
        p.stop_domain(1, name,
                      "is the scalar analysis, which takes no circuit: a circuit needs an "
                      "eddy-current analysis, line 1's first value 1 or 2",
                      true, log);
    // Read a second time with the real range: the wide read above lets 0 through to its own
    // message, while a 5 is refused here.
    const int kind = p.get_int_in(1, 1, 2, name, log);
    // circmat and circvec write the complex system of a harmonic run.
    if (prog != circ_prog::circdrv && kind != 2)
        p.stop_field(1, name, "is not 2: circmat and circvec couple a harmonic analysis",
                     "      Error. isw_analysis not available.\n", log);
    return kind;
}

} // namespace

FILE* circ_open_log(const char* log_name, const char* prog, const char* const* stale)
{
    t_remove_stale_list(stale);
    FILE* log = t_open_log(log_name);
    std::fprintf(log, "\n  KORU-SUITE and SELKA-SUITE  <%s> Mar.2005\n\n", prog);
    // Reset first, so that the record begun for prog doesn't build on an earlier run in the same
    // process.
    t_records_reset();
    t_records_begin(prog, log, nullptr);
    return log;
}

void circ_close_log(FILE* log)
{
    std::fprintf(log, "    === The end. ===\n");
    t_close_log(log);
}

circ_cntl circ_rd_cntl_data(circ_prog prog, FILE* log)
{
    const char* name = "t-cntl-data.txt";
    t_log_now_reading(log, name);
    FILE* in = t_open_or_fail(name, "r", log);

    circ_cntl cc;
    t_param_line p;
    for (int k = 0; k < 12; ++k) {
        int n = p.read(in, log);
        if (n < count_lo[k] || n > count_hi[k])
            t_stop_param_count(p.line, log);
        switch (k + 1) {
        case 1:
            cc.isw_analysis = rd_analysis_kind(p, prog, log);
            if (prog == circ_prog::circdrv && n >= 2)
                cc.isw_dim = p.get_int_in(2, 0, 2, {"dimension isw_dim"}, log);
            break;
        case 2:
            if (prog == circ_prog::circdrv) {
                const t_cntl_limit& maxprp = t_cntl_limit_of(&cntl::maxprp);
                cc.maxprp = p.get_int_in(5, maxprp.master_lo, maxprp.hi, maxprp.name, log);
            }
            break;
        case 9: {
            int isw_zero = p.get_int_in(1, 0, 1, {"zero tolerance switch isw_zero"}, log);
            double zero = p.get_dbl_in(2, 0.0, huge, {"zero tolerance val_zero"}, log);
            // Both fields are range-checked even when the switch is 0 and the default replaces the
            // value.
            cc.eps_zero = isw_zero == 1 ? zero : t_cntl_eps_zero_default;
            break;
        }
        case 12:
            // The file gives hertz, the system needs the angular frequency: 50 Hz becomes about
            // 314.16.
            if (prog == circ_prog::circmat)
                cc.omega = (2.0 * t_cntl_pi) * p.get_dbl_in(1, 0.0, huge, {"frequency", "Hz"}, log);
            break;
        default:
            break;
        }
    }
    std::fclose(in);
    // "t-felms-struct.tmp", which circdrv reads for a note alone, is no
    // source of its files.
    static const char* const drv_inputs[] = {"t-cntl-data.txt", "t-volt-data.txt", nullptr};
    static const char* const sys_inputs[] = {"t-cntl-data.txt", "t-volt-data2.tmp", nullptr};
    // circmat and circvec depend on a file that circdrv writes, so circdrv has to run before them.
    t_take_inputs(prog == circ_prog::circdrv ? drv_inputs : sys_inputs);
    return cc;
}
