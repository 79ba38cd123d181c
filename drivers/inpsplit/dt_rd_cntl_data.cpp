#include "dt_cntl.hpp"

#include <cstdio>

#include "cntl_read.hpp"
#include "log_lines.hpp"
#include "param_line.hpp"
#include "../driver_notes.hpp"

namespace {

// Bounds for values with no natural limit. Both big and -big fit a 32-bit int, and huge is still a
// finite double.
constexpr int big = 1000000000;
constexpr double huge = 1e300;
constexpr const char* file = "t-cntl-data.txt";

// Line 1: kind, dimension and the value that depends on both.
void read_kind_line(dt_cntl& d, FILE* in, FILE* log)
{
    cntl& c = d.c;
    t_param_line p;
    int n = p.read(in, log);
    // One to three values are accepted. A missing dimension keeps the 2 set by dt_rd_cntl_data,
    // and a missing third value counts as 0.
    if (n < 1 || n > 3)
        t_stop_param_count(p.line, log);
    c.isw_analysis = p.get_int_in(1, 0, 2, {"analysis kind isw_analysis"}, log);
    if (n >= 2)
        c.isw_dim = p.get_int_in(2, 0, 2, {"dimension isw_dim"}, log);
    // The third value is the scalar kind's sub-kind, a 3-D eddy-current
    // kind's nodal variant, and read and not used otherwise.
    const t_field_name value3_name =
        c.isw_analysis == 0 ? t_field_name{"sub-kind isw_subkind"}
                            : t_field_name{"nodal variant isw_kelo"};
    // Read with wide bounds because its real range depends on kind and dimension; the limit of 0
    // to 4 is applied below, only where the value is a nodal variant.
    int value3 = n >= 3 ? p.get_int_in(3, -big, big, value3_name, log) : 0;

    if (c.isw_analysis == 0) {
        c.isw_subkind = value3;
    } else if (c.isw_dim == 2) {
        int isw_kelo = value3;
        if (isw_kelo < 0 || isw_kelo > 4)
            p.stop_field(3, value3_name, isw_kelo < 0 ? t_why_below(0) : t_why_above(4),
                         "  Error. isw_kelo is illegal.\n", log);
        // 0 means no nodal variant; 1 to 4 switch it on and are stored counted from 0. The line "1
        // 2 3" thus gives isw_nodal = 1 and isw_variant = 2.
        if (isw_kelo >= 1) {
            d.isw_nodal = 1;
            c.isw_variant = isw_kelo - 1;
        }
    }
}

void read_limit_lines(cntl& c, FILE* in, FILE* log)
{
    t_param_line p;
    p.read_count(in, log, 6);
    // The order of these members is the order of the values on the line, entry k taking value k +
    // 1. Swapping two would compile and silently exchange two limits.
    static constexpr int cntl::*line2[] = {&cntl::maxnog,  &cntl::maxfelm, &cntl::maxbelm,
                                           &cntl::maxcelm, &cntl::maxprp,  &cntl::maxtdat};
    for (int k = 0; k < 6; ++k)
        t_get_cntl_limit(p, k + 1, line2[k], c, log, true);

    p.read_count(in, log, 4);
    static constexpr int cntl::*line3[] = {&cntl::maxndim, &cntl::maxnzero, &cntl::maxedg};
    for (int k = 0; k < 3; ++k)
        t_get_cntl_limit(p, k + 1, line3[k], c, log, true);
    // The fourth value is a switch and not a limit, so it is read apart from the loop with bounds
    // 0 and 1.
    c.iswnumb = p.get_int_in(4, 0, 1, {"numbering switch iswnumb"}, log);
}

void read_switch_lines(cntl& c, FILE* in, FILE* log)
{
    t_param_line p;
    p.read_count(in, log, 7);
    // Targets and names are two arrays in file order. They must be changed together, or an error
    // would name the wrong switch.
    int* cnv[] = {&c.iswcnv_lcs, &c.iswcnv_node, &c.iswcnv_felm, &c.iswcnv_belm,
                  &c.iswcnv_celm, &c.iswcnv_prop, &c.iswcnv_fixc};
    static const char* const cnv_names[] = {
        "conversion switch iswcnv_lcs",  "conversion switch iswcnv_node",
        "conversion switch iswcnv_felm", "conversion switch iswcnv_belm",
        "conversion switch iswcnv_celm", "conversion switch iswcnv_prop",
        "conversion switch iswcnv_fixc"};
    for (int k = 0; k < 7; ++k)
        *cnv[k] = p.get_int_in(k + 1, 0, 1, {cnv_names[k]}, log);

    p.read_count(in, log, 7);
    int* sw[] = {&c.isproptv, &c.iswpropsg, &c.iswh0vect, &c.iswj0vect,
                 &c.iswbelm, &c.iswpropep, &c.iswpropcp};
    static const char* const sw_names[] = {"switch isproptv",  "switch iswpropsg",
                                           "switch iswh0vect", "switch iswj0vect",
                                           "switch iswbelm",   "switch iswpropep",
                                           "switch iswpropcp"};
    for (int k = 0; k < 7; ++k)
        *sw[k] = p.get_int_in(k + 1, 0, 1, {sw_names[k]}, log);
}

// Lines 6 to 9: solver choice, skyline, solver parameters, zero tolerance.
void read_solver_lines(dt_cntl& d, FILE* in, FILE* log)
{
    cntl& c = d.c;
    t_param_line p;
    p.read_count(in, log, 2);
    c.isw_solv = p.get_int_in(1, 0, 3, {"solver isw_solv"}, log);
    // The range of the option depends on the solver just read: 0 to 2 for solver 1, 0 to
    // 1000000000 for solver 3, and 0 or 1 for solvers 0 and 2.
    int opt_hi = c.isw_solv == 1 ? 2 : c.isw_solv == 3 ? big : 1;
    c.iopt_solv = p.get_int_in(2, 0, opt_hi, {"solver option iopt_solv"}, log);

    p.read_count(in, log, 2);
    c.iskylin = p.get_int_in(1, 0, big, {"skyline values per file iskylin"}, log);
    c.max_matdiv = p.get_int_in(2, 0, big, {"skyline work files max_matdiv"}, log);

    p.read_count(in, log, 6);
    c.itmax_solv = p.get_int_in(1, 0, big, {"solver iteration limit itmax_solv"}, log);
    c.eps_solv = p.get_dbl_in(2, 0.0, huge, {"solver tolerance eps_solv"}, log);
    c.acc_solv = p.get_dbl_in(3, 0.0, huge, {"solver acceleration acc_solv"}, log);
    c.lop1 = p.get_int_in(4, 0, 3, {"library setting lop1"}, log);
    c.lu0sw = p.get_int_in(5, 0, 4, {"library setting lu0sw"}, log);
    c.rto = p.get_dbl_in(6, 0.0, 0.8, {"library setting rto"}, log);
    // The skyline solver (0) does not iterate.
    if (c.isw_solv >= 1) {
        if (c.itmax_solv == 0)
            dr_note_at_line(log, "itmax_solv = 0", file, 8,
                            "the solver stops before its first iteration");
        dr_note_tolerance(log, "eps_solv", c.eps_solv, file, 8);
    }
    // Only solver 2 is checked. Both ends are excluded, so 0 and 2 draw the note and 1.5 does not;
    // the value is kept either way.
    if (c.isw_solv == 2 && !(c.acc_solv > 0.0 && c.acc_solv < 2.0)) {
        char what[64];
        std::snprintf(what, sizeof what, "acc_solv = %.9g", c.acc_solv);
        dr_note_at_line(log, what, file, 8,
                        "Gauss-Seidel with this relaxation does not converge (it does for 0 < "
                        "acc_solv < 2)");
    }

    p.read_count(in, log, 2);
    // Both values are read and checked even when the switch is 0. The choice between val_zero and
    // the default is made later, in dt_rd_cntl_data.
    d.isw_zero = p.get_int_in(1, 0, 1, {"zero tolerance switch isw_zero"}, log);
    d.val_zero = p.get_dbl_in(2, 0.0, huge, {"zero tolerance val_zero"}, log);
}

// Lines 10 to 12: B-H iteration, time steps, frequency.
void read_driver_lines(cntl& c, FILE* in, FILE* log)
{
    t_param_line p;
    int n = p.read(in, log);
    // The fourth value is optional: with three, coef_bh keeps the 0.0 set before reading, which
    // draws no note.
    if (n != 3 && n != 4)
        t_stop_param_count(p.line, log);
    c.itmax_bh = p.get_int_in(1, 0, big, dr_name_itmax_bh, log);
    c.eps_bh = p.get_dbl_in(2, 0.0, huge, dr_name_eps_bh, log);
    c.iswconv_bh = p.get_int_in(3, 0, 1, dr_name_iswconv_bh, log);
    if (n == 4)
        c.coef_bh = p.get_dbl_in(4, 0.0, huge, dr_name_coef_bh, log);
    // With an iteration limit of 0 the tolerance and scale are not remarked on.
    if (c.itmax_bh > 0) {
        dr_note_tolerance(log, "eps_bh", c.eps_bh, file, 10);
        dr_note_coef_bh(log, c.coef_bh, file, 10);
    }

    p.read_count(in, log, 4);
    c.nsteps = p.get_int_in(1, 0, big, {"step count nsteps"}, log);
    // The steps of a scalar or transient run (those "at-step-data.txt" is
    // written for) need a time: a step of none drops the time term, and each
    // step would solve the steady state instead.
    c.delta_t = t_get_time_step(p, 2, c.isw_analysis != 2 && c.nsteps > 0, log, c.eps_zero);
    c.istep_restart = p.get_int_in(3, 0, big, {"restart step istep_restart"}, log);
    // The start time may be negative, unlike the other values of this line.
    c.time_start = p.get_dbl_in(4, -huge, huge, {"start time time_start", "s"}, log);

    p.read_count(in, log, 1);
    c.omega = p.get_dbl_in(1, 0.0, huge, {"frequency", "Hz"}, log);
}

// A line after the twelfth (a line added or a block pasted twice) would
// be dropped without a word; blank lines are only the file's end.
void note_text_after(FILE* in, FILE* log)
{
    int line = 13;
    for (int ch; (ch = std::getc(in)) != EOF;) {
        if (ch == '\n') {
            ++line;
        } else if (ch != ' ' && ch != '\t' && ch != '\r') {
            char taken[96];
            std::snprintf(taken, sizeof taken,
                          "the file has twelve lines, the lines from %d on are not read", line);
            dr_note_at_line(log, "text after line 12", file, line, taken);
            // One note is enough, since its text already covers every line from this one on.
            return;
        }
    }
}

} // namespace

dt_cntl dt_rd_cntl_data(FILE* in, FILE* log)
{
    dt_cntl d;
    cntl& c = d.c;
    c.isw_dim = 2;
    c.isw_subkind = 0;
    c.isw_variant = 0;
    c.coef_bh = 0.0;
    c.pi = t_cntl_pi;
    c.rad = t_cntl_rad;

    read_kind_line(d, in, log);
    read_limit_lines(c, in, log);
    read_switch_lines(c, in, log);
    read_solver_lines(d, in, log);
    // The step is checked against the tolerance the solvers will take.
    c.eps_zero = d.isw_zero == 1 ? d.val_zero : t_cntl_eps_zero_default;
    // Needs eps_zero, which is handed on to the time step's check, so it cannot move above the
    // assignment.
    read_driver_lines(c, in, log);
    note_text_after(in, log);

    // The comparison is strict: a step equal to the tolerance counts as none. With val_zero =
    // 0.001 in force, delta_t = 0.001 gives 0 and 0.002 gives 1.
    c.iswtrans = c.delta_t > c.eps_zero ? 1 : 0;
    return d;
}
