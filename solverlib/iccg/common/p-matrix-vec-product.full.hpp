// y = A x over rows i0..i1-1 with the whole matrix of the ICCG driver: the
// diagonal, then each row's lower part (the transposed copy of the upper
// triangle, columns ascending) and its upper part (the input row), so that
// every row adds its entries in the order of its full row. Returns the
// rows' part of the bilinear (x, y).
//
// D     input [n]    diagonal
// L, U  input        lower and upper parts: values, 1-based columns and
//                    0-based row starts [n+1]
// x     input [n]    complete before the call (the caller's barrier)
// y     output       rows i0..i1-1; must not share storage with x
#pragma once

#include "iccg_value.hpp"

template <class T>
struct iccg_rows {
    const T* val;
    const int* col;
    const int* ptr;
};

template <class T>
T pmvp(const T* D, iccg_rows<T> L, iccg_rows<T> U, int i0, int i1, const T* x, T* y)
{
    T xy{};
    for (int i = i0; i < i1; ++i) {
        T acc = iccg_mul(D[i], x[i]);
        for (int j = L.ptr[i]; j < L.ptr[i + 1]; ++j)
            acc += iccg_mul(L.val[j], x[L.col[j] - 1]);
        for (int j = U.ptr[i]; j < U.ptr[i + 1]; ++j)
            acc += iccg_mul(U.val[j], x[U.col[j] - 1]);
        y[i] = acc;
        xy += iccg_mul(x[i], acc);
    }
    return xy;
}
