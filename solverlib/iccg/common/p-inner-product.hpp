// Inner products of the ICCG iteration over one thread's rows i0..i1-1;
// the team adds the blocks' parts in block order (iccg_team::phase).
//
// pip    x, y input; the bilinear sum x(i) y(i), the plain product also for
//        complex values (no conjugation), ascending.
// pip_rc_part x, y input; sum Re x Re y + Im x Im y over i0..i1-1, the
//        real part of the Hermitian product, ascending.
// pip_rc x, y [n] input; (that sum over all n, 0) on the calling thread.
#pragma once

#include "iccg_value.hpp"

template <class T>
T pip(const T* x, const T* y, int i0, int i1)
{
    T part{};
    for (int i = i0; i < i1; ++i)
        part += iccg_mul(x[i], y[i]);
    return part;
}

inline double pip_rc_part(const iccg_cplx* x, const iccg_cplx* y, int i0, int i1)
{
    double sum = 0.0;
    for (int i = i0; i < i1; ++i)
        sum += x[i].real() * y[i].real() + x[i].imag() * y[i].imag();
    return sum;
}

inline iccg_cplx pip_rc(const iccg_cplx* x, const iccg_cplx* y, int n)
{
    return {pip_rc_part(x, y, 0, n), 0.0};
}

// |v|^2 summed over i0..i1-1: pip for real vectors, pip_rc for complex ones.
inline double pip_norm2(const double* v, int i0, int i1) { return pip(v, v, i0, i1); }
inline double pip_norm2(const iccg_cplx* v, int i0, int i1) { return pip_rc_part(v, v, i0, i1); }
