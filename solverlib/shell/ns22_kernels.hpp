// Double-precision kernels on the row storage: AD diagonal, LND off-diagonal
// count per row, ALU the off-diagonal values row after row, LNT their
// 1-based columns. Every argument by reference; arrays are read as 1-based
// by their contents only (LNT), the pointers point at the first element.
#pragma once

extern "C" {
// R (holding b) becomes b - A X; RNORM = sqrt(sum R^2) / BNORM, or the NaN.
void mkres_dns22(double* R, double* RNORM, const double* X, const double* AD,
                 const double* ALU, const double* BNORM, const int* MD, const int* ND,
                 const int* MS, const int* NS, const int* LND, const int* LNT);
void MKRES_DNS22(double* R, double* RNORM, const double* X, const double* AD,
                 const double* ALU, const double* BNORM, const int* MD, const int* ND,
                 const int* MS, const int* NS, const int* LND, const int* LNT);
// Y = A X.
void adot4_dns22(double* Y, const double* X, const double* AD, const double* ALU,
                 const int* MD, const int* ND, const int* MS, const int* NS,
                 const int* LND, const int* LNT);
// Y[1..NY] = 0, then Y[m + 1] = (A X)(m K + 1).
void adot_dns222(double* Y, const double* X, const double* AD, const double* ALU,
                 const int* MD, const int* ND, const int* MS, const int* NS,
                 const int* NY, const int* K, const int* LND, const int* LNT);
// Y[j] = (A X)(ROWS[j]) for j = 1..M, ROWS ascending.
void adot_dns223(double* Y, const double* X, const double* AD, const double* ALU,
                 const int* MD, const int* ND, const int* M, const int* ROWS,
                 const int* LND, const int* LNT);
void ADOT_DNS223(double* Y, const double* X, const double* AD, const double* ALU,
                 const int* MD, const int* ND, const int* M, const int* ROWS,
                 const int* LND, const int* LNT);
// Largest or smallest |V[k]| for k = I1..I2 (1-based).
void mxvlabs_dd(double* RESULT, const double* V, const int* I1, const int* I2);
void MXVLABS_DD(double* RESULT, const double* V, const int* I1, const int* I2);
void mxvlabs_ds(double* RESULT, const float* V, const int* I1, const int* I2);
void mnvlabs_dd(double* RESULT, const double* V, const int* I1, const int* I2);
void mnvlabs_ds(double* RESULT, const float* V, const int* I1, const int* I2);
}
