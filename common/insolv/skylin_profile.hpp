// Profile of the symmetric matrix in skyline storage and its division into
// blocks of consecutive columns.
//
// Column j spans the rows top(j) = j - linsky[j] + 1 .. j; in its block the
// entry of row r sits at iadlin[j] + (j - r), the diagonal first. Block k
// holds the columns iaddiv[k] .. block_end(k) - 1 and at most `iskylin`
// values.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "insolv/matrix_index.hpp"

struct t_skylin_profile {
    std::int32_t ndim = 0;
    std::int32_t nband = 0;  // largest height
    std::int32_t matdiv = 0; // number of blocks
    std::vector<std::int32_t> linsky; // ndim heights
    std::vector<std::int32_t> iadlin; // ndim diagonal positions in the block
    std::vector<std::int32_t> iaddiv; // matdiv first columns

    std::int32_t top(std::int32_t j) const { return j - linsky[j] + 1; }
    std::int32_t block_end(std::int32_t k) const
    {
        return k + 1 < matdiv ? iaddiv[k + 1] : ndim;
    }
    // Values held by block k.
    std::int64_t block_size(std::int32_t k) const
    {
        std::int32_t last = block_end(k) - 1;
        return static_cast<std::int64_t>(iadlin[last]) + linsky[last];
    }
};

// Heights from the index, the band width (logged; above iskylin stops the
// run), the profile size in values (logged), the packing into blocks (more than max_matdiv stops the run) and the
// block count (logged).
void t_set_skylin_profile(const t_matrix_index& idx, int iskylin, int max_matdiv,
                          t_skylin_profile& p, FILE* log);
