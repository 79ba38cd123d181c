// The global system files of one value kind V (double: "t-femr-...",
// t_cplx: "t-femc-..."): matrix, right-hand side and solution. Messages
// always name the plain files, also when a unit-source file is read.
//
// Matrix:   int32 ndim; per row int32 count and count values in the order of
//           the index's columns; int32 trailer (the index's ndim1).
// Vector:   int32 ndim; ndim values; int32 trailer.
// Solution: int32 ndim; ndim values; no trailer.
// A value is one double, or two doubles (real part, imaginary part).
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <vector>

#include "insolv/matrix_index.hpp"
#include "insolv/sys_value.hpp"

// Reads the matrix whose rows idx describes into val (idx.nnz() values):
// "(r1)" ndim short or different from idx.ndim ("ndim is different."),
// "(r2)" a count short or different ("nzero is different."), "(r3)" values,
// and when read_trailer "(r4)" trailer short or not idx.ndim1
// ("ndim1 is different."). Memory running out names vals.
template <class V>
void t_rd_sys_matrix(FILE* fp, const t_matrix_index& idx, bool read_trailer,
                     std::vector<V>& val, FILE* log, const t_alloc_to& vals = {"amatr"});

// Reads the vector's ndim ("(r1)" when short).
template <class V>
std::int32_t t_rd_sys_vector_ndim(FILE* fp, FILE* log);

// Reads ndim values into vec ("(r2)" when short); vec grows with the data,
// and memory running out names vals.
template <class V>
void t_rd_sys_vector_values(FILE* fp, std::int32_t ndim, std::vector<V>& vec, FILE* log,
                            const t_alloc_to& vals = {"uvecr"});

// Reads the whole vector of a system of ndim unknowns: "(r1)" ndim short or
// different ("ndim is different."), "(r2)" values, and when read_trailer
// "(r3)" trailer short or not ndim1 ("ndim1 is different.").
template <class V>
void t_rd_sys_vector(FILE* fp, std::int32_t ndim, bool read_trailer, std::int32_t ndim1,
                     std::vector<V>& vec, FILE* log, const t_alloc_to& vals = {"uvecr"});

// Writes the solution: "(w1)" ndim, "(w2)" the values.
template <class V>
void t_wr_sys_solution(FILE* fp, std::span<const V> x, FILE* log);

// Writes the matrix with trailer idx.ndim ("(w1)" to "(w4)"; an empty row
// stops the run with "no. of non-zero term is 0.").
template <class V>
void t_wr_sys_matrix(FILE* fp, const t_matrix_index& idx, std::span<const V> val,
                     FILE* log);

// Writes the vector with trailer b.size() ("(w1)" to "(w3)").
template <class V>
void t_wr_sys_vector(FILE* fp, std::span<const V> b, FILE* log);
