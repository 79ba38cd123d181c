// The matrix index "t-matrix-index.tmp": the sparsity pattern of the upper
// triangle of every symmetric global matrix, and its in-memory forms.
//
// File layout (int32 only, no padding): ndim; for row r = 0..ndim-1 its
// count n (>= 1) and n column indices counted from 0, strictly ascending,
// the first being r itself (the diagonal); then ndim again. Row r is the row
// of unknown r + 1. Every global matrix file and every solver follows this
// order.
#pragma once

#include "lazy_table.hpp"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <vector>

// The pattern while it is built: maxndim rows of room for maxnzero columns.
struct t_mindex_table {
    std::int32_t maxnzero = 0;
    t_table<std::int32_t> nozerot;      // maxndim: current length of each row
    // maxndim * maxnzero: the rows. Left uninitialised, so that only the
    // pages of rows in use are ever touched.
    std::unique_ptr<std::int32_t[]> mindex;
    t_table<std::int32_t> idxtmp;       // maxnzero: scratch for a row's tail
};

// Allocates the table (rows empty). Failure logs
// "      Error. Can't allocate (nozerot).\n", "(mindex)" or "(idxtmp)" and ends
// the run. maxndim, maxnzero: input, the limits of the control record.
void t_mindex_alloc(t_mindex_table& t, int maxndim, int maxnzero, FILE* log);

// Enters column a into row b, keeping the row strictly ascending and free of
// repeats. Returns false when the row would grow beyond maxnzero entries
// (the row is then unchanged). b: 0..maxndim-1; a: any column >= 0.
bool t_mindex_enter(t_mindex_table& t, std::int32_t b, std::int32_t a);

// Enters the couplings of one element: for every pair (i, j) of its local
// equation numbers l (unknown - 1; negative for fixed and unused nodes) with
// both >= 0 and l[j] <= l[i], column l[i] into row l[j]. Returns false as
// t_mindex_enter does; entries made before the failing one stay.
bool t_mindex_add_element(t_mindex_table& t, std::span<const std::int32_t> l);

// Writes the table's first ndim rows as "t-matrix-index.tmp". A row with
// count 0 logs "      Error. no. of non-zero term is 0.\n" and
// "             unknown no. = %d \n" (row from 0); write failures log
// "      Error. in t-matrix-index.tmp(w1).\n" (header), "(w2)" (count), "(w3)"
// (columns), "(w4)" (trailer); each ends the run.
void t_wr_matrix_index(FILE* fp, const t_mindex_table& t, std::int32_t ndim, FILE* log);

// The index is read back by the in-house solvers' reader
// (insolv/matrix_index.hpp), which also refuses rows out of order.
