// y = A x with the full rows of the ICCG driver, entered by every thread of
// the parallel region together (or by one thread outside a region).
//
// D    input [n]   diagonal
// MVAL input       off-diagonal values of both triangles, row after row
// MCOL input       their 1-based columns
// MPTR input [n+1] row i holds MPTR[i] .. MPTR[i+1]-1 (0-based offsets)
// x    input [n]   complete before the call (the leading barrier)
// y    output [n]  must not share storage with x
#pragma once

#include "iccg_value.hpp"

template <class T>
void pmvp(const T* D, const T* MVAL, const int* MCOL, const int* MPTR, int n, const T* x, T* y)
{
#pragma omp barrier
    if (n >= 1) {
#pragma omp for schedule(static)
        for (int i = 0; i < n; ++i) {
            T acc = iccg_mul(D[i], x[i]);
            for (int j = MPTR[i]; j < MPTR[i + 1]; ++j)
                acc += iccg_mul(MVAL[j], x[MCOL[j] - 1]);
            y[i] = acc;
        }
    }
    // The work-shared loop ends with its own barrier; an empty one needs one.
    if (n < 1) {
#pragma omp barrier
    }
}

inline void pmvp_r(const double* D, const double* MVAL, const int* MCOL, const int* MPTR, int n,
                   const double* x, double* y)
{
    pmvp(D, MVAL, MCOL, MPTR, n, x, y);
}
inline void pmvp_c(const iccg_cplx* D, const iccg_cplx* MVAL, const int* MCOL, const int* MPTR,
                   int n, const iccg_cplx* x, iccg_cplx* y)
{
    pmvp(D, MVAL, MCOL, MPTR, n, x, y);
}
