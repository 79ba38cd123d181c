// The kernels of one level (sweeps, transfers, scaling), the level data
// set-up and the column-weighted and symmetric sweeps, on small systems
// worked by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../amg_setup/amg_setup_fixture.hpp"
#include "amg_cycle.hpp"
#include "amg_tgs.hpp"
#include "amg_upper.hpp"

using amg_test::captured_log;

namespace {

// [[4, 1], [1, 3]] in row storage.
struct two_by_two {
    std::vector<double> ad{4, 3}, alu{1, 1};
    std::vector<float> adf{4, 3}, aluf{1, 1};
    std::vector<int> lnd{1, 1}, lnt{2, 1};
    std::vector<float> dinv{0.25f, 1.0f / 3.0f};
};

} // namespace

TEST(AmgKernels, SweepsForwardAndSymmetricOnWorkedSystems)
{
    // One row: AD 4, B 8, DINV 0.25 -> X 2 by either sweep.
    {
        double ad = 4, b = 8, x = 0;
        float dinv = 0.25f;
        int lnd = 0, lnt = 1;
        sweep(&ad, nullptr, &x, &b, &dinv, &lnt, &lnd, 1, 1, 1.0);
        EXPECT_DOUBLE_EQ(x, 2.0);
        x = 0;
        sweeps(&ad, nullptr, &x, &b, &dinv, &lnt, &lnd, 1, 1, 1.0);
        EXPECT_DOUBLE_EQ(x, 2.0);
    }
    two_by_two m;
    const std::vector<double> b{1, 2};
    std::vector<double> x(2, 0.0);
    sweep(m.ad.data(), m.alu.data(), x.data(), b.data(), m.dinv.data(), m.lnt.data(),
          m.lnd.data(), 2, 1, 1.0);
    EXPECT_DOUBLE_EQ(x[0], 0.25);
    EXPECT_NEAR(x[1], 0.5833333333, 1e-7);
    x.assign(2, 0.0);
    sweeps(m.ad.data(), m.alu.data(), x.data(), b.data(), m.dinv.data(), m.lnt.data(),
           m.lnd.data(), 2, 1, 1.0);
    EXPECT_NEAR(x[1], 0.5833333333, 1e-7);
    EXPECT_NEAR(x[0], 0.25 - 0.5833333333 / 4, 1e-7);
    // The single-precision members give the same to float accuracy, under
    // the upper-case names as well.
    const std::vector<float> bf{1, 2};
    std::vector<float> xf(2, 0.0f);
    SWEEP4S(m.adf.data(), m.aluf.data(), xf.data(), bf.data(), m.dinv.data(), m.lnt.data(),
            m.lnd.data(), 2, 1, 1.0);
    EXPECT_NEAR(xf[0], 0.104166667f, 1e-6);
    EXPECT_NEAR(xf[1], 0.583333333f, 1e-6);
    for (int msw : {0, -1}) {
        xf.assign(2, 0.5f);
        sweep4(m.adf.data(), m.aluf.data(), xf.data(), bf.data(), m.dinv.data(), m.lnt.data(),
               m.lnd.data(), 2, msw, 1.0);
        EXPECT_EQ(xf[0], 0.5f);
        EXPECT_EQ(xf[1], 0.5f);
    }
}

