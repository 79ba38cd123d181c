// Value kinds of the global system: real (one double) and complex (two
// doubles, real part first), with the file names of each kind and the few
// arithmetic forms the solvers share.
#pragma once

#include <cmath>
#include <complex>
#include <type_traits>

using t_cplx = std::complex<double>;
static_assert(sizeof(t_cplx) == 16 && alignof(t_cplx) == 8);
static_assert(std::is_trivially_copyable_v<t_cplx>);

template <class V>
struct t_sys_kind;

template <>
struct t_sys_kind<double> {
    static constexpr const char* matrix_file = "t-femr-matrix.tmp";
    static constexpr const char* vector_file = "t-femr-vector.tmp";
    static constexpr const char* solution_file = "t-femr-solution.tmp";
};

template <>
struct t_sys_kind<t_cplx> {
    static constexpr const char* matrix_file = "t-femc-matrix.tmp";
    static constexpr const char* vector_file = "t-femc-vector.tmp";
    static constexpr const char* solution_file = "t-femc-solution.tmp";
};

// Squared modulus.
inline double t_abs2(double v) { return v * v; }
inline double t_abs2(const t_cplx& v) { return v.real() * v.real() + v.imag() * v.imag(); }

// The size a zero test compares with `eps_zero`: the absolute value of a real
// number, the squared modulus of a complex one.
inline double t_zero_size(double v) { return std::fabs(v); }
inline double t_zero_size(const t_cplx& v) { return t_abs2(v); }

// a * b. The complex form is the plain product: the library operator adds
// a NaN/infinity recovery test to every product, which keeps the solver
// loops from being unrolled; finite values give the same bits.
inline double t_mul(double a, double b) { return a * b; }
inline t_cplx t_mul(const t_cplx& a, const t_cplx& b)
{
    return {a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()};
}

// s / d; the complex form is s conj(d) / |d|^2 (no scaling, no NaN repair).
inline double t_div(double s, double d) { return s / d; }
inline t_cplx t_div(const t_cplx& s, const t_cplx& d)
{
    double m = t_abs2(d);
    return {(s.real() * d.real() + s.imag() * d.imag()) / m,
            (s.imag() * d.real() - s.real() * d.imag()) / m};
}
