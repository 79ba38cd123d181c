/*
 * Builds the upper-triangle sparsity pattern in one flat block and writes it row by row.
 * t_mindex_alloc comes first; t_mindex_add_element then passes an element's pairs to
 * t_mindex_enter, which keeps each row sorted, and t_wr_matrix_index writes the result. Cells past
 * a row's count in nozerot are uninitialised, so reads must stay below that count.
 */
#include "matrix_index.hpp"

#include <algorithm>
#include <new>

#include "checked_size.hpp"
#include "log_lines.hpp"
#include "struct_io.hpp"

namespace {

const char* const index_file = "t-matrix-index.tmp";

std::int32_t* row_of(t_mindex_table& t, std::int32_t b)
{
    // Widened before multiplying: row 200000 with maxnzero 20000 starts at cell 4000000000, beyond
    // 32 bits.
    return t.mindex.get() + static_cast<std::int64_t>(b) * t.maxnzero;
}

const std::int32_t* row_of(const t_mindex_table& t, std::int32_t b)
{
    return t.mindex.get() + static_cast<std::int64_t>(b) * t.maxnzero;
}

} // namespace

void t_mindex_alloc(t_mindex_table& t, int maxndim, int maxnzero, FILE* log)
{
    t.maxnzero = maxnzero;
    if (!t_try_alloc(t.nozerot, maxndim))
        t_fail(log, "      Error. Can't allocate (nozerot).\n");
    std::int64_t cells = 0, bytes = 0;
    if (t_size_mul(maxndim, maxnzero, cells) && t_size_mul(cells, 4, bytes))
        t.mindex.reset(new (std::nothrow) std::int32_t[static_cast<std::size_t>(cells)]);
    else
        t.mindex.reset();
    if (!t.mindex)
        t_fail(log, "      Error. Can't allocate (mindex).\n");
    if (!t_try_alloc(t.idxtmp, maxnzero))
        t_fail(log, "      Error. Can't allocate (idxtmp).\n");
}

bool t_mindex_enter(t_mindex_table& t, std::int32_t b, std::int32_t a)
{
    std::int32_t* row = row_of(t, b);
    std::int32_t& n = t.nozerot[b];
    // Elements meet their rows mostly in ascending order: try the end first.
    if (n > 0 && a <= row[n - 1]) {
        // Needs no bound check, because the last entry is known to be >= a and stops the scan.
        std::int32_t k = 0;
        while (row[k] < a)
            ++k;
        if (row[k] == a)
            return true;
        if (n >= t.maxnzero)
            return false;
        const std::int32_t tail = n - k;
        // Goes through idxtmp because source and target overlap. Entering 4 into 2, 5, 9 gives k =
        // 1 and tail = 2, hence 2, 4, 5, 9.
        std::copy_n(row + k, tail, t.idxtmp.data());
        std::copy_n(t.idxtmp.data(), tail, row + k + 1);
        row[k] = a;
        ++n;
        return true;
    }
    if (n >= t.maxnzero)
        return false;
    row[n++] = a;
    return true;
}

bool t_mindex_add_element(t_mindex_table& t, std::span<const std::int32_t> l)
{
    for (std::int32_t a : l) {
        if (a < 0)
            continue;
        for (std::int32_t b : l) {
            // For l = {4, -1, 2}, column 4 enters rows 4 and 2, and column 2 enters row 2. The
            // case b == a puts the diagonal in.
            if (b >= 0 && b <= a && !t_mindex_enter(t, b, a))
                return false;
        }
    }
    return true;
}

void t_wr_matrix_index(FILE* fp, const t_mindex_table& t, std::int32_t ndim, FILE* log)
{
    if (!t_write_i32(fp, ndim))
        t_fail_struct_io(log, index_file, "w1");
    for (std::int32_t r = 0; r < ndim; ++r) {
        const std::int32_t n = t.nozerot[r];
        if (n == 0)
            t_fail(log,
                   "      Error. no. of non-zero term is 0.\n"
                   "             unknown no. = %d \n",
                   r);
        if (!t_write_i32(fp, n))
            t_fail_struct_io(log, index_file, "w2");
        if (!t_write_array(fp, row_of(t, r), static_cast<std::size_t>(n)))
            t_fail_struct_io(log, index_file, "w3");
    }
    if (!t_write_i32(fp, ndim))
        t_fail_struct_io(log, index_file, "w4");
}

