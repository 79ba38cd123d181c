/*
 * Fills the control record from the text file of the chosen analysis kind and the dimension switch
 * from a second file. The control file is read line by line in a fixed order: limits, switches,
 * the line of the kind, solver lines. Some values decide what follows, as the solver choice sets
 * which lines must be present and the kind sets how many fields a line has. Fields are
 * range-checked as they are stored, with the limits taken from one table that t_cntl_limit_of also
 * gives to other callers.
 */
#include "cntl_read.hpp"

#include <cstdlib>
#include <limits>

#include "log_lines.hpp"
#include "param_line.hpp"

namespace {

// Upper bounds for fields with no narrower range of their own. 10^9 still fits a 32-bit int.
constexpr int big = 1000000000;
constexpr double huge = 1e300;

// A limit N admits N - 1 entries: the solvers' lists need room for their
// end line at least.
constexpr t_cntl_limit limits[] = {
    {&cntl::maxnog, 1, 1, big, {"node limit maxnog"}},
    {&cntl::maxfelm, 1, 1, big, {"element limit maxfelm"}},
    {&cntl::maxbelm, 0, 0, big, {"boundary-element limit maxbelm"}},
    {&cntl::maxcelm, 0, 0, big, {"g-element limit maxcelm"}},
    {&cntl::maxprp, 1, 1, big, {"property limit maxprp"}},
    {&cntl::maxtdat, 0, 0, big, {"table-point limit maxtdat"}},
    {&cntl::maxndim, 1, 0, big, {"unknown limit maxndim"}},
    {&cntl::maxnzero, 1, 0, big, {"row non-zero limit maxnzero"}},
    {&cntl::maxedg, 1, 0, big, {"edge limit maxedg"}},
};

void read_limits(t_cntl_kind kind, cntl& c, FILE* in, FILE* log)
{
    t_param_line p;
    int n = p.read(in, log);
    // The scalar line has no edge limit, hence six fields. The other kinds take seven or eight,
    // and an eighth is accepted but not stored.
    bool ok = kind == t_cntl_kind::scalar ? n == 6 : (n == 7 || n == 8);
    if (!ok)
        t_stop_param_count(p.line, log);
    // Order of the fields on the line: entry k is field k + 1. A scalar run stops before the last
    // entry, so maxedg keeps its earlier value.
    static constexpr int cntl::*line1[] = {&cntl::maxnog,  &cntl::maxfelm,  &cntl::maxbelm,
                                           &cntl::maxprp,  &cntl::maxndim,   &cntl::maxnzero,
                                           &cntl::maxedg};
    const int fields = kind == t_cntl_kind::scalar ? 6 : 7;
    for (int k = 0; k < fields; ++k)
        t_get_cntl_limit(p, k + 1, line1[k], c, log);
}

void read_switches(t_cntl_kind kind, cntl& c, FILE* in, FILE* log)
{
    t_param_line p;
    bool scalar = kind == t_cntl_kind::scalar;
    p.read_count(in, log, scalar ? 6 : 7);
    c.iswtxt = p.get_int_in(1, 0, 1, {"text switch iswtxt"}, log);
    c.iswnumb = p.get_int_in(2, 0, 1, {"numbering switch iswnumb"}, log);
    c.isproptv = p.get_int_in(3, 0, 1, {"switch isproptv"}, log);
    c.iswpropsg = p.get_int_in(4, 0, 1, {"switch iswpropsg"}, log);
    c.iswh0vect = p.get_int_in(5, 0, 1, {"switch iswh0vect"}, log);
    if (scalar) {
        // Field 6 means iswbelm in a scalar file but iswj0vect in the others, where iswbelm moves
        // to field 7.
        c.iswbelm = p.get_int_in(6, 0, 1, {"switch iswbelm"}, log);
    } else {
        c.iswj0vect = p.get_int_in(6, 0, 1, {"switch iswj0vect"}, log);
        c.iswbelm = p.get_int_in(7, 0, 1, {"switch iswbelm"}, log);
    }
}

void read_kind_line(t_cntl_kind kind, bool stepping, cntl& c, FILE* in, FILE* log)
{
    t_param_line p;
    if (kind == t_cntl_kind::harmonic) {
        p.read_count(in, log, 3);
        c.iswpropep = p.get_int_in(1, 0, 1, {"switch iswpropep"}, log);
        c.iswpropcp = p.get_int_in(2, 0, 1, {"switch iswpropcp"}, log);
        // The file gives hertz and the record holds rad/s: 50 becomes 314.15926.
        c.omega = p.get_dbl_in(3, 0.0, huge, {"frequency", "Hz"}, log) * t_cntl_two_pi;
    } else {
        p.read_count(in, log, 2);
        c.iswtrans = p.get_int_in(1, 0, 1, {"previous-step switch iswtrans"}, log);
        // iswtrans has to be read first, because a run that uses the previous step needs a
        // positive delta_t even when stepping is false.
        c.delta_t = t_get_time_step(p, 2, stepping || c.iswtrans == 1, log);
    }
}

void read_solver_lines(cntl& c, FILE* in, FILE* log)
{
    t_param_line p;
    p.read_count(in, log, 2);
    c.isw_solv = p.get_int_in(1, 0, 3, {"solver isw_solv"}, log);
    // The option range depends on the solver just read: 0..2 for solver 1, 0..10^9 for solver 3,
    // and 0..1 for solvers 0 and 2.
    int opt_hi = c.isw_solv == 1 ? 2 : c.isw_solv == 3 ? big : 1;
    c.iopt_solv = p.get_int_in(2, 0, opt_hi, {"solver option iopt_solv"}, log);

    // Solver 0 has no iteration line, so the next line of its file is already the zero tolerance.
    if (c.isw_solv >= 1) {
        p.read_count(in, log, 3);
        c.itmax_solv = p.get_int_in(1, 0, big, {"solver iteration limit itmax_solv"}, log);
        c.eps_solv = p.get_dbl_in(2, 0.0, huge, {"solver tolerance eps_solv"}, log);
        c.acc_solv = p.get_dbl_in(3, 0.0, huge, {"solver acceleration acc_solv"}, log);
        // A relative residual is met before the first step: 1e6 for 1e-6.
        // Standard error hears it once, not at every B-H iteration.
        if (c.eps_solv >= 1.0) {
            // Static, so it lasts for the whole process and spans repeated reads of the file. The
            // log still gets the note each time.
            static bool said = false;
            const char* note = "  Note. eps_solv %g is not below 1: the first step of the "
                               "iteration meets it.\n";
            std::fprintf(log, note, c.eps_solv);
            if (!said)
                std::fprintf(stderr, note, c.eps_solv);
            said = true;
        }
    }

    p.read_count(in, log, 2);
    int isw_zero = p.get_int_in(1, 0, 1, {"zero tolerance switch isw_zero"}, log);
    double zero = p.get_dbl_in(2, 0.0, huge, {"zero tolerance val_zero"}, log);
    // Both fields must be valid even when the switch is 0, though the value is then dropped for
    // the default.
    c.eps_zero = isw_zero == 1 ? zero : t_cntl_eps_zero_default;

    if (c.isw_solv == 3) {
        p.read_count(in, log, 3);
        c.lop1 = p.get_int_in(1, 1, 3, {"library setting lop1"}, log);
        c.lu0sw = p.get_int_in(2, 1, 4, {"library setting lu0sw"}, log);
        // 0, what the front end writes, keeps the record's value: the
        // multigrid library takes 0.1 to 0.8 and repairs anything else to
        // its own 0.2 with a warning on every call.
        const double rto = p.get_dbl_in(3, 0.0, 0.8, {"library setting rto"}, log);
        if (rto > 0.0)
            c.rto = rto;
    }
}

} // namespace

