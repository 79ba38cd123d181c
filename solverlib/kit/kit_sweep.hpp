// The row update and the forward and backward sweeps of the row forms:
// r = B(i) - row sum (AD(i) X(i) first in the ns22 form), X(i) += f r with
// f = OMG DINV(i), or OMG on a unit diagonal.
#pragma once

#include <type_traits>

namespace selka::kit {

template <class T>
using acc_t = std::conditional_t<std::is_same_v<T, float>, double, long double>;

// One row: r = B(i) - (AD(i) X(i) when AD is given) - entries; X(i) += f(i) r.
// Adds r^2 to *res when res is given. `dir` is +1 forward, -1 backward from
// the entry at `first`.
// A unit diagonal that is not stored (unit_ns22) is subtracted as X(i).
template <class T>
inline void update_row(T* X, const T* AD, const T* A, const T* DINV, const T* B, T omg, int i,
                       int first, int n, int dir, const int* LNT, float* res, bool use_dinv,
                       bool unit_ns22 = false)
{
    acc_t<T> r = B[i];
    if (AD != nullptr)
        r -= static_cast<acc_t<T>>(AD[i]) * X[i];
    else if (unit_ns22)
        r -= X[i];
    for (int m = 0, e = first; m < n; ++m, e += dir)
        r -= static_cast<acc_t<T>>(A[e]) * X[LNT[e] - 1];
    if (res != nullptr)
        *res += static_cast<float>(r * r);
    const acc_t<T> f = use_dinv ? static_cast<acc_t<T>>(omg) * DINV[i] : omg;
    X[i] = static_cast<T>(X[i] + f * r);
}

template <class T>
void forward(T* X, const T* AD, const T* A, const T* DINV, const T* B, T omg, int nd,
             const int* LND, const int* LNT, float* res = nullptr, bool use_dinv = true,
             bool unit_ns22 = false)
{
    int first = 0;
    for (int i = 0; i < nd; ++i) {
        update_row(X, AD, A, DINV, B, omg, i, first, LND[i], 1, LNT, res, use_dinv, unit_ns22);
        first += LND[i];
    }
}

// Rows ND..1, entries in reverse; `end` is one past the last entry of row ND.
template <class T>
void backward(T* X, const T* AD, const T* A, const T* DINV, const T* B, T omg, int nd,
              const int* LND, const int* LNT, int end, bool use_dinv = true)
{
    for (int i = nd - 1; i >= 0; --i) {
        update_row(X, AD, A, DINV, B, omg, i, end - 1, LND[i], -1, LNT, nullptr, use_dinv);
        end -= LND[i];
    }
}

} // namespace selka::kit
