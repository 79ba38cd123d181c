/*
 * Reads the index, matrix and vector of a linear system and scales it symmetrically so that its
 * diagonal becomes one. The reader fills a t_iter_system first; scaling then overwrites the matrix
 * and right-hand side and leaves the factor s_i in the diagonal slot of row i. A solution of the
 * scaled system is turned back by multiplying it with those same factors, so the diagonal slots
 * must stay unchanged until then.
 */
#include "insolv/scaled_system.hpp"

#include <cmath>

#include "insolv/system_files.hpp"
#include "log_lines.hpp"

namespace {

bool singular_diagonal(double d, double eps_zero) { return eps_zero > d; }
bool singular_diagonal(const t_cplx& d, double eps_zero) { return eps_zero > t_abs2(d); }

} // namespace

double t_scale_factor(double d)
{
    return 1.0 / std::sqrt(d);
}

t_cplx t_scale_factor(const t_cplx& d)
{
    // Principal square root of w = 1/d = conj(d)/m^2. For Re d < 0 the real
    // part would come from a cancelling difference (0/0 on the negative real
    // axis), so the imaginary part is formed first there.
    double m = std::abs(d);
    double m2 = m * m;
    double b = -(d.imag() / m2);
    if (d.real() >= 0.0) {
        // For d = 3+4i, m is 5 and b is -0.16, so re = sqrt((0.2 + 0.12) / 2) = 0.4 and the result
        // is 0.4-0.2i, whose square is 1/d.
        double re = std::sqrt((1.0 / m + d.real() / m2) / 2.0);
        return {re, b / (2.0 * re)};
    }
    double im = std::sqrt((1.0 / m - d.real() / m2) / 2.0);
    // Giving im the sign of b keeps the real part b / (2 im) from turning negative, as the
    // principal root requires.
    if (b < 0.0)
        im = -im;
    return {b / (2.0 * im), im};
}

template <class V>
void t_rd_iter_system(const cntl& c, FILE* fp_index, FILE* fp_matrix, FILE* fp_vector,
                      t_iter_system<V>& sys, FILE* log)
{
    t_rd_matrix_index(fp_index, c.maxndim, c.maxnzero, true, true, sys.idx, log);
    t_rd_sys_matrix<V>(fp_matrix, sys.idx, true, sys.amatr, log);
    t_rd_sys_vector<V>(fp_vector, sys.idx.ndim, true, sys.idx.ndim1, sys.uvecr, log);
}

template <class V>
void t_scale_iter_system(const cntl& c, t_iter_system<V>& sys, FILE* log)
{
    const t_matrix_index& idx = sys.idx;
    V* a = sys.amatr.data();
    // Every factor is formed before an off-diagonal entry is touched, because the next loop needs
    // the factor of column col[e] as well as that of row i.
    for (std::int32_t i = 0; i < idx.ndim; ++i) {
        V& d = a[idx.row_start[i]];
        if (singular_diagonal(d, c.eps_zero))
            t_fail(log,
                   "      Error. The global matrix is singular.\n"
                   "             unknown no. = %d \n",
                   i);
        d = t_scale_factor(d);
    }
    for (std::int32_t i = 0; i < idx.ndim; ++i) {
        std::int64_t e0 = idx.row_start[i];
        V s = a[e0];
        sys.uvecr[i] = s * sys.uvecr[i];
        // Starts past the diagonal so that s_i survives. An entry 6 between diagonals 4 and 9
        // becomes 6 * 1/2 * 1/3 = 1.
        for (std::int64_t e = e0 + 1; e < idx.row_start[i + 1]; ++e)
            a[e] = a[idx.row_start[idx.col[e]]] * (s * a[e]);
    }
}

template <class V>
void t_unscale_solution(std::span<V> x, std::span<const V> rows, const t_matrix_index& idx)
{
    for (std::int32_t i = 0; i < idx.ndim; ++i)
        x[i] = rows[idx.row_start[i]] * x[i];
}

#define T_SCALED_INSTANTIATE(V)                                                            \
    template void t_rd_iter_system<V>(const cntl&, FILE*, FILE*, FILE*, t_iter_system<V>&, \
                                      FILE*);                                              \
    template void t_scale_iter_system<V>(const cntl&, t_iter_system<V>&, FILE*);           \
    template void t_unscale_solution<V>(std::span<V>, std::span<const V>,                  \
                                        const t_matrix_index&);

T_SCALED_INSTANTIATE(double)
T_SCALED_INSTANTIATE(t_cplx)
