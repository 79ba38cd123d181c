// The assembled global system as the benchmark reads it back from the
// index, matrix and vector files of the current folder, and the true
// residual of a solution against it.
#pragma once

#include <span>
#include <vector>

#include "insolv/matrix_index.hpp"
#include "insolv/sys_value.hpp"

template <class V>
struct t_bench_system {
    t_matrix_index idx;  // upper triangle, diagonal first
    std::vector<V> val;  // values in index order
    std::vector<V> b;
};

// Reads "t-matrix-index.tmp" and the matrix and vector files of kind V.
template <class V>
t_bench_system<V> t_bench_rd_system();

// Reads the solution file of kind V (ndim values).
template <class V>
std::vector<V> t_bench_rd_solution();

// ||b - A x||_2 / ||b||_2 with A applied from its upper triangle.
template <class V>
double t_bench_residual(const t_bench_system<V>& s, std::span<const V> x);
