// Solution checks of the ns22 form and small tools; every argument by reference.
#pragma once

#include <complex>
#include <cstdint>
#include <functional>

extern "C" {
void xchk_sns22(float* RNORM, const float* X, const float* AD, const float* ALU, const float* B,
                const int* LNT, const int* LND, const int* ND, const int* NS);
void xchk_dns22(double* RNORM, const double* X, const double* AD, const double* ALU,
                const double* B, const int* LNT, const int* LND, const int* ND, const int* NS);
void xchk_cns22(std::complex<double>* RNORM, const std::complex<double>* X,
                const std::complex<double>* AD, const std::complex<double>* ALU,
                const std::complex<double>* B, const int* LNT, const int* LND, const int* ND,
                const int* NS);
void decompa_sns(int* NREM, int* REMCOL, float* TRI, float* REMVAL, const float* A,
                 const int* LND, const int* ROWS, const int* LNT, const int* UNUSED,
                 const int* MD, const int* ND, const int* MS, const int* NS, int* NREMTOT);
void interp11_sns(float* V, const int* I0, const int* I1);
void mmry_chk(int* SIZE);
}

namespace selka::kit {
// The probe of mmry_chk with its allocator and its cap (words) given.
int probe_words(std::int64_t cap_words, const std::function<bool(std::int64_t)>& try_words);
} // namespace selka::kit
