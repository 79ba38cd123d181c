// Residual cutting on the structured grid: the coefficients of a ring of
// stored corrections and their application; every argument by reference.
#pragma once

extern "C" {
// The arrow system of a (leading extent LDA) of order N, right-hand side
// (a(1,S), 0, ...) in column S, solved in place into column S.
void slvflch_s(float* A, const int* LDA, const int* N, const int* S);
void rccoef2_sst(float* COEF, float* H, const float* RES, const float* W, const int* MDI,
                 const int* MDJ, const int* U1, const int* U2, const int* U3, const int* U4,
                 const int* T, const int* G, const int* C, const int* SI, const int* SJ,
                 const int* SK, const int* M1, const int* M2, const int* M3);
void nxtval2_sst(float* X, float* P, float* W, const float* AC, const float* AW, const float* AE,
                 const float* AS, const float* AN, const float* AB, const float* AT,
                 const float* COEF, float* RES, const float* UNUSED, const float* BNORM,
                 float* RNORM, const int* MDI, const int* MDJ, const int* MDK, const int* NI,
                 const int* NJ, const int* NK, const int* T, const int* G, const int* C,
                 const int* SI, const int* SJ, const int* SK, const int* M1, const int* M2,
                 const int* M3);
}
