// Residual cutting with the direct factorisation: the matrix is factorised
// once, every step applies the factorisation to the residual, makes the
// result A-orthogonal to up to ten earlier directions (a ring of 11 slots)
// and moves the solution along it by the step of least residual.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include "amg_line.hpp"
#include "amg_rescut.hpp"
#include "amg_sor.hpp"
#include "amg_work.hpp"
#include "direct_solver.hpp"
#include "ns22_kernels.hpp"
#include "orx_log.hpp"
#include "orx_util.hpp"

namespace {

constexpr int ring = 11;

sor_direct_fn direct = bagration__22;

// What the single-precision form does otherwise.
struct rcsor_form {
    const char* tag;
    bool progress;        // the "Fill inns", start, stot and step lines
    bool single;          // IERR cleared, raised to any final status
};

// Kept from call to call: the direct solver's status, the printed logarithm.
int info[3] = {0, 0, 0};
double shown_log10 = 0.0;

void code_line(const rcsor_form& f, int code, char letter = 'W', const char* text = "")
{
    char line[129];
    std::snprintf(line, sizeof line, " (%s) %c%5.5d;%.50s", f.tag, letter, code, text);
    orx_dbg(line, static_cast<int>(std::strlen(line)));
}

double cpu()
{
    double t = 0.0;
    get_cputime(&t);
    return t;
}

// Relative size of B for X = 0, the divisor taken as 1 below 1e-12.
double start_residual(const double* B, int ND)
{
    double s = 0.0;
    for (int i = 0; i < ND; ++i)
        s += B[i] * B[i];
    const double r = std::sqrt(std::fabs(s));
    return std::isless(r, 1e-12) ? r : (std::isnan(r) ? r : 1.0);
}

bool refused(int status) { return status >= 1 && status <= 99; }

// Steps 1 to 15 on double arrays. done is set when the run reached the
// end of the iteration (convergence or any end of the steps).
void rcsor_core(double* X, double& Abrs, const double* AD, const double* ALU, double* B,
                double EPS, const int* LNT, const int* LND, int ND, int NS, int& Nstp,
                int& IERR, const rcsor_form& f, bool& done)
{
    done = false;
    const double t0 = cpu();
    for (int i = 0; i < ND; ++i)
        if (std::isnan(AD[i])) {
            IERR = sor_err_nan_ad;
            code_line(f, IERR);
            return;
        }
    for (int i = 0; i < NS; ++i)
        if (std::isnan(ALU[i])) {
            IERR = sor_err_nan_alu;
            code_line(f, IERR);
            return;
        }

    direct(AD, ALU, LND, LNT, B, X, ND, 1.0, 3, info, 1);
    const int setup = info[0];
    if (refused(setup) && f.single) {
        IERR = std::max(IERR, setup);
        return;
    }
    // A refused matrix or an incomplete factorisation solves nothing: the
    // caller gets an error with X = 0 and Abrs of that start, never the
    // look of convergence.
    if (refused(setup) || setup >= amg_err_fatal) {
        std::fill(X, X + ND, 0.0);
        Nstp = 0;
        Abrs = start_residual(B, ND);
        if (refused(setup)) {
            IERR = std::max(IERR, sor_err_refused);
            code_line(f, sor_err_refused);
        } else {
            IERR = std::max(IERR, setup);
        }
        direct(AD, ALU, LND, LNT, B, X, ND, 1.0, 3, info, 3);
        return;
    }
    if (f.progress)
        amg_free_line(128).text("Fill inns").num(info[2]).log();

    std::vector<double> dir, adir, coef, dnrm, az, z, rdiag;
    const std::int64_t slots = static_cast<std::int64_t>(ND) * ring;
    if (!amg_take(dir, slots) || !amg_take(adir, slots) || !amg_take(coef, ring) ||
        !amg_take(dnrm, ring * (ring + 1)) || !amg_take(az, ND) || !amg_take(z, ND) ||
        !amg_take(rdiag, ND)) {
        IERR = amg_err_alloc;
        code_line(f, IERR);
    } else {
        [&] {
            Nstp = 0;
            int stalls = 0;
            if (f.progress)
                amg_free_line(128).text("(rcsor_dns22)       ;").num(cpu() - t0).num(0.0f)
                    .num(0.0f).log();
            std::fill(X, X + ND, 0.0);
            // With switch 1 the set-up only checks the diagonal.
            sorset_dns22(X, rdiag.data(), AD, const_cast<double*>(ALU), B, LNT, LND, ND, NS, 1,
                         IERR);
            double s = 0.0;
            for (int i = 0; i < ND; ++i)
                s += B[i] * B[i];
            if (std::isnan(s)) {
                IERR = sor_err_nan_rhs;
                code_line(f, IERR, f.single ? 'E' : 'W');
                return;
            }
            double stot = std::sqrt(std::fabs(s));
            if (f.progress)
                amg_free_line(128).text("(rcsor_dns22)       ; stot=").num(stot).log();
            if (stot < 1e-12) {
                amg_set_code(IERR, sor_warn_small_rhs);
                if (f.progress)
                    code_line(f, sor_warn_small_rhs);
                stot = 1.0;
            }
            int md = ND, ms = NS, one = 1;
            mkres_dns22(B, &Abrs, X, AD, ALU, &stot, &md, &md, &ms, &ms, LND, LNT);
            done = true;
            if (std::islessequal(Abrs, EPS))
                return;
            const int limit = static_cast<int>(std::sqrt(static_cast<double>(ND)));
            for (int k = 1; k <= limit; ++k) {
                if (IERR > 9999)
                    return;
                const int m = std::min(k, ring), j = (k - 1) % ring + 1;
                const double a = Abrs;
                std::fill(z.begin(), z.end(), 0.0);
                direct(AD, ALU, LND, LNT, B, z.data(), ND, 1.0, 3, info, 2);
                if (info[0] != 0) {
                    IERR = std::max(IERR, info[0]);
                    return;
                }
                double* dj = dir.data() + static_cast<std::size_t>(ND) * (j - 1);
                std::copy(z.begin(), z.end(), dj);
                adot_dns222(az.data(), z.data(), AD, ALU, &md, &md, &ms, &ms, &md, &one, LND,
                            LNT);
                std::copy(az.begin(), az.end(), adir.data() + static_cast<std::size_t>(ND) * (j - 1));
                rccoef_dns(coef.data(), dnrm.data(), B, adir.data(), ND, ND, ND, ring, m, j, 1,
                           IERR);
                nxtval_dns22(X, dir.data(), adir.data(), AD, ALU, coef.data(), B, stot, Abrs,
                             ND, ND, ND, NS, NS, ring, m, j, 1, LNT, LND, IERR);
                // A step without its work vector moved nothing: it ends the
                // iteration with its error, never as a stall.
                if (IERR == amg_err_alloc)
                    return;
                if (std::isgreater(Abrs, 0.0))
                    shown_log10 = std::log10(Abrs);
                const double r = a != 0.0 ? (a - Abrs) / a
                                          : std::numeric_limits<double>::quiet_NaN();
                if (f.progress)
                    amg_free_line(128).text("(rcsor_dns22)       ;").num(cpu() - t0)
                        .num(shown_log10).num(r).log();
                Nstp = k;
                if (std::isgreaterequal(Abrs, a) || std::isless(r, 0.001))
                    ++stalls;
                if (stalls > 0) {
                    amg_set_code(IERR, sor_warn_stall);
                    char text[51];
                    std::snprintf(text, sizeof text, " abrs=%10.2E/ eps=%10.2E", Abrs, EPS);
                    code_line(f, sor_warn_stall, 'W', text);
                    return;
                }
                if (std::islessequal(Abrs, EPS))
                    return;
            }
            // A failure of the last step stands over the step limit.
            if (Nstp == limit && IERR <= 9999) {
                IERR = sor_warn_limit;
                code_line(f, IERR);
            }
        }();
    }
    if (!refused(info[0])) {
        IERR = std::max(IERR, info[0]);
        direct(AD, ALU, LND, LNT, B, X, ND, 1.0, 3, info, 3);
    }
}

} // namespace

