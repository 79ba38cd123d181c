// The first coarse level in process: built from the double-precision fine
// matrix, and any failed work request inside it (the splitting's among
// them) stops with 20200 and no level.
#include <gtest/gtest.h>

#include "../orxamgd/orxamgd_fixture.hpp"
#include "amg_param.hpp"
#include "amg_work.hpp"
#include "amgd_numeric.hpp"

TEST(OrxamgdLevel1, EveryFailedWorkRequestStopsWith20200AndNoLevel)
{
    const amgd_test::row_system s = amgd_test::grid(6, 1, 1);
    const int nd = s.nd(), ns = s.ns();
    double param[40];
    amg_default_param(param, 100, 1, 1, 1, 0.25, 1.0, 1000.0);
    auto build = [&](amg_level& c, std::vector<int>& lpvp) {
        std::vector<double> alu(s.alu);
        std::vector<int> lnt(s.lnt);
        lpvp = {1, nd + 1};
        int ierr = 0;
        amgd_coarsen(s.ad.data(), alu.data(), lnt.data(), s.lnd.data(), nd, 1, lpvp.data(),
                     param, ns + 8LL * nd, 5LL * nd, c, ierr);
        return ierr;
    };
    amg_level c;
    std::vector<int> lpvp;
    amg_fail_take(0);
    ASSERT_EQ(build(c, lpvp), 0);
    const int takes = amg_takes_seen();
    EXPECT_GE(c.ND, 1);
    EXPECT_LT(c.ND, nd);
    EXPECT_EQ(lpvp[1], c.ND + 1);
    ASSERT_GT(takes, 12);
    for (int k = 1; k <= takes; ++k) {
        SCOPED_TRACE("request " + std::to_string(k));
        amg_level f;
        amg_fail_take(k);
        const int ierr = build(f, lpvp);
        amg_fail_take(0);
        EXPECT_EQ(ierr, 20200);
        EXPECT_EQ(f.ND, 0);
        EXPECT_TRUE(f.AD.empty());
        EXPECT_EQ(lpvp, (std::vector<int>{1, nd + 1}));
    }
}
