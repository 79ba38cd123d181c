// Dense solution checks: RNORM = ||b - A x|| / ||b|| (1 below the floor),
// A in memory row after row or read from the framed row file.
#pragma once

#include <complex>
#include <functional>

extern "C" {
void xchk_dns_in_s(float* RNORM, const float* X, const float* A, const float* B, const int* N);
void xchk_dns_in_d(double* RNORM, const double* X, const double* A, const double* B,
                   const int* N);
void xchk_dns_in_c(std::complex<double>* RNORM, const std::complex<double>* X,
                   const std::complex<double>* A, const std::complex<double>* B, const int* N);
}

namespace selka::kit {
// Fills one row of n values; false when no row comes (the check then
// returns with RNORM untouched).
template <class T>
using RowSource = std::function<bool(T*)>;

template <class T>
void check_rows(T* RNORM, const T* x, const T* b, int n, const char* tag, RowSource<T>& rows);
} // namespace selka::kit

extern "C" {
// A read from the row file NAME (its first min(L, NAMELEN) characters):
// n framed records of n values each.
void xchk_dns_out_s(float* RNORM, const float* X, const float* B, const int* N, const int* L,
                    const char* NAME, const int* NAMELEN);
void xchk_dns_out_d(double* RNORM, const double* X, const double* B, const int* N, const int* L,
                    const char* NAME, const int* NAMELEN);
void xchk_dns_out_c(std::complex<double>* RNORM, const std::complex<double>* X,
                    const std::complex<double>* B, const int* N, const int* L, const char* NAME,
                    const int* NAMELEN);
}
