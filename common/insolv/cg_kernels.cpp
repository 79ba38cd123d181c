#include "insolv/cg_kernels.hpp"

#include <algorithm>

#include "log_lines.hpp"

namespace {

// The pivot as the factorisation uses it: real in both arithmetics.
double pivot_of(double d) { return d; }
double pivot_of(const t_cplx& d) { return d.real(); }

// pivot <- pivot - u^2 d; the complex pivot keeps imaginary part 0.
void reduce_pivot(double& pivot, double u, double d) { pivot -= u * u * d; }
void reduce_pivot(t_cplx& pivot, const t_cplx& u, double d)
{
    pivot.real(pivot.real() - (u * u).real() * d);
}

[[noreturn]] void fail_pivot(std::int32_t i, double d, FILE* log)
{
    t_fail(log,
           "      Error. The global matrix is singular.\n"
           "             unknown no. = %d  %e \n",
           i, d);
}

[[noreturn]] void fail_pivot(std::int32_t i, const t_cplx& d, FILE* log)
{
    t_fail(log,
           "      Error. The global matrix is singular.\n"
           "             unknown no. = %d  %e  %e \n",
           i, d.real(), d.imag());
}

// Forward and backward sweeps of (I + U^T) D (I + U) z = r; without
// division when `divide` is false (D = I). Row i's forward updates use z[i]
// before its division, so the division joins the forward pass. The copy of
// r into z runs ahead of the forward updates (z is written once, in cache).
// Columns ascend, so a row's coupling to the next row comes first: its
// value passes in a register (row i's update is the last z[i+1] gets, and
// the backward sweep's z[i+1] was formed just before), which keeps the
// sweeps' row-to-row chain off the memory round trip. Returns the bilinear
// (r, z), added as the backward sweep finishes the rows (descending).
template <class V>
V sweep_solve(std::span<V> z, std::span<const V> rows, std::span<const V> r,
              const t_matrix_index& idx, bool divide)
{
    const std::int32_t n = idx.ndim;
    const std::int64_t* rs = idx.row_start.data();
    const std::int32_t* col = idx.col.data();
    const V* a = rows.data();
    const V* rp = r.data();
    V* zp = z.data();
    std::int32_t ahead = 0;  // z[0 .. ahead-1] hold r and the updates so far
    V carry{};               // row i-1's update of z[i], not yet stored
    for (std::int32_t i = 0; i < n; ++i) {
        if (ahead == i)
            zp[ahead++] = rp[i];
        const V zi = zp[i] - carry;
        carry = V{};
        const std::int64_t e0 = rs[i];
        const std::int64_t e1 = rs[i + 1];
        std::int64_t e = e0 + 1;
        if (e < e1 && col[e] == i + 1) {
            carry = t_mul(a[e], zi);
            ++e;
        }
        for (; e < e1; ++e) {
            const std::int32_t c = col[e];
            for (; ahead <= c; ++ahead)
                zp[ahead] = rp[ahead];
            zp[c] -= t_mul(a[e], zi);
        }
        zp[i] = divide ? t_div(zi, a[e0]) : zi;
    }
    V rz{};
    if (n == 0)
        return rz;
    V znext = zp[n - 1];
    rz = t_mul(rp[n - 1], znext);
    for (std::int32_t i = n - 2; i >= 0; --i) {
        V s = zp[i];
        std::int64_t e = rs[i] + 1;
        const std::int64_t e1 = rs[i + 1];
        if (e < e1 && col[e] == i + 1)
            s -= t_mul(a[e++], znext);
        for (; e < e1; ++e)
            s -= t_mul(a[e], zp[col[e]]);
        zp[i] = s;
        znext = s;
        rz += t_mul(rp[i], s);
    }
    return rz;
}

} // namespace

template <class V>
V t_mtsolv_amult(std::span<V> q, std::span<const V> rows, std::span<const V> p,
                 const t_matrix_index& idx)
{
    const std::int32_t n = idx.ndim;
    const std::int64_t* rs = idx.row_start.data();
    const std::int32_t* col = idx.col.data();
    const V* a = rows.data();
    const V* pp = p.data();
    V* qp = q.data();
    // q starts as p (the unit diagonal), copied just ahead of the updates;
    // q[i] is complete once row i is done, so (p, q) follows in row order.
    // The update of q[i+1] (the row's first, columns ascending, and the
    // last q[i+1] gets) passes in a register.
    V pq{};
    V carry{};
    std::int32_t ahead = 0;
    for (std::int32_t i = 0; i < n; ++i) {
        if (ahead == i)
            qp[ahead++] = pp[i];
        V qi = qp[i] + carry;
        carry = V{};
        const V pi = pp[i];
        std::int64_t e = rs[i] + 1;
        const std::int64_t e1 = rs[i + 1];
        if (e < e1 && col[e] == i + 1) {
            qi += t_mul(a[e], pp[i + 1]);
            carry = t_mul(a[e], pi);
            ++e;
        }
        for (; e < e1; ++e) {
            const std::int32_t c = col[e];
            for (; ahead <= c; ++ahead)
                qp[ahead] = pp[ahead];
            qi += t_mul(a[e], pp[c]);
            qp[c] += t_mul(a[e], pi);
        }
        qp[i] = qi;
        pq += t_mul(pi, qi);
    }
    return pq;
}