void sor_use_direct(sor_direct_fn f)
{
    direct = f != nullptr ? f : bagration__22;
}

void rcsor_dns22(double* X, double& Abrs, const double* AD, const double* ALU, double* B,
                 double EPS, const double*, const int* LNT, const int* LND, int ND, int NS,
                 int& Nstp, int& IERR)
{
    bool done = false;
    rcsor_core(X, Abrs, AD, ALU, B, EPS, LNT, LND, ND, NS, Nstp, IERR,
               rcsor_form{"rcsor_dns22", true, false}, done);
}

void rcsor_sns22(float* X, float& Abrs, const float* AD, const float* ALU, const float* B,
                 float& EPS, const void*, const int* LNT, const int* LND, int ND, int NS,
                 int& Nstp, int& IERR)
{
    const rcsor_form f{"rcsor_sns22", false, true};
    std::vector<double> ad, alu, x, b;
    if (!amg_take(ad, ND) || !amg_take(alu, NS) || !amg_take(x, ND) || !amg_take(b, ND)) {
        IERR = amg_err_alloc;
        code_line(f, IERR);
        return;
    }
    std::copy(AD, AD + ND, ad.begin());
    std::copy(ALU, ALU + NS, alu.begin());
    std::copy(X, X + ND, x.begin());
    std::copy(B, B + ND, b.begin());
    double abrs = Abrs;
    IERR = 0;
    bool done = false;
    rcsor_core(x.data(), abrs, ad.data(), alu.data(), b.data(), EPS, LNT, LND, ND, NS, Nstp,
               IERR, f, done);
    if (done) {
        for (int i = 0; i < ND; ++i)
            X[i] = static_cast<float>(x[i]);
        Abrs = static_cast<float>(abrs);
    }
}
