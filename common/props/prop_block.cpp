#include "props/prop_block.hpp"

#include <cmath>

#include "param_line.hpp"

namespace {

constexpr double huge = 1e300;

} // namespace

t_prop_head t_rd_prop_head(FILE* in, FILE* log, int maxprp, int count)
{
    t_param_line p;
    p.read_count(in, log, count);
    t_prop_head h{};
    h.nop = p.get_int(1, 0, maxprp, log);
    h.iswtv = p.get_int(2, 0, maxprp, log);
    for (int k = 3; k <= count; ++k)
        h.flag[k - 3] = p.get_int(k, 0, 1, log);
    return h;
}

long t_line_at(FILE* in, long offset)
{
    if (offset < 0 || std::fseek(in, 0, SEEK_SET) != 0)
        return 0;
    long line = 1;
    for (long k = 0; k < offset; ++k) {
        const int ch = std::getc(in);
        if (ch == EOF)
            break;
        if (ch == '\n')
            ++line;
    }
    return line;
}

void t_rd_prop_values(FILE* in, FILE* log, int count, double* v,
                      t_prop_value_names nonnegative)
{
    t_param_line p;
    p.read_count(in, log, count);
    for (int k = 1; k <= count; ++k) {
        const char* name = nonnegative != nullptr ? nonnegative[k - 1] : nullptr;
        v[k - 1] = name != nullptr ? p.get_dbl_in(k, 0.0, huge, name, log)
                                   : p.get_dbl(k, -huge, huge, log);
    }
}

t_prop_vec t_rd_prop_vec(FILE* in, FILE* log, int maxprp, bool phased)
{
    t_param_line p;
    p.read_count(in, log, phased ? 6 : 5);
    t_prop_vec v{};
    v.lno = p.get_int(1, 0, maxprp, log);
    for (int k = 0; k < 3; ++k)
        v.dir[k] = p.get_dbl(k + 2, -huge, huge, log);
    v.amp = p.get_dbl(5, -huge, huge, log);
    if (phased)
        v.phase = p.get_dbl(6, -huge, huge, log);
    return v;
}

void t_prop_vec_along_z(const cntl& c, t_prop_vec& v)
{
    if (c.isw_dim != 0 && c.isw_dim != 1)
        return;
    v.dir[0] = 0.0;
    v.dir[1] = 0.0;
    v.dir[2] = 1.0;
    v.lno = 0;
}

void t_prop_vec_unit_for_table(const cntl& c, int iswtv, t_prop_vec& v)
{
    if (c.isproptv == 1 && iswtv >= 1) {
        v.amp = 1.0;
        v.phase = 0.0;
    }
}

t_prop_mhj t_rd_prop_mhj(const cntl& c, int iswtv, FILE* in, FILE* log, bool phased)
{
    t_prop_mhj v;
    v.m = t_rd_prop_vec(in, log, c.maxprp, phased);
    v.h = t_rd_prop_vec(in, log, c.maxprp, phased);
    v.j = t_rd_prop_vec(in, log, c.maxprp, phased);
    t_prop_vec_along_z(c, v.j);
    t_prop_vec_unit_for_table(c, iswtv, v.m);
    return v;
}

void t_prop_vec_real(const t_prop_vec& v, double eps_zero, double* out)
{
    const double* d = v.dir;
    double d2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    if (d2 > eps_zero) {
        // d_k / |d| stays within [-1, 1]; hypot keeps |d| finite where d2
        // overflows, so large directions still give the amplitude.
        double norm = std::hypot(d[0], d[1], d[2]);
        for (int k = 0; k < 3; ++k)
            out[k] = d[k] / norm * v.amp;
    } else {
        for (int k = 0; k < 3; ++k)
            out[k] = d[k] * v.amp;
    }
}

void t_prop_vec_phasor(const t_prop_vec& v, double eps_zero, double rad,
                       std::complex<double>* out)
{
    double re[3];
    t_prop_vec_real(v, eps_zero, re);
    double c = std::cos(v.phase * rad);
    double s = std::sin(v.phase * rad);
    for (int k = 0; k < 3; ++k)
        out[k] = {re[k] * c, re[k] * s};
}

std::complex<double> t_phasor(double amp, double phase_deg, double rad)
{
    return {amp * std::cos(phase_deg * rad), amp * std::sin(phase_deg * rad)};
}
