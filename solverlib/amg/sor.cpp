// The scaling pair of the SOR-type solvers (inverse diagonal, row or
// symmetric scaling to a unit diagonal, and its undoing), the two sweep
// kernels and the plain SOR solver built on them.
#include <cmath>
#include <random>
#include <vector>

#include "amg_line.hpp"
#include "amg_sor.hpp"
#include "amg_work.hpp"
#include "orx_util.hpp"

namespace {

// Signs of the diagonal and the symmetric factors f, then
// ALU(i,j) *= f(i) f(j) sgn(i), X(i) /= f(i), B(i) *= f(i) sgn(i).
void symmetric(double* X, double* f, const double* sgn, double* ALU, double* B, const int* LNT,
               const int* LND, int ND)
{
    std::size_t p = 0;
    for (int i = 0; i < ND; ++i)
        for (int e = 0; e < LND[i]; ++e, ++p)
            ALU[p] = ALU[p] * f[i] * f[LNT[p] - 1] * sgn[i];
    for (int i = 0; i < ND; ++i) {
        X[i] = X[i] / f[i];
        B[i] = B[i] * f[i] * sgn[i];
    }
}

// The symmetric scaling by the factors sqrt|d(i)| (into RDIAG; d may be
// RDIAG itself) with the signs of d; 20200 and nothing scaled without work.
void symmetric_by(const double* d, double* X, double* RDIAG, double* ALU, double* B,
                  const int* LNT, const int* LND, int ND, const char* tag, int& IERR)
{
    std::vector<double> sgn;
    if (!amg_take(sgn, ND)) {
        IERR = amg_err_alloc;
        amg_code_line(tag, IERR);
        return;
    }
    for (int i = 0; i < ND; ++i) {
        sgn[i] = std::isless(d[i], 0.0) ? -1.0 : 1.0;
        RDIAG[i] = std::sqrt(std::fabs(d[i]));
    }
    symmetric(X, RDIAG, sgn.data(), ALU, B, LNT, LND, ND);
}

// Rows of ALU and B times d(i).
void by_rows(const double* d, double* ALU, double* B, const int* LND, int ND)
{
    std::size_t p = 0;
    for (int i = 0; i < ND; ++i)
        for (int e = 0; e < LND[i]; ++e, ++p)
            ALU[p] *= d[i];
    for (int i = 0; i < ND; ++i)
        B[i] *= d[i];
}

// Uniform numbers in [0, 1) of a generator kept from call to call.
double start_random()
{
    static std::mt19937 gen(1u);
    return std::uniform_real_distribution<double>(0.0, 1.0)(gen);
}

void lrtrn_line(const char* tag, int code)
{
    amg_free_line(128).text(tag).text(" lrtrn=").num(code).log();
}

} // namespace

void sorset_dns22(double* X, double* RDIAG, const double* AD, double* ALU, double* B,
                  const int* LNT, const int* LND, int ND, int, int LOP1, int& IERR)
{
    for (int i = 0; i < ND; ++i) {
        if (std::isless(std::fabs(AD[i]), 1e-32)) {
            IERR = sor_err_diagonal;
            amg_free_line(110).text("sub sorset_dns22; lrtrn=").num(IERR).log();
            return;
        }
        RDIAG[i] = 1.0 / AD[i];
    }
    if (LOP1 == 2) {
        by_rows(RDIAG, ALU, B, LND, ND);
    } else if (LOP1 == 3) {
        symmetric_by(RDIAG, X, RDIAG, ALU, B, LNT, LND, ND, "sorset_dns22", IERR);
    }
}

void sorreset_dns22(double* X, double* RDIAG, const double* AD, double* ALU, double* B,
                    const int* LNT, const int* LND, int ND, int, int LOP1, int& IERR)
{
    if (LOP1 == 2) {
        by_rows(AD, ALU, B, LND, ND);
    } else if (LOP1 == 3) {
        symmetric_by(AD, X, RDIAG, ALU, B, LNT, LND, ND, "sorreset_dns22", IERR);
    }
}

