#include "circ_frame.hpp"

#include "cntl.hpp"
#include "fatal.hpp"
#include "log_lines.hpp"
#include "param_line.hpp"
#include "written_files.hpp"

namespace {

constexpr int big = 1000000000;
constexpr double huge = 1e300;

// Accepted field counts of lines 1 to 12 (lo..hi).
constexpr int count_lo[12] = {1, 6, 4, 7, 7, 2, 2, 6, 2, 3, 4, 1};
constexpr int count_hi[12] = {3, 6, 4, 7, 7, 2, 2, 6, 2, 4, 4, 1};

// Line 1's analysis kind: a circuit belongs to an eddy-current analysis,
// 1 transient or 2 harmonic; the scalar kind 0 has no current to couple.
int rd_analysis_kind(const t_param_line& p, circ_prog prog, FILE* log)
{
    const char* name = prog == circ_prog::circdrv ? "analysis kind (1 transient, 2 harmonic)"
                                                  : "analysis kind (2 harmonic)";
    if (p.get_int(1, -big, big, log) == 0)
        t_stop_param_domain(p.line, 1, name, 0.0,
                            "is the scalar analysis, which takes no circuit: a circuit needs "
                            "an eddy-current analysis, line 1's first value 1 or 2",
                            log);
    return p.get_int_in(1, 1, 2, name, log);
}

} // namespace

FILE* circ_open_log(const char* log_name, const char* prog, const char* const* stale)
{
    t_remove_stale_list(stale);
    FILE* log = t_open_log(log_name);
    std::fprintf(log, "\n  KORU-SUITE and SELKA-SUITE  <%s> Mar.2005\n\n", prog);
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
            if (prog != circ_prog::circdrv) {
                if (cc.isw_analysis != 2)
                    t_fail(log, "      Error. isw_analysis not available.\n");
            } else if (n >= 2) {
                cc.isw_dim = p.get_int_in(
                    2, 0, 2, "dimension code (0 planar, 1 axisymmetric, 2 three-dimensional)", log);
            }
            break;
        case 2:
            if (prog == circ_prog::circdrv)
                cc.maxprp = p.get_int_in(5, 1, big, "maxprp", log);
            break;
        case 9: {
            int isw_zero = p.get_int(1, 0, 1, log);
            double zero = p.get_dbl(2, 0.0, huge, log);
            cc.eps_zero = isw_zero == 1 ? zero : t_cntl_eps_zero_default;
            break;
        }
        case 12:
            if (prog == circ_prog::circmat)
                cc.omega = (2.0 * t_cntl_pi) * p.get_dbl(1, 0.0, huge, log);
            break;
        default:
            break;
        }
    }
    std::fclose(in);
    return cc;
}