// Finds the row by comparing member pointers, so the table order does not matter. A new limit
// needs a row here before it can be read through t_get_cntl_limit.
const t_cntl_limit& t_cntl_limit_of(int cntl::*field)
{
    for (const t_cntl_limit& row : limits)
        if (row.field == field)
            return row;
    std::abort();   // a field of cntl that is no limit: a caller's slip
}

void t_get_cntl_limit(const t_param_line& p, int ip, int cntl::*field, cntl& c, FILE* log,
                      bool master)
{
    const t_cntl_limit& row = t_cntl_limit_of(field);
    // master only swaps the lower bound; the upper bound and the name in messages stay the same.
    c.*field = p.get_int_in(ip, master ? row.master_lo : row.lo, row.hi, row.name, log);
}

double t_get_time_step(const t_param_line& p, int ip, bool stepping, FILE* log, double least)
{
    const double inf = std::numeric_limits<double>::infinity();
    const t_field_name name{"time step delta_t", "s"};
    // The range is left open so that the tests below choose the message. Their order matters: with
    // stepping and least = 1e-6, 0 stops at the first test, -0.5 at the second and 1e-7 at the
    // third, while 1e-3 is returned.
    const double dt = p.get_dbl_in(ip, -inf, inf, name, log);
    // A step of no time (or back in time) from the previous values would
    // give the steady state, or worse, in place of the step.
    if (stepping && dt == 0.0)
        p.stop_field(ip, name, t_why_not_above(0.0),
                     "      Error. time step(cntl.delta_t) is zero.\n", log);
    // Written as a negated comparison so that a NaN would fail it as well.
    if (stepping && !(dt > 0.0))
        p.stop_domain(ip, name, t_why_not_above(0.0), false, log);
    // The solvers stop a step at or below their zero tolerance with the
    // line of a step of none.
    if (stepping && !(dt > least))
        p.stop_field(ip, name, t_why_step_too_short(least, "in a run with steps"),
                     "      Error. time step(cntl.delta_t) is zero.\n", log);
    // A first step from rest takes 0 for no time term (the steady state); a
    // step back in time is none.
    if (dt < 0.0 || dt > huge)
        p.stop_domain(ip, name, dt < 0.0 ? t_why_below(0.0) : t_why_above(huge), false, log);
    return dt;
}

