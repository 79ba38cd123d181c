// Residual-cutting steps of the SOR-type solvers: a ring of NRC slots holds
// the directions DIR and their products with A, ADIR (one column per slot,
// the slot of step k being ((k - 1) mod NRC) + 1); DNRM is NRC x (NRC + 1),
// column-major. The step turns the correction Z stored in slot JSLOT into
// the new direction and moves X and the residual RSD along it. Arrays are
// passed as pointers to their first element, numbers are 1-based, codes
// travel in IERR (20200 no work vector, 10100 NaN residual: X set to 0).
#pragma once

// The code of a NaN residual after a step.
constexpr int rescut_err_nan = 10100;

// COEF(2..NUSE) that make A p of the new direction orthogonal to the NUSE - 1
// stored products; DNRM's diagonal keeps their squared norms (LDAP rows).
void rccoef_dns(double* COEF, double* DNRM, const double* RSD, const double* ADIR, int LDAP,
                int LDP, int ND, int NRC, int NUSE, int JSLOT, int INTV, int& IERR);
// p = Z + sum COEF(t+1) p(t) into slot JSLOT, ADIR(., JSLOT) = every INTV-th
// row of A p, the minimising step along p; Abrs = |RSD| / stot.
void nxtval_dns22(double* X, double* DIR, double* ADIR, const double* AD, const double* ALU,
                  const double* COEF, double* RSD, double stot, double& Abrs, int LDAP, int LDP,
                  int ND, int NS, int NS2, int NRC, int NUSE, int JSLOT, int INTV,
                  const int* LNT, const int* LND, int& IERR);
// Both halves in one call (DIR of ND rows; the work vector is taken first).
void rescut_dns22(double* X, double* DIR, double* ADIR, const double* AD, const double* ALU,
                  double* COEF, double* DNRM, double* RSD, double stot, double& Abrs, int LDAP,
                  int ND, int NS, int NRC, int NUSE, int JSLOT, int INTV, const int* LNT,
                  const int* LND, int& IERR);
// Both halves in one call (DIR of LDP rows; the work vector is taken after
// the coefficients).
void nxtval2_dns22(double* X, double* DIR, double* ADIR, const double* AD, const double* ALU,
                   double* COEF, double* DNRM, double* RSD, double stot, double& Abrs, int LDAP,
                   int LDP, int ND, int NS, int NS2, int NRC, int NUSE, int JSLOT, int INTV,
                   const int* LNT, const int* LND, int& IERR);

// Least-squares form: ADIR holds A p at the NSEL rows LSEL only; DNRM the
// bordered Gram matrix of the slots (first row, first column, diagonal and
// the right-hand side in (1, NUSE + 1)); COEF(1..NUSE) from its solution.
void rccoef_dns223(double* COEF, double* DNRM, const double* RSD, const double* ADIR, int NSEL,
                   int ND, int ND2, int NRC, int NUSE, int JSLOT, const int* LSEL, int& IERR);
// p = COEF(1) Z + sum COEF(t+1) p(t) into slot JSLOT; X += p, RSD -= A p,
// ADIR(., JSLOT) = (A p)(LSEL); Abrs = |RSD| / stot (unchanged on a NaN).
void nxtval_dns223(double* X, double* DIR, double* ADIR, const double* AD, const double* ALU,
                   const double* COEF, double* RSD, double stot, double& Abrs, int NSEL,
                   int NDW, int ND, int NS, int NS2, int NRC, int NUSE, int JSLOT,
                   const int* LSEL, const int* LNT, const int* LND, int& IERR);
// The arrow system of A (leading extent LDA) of order N with right-hand side
// (A(1, K), 0, ...), solved in place into column K; no pivoting, no test.
void slvflch_d(double* A, int LDA, int N, int K);

// The names under which the older library build calls them.
inline void RCCOEF_DNS(double* COEF, double* DNRM, const double* RSD, const double* ADIR,
                       int LDAP, int LDP, int ND, int NRC, int NUSE, int JSLOT, int INTV,
                       int& IERR)
{
    rccoef_dns(COEF, DNRM, RSD, ADIR, LDAP, LDP, ND, NRC, NUSE, JSLOT, INTV, IERR);
}
inline void NXTVAL_DNS22(double* X, double* DIR, double* ADIR, const double* AD,
                         const double* ALU, const double* COEF, double* RSD, double stot,
                         double& Abrs, int LDAP, int LDP, int ND, int NS, int NS2, int NRC,
                         int NUSE, int JSLOT, int INTV, const int* LNT, const int* LND,
                         int& IERR)
{
    nxtval_dns22(X, DIR, ADIR, AD, ALU, COEF, RSD, stot, Abrs, LDAP, LDP, ND, NS, NS2, NRC,
                 NUSE, JSLOT, INTV, LNT, LND, IERR);
}
inline void RESCUT_DNS22(double* X, double* DIR, double* ADIR, const double* AD,
                         const double* ALU, double* COEF, double* DNRM, double* RSD,
                         double stot, double& Abrs, int LDAP, int ND, int NS, int NRC, int NUSE,
                         int JSLOT, int INTV, const int* LNT, const int* LND, int& IERR)
{
    rescut_dns22(X, DIR, ADIR, AD, ALU, COEF, DNRM, RSD, stot, Abrs, LDAP, ND, NS, NRC, NUSE,
                 JSLOT, INTV, LNT, LND, IERR);
}
inline void NXTVAL2_DNS22(double* X, double* DIR, double* ADIR, const double* AD,
                          const double* ALU, double* COEF, double* DNRM, double* RSD,
                          double stot, double& Abrs, int LDAP, int LDP, int ND, int NS,
                          int NS2, int NRC, int NUSE, int JSLOT, int INTV, const int* LNT,
                          const int* LND, int& IERR)
{
    nxtval2_dns22(X, DIR, ADIR, AD, ALU, COEF, DNRM, RSD, stot, Abrs, LDAP, LDP, ND, NS, NS2,
                  NRC, NUSE, JSLOT, INTV, LNT, LND, IERR);
}
inline void RCCOEF_DNS223(double* COEF, double* DNRM, const double* RSD, const double* ADIR,
                          int NSEL, int ND, int ND2, int NRC, int NUSE, int JSLOT,
                          const int* LSEL, int& IERR)
{
    rccoef_dns223(COEF, DNRM, RSD, ADIR, NSEL, ND, ND2, NRC, NUSE, JSLOT, LSEL, IERR);
}
inline void NXTVAL_DNS223(double* X, double* DIR, double* ADIR, const double* AD,
                          const double* ALU, const double* COEF, double* RSD, double stot,
                          double& Abrs, int NSEL, int NDW, int ND, int NS, int NS2, int NRC,
                          int NUSE, int JSLOT, const int* LSEL, const int* LNT, const int* LND,
                          int& IERR)
{
    nxtval_dns223(X, DIR, ADIR, AD, ALU, COEF, RSD, stot, Abrs, NSEL, NDW, ND, NS, NS2, NRC,
                  NUSE, JSLOT, LSEL, LNT, LND, IERR);
}
inline void SLVFLCH_D(double* A, int LDA, int N, int K)
{
    slvflch_d(A, LDA, N, K);
}
