// Skyline substitution: forward pass over the blocks with U^T, division by
// D, backward pass with U, each block read from its work file.
#include <span>
#include <vector>

#include "insolv/matrix_index.hpp"
#include "insolv/mtsolv_skylin.hpp"
#include "insolv/skylin_files.hpp"
#include "insolv/system_files.hpp"
#include "insolv/work_alloc.hpp"
#include "log_lines.hpp"

namespace {

[[noreturn]] void fail_header(FILE* log, const char* tag)
{
    t_fail(log, "      Error. in header of work file for sky-line solver(%s).\n", tag);
}

// A stored column of U is also a row of U^T. The forward pass therefore uses it as a sum over
// known values and the backward pass as an update of the rows above, so neither needs a transposed
// copy.
template <class V>
void mtsolv_skylin2(const cntl& c, FILE* fp_vector, FILE* fp_solution, FILE* log,
                    const char* name, bool check_maxndim)
{
    t_log_in_func(log, name);
    const std::int32_t ndim = t_rd_sys_vector_ndim<V>(fp_vector, log);
    t_chk_sys_ndim(ndim, c.maxndim, check_maxndim, log);
    std::vector<V> uvecr;
    t_rd_sys_vector_values(fp_vector, ndim, uvecr, log);

    t_skylin_data sky;
    t_rd_skylin_txt(sky, log);
    // The block storage grows to the largest block the work files hold, not
    // to the capacity of "t-skylin.txt".
    std::vector<V> aaa, work1;
    std::vector<std::int32_t> linsky, iadlin;
    t_alloc_or_fail(work1, ndim, "work1", log);
    t_alloc_or_fail(linsky, ndim, "linsky", log);
    t_alloc_or_fail(iadlin, ndim, "iadlin", log);
    std::vector<V>& x = uvecr; // xvecr: the right-hand side turned in place

    // Block 0 is opened once just to learn the number of blocks, against which every header is
    // checked afterwards.
    t_skylin_header h{};
    FILE* fp = t_open_skylin_work(sky, 0, false, log);
    t_rd_skylin_header(h, false, 0, 0, ndim, fp, log);
    std::fclose(fp);
    const std::int32_t matdiv = h.matdiv;
    if (matdiv < 1)
        fail_header(log, "r2");

    // The blocks must follow each other and cover all unknowns, or columns
    // would be left without pivot.
    std::int32_t next = 0;
    for (std::int32_t k = 0; k < matdiv; ++k) {
        fp = t_open_skylin_work(sky, k, false, log);
        t_rd_skylin_header(h, true, matdiv, k, ndim, fp, log);
        if (h.col_first != next)
            fail_header(log, "r6");
        const std::int64_t values =
            t_skylin_block_values(h.col_first, h.col_end, sky.iskylin, sizeof(V), fp, log);
        // Only ever grows, so after the forward pass it fits each block that the backward pass
        // reads again.
        if (values > static_cast<std::int64_t>(aaa.size()))
            t_alloc_or_fail(aaa, values, "aaa", log);
        t_rd_skylin_rec(linsky, iadlin, std::span<V>(aaa), t_skylin_load, h.col_first,
                        h.col_end, fp, log);
        for (std::int32_t r = h.col_first; r < h.col_end; ++r) {
            const V* col = aaa.data() + iadlin[r]; // col[t] = l(r - t, r)
            work1[r] = col[0];
            V s = x[r];
            // The column's top row is r - linsky[r] + 1: r = 5 with length 3 uses rows 3 and 4.
            // The values x[q] are final, including those from earlier blocks.
            for (std::int32_t q = r - linsky[r] + 1; q < r; ++q)
                s -= col[r - q] * x[q];
            x[r] = s;
        }
        next = h.col_end;
        std::fclose(fp);
    }
    // Blocks 0..4 and 4..9 (end excluded) leave next = 9, which must equal ndim.
    if (next != ndim)
        fail_header(log, "r7");

    // Has to wait for the whole forward pass, which works with the undivided values. With pivots 4
    // and 4, factor 0.5 and right side 8, 12, the forward pass gives 8 and 12 - 0.5 * 8 = 8, and
    // the division 2 and 2.
    for (std::int32_t r = 0; r < ndim; ++r)
        x[r] = t_div(x[r], work1[r]);

    // Blocks and columns run from last to first, since an unknown is final only after all later
    // columns have been subtracted from it.
    for (std::int32_t k = matdiv - 1; k >= 0; --k) {
        fp = t_open_skylin_work(sky, k, false, log);
        t_rd_skylin_header(h, true, matdiv, k, ndim, fp, log);
        t_rd_skylin_rec(linsky, iadlin, std::span<V>(aaa), t_skylin_reload, h.col_first,
                        h.col_end, fp, log);
        for (std::int32_t r = h.col_end - 1; r >= h.col_first; --r) {
            const V* col = aaa.data() + iadlin[r];
            // Final at this point. In the example above x[1] = 2 stays and x[0] becomes 2 - 0.5 *
            // 2 = 1, which solves 4 2 / 2 5 for 8, 12.
            const V xr = x[r];
            for (std::int32_t q = r - linsky[r] + 1; q < r; ++q)
                x[q] -= col[r - q] * xr;
        }
        std::fclose(fp);
    }
    t_wr_sys_solution<V>(fp_solution, x, log);
}

} // namespace

void t_real_mtsolv_skylin2(cntl c, FILE*, FILE*, FILE* fp_vector, FILE* fp_solution, FILE* log)
{
    mtsolv_skylin2<double>(c, fp_vector, fp_solution, log, "t_real_mtsolv_skylin2", true);
}

void t_cmplx_mtsolv_skylin2(cntl c, FILE*, FILE*, FILE* fp_vector, FILE* fp_solution, FILE* log,
                            bool check_maxndim)
{
    mtsolv_skylin2<t_cplx>(c, fp_vector, fp_solution, log, "t_cmplx_mtsolv_skylin2",
                           check_maxndim);
}
