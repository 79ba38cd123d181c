// The global system while it is assembled: the upper triangle of the
// symmetric matrix in the rows of the matrix index, and the right-hand side.
// V is double (transient, scalar) or std::complex<double> (harmonic).
#pragma once

#include <complex>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "cntl.hpp"

template <class V>
struct t_global_system {
    int ndim = 0;
    std::vector<std::int64_t> row_start;   // ndim + 1 offsets into cols/vals
    std::vector<std::int32_t> cols;        // column indices from 0, ascending per row
    std::vector<V> vals;                   // matrix values, zero at start
    std::vector<V> rhs;                    // ndim values, zero at start

    int count(int row) const
    {
        return static_cast<int>(row_start[row + 1] - row_start[row]);
    }
};

// Reads ndim from "t-matrix-index.tmp" for an assembly step and logs it;
// outside 1..maxndim ends the run with `ndim_error`, the step's own message.
int t_rd_assembly_ndim(const cntl& c, FILE* index, const char* ndim_error, FILE* log);

// Reads every row's count (1..maxnzero) and columns after ndim. Values and
// right-hand side start at zero.
template <class V>
void t_rd_assembly_rows(const cntl& c, FILE* index, int ndim, t_global_system<V>& sys,
                        FILE* log);

// Adds an element matrix and right-hand side into the global system.
// Ke: n x n (row stride 20), Fe: n entries; both are changed (the fixed
// values are moved to the right side first). aval0, acoef, eq: per element
// node its fixed value, coefficient and 0-based equation number (negative
// for a fixed node).
template <class V>
void t_add_felm_matrix(V Ke[20][20], V Fe[20], const V aval0[20], const double acoef[20],
                       const int eq[20], int n, t_global_system<V>& sys);

// Writes the matrix file (ndim, per row count and values, ndim) and the
// vector file (ndim, values, ndim), with the "(w1)".."(w4)" and
// "(w1)".."(w3)" messages naming the two files.
template <class V>
void t_wr_global_system(const t_global_system<V>& sys, FILE* matrix, const char* matrix_name,
                        FILE* vector, const char* vector_name, FILE* log);

// Writes a right-hand side alone in the vector-file form.
template <class V>
void t_wr_global_vector(const std::vector<V>& rhs, int ndim, FILE* vector,
                        const char* vector_name, FILE* log);

// One record of "t-felm-vole.tmp": element number and area, no padding.
void t_wr_felm_vole(FILE* vole, int noe, double area, FILE* log);
// The int32 0 that ends "t-felm-vole.tmp".
void t_wr_felm_vole_end(FILE* vole, FILE* log);

// Which part of a "t-felm-vole.tmp" record failed to transfer.
enum class t_felm_vole_io { ok, noe, vole };
// Reads the next record: the element number, then (unless it is the lone 0
// that ends the file) the area. noe, vole: output.
t_felm_vole_io t_read_felm_vole(FILE* fp, std::int32_t& noe, double& vole);
