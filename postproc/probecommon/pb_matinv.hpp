// matinv: the inverse of a small dense matrix (n at most 10) by Gaussian
// elimination with row pivoting on a permutation vector. probeval works in
// 64-bit, probeheat in 32-bit arithmetic (R = double or float).
//
//   a    input/overwritten: n by n, stored by columns, leading dimension lda
//   inv  output: the inverse in the same layout (written only on success)
//   returns 0, or -1 when a pivot or diagonal magnitude is at most 1e-30
#pragma once

#include <array>
#include <cassert>
#include <cmath>
#include <utility>

inline constexpr int matinv_max = 10;

template <class R>
int matinv(R* a, R* inv, int lda, int n)
{
    assert(n >= 1 && n <= matinv_max && lda >= n);
    const R tiny = R(1e-30);
    auto A = [&](int r, int c) -> R& { return a[c * lda + r]; };
    std::array<std::array<R, matinv_max>, matinv_max> b{};  // right-hand sides by row
    std::array<int, matinv_max> p{};
    for (int i = 0; i < n; ++i) {
        p[i] = i;
        b[i][i] = R(1);
    }
    for (int k = 0; k < n - 1; ++k) {
        int best = k;
        for (int i = k + 1; i < n; ++i)
            if (std::fabs(A(p[i], k)) > std::fabs(A(p[best], k)))
                best = i;
        std::swap(p[k], p[best]);
        const int pk = p[k];
        if (!(std::fabs(A(pk, k)) > tiny))
            return -1;
        for (int i = k + 1; i < n; ++i) {
            const int pi = p[i];
            const R f = A(pi, k) / A(pk, k);
            A(pi, k) = R(0);
            for (int j = k + 1; j < n; ++j)
                A(pi, j) -= f * A(pk, j);
            for (int j = 0; j < n; ++j)
                b[pi][j] -= f * b[pk][j];
        }
    }
    std::array<std::array<R, matinv_max>, matinv_max> x{};  // solution by unknown
    for (int c = 0; c < n; ++c)
        for (int i = n - 1; i >= 0; --i) {
            const int pi = p[i];
            if (!(std::fabs(A(pi, i)) > tiny))
                return -1;
            R s = b[pi][c];
            for (int j = i + 1; j < n; ++j)
                s -= A(pi, j) * x[j][c];
            x[i][c] = s / A(pi, i);
        }
    for (int c = 0; c < n; ++c)
        for (int r = 0; r < n; ++r)
            inv[c * lda + r] = x[r][c];
    return 0;
}
