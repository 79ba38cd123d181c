// Shared walks of the kit's storage forms: rows by running offset, grid
// points first index fastest. Arrays are passed at their first element and
// addressed 1-based by their stored numbers only.
#pragma once

#include <complex>
#include <cstddef>

namespace selka::kit {

using cplx = std::complex<double>;

// Sum of A(e) X(LNT(e)) over the n entries from offset first, in the
// vector's precision.
template <class V, class A>
inline V row_sum(const A* vals, const int* lnt, int first, int n, const V* X)
{
    V s{};
    for (int e = first; e < first + n; ++e)
        s += static_cast<V>(vals[e]) * X[lnt[e] - 1];
    return s;
}

// Grid point (i, j, k), 1-based, of an mdi x mdj array.
inline std::size_t gidx(int i, int j, int k, int mdi, int mdj)
{
    return static_cast<std::size_t>(i - 1) +
           static_cast<std::size_t>(mdi) *
               (static_cast<std::size_t>(j - 1) + static_cast<std::size_t>(mdj) * (k - 1));
}

// The same point in the bordered (0..md+1) layout.
inline std::size_t bidx(int i, int j, int k, int mdi, int mdj)
{
    return gidx(i + 1, j + 1, k + 1, mdi + 2, mdj + 2);
}

} // namespace selka::kit
