// The updates of a front by its pivots, F(r, c) -= lambda(r) * F(k, c), the
// hot loops of the factorisation: the fully summed rows below one pivot
// (they are the next pivot candidates), and the other rows by all the
// block's pivots at the end, a few rows at a time, so that each pivot row is
// read once for them and their values stay in cache. A pivot row with most
// of its values present is applied to a whole row (an absent value is 0.0,
// so the row keeps its value there); a sparse pivot row, or a multiplier
// that is not finite (lambda * 0.0 would not be 0.0), goes through the
// present columns only. Every value gets the same products in the same
// order as in the step-by-step elimination; no fused multiply-add is formed,
// so the vector widths give the same results. The presence flags that the
// updates would set are merged once at the end of the block: a row that is
// not a pivot gets, beyond the pivots' columns, every present value of the
// pivot rows whose multipliers it kept (the flags of its multipliers), which
// is what marking each updated value present gives.
#include <algorithm>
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

template <class B>
[[gnu::always_inline]] inline void merge_flags(unsigned char* __restrict ron,
                                               const unsigned char* __restrict pon, int len)
{
    int c = 0;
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

// n rows (n <= 4) minus their multiples of one pivot row, len values each.
template <class V, int n>
[[gnu::always_inline]] inline void update_values(double* const* rows, const double* lambda,
                                                 const double* __restrict prow, int len)
{
    constexpr int w = sizeof(V) / sizeof(double);
    int c = 0;
    for (; c + 2 * w <= len; c += 2 * w) {
        V u, v;
        std::memcpy(&u, prow + c, sizeof u);
        std::memcpy(&v, prow + c + w, sizeof v);
        for (int t = 0; t < n; ++t) {
            V a, b;
            std::memcpy(&a, rows[t] + c, sizeof a);
            std::memcpy(&b, rows[t] + c + w, sizeof b);
            a -= lambda[t] * u;  // the scalar times every lane
            b -= lambda[t] * v;
            std::memcpy(rows[t] + c, &a, sizeof a);
            std::memcpy(rows[t] + c + w, &b, sizeof b);
        }
    }
    for (; c < len; ++c)
        for (int t = 0; t < n; ++t)
            rows[t][c] -= lambda[t] * prow[c];
}

// The same with two consecutive pivot rows, the first pivot's product
// subtracted first from every value.
template <class V, int n>
[[gnu::always_inline]] inline void update_values2(double* const* rows, const double* l1,
                                                  const double* l2, const double* __restrict p1,
                                                  const double* __restrict p2, int len)
{
    constexpr int w = sizeof(V) / sizeof(double);
    int c = 0;
    for (; c + w <= len; c += w) {
        V u, v;
        std::memcpy(&u, p1 + c, sizeof u);
        std::memcpy(&v, p2 + c, sizeof v);
        for (int t = 0; t < n; ++t) {
            V a;
            std::memcpy(&a, rows[t] + c, sizeof a);
            a -= l1[t] * u;
            a -= l2[t] * v;
            std::memcpy(rows[t] + c, &a, sizeof a);
        }
    }
    for (; c < len; ++c)
        for (int t = 0; t < n; ++t) {
            rows[t][c] -= l1[t] * p1[c];
            rows[t][c] -= l2[t] * p2[c];
        }
}

template <class V>
[[gnu::always_inline]] inline void update_values2_n(double* const* rows, const double* l1,
                                                    const double* l2, const double* p1,
                                                    const double* p2, int n, int len)
{
    switch (n) {
    case 4: update_values2<V, 4>(rows, l1, l2, p1, p2, len); break;
    case 3: update_values2<V, 3>(rows, l1, l2, p1, p2, len); break;
    case 2: update_values2<V, 2>(rows, l1, l2, p1, p2, len); break;
    case 1: update_values2<V, 1>(rows, l1, l2, p1, p2, len); break;
    default: break;
    }
}

template <class V>
[[gnu::always_inline]] inline void update_values_n(double* const* rows, const double* lambda,
                                                   const double* prow, int n, int len)
{
    switch (n) {
    case 4: update_values<V, 4>(rows, lambda, prow, len); break;
    case 3: update_values<V, 3>(rows, lambda, prow, len); break;
    case 2: update_values<V, 2>(rows, lambda, prow, len); break;
    case 1: update_values<V, 1>(rows, lambda, prow, len); break;
    default: break;
    }
}

// The multiplier of row `row` (front values from `vals`, flags from `ons`)
// at column k: false when it is dropped (an absent zero from now on).
[[gnu::always_inline]] inline bool live_multiplier(double* vals, unsigned char* ons, int k,
                                                   double scale)
{
    if (!(std::fabs(vals[k - 1]) > factor_tol * scale)) {
        vals[k - 1] = 0.0;
        ons[k - 1] = 0;
        return false;
    }
    ons[k - 1] = 1;
    return true;
}

// The present columns only (0-based, from column k on).
[[gnu::always_inline]] inline void update_sparse(double* row, const double* pivot, double lambda,
                                                 const int* live, int nlive)
{
    for (int t = 0; t < nlive; ++t) {
        const int c = live[t];
        row[c] -= lambda * pivot[c];
    }
}

template <class V>
[[gnu::always_inline]] inline void below_pivot(const front_update& u)
{
    const int len = u.ncols - u.k;
    const double* pivot = u.F + static_cast<std::int64_t>(u.k - 1) * u.ncols;
    const bool dense = 4 * static_cast<std::int64_t>(u.nlive) >= len;
    for (int r = u.k + 1; r <= u.nrows; ++r) {
        double* row = u.F + static_cast<std::int64_t>(r - 1) * u.ncols;
        unsigned char* ron = u.on + static_cast<std::int64_t>(r - 1) * u.ncols;
        if (!live_multiplier(row, ron, u.k, u.s[u.rows[r - 1] - 1]))
            continue;
        const double lambda = row[u.k - 1];
        if (dense && std::isfinite(lambda)) {
            double* const one[1] = {row + u.k};
            update_values_n<V>(one, &lambda, pivot + u.k, 1, len);
        } else {
            update_sparse(row, pivot, lambda, u.live, u.nlive);
        }
    }
}

// One pivot j on the tile's rows r0..r0+nt-1.
template <class V>
[[gnu::always_inline]] inline void tile_by_pivot(const front_rows& u, int r0, int nt, int j)
{
    constexpr int tile = 4;
    const int len = u.ncols - j;
    const double* pivot = u.F + static_cast<std::int64_t>(j - 1) * u.ncols;
    const unsigned char* pon = u.on + static_cast<std::int64_t>(j - 1) * u.ncols;
    const bool dense = 4 * static_cast<std::int64_t>(u.nlive[j - 1]) >= len;
    double* rows[tile] = {};
    double lambda[tile] = {};
    int nd = 0, nlive = -1;  // the present columns listed once needed
    for (int t = 0; t < nt; ++t) {
        const int r = r0 + t;
        double* row = u.F + static_cast<std::int64_t>(r - 1) * u.ncols;
        unsigned char* ron = u.on + static_cast<std::int64_t>(r - 1) * u.ncols;
        if (!live_multiplier(row, ron, j, u.s[u.rows[r - 1] - 1]))
            continue;
        const double l = row[j - 1];
        if (dense && std::isfinite(l)) {
            rows[nd] = row + j;
            lambda[nd++] = l;
            continue;
        }
        if (nlive < 0) {
            nlive = 0;
            for (int c = j; c < u.ncols; ++c)
                if (pon[c])
                    u.live[nlive++] = c;
        }
        update_sparse(row, pivot, l, u.live, nlive);
    }
    update_values_n<V>(rows, lambda, pivot + j, nd, len);
}

// Two dense pivots j and j + 1 on the tile's rows: a row takes pivot j in
// column j + 1, then its second multiplier is tested, and the columns
// beyond get both pivots in one pass. A row with a multiplier that is not
// finite takes the pivots one after the other.
template <class V>
[[gnu::always_inline]] inline void tile_by_two_pivots(const front_rows& u, int r0, int nt, int j)
{
    constexpr int tile = 4;
    const int len = u.ncols - j - 1;
    const double* p1 = u.F + static_cast<std::int64_t>(j - 1) * u.ncols;
    const double* p2 = p1 + u.ncols;
    double *both[tile] = {}, *first[tile] = {}, *second[tile] = {};
    double l1[tile] = {}, l2[tile] = {}, lf[tile] = {}, ls[tile] = {};
    int nb = 0, nf = 0, ns = 0;
    for (int t = 0; t < nt; ++t) {
        const int r = r0 + t;
        double* row = u.F + static_cast<std::int64_t>(r - 1) * u.ncols;
        unsigned char* ron = u.on + static_cast<std::int64_t>(r - 1) * u.ncols;
        const double scale = u.s[u.rows[r - 1] - 1];
        const bool live1 = live_multiplier(row, ron, j, scale);
        const double a = row[j - 1];
        if (live1 && !std::isfinite(a)) {
            tile_by_pivot<V>(u, r, 1, j);  // the test is passed again, alike
            tile_by_pivot<V>(u, r, 1, j + 1);
            continue;
        }
        if (live1)
            row[j] -= a * p1[j];
        const bool live2 = live_multiplier(row, ron, j + 1, scale);
        const double b = row[j];
        if (live2 && !std::isfinite(b)) {
            if (live1) {
                double* one[1] = {row + j + 1};
                update_values_n<V>(one, &a, p1 + j + 1, 1, len);
            }
            tile_by_pivot<V>(u, r, 1, j + 1);
            continue;
        }
        if (live1 && live2) {
            both[nb] = row + j + 1;
            l1[nb] = a;
            l2[nb++] = b;
        } else if (live1) {
            first[nf] = row + j + 1;
            lf[nf++] = a;
        } else if (live2) {
            second[ns] = row + j + 1;
            ls[ns++] = b;
        }
    }
    update_values2_n<V>(both, l1, l2, p1 + j + 1, p2 + j + 1, nb, len);
    update_values_n<V>(first, lf, p1 + j + 1, nf, len);
    update_values_n<V>(second, ls, p2 + j + 1, ns, len);
}

template <class V>
[[gnu::always_inline]] inline void by_pivots(const front_rows& u)
{
    constexpr int tile = 4;
    auto dense = [&u](int j) {
        return 4 * static_cast<std::int64_t>(u.nlive[j - 1]) >= u.ncols - j;
    };
    for (int r0 = u.r0; r0 <= u.r1; r0 += tile) {
        const int nt = std::min(tile, u.r1 - r0 + 1);
        for (int j = 1; j <= u.q; ++j) {
            if (j < u.q && dense(j) && dense(j + 1))
                tile_by_two_pivots<V>(u, r0, nt, j++);
            else
                tile_by_pivot<V>(u, r0, nt, j);
        }
    }
}

// Rows q+1..nrows, columns beyond q.
template <class B>
[[gnu::always_inline]] inline void contribution_flags(const front_flags& u)
{
    const int len = u.ncols - u.q;
    if (u.q == 0 || len == 0)
        return;
    auto pivot_on = [&u](int j) { return u.on + static_cast<std::int64_t>(j - 1) * u.ncols + u.q; };
    unsigned char* any = u.work;  // present in some pivot row
    std::memcpy(any, pivot_on(1), static_cast<std::size_t>(len));
    for (int j = 2; j <= u.q; ++j)
        merge_flags<B>(any, pivot_on(j), len);
    for (int r = u.q + 1; r <= u.nrows; ++r) {
        unsigned char* ron = u.on + static_cast<std::int64_t>(r - 1) * u.ncols;
        if (std::all_of(ron, ron + u.q, [](unsigned char f) { return f != 0; })) {
            merge_flags<B>(ron + u.q, any, len);
            continue;
        }
        for (int j = 1; j <= u.q; ++j)
            if (ron[j - 1])
                merge_flags<B>(ron + u.q, pivot_on(j), len);
    }
}

[[gnu::target("avx2")]] void below_pivot_avx2(const front_update& u)
{
    below_pivot<v4d>(u);
}

[[gnu::target("avx2")]] void by_pivots_avx2(const front_rows& u)
{
    by_pivots<v4d>(u);
}

[[gnu::target("avx2")]] void contribution_flags_avx2(const front_flags& u)
{
    contribution_flags<v32b>(u);
}

bool sse2_only = false;

bool has_avx2()
{
    static const bool yes = __builtin_cpu_supports("avx2");
    return yes && !sse2_only;
}

}  // namespace

void dir_use_sse2_kernels(bool yes)
{
    sse2_only = yes;
}

void dir_update_below_pivot(const front_update& u)
{
    if (has_avx2())
        below_pivot_avx2(u);
    else
        below_pivot<v2d>(u);
}

void dir_update_by_pivots(const front_rows& u)
{
    if (has_avx2())
        by_pivots_avx2(u);
    else
        by_pivots<v2d>(u);
}

void dir_contribution_flags(const front_flags& u)
{
    if (has_avx2())
        contribution_flags_avx2(u);
    else
        contribution_flags<v16b>(u);
}
