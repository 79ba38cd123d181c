// Conjugate gradients preconditioned by one multigrid cycle per step, with
// the coarse smoother weights, the diagonal-dominance figures, the start
// measure of mknrlms and one progress line per step.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "amg_cycle.hpp"
#include "amg_line.hpp"
#include "amg_work.hpp"
#include "ns22_kernels.hpp"

namespace {

// Runs preconditioned conjugate gradients in double precision, with one amgslv_dns22 cycle as the
// preconditioner and the coarse-level vectors in single precision. rcamgsolve_dns22 inverts the
// coarse diagonals, has mknrlms fix the reference norms, rebuilds the residual and then iterates
// on X in place. The measure chosen by param(6) reaches only the progress line before the
// iteration and the codes set along with it; the loop and its stopping test use the 2-norm over
// stotl2. IERR carries warnings that let the run go on as well as errors that end it.
constexpr const char* tag = "rcamg_dns22";
constexpr int code_small_rhs = 1010;
constexpr int code_coarse_diag = 1100;
constexpr int code_nan_rhs = 10010;

double sum_squares(const double* v, int n)
{
    double s = 0.0;
    for (int i = 0; i < n; ++i)
        s += v[i] * v[i];
    return s;
}

double dot(const double* a, const double* b, int n)
{
    double s = 0.0;
    for (int i = 0; i < n; ++i)
        s += a[i] * b[i];
    return s;
}

void stots_line(double v)
{
    amg_format_line(" (mknrlms)           ; stots= %.6E", v);
}

// The measures of param(6): reference stots of b, measure Abrs of r.
void select_measure(double& stots, double& Abrs, double rnrm2, const double* R,
                    const double* X, const double* AD, const double* ALU, const double* B,
                    const int* LND, int ND, double sel, int& IERR)
{
    // Keeps the later division away from a vanishing reference and lets the caller carry on. The
    // fallbacks are the norms of a vector of ones: for ND = 4 they are 2 in case 2, 4 in case 3
    // and 1 in case 4.
    auto small_reference = [&](double fallback) {
        stots = fallback;
        IERR = code_small_rhs;
        amg_code_line("mknrlm", code_small_rhs, nullptr, true);
    };
    if (sel == 2.0) {
        std::vector<double> w;
        if (!amg_take(w, ND)) {
            IERR = amg_err_alloc;
            amg_code_line(tag, amg_err_alloc);
            return;
        }
        // ALU holds the off-diagonal entries row after row with no row starts, so pos has to run
        // through the rows in order.
        int pos = 0;
        for (int i = 0; i < ND; ++i) {
            double row = std::fabs(AD[i]);
            for (int m = 0; m < LND[i]; ++m, ++pos)
                row += std::fabs(ALU[pos]);
            // Each row is weighted by the inverse of its absolute row sum: a diagonal of 4 with
            // neighbours -1 and -1 gives 1/6, so an entry B = 12 adds 2 squared to s.
            w[i] = 1.0 / row;
        }
        double s = 0.0, t = 0.0;
        for (int i = 0; i < ND; ++i) {
            s += (B[i] * w[i]) * (B[i] * w[i]);
            t += (R[i] * w[i]) * (R[i] * w[i]);
        }
        // mknrlms has already tested the plain sum of B, so a NaN here comes in through the
        // weights. stots keeps its preset value.
        if (std::isnan(s)) {
            IERR = code_nan_rhs;
            amg_code_line("mknrlm", code_nan_rhs);
            Abrs = rnrm2;
            return;
        }
        stots = std::sqrt(std::fabs(s));
        stots_line(stots);
        if (std::isless(stots, 1e-12))
            small_reference(std::sqrt(static_cast<double>(ND)));
        Abrs = std::sqrt(std::fabs(t)) / stots;
    } else if (sel == 3.0) {
        double s = 0.0, t = 0.0;
        for (int i = 0; i < ND; ++i) {
            s += std::fabs(B[i]);
            t += std::fabs(R[i]);
        }
        stots = s;
        stots_line(stots);
        if (std::isless(stots, 1e-12))
            small_reference(static_cast<double>(ND));
        Abrs = t / stots;
    } else if (sel == 4.0) {
        const int one = 1;
        double bmax = 0.0, rmax = 0.0;
        mxvlabs_dd(&bmax, B, &one, &ND);
        mxvlabs_dd(&rmax, R, &one, &ND);
        stots = bmax;
        stots_line(stots);
        if (std::isless(stots, 1e-12))
            small_reference(1.0);
        Abrs = rmax / stots;
    } else if (sel == 5.0) {
        const int one = 1;
        double xmax = 0.0, rmax = 0.0;
        mxvlabs_dd(&xmax, X, &one, &ND);
        mxvlabs_dd(&rmax, R, &one, &ND);
        stots = xmax;
        stots_line(stots);
        // The residual is taken at the first row where |X| is largest. X = (1, -4, 2) and R = (9,
        // 0.2, 1) give k = 1 and Abrs = 0.2 / 4 = 0.05, although R is larger elsewhere.
        int k = -1;
        for (int i = 0; i < ND && k < 0; ++i)
            if (std::fabs(X[i]) == xmax)
                k = i;
        // A vanishing start vector (or none at its maximum) measures the
        // largest absolute residual.
        if (std::isless(stots, 1e-12) || k < 0)
            Abrs = rmax;
        else
            Abrs = std::fabs(R[k]) / stots;
    } else {
        // The selector is compared exactly, so 1 and 2.5 both end here; stots and Abrs then keep
        // the 2-norm values preset by mknrlms.
        amg_format_line(" (mknrlms)           ; param(6) invalid value");
    }
}

} // namespace

