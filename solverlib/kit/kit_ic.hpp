// Incomplete Cholesky factors of a symmetric matrix with its diagonal
// enlarged by a factor, and their solves; every argument by reference.
// Input: AD the diagonal, ALU/LNT the off-diagonal entries of both
// triangles with row pointers IPA[ND+1]. Output: the pivots D and the
// strictly upper factor U/LNTU with row pointers IPU[ND+1]. GANMA selects
// the shift schedule on entry and holds the shift of the returned factor.
#pragma once

extern "C" {
#define SELKA_KIT_IC(name)                                                                    \
    void name(double* D, double* U, const double* AD, const double* ALU, double* GANMA,       \
              const int* LNT, int* LNTU, const int* IPA, int* IPU, const int* ND, const int* NS)
// Unscaled factors: U holds u(i, j), M = (D + U^T) D^-1 (D + U).
SELKA_KIT_IC(mkic);
SELKA_KIT_IC(mkic2);
// Scaled factors: U holds u(i, j) / d(i), M = (I + U^T) D (I + U).
SELKA_KIT_IC(mkic4);
SELKA_KIT_IC(mkic4a);
SELKA_KIT_IC(mkic40);
SELKA_KIT_IC(mkic4b);
#undef SELKA_KIT_IC

// Scaled factors that grow their pattern; MU is the room of U and LNTU.
#define SELKA_KIT_IC_FILL(name)                                                               \
    void name(double* D, double* U, const double* AD, const double* ALU, double* GANMA,       \
              const int* LNT, int* LNTU, const int* IPA, int* IPU, const int* ND, const int* NS, \
              const int* MU)
SELKA_KIT_IC_FILL(mkic41);
SELKA_KIT_IC_FILL(mkic41b);
SELKA_KIT_IC_FILL(mkic41c);
#undef SELKA_KIT_IC_FILL

// X = M^-1 R of an unscaled (midv) or scaled (midv4) factor; R unchanged.
void midv(const double* D, const double* U, double* X, const double* R, const int* IPU,
          const int* LNTU, const int* ND);
void midv4(const double* D, const double* U, double* X, const double* R, const int* IPU,
           const int* LNTU, const int* ND);
}
