// Inner products of the ICCG iteration, entered by every thread of its
// parallel region together (or by one thread outside a region).
//
// pip    x, y [n] input; s input/output: s += sum x(i) y(i), the plain
//        product also for complex values (no conjugation). The caller zeroes
//        s in a single construct first. Partial sums per thread, added under
//        a critical section of each kind in arrival order.
// pip_rc x, y [n] input; returns (sum Re x Re y + Im x Im y, 0), the real
//        part of the Hermitian product; serial, no synchronisation.
#pragma once

#include "iccg_value.hpp"

template <class T>
void pip(const T* x, const T* y, int n, T& s)
{
#pragma omp barrier
    if (n >= 1) {
        T part{};
#pragma omp for schedule(static) nowait
        for (int i = 0; i < n; ++i)
            part += iccg_mul(x[i], y[i]);
        if constexpr (iccg_is_complex<T>) {
#pragma omp critical(iccg_pip_c)
            s += part;
        } else {
#pragma omp critical(iccg_pip_r)
            s += part;
        }
    }
#pragma omp barrier
}

inline void pip_r(const double* x, const double* y, int n, double& s) { pip(x, y, n, s); }
inline void pip_c(const iccg_cplx* x, const iccg_cplx* y, int n, iccg_cplx& s) { pip(x, y, n, s); }

inline iccg_cplx pip_rc(const iccg_cplx* x, const iccg_cplx* y, int n)
{
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
        sum += x[i].real() * y[i].real() + x[i].imag() * y[i].imag();
    return {sum, 0.0};
}
