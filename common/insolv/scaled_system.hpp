// The system of the iterative solvers (CG family, Gauss-Seidel): the three
// input files read with the trailer checks, and the symmetric diagonal
// scaling A^ = S A S, b^ = S b that gives A^ a unit diagonal.
#pragma once

#include <cstdio>
#include <span>
#include <vector>

#include "cntl.hpp"
#include "insolv/matrix_index.hpp"
#include "insolv/sys_value.hpp"

template <class V>
struct t_iter_system {
    t_matrix_index idx;
    std::vector<V> amatr; // rows in index order; after scaling the diagonal
                          // position of row i holds s_i
    std::vector<V> uvecr; // right-hand side, scaled in place
};

// Reads the index (ndim logged and checked against maxndim, rows against
// maxnzero, trailer ndim1), the matrix and the vector, each with its trailer.
template <class V>
void t_rd_iter_system(const cntl& c, FILE* fp_index, FILE* fp_matrix, FILE* fp_vector,
                      t_iter_system<V>& sys, FILE* log);

// Scales sys in place. A diagonal d with eps_zero > d (real, signed) or
// eps_zero > |d|^2 (complex) stops the run as singular. s_i = 1/sqrt(d), or
// for complex values the principal square root of 1/d.
template <class V>
void t_scale_iter_system(const cntl& c, t_iter_system<V>& sys, FILE* log);

// x_i <- s_i x_i with s_i from the diagonal positions of rows.
template <class V>
void t_unscale_solution(std::span<V> x, std::span<const V> rows, const t_matrix_index& idx);

// The scale factor of one diagonal value (exposed for tests).
double t_scale_factor(double d);
t_cplx t_scale_factor(const t_cplx& d);
