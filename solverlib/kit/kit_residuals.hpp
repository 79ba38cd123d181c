// Residuals r = b - A x with RNORM = ||r|| / BNORM; every argument by reference.
#pragma once

#include <complex>

extern "C" {
// Declares the members that form r = b - A x in R and its relative norm in RNORM; with ||r|| =
// 0.02 and BNORM = 4, RNORM is 0.005. BNORM is an input, so the caller computes it once and reuses
// it. Members with a B argument leave b intact, while those without one can receive b only through
// R, which they overwrite.
void mkres_sst1(float* R, float* RNORM, const float* X, const float* AC, const float* AW,
                const float* AE, const float* AS, const float* AN, const float* AB,
                const float* AT, const float* BNORM, const float* B, const int* MDI,
                const int* MDJ, const int* MDK, const int* NI, const int* NJ, const int* NK);
void mkres_sst2(float* R, float* RNORM, const float* X, const float* AC, const float* AW,
                const float* AE, const float* AS, const float* AN, const float* AB,
                const float* AT, const float* BNORM, const float* B, const int* MDI,
                const int* MDJ, const int* MDK, const int* NI, const int* NJ, const int* NK);
// R must hold b on entry. With b(i) = 10 and a row sum of 4 it returns 6; a second call without
// reloading b would subtract the row sum again and give 2.
void mkres_sns(float* R, float* RNORM, const float* X, const float* A, const float* BNORM,
               const int* MD, const int* ND, const int* MS, const int* NS, const int* LND,
               const int* LNT);
void mkres_dns(double* R, double* RNORM, const double* X, const double* A, const double* BNORM,
               const int* MD, const int* ND, const int* MS, const int* NS, const int* LND,
               const int* LNT);
// B keeps b apart from R. Here B comes before BNORM, but in the grid members BNORM comes first;
// both are const float pointers, so a swap compiles without complaint.
void mkres2_sns(float* R, float* RNORM, const float* X, const float* A, const float* B,
                const float* BNORM, const int* MD, const int* ND, const int* MS, const int* NS,
                const int* LND, const int* LNT);
void mkres_sns22(float* R, float* RNORM, const float* X, const float* AD, const float* ALU,
                 const float* BNORM, const int* MD, const int* ND, const int* MS, const int* NS,
                 const int* LND, const int* LNT);
// R and X are double, yet the matrix, RNORM and BNORM are float.
void mkres_dsns22(double* R, float* RNORM, const double* X, const float* AD, const float* ALU,
                  const float* BNORM, const int* MD, const int* ND, const int* MS,
                  const int* NS, const int* LND, const int* LNT);
// RNORM and BNORM are complex in type although a norm is real, so the caller must pass complex
// variables for both.
void mkres_cns22(std::complex<double>* R, std::complex<double>* RNORM,
                 const std::complex<double>* X, const std::complex<double>* AD,
                 const std::complex<double>* ALU, const std::complex<double>* BNORM,
                 const int* MD, const int* ND, const int* MS, const int* NS, const int* LND,
                 const int* LNT);
// ACC.real += sum Re x Re y + Im x Im y; ACC.imag unchanged.
void pip_cns22(const std::complex<double>* X, const std::complex<double>* Y, const int* N,
               std::complex<double>* ACC);
}
