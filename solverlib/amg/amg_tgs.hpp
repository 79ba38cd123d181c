// Column-weighted Gauss-Seidel and symmetric SOR sweeps of the routine set
// (no solve path calls them). Arrays are pointers to entry 1, columns 1-based.
#pragma once

// COLW(i) = 1 / (AD(i)^2 + the squares of column i's off-diagonal values).
void tgs_setup_dns22(const double* AD, const double* ALU, double* COLW, const int* LNT,
                     const int* LND, int N, int NS, int unused);
// NSWEEP forward sweeps: X(i) += r(i) AD(i) COLW(i), r the row residual.
void tigscorin_dns22(double* X, const double* AD, const double* ALU, const double* B,
                     const double* COLW, int N, int unused, const int* LND, const int* LNT,
                     int NSWEEP);
// X = 0, then NSWEEP symmetric SOR sweeps on a symmetric matrix held in
// complete rows with row starts IA[N+1]; RDIAG the row weights (1/AD).
// Without its work vector (one of N) X stays 0 and a line
// " (ssorin_dns222) E20200;" is logged.
void ssorin_dns222(double* X, const double* AD, const double* ALU, const double* RDIAG,
                   const double* B, double OMG, int unused1, int N, int unused2, int unused3,
                   const int* IA, const int* LNT, int NSWEEP);
