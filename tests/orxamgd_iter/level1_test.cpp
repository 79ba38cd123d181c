// The first coarse level in process: built from the double-precision fine
// matrix, and any failed work request inside it (the splitting's among
// them) stops with 20200 and no level.
#include <gtest/gtest.h>

#include "../orxamgd/orxamgd_fixture.hpp"
#include "amg_param.hpp"
#include "amg_work.hpp"
#include "amgd_numeric.hpp"
#include "proc_statm.hpp"

TEST(OrxamgdLevel1, EveryFailedWorkRequestStopsWith20200AndNoLevel)
{
    const amgd_test::row_system s = amgd_test::grid(6, 1, 1);
    const int nd = s.nd(), ns = s.ns();
    double param[40];
    amg_default_param(param, 100, 1, 1, 1, 0.25, 1.0, 1000.0);
    // The level work is made first; request k of the step itself fails.
    auto build = [&](amg_level& c, std::vector<int>& lpvp, int k) {
        std::vector<double> alu(s.alu);
        std::vector<int> lnt(s.lnt);
        lpvp = {1, nd + 1};
        amgd_level_work w;
        amg_fail_take(0);
        EXPECT_TRUE(amgd_work_room(w, 5LL * nd) && amgd_work_matrix(w, nd, ns + 8LL * nd));
        amg_fail_take(k);
        int ierr = 0;
        amgd_coarsen(s.ad.data(), alu.data(), lnt.data(), s.lnd.data(), nd, 1, lpvp.data(),
                     param, w, c, ierr);
        return ierr;
    };
    amg_level c;
    std::vector<int> lpvp;
    ASSERT_EQ(build(c, lpvp, 0), 0);
    const int takes = amg_takes_seen();
    EXPECT_GE(c.ND, 1);
    EXPECT_LT(c.ND, nd);
    EXPECT_EQ(lpvp[1], c.ND + 1);
    ASSERT_GT(takes, 12);
    for (int k = 1; k <= takes; ++k) {
        SCOPED_TRACE("request " + std::to_string(k));
        amg_level f;
        const int ierr = build(f, lpvp, k);
        amg_fail_take(0);
        EXPECT_EQ(ierr, 20200);
        EXPECT_EQ(f.ND, 0);
        EXPECT_TRUE(f.AD.empty());
        EXPECT_EQ(lpvp, (std::vector<int>{1, nd + 1}));
    }
}

// The level work is made for the first level's sizes and written only
// where a step writes: making it touches no page.
TEST(OrxamgdLevel1, LevelWorkIsMadeWithItsPagesUntouched)
{
    long long res0 = 0, virt0 = 0, res1 = 0, virt1 = 0;
    amgd_level_work w;
    selka_test::statm(res0, virt0);
    ASSERT_TRUE(amgd_work_room(w, 10000000) && amgd_work_matrix(w, 2000000, 20000000));
    selka_test::statm(res1, virt1);
    EXPECT_EQ(w.room, 10000000);
    EXPECT_EQ(w.mmsw, 20000000);
    // 16 bytes per transfer entry, 8 per matrix entry, 20 per row: 360 MB.
    EXPECT_GT(virt1 - virt0, 330LL << 20);
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_LT(res1 - res0, 16LL << 20);
#endif
}
