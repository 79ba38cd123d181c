#include <cmath>

#include "at_tfunc.hpp"
#include "log_lines.hpp"

namespace {

[[noreturn]] void fail_refer(const char* why, FILE* log)
{
    t_fail(log, "      Error. in at_tfunc_refer.\n             %s \n", why);
}

} // namespace

void at_tfunc_refer(int nop, double t, double& v, double& w, const std::vector<int>& notd,
                    const std::vector<std::vector<double>>& points, double eps_zero, FILE* log)
{
    if (nop <= 0)
        fail_refer("nop <= 0", log);
    const std::size_t p = static_cast<std::size_t>(nop);
    const int n = p < notd.size() ? notd[p] : 0;
    if (n < 2 || points[p].size() < 3 * static_cast<std::size_t>(n))
        fail_refer("notd < 2", log);
    const double* pt = points[p].data();   // (t, v, w) per point

    int i = 1;
    while (i < n - 1 && t > pt[3 * i])
        ++i;
    const double* a = pt + 3 * (i - 1);
    const double* b = pt + 3 * i;
    const double dt = b[0] - a[0];
    if (dt < eps_zero)
        fail_refer("t2 < t1", log);
    v = a[1] + (t - a[0]) * (b[1] - a[1]) / dt;
    w = a[2] + (t - a[0]) * (b[2] - a[2]) / dt;
}

double at_tfunc_value(const at_tfunc_table& f, int nop, double t, double eps_zero, FILE* log)
{
    double v = 0.0, w = 0.0;
    at_tfunc_refer(nop, t, v, w, f.notd, f.points, eps_zero, log);
    const double* k = &f.consts[5 * static_cast<std::size_t>(nop)];
    return v * std::cos(k[0] * t + k[1]) * (k[3] + k[4] * std::exp(-k[2] * t));
}
