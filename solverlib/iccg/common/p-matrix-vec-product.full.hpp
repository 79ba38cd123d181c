// y = A x over the rows s..e of one block of the ICCG iteration, A the
// whole symmetric matrix: the diagonal, the upper triangle's input rows
// and, for the couplings to rows before the block, a transposed copy of
// those entries. Every stored entry inside the block is read once and acts
// for both of its positions (added to its row, passed on to the row of its
// column, whose value is formed just ahead). Returns the rows' part of the
// bilinear (x, y).
//
// D     input [n]    diagonal
// L     input        transposed copy: for row k the entries (i, k) of the
//                    upper triangle, rows i ascending (1-based), of which
//                    those with i < s are used; val null when the block
//                    starts at row 0
// U     input        the upper triangle: values, 1-based columns and
//                    0-based row starts [n+1]
// x     input [n]    complete before the call (the caller's phases)
// y     output       rows s..e only; must not share storage with x
#pragma once

#include "iccg_value.hpp"

template <class T>
struct iccg_rows {
    const T* val;
    const int* col;
    const int* ptr;
};

template <class T>
T pmvp(const T* D, iccg_rows<T> L, iccg_rows<T> U, int s, int e, const T* x, T* y)
{
    T xy{};
    int ahead = s;  // y[s .. ahead-1] hold D x and the entries passed on
    for (int i = s; i <= e; ++i) {
        if (ahead == i) {
            y[i] = iccg_mul(D[i], x[i]);
            ++ahead;
        }
        T acc = y[i];
        if (L.val != nullptr && s > 0) {
            for (int j = L.ptr[i]; j < L.ptr[i + 1]; ++j) {
                const int r = L.col[j] - 1;
                if (r >= s)
                    break;
                acc += iccg_mul(L.val[j], x[r]);
            }
        }
        const T xi = x[i];
        for (int j = U.ptr[i]; j < U.ptr[i + 1]; ++j) {
            const int c = U.col[j] - 1;
            acc += iccg_mul(U.val[j], x[c]);
            if (c <= e) {
                for (; ahead <= c; ++ahead)
                    y[ahead] = iccg_mul(D[ahead], x[ahead]);
                y[c] += iccg_mul(U.val[j], xi);
            }
        }
        y[i] = acc;
        xy += iccg_mul(xi, acc);
    }
    return xy;
}
