// The matrix index "t-matrix-index.tmp" in memory: the upper triangle of the
// symmetric global matrix row by row, the diagonal first and the other
// columns strictly ascending (counted from 0). Rows are stored contiguously
// (row_start / col), so that every solver loop runs over flat arrays.
//
// File: int32 ndim; per row int32 count and count int32 columns; int32 ndim1.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "insolv/work_alloc.hpp"

struct t_matrix_index {
    std::int32_t ndim = 0;
    std::int32_t ndim1 = 0;              // trailer value (ndim when not read)
    std::vector<std::int64_t> row_start; // ndim + 1 offsets into col
    std::vector<std::int32_t> col;       // columns of all rows, row after row

    std::int64_t nnz() const { return row_start.empty() ? 0 : row_start.back(); }
    std::int32_t nzero(std::int32_t r) const
    {
        return static_cast<std::int32_t>(row_start[r + 1] - row_start[r]);
    }
};

// Reads the leading ndim ("(r1)" when short).
std::int32_t t_rd_index_ndim(FILE* fp, FILE* log);

// Logs "      ndim = %d " and checks ndim against 1..maxndim
// ("      Error. ndim over the limit."); check_limit false skips the check.
void t_chk_sys_ndim(std::int32_t ndim, int maxndim, bool check_limit, FILE* log);

// Reads the ndim rows after the header into idx (idx.ndim = ndim): counts
// 1..maxnzero ("(r2)", the non-zero-term lines), columns ("(r3)"). A row
// that does not start with its diagonal or whose columns do not ascend
// strictly within 0..ndim-1 is refused with "(r3)" and the row's number.
// Memory running out names counts (the row table) or cols (the columns).
void t_rd_index_rows(FILE* fp, std::int32_t ndim, int maxnzero, t_matrix_index& idx,
                     FILE* log, const t_alloc_to& counts = {"nozerot"},
                     const t_alloc_to& cols = {"mindex"});

// Reads the trailer ndim1 ("(r4)"), which must not exceed ndim.
std::int32_t t_rd_index_trailer(FILE* fp, std::int32_t ndim, FILE* log);

// The whole file: ndim (logged and checked when check_limit), the rows, and
// the trailer when read_trailer (otherwise idx.ndim1 = ndim).
void t_rd_matrix_index(FILE* fp, int maxndim, int maxnzero, bool check_limit,
                       bool read_trailer, t_matrix_index& idx, FILE* log);

// The row-file frame shared by the index and matrix writers: ndim ("(w1)"),
// per row its count ("(w2)") and what write_row(r, n) writes ("(w3)" when it
// returns false), then ndim ("(w4)"). An empty row logs zero_row_line (with
// the row from 0 for its %d) and ends the run.
template <class F>
void t_wr_row_file(FILE* fp, const t_matrix_index& idx, const char* file,
                   const char* zero_row_line, F write_row, FILE* log);

// Writes idx with ndim as trailer ("(w1)" header, "(w2)" a count, "(w3)" a
// row's columns, "(w4)" trailer); an empty row stops the run.
void t_wr_matrix_index(FILE* fp, const t_matrix_index& idx, FILE* log);

#include "log_lines.hpp"
#include "struct_io.hpp"

template <class F>
void t_wr_row_file(FILE* fp, const t_matrix_index& idx, const char* file,
                   const char* zero_row_line, F write_row, FILE* log)
{
    if (!t_write_i32(fp, idx.ndim))
        t_fail_struct_io(log, file, "w1");
    for (std::int32_t r = 0; r < idx.ndim; ++r) {
        std::int32_t n = idx.nzero(r);
        if (n < 1) {
            std::fprintf(log, "      Error. no. of non-zero term is 0.\n");
            t_fail(log, zero_row_line, r);
        }
        if (!t_write_i32(fp, n))
            t_fail_struct_io(log, file, "w2");
        if (!write_row(r, n))
            t_fail_struct_io(log, file, "w3");
    }
    if (!t_write_i32(fp, idx.ndim))
        t_fail_struct_io(log, file, "w4");
}
