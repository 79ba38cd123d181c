// Reference solve of the solver tests and stand-ins: Gaussian elimination
// with partial pivoting on a dense row-major matrix of order n (real or
// complex).
#pragma once

#include <cmath>
#include <complex>
#include <utility>
#include <vector>

namespace test_support {

template <class T>
std::vector<T> dense_solve(std::vector<T> a, int n, std::vector<T> b)
{
    using std::abs;
    for (int k = 0; k < n; ++k) {
        int p = k;
        for (int i = k + 1; i < n; ++i)
            if (abs(a[i * n + k]) > abs(a[p * n + k]))
                p = i;
        for (int j = 0; j < n; ++j)
            std::swap(a[k * n + j], a[p * n + j]);
        std::swap(b[k], b[p]);
        for (int i = k + 1; i < n; ++i) {
            const T f = a[i * n + k] / a[k * n + k];
            for (int j = k; j < n; ++j)
                a[i * n + j] -= f * a[k * n + j];
            b[i] -= f * b[k];
        }
    }
    std::vector<T> x(n);
    for (int i = n - 1; i >= 0; --i) {
        T s = b[i];
        for (int j = i + 1; j < n; ++j)
            s -= a[i * n + j] * x[j];
        x[i] = s / a[i * n + i];
    }
    return x;
}

} // namespace test_support
