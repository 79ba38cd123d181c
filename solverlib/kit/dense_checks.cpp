// Dense solution checks: ||b - A x|| / ||b|| with A in memory row after row.
#include <cmath>

#include "kit_dense.hpp"
#include "kit_forms.hpp"
#include "kit_residuals.hpp"
#include "kit_work.hpp"

using namespace selka::kit;

namespace {

// Widening one factor first makes the product long double, so the square is not rounded or
// overflowed in the narrower type.
inline long double sq(float v) { return static_cast<long double>(v) * v; }
inline long double sq(double v) { return static_cast<long double>(v) * v; }

// Sum of squares in long double; the complex form through pip_cns22.
template <class T>
long double squares(const T* v, int n)
{
    long double s = 0.0L;
    for (int i = 0; i < n; ++i)
        s += sq(v[i]);
    return s;
}

long double squares(const cplx* v, int n)
{
    // pip_cns22 adds to what acc already holds, so it has to start at zero. With the same vector
    // on both sides the real part is the sum of squared moduli.
    cplx acc(0.0, 0.0);
    pip_cns22(v, v, &n, &acc);
    return acc.real();
}

// The normaliser: 1 below the floor (the double member tests in single).
template <class T>
long double normaliser(const T* b, int n)
{
    // A zero b thus yields the absolute residual instead of a division by zero. A NaN norm fails
    // either comparison below and is passed on.
    const long double nb = std::sqrt(std::fabs(squares(b, n)));
    if constexpr (std::is_same_v<T, cplx>)
        return nb < 1e-12L ? 1.0L : nb;
    else
        return static_cast<float>(nb) < 1e-12f ? 1.0L : nb;
}

// The type the residual is summed in: long double, or its complex counterpart for complex data.
template <class T>
using wide_t = std::conditional_t<std::is_same_v<T, cplx>, std::complex<long double>, long double>;

// Subtracts the products one by one from the right-hand side and rounds to T once, at the end.
// Near a solution the terms nearly cancel, so rounding each step in T could swamp the result. With
// bi = 10, row (2, 3) and x (1, 2) it returns 2.
template <class T>
T row_residual(T bi, const T* row, const T* x, int n)
{
    wide_t<T> s = static_cast<wide_t<T>>(bi);
    for (int j = 0; j < n; ++j)
        s -= static_cast<wide_t<T>>(row[j]) * static_cast<wide_t<T>>(x[j]);
    return static_cast<T>(s);
}

template <class T>
void store_norm(T* RNORM, long double rn, long double nb)
{
    *RNORM = static_cast<T>(std::sqrt(std::fabs(rn)) / nb);
}

// This overload is preferred for complex data and puts the real ratio into the real part, with
// zero as the imaginary part.
void store_norm(cplx* RNORM, long double rn, long double nb)
{
    *RNORM = cplx(static_cast<double>(std::sqrt(std::fabs(rn)) / nb), 0.0);
}

template <class T>
void check_in(T* RNORM, const T* x, const T* A, const T* b, int n, const char* tag)
{
    const long double nb = normaliser(b, n);
    auto r = work<T>(static_cast<std::size_t>(n > 0 ? n : 0), tag);
    // Without the work vector the check ends here and *RNORM is not written.
    if (!r)
        return;
    for (int i = 0; i < n; ++i)
        r[i] = row_residual(b[i], A + static_cast<std::size_t>(i) * n, x, n);
    store_norm(RNORM, squares(r.get(), n), nb);
}

} // namespace

namespace selka::kit {

// The same check as check_in for a matrix that is not held in memory: rows fills one buffer per
// call, so only one row is kept at a time. The source must deliver the rows in the order of b.
template <class T>
void check_rows(T* RNORM, const T* x, const T* b, int n, const char* tag, RowSource<T>& rows)
{
    const long double nb = normaliser(b, n);
    auto r = work<T>(static_cast<std::size_t>(n > 0 ? n : 0), tag);
    auto row = work<T>(static_cast<std::size_t>(n > 0 ? n : 0), tag);
    if (!r || !row)
        return;
    for (int i = 0; i < n; ++i) {
        // A source that runs out or fails ends the check with *RNORM unwritten, so callers cannot
        // tell this from the return.
        if (!rows(row.get()))
            return;
        r[i] = row_residual(b[i], row.get(), x, n);
    }
    store_norm(RNORM, squares(r.get(), n), nb);
}

// The template body is visible only in this source file, so each value type used elsewhere must be
// instantiated here.
template void check_rows(float*, const float*, const float*, int, const char*, RowSource<float>&);
template void check_rows(double*, const double*, const double*, int, const char*,
                         RowSource<double>&);
template void check_rows(cplx*, const cplx*, const cplx*, int, const char*, RowSource<cplx>&);

} // namespace selka::kit

extern "C" {

// Adds the real part of the conjugated inner product to ACC and leaves the imaginary part of ACC
// alone. The caller sets the starting value.
void pip_cns22(const cplx* X, const cplx* Y, const int* N, cplx* ACC)
{
    long double s = 0.0L;
    for (int i = 0; i < *N; ++i)
        s += static_cast<long double>(X[i].real()) * Y[i].real() +
             static_cast<long double>(X[i].imag()) * Y[i].imag();
    *ACC = cplx(static_cast<double>(ACC->real() + s), ACC->imag());
}

void xchk_dns_in_s(float* RNORM, const float* X, const float* A, const float* B, const int* N)
{
    check_in(RNORM, X, A, B, *N, "xchk_dns_in_s");
}

void xchk_dns_in_d(double* RNORM, const double* X, const double* A, const double* B,
                   const int* N)
{
    check_in(RNORM, X, A, B, *N, "xchk_dns_in_d");
}

void xchk_dns_in_c(cplx* RNORM, const cplx* X, const cplx* A, const cplx* B, const int* N)
{
    check_in(RNORM, X, A, B, *N, "xchk_dns_in_c");
}

} // extern "C"
