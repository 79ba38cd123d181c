// Relaxation sweeps improving X of A X = B in place; every argument by reference.
#pragma once

extern "C" {
// Declares the sweeps that move X towards the solution, row by row or point by point, without
// returning a status. In the kit's shared row update the residual of row i is formed from the
// current X and X(i) moves by OMG DINV(i) times it: with B(i) = 10, a full row sum of 4, DINV(i) =
// 0.5 and OMG = 1.2, X(i) grows by 3.6. Because that update writes X at once, later rows see the
// new values and the row order affects the result.
void gsin_sns(float* X, const float* A, const float* DINV, const float* B, const int* MD,
              const int* ND, const int* MS, const int* NS, const int* LND, const int* LNT,
              const int* NITR);
void gsin_dns(double* X, const double* A, const double* DINV, const double* B, const int* MD,
              const int* ND, const int* MS, const int* NS, const int* LND, const int* LNT,
              const int* NITR);
// T covers the matrix, the vectors and OMG alike, so a double member needs a double OMG too. The
// common list lets a caller change the method by changing only the name.
#define SELKA_KIT_SOR_NS(name, T)                                                             \
    void name(T* X, const T* A, const T* DINV, const T* B, const T* OMG, const int* MD,       \
              const int* ND, const int* MS, const int* NS, const int* LND, const int* LNT,    \
              const int* NITR)
SELKA_KIT_SOR_NS(sorin_sns, float);
// In the default build this sweep starts from X = 0 and the caller's guess is lost; with
// SELKA_KIT_ZCGSOLV defined the incoming X is the start.
SELKA_KIT_SOR_NS(sorin_dns, double);
SELKA_KIT_SOR_NS(sorin2_dns, double);
SELKA_KIT_SOR_NS(ssorin_dns, double);
SELKA_KIT_SOR_NS(ssorin2_dns, double);
SELKA_KIT_SOR_NS(ksorin_sns, float);
SELKA_KIT_SOR_NS(jcbin_dns, double);
#undef SELKA_KIT_SOR_NS
// AD is needed beside DINV: the residual subtracts AD(i) X(i), while DINV only scales the
// correction.
void sorin_sns22(float* X, const float* AD, const float* ALU, const float* DINV, const float* B,
                 const float* OMG, const int* MD, const int* ND, const int* MS, const int* NS,
                 const int* LND, const int* LNT, const int* NITR);
void sorin_dns22(double* X, const double* AD, const double* ALU, const double* DINV,
                 const double* B, const double* OMG, const int* MD, const int* ND, const int* MS,
                 const int* NS, const int* LND, const int* LNT, const int* NITR);
void ssorin_dns22(double* X, const double* AD, const double* ALU, const double* DINV,
                  const double* B, const double* OMG, const int* MD, const int* ND,
                  const int* MS, const int* NS, const int* LND, const int* LNT, const int* NITR);
// The shared row update adds r^2 to its sum before X(i) moves, so such a sum measures the iterate
// met during the sweep, not the X left behind.
void sorcor_sns(float* RES, float* X, const float* A, const float* DINV, const float* B,
                const float* OMG, const int* MD, const int* ND, const int* MS, const int* NS,
                const int* LND, const int* LNT);
// Without DINV the correction is OMG times the residual, which fits only a matrix already scaled
// to a unit diagonal.
void sorcornl_sns(float* RES, float* X, const float* A, const float* B, const float* OMG,
                  const int* MD, const int* ND, const int* MS, const int* NS, const int* LND,
                  const int* LNT);
void sorin12_sst(float* X, const float* AC, const float* AW, const float* AE, const float* AS,
                 const float* AN, const float* AB, const float* AT, const float* DINV,
                 const float* UNUSED, const float* B, const int* NCNT, const int* LIST,
                 const int* MDI, const int* MDJ, const int* MDK, const int* ML, const int* MJ,
                 const int* MK);
// Works in cubic tiles of edge sorin2_tile, 64 by default; the other build's edge of 1 << 30 makes
// the whole grid one tile.
void sorin2_sst(float* X, const float* AC, const float* AW, const float* AE, const float* AS,
                const float* AN, const float* AB, const float* AT, const float* UNUSED,
                const float* B, const int* MDI, const int* MDJ, const int* MDK, const int* NI,
                const int* NJ, const int* NK);
}
