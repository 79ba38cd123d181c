/*
 * Reads and writes the index that tells which columns each row of the global matrix stores, and
 * checks it so that the solvers can index with it unchecked. t_rd_matrix_index runs the steps in
 * file order on one stream: ndim, its range check, the rows, then the trailer if asked for. Each
 * step starts where the one before it stopped reading, so a caller using the steps singly must
 * keep that order. Writing passes through the row frame t_wr_row_file, with a callback that
 * supplies the columns.
 */
#include "insolv/matrix_index.hpp"

#include "insolv/work_alloc.hpp"
#include "log_lines.hpp"
#include "struct_io.hpp"

namespace {

constexpr const char* index_file = "t-matrix-index.tmp";

} // namespace

std::int32_t t_rd_index_ndim(FILE* fp, FILE* log)
{
    std::int32_t ndim = 0;
    if (!t_read_i32(fp, ndim))
        t_fail_struct_io(log, index_file, "r1");
    return ndim;
}

// An ndim below 1 is refused in either case; check_limit only governs the comparison with maxndim.
void t_chk_sys_ndim(std::int32_t ndim, int maxndim, bool check_limit, FILE* log)
{
    std::fprintf(log, "      ndim = %d \n", ndim);
    if (ndim < 1 || (check_limit && ndim > maxndim))
        t_fail(log, "      Error. ndim over the limit.\n");
}

void t_rd_index_rows(FILE* fp, std::int32_t ndim, int maxnzero, t_matrix_index& idx,
                     FILE* log, const t_alloc_to& counts, const t_alloc_to& cols)
{
    idx.ndim = ndim;
    // Stands for the trailer until t_rd_matrix_index overwrites it, so idx is usable when no
    // trailer is read.
    idx.ndim1 = ndim;
    idx.row_start.clear();
    idx.col.clear();
    try {
        // Grown row by row: the file proves ndim as it is read.
        idx.row_start.reserve(static_cast<std::size_t>(std::min(ndim, 1 << 20)) + 1);
        idx.row_start.push_back(0);
    } catch (const std::bad_alloc&) {
        t_fail_alloc(log, counts);
    }
    for (std::int32_t r = 0; r < ndim; ++r) {
        std::int32_t n = 0;
        if (!t_read_i32(fp, n))
            t_fail_struct_io(log, index_file, "r2");
        if (n < 1 || n > maxnzero)
            t_fail(log,
                   "      Error. no. of non-zero term %d is over the limit.\n"
                   "             no. of unknown = %d \n",
                   n, r);
        // Kept as an offset, not a pointer, because the append may move the storage of col.
        std::size_t first = idx.col.size();
        switch (t_read_append(fp, idx.col, n)) {
        case t_append_result::short_read:
            t_fail_struct_io(log, index_file, "r3");
        case t_append_result::no_memory:
            t_fail_alloc(log, cols);
        case t_append_result::ok:
            break;
        }
        // Every solver indexes with these columns: refuse what would lead
        // outside the system or break the upper-triangle order.
        const std::int32_t* c = idx.col.data() + first;
        // n is at least 1 here, so c[0] exists. Starting at r and ascending keeps every column in
        // r..ndim-1: with ndim = 4, row 1 may hold 1 3, but not 1 3 3 or 1 4.
        bool ok = c[0] == r;
        for (std::int32_t t = 1; ok && t < n; ++t)
            ok = c[t] > c[t - 1] && c[t] < ndim;
        if (!ok)
            t_fail(log,
                   "      Error. in t-matrix-index.tmp(r3).\n"
                   "             column no. is illegal. no. of unknown = %d \n",
                   r);
        try {
            // The end of row r is also the start of row r + 1: counts 2 and 1 give the offsets 0,
            // 2, 3.
            idx.row_start.push_back(static_cast<std::int64_t>(idx.col.size()));
        } catch (const std::bad_alloc&) {
            t_fail_alloc(log, counts);
        }
    }
}

std::int32_t t_rd_index_trailer(FILE* fp, std::int32_t ndim, FILE* log)
{
    std::int32_t ndim1 = 0;
    if (!t_read_i32(fp, ndim1))
        t_fail_struct_io(log, index_file, "r4");
    if (ndim1 > ndim)
        t_fail(log, "      Error. ndim1 > ndim \n");
    return ndim1;
}

void t_rd_matrix_index(FILE* fp, int maxndim, int maxnzero, bool check_limit,
                       bool read_trailer, t_matrix_index& idx, FILE* log)
{
    std::int32_t ndim = t_rd_index_ndim(fp, log);
    t_chk_sys_ndim(ndim, maxndim, check_limit, log);
    t_rd_index_rows(fp, ndim, maxnzero, idx, log);
    if (read_trailer)
        idx.ndim1 = t_rd_index_trailer(fp, ndim, log);
}

// The frame refuses an empty row before it calls the callback. The trailer it writes is idx.ndim,
// so a smaller ndim1 is not carried over.
void t_wr_matrix_index(FILE* fp, const t_matrix_index& idx, FILE* log)
{
    t_wr_row_file(
        fp, idx, index_file, "             unknown no. = %d \n",
        [&](std::int32_t r, std::int32_t n) {
            return t_write_array(fp, idx.col.data() + idx.row_start[r],
                                 static_cast<std::size_t>(n));
        },
        log);
}