const char* t_cntl_file_name(t_cntl_kind kind)
{
    switch (kind) {
    case t_cntl_kind::harmonic:
        return "as-cntl-data.txt";
    case t_cntl_kind::transient:
        return "at-cntl-data.txt";
    case t_cntl_kind::scalar:
        // Leaves the switch for the return below, which also covers a value outside the
        // enumeration.
        break;
    }
    return "sc-cntl-data.txt";
}

void t_rd_cntl_file(t_cntl_kind kind, cntl& c, FILE* log, bool stepping)
{
    const char* name = t_cntl_file_name(kind);
    t_log_now_reading(log, name);
    FILE* in = t_open_or_fail(name, "r", log);
    // The four readers share one stream and each takes up where the last one stopped, so their
    // order is the line order of the file. isw_dim is not set here.
    read_limits(kind, c, in, log);
    read_switches(kind, c, in, log);
    read_kind_line(kind, stepping, c, in, log);
    read_solver_lines(c, in, log);
    std::fclose(in);
}

void t_rd_cntl_data(t_cntl_kind kind, cntl& c, FILE* log)
{
    // The control file comes first, with stepping left at its default, then the dimension file.
    t_rd_cntl_file(kind, c, log);
    t_rd_dimension_data(c, log);
}

void t_rd_dimension_data(cntl& c, FILE* log)
{
    const char* name = "t-dimension-data.txt";
    t_log_now_reading(log, name);
    FILE* in = t_open_or_fail(name, "r", log);
    t_param_line p;
    p.read_count(in, log, 1);
    // Only the two-dimensional kinds 0 and 1 are accepted here; t_rd_dimension_data_or_3d also
    // takes 2.
    c.isw_dim = p.get_int_in(1, 0, 1, {"dimension isw_dim"}, log);
    std::fclose(in);
}

void t_rd_dimension_data_or_3d(cntl& c, FILE* log)
{
    t_log_now_reading(log, "t-dimension-data.txt");
    FILE* in = t_fopen_optional("t-dimension-data.txt", "r");
    // A file that can't be opened is no failure here: it selects three dimensions, and the early
    // return leaves nothing to close.
    if (in == nullptr) {
        std::fputs("  Note. Can't open t-dimension-data.txt. \n"
                   "        So, 3D analysis is chosen. \n", log);
        c.isw_dim = 2;
        return;
    }
    t_param_line p;
    p.read_count(in, log, 1);
    c.isw_dim = p.get_int_in(1, 0, 2, {"dimension isw_dim"}, log);
    std::fclose(in);
}
