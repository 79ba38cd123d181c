// Value kinds of the ICCG libraries: a double (dcgsolv) or a complex value
// of two doubles, real part first (zcgsolv), with the few operations the
// kernels share. Complex products and quotients are the plain formulas
// (complex symmetric systems: nothing is conjugated).
#pragma once

#include <cmath>
#include <complex>
#include <type_traits>

using iccg_cplx = std::complex<double>;
static_assert(sizeof(iccg_cplx) == 16 && alignof(iccg_cplx) == 8);

template <class T>
constexpr bool iccg_is_complex = std::is_same_v<T, iccg_cplx>;

// Absolute value of a real number, modulus of a complex one.
inline double iccg_abs(double v) { return std::fabs(v); }
inline double iccg_abs(const iccg_cplx& v) { return std::hypot(v.real(), v.imag()); }

inline double iccg_mul(double a, double b) { return a * b; }
inline iccg_cplx iccg_mul(const iccg_cplx& a, const iccg_cplx& b)
{
    return {a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()};
}

inline double iccg_div(double s, double d) { return s / d; }
inline iccg_cplx iccg_div(const iccg_cplx& s, const iccg_cplx& d)
{
    double m = d.real() * d.real() + d.imag() * d.imag();
    return {(s.real() * d.real() + s.imag() * d.imag()) / m,
            (s.imag() * d.real() - s.real() * d.imag()) / m};
}

// |v|^2.
inline double iccg_abs2(double v) { return v * v; }
inline double iccg_abs2(const iccg_cplx& v) { return v.real() * v.real() + v.imag() * v.imag(); }

// A pivot below the breakdown limit: the signed value of a real pivot, the
// modulus of a complex one.
inline bool iccg_pivot_below(double d, double limit) { return d < limit; }
inline bool iccg_pivot_below(const iccg_cplx& d, double limit) { return iccg_abs(d) < limit; }

inline bool iccg_finite(double v) { return std::isfinite(v); }
inline bool iccg_finite(const iccg_cplx& v) { return std::isfinite(v.real()) && std::isfinite(v.imag()); }

// A matrix value as the factor's type T: itself, or the real part of a
// complex value for a real factor.
template <class T, class S>
T iccg_as(const S& v)
{
    if constexpr (std::is_same_v<S, T>)
        return v;
    else
        return T(v.real());
}
