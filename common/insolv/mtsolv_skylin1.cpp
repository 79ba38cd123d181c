// Skyline decomposition: per block, scatter the matrix, subtract the
// contributions of the earlier blocks that reach it (reread column by
// column), factor its own columns, write it.
#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "insolv/matrix_index.hpp"
#include "insolv/mtsolv_skylin.hpp"
#include "insolv/skylin_files.hpp"
#include "insolv/skylin_profile.hpp"
#include "insolv/system_files.hpp"
#include "insolv/work_alloc.hpp"
#include "log_lines.hpp"

namespace {

// Applies one finished column r to later columns of the block in memory. A column is stored from
// its diagonal upwards, so row q of column j lies at iadlin[j] + j - q: with iadlin[5] = 10, row 5
// is at 10 and row 3 at 12. Columns must be applied in ascending r, because the sum for l(r, j)
// uses the entries l(q, j) of the rows q < r as already final.
template <class V>
struct decomposition {
    const t_skylin_profile& prof;
    std::vector<V>& aaa;   // the current block
    std::vector<V>& work1; // pivots D of all columns
    std::vector<V>& ld;    // l(q, r) D(q) of the column r being applied, q from top(r)

    // With column r finished (ld filled, pivot dr): l(r, j) for the columns
    // j = j0 .. c1-1 of the current block whose profile reaches row r.
    void apply_column(std::int32_t r, std::int32_t j0, std::int32_t c1, const V& dr) const
    {
        const std::int32_t tr = prof.top(r);
        // No column is taller than nband, so row r is reached by columns below r + nband only: r =
        // 10 and nband = 4 end at column 13. The sum is formed in 64 bits so that it cannot
        // overflow.
        const std::int32_t j1 = std::min<std::int64_t>(c1, static_cast<std::int64_t>(r) + prof.nband);
        for (std::int32_t j = j0; j < j1; ++j) {
            const std::int32_t tj = prof.top(j);
            if (tj > r)
                continue;
            // pos(q, j) = base - q
            const std::int64_t base = static_cast<std::int64_t>(prof.iadlin[j]) + j;
            const V* l = ld.data() - tr;
            V s = aaa[base - r];
            // Above either column's top the factor is zero, so the sum starts at the lower of the
            // two tops.
            for (std::int32_t q = std::max(tr, tj); q < r; ++q)
                s -= l[q] * aaa[base - q];
            aaa[base - r] = t_div(s, dr);
        }
    }

