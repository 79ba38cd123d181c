// The scaling pair, the plain SOR solver and the point selection.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "amg_sor.hpp"
#include "amg_work.hpp"
#include "smooth_fixture.hpp"

using namespace smooth_test;

namespace {

// A diagonal with a negative entry, for the sign rule of the symmetric
// scaling.
rows<double> signed_system()
{
    // The diagonal has exact roots 2, 3, 4 and 0.5 in magnitude, so the symmetric factors are 1/2,
    // 1/3, 1/4 and 2. Only row 2 has a negative diagonal and takes the sign -1.
    dense a{{4, 1, 0, 2}, {1, -9, 3, 0}, {0, 3, 16, 1}, {2, 0, 1, 0.25}};
    return amg_test::from_dense(a);
}

TEST(SorScaling, SetThenResetGivesTheSystemBack)
{
    for (int lop1 : {1, 2, 3}) {
        SCOPED_TRACE(lop1);
        rows<double> m = signed_system();
        // The solver arrays are scaled in place, so the originals are kept for the comparison
        // after the reset.
        const rows<double> m0 = m;
        std::vector<double> x{1, -2, 3, 0.5}, b{5, 6, -7, 8}, rdiag(4, 0.0);
        const std::vector<double> x0 = x, b0 = b;
        int ierr = 0;
        sorset_dns22(x.data(), rdiag.data(), m.ad.data(), m.alu.data(), b.data(), m.lnt.data(),
                     m.lnd.data(), 4, m.ns(), lop1, ierr);
        ASSERT_EQ(ierr, 0);
        if (lop1 == 1) {
            // Switch 1 only stores the reciprocal diagonal, sign included; the matrix, b and x are
            // left as they were.
            EXPECT_EQ(rdiag, (std::vector<double>{0.25, -1.0 / 9, 1.0 / 16, 4}));
            EXPECT_EQ(m.alu, m0.alu);
            EXPECT_EQ(b, b0);
            EXPECT_EQ(x, x0);
        }
        if (lop1 == 3) {
            // Unit diagonal: sgn(i) s(i) a(i,i) s(i) = 1; entry (2,1) = -(1/3)(1)(1/2).
            EXPECT_DOUBLE_EQ(rdiag[1], 1.0 / 3);
            EXPECT_DOUBLE_EQ(m.alu[2], -1.0 / 6);
            // The right side takes the row factor and the sign: 6 * (1/3) * (-1) = -2.
            EXPECT_DOUBLE_EQ(b[1], -2.0);
            // The unknown is divided by its factor and takes no sign: -2 / (1/3) = -6. This keeps
            // the scaled system equivalent to the first one.
            EXPECT_DOUBLE_EQ(x[1], -6.0);
        }
        // The reset depends on the rdiag filled by the set call and on the same switch; with other
        // values it would not undo the scaling.
        sorreset_dns22(x.data(), rdiag.data(), m.ad.data(), m.alu.data(), b.data(),
                       m.lnt.data(), m.lnd.data(), 4, m.ns(), lop1, ierr);
        EXPECT_EQ(ierr, 0);
        // Factors such as 1/3 are rounded, so scaling and unscaling returns the entries only to
        // within a few units in the last place.
        for (int i = 0; i < m.ns(); ++i)
            EXPECT_NEAR(m.alu[i], m0.alu[i], 1e-14);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(b[i], b0[i], 1e-14);
            EXPECT_NEAR(x[i], x0[i], 1e-14);
        }
    }
}

TEST(SorScaling, FailuresScaleNothing)
{
    {
        amg_test::captured_log log;
        rows<double> m = signed_system();
        // The tiny diagonal sits in row 3, behind two usable rows, so unchanged entries show that
        // the diagonal is checked before any row is scaled.
        m.ad[2] = -1e-33;
        const rows<double> m0 = m;
        std::vector<double> x(4, 1.0), b(4, 1.0), rdiag(4, 0.0);
        int ierr = 0;
        sorset_dns22(x.data(), rdiag.data(), m.ad.data(), m.alu.data(), b.data(), m.lnt.data(),
                     m.lnd.data(), 4, m.ns(), 3, ierr);
        EXPECT_EQ(ierr, 10000);
        EXPECT_EQ(m.alu, m0.alu);
        // The code is right-aligned in a field of 12 characters, which is why the number of blanks
        // differs between 10000 and 1020.
        EXPECT_TRUE(log.has(" sub sorset_dns22; lrtrn=       10000"));
    }
    for (bool set : {true, false}) {
        amg_test::captured_log log;
        rows<double> m = signed_system();
        const rows<double> m0 = m;
        std::vector<double> x(4, 1.0), b(4, 1.0), rdiag(4, 0.0);
        int ierr = 0;
        // Armed just before the call, so the request that fails belongs to the scaling routine and
        // not to the set-up.
        amg_fail_take(1);
        (set ? sorset_dns22 : sorreset_dns22)(x.data(), rdiag.data(), m.ad.data(), m.alu.data(),
                                              b.data(), m.lnt.data(), m.lnd.data(), 4, m.ns(),
                                              3, ierr);
        amg_fail_take(0);
        EXPECT_EQ(ierr, 20200);
        EXPECT_EQ(m.alu, m0.alu);
        EXPECT_EQ(b, std::vector<double>(4, 1.0));
        EXPECT_TRUE(log.has(set ? " (sorset_dns22) E20200;" : " (sorreset_dns22) E20200;"));
    }
}

