// Interpolation: constants reproduced on Neumann Laplacians, P and R = P^T,
// the weight rules on hand rows, and the faults of the weights.
#include <gtest/gtest.h>

#include <cmath>

#include "amg_setup_fixture.hpp"

namespace {

using amg_test::dense;
using amg_test::rows;

struct level {
    rows<double> m;
    std::vector<int> icf, nstr;
    int nc = 0;
};

level split_default(const dense& a)
{
    level l{amg_test::from_dense(a, true), {}, {}};
    l.icf.assign(l.m.n, 0);
    l.nstr.assign(l.m.n, 0);
    auto p = amg_test::default_param();
    int ierr = 0;
    srtandclr2_dns(l.m.ad.data(), l.m.alu.data(), l.m.lnd.data(), l.m.lnt.data(), l.m.ia.data(),
                   l.icf.data(), l.m.n, l.m.ns(), l.nc, l.nstr.data(), p.data(), ierr);
    EXPECT_EQ(ierr, 0);
    return l;
}

struct transfers {
    std::vector<float> pv, rv;
    std::vector<int> pc, pn, rc, rn;
    int nf = 0, np = 0, nr = 0, ierr = 0;
};

transfers weights(level& l, int sel, int room = -1)
{
    transfers t;
    int cap = l.nc;
    for (int i = 0; i < l.m.n; ++i)
        if (l.icf[i] < 0)
            cap += l.nstr[i];
    t.np = room < 0 ? cap : room;
    t.pv.assign(cap + 1, 0);
    t.rv.assign(cap + 1, 0);
    t.pc.assign(cap + 1, 0);
    t.rc.assign(cap + 1, 0);
    t.pn.assign(l.m.n, -1);
    t.rn.assign(l.nc + 1, 0);
    auto p = amg_test::default_param();
    mkwght2_dns2(l.m.ad.data(), l.m.alu.data(), t.pv.data(), t.rv.data(), p.data(),
                 l.m.lnt.data(), l.m.lnd.data(), l.m.ia.data(), t.pc.data(), t.pn.data(),
                 t.rc.data(), t.rn.data(), l.icf.data(), l.nstr.data(), l.m.n, l.nc, t.nf, 0,
                 t.np, t.nr, sel, t.ierr);
    return t;
}

}  // namespace

TEST(AmgInterp, ClassicalRowsSumToOneOnNeumannLaplacians)
{
    // With one strong entry per row (the default rule) every weak coupling
    // is either distributed to the interpolating C-point or to the point
    // itself, or lumped: zero row sums give weights summing to one.
    for (bool nine : {false, true}) {
        level l = split_default(amg_test::laplacian(9, 7, nine));
        int n = l.m.n;
        std::vector<double> tcfw(l.m.ns());
        std::vector<int> jtcf(l.m.ns()), itcf(n + 1);
        int nf = 0, ierr = 0;
        mktcf(l.m.ad.data(), l.m.alu.data(), tcfw.data(), 1.0, l.m.lnd.data(), l.m.lnt.data(),
              l.m.ia.data(), jtcf.data(), l.nstr.data(), itcf.data(), n, l.nc, nf, l.icf.data(),
              ierr);
        ASSERT_EQ(ierr, 0);
        ASSERT_GT(nf, 0);
        for (int k = 1; k <= nf; ++k) {
            ASSERT_GT(itcf[k], itcf[k - 1]) << "row " << k;
            double sum = 0;
            for (int e = itcf[k - 1]; e < itcf[k]; ++e)
                sum += tcfw[e - 1];
            EXPECT_NEAR(sum, 1.0, 1e-12) << (nine ? "9-point" : "5-point") << " row " << k;
        }
    }
}

TEST(AmgInterp, ProlongationRowsAndRestrictionIsItsTranspose)
{
    for (int sel : {1, 2}) {
        level l = split_default(amg_test::laplacian(8, 8, true));
        transfers t = weights(l, sel);
        ASSERT_EQ(t.ierr, 0);
        EXPECT_EQ(t.np, t.nr);
        // P by rows: C-points one unit entry, F-points rows summing to 1.
        std::map<std::pair<int, int>, float> p, r;
        int pos = 0;
        for (int i = 1; i <= l.m.n; ++i) {
            double sum = 0;
            for (int e = 0; e < t.pn[i - 1]; ++e, ++pos) {
                p[{i, t.pc[pos]}] = t.pv[pos];
                sum += t.pv[pos];
            }
            if (l.icf[i - 1] > 0) {
                EXPECT_EQ(t.pn[i - 1], 1);
            }
            EXPECT_NEAR(sum, 1.0, 1e-6) << "sel " << sel << " point " << i;
        }
        pos = 0;
        for (int c = 1; c <= l.nc; ++c) {
            int last = 0;
            for (int e = 0; e < t.rn[c - 1]; ++e, ++pos) {
                if (e > 1) {
                    EXPECT_GT(t.rc[pos], last);   // the F-points ascending
                if (e == 0) {
                    EXPECT_EQ(l.icf[t.rc[pos] - 1], c);   // its own C-point first
                last = t.rc[pos];
                }
                }
                r[{t.rc[pos], c}] = t.rv[pos];
            }
        }
        EXPECT_EQ(p, r) << "sel " << sel;
    }
}