// R enters mkres_dns22 as a copy of B and leaves as the residual, so B itself stays intact. stotl2
// must have its final value before that call, which takes it as an argument. A NaN in B returns
// earlier, with R, stots, rnrm2 and Abrs still as the caller left them.
void mknrlms(double& stotl2, double& stots, double& rnrm2, double& Abrs, double* R,
             const double* X, const double* AD, const double* ALU, const double* B,
             const int* LNT, const int* LND, int ND, const double* param, int& IERR)
{
    const double s = sum_squares(B, ND);
    stotl2 = s;
    if (std::isnan(s)) {
        IERR = code_nan_rhs;
        amg_code_line("mknrlm", code_nan_rhs);
        return;
    }
    stotl2 = std::sqrt(std::fabs(s));
    amg_format_line(" (mknrlms)           ; stotl2= %.6E", stotl2);
    if (std::isless(stotl2, 1e-12)) {
        // With B = 0 and ND = 100 the reference becomes 10, which turns the relative residual into
        // a root mean square of r.
        stotl2 = std::sqrt(static_cast<double>(ND));
        IERR = code_small_rhs;
        amg_code_line("mknrlm", code_small_rhs, nullptr, true);
    }
    std::memcpy(R, B, sizeof(double) * static_cast<std::size_t>(ND));
    mkres_dns22(R, &rnrm2, X, AD, ALU, &stotl2, &ND, &ND, &ND, &ND, LND, LNT);
    stots = stotl2;
    Abrs = rnrm2;
    select_measure(stots, Abrs, rnrm2, R, X, AD, ALU, B, LND, ND, param[5], IERR);
}