TEST(AmgKernels, RestrictionInterpolationAndScaling)
{
    // NDC 1, RN (3), RC (1 2 3), RV (0.5 1 0.5), S (2 4 6): BC grows by 8 per call.
    const std::vector<float> rv{0.5f, 1.0f, 0.5f};
    const std::vector<int> rc{1, 2, 3}, rn{3};
    const std::vector<double> s{2, 4, 6};
    const std::vector<float> sf{2, 4, 6};
    float bc = 0.0f;
    restr1(rv.data(), &bc, s.data(), rc.data(), rn.data(), 1, 3);
    EXPECT_EQ(bc, 8.0f);
    restr14(rv.data(), &bc, sf.data(), rc.data(), rn.data(), 1, 3);
    EXPECT_EQ(bc, 16.0f);
    // The residual forms restrict B - A X: with A = I and X = 0 that is S.
    const std::vector<double> ad{1, 1, 1};
    const std::vector<int> lnd{0, 0, 0}, lnt{1};
    const std::vector<double> x{0, 0, 0};
    std::vector<float> rf(3);
    bc = 1.0f;
    restr(rv.data(), ad.data(), nullptr, x.data(), &bc, s.data(), rf.data(), rc.data(),
          rn.data(), lnt.data(), lnd.data(), 1, 3);
    EXPECT_EQ(bc, 9.0f);
    EXPECT_EQ(rf[2], 6.0f);

    // PN (1 0 1): the second finer unknown keeps its value.
    const std::vector<float> pv{2.0f, 3.0f}, xc{1.5f};
    const std::vector<int> pc{1, 1}, pn{1, 0, 1};
    std::vector<double> xfine{1, 1, 1};
    intpl(pv.data(), xfine.data(), xc.data(), pc.data(), pn.data(), 3);
    EXPECT_EQ(xfine, (std::vector<double>{4.0, 1.0, 5.5}));
    std::vector<float> xfine4{0, 7, 0};
    intpl4(pv.data(), xfine4.data(), xc.data(), pc.data(), pn.data(), 3);
    EXPECT_EQ(xfine4, (std::vector<float>{3.0f, 7.0f, 4.5f}));

    // scal4 on one row AD 2, B 4: X 1 -> alpha 2; X 0 -> alpha 1.
    float a2 = 2.0f, b4 = 4.0f, x1 = 1.0f;
    int zero = 0, col = 1;
    double alpha = 0.0;
    scal4(&a2, nullptr, &x1, &b4, &col, &zero, 1, alpha);
    EXPECT_EQ(alpha, 2.0);
    EXPECT_EQ(x1, 2.0f);
    float x0 = 0.0f;
    scal4(&a2, nullptr, &x0, &b4, &col, &zero, 1, alpha);
    EXPECT_EQ(alpha, 1.0);
    EXPECT_EQ(x0, 0.0f);
}

TEST(AmgKernels, LevelDataSetUpNormalisesAndScalesByMode)
{
    // Row 1: AD -4, B 2, values (1, -1); rows 2 and 3 keep the sizes simple.
    struct system {
        std::vector<double> ad{-4, 9, 1}, alu{1, -1, 6, 6}, b{2, 3, 1}, x{1, 1, 1};
        std::vector<int> lnd{2, 1, 1}, lnt{2, 3, 1, 1};
        std::vector<float> dinv = std::vector<float>(3, -1.0f);
        int ierr = 0;
        void run(int mode)
        {
            amgset_dns22(x.data(), dinv.data(), ad.data(), alu.data(), b.data(), lnt.data(),
                         lnd.data(), 3, 4, mode, ierr);
        }
    };
    system m1;
    m1.run(1);
    EXPECT_EQ(m1.ad[0], 4.0);
    EXPECT_EQ(m1.b[0], -2.0);
    EXPECT_EQ(m1.alu[0], -1.0);
    EXPECT_EQ(m1.alu[1], 1.0);
    EXPECT_EQ(m1.dinv[0], 0.25f);
    EXPECT_EQ(m1.ierr, 0);
    system m2;
    m2.run(2);
    EXPECT_EQ(m2.alu[0], -0.25);
    EXPECT_EQ(m2.alu[1], 0.25);
    EXPECT_EQ(m2.b[0], -0.5);
    EXPECT_EQ(m2.ad[0], 1.0);
    EXPECT_EQ(m2.dinv[0], 1.0f);
    EXPECT_EQ(m2.x[0], 1.0);
    // Mode 3 with AD (4, 9) and the coupling 6 between rows 1 and 2: it
    // becomes 1; X times (2, 3), B halved and divided by 3.
    struct {
        std::vector<double> ad{4, 9}, alu{6, 6}, b{2, 3}, x{1, 1};
        std::vector<int> lnd{1, 1}, lnt{2, 1};
        std::vector<float> dinv = std::vector<float>(2);
    } m3;
    int ierr = 0;
    amgset_dns22(m3.x.data(), m3.dinv.data(), m3.ad.data(), m3.alu.data(), m3.b.data(),
                 m3.lnt.data(), m3.lnd.data(), 2, 2, 3, ierr);
    EXPECT_DOUBLE_EQ(m3.alu[0], 1.0);
    EXPECT_DOUBLE_EQ(m3.alu[1], 1.0);
    EXPECT_DOUBLE_EQ(m3.x[0], 2.0);
    EXPECT_DOUBLE_EQ(m3.x[1], 3.0);
    EXPECT_DOUBLE_EQ(m3.b[0], 1.0);
    EXPECT_DOUBLE_EQ(m3.b[1], 1.0);
    EXPECT_EQ(m3.ad, (std::vector<double>{1, 1}));

    // AD(5) = 1e-120 after a negative AD(2): row 2 negated, stop at row 5.
    captured_log log;
    std::vector<double> ad{1, -2, 1, 1, 1e-120}, b{1, 1, 1, 1, 1}, x(5, 0.0), alu{1};
    std::vector<int> lnd{0, 1, 0, 0, 0}, lnt{1};
    std::vector<float> dinv(5, 7.0f);
    ierr = 0;
    amgset_dns22(x.data(), dinv.data(), ad.data(), alu.data(), b.data(), lnt.data(), lnd.data(),
                 5, 1, 2, ierr);
    EXPECT_EQ(ierr, 10000);
    EXPECT_EQ(ad[1], 2.0);
    EXPECT_EQ(b[1], -1.0);
    EXPECT_EQ(alu[0], -1.0);
    EXPECT_EQ(dinv[0], 7.0f);
    EXPECT_TRUE(log.has(" (rcamg_dns22) E10000; too small ad"));
}

