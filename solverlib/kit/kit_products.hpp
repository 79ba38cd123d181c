// Products y = A x of the kit's storage forms; every argument by reference.
#pragma once

#include <complex>

extern "C" {
// Declares the matrix-vector products that fill Y from X, one entry per storage form and
// precision. The sparse rows come as LND, the entry count of each row, and LNT, the 1-based column
// of each entry; without row pointers, a row's start is known only by summing the counts before
// it. The grid members take the diagonal AC and six coupling arrays instead. The members return no
// status.
void adot4_sns(float* Y, const float* X, const float* A, const int* MD, const int* ND,
               const int* MS, const int* NS, const int* LND, const int* LNT);
// C linkage rules out overloads, so the precision has to be part of the name. A caller that binds
// by symbol name alone gets no check that its arrays match it.
void adot4_dns(double* Y, const double* X, const double* A, const int* MD, const int* ND,
               const int* MS, const int* NS, const int* LND, const int* LNT);
// The diagonal sits in AD, one value per row, so LND and LNT describe the entries of ALU only.
void adot4_sns22(float* Y, const float* X, const float* AD, const float* ALU, const int* MD,
                 const int* ND, const int* MS, const int* NS, const int* LND, const int* LNT);
// Vectors are double while the matrix stays float; widening a float coefficient to double is
// exact.
void adot4_dsns22(double* Y, const double* X, const float* AD, const float* ALU, const int* MD,
                  const int* ND, const int* MS, const int* NS, const int* LND, const int* LNT);
// A std::complex<double> is laid out as two adjacent doubles, real part first, so a caller may
// hold these arrays as plain pairs.
void adot4_cns22(std::complex<double>* Y, const std::complex<double>* X,
                 const std::complex<double>* AD, const std::complex<double>* ALU, const int* MD,
                 const int* ND, const int* MS, const int* NS, const int* LND, const int* LNT);
void adot_sns2(float* Y, const float* X, const float* A, const int* MD, const int* ND,
               const int* MS, const int* NS, const int* NY, const int* NSTR, const int* LND,
               const int* LNT);
void adot_dns2(double* Y, const double* X, const double* A, const int* MD, const int* ND,
               const int* MS, const int* NS, const int* NY, const int* NSTR, const int* LND,
               const int* LNT);
void adot_sns222(float* Y, const float* X, const float* AD, const float* ALU, const int* MD,
                 const int* ND, const int* MS, const int* NS, const int* NY, const int* NSTR,
                 const int* LND, const int* LNT);
void adot_sns223(float* Y, const float* X, const float* AD, const float* ALU, const int* ND,
                 const int* NS, const int* NC, const int* IDX, const int* LND, const int* LNT);
// MDI and MDJ turn a grid point into an offset: under gidx with 10 and 5, point (2, 3, 2) is
// offset 71, while bidx puts it at 206, so plain and bordered arrays are not interchangeable.
void adot4_sst12(float* Y, const float* X, const float* AC, const float* AW, const float* AE,
                 const float* AS, const float* AN, const float* AB, const float* AT,
                 const int* MDI, const int* MDJ, const int* MDK, const int* NI, const int* NJ,
                 const int* NK);
void adot4_sst2(float* Y, const float* X, const float* AC, const float* AW, const float* AE,
                const float* AS, const float* AN, const float* AB, const float* AT,
                const int* MDI, const int* MDJ, const int* MDK, const int* NI, const int* NJ,
                const int* NK);
// Repeats the arguments of adot4_sst2 and appends the six integers that also close the lists of
// rccoef2_sst and nxtval2_sst.
void adot42_sst(float* Y, const float* X, const float* AC, const float* AW, const float* AE,
                const float* AS, const float* AN, const float* AB, const float* AT,
                const int* MDI, const int* MDJ, const int* MDK, const int* NI, const int* NJ,
                const int* NK, const int* SI, const int* SJ, const int* SK, const int* M1,
                const int* M2, const int* M3);
}
