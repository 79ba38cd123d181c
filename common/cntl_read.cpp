#include "cntl_read.hpp"

#include <limits>

#include "log_lines.hpp"
#include "param_line.hpp"

namespace {

constexpr int big = 1000000000;
constexpr double huge = 1e300;

void read_limits(t_cntl_kind kind, cntl& c, FILE* in, FILE* log)
{
    t_param_line p;
    int n = p.read(in, log);
    bool ok = kind == t_cntl_kind::scalar ? n == 6 : (n == 7 || n == 8);
    if (!ok)
        t_stop_param_count(p.line, log);
    c.maxnog = p.get_int_in(1, 1, big, "node limit maxnog", log);
    c.maxfelm = p.get_int_in(2, 1, big, "element limit maxfelm", log);
    c.maxbelm = p.get_int_in(3, 0, big, "boundary-element limit maxbelm", log);
    c.maxprp = p.get_int_in(4, 1, big, "property limit maxprp", log);
    c.maxndim = p.get_int_in(5, 1, big, "unknown limit maxndim", log);
    c.maxnzero = p.get_int_in(6, 1, big, "row non-zero limit maxnzero", log);
    if (kind != t_cntl_kind::scalar)
        c.maxedg = p.get_int_in(7, 1, big, "edge limit maxedg", log);
}

void read_switches(t_cntl_kind kind, cntl& c, FILE* in, FILE* log)
{
    t_param_line p;
    bool scalar = kind == t_cntl_kind::scalar;
    p.read_count(in, log, scalar ? 6 : 7);
    c.iswtxt = p.get_int_in(1, 0, 1, "text switch iswtxt", log);
    c.iswnumb = p.get_int_in(2, 0, 1, "numbering switch iswnumb", log);
    c.isproptv = p.get_int_in(3, 0, 1, "switch isproptv", log);
    c.iswpropsg = p.get_int_in(4, 0, 1, "switch iswpropsg", log);
    c.iswh0vect = p.get_int_in(5, 0, 1, "switch iswh0vect", log);
    if (scalar) {
        c.iswbelm = p.get_int_in(6, 0, 1, "switch iswbelm", log);
    } else {
        c.iswj0vect = p.get_int_in(6, 0, 1, "switch iswj0vect", log);
        c.iswbelm = p.get_int_in(7, 0, 1, "switch iswbelm", log);
    }
}

void read_kind_line(t_cntl_kind kind, bool stepping, cntl& c, FILE* in, FILE* log)
{
    t_param_line p;
    if (kind == t_cntl_kind::harmonic) {
        p.read_count(in, log, 3);
        c.iswpropep = p.get_int_in(1, 0, 1, "switch iswpropep", log);
        c.iswpropcp = p.get_int_in(2, 0, 1, "switch iswpropcp", log);
        c.omega = p.get_dbl_in(3, 0.0, huge, "frequency (Hz)", log) * t_cntl_two_pi;
    } else {
        p.read_count(in, log, 2);
        c.iswtrans = p.get_int_in(1, 0, 1, "previous-step switch iswtrans", log);
        c.delta_t = t_get_time_step(p, 2, stepping || c.iswtrans == 1, log);
    }
}

void read_solver_lines(cntl& c, FILE* in, FILE* log)
{
    t_param_line p;
    p.read_count(in, log, 2);
    c.isw_solv = p.get_int_in(1, 0, 3, "solver isw_solv", log);
    int opt_hi = c.isw_solv == 1 ? 2 : c.isw_solv == 3 ? big : 1;
    c.iopt_solv = p.get_int_in(2, 0, opt_hi, "solver option iopt_solv", log);

    if (c.isw_solv >= 1) {
        p.read_count(in, log, 3);
        c.itmax_solv = p.get_int_in(1, 0, big, "solver iteration limit itmax_solv", log);
        c.eps_solv = p.get_dbl_in(2, 0.0, huge, "solver tolerance eps_solv", log);
        c.acc_solv = p.get_dbl_in(3, 0.0, huge, "solver acceleration acc_solv", log);
        // A relative residual is met before the first step: 1e6 for 1e-6.
        // Standard error hears it once, not at every B-H iteration.
        if (c.eps_solv >= 1.0) {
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
    int isw_zero = p.get_int_in(1, 0, 1, "zero tolerance switch isw_zero", log);
    double zero = p.get_dbl_in(2, 0.0, huge, "zero tolerance val_zero", log);
    c.eps_zero = isw_zero == 1 ? zero : t_cntl_eps_zero_default;

    if (c.isw_solv == 3) {
        p.read_count(in, log, 3);
        c.lop1 = p.get_int_in(1, 1, 3, "library setting lop1", log);
        c.lu0sw = p.get_int_in(2, 1, 4, "library setting lu0sw", log);
        // 0, what the front end writes, keeps the record's value: the
        // multigrid library takes 0.1 to 0.8 and repairs anything else to
        // its own 0.2 with a warning on every call.
        const double rto = p.get_dbl_in(3, 0.0, 0.8, "library setting rto", log);
        if (rto > 0.0)
            c.rto = rto;
    }
}

} // namespace

double t_get_time_step(const t_param_line& p, int ip, bool stepping, FILE* log)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double dt = p.get_dbl(ip, -inf, inf, log);
    const char* name = "time step(cntl.delta_t)";
    // A step of no time (or back in time) from the previous values would
    // give the steady state, or worse, in place of the step.
    if (stepping && dt == 0.0) {
        std::fputs("      Error. time step(cntl.delta_t) is zero.\n", log);
        t_stop_at_line(p.line, log);
    }
    if (stepping && !(dt > 0.0))
        t_stop_param_domain(p.line, ip, name, dt, "not above 0", log);
    // A first step from rest takes 0 for no time term (the steady state); a
    // step back in time is none.
    if (dt < 0.0 || dt > huge)
        t_stop_param_domain(p.line, ip, name, dt, dt < 0.0 ? "below 0" : "above 1e+300", log);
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
        break;
    }
    return "sc-cntl-data.txt";
}

void t_rd_cntl_file(t_cntl_kind kind, cntl& c, FILE* log, bool stepping)
{
    const char* name = t_cntl_file_name(kind);
    t_log_now_reading(log, name);
    FILE* in = t_open_or_fail(name, "r", log);
    read_limits(kind, c, in, log);
    read_switches(kind, c, in, log);
    read_kind_line(kind, stepping, c, in, log);
    read_solver_lines(c, in, log);
    std::fclose(in);
}

void t_rd_cntl_data(t_cntl_kind kind, cntl& c, FILE* log)
{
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
    c.isw_dim = p.get_int(1, 0, 1, log);
    std::fclose(in);
}

void t_rd_dimension_data_or_3d(cntl& c, FILE* log)
{
    t_log_now_reading(log, "t-dimension-data.txt");
    FILE* in = t_fopen_optional("t-dimension-data.txt", "r");
    if (in == nullptr) {
        std::fputs("  Note. Can't open t-dimension-data.txt. \n"
                   "        So, 3D analysis is chosen. \n", log);
        c.isw_dim = 2;
        return;
    }
    t_param_line p;
    p.read_count(in, log, 1);
    c.isw_dim = p.get_int(1, 0, 2, log);
    std::fclose(in);
}
