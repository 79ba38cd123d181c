// The V-cycle: its smoothing schedule per level, its use as a
// preconditioner, and the iteration it drives.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "../amg_setup/amg_setup_fixture.hpp"
#include "amg_cycle.hpp"
#include "orxamg4ed_fixture.hpp"

using namespace amg4ed_test;

namespace {

// Holds what amgslv_dns22 is called with for one chain matrix. alu and lnt are packed row after
// row, lnd[i] entries for row i, and lnt counts columns from 1. The inverse diagonals are floats
// while the fine system itself stays in double.
struct fine_system {
    std::vector<double> ad, alu;
    std::vector<int> lnd, lnt;
    std::vector<float> dinv;
    amg_store st;
    std::vector<int> lvst;
    std::vector<float> dinvc;
    int n = 0;

    fine_system(int size, int nlev)
    {
        auto a = chain_matrix(size, 0.05);
        to_rows(a, ad, alu, lnd, lnt);
        n = size;
        for (double d : ad)
            dinv.push_back(static_cast<float>(1.0 / d));
        st = pair_hierarchy(a, nlev);
        // lvst holds 1-based level starts in the concatenated coarse arrays. Coarse levels of 32,
        // 16 and 8 unknowns would give 1, 33, 49, 57, the last being one past the end. dinvc is
        // appended in the same level order, so both must be filled in this one loop.
        lvst.push_back(1);
        for (int k = 0; k < nlev; ++k) {
            lvst.push_back(lvst.back() + st.level[k].ND);
            for (float d : st.level[k].AD)
                dinvc.push_back(1.0f / d);
        }
    }
    // One cycle on B; returns X.
    std::vector<double> cycle(const std::vector<double>& b, int lpresw, int mpost,
                              double coarse_limit, int& ierr)
    {
        std::array<double, 40> param{};
        param[29] = 1.0;
        // Size up to which the coarsest level is solved directly instead of smoothed. With 0.0 no
        // level qualifies, so the sweeps on the coarsest level can be counted.
        param[34] = coarse_limit;
        std::vector<double> x(n, 0.0);
        // One array each for all coarse levels together, NDSUM long and divided up by lvst.
        std::vector<float> xc(st.NDSUM, 0.0f), bc(st.NDSUM, 0.0f);
        amgslv_dns22(x.data(), xc.data(), b.data(), bc.data(), ad.data(), dinv.data(),
                     dinvc.data(), alu.data(), st, lpresw, mpost, st.NLEV, lnt.data(), lnd.data(),
                     n, lvst.data(), param.data(), ierr);
        return x;
    }
};

} // namespace

TEST(AmgCycle, ScheduleOfSweepsResidualsAndScalingPerLevel)
{
    const int mpost = 2;
    for (int lpresw : {-1, 0, 2})
        for (int nlev : {1, 3, 5}) {
            fine_system f(64, nlev);
            amg_cycle_count c;
            // The counter is a local of the loop body, so it has to be detached again before the
            // body ends, or later cycles would count into a dead object.
            amg_cycle_count_into(&c);
            int ierr = 0;
            f.cycle(std::vector<double>(64, 1.0), lpresw, mpost, 0.0, ierr);
            amg_cycle_count_into(nullptr);
            const std::string what = "LPRESW " + std::to_string(lpresw) + " NLEV " +
                                     std::to_string(nlev);
            EXPECT_EQ(ierr, 0) << what;
            EXPECT_EQ(c.cycles, 1);
            EXPECT_EQ(c.solved, 0) << what;
            // A negative LPRESW asks for one pre-sweep and one residual on every level but the
            // coarsest, the finest included. From 0 upwards the finest level gets neither.
            EXPECT_EQ(c.pre[0], lpresw < 0 ? 1 : 0) << what;
            EXPECT_EQ(c.residual[0], lpresw < 0 ? 1 : 0) << what;
            EXPECT_EQ(c.post[0], mpost) << what;
            for (int k = 1; k < nlev; ++k) {
                // With LPRESW 2 level 4 expects 4 - 2 = 2 sweeps, level 3 one, and level 1 none,
                // because -1 is cut off at 0.
                const int pre = lpresw < 0 ? 1 : std::max(0, k - lpresw);
                EXPECT_EQ(c.pre[k], pre) << what << " level " << k;
                // The residual starts one level later than the pre-sweeps: with LPRESW 0 level 1
                // has one sweep but no residual, and level 2 has two sweeps and a residual.
                EXPECT_EQ(c.residual[k], k > lpresw + 1 ? 1 : 0) << what << " level " << k;
                EXPECT_EQ(c.post[k], mpost) << what << " level " << k;
                EXPECT_EQ(c.scaled[k], k >= lpresw ? 1 : 0) << what << " level " << k;
            }
            // The coarsest level has nothing below it to correct from, so it gets post-sweeps only
            // and no scaling.
            EXPECT_EQ(c.pre[nlev], 0) << what;
            EXPECT_EQ(c.post[nlev], mpost) << what;
            EXPECT_EQ(c.scaled[nlev], 0) << what;
        }
    // The worked default: LPRESW 2, NLEV 5. Level 3 one sweep, level 4 two
    // and the only residual; levels 2, 3, 4 scaled, level 1 not.
    fine_system f(64, 5);
    amg_cycle_count c;
    amg_cycle_count_into(&c);
    int ierr = 0;
    f.cycle(std::vector<double>(64, 1.0), 2, 2, 80.0, ierr);
    amg_cycle_count_into(nullptr);
    // Six entries, since NLEV 5 counts the coarse levels and level 0 is the fine system.
    EXPECT_EQ(std::vector<int>(c.pre, c.pre + 6), (std::vector<int>{0, 0, 0, 1, 2, 0}));
    EXPECT_EQ(std::vector<int>(c.residual, c.residual + 6), (std::vector<int>{0, 0, 0, 0, 1, 0}));
    EXPECT_EQ(std::vector<int>(c.scaled, c.scaled + 6), (std::vector<int>{0, 0, 1, 1, 1, 0}));
    EXPECT_EQ(c.solved, 1);
    EXPECT_EQ(c.post[5], 0);
    // The size limit is inclusive: level 5 has 2 unknowns.
    c = amg_cycle_count{};
    amg_cycle_count_into(&c);
    f.cycle(std::vector<double>(64, 1.0), 2, 2, 2.0, ierr);
    amg_cycle_count_into(nullptr);
    EXPECT_EQ(c.solved, 1);
}

