#include "cntl_read.hpp"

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
    c.maxnog = p.get_int(1, 1, big, log);
    c.maxfelm = p.get_int(2, 1, big, log);
    c.maxbelm = p.get_int(3, 0, big, log);
    c.maxprp = p.get_int(4, 1, big, log);
    c.maxndim = p.get_int(5, 1, big, log);
    c.maxnzero = p.get_int(6, 1, big, log);
    if (kind != t_cntl_kind::scalar)
        c.maxedg = p.get_int(7, 1, big, log);
}

void read_switches(t_cntl_kind kind, cntl& c, FILE* in, FILE* log)
{
    t_param_line p;
    bool scalar = kind == t_cntl_kind::scalar;
    p.read_count(in, log, scalar ? 6 : 7);
    c.iswtxt = p.get_int(1, 0, 1, log);
    c.iswnumb = p.get_int(2, 0, 1, log);
    c.isproptv = p.get_int(3, 0, 1, log);
    c.iswpropsg = p.get_int(4, 0, 1, log);
    c.iswh0vect = p.get_int(5, 0, 1, log);
    if (scalar) {
        c.iswbelm = p.get_int(6, 0, 1, log);
    } else {
        c.iswj0vect = p.get_int(6, 0, 1, log);
        c.iswbelm = p.get_int(7, 0, 1, log);
    }
}

void read_kind_line(t_cntl_kind kind, bool stepping, cntl& c, FILE* in, FILE* log)
{
    t_param_line p;
    if (kind == t_cntl_kind::harmonic) {
        p.read_count(in, log, 3);
        c.iswpropep = p.get_int(1, 0, 1, log);
        c.iswpropcp = p.get_int(2, 0, 1, log);
        c.omega = p.get_dbl(3, 0.0, huge, log) * t_cntl_two_pi;
    } else {
        p.read_count(in, log, 2);
        c.iswtrans = p.get_int(1, 0, 1, log);
        c.delta_t = p.get_dbl(2, -huge, huge, log);
        // A step of no time (or back in time) from the previous values would
        // give the steady state, or worse, in place of the step.
        if ((stepping || c.iswtrans == 1) && !(c.delta_t > 0.0)) {
            std::fputs("      Error. time step(cntl.delta_t) is zero.\n", log);
            t_stop_at_line(p.line, log);
        }
        // A first step from rest takes 0 for no time term (the steady
        // state); a step back in time is none.
        if (c.delta_t < 0.0)
            t_stop_param_domain(p.line, 2, "time step(cntl.delta_t)", c.delta_t, "below 0", log);
    }
}

void read_solver_lines(cntl& c, FILE* in, FILE* log)
{
    t_param_line p;
    p.read_count(in, log, 2);
    c.isw_solv = p.get_int(1, 0, 3, log);
    int opt_hi = c.isw_solv == 1 ? 2 : c.isw_solv == 3 ? big : 1;
    c.iopt_solv = p.get_int(2, 0, opt_hi, log);

    if (c.isw_solv >= 1) {
        p.read_count(in, log, 3);
        c.itmax_solv = p.get_int(1, 0, big, log);
        c.eps_solv = p.get_dbl(2, 0.0, huge, log);
        c.acc_solv = p.get_dbl(3, 0.0, huge, log);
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
    int isw_zero = p.get_int(1, 0, 1, log);
    double zero = p.get_dbl(2, 0.0, huge, log);
    c.eps_zero = isw_zero == 1 ? zero : t_cntl_eps_zero_default;

    if (c.isw_solv == 3) {
        p.read_count(in, log, 3);
        c.lop1 = p.get_int(1, 1, 3, log);
        c.lu0sw = p.get_int(2, 1, 4, log);
        // 0, what the front end writes, keeps the record's value: the
        // multigrid library takes 0.1 to 0.8 and repairs anything else to
        // its own 0.2 with a warning on every call.
        const double rto = p.get_dbl(3, 0.0, 0.8, log);
        if (rto > 0.0)
            c.rto = rto;
    }
}

} // namespace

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
