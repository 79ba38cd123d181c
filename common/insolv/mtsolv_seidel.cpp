#include "insolv/mtsolv_seidel.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "insolv/scaled_system.hpp"
#include "insolv/system_files.hpp"
#include "insolv/work_alloc.hpp"
#include "insolv/zero_rhs.hpp"
#include "log_lines.hpp"
#include "warning.hpp"

namespace {

// Relative change of y against x over [i0, i1); 0 unless both sums exceed
// eps_zero, NaN when a sweep produced a non-finite value.
double group_change(const std::vector<double>& y, const std::vector<double>& x,
                    std::int32_t i0, std::int32_t i1, double eps_zero)
{
    double dd = 0.0;
    double yy = 0.0;
    for (std::int32_t i = i0; i < i1; ++i) {
        dd += (y[i] - x[i]) * (y[i] - x[i]);
        yy += y[i] * y[i];
    }
    if (!std::isfinite(dd) || !std::isfinite(yy))
        return std::nan("");
    if (dd > eps_zero && yy > eps_zero)
        return std::sqrt(dd) / std::sqrt(yy);
    return 0.0;
}

// One sweep on the unit-diagonal system: y_i = b_i - sum_{c<i} a_ic y_c
// - sum_{c>i} a_ic x_c, each stored entry used once against x (its row) and
// once against the new y (its column).
void sweep(std::vector<double>& y, const std::vector<double>& b, const std::vector<double>& x,
           const std::vector<double>& a, const t_matrix_index& idx)
{
    const std::int64_t* rs = idx.row_start.data();
    const std::int32_t* col = idx.col.data();
    std::copy(b.begin(), b.end(), y.begin());
    for (std::int32_t i = 0; i + 1 < idx.ndim; ++i) {
        double yi = y[i];
        for (std::int64_t e = rs[i] + 1; e < rs[i + 1]; ++e)
            yi -= a[e] * x[col[e]];
        y[i] = yi;
        for (std::int64_t e = rs[i] + 1; e < rs[i + 1]; ++e)
            y[col[e]] -= a[e] * yi;
    }
}

} // namespace

void t_real_mtsolv_seidel(cntl c, FILE* fp_index, FILE* fp_matrix, FILE* fp_vector,
                          FILE* fp_solution, FILE* log)
{
    t_log_in_func(log, "t_real_mtsolv_seidel");
    t_iter_system<double> sys;
    t_rd_iter_system(c, fp_index, fp_matrix, fp_vector, sys, log);
    const t_matrix_index& idx = sys.idx;
    const std::int32_t ndim = idx.ndim;
    const std::int32_t ndim1 = idx.ndim1;
    // The second group starts at ndim1: a negative one would reach before
    // the first unknown.
    if (ndim1 < 0)
        t_fail(log, "      Error. ndim1 < 0 \n");
    std::vector<double> xvecr, xvecr0;
    t_alloc_or_fail(xvecr, ndim, "xvecr", log);
    t_alloc_or_fail(xvecr0, ndim, "xvecr0", log);
    t_scale_iter_system(c, sys, log);

    const std::vector<double>& b = sys.uvecr;
    double bb = 0.0;
    for (double v : b)
        bb += v * v;
    if (bb < c.eps_zero) {
        t_log_zero_rhs(log);
    } else {
        const double omega = c.acc_solv;
        std::vector<double>& y = xvecr;
        std::vector<double>& x = xvecr0;
        // The first sweep from x = 0 changes y by all of it.
        double eps = 1.0;
        for (int k = 0; k < c.itmax_solv;) {
            sweep(y, b, x, sys.amatr, idx);
            if (k >= 1) {
                eps = group_change(y, x, 0, ndim1, c.eps_zero);
                if (ndim1 < ndim) {
                    const double e2 = group_change(y, x, ndim1, ndim, c.eps_zero);
                    eps = std::isnan(e2) ? e2 : std::max(eps, e2);
                }
                std::fprintf(log, "      GS solver convergence iter = %d  eps = %e \n", k, eps);
                if (std::isnan(eps))
                    t_fail(log, "      Error. The residual is not a finite number.\n");
                if (c.eps_solv > eps)
                    break;
            }
            for (std::int32_t i = 0; i < ndim; ++i)
                x[i] = omega * y[i] + (1.0 - omega) * x[i];
            ++k;
        }
        if (!(c.eps_solv > eps))
            t_warn_tolerance(log,
                             "      Warning. GS solver not converged: eps = %e, eps_solv = %e\n",
                             eps, c.eps_solv);
        t_unscale_solution<double>(y, sys.amatr, idx);
    }
    t_wr_sys_solution<double>(fp_solution, xvecr, log);
}
