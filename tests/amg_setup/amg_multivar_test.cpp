// The multi-variable coarsening step and its regrouping helpers.
#include <gtest/gtest.h>

#include <cmath>

#include "amg_setup_fixture.hpp"

namespace {

using amg_test::dense;
using amg_test::rows;

// Output of one coarsening call, kept together so the vectors outlive the raw pointers handed to
// the routine. The matrix and its transfer operators are in single precision, which sets the
// tolerance of the later product check.
struct mlt_result {
    std::vector<float> adc, aluc, pv, rv;
    std::vector<int> lntc, lndc, pc, pn, rc, rn, imark, lpvp;
    int ndc = 0, nsc = 0, np = 0, nr = 0, ierr = 0;
    rows<float> a;
};

// Group starts in lpvp are 1-based with one closing entry, so {1, 26, 26, 61} means three groups
// of 25, 0 and 35 unknowns.
mlt_result coarsen(const dense& d, std::vector<int> lpvp, int npcap)
{
    mlt_result r;
    r.a = amg_test::from_dense<float>(d, true);
    int n = r.a.n;
    int nv = static_cast<int>(lpvp.size()) - 1;
    // The routine overwrites the starts with those of the coarse groups, so it works on the copy
    // in the result.
    r.lpvp = lpvp;
    r.adc.assign(n, 0);
    r.lndc.assign(n, 0);
    r.aluc.assign(n * n, 0);
    // A coarse level has at most n points, so n * n entries cannot run out and only npcap can
    // limit a test.
    r.lntc.assign(n * n, 0);
    r.pv.assign(npcap + 1, 0);
    r.rv.assign(npcap + 1, 0);
    r.pc.assign(npcap + 1, 0);
    r.rc.assign(npcap + 1, 0);
    r.pn.assign(n, 0);
    r.rn.assign(n, 0);
    r.imark.assign(n, 0);
    auto p = amg_test::default_param();
    amgsetupcore_mlt_sdns2(r.a.ad.data(), r.a.alu.data(), r.adc.data(), r.aluc.data(),
                           r.pv.data(), r.rv.data(), p.data(), r.a.lnt.data(), r.a.lnd.data(),
                           r.lntc.data(), r.lndc.data(), r.pc.data(), r.pn.data(), r.rc.data(),
                           r.rn.data(), r.imark.data(), n, r.ndc, 0, r.nsc, r.np, r.nr, nv,
                           r.lpvp.data(), n * n, npcap, r.ierr);
    return r;
}

}  // namespace

TEST(AmgMultiVariable, GroupsCoarsenApartAndJoinInOneProduct)
{
    std::mt19937 rng(8);
    dense d = amg_test::random_m_matrix(60, 0.08, 0.1, rng);
    amg_test::captured_log log;
    mlt_result r = coarsen(d, {1, 26, 26, 61}, 1000);   // the middle group is empty
    ASSERT_EQ(r.ierr, 0);
    ASSERT_EQ(r.lpvp.size(), 4u);
    EXPECT_EQ(r.lpvp[0], 1);
    EXPECT_EQ(r.lpvp[1], r.lpvp[2]);
    EXPECT_EQ(r.lpvp[3], r.ndc + 1);
    // P block-diagonal: unknowns of a group interpolate from its own coarse range.
    dense p = amg_test::zeros(60, r.ndc);
    // P has no row pointer: its entries lie row after row, and pos advances by the row lengths in
    // pn.
    int pos = 0;
    for (int i = 1; i <= 60; ++i)
        for (int t = 0; t < r.pn[i - 1]; ++t, ++pos) {
            int c = r.pc[pos];
            bool first = i <= 25;
            // Coarse numbers below lpvp[1] belong to the first group, fine unknowns 1 to 25.
            EXPECT_EQ(c < r.lpvp[1], first) << i;
            p[i - 1][c - 1] = r.pv[pos];
        }
    EXPECT_EQ(pos, r.np);
    EXPECT_EQ(r.np, r.nr);
    // Marks: coarse numbers and F ordinals run on across the groups.
    int c = 0, f = 0;
    // A positive mark is a coarse number, a negative one the negated F ordinal; a zero mark would
    // advance neither count.
    for (int i = 0; i < 60; ++i) {
        if (r.imark[i] > 0) {
            EXPECT_EQ(r.imark[i], ++c);
        }
        if (r.imark[i] < 0) {
            EXPECT_EQ(r.imark[i], -(++f));
        }
    }
    EXPECT_EQ(c, r.ndc);
    // The coarse matrix is R A P with R = P^T.
    dense pt = amg_test::transpose(p);
    dense ref = amg_test::multiply(amg_test::multiply(pt, d), p);
    auto e = amg_test::entries(r.ndc, r.adc.data(), r.aluc.data(), r.lndc.data(), r.lntc.data());
    for (auto [ij, v] : e)
        EXPECT_NEAR(v, ref[ij.first - 1][ij.second - 1], 1e-4) << ij.first << "," << ij.second;
    auto lines = log.lines();
    ASSERT_EQ(lines.size(), 2u);   // the empty group logs nothing
    // Thirty characters end just after "ndc=", so the coarse count, which depends on the random
    // matrix, is not compared.
    EXPECT_EQ(lines[0].substr(0, 30), "    iv=  1  ndf=      25  ndc=");
    EXPECT_EQ(lines[1].substr(0, 30), "    iv=  3  ndf=      35  ndc=");
}

