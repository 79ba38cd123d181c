// The pools of the coarse hierarchy and the memory they may take: each
// pool's capacity from the level-1 sizes and the factors of slots 23 and
// 25, the two matrix pools from the words still available under the memory
// limit of slot 24. The pools are allocated and never touched (the pages a
// solve never writes cost no memory); the levels stay in the level store
// the cycle reads, and each pool bounds how much of the hierarchy is kept.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "amg_level.hpp"

// An allocation of entries whose pages are left untouched.
struct amgd_block {
    struct release {
        void operator()(void* p) const { std::free(p); }
    };
    std::unique_ptr<void, release> data;
    std::int64_t size = 0;     // entries
};

struct amgd_pools {
    // Capacities (entries): coarse diagonals and counts and the restriction
    // row counts; matrix values; matrix columns; interpolation weights and
    // columns; restriction weights and columns; interpolation row counts.
    std::int64_t mmd2 = 0, size = 0, mms2 = 0, mmscf2 = 0, mmsfc2 = 0, mmdcf2 = 0;
    amgd_block DC, NC, RCNT, VAL, COL, PW, PCOL, RW, RCOL, PCNT;
};

// Words (4 bytes) still available under the limit of slot 24, at most
// INT_MAX; negative when the limit is exceeded.
int amgd_rest_words(const double* param);

// The level-1 transfer room (ND |param(29)|) shrinks to three times the
// level's interpolation entries when that is smaller and param(29) <= 0
// (*room, when given, receives it; else it keeps its value); the
// temporary copy needs memory under the limit: false (20200) when none is
// available.
bool amgd_transfer_room(int ND, std::int64_t NP1, const double* param, int& IERR,
                        long long* room = nullptr);

// Sizes and allocates the pools for the level-1 sizes (st.level[0]) of a
// fine system of ND rows and NS off-diagonals; pool factors (slots 23, 25)
// below 1 or not finite are repaired with a warning (1200). false: 20200.
bool amgd_pools_take(amgd_pools& p, int ND, int NS, const amg_store& st, double* param,
                     int& IERR);

// Keeps the levels of st that fit the pools, in order, with the first
// capacity that fails as a warning (1040 mmd2, 1041 mms2, 1047 mmdcf2,
// 1043 mmscf2 or mmsfc2), and 1046 when a level that is not the coarsest
// reaches maxlevel (slot 26); logs the statistics line of every level
// kept and the totals against the capacities.
void amgd_pools_place(const amgd_pools& p, amg_store& st, int ND, const double* param,
                      int& IERR);

// The two steps above in the order of the set-up, after level 1 and the
// coarser levels are built.
void amgd_fence_levels(amgd_pools& p, amg_store& st, int ND, int NS, double* param, int& IERR);