    // ld[q - top(r)] = l(q, r) D(q), with l(q, r) = col[r - q].
    void load_ld(std::int32_t r, const V* col) const
    {
        // Needs the pivots of all rows above r in work1, which holds because columns are finished
        // in ascending order. Multiplying by D(q) once here saves doing it again for every column
        // j.
        for (std::int32_t q = prof.top(r); q < r; ++q)
            ld[q - prof.top(r)] = col[r - q] * work1[q];
    }
};

// The real test compares the magnitude of the pivot, the complex one its square: with eps_zero =
// 1e-12 a complex pivot is refused below a magnitude of 1e-6.
bool singular_pivot(double d, double eps_zero) { return eps_zero > std::fabs(d); }
bool singular_pivot(const t_cplx& d, double eps_zero) { return eps_zero > t_abs2(d); }

// Only one block is in memory at a time. The pivots of all columns stay in work1 throughout, while
// the other factor entries of earlier blocks come back from their work files.
template <class V>
void mtsolv_skylin1(const cntl& c, FILE* fp_index, FILE* fp_matrix, FILE* log,
                    const char* name, bool check_maxndim)
{
    t_log_in_func(log, name);
    t_matrix_index idx;
    t_rd_matrix_index(fp_index, c.maxndim, c.maxnzero, check_maxndim, false, idx, log);
    std::vector<V> amatr;
    t_rd_sys_matrix<V>(fp_matrix, idx, false, amatr, log);
    const std::int32_t ndim = idx.ndim;

    t_skylin_data sky;
    t_rd_skylin_txt(sky, log);
    t_skylin_profile prof;
    t_set_skylin_profile(idx, sky.iskylin, sky.max_matdiv, prof, log);
    // A block never holds more than iskylin values nor more than the
    // whole profile.
    std::int64_t largest = 0;
    // One buffer of this size serves every block in turn.
    for (std::int32_t k = 0; k < prof.matdiv; ++k)
        largest = std::max(largest, prof.block_size(k));
    std::vector<V> aaa, work1, work2, ld;
    t_alloc_or_fail(aaa, largest, "aaa", log);
    t_alloc_or_fail(work1, ndim, "work1", log);
    t_alloc_or_fail(work2, prof.nband, "work2", log);
    t_alloc_or_fail(ld, prof.nband, "work2", log);
    const decomposition<V> dec{prof, aaa, work1, ld};

    for (std::int32_t k = 0; k < prof.matdiv; ++k) {
        const std::int32_t c0 = prof.iaddiv[k];
        const std::int32_t c1 = prof.block_end(k);
        // Clears the previous block and also zeroes the profile positions without a matrix entry,
        // which the elimination may fill.
        std::fill(aaa.begin(), aaa.begin() + prof.block_size(k), V(0.0));

        // The first row that a column of this block can reach: c0 = 10 and nband = 4 give row 7.
        const std::int32_t r0 = std::max(c0 - prof.nband + 1, 0);
        for (std::int32_t r = r0; r < c1; ++r)
            for (std::int64_t e = idx.row_start[r]; e < idx.row_start[r + 1]; ++e) {
                const std::int32_t j = idx.col[e];
                // Columns ascend within a row, as the index reader has checked, so the rest of the
                // row belongs to later blocks.
                if (j >= c1)
                    break;
                if (j >= c0)
                    aaa[prof.iadlin[j] + j - r] = amatr[e];
            }

        for (std::int32_t m = 0; m < k; ++m) {
            const std::int32_t m_end = prof.iaddiv[m + 1];
            // Such a block ends above the first row needed, so its file is not even opened.
            if (m_end <= r0)
                continue;
            FILE* fp = t_open_skylin_work(sky, m, false, log);
            t_skylin_header h{};
            t_rd_skylin_header(h, true, prof.matdiv, m, ndim, fp, log);
            // The column range in the file must match the current profile, since the records below
            // are read with the profile's lengths and offsets.
            if (h.col_first != prof.iaddiv[m])
                t_fail(log, "      Error. in header of work file for sky-line solver(r6).\n");
            if (h.col_end != m_end)
                t_fail(log, "      Error. in header of work file for sky-line solver(r7).\n");
            for (std::int32_t r = prof.iaddiv[m]; r < m_end; ++r) {
                // Columns before r0 are read as well, to move the file on to the next one, and are
                // then dropped.
                t_rd_skylin_rec(prof.linsky, prof.iadlin,
                                std::span<V>(work2), t_skylin_column, r, r + 1, fp, log);
                if (r < r0)
                    continue;
                dec.load_ld(r, work2.data());
                dec.apply_column(r, c0, c1, work1[r]);
            }
            std::fclose(fp);
        }

        // The earlier blocks are now accounted for, so the columns of this block are factored from
        // left to right. For the matrix 4 2 / 2 5, column 0 has pivot 4 and turns the 2 above the
        // diagonal into 2 / 4 = 0.5; column 1 then has pivot 5 - 0.5 * 0.5 * 4 = 4.
        for (std::int32_t r = c0; r < c1; ++r) {
            const std::int64_t base = static_cast<std::int64_t>(prof.iadlin[r]) + r;
            V d = aaa[prof.iadlin[r]];
            for (std::int32_t q = prof.top(r); q < r; ++q) {
                const V l = aaa[base - q];
                d -= l * l * work1[q];
            }
            if (singular_pivot(d, c.eps_zero))
                t_fail(log,
                       "      Error. The global matrix is singular.\n"
                       "             unknown no. = %d \n",
                       r);
            // The diagonal place holds D from here on, as the unit diagonal of U need not be
            // stored; the substitution takes its pivots from there.
            aaa[prof.iadlin[r]] = d;
            work1[r] = d;
            dec.load_ld(r, aaa.data() + prof.iadlin[r]);
            dec.apply_column(r, r + 1, c1, d);
        }

        // Written only when all its columns are final, and closed before the next block starts,
        // which may read it back.
        FILE* fp = t_open_skylin_work(sky, k, true, log);
        t_wr_skylin_header({prof.matdiv, k, c0, c1}, fp, log);
        t_wr_skylin_rec(prof.linsky, prof.iadlin, std::span<const V>(aaa), c0, c1, fp, log);
        t_close_skylin_written(fp, log);
    }
}

} // namespace

void t_real_mtsolv_skylin1(cntl c, FILE* fp_index, FILE* fp_matrix, FILE*, FILE*, FILE* log)
{
    mtsolv_skylin1<double>(c, fp_index, fp_matrix, log, "t_real_mtsolv_skylin1", true);
}

void t_cmplx_mtsolv_skylin1(cntl c, FILE* fp_index, FILE* fp_matrix, FILE*, FILE*, FILE* log,
                            bool check_maxndim)
{
    mtsolv_skylin1<t_cplx>(c, fp_index, fp_matrix, log, "t_cmplx_mtsolv_skylin1",
                           check_maxndim);
}
