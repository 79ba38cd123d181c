// The update of the rows below one pivot of a front, F(r, c) -= lambda(r)
// * F(k, c), the hot loop of the factorisation. A pivot row with most of its
// values present is applied to the whole row at once (an absent value is
// 0.0, so the row keeps its value there, and the presence flags are merged);
// a sparse pivot row, or a multiplier that is not finite (lambda * 0.0
// would not be 0.0), goes through the list of present columns. Either way
// every value gets the same products in the same order; no fused
// multiply-add is formed, so the vector widths give the same results.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "factor_saved.hpp"

namespace {

constexpr double factor_tol = 1e-16;

using v2d = double __attribute__((vector_size(16)));
using v4d = double __attribute__((vector_size(32)));
using v16b = unsigned char __attribute__((vector_size(16)));
using v32b = unsigned char __attribute__((vector_size(32)));

template <class V, class B>
[[gnu::always_inline]] inline void update_row(double* __restrict row, unsigned char* __restrict ron,
                                              const double* __restrict prow,
                                              const unsigned char* __restrict pon,
                                              double lambda, int len)
{
    constexpr int w = sizeof(V) / sizeof(double);
    V lv;
    for (int i = 0; i < w; ++i)
        lv[i] = lambda;
    int c = 0;
    for (; c + 2 * w <= len; c += 2 * w) {
        V a, b, u, v;
        std::memcpy(&a, row + c, sizeof a);
        std::memcpy(&b, row + c + w, sizeof b);
        std::memcpy(&u, prow + c, sizeof u);
        std::memcpy(&v, prow + c + w, sizeof v);
        a -= lv * u;
        b -= lv * v;
        std::memcpy(row + c, &a, sizeof a);
        std::memcpy(row + c + w, &b, sizeof b);
    }
    for (; c < len; ++c)
        row[c] -= lambda * prow[c];
    c = 0;
    for (; c + static_cast<int>(sizeof(B)) <= len; c += sizeof(B)) {
        B a, u;
        std::memcpy(&a, ron + c, sizeof a);
        std::memcpy(&u, pon + c, sizeof u);
        a |= u;
        std::memcpy(ron + c, &a, sizeof a);
    }
    for (; c + 8 <= len; c += 8) {
        std::uint64_t a, u;
        std::memcpy(&a, ron + c, sizeof a);
        std::memcpy(&u, pon + c, sizeof u);
        a |= u;
        std::memcpy(ron + c, &a, sizeof a);
    }
    for (; c < len; ++c)
        ron[c] |= pon[c];
}

template <class V, class B>
[[gnu::always_inline]] inline void update_rows(const front_update& u)
{
    const int len = u.ncols - u.k;
    const double* prow = u.F + static_cast<std::int64_t>(u.k - 1) * u.ncols + u.k;
    const unsigned char* pon = u.on + static_cast<std::int64_t>(u.k - 1) * u.ncols + u.k;
    const bool dense = 4 * static_cast<std::int64_t>(u.nlive) >= len;
    for (int r = u.k + 1; r <= u.nrows; ++r) {
        double* row = u.F + static_cast<std::int64_t>(r - 1) * u.ncols;
        unsigned char* ron = u.on + static_cast<std::int64_t>(r - 1) * u.ncols;
        const double lambda = row[u.k - 1];
        if (!(std::fabs(lambda) > factor_tol * u.s[u.rows[r - 1] - 1])) {
            row[u.k - 1] = 0.0;
            ron[u.k - 1] = 0;
            continue;
        }
        ron[u.k - 1] = 1;
        if (dense && std::isfinite(lambda)) {
            update_row<V, B>(row + u.k, ron + u.k, prow, pon, lambda, len);
            continue;
        }
        for (int t = 0; t < u.nlive; ++t) {
            const int c = u.live[t];
            row[c] -= lambda * u.F[static_cast<std::int64_t>(u.k - 1) * u.ncols + c];
            ron[c] = 1;
        }
    }
}

[[gnu::target("avx2")]] void update_avx2(const front_update& u)
{
    update_rows<v4d, v32b>(u);
}

}  // namespace

void dir_update_below_pivot_sse2(const front_update& u)
{
    update_rows<v2d, v16b>(u);
}

void dir_update_below_pivot(const front_update& u)
{
    static void (*const kernel)(const front_update&) =
        __builtin_cpu_supports("avx2") ? update_avx2 : dir_update_below_pivot_sse2;
    kernel(u);
}
