/*
 * Reads the settings of a nonlinear run from its control files, each line checked for its number
 * of values and each field kept for its range. The steps depend on one another: satmag_rd_bh_cntl
 * sets isw_analysis, by which satmag_rd_kind_cntl picks its file and line layout, and
 * satmag_set_coef_bh then needs the eps_zero and omega that reader stored.
 */
#include "satmag_cntl.hpp"

#include "cntl_read.hpp"
#include "log_lines.hpp"
#include "param_line.hpp"
#include "../driver_notes.hpp"

namespace {

constexpr int int_max = 1000000000;
constexpr double dbl_max = 1e300;

FILE* open_text(const char* name, FILE* log)
{
    t_log_now_reading(log, name);
    return t_open_or_fail(name, "r", log);
}

// Reads the next line and requires one of the two counts (equal for one).
void read_counts(t_param_line& p, FILE* in, FILE* log, int n1, int n2)
{
    const int n = p.read(in, log);
    if (n != n1 && n != n2)
        t_stop_param_count(p.line, log);
}

} // namespace

// The kind indexes the array unchecked; satmag_rd_bh_cntl has limited it to 0..2.
const char* satmag_cntl_file_name(int kind)
{
    static const char* const names[3] = {"sc-cntl-data.txt", "at-cntl-data.txt",
                                         "as-cntl-data.txt"};
    return names[kind];
}

void satmag_rd_bh_cntl(cntl& c, int& isw_nodal, FILE* log, void (*kind_named)(int kind))
{
    FILE* in = open_text("bh-cntl-data.txt", log);
    t_param_line p;
    read_counts(p, in, log, 6, 7);
    c.isw_analysis = p.get_int_in(1, 0, 2, {"analysis kind isw_analysis"}, log);
    // Called before the remaining fields are checked, so a bad value further along the line stops
    // the run only after the callback has acted on the kind.
    kind_named(c.isw_analysis);
    c.itmax_bh = p.get_int_in(2, 0, int_max, dr_name_itmax_bh, log);
    c.eps_bh = p.get_dbl_in(3, 0.0, dbl_max, dr_name_eps_bh, log);
    c.iswconv_bh = p.get_int_in(4, 0, 1, dr_name_iswconv_bh, log);
    t_get_cntl_limit(p, 5, &cntl::maxtdat, c, log);
    c.iswtxt = p.get_int_in(6, 0, 1, {"text switch iswtxt"}, log);
    // The seventh value is optional: a line of six means 0.
    isw_nodal = p.naprm == 7 ? p.get_int_in(7, 0, 1, {"nodal switch isw_nodal"}, log) : 0;
    if (c.itmax_bh == 0)
        dr_note_at_line(log, "itmax_bh = 0", "bh-cntl-data.txt", 1,
                        "no solver runs and no field is written");
    else
        dr_note_tolerance(log, "eps_bh", c.eps_bh, "bh-cntl-data.txt", 1);
    if (c.isw_analysis == 2) {
        p.read_count(in, log, 1);
        c.coef_bh = p.get_dbl_in(1, 0.0, dbl_max, dr_name_coef_bh, log);
        dr_note_coef_bh(log, c.coef_bh, "bh-cntl-data.txt", 2);
    }
    std::fclose(in);
    // The scalar kind has no nodal variant, so a switch typed as 1 is dropped here and no nodal
    // texts are asked for later.
    if (c.isw_analysis == 0)
        isw_nodal = 0;
}

void satmag_rd_kind_cntl(cntl& c, FILE* log)
{
    const int kind = c.isw_analysis;
    FILE* in = open_text(satmag_cntl_file_name(kind), log);
    t_param_line p;
    if (kind == 0)
        p.read_count(in, log, 6);
    else
        read_counts(p, in, log, 7, 8);
    // The fields in the words of the solvers' reader (common/cntl_read).
    t_get_cntl_limit(p, 1, &cntl::maxnog, c, log);
    t_get_cntl_limit(p, 2, &cntl::maxfelm, c, log);
    t_get_cntl_limit(p, 4, &cntl::maxprp, c, log);
    if (kind != 0)
        t_get_cntl_limit(p, 7, &cntl::maxedg, c, log);

    // Every read moves p on to the next line, so lines are read for their count even when no field
    // of them is kept.
    p.read_count(in, log, kind == 0 ? 6 : 7);
    c.isproptv = p.get_int_in(3, 0, 1, {"switch isproptv"}, log);
    p.read_count(in, log, kind == 2 ? 3 : 2);
    // Typed in Hz, kept in rad/s: 50 becomes about 314.16.
    if (kind == 2)
        c.omega = p.get_dbl_in(3, 0.0, dbl_max, {"frequency", "Hz"}, log) * t_cntl_two_pi;
    p.read_count(in, log, 2);
    c.isw_solv = p.get_int_in(1, 0, 3, {"solver isw_solv"}, log);
    // Solvers 1 to 3 have one more line here; left unread, it would be taken for the zero
    // tolerance line.
    if (c.isw_solv >= 1)
        p.read_count(in, log, 3);
    p.read_count(in, log, 2);
    const int isw_eps = p.get_int_in(1, 0, 1, {"zero tolerance switch isw_zero"}, log);
    const double eps = p.get_dbl_in(2, 0.0, dbl_max, {"zero tolerance val_zero"}, log);
    // With switch 0 the typed tolerance is still range-checked, but the default replaces it.
    c.eps_zero = isw_eps == 1 ? eps : t_cntl_eps_zero_default;
    if (c.isw_solv == 3)
        p.read_count(in, log, 3);
    std::fclose(in);
}

void satmag_set_coef_bh(cntl& c, FILE* log)
{
    if (c.isw_analysis != 2)
        return;
    // A value below the zero tolerance asks for the default: the tables are
    // RMS curves of a sinusoid, but a static field has no RMS value.
    const bool by_default = c.eps_zero > c.coef_bh;
    // With eps_zero 1e-12, a typed 0 gives 0.707106781 at 50 Hz and 1 at 0 Hz, while a typed 0.5
    // stays. The exact test on omega holds because 0 Hz times any factor is exactly 0.
    if (by_default)
        c.coef_bh = c.omega == 0.0 ? 1.0 : 0.707106781;
    std::fprintf(log, "  Note. coef_bh = %.9g: the B and H amplitudes are scaled by it before the "
                      "B-H table lookup (%s).\n",
                 c.coef_bh,
                 !by_default        ? "as written in bh-cntl-data.txt"
                 : c.omega == 0.0   ? "frequency 0: a static field, the tables read as they are"
                                    : "the tables read as RMS curves");
}
