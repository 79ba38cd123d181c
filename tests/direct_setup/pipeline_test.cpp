// The set-up from the row storage to the level-ordered block tree, and the
// failure of every allocation on the way.
#include <algorithm>
#include <numeric>

#include <gtest/gtest.h>

#include "direct_fixture.hpp"
#include "direct_work.hpp"
#include "setup_pipeline.hpp"

using namespace direct_test;

namespace {

// The reordered core graph is tiled by the blocks and every edge between
// two blocks runs between a block and one of its ancestors.
void expect_tree_over_core(const setup_state& s)
{
    int n = s.ntot;
    ASSERT_EQ(static_cast<int>(s.perm.size()), n);
    std::vector<int> sorted = s.perm;
    std::sort(sorted.begin(), sorted.end());
    for (int p = 1; p <= n; ++p)
        ASSERT_EQ(sorted[p - 1], p);
    std::vector<int> block_at(n + 1), parent(s.nparts + 1, 0), pos(n + 1);
    for (int k = 1; k <= s.nparts; ++k) {
        for (int p = s.blkf[k - 1]; p <= s.blkl[k - 1]; ++p)
            block_at[p] = k;
        for (int c = s.blkp[k - 1]; c < s.blkp[k]; ++c)
            parent[s.blklist[c - 1]] = k;
    }
    for (int p = 1; p <= n; ++p) {
        ASSERT_NE(block_at[p], 0);
        pos[s.perm[p - 1]] = p;
    }
    auto above = [&](int a, int b) {
        for (; b != 0; b = parent[b])
            if (a == b)
                return true;
        return false;
    };
    for (int v = 1; v <= n; ++v)
        for (int e = s.iasym[v - 1]; e < s.iasym[v]; ++e) {
            int a = block_at[pos[v]], b = block_at[pos[s.jasym[e - 1]]];
            ASSERT_TRUE(above(a, b) || above(b, a)) << v << " " << s.jasym[e - 1];
        }
    EXPECT_EQ(s.lev.front(), 1);
    EXPECT_EQ(s.lev.back(), s.nparts + 1);
}

} // namespace

TEST(DirectPipeline, GridMatricesReachALevelOrderedTree)
{
    struct row {
        int nx, ny;
        setup_path path;
        bool large;
    };
    // 8 x 8 has a core of 36 < 50: the small path, one block.
    for (auto [nx, ny, path, large] :
         {row{8, 8, setup_path::automatic, false}, row{30, 30, setup_path::automatic, true},
          row{12, 9, setup_path::large, true}}) {
        setup_state s = run_setup(grid_laplacian(nx, ny), 1.0, 3, path);
        ASSERT_EQ(s.info, 0) << nx;
        EXPECT_EQ(s.ntot, (nx - 2) * (ny - 2)) << nx;
        EXPECT_EQ(s.large, large) << nx;
        if (!large) {
            EXPECT_EQ(s.nparts, 1);
            EXPECT_EQ(s.lev, (std::vector<int>{1, 2}));
            continue;
        }
        // A five-point core keeps every entry with the callers' values.
        EXPECT_TRUE(std::all_of(s.sgnf.begin(), s.sgnf.begin() + s.iacore[s.ntot] - 1,
                                [](char c) { return c == '1'; }));
        EXPECT_GT(s.nparts, 1) << nx;
        expect_tree_over_core(s);
    }
}

TEST(DirectPipeline, EveryFailedAllocationGives20200AndReleasesItsStorage)
{
    // A core large enough for the ordering, with one row fixed by its
    // column, so every routine with work storage runs.
    ns22 a = grid_laplacian(12, 12);
    int failures = 0;
    for (int at = 1; at < 200; ++at) {
        log_capture log;
        std::ptrdiff_t before = live_blocks();
        int info = 0;
        {
            direct_fail_alloc_at = at;
            setup_state s = run_setup(a, 1.0, 3, setup_path::large);
            info = s.info;
        }
        bool failed = direct_fail_alloc_at == 0;
        direct_fail_alloc_at = 0;
        EXPECT_EQ(live_blocks(), before) << at;
        if (!failed) {
            EXPECT_EQ(info, 0);
            break;
        }
        ++failures;
        EXPECT_EQ(info, 20200) << at;
        auto lines = log.lines();
        ASSERT_EQ(lines.size(), 1u) << at;
        EXPECT_EQ(lines[0].substr(0, 2), " (");
        EXPECT_EQ(lines[0].substr(lines[0].size() - 9), ") E20200;") << lines[0];
    }
    // bangou_seijou_ka 2, dir_tyushutsu 3, calc_symm_max 4, cr_inf_ord8 3,
    // renew_lnts 6, split_gen20 14, form_gr_jun20 8.
    EXPECT_EQ(failures, 40);
}

TEST(DirectPipeline, AFailedCheckLeavesNothingAllocated)
{
    std::ptrdiff_t before = live_blocks();
    {
        log_capture log;
        setup_state s = run_setup(from_rows({1, 0, 1}, {{}, {{1, 1.0}}, {{2, 1.0}}}));
        EXPECT_EQ(s.info, 2);
    }
    EXPECT_EQ(live_blocks(), before);
}
