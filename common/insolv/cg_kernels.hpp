// Kernels of the conjugate-gradient solvers on the half storage of the
// index: each stored off-diagonal entry (i, c), c > i, acts for both (i, c)
// and (c, i). `rows` holds the values of all rows in index order; the
// diagonal position of a row is its first one. Complex values use plain
// products (complex symmetric matrices, no conjugation).
#pragma once

#include <cstdio>
#include <span>

#include "cntl.hpp"
#include "insolv/matrix_index.hpp"
#include "insolv/sys_value.hpp"

// q = A^ p for the unit-diagonal scaled matrix (the diagonal values of rows
// are not used); returns the bilinear (p, q) summed in row order. q, p:
// size ndim; rows: size idx.nnz().
template <class V>
V t_mtsolv_amult(std::span<V> q, std::span<const V> rows, std::span<const V> p,
                    const t_matrix_index& idx);

// Incomplete LDL^T without fill-in, in place: rows enter with the pivots
// (acc_solv) in the diagonal positions and the scaled off-diagonals, and
// leave with the pivots d_i and the factor entries u_ij. In the complex form
// the pivots are real numbers (imaginary part 0). A pivot whose size is below
// eps_zero stops the run as singular, printing the pivot.
template <class V>
void t_mtsolv_ldlt(std::span<V> rows, const t_matrix_index& idx, const cntl& c, FILE* log);

// z = ((I + U^T) D (I + U))^-1 r with the factored rows; returns the
// bilinear (r, z) (rows added in descending order). z, r: size ndim.
template <class V>
V t_mtsolv_ldltsub(std::span<V> z, std::span<const V> rows, std::span<const V> r,
                      const t_matrix_index& idx);

// z = ((I + U^T)(I + U))^-1 r with U the scaled off-diagonals of rows;
// returns (r, z) as t_mtsolv_ldltsub.
template <class V>
V t_mtsolv_ltsub(std::span<V> z, std::span<const V> rows, std::span<const V> r,
                    const t_matrix_index& idx);

// The kernels under the names of each arithmetic.
double t_real_mtsolv_amult(std::span<double> q, std::span<const double> rows,
                         std::span<const double> p, const t_matrix_index& idx);
void t_real_mtsolv_ldlt(std::span<double> rows, const t_matrix_index& idx, const cntl& c,
                        FILE* log);
double t_real_mtsolv_ldltsub(std::span<double> z, std::span<const double> rows,
                           std::span<const double> r, const t_matrix_index& idx);
double t_real_mtsolv_ltsub(std::span<double> z, std::span<const double> rows,
                         std::span<const double> r, const t_matrix_index& idx);
t_cplx t_cmplx_mtsolv_amult(std::span<t_cplx> q, std::span<const t_cplx> rows,
                          std::span<const t_cplx> p, const t_matrix_index& idx);
void t_cmplx_mtsolv_ldlt(std::span<t_cplx> rows, const t_matrix_index& idx, const cntl& c,
                         FILE* log);
t_cplx t_cmplx_mtsolv_ldltsub(std::span<t_cplx> z, std::span<const t_cplx> rows,
                            std::span<const t_cplx> r, const t_matrix_index& idx);
t_cplx t_cmplx_mtsolv_ltsub(std::span<t_cplx> z, std::span<const t_cplx> rows,
                          std::span<const t_cplx> r, const t_matrix_index& idx);