TEST(AmgInterp, WeightRulesOnHandRows)
{
    // Point 1 couples strongly to the C-points 2, 3, 4.
    dense a = {{1, -1, -1, -1}, {-1, 1, 0, 0}, {-1, 0, 1, 0}, {-1, 0, 0, 1}};
    rows<double> m = amg_test::from_dense(a);
    std::vector<int> nstr = {3, 1, 1, 1};
    std::vector<double> w(3);
    std::vector<int> j(3), itcf(5);
    std::vector<int> icf = {-1, 1, 1, 1};
    int nf = 0, ierr = 0;
    mktcf_sm(w.data(), 1.0, m.lnd.data(), m.lnt.data(), m.ia.data(), j.data(), nstr.data(),
             itcf.data(), 4, 3, nf, icf.data(), ierr);
    EXPECT_EQ(icf, (std::vector<int>{-1, 1, 2, 3}));
    EXPECT_EQ(itcf[1], 4);
    for (int e = 0; e < 3; ++e)
        EXPECT_DOUBLE_EQ(w[e], 1.0 / 3.0);
    EXPECT_EQ(j, (std::vector<int>{1, 2, 3}));

    // A diagonal sum of zero: the double rule keeps the row unscaled, the
    // single rule drops it rather than divide by it.
    dense z = {{0, -1}, {-1, 1}};
    rows<double> zd = amg_test::from_dense(z);
    rows<float> zs = amg_test::from_dense<float>(z);
    std::vector<int> zn = {1, 1};
    std::vector<int> zi = {-1, 1}, zi2 = {-1, 1};
    std::vector<double> zw(1, 0), zw2(1, 0);
    std::vector<int> zj(1), zt(2), zt2(2);
    mktcf(zd.ad.data(), zd.alu.data(), zw.data(), 1.0, zd.lnd.data(), zd.lnt.data(), zd.ia.data(),
          zj.data(), zn.data(), zt.data(), 2, 1, nf, zi.data(), ierr);
    EXPECT_EQ(zt[1], 2);
    EXPECT_EQ(zw[0], -1.0);
    mktcf_sns(zs.ad.data(), zs.alu.data(), zw2.data(), 1.0, zs.lnd.data(), zs.lnt.data(),
              zs.ia.data(), zj.data(), zn.data(), zt2.data(), 2, 1, nf, zi2.data(), ierr);
    EXPECT_EQ(zt2[1], 1);
    EXPECT_EQ(ierr, 0);
}

TEST(AmgInterp, WeightFaults)
{
    // A weight beyond the single range is caught like a NaN.
    dense a = {{1e-19, -1e25}, {-1e25, 1e26}};
    level big{amg_test::from_dense(a), {-1, 1}, {1, 1}, 1};
    {
        amg_test::captured_log log;
        transfers t = weights(big, 2);
        EXPECT_EQ(t.ierr, 10110);
        EXPECT_TRUE(log.has(" (rcamg_dns22) E10110;"));
    }
    // A room below the entries the builders write is refused.
    level l = split_default(amg_test::laplacian(5, 5, false));
    {
        amg_test::captured_log log;
        transfers t = weights(l, 2, l.nc);
        EXPECT_EQ(t.ierr, 11010);
        EXPECT_EQ(t.pn[0], -1);
    }
    // SEL 0: P is the identity on the C-points.
    level z = split_default(amg_test::laplacian(5, 5, false));
    transfers t = weights(z, 0);
    EXPECT_EQ(t.np, z.nc);
    for (int c = 0; c < z.nc; ++c)
        EXPECT_EQ(t.rn[c], 1);
    // A failing work list of the driver reports under its own name.
    for (int k = 1; k <= 7; ++k) {
        level f = split_default(amg_test::laplacian(5, 5, false));
        amg_test::captured_log log;
        amg_fail_take(k);
        transfers u = weights(f, 2);
        amg_fail_take(0);
        EXPECT_EQ(u.ierr, 20200) << k;
        EXPECT_TRUE(log.has(k <= 6 ? " (mkwght2_dns2) E20200;" : " (mktcf) E20200;")) << k;
    }
}