struct sor_case {
    int lop1;
    double omega;
};

// The -1 defaults are values a finished solve does not return, so an output left unwritten shows
// up in the checks.
struct sor_run {
    std::vector<double> x, b, alu;
    double abrs = -1.0;
    int nstp = -1, ierr = -1;
};

sor_run run_sor(const rows<double>& m0, const std::vector<double>& b, double eps,
                const std::vector<double>& param)
{
    // The solver scales the matrix and right side in place. Working on copies lets one system
    // serve many runs, and returning alu and b lets the caller check that they were restored.
    rows<double> m = m0;
    sor_run r;
    r.b = b;
    r.x.assign(m.n, 0.0);
    sor_dns22(r.x.data(), r.abrs, m.ad.data(), m.alu.data(), r.b.data(), eps, param.data(),
              m.lnt.data(), m.lnd.data(), m.n, m.ns(), r.nstp, r.ierr);
    r.alu = m.alu;
    return r;
}

std::vector<double> sor_param(int lop1, int limit, double omega, int start = 1)
{
    // Indices count from 0. An array of zeros makes the solver use its defaults, whereas a limit
    // of 0 next to the other entries set here means no sweeps at all.
    std::vector<double> p(40, 0.0);
    p[0] = 1;
    p[2] = limit;
    p[3] = lop1;
    p[4] = start;
    p[19] = omega;
    p[20] = 10;
    return p;
}

TEST(Sor, ConvergesOnSpdSystemsAndRestoresThem)
{
    std::mt19937 rng(3);
    const dense a = amg_test::random_m_matrix(80, 0.05, 0.5, rng);
    const rows<double> m = amg_test::from_dense(a);
    const std::vector<double> b = random_vector(80, 6);
    // Switch 0 sweeps the unscaled system as 1 does.
    const sor_case cases[] = {{0, 1.0}, {1, 0.5}, {1, 1.5}, {2, 1.0}, {3, 1.5}, {3, 1.0}};
    for (const sor_case& c : cases) {
        SCOPED_TRACE(testing::Message() << "lop1=" << c.lop1 << " omega=" << c.omega);
        sor_run r = run_sor(m, b, 1e-9, sor_param(c.lop1, 2000, c.omega));
        EXPECT_EQ(r.ierr, 0);
        EXPECT_GT(r.nstp, 2);
        EXPECT_LE(r.abrs, 1e-9);
        // The residual is recomputed from the dense matrix and the unscaled b, and is allowed ten
        // times the limit given to the solver.
        EXPECT_LE(true_residual(a, r.x, b), 1e-8);
        // ASSERT stops at the first wrong entry instead of reporting each of them.
        for (int i = 0; i < m.ns(); ++i)
            ASSERT_NEAR(r.alu[i], m.alu[i], 1e-14);
        for (int i = 0; i < m.n; ++i)
            ASSERT_NEAR(r.b[i], b[i], 1e-13);
    }
    // The defaults: symmetric scaling, 1.5, up to ND sweeps.
    sor_run d = run_sor(m, b, 1e-9, std::vector<double>(40, 0.0));
    // Code 0 means that the 80 sweeps allowed by default for this order were enough.
    EXPECT_EQ(d.ierr, 0);
    EXPECT_LE(true_residual(a, d.x, b), 1e-8);
}

TEST(Sor, Warnings)
{
    std::mt19937 rng(8);
    const dense a = amg_test::random_m_matrix(30, 0.1, 0.5, rng);
    const rows<double> m = amg_test::from_dense(a);
    const std::vector<double> b = random_vector(30, 1);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // 0 and 2 are the ends of the open interval in which SOR can converge. NaN compares false with
    // everything, so a plain range test of the form "too small or too large" would let it through.
    for (double omega : {0.0, 2.0, nan}) {
        // Repaired to 1.5; the solve still converges.
        amg_test::captured_log log;
        sor_run r = run_sor(m, b, 1e-9, sor_param(3, 500, omega));
        EXPECT_EQ(r.ierr, 1020);
        EXPECT_LE(true_residual(a, r.x, b), 1e-8);
        EXPECT_TRUE(log.has(" sub sor_dns22; lrtrn=        1020"));
    }
    // With a limit of 0 no sweep runs and the code is the same 1000 as for a limit that is reached
    // too early, as in the run of 3 sweeps below.
    sor_run none = run_sor(m, b, 1e-9, sor_param(3, 0, 1.0));
    EXPECT_EQ(none.ierr, 1000);
    EXPECT_EQ(none.nstp, 0);
    sor_run few = run_sor(m, b, 1e-9, sor_param(1, 3, 1.0));
    EXPECT_EQ(few.ierr, 1000);
    EXPECT_EQ(few.nstp, 3);
    // A zero right side: beta taken as 1, converged after one sweep.
    sor_run zero = run_sor(m, std::vector<double>(30, 0.0), 1e-9, sor_param(3, 50, 1.0));
    EXPECT_EQ(zero.ierr, 1010);
    EXPECT_EQ(zero.nstp, 1);
    EXPECT_EQ(zero.abrs, 0.0);
}

