// Colouring and splitting: hand-worked fixtures (a chain, a star) for the
// bucket order, the budget, the top bucket and the moved points, and the
// splitting's invariants on random M-matrices.
#include <gtest/gtest.h>

#include "amg_setup_fixture.hpp"

namespace {

using amg_test::dense;
using amg_test::rows;

dense chain(int n)
{
    dense a = amg_test::zeros(n, n);
    for (int i = 0; i < n; ++i) {
        a[i][i] = 2;
        if (i > 0)
            a[i][i - 1] = -1;
        if (i + 1 < n)
            a[i][i + 1] = -1;
    }
    return a;
}

dense star(int leaves)
{
    dense a = amg_test::zeros(leaves + 1, leaves + 1);
    for (int j = 1; j <= leaves; ++j) {
        a[0][j] = a[j][0] = -1;
        a[j][j] = 1;
    }
    a[0][0] = leaves;
    return a;
}

struct split {
    rows<double> m;
    std::vector<int> icf, nstr;
    int nc = -7;
    int ierr = 0;
};

split run_split(const dense& a, double ratio, double rule = 0, bool single = false)
{
    split s{amg_test::from_dense(a), {}, {}};
    s.icf.assign(s.m.n, 99);
    s.nstr.assign(s.m.n, 0);
    auto p = amg_test::default_param();
    p[17] = rule;
    p[19] = ratio;
    if (single) {
        rows<float> f = amg_test::from_dense<float>(a);
        srtandclr2_sns(f.ad.data(), f.alu.data(), f.lnd.data(), f.lnt.data(), f.ia.data(),
                       s.icf.data(), f.n, f.ns(), s.nc, s.nstr.data(), p.data(), s.ierr);
        s.m.lnt = f.lnt;   // the sorted order
    } else {
        srtandclr2_dns(s.m.ad.data(), s.m.alu.data(), s.m.lnd.data(), s.m.lnt.data(),
                       s.m.ia.data(), s.icf.data(), s.m.n, s.m.ns(), s.nc, s.nstr.data(),
                       p.data(), s.ierr);
    }
    return s;
}

}  // namespace

TEST(AmgColour, HandWorkedSplittings)
{
    struct split_case {
        const char* name;
        dense a;
        double ratio;
        bool single;
        std::vector<int> icf;
        int nc;
    };
    const split_case table[] = {
        // Chain: every row's strong entry is its right neighbour (the last
        // row's its left one). Point 8 (two dependents) goes first, then 2;
        // 3 drops to measure 0 and the budget 1.8 ends the pass; the second
        // pass turns 4 and 6 into C-points for 3 and 5.
        {"chain of 9", chain(9), 0.2, false, {-1, 1, -2, 1, -2, 1, -1, 1, -1}, 4},
        // Star: the centre starts in the top bucket and leaves its leaves
        // undecided; its strong neighbour 3 moves to the end of bucket 0 and
        // is taken next, before the leaves that never moved.
        {"star of 4", star(4), 0.2, false, {1, -2, 1, -2, -2}, 2},
        // A negative budget: only the top bucket becomes coarse.
        {"star, negative ratio", star(4), -1.0, true, {1, -2, -2, -2, -2}, 1},
        // No couplings at all.
        {"diagonal", amg_test::zeros(3, 3), 0.2, false, {0, 0, 0}, 0},
    };
    for (const auto& c : table) {
        split s = run_split(c.a, c.ratio, 0, c.single);
        EXPECT_EQ(s.ierr, 0) << c.name;
        EXPECT_EQ(s.icf, c.icf) << c.name;
        EXPECT_EQ(s.nc, c.nc) << c.name;
    }
}

TEST(AmgColour, FirstPassAloneOnTheChain)
{
    rows<double> m = amg_test::from_dense(chain(9));
    std::vector<int> nstr(9), nst(9), ist(m.ns()), icf(9);
    int ierr = 0;
    srtalumx2_dns(0.8, m.ad.data(), m.alu.data(), m.lnd.data(), m.ia.data(), m.lnt.data(),
                  nstr.data(), ist.data(), nst.data(), 9, ierr);
    prclr(0.2, icf.data(), m.lnd.data(), m.lnt.data(), m.ia.data(), nstr.data(), ist.data(),
          nst.data(), 9, ierr);
    EXPECT_EQ(icf, (std::vector<int>{-1, 1, -2, -2, -2, -2, -1, 1, -1}));
    // Point 3 lost one from its measure when 2 became a C-point.
    EXPECT_EQ(nst[2], 0);
}

TEST(AmgColour, InvariantsOnRandomMMatrices)
{
    std::mt19937 rng(11);
    for (int trial = 0; trial < 12; ++trial) {
        int n = 30 + 10 * trial;
        dense a = amg_test::random_m_matrix(n, 4.0 / n, 0.05, rng);
        for (double rule : {0.0, 1.0}) {
            split s = run_split(a, 0.25, rule, trial % 2 == 1);
            ASSERT_EQ(s.ierr, 0);
            int ones = 0;
            for (int i = 0; i < n; ++i) {
                int mark = s.icf[i];
                ASSERT_TRUE(mark == 1 || mark == -1 || mark == -2 || mark == 0);
                EXPECT_EQ(mark == 0, s.nstr[i] == 0);
                ones += mark == 1;
                bool strong_c = false, strong_kept = false;
                for (int p = s.m.ia[i]; p < s.m.ia[i] + s.nstr[i]; ++p) {
                    int j = s.m.lnt[p - 1] - 1;
                    strong_c = strong_c || s.icf[j] == 1;
                    strong_kept = strong_kept || s.icf[j] >= 0;
                }
                // An F-point made by a C-point keeps it among its strong
                // neighbours; after the second pass no F-point is left
                // without a C-point (or an uncoupled point) among them.
                if (mark == -1) {
                    EXPECT_TRUE(strong_c) << "point " << i + 1;
                }
                if (mark < 0) {
                    EXPECT_TRUE(strong_kept) << "point " << i + 1;
                }
            }
            EXPECT_EQ(s.nc, ones);
            EXPECT_GT(s.nc, 0);
        }
    }
}

TEST(AmgColour, WorkArrayFailuresStopTheSplitting)
{
    const std::pair<int, const char*> table[] = {
        {1, " (srtandclr2_dns) E20200;"}, {2, " (srtandclr2_dns) E20200;"},
        {3, " (srtalumx2_dns) E20200;"},  {4, " (prclr) E20200;"},
        {7, " (prclr) E20200;"},          {8, " (trclr) E20200;"}};
    for (auto [k, line] : table) {
        amg_test::captured_log log;
        amg_fail_take(k);
        split s = run_split(chain(9), 0.2);
        amg_fail_take(0);
        EXPECT_EQ(s.ierr, 20200) << k;
        EXPECT_EQ(s.nc, -7) << k;
        EXPECT_TRUE(log.has(line)) << k << line;
    }
}
