// The arrow system of the residual-cutting coefficients, one code for both
// precisions: the N x N matrix of a(1,1), the first row a(1,2..N), the first
// column a(2..N,1) and the diagonal a(2..N,2..N) of the column-major array a
// (leading extent lda), right-hand side (a(1,k), 0, ..., 0); the solution
// goes into column k. The pivot is summed in double; no pivoting, no test.
#pragma once

#include <cstddef>

namespace selka::kit {

template <class T>
void arrow_solve(T* a, std::size_t lda, int n, int k)
{
    auto at = [&](int i, int j) -> T& { return a[(i - 1) + lda * (j - 1)]; };
    double f = at(1, 1);
    for (int i = 2; i <= n; ++i)
        f -= static_cast<double>(at(i, 1)) * at(1, i) / at(i, i);
    at(1, k) = static_cast<T>(at(1, k) / f);
    for (int i = 2; i <= n; ++i)
        at(i, k) = -(at(1, k) * at(i, 1)) / at(i, i);
}

} // namespace selka::kit