void sorcor_dns22(double* X, double& RES2, const double* AD, const double* ALU,
                  const double* RDIAG, const double* B, double OMG, int ND, int,
                  const int* LND, const int* LNT)
{
    std::size_t p = 0;
    for (int i = 0; i < ND; ++i) {
        double r = B[i] - AD[i] * X[i];
        for (int e = 0; e < LND[i]; ++e, ++p)
            r -= ALU[p] * X[LNT[p] - 1];
        RES2 += r * r;
        X[i] += r * OMG * RDIAG[i];
    }
}

void sorcornl_dns22(double* X, double& RES2, const double* ALU, const double* B, double OMG,
                    int ND, int, const int* LND, const int* LNT)
{
    std::size_t p = 0;
    for (int i = 0; i < ND; ++i) {
        double r = B[i] - X[i];
        for (int e = 0; e < LND[i]; ++e, ++p)
            r -= ALU[p] * X[LNT[p] - 1];
        RES2 += r * r;
        X[i] += OMG * r;
    }
}

void sor_dns22(double* X, double& Abrs, const double* AD, double* ALU, double* B, double EPS,
               const double* param, const int* LNT, const int* LND, int ND, int NS, int& Nstp,
               int& IERR)
{
    const char* tag = "sub sor_dns22;";
    double t0 = 0.0;
    get_cputime(&t0);
    Nstp = 0;
    IERR = 0;
    Abrs = 0.0;
    std::vector<double> rdiag;
    if (!amg_take(rdiag, ND)) {
        IERR = amg_err_alloc;
        lrtrn_line(tag, IERR);
        return;
    }
    int lop1 = 3, limit = ND, start = 1, report = 50;
    double omg = 1.5;
    if (amg_param_int(param, 1) == 1) {
        lop1 = amg_param_int(param, 4);
        limit = amg_param_int(param, 3);
        start = amg_param_int(param, 5);
        report = amg_param_int(param, 21);
        omg = param[19];
        // A NaN factor is as far out of range as 2 or 0.
        if (!(std::isgreater(omg, 0.0) && std::isless(omg, 2.0))) {
            omg = 1.5;
            IERR = sor_warn_omega;
            lrtrn_line(tag, IERR);
        }
    }
    // Without a sweep nothing would be solved, yet the zero Abrs would pass
    // as converged: a switch below 1 sweeps the unscaled system.
    if (lop1 < 1)
        lop1 = 1;
    amg_free_line(128).num(EPS).num(limit).num(lop1).num(omg).num(start).log();

    for (int i = 0; i < ND; ++i) {
        switch (start) {
        case 2:
            X[i] = AD[i] != 0.0 ? B[i] / AD[i] : 0.0;
            break;
        case 3:
            X[i] = start_random();
            break;
        case 4:
            break;
        default:
            X[i] = 0.0;
        }
    }
    sorset_dns22(X, rdiag.data(), AD, ALU, B, LNT, LND, ND, NS, lop1, IERR);
    if (IERR == sor_err_diagonal || IERR == amg_err_alloc)
        return;

    double s = 0.0;
    for (int i = 0; i < ND; ++i)
        s += B[i] * B[i];
    if (std::isnan(s)) {
        IERR = sor_err_nan_rhs;
        lrtrn_line(tag, IERR);
    } else {
        double beta = std::sqrt(std::fabs(s));
        amg_free_line(128).text("sub sor_dns22; stot=").num(beta).log();
        if (beta < 1e-12) {
            beta = 1.0;
            IERR = sor_warn_small_rhs;
            lrtrn_line(tag, IERR);
        }
        bool converged = false;
        for (int k = 1; k <= limit && !converged; ++k) {
            double res2 = 0.0;
            if (lop1 == 1)
                sorcor_dns22(X, res2, AD, ALU, rdiag.data(), B, omg, ND, NS, LND, LNT);
            else
                sorcornl_dns22(X, res2, ALU, B, omg, ND, NS, LND, LNT);
            Abrs = std::sqrt(res2) / beta;
            if (k == 1 || (report > 0 && k % report == 0)) {
                double t = 0.0;
                get_cputime(&t);
                amg_free_line(128).num(k).num(t - t0).num(Abrs).log();
            }
            Nstp = k;
            converged = std::islessequal(Abrs, EPS);
        }
        if (!converged) {
            IERR = sor_warn_limit;
            lrtrn_line(tag, IERR);
        }
    }
    sorreset_dns22(X, rdiag.data(), AD, ALU, B, LNT, LND, ND, NS, lop1, IERR);
}