TEST(AmgKernels, ColumnWeightedAndSymmetricSweeps)
{
    // Diagonal matrix: COLW = 1/AD^2 and one sweep solves it.
    {
        std::vector<double> ad{2, 4}, b{2, 8}, x{0, 0}, colw(2);
        std::vector<int> lnd{0, 0}, lnt{1};
        tgs_setup_dns22(ad.data(), nullptr, colw.data(), lnt.data(), lnd.data(), 2, 0, 0);
        EXPECT_EQ(colw, (std::vector<double>{0.25, 1.0 / 16}));
        tigscorin_dns22(x.data(), ad.data(), nullptr, b.data(), colw.data(), 2, 0, lnd.data(),
                        lnt.data(), 0);
        EXPECT_EQ(x, (std::vector<double>{0, 0}));
        tigscorin_dns22(x.data(), ad.data(), nullptr, b.data(), colw.data(), 2, 0, lnd.data(),
                        lnt.data(), 1);
        EXPECT_EQ(x, (std::vector<double>{1, 2}));
    }
    // [[4, 1], [1, 3]]: COLW(1) = 1/(16 + 1), COLW(2) = 1/(9 + 1).
    two_by_two m;
    std::vector<double> colw(2);
    tgs_setup_dns22(m.ad.data(), m.alu.data(), colw.data(), m.lnt.data(), m.lnd.data(), 2, 2, 0);
    EXPECT_DOUBLE_EQ(colw[0], 1.0 / 17);
    EXPECT_DOUBLE_EQ(colw[1], 1.0 / 10);
    // Symmetric SOR from zero equals sweeps with DINV = 1/AD (the same
    // forward-then-backward passes); NSWEEP 0 returns zeros.
    const std::vector<double> b{1, 2}, rdiag{0.25, 1.0 / 3};
    const std::vector<int> ia{1, 2, 3};
    std::vector<double> x{5, 5};
    ssorin_dns222(x.data(), m.ad.data(), m.alu.data(), rdiag.data(), b.data(), 1.2, 0, 2, 0, 0,
                  ia.data(), m.lnt.data(), 0);
    EXPECT_EQ(x, (std::vector<double>{0, 0}));
    for (int nsweep : {1, 2}) {
        ssorin_dns222(x.data(), m.ad.data(), m.alu.data(), rdiag.data(), b.data(), 1.2, 0, 2, 0,
                      0, ia.data(), m.lnt.data(), nsweep);
        std::vector<double> y{0, 0};
        sweeps(m.ad.data(), m.alu.data(), y.data(), b.data(), m.dinv.data(), m.lnt.data(),
               m.lnd.data(), 2, nsweep, 1.2);
        EXPECT_NEAR(x[0], y[0], 1e-7) << nsweep;
        EXPECT_NEAR(x[1], y[1], 1e-7) << nsweep;
    }
}
