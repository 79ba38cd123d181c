// SOR set-up and reset, plain SOR, the point selection of the SOR family,
// and the residual-cutting SOR solvers with the direct factorisation. The
// system is in the NS22 row layout (AD diagonal, ALU off-diagonals row
// after row, LNT their 1-based columns, LND their count per row). Arrays
// are passed as pointers to their first element, written scalars by
// reference; codes travel in IERR (10000 or more: failure).
#pragma once

#include "amg_rescut.hpp"

// Codes of these routines beside those of amg_work.hpp.
constexpr int sor_warn_limit = 1000;        // step limit reached
constexpr int sor_warn_stall = 1001;        // stalled residual-cutting step
constexpr int sor_warn_small_rhs = 1010;    // |B| below 1e-12, taken as 1
constexpr int sor_warn_omega = 1020;        // relaxation factor repaired
constexpr int sor_err_diagonal = 10000;     // |AD(i)| below 1e-32
constexpr int sor_err_nan_rhs = 10010;
constexpr int sor_err_nan_ad = 10020;
constexpr int sor_err_nan_alu = 10030;
constexpr int sor_err_refused = 10040;      // the direct solver refused the matrix
constexpr int sor_err_nan_step = rescut_err_nan;

// RDIAG = 1/AD; LOP1 2 scales the rows (ALU, B) by it, 3 scales the system
// symmetrically to a unit diagonal (X becomes the scaled unknown), any other
// value scales nothing. 10000 (nothing scaled) for a diagonal below 1e-32.
void sorset_dns22(double* X, double* RDIAG, const double* AD, double* ALU, double* B,
                  const int* LNT, const int* LND, int ND, int NS, int LOP1, int& IERR);
// Undoes sorset_dns22 of the same LOP1 from the unscaled AD (RDIAG scratch).
void sorreset_dns22(double* X, double* RDIAG, const double* AD, double* ALU, double* B,
                    const int* LNT, const int* LND, int ND, int NS, int LOP1, int& IERR);
// One forward SOR sweep; RES2 gathers the squared residuals met on the way.
void sorcor_dns22(double* X, double& RES2, const double* AD, const double* ALU,
                  const double* RDIAG, const double* B, double OMG, int ND, int NS,
                  const int* LND, const int* LNT);
// The same on a system of unit diagonal.
void sorcornl_dns22(double* X, double& RES2, const double* ALU, const double* B, double OMG,
                    int ND, int NS, const int* LND, const int* LNT);
// Plain SOR with its own settings (param(1) = 1: param 3, 4, 5, 20, 21),
// start vector, scaling and progress lines; the scaling is undone on return.
void sor_dns22(double* X, double& Abrs, const double* AD, double* ALU, double* B, double EPS,
               const double* param, const int* LNT, const int* LND, int ND, int NS, int& Nstp,
               int& IERR);
// Every ISTEP-th point and, for ISTEP above 1, the ten further points of
// largest |SNUM/SDEN| among those with IFLG not 0; LSEL ascending, then 0.
void slcrcp_dns22(int& NSEL, int* LSEL, const double* SDEN, const double* SNUM, const int* IFLG,
                  int N, int ISTEP, int& IERR);

// Residual cutting with the direct factorisation: X from 0 until Abrs =
// |B - A X| / |B| is at most EPS, floor(sqrt(ND)) steps at most; B comes
// back as the last residual. IERR is kept on entry and raised by the run.
void rcsor_dns22(double* X, double& Abrs, const double* AD, const double* ALU, double* B,
                 double EPS, const double* param, const int* LNT, const int* LND, int ND, int NS,
                 int& Nstp, int& IERR);
// The single-precision form (worked in double; the caller's B is kept;
// WORK is not read). IERR is cleared on entry.
void rcsor_sns22(float* X, float& Abrs, const float* AD, const float* ALU, const float* B,
                 float& EPS, const void* WORK, const int* LNT, const int* LND, int ND, int NS,
                 int& Nstp, int& IERR);

// The direct solver the residual-cutting solvers call: bagration__22,
// unless a test puts its own in (nullptr puts bagration__22 back).
using sor_direct_fn = void (*)(const double* AD, const double* ALU, const int* LND,
                               const int* LNT, const double* B, double* X, int ND,
                               double dropfrac, int mincnt, int* info, int job);
void sor_use_direct(sor_direct_fn f);

// The names under which the older library build calls them.
inline void SORSET_DNS22(double* X, double* RDIAG, const double* AD, double* ALU, double* B,
                         const int* LNT, const int* LND, int ND, int NS, int LOP1, int& IERR)
{
    sorset_dns22(X, RDIAG, AD, ALU, B, LNT, LND, ND, NS, LOP1, IERR);
}
inline void SORRESET_DNS22(double* X, double* RDIAG, const double* AD, double* ALU, double* B,
                           const int* LNT, const int* LND, int ND, int NS, int LOP1, int& IERR)
{
    sorreset_dns22(X, RDIAG, AD, ALU, B, LNT, LND, ND, NS, LOP1, IERR);
}
inline void SORCOR_DNS22(double* X, double& RES2, const double* AD, const double* ALU,
                         const double* RDIAG, const double* B, double OMG, int ND, int NS,
                         const int* LND, const int* LNT)
{
    sorcor_dns22(X, RES2, AD, ALU, RDIAG, B, OMG, ND, NS, LND, LNT);
}
inline void SORCORNL_DNS22(double* X, double& RES2, const double* ALU, const double* B,
                           double OMG, int ND, int NS, const int* LND, const int* LNT)
{
    sorcornl_dns22(X, RES2, ALU, B, OMG, ND, NS, LND, LNT);
}
inline void SOR_DNS22(double* X, double& Abrs, const double* AD, double* ALU, double* B,
                      double EPS, const double* param, const int* LNT, const int* LND, int ND,
                      int NS, int& Nstp, int& IERR)
{
    sor_dns22(X, Abrs, AD, ALU, B, EPS, param, LNT, LND, ND, NS, Nstp, IERR);
}
inline void SLCRCP_DNS22(int& NSEL, int* LSEL, const double* SDEN, const double* SNUM,
                         const int* IFLG, int N, int ISTEP, int& IERR)
{
    slcrcp_dns22(NSEL, LSEL, SDEN, SNUM, IFLG, N, ISTEP, IERR);
}
inline void RCSOR_DNS22(double* X, double& Abrs, const double* AD, const double* ALU, double* B,
                        double EPS, const double* param, const int* LNT, const int* LND, int ND,
                        int NS, int& Nstp, int& IERR)
{
    rcsor_dns22(X, Abrs, AD, ALU, B, EPS, param, LNT, LND, ND, NS, Nstp, IERR);
}
inline void RCSOR_SNS22(float* X, float& Abrs, const float* AD, const float* ALU,
                        const float* B, float& EPS, const void* WORK, const int* LNT,
                        const int* LND, int ND, int NS, int& Nstp, int& IERR)
{
    rcsor_sns22(X, Abrs, AD, ALU, B, EPS, WORK, LNT, LND, ND, NS, Nstp, IERR);
}