template <class V>
void t_mtsolv_ldlt(std::span<V> rows, const t_matrix_index& idx, const cntl& c, FILE* log)
{
    const std::int32_t n = idx.ndim;
    const std::int64_t* rs = idx.row_start.data();
    const std::int32_t* col = idx.col.data();
    V* a = rows.data();
    for (std::int32_t i = 0; i < n; ++i) {
        const std::int64_t e0 = rs[i];
        const std::int64_t e1 = rs[i + 1];
        const double d = pivot_of(a[e0]);
        // A row without off-diagonals is still divided by in the
        // substitution, so its pivot is tested too.
        if (t_zero_size(a[e0]) < c.eps_zero)
            fail_pivot(i, a[e0], log);
        if (e1 - e0 == 1)
            continue;
        for (std::int64_t e = e0 + 1; e < e1; ++e)
            a[e] = a[e] / d;
        for (std::int64_t e = e0 + 1; e < e1; ++e)
            reduce_pivot(a[rs[col[e]]], a[e], d);
        // Pairs (c_j, c_k), c_j < c_k: row c_j's columns ascend like row
        // i's, so one forward walk over row c_j serves all k.
        for (std::int64_t j = e0 + 1; j < e1; ++j) {
            const std::int32_t cj = col[j];
            std::int64_t p = rs[cj] + 1;
            const std::int64_t pend = rs[cj + 1];
            for (std::int64_t k = j + 1; k < e1 && p < pend; ++k) {
                const std::int32_t ck = col[k];
                while (p < pend && col[p] < ck)
                    ++p;
                if (p < pend && col[p] == ck)
                    a[p] -= a[k] * a[j] * d;
            }
        }
    }
}

template <class V>
V t_mtsolv_ldltsub(std::span<V> z, std::span<const V> rows, std::span<const V> r,
                   const t_matrix_index& idx)
{
    return sweep_solve(z, rows, r, idx, true);
}

template <class V>
V t_mtsolv_ltsub(std::span<V> z, std::span<const V> rows, std::span<const V> r,
                 const t_matrix_index& idx)
{
    return sweep_solve(z, rows, r, idx, false);
}

#define T_CG_KERNELS_INSTANTIATE(V, NAME)                                                  \
    template V t_mtsolv_amult<V>(std::span<V>, std::span<const V>, std::span<const V>,     \
                                 const t_matrix_index&);                                   \
    template void t_mtsolv_ldlt<V>(std::span<V>, const t_matrix_index&, const cntl&, FILE*); \
    template V t_mtsolv_ldltsub<V>(std::span<V>, std::span<const V>, std::span<const V>,   \
                                      const t_matrix_index&);                              \
    template V t_mtsolv_ltsub<V>(std::span<V>, std::span<const V>, std::span<const V>,     \
                                    const t_matrix_index&);                                \
    V t_##NAME##_mtsolv_amult(std::span<V> q, std::span<const V> rows,                     \
                              std::span<const V> p, const t_matrix_index& idx)             \
    {                                                                                      \
        return t_mtsolv_amult(q, rows, p, idx);                                            \
    }                                                                                      \
    void t_##NAME##_mtsolv_ldlt(std::span<V> rows, const t_matrix_index& idx,              \
                                const cntl& c, FILE* log)                                  \
    {                                                                                      \
        t_mtsolv_ldlt(rows, idx, c, log);                                                  \
    }                                                                                      \
    V t_##NAME##_mtsolv_ldltsub(std::span<V> z, std::span<const V> rows,                   \
                                std::span<const V> r, const t_matrix_index& idx)           \
    {                                                                                      \
        return t_mtsolv_ldltsub(z, rows, r, idx);                                          \
    }                                                                                      \
    V t_##NAME##_mtsolv_ltsub(std::span<V> z, std::span<const V> rows,                     \
                              std::span<const V> r, const t_matrix_index& idx)             \
    {                                                                                      \
        return t_mtsolv_ltsub(z, rows, r, idx);                                            \
    }

T_CG_KERNELS_INSTANTIATE(double, real)
T_CG_KERNELS_INSTANTIATE(t_cplx, cmplx)
