#include "insolv/mtsolv_iccg.hpp"

#include <cmath>
#include <span>
#include <vector>

#include "insolv/cg_kernels.hpp"
#include "insolv/scaled_system.hpp"
#include "insolv/system_files.hpp"
#include "insolv/work_alloc.hpp"
#include "insolv/zero_rhs.hpp"
#include "log_lines.hpp"
#include "warning.hpp"

namespace {

enum : int { opt_cg = 0, opt_iccg = 1, opt_scg = 2 };

const char* const convergence_line[3] = {
    "        CG solver convergence iter = %d deps = %e  rnorm = %e unorm = %e \n",
    "      ICCG solver convergence iter = %d deps = %e  rnorm = %e unorm = %e \n",
    "       SCG solver convergence iter = %d deps = %e  rnorm = %e unorm = %e \n",
};

const char* const solver_name[3] = {"CG", "ICCG", "SCG"};

[[noreturn]] void fail_not_finite(FILE* log, const char* what)
{
    t_fail(log, "      Error. The %s is not a finite number.\n", what);
}

// Bilinear sum (u, v) = sum u_i v_i (no conjugation).
template <class V>
V dot(const std::vector<V>& u, const std::vector<V>& v)
{
    V s{};
    for (std::size_t i = 0; i < u.size(); ++i)
        s += t_mul(u[i], v[i]);
    return s;
}

template <class V>
double norm2(const std::vector<V>& u)
{
    double s = 0.0;
    for (const V& v : u)
        s += t_abs2(v);
    return std::sqrt(s);
}

// The iteration for one arithmetic; name is the entry's log name.
template <class V>
void mtsolv_iccg(const cntl& c, FILE* fp_index, FILE* fp_matrix, FILE* fp_vector,
                 FILE* fp_solution, FILE* log, const char* name)
{
    t_log_in_func(log, name);
    const int iopt = c.iopt_solv;
    if (iopt < opt_cg || iopt > opt_scg)
        t_fail(log, "      Error. iopt_solv over the limit.\n");

    t_iter_system<V> sys;
    t_rd_iter_system(c, fp_index, fp_matrix, fp_vector, sys, log);
    const t_matrix_index& idx = sys.idx;
    const std::int32_t ndim = idx.ndim;
    std::vector<V> xvecr, pvecr, qvecr, rvecr, aorgr;
    t_alloc_or_fail(xvecr, ndim, "xvecr", log);
    t_alloc_or_fail(pvecr, ndim, "pvecr", log);
    t_alloc_or_fail(qvecr, ndim, "qvecr", log);
    t_alloc_or_fail(rvecr, ndim, "rvecr", log);

    t_scale_iter_system(c, sys, log);
    std::vector<V>& amatr = sys.amatr;
    if (iopt == opt_iccg) {
        t_alloc_or_fail(aorgr, idx.nnz(), "aorgr", log);
        aorgr = amatr;
        for (std::int32_t i = 0; i < ndim; ++i)
            amatr[idx.row_start[i]] = V(c.acc_solv);
        t_mtsolv_ldlt<V>(amatr, idx, c, log);
    }
    // The scaled rows (products, scale factors) and the preconditioner rows.
    const std::vector<V>& scaled = iopt == opt_iccg ? aorgr : amatr;
    // z = M^-1 r; returns (r, z).
    auto precondition = [&](std::vector<V>& z, const std::vector<V>& r) {
        if (iopt == opt_cg)
            return t_mtsolv_ltsub<V>(z, amatr, r, idx);
        if (iopt == opt_iccg)
            return t_mtsolv_ldltsub<V>(z, amatr, r, idx);
        z = r;
        return dot(r, z);
    };

    const std::vector<V>& b = sys.uvecr;
    rvecr = b;
    V rho = precondition(qvecr, rvecr);
    pvecr = qvecr;
    if (t_zero_size(rho) < c.eps_zero) {
        // Unconjugated products of the complex iteration can vanish for a
        // non-zero residual: that is a breakdown, not a zero right side.
        const double rz = norm2(rvecr) * norm2(qvecr);
        if (rz > 0.0 && t_zero_size(rho) <= 1e-12 * rz)
            t_fail(log, "      Error. breakdown of the iteration, {r}[LDLT]-1{r} is zero.\n");
        t_log_zero_rhs(log);
    } else {
        const double unorm = norm2(b);
        if (!std::isfinite(unorm))
            fail_not_finite(log, "right-side vector");
        // The zero tests of the loop compare with the values of the first
        // iteration: the scaled right side, and so every product, shrinks
        // with the model's scale while the iteration is still healthy.
        const double rho_ref = t_zero_size(rho);
        double sigma_ref = 0.0;
        double deps = 1.0;   // x = 0: the residual is the right side
        // x takes each step's alpha p with the next direction (one pass
        // reads p for both) or after the loop.
        V alpha{};
        bool x_behind = false;
        for (int k = 0; k < c.itmax_solv;) {
            const V sigma = t_mtsolv_amult<V>(qvecr, scaled, pvecr, idx);
            if (k == 0)
                sigma_ref = t_zero_size(sigma);
            if (t_zero_size(sigma) == 0.0 || t_zero_size(sigma) < c.eps_zero * sigma_ref) {
                std::fprintf(log, "      Note. {p}[A]{p} is zero.\n");
                break;
            }
            alpha = t_div(rho, sigma);
            double rr = 0.0;
            for (std::int32_t i = 0; i < ndim; ++i) {
                rvecr[i] -= t_mul(alpha, qvecr[i]);
                rr += t_abs2(rvecr[i]);
            }
            x_behind = true;
            const double rnorm = std::sqrt(rr);
            deps = rnorm / unorm;
            std::fprintf(log, convergence_line[iopt], k, deps, rnorm, unorm);
            if (!std::isfinite(deps))
                fail_not_finite(log, "residual");
            if (c.eps_solv > deps)
                break;
            const V rho1 = precondition(qvecr, rvecr);
            if (t_zero_size(rho1) < c.eps_zero * rho_ref) {
                std::fprintf(log, "      Note. {r}[LDLT]-1{r} is zero.\n");
                break;
            }
            const V beta = t_div(rho1, rho);
            for (std::int32_t i = 0; i < ndim; ++i) {
                xvecr[i] += t_mul(alpha, pvecr[i]);
                pvecr[i] = qvecr[i] + t_mul(beta, pvecr[i]);
            }
            x_behind = false;
            rho = rho1;
            ++k;
        }
        if (x_behind)
            for (std::int32_t i = 0; i < ndim; ++i)
                xvecr[i] += t_mul(alpha, pvecr[i]);
        if (!(c.eps_solv > deps))
            t_warn_tolerance(log,
                             "      Warning. %s solver not converged: deps = %e, eps_solv = %e\n",
                             solver_name[iopt], deps, c.eps_solv);
        t_unscale_solution<V>(xvecr, scaled, idx);
    }
    t_wr_sys_solution<V>(fp_solution, xvecr, log);
}

} // namespace

void t_real_mtsolv_iccg(cntl c, FILE* fp_index, FILE* fp_matrix, FILE* fp_vector,
                        FILE* fp_solution, FILE* log)
{
    mtsolv_iccg<double>(c, fp_index, fp_matrix, fp_vector, fp_solution, log,
                        "t_real_mtsolv_iccg");
}

void t_cmplx_mtsolv_iccg(cntl c, FILE* fp_index, FILE* fp_matrix, FILE* fp_vector,
                         FILE* fp_solution, FILE* log)
{
    mtsolv_iccg<t_cplx>(c, fp_index, fp_matrix, fp_vector, fp_solution, log,
                        "t_cmplx_mtsolv_iccg");
}