// X holds the start vector on entry and the last finished iterate on return; both allocation
// failures return before it is changed. NDSUM must cover the rows of all NLEV levels together,
// since DINVC is filled level after level without a gap.
void rcamgsolve_dns22(double* X, double& Abrs, const double* AD, const float* DINV,
                      const double* ALU, const double* B, const amg_store& st, double EPS,
                      const double* param, double setup_time, const int* LNT, const int* LND,
                      int ND, int NS, int NLEV, int& Nstp, int& IERR)
{
    amg_format_line(" rcamg_dns22; %10.3f%12.5f%12.5f%12.5f", setup_time, 0.0, 0.0, 0.0);
    // The start time is moved back by the set-up time, so later progress lines include it: a clock
    // at 10.0 with 1.5 of set-up gives t0 = 8.5.
    const double t0 = amg_cpu_seconds() - setup_time;
    int limit = 1000, LPRESW = 2, MPOST = 2;
    if (param[0] == 1.0) {
        limit = amg_param_int(param, 3);
        LPRESW = amg_param_int(param, 32);
        MPOST = amg_param_int(param, 31);
    }

    std::vector<int> LVST;
    std::vector<float> DINVC, XC, BC;
    std::vector<double> r, z, p, q;
    const int NDSUM = st.NDSUM;
    if (!amg_take(LVST, NLEV + 1LL) || !amg_take(DINVC, NDSUM) || !amg_take(XC, NDSUM) ||
        !amg_take(BC, NDSUM) || !amg_take(r, ND)) {
        IERR = amg_err_alloc;
        amg_code_line(tag, amg_err_alloc);
        return;
    }
    Nstp = 0;
    // Level starts are 1-based with one closing entry: levels of 50 and 12 rows give 1, 51, 63.
    LVST[0] = 1;
    for (int l = 1; l <= NLEV; ++l)
        LVST[l] = LVST[l - 1] + st.level[l - 1].ND;

    int k = 0;
    for (int l = 1; l <= NLEV; ++l) {
        const amg_level& L = st.level[l - 1];
        for (int i = 0; i < L.ND; ++i, ++k) {
            const float d = L.AD[i];
            // A vanishing diagonal gets the inverse 0 instead of a huge one, and the run
            // continues. The printed number counts from 1 across all levels, so the third row
            // after a first level of 50 is 53.
            if (std::isless(std::fabs(d), 1.0e-30f)) {
                char text[48];
                std::snprintf(text, sizeof text, "ad2( %d )/=/0.0", k + 1);
                IERR = code_coarse_diag;
                amg_code_line(tag, code_coarse_diag, text, true);
                DINVC[k] = 0.0f;
            } else {
                DINVC[k] = 1.0f / d;
            }
        }
    }
    // Prints the mean over the level's rows of the absolute off-diagonal sum times the inverse
    // diagonal: 4 with neighbours -1 and -1 counts 0.5. The inverse keeps its sign, so a negative
    // diagonal lowers the mean, and rows with inverse 0 add nothing but still count in the
    // divisor.
    for (int l = 1; l <= NLEV; ++l) {
        const amg_level& L = st.level[l - 1];
        double total = 0.0;
        int pos = 0;
        for (int i = 0; i < L.ND; ++i) {
            double row = 0.0;
            for (int m = 0; m < L.LND[i]; ++m, ++pos)
                row += std::fabs(L.ALU[pos]);
            total += DINVC[LVST[l - 1] - 1 + i] * row;
        }
        const double asp_av = L.ND == 0 ? 0.0 : total * (1.0 / L.ND);
        amg_format_line(" ig= %d   asp_av= %.6E", l, asp_av);
    }

    double stotl2 = 1.0, stots = 1.0, rnrm2 = 0.0;
    mknrlms(stotl2, stots, rnrm2, Abrs, r.data(), X, AD, ALU, B, LNT, LND, ND, param, IERR);
    amg_format_line(" rcamg_dns22; %10.3f%12.5f%12.5f%12.5f", amg_cpu_seconds() - t0,
                    amg_log10(Abrs), amg_log10(rnrm2), 0.0);

    Nstp = 0;
    std::memcpy(r.data(), B, sizeof(double) * static_cast<std::size_t>(ND));
    mkres_dns22(r.data(), &rnrm2, X, AD, ALU, &stotl2, &ND, &ND, &NS, &NS, LND, LNT);
    if (!amg_take(z, ND) || !amg_take(p, ND) || !amg_take(q, ND)) {
        IERR = amg_err_alloc;
        amg_code_line(tag, amg_err_alloc);
        return;
    }
    // Replaces the param(6) measure, so that Abrs means the same before and inside the loop. EPS
    // is not tested here: a start vector that already meets it still goes through a cycle.
    Abrs = rnrm2;

    double rho_prev = 0.0;
    int cycle_status = 0;
    for (int it = 1; it <= limit; ++it) {
        // Every cycle starts from zero, since the recurrence relies on the same preconditioner in
        // each step.
        std::fill(z.begin(), z.end(), 0.0);
        std::fill(XC.begin(), XC.end(), 0.0f);
        std::fill(BC.begin(), BC.end(), 0.0f);
        amgslv_dns22(z.data(), XC.data(), r.data(), BC.data(), AD, DINV, DINVC.data(), ALU, st,
                     LPRESW, MPOST, NLEV, LNT, LND, ND, LVST.data(), param, cycle_status);
        // Only a fatal status is passed on. X, Abrs and Nstp stay those of the last finished step.
        if (cycle_status >= amg_err_fatal) {
            IERR = cycle_status;
            break;
        }
        const double rho = dot(z.data(), r.data(), ND);
        if (it == 1) {
            p = z;
        } else {
            // A vanishing previous product is a breakdown of the recurrence:
            // the iterate stands and the driver judges it.
            if (rho_prev == 0.0)
                break;
            // Keeps the new direction A-orthogonal to the previous one; rho falling from 8 to 2
            // gives beta = 0.25. It must be formed before rho_prev is overwritten.
            const double beta = rho / rho_prev;
            for (int i = 0; i < ND; ++i)
                p[i] = beta * p[i] + z[i];
        }
        rho_prev = rho;
        adot4_dns22(q.data(), p.data(), AD, ALU, &ND, &ND, &NS, &NS, LND, LNT);
        const double pq = dot(p.data(), q.data(), ND);
        // Without curvature along p there is no step length; leaving here keeps X and r as the
        // previous step left them.
        if (pq == 0.0)
            break;
        const double alpha = rho / pq;
        double rr = 0.0;
        for (int i = 0; i < ND; ++i) {
            X[i] += alpha * p[i];
            // The residual follows the recurrence and is not recomputed from B, so Abrs measures
            // this updated r.
            r[i] -= alpha * q[i];
            rr += r[i] * r[i];
        }
        Nstp = it;
        Abrs = std::sqrt(std::fabs(rr)) / stotl2;
        amg_format_line(" sub amgcg_dns22;  %.6E  %.6E", amg_cpu_seconds() - t0, amg_log10(Abrs));
        if (std::islessequal(Abrs, EPS))
            break;
    }
}
