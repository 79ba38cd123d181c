/*
 * Derives the skyline storage of a symmetric matrix from its index: the height of each column, the
 * band width, and a split into blocks that each fit one work file. Heights come first, because
 * both the limit check and the packing rest on them. The packing walks the columns once in order
 * and starts a new block whenever the next column would pass the capacity.
 */
#include "insolv/skylin_profile.hpp"

#include <algorithm>

#include "insolv/work_alloc.hpp"
#include "log_lines.hpp"

void t_set_skylin_profile(const t_matrix_index& idx, int iskylin, int max_matdiv,
                          t_skylin_profile& p, FILE* log)
{
    const std::int32_t ndim = idx.ndim;
    p.ndim = ndim;
    t_alloc_or_fail(p.linsky, ndim, "linsky", log);
    t_alloc_or_fail(p.iadlin, ndim, "iadlin", log);
    for (std::int32_t r = 0; r < ndim; ++r)
        for (std::int64_t e = idx.row_start[r]; e < idx.row_start[r + 1]; ++e) {
            std::int32_t j = idx.col[e];
            // The topmost stored row fixes the height: if column 5 has its first entry in row 2,
            // its height is 5 - 2 + 1 = 4, diagonal included.
            p.linsky[j] = std::max(p.linsky[j], j - r + 1);
        }
    p.nband = 0;
    std::int64_t profile = 0;
    for (std::int32_t j = 0; j < ndim; ++j) {
        profile += p.linsky[j];
        if (p.linsky[j] == 0)
            t_fail(log,
                   "      Error. the height of sky-line(linsky) is 0.\n"
                   "                 i = %d \n",
                   j + 1);
        p.nband = std::max(p.nband, p.linsky[j]);
    }
    std::fprintf(log, "      Band width(nband) === %d \n", p.nband);
    if (p.nband < 1 || p.nband > iskylin)
        t_fail(log, "      Error. the band width(nband) exceeds the limit.\n");
    // The values of the whole factor: a capacity (iskylin) of at least this
    // keeps it in one work file.
    std::fprintf(log, "      Size of sky-line profile(values) === %lld \n",
                 static_cast<long long>(profile));

    // A block is filled up to exactly iskylin values; every column fits in
    // one because its height is at most nband.
    p.iaddiv.clear();
    try {
        p.iaddiv.push_back(0);
    } catch (const std::bad_alloc&) {
        t_fail_alloc(log, "iaddiv");
    }
    p.matdiv = 1;
    std::int64_t offset = 0;
    for (std::int32_t j = 0; j < ndim; ++j) {
        p.iadlin[j] = static_cast<std::int32_t>(offset);
        offset += p.linsky[j];
        // With heights 1, 2, 3, 2 and iskylin = 5, column 2 would end at 6, so it opens block 1 at
        // offset 0 and column 3 follows at 3; iaddiv becomes {0, 2}.
        if (offset > iskylin) {
            ++p.matdiv;
            if (p.matdiv > max_matdiv)
                t_fail(log,
                       "      Error. the no. of matrix division(matdiv) exceeds the limit.\n");
            try {
                p.iaddiv.push_back(j);
            } catch (const std::bad_alloc&) {
                t_fail_alloc(log, "iaddiv");
            }
            p.iadlin[j] = 0;
            offset = p.linsky[j];
        }
    }
    std::fprintf(log, "      No. of the work file for sky-line(matdiv) === %d \n", p.matdiv);
}