std::vector<int> selection(const std::vector<double>& den, const std::vector<double>& num,
                           const std::vector<int>& flg, int istep, int& nsel)
{
    const int n = static_cast<int>(den.size());
    // The list can need n stride points, ten ranked ones and a closing 0, that is n + 11 entries.
    // The -1 filling tells unwritten entries from the closing 0.
    std::vector<int> lsel(n + 12, -1);
    int ierr = 0;
    slcrcp_dns22(nsel, lsel.data(), den.data(), num.data(), flg.data(), n, istep, ierr);
    EXPECT_EQ(ierr, 0);
    // Cuts the list at its closing 0. If none was written, the length stays n + 12 and the
    // callers' comparisons fail.
    lsel.resize(std::find(lsel.begin(), lsel.end(), 0) - lsel.begin());
    return lsel;
}

TEST(PointSelection, StrideAndLargestRatios)
{
    std::vector<double> den(100, 1.0), num(100);
    std::vector<int> flg(100, 1);
    for (int i = 0; i < 100; ++i)
        num[i] = -(i + 1.0);  // |ratio| grows with the point
    int nsel = 0;
    std::vector<int> expect;
    // Step 10 takes 1, 11, ..., 91. Of the ten largest ratios still free, nine are 92 to 100; 91
    // is already taken, so the tenth is 90.
    for (int i = 1; i <= 91; i += 10)
        expect.push_back(i);
    expect.push_back(90);
    for (int i = 92; i <= 100; ++i)
        expect.push_back(i);
    // The routine returns the points in increasing order, while 90 was appended after 91.
    std::sort(expect.begin(), expect.end());
    EXPECT_EQ(selection(den, num, flg, 10, nsel), expect);
    EXPECT_EQ(nsel, 20);
    // A point with IFLG 0 is not ranked.
    flg[99] = 0;
    // Without point 100 the ranking reaches one further down, to 89.
    std::vector<int> got = selection(den, num, flg, 10, nsel);
    EXPECT_EQ(std::count(got.begin(), got.end(), 100), 0);
    EXPECT_EQ(std::count(got.begin(), got.end(), 89), 1);
    // Stride 1 takes every point.
    EXPECT_EQ(selection(den, num, flg, 1, nsel).size(), 100u);
    // The count is of points really taken: the stride leaves none for the ranked part.
    EXPECT_EQ(nsel, 100);
}

TEST(PointSelection, ZeroDenominatorsNeitherTrapNorMakeNaNKeys)
{
    std::vector<double> den(30), num(30);
    std::vector<int> flg(30, 1);
    for (int i = 0; i < 30; ++i) {
        den[i] = 100.0;
        num[i] = i + 1.0;
    }
    // These are points 2 to 5, as point numbers are one above the index. A NaN key from 0/0 would
    // break the ordering that the ranking needs.
    for (int i = 1; i <= 4; ++i)
        den[i] = num[i] = 0.0;  // 0/0 ranks lowest
    den[6] = 0.0;               // 7/0 ranks highest
    num[9] = 1e300;
    den[9] = 1e-300;            // beyond the range: highest too
    int nsel = 0;
    std::vector<int> got;
    {
        // The three special ratios would raise invalid, division by zero and overflow, which are
        // exactly the exceptions armed here.
        armed_trap trap;
        got = selection(den, num, flg, 10, nsel);
    }
    // The stride gives 1, 11 and 21. The ten ranked points are 7 and 10, then 23 to 30, whose
    // ratios 0.23 to 0.30 are the largest left.
    const std::vector<int> expect{1, 7, 10, 11, 21, 23, 24, 25, 26, 27, 28, 29, 30};
    EXPECT_EQ(got, expect);
}

TEST(PointSelection, FewerPointsThanTheTargetCountsWhatItTook)
{
    std::vector<double> den(12, 1.0), num(12, 1.0);
    std::vector<int> flg(12, 1);
    int nsel = 0;
    // The target is 3 stride points (1, 6, 11) plus 10, that is 13, but only 12 points exist and
    // the count is corrected to 12.
    EXPECT_EQ(selection(den, num, flg, 5, nsel).size(), 12u);
    EXPECT_EQ(nsel, 12);
    // No work: the target is set, the list not.
    amg_test::captured_log log;
    std::vector<int> lsel(30, -1);
    int ierr = 0;
    amg_fail_take(2);
    slcrcp_dns22(nsel, lsel.data(), den.data(), num.data(), flg.data(), 12, 5, ierr);
    amg_fail_take(0);
    EXPECT_EQ(ierr, 20200);
    // 3 + 10: the target stands uncorrected because the selection was not reached, and the list
    // still holds its -1 filling.
    EXPECT_EQ(nsel, 13);
    EXPECT_EQ(lsel[0], -1);
    EXPECT_TRUE(log.has(" (slcrcp_dns22) E20200;"));
}

} // namespace