TEST(AmgCycle, ZeroRightHandSideGivesZeroAndACycleReducesTheError)
{
    fine_system f(64, 3);
    int ierr = 0;
    std::vector<double> x = f.cycle(std::vector<double>(64, 0.0), 2, 2, 80.0, ierr);
    // Exact equality is meant: a zero start and a zero right-hand side leave no rounding to allow
    // for.
    EXPECT_EQ(x, std::vector<double>(64, 0.0));
    // As a preconditioner M^-1 b: the error of x = M^-1 A x* is below x*'s
    // in the energy norm, for every schedule.
    std::vector<double> xstar(64);
    for (int i = 0; i < 64; ++i)
        xstar[i] = std::sin(0.2 * i) + 0.3;
    auto a = chain_matrix(64, 0.05);
    // Multiplies with the dense matrix, so the right-hand side does not depend on the packed rows
    // the cycle reads.
    auto mul = [&](const std::vector<double>& v) {
        std::vector<double> y(64, 0.0);
        for (int i = 0; i < 64; ++i)
            for (int j = 0; j < 64; ++j)
                y[i] += a[i][j] * v[j];
        return y;
    };
    // The square root of v'Av. It needs a positive definite matrix; a NaN would fail the
    // comparison below.
    auto energy = [&](const std::vector<double>& v) {
        auto y = mul(v);
        double s = 0;
        for (int i = 0; i < 64; ++i)
            s += v[i] * y[i];
        return std::sqrt(s);
    };
    const std::vector<double> b = mul(xstar);
    for (int lpresw : {-1, 0, 2}) {
        std::vector<double> got = f.cycle(b, lpresw, 2, 80.0, ierr);
        std::vector<double> err(64);
        for (int i = 0; i < 64; ++i)
            err[i] = xstar[i] - got[i];
        // The cycle starts from x = 0, where the error is xstar itself, so the ratio is the
        // reduction by a single cycle.
        EXPECT_LT(energy(err), 0.5 * energy(xstar)) << lpresw;
    }
}

TEST(AmgCycle, TheIterationConvergesAndCountsItsSteps)
{
    fine_system f(200, 4);
    std::vector<double> xstar(200);
    for (int i = 0; i < 200; ++i)
        xstar[i] = std::cos(0.05 * i);
    std::vector<double> b(200, 0.0);
    // pos runs on across the rows and is not reset, as the off-diagonals lie packed without gaps.
    int pos = 0;
    for (int i = 0; i < 200; ++i) {
        b[i] = f.ad[i] * xstar[i];
        for (int m = 0; m < f.lnd[i]; ++m, ++pos)
            b[i] += f.alu[pos] * xstar[f.lnt[pos] - 1];
    }
    amg_test::captured_log log;
    auto param = amg_test::default_param();
    param[2] = 100;
    std::vector<double> x(200, 0.0);
    double abrs = -1;
    // nstp starts at -1, so a solve that never writes it fails the check for more than 0 steps.
    int nstp = -1, ierr = 0;
    rcamgsolve_dns22(x.data(), abrs, f.ad.data(), f.dinv.data(), f.alu.data(), b.data(), f.st,
                     1e-10, param.data(), 0.0, f.lnt.data(), f.lnd.data(), 200,
                     static_cast<int>(f.alu.size()), 4, nstp, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_LE(abrs, 1e-10);
    EXPECT_GT(nstp, 0);
    // Well under the limit of 100, so the solve has to end by its tolerance and not by running out
    // of steps.
    EXPECT_LT(nstp, 60);
    for (int i = 0; i < 200; ++i)
        EXPECT_NEAR(x[i], xstar[i], 1e-7);
    // Step limit 0: no step, the 2-norm start measure, the start line last.
    std::fill(x.begin(), x.end(), 0.0);
    param[2] = 0;
    rcamgsolve_dns22(x.data(), abrs, f.ad.data(), f.dinv.data(), f.alu.data(), b.data(), f.st,
                     1e-10, param.data(), 0.0, f.lnt.data(), f.lnd.data(), 200,
                     static_cast<int>(f.alu.size()), 4, nstp, ierr);
    EXPECT_EQ(nstp, 0);
    // From x = 0 the residual is b, and its norm relative to that of b is 1.
    EXPECT_DOUBLE_EQ(abrs, 1.0);
    auto lines = log.lines();
    ASSERT_FALSE(lines.empty());
    // rfind with position 0 can match only at the start of the line, which makes this a prefix
    // test.
    EXPECT_EQ(lines.back().rfind(" rcamg_dns22; ", 0), 0u) << lines.back();
    // param(6) = 1 is no measure of its own.
    EXPECT_TRUE(log.has(" (mknrlms)           ; param(6) invalid value"));
}