TEST(AmgMultiVariable, TransferRoomIsChecked)
{
    std::mt19937 rng(9);
    dense d = amg_test::random_m_matrix(40, 0.1, 0.1, rng);
    amg_test::captured_log log;
    // One group of 40 unknowns with room for only 10 transfer entries forces the error.
    mlt_result r = coarsen(d, {1, 41}, 10);
    EXPECT_EQ(r.ierr, 11010);
    EXPECT_TRUE(log.has(" (AMGSETUPCORE_sDNS2) E11010;"));
}

TEST(AmgMultiVariable, Regrouping)
{
    dense d = {{4, -1, 0, -2}, {-1, 5, -3, 0}, {0, -3, 6, -1}, {-2, 0, -1, 7}};
    rows<double> m = amg_test::from_dense(d);
    std::vector<double> b = {1, 2, 3, 4}, x = {5, 6, 7, 8};
    std::vector<int> lpv = {2, 1, 2, 1}, lnew(4), ndv(2), ndvp(3), nsv(2), nsvp(3);
    int ierr = 0;
    reoder(m.ad.data(), m.alu.data(), b.data(), x.data(), m.lnt.data(), m.lnd.data(),
           lnew.data(), ndv.data(), ndvp.data(), nsv.data(), nsvp.data(), lpv.data(), 4, m.ns(),
           2, ierr);
    EXPECT_EQ(ierr, 0);
    // Unknowns 2 and 4 belong to variable 1 and become 1 and 2; unknowns 1 and 3 follow as 3 and
    // 4. Order within a variable is kept.
    EXPECT_EQ(lnew, (std::vector<int>{3, 1, 4, 2}));
    EXPECT_EQ(ndv, (std::vector<int>{2, 2}));
    EXPECT_EQ(ndvp, (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(b, (std::vector<double>{2, 4, 1, 3}));
    EXPECT_EQ(x, (std::vector<double>{6, 8, 5, 7}));
    // Inverse of lnew: new row 1 was old row 2, and so on.
    const int old_of[4] = {2, 4, 1, 3};
    auto e = amg_test::entries(4, m.ad.data(), m.alu.data(), m.lnd.data(), m.lnt.data());
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j) {
            double v = d[old_of[i - 1] - 1][old_of[j - 1] - 1];
            auto key = std::make_pair(i, j);
            // An entry that is not stored counts as zero, so zeros of the dense matrix are
            // compared too.
            double got = e.count(key) ? e[key] : 0.0;
            EXPECT_EQ(got, v) << i << "," << j;
        }
    EXPECT_EQ(nsvp[0], 1);
    EXPECT_EQ(nsvp[2], m.ns() + 1);
    EXPECT_EQ(nsv[0], m.lnd[0] + m.lnd[1]);

    // A variable number outside 1..NV moves nothing.
    std::vector<int> bad = {1, 3, 1, 1};
    amg_test::captured_log log;
    reoder(m.ad.data(), m.alu.data(), b.data(), x.data(), m.lnt.data(), m.lnd.data(),
           lnew.data(), ndv.data(), ndvp.data(), nsv.data(), nsvp.data(), bad.data(), 4, m.ns(),
           2, ierr);
    EXPECT_EQ(ierr, 11050);
    // B still has the order left by the first call, so a second permutation would show here.
    EXPECT_EQ(b, (std::vector<double>{2, 4, 1, 3}));
}

TEST(AmgMultiVariable, RunningNumbersAndExchange)
{
    std::vector<double> v = {3, 0, -1, 5, 7, -2, 4};
    std::vector<int> idx(7);
    sarchtanif(v.data(), idx.data(), 7, 0);
    // Entries that are zero or positive are counted up; a negative one gets 0 and restarts the
    // count, so 5 gets 1 again.
    EXPECT_EQ(idx, (std::vector<int>{1, 2, 0, 1, 2, 0, 1}));
    std::vector<int> a = {1, 2, 3, 2};
    chngvl(a.data(), 2, 3, 3, 4);
    // Values are exchanged, not positions. Replacing 2 by 3 and then 3 by 2 in separate passes
    // would give {1, 2, 2, 2}.
    EXPECT_EQ(a, (std::vector<int>{1, 3, 2, 3}));
    std::vector<int> same = {1, 2, 3, 2};
    chngvl(same.data(), 2, 2, 3, 4);
    EXPECT_EQ(same, (std::vector<int>{1, 2, 3, 2}));
}
