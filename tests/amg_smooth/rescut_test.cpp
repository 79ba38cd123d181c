// Residual-cutting steps against a dense Cholesky factor made inexact on
// purpose: the residual never grows, the stored products stay orthogonal
// however the ring wraps, the three forms of a step agree bit for bit, and
// the least-squares form keeps its invariant.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "amg_rescut.hpp"
#include "amg_work.hpp"
#include "kit_rcut.hpp"
#include "smooth_fixture.hpp"

using namespace smooth_test;

namespace {

// Runs a residual-cutting iteration on small systems and checks its convergence, the agreement of
// its entry points and its failure codes. Except for the 2 by 2 solve check, the tests build an
// iteration object and call step, which solves with the inexact factor for a correction z, puts z
// and Az into the current ring slot and hands x, the residual and the ring to the routines under
// test. Those update x, rsd and abrs in place, so a step depends on the state the previous one
// left. The ring has 11 slots, and the step count k decides both the slot written and how many are
// in use.
constexpr int nrc = 11;

// split and least_squares take two calls, coefficients and then update; rescut and nxtval2 do both
// in one call.
enum class form { split, rescut, nxtval2, least_squares };

// One system and the ring of a residual-cutting iteration on it.
struct iteration {
    dense a;
    rows<double> m;
    cholesky factor;
    std::vector<double> x, rsd, b, dir, adir, coef, dnrm, z, az;
    std::vector<int> lsel;
    double stot = 0.0, abrs = 1.0;
    int nd = 0, ierr = 0, k = 0;

    iteration(int n, double delta, unsigned seed, bool grid = false)
    {
        // The same arguments reproduce the same system, factor and right side, which the
        // comparison of the forms relies on.
        std::mt19937 rng(seed);
        if (grid) {
            // A Laplacian of the nearest square grid: poorly conditioned.
            const int side = static_cast<int>(std::sqrt(static_cast<double>(n)));
            a = amg_test::laplacian(side, n / side, false);
            // side * (n / side) can be smaller than the n asked for, so the sizes below follow the
            // matrix actually built.
            n = static_cast<int>(a.size());
            // The shift raises each eigenvalue by 0.05, so even a singular Laplacian becomes
            // definite and the Cholesky pivots stay positive.
            for (int i = 0; i < n; ++i)
                a[i][i] += 0.05;
        } else {
            a = amg_test::random_spd(n, 0.15, rng);
        }
        m = amg_test::from_dense(a);
        factor = cholesky(a, delta, seed + 1);
        nd = n;
        b = random_vector(n, seed + 2);
        rsd = b;
        x.assign(n, 0.0);
        dir.assign(static_cast<std::size_t>(n) * nrc, 0.0);
        adir = dir;
        coef.assign(nrc, 0.0);
        dnrm.assign(nrc * (nrc + 1), 0.0);
        z.assign(n, 0.0);
        az.assign(n, 0.0);
        // The least-squares form gets the full list of points, 1 to n, counted from 1.
        for (int i = 1; i <= n; ++i)
            lsel.push_back(i);
        for (double v : b)
            stot += v * v;
        // With x = 0 the residual is b itself, so stot = \|b\| goes with the starting abrs of 1.
        stot = std::sqrt(stot);
    }
    int nuse() const { return std::min(k, nrc); }
    // Slots count from 1 and wrap: step 11 writes slot 11, step 12 writes slot 1 again while nuse
    // stays at 11. It needs k >= 1.
    int slot() const { return (k - 1) % nrc + 1; }
    double* column(std::vector<double>& t, int s) { return t.data() + static_cast<std::size_t>(nd) * (s - 1); }

    void step(form f)
    {
        // k must advance first, because slot() and nuse() describe the step being taken.
        ++k;
        const int j = slot(), u = nuse(), ns = m.ns();
        factor.solve(rsd.data(), z.data());
        // The new pair enters the ring as it is, replacing the oldest one once the ring is full.
        // The orthogonality that worst_cos measures is made afterwards by the routines called
        // below.
        std::copy(z.begin(), z.end(), column(dir, j));
        for (int i = 0; i < nd; ++i) {
            double s = 0.0;
            // The product uses the dense matrix, so Az does not depend on the row storage m that
            // the routines receive.
            for (int c = 0; c < nd; ++c)
                s += a[i][c] * z[c];
            column(adir, j)[i] = s;
        }
        const double* ad = m.ad.data();
        const double* alu = m.alu.data();
        switch (f) {
        case form::split:
            // The coefficients have to come before the update, which reads coef.
            rccoef_dns(coef.data(), dnrm.data(), rsd.data(), adir.data(), nd, nd, nd, nrc, u, j,
                       1, ierr);
            nxtval_dns22(x.data(), dir.data(), adir.data(), ad, alu, coef.data(), rsd.data(),
                         stot, abrs, nd, nd, nd, ns, ns, nrc, u, j, 1, m.lnt.data(),
                         m.lnd.data(), ierr);
            break;
        case form::rescut:
            rescut_dns22(x.data(), dir.data(), adir.data(), ad, alu, coef.data(), dnrm.data(),
                         rsd.data(), stot, abrs, nd, nd, ns, nrc, u, j, 1, m.lnt.data(),
                         m.lnd.data(), ierr);
            break;
        case form::nxtval2:
            nxtval2_dns22(x.data(), dir.data(), adir.data(), ad, alu, coef.data(), dnrm.data(),
                          rsd.data(), stot, abrs, nd, nd, nd, ns, ns, nrc, u, j, 1,
                          m.lnt.data(), m.lnd.data(), ierr);
            break;
        case form::least_squares:
            rccoef_dns223(coef.data(), dnrm.data(), rsd.data(), adir.data(), nd, nd, nd, nrc, u,
                          j, lsel.data(), ierr);
            // The caller tests the code after each routine.
            if (ierr >= 10000)
                break;
            // Skipped when the coefficients failed, so x, rsd and abrs keep the values of the
            // previous step, though k and the ring slot have already moved on.
            nxtval_dns223(x.data(), dir.data(), adir.data(), ad, alu, coef.data(), rsd.data(),
                          stot, abrs, nd, nd, nd, ns, ns, nrc, u, j, lsel.data(), m.lnt.data(),
                          m.lnd.data(), ierr);
            break;
        }
    }

    // Largest |cos| between the products of the slots in use.
    double worst_cos()
    {
        double worst = 0.0;
        auto dot = [&](int s, int t) {
            double d = 0.0;
            for (int i = 0; i < nd; ++i)
                d += column(adir, s)[i] * column(adir, t)[i];
            return d;
        };
        // Pairs with s < t are enough, since the cosine is symmetric. Slots above nuse() still
        // hold zeros and would give 0/0.
        for (int s = 1; s <= nuse(); ++s)
            for (int t = s + 1; t <= nuse(); ++t)
                worst = std::max(worst, std::fabs(dot(s, t)) / std::sqrt(dot(s, s) * dot(t, t)));
        return worst;
    }
};

struct ring_case {
    int n;
    double delta;
    bool grid;
};

TEST(ResidualCutting, ResidualFallsAndStoredProductsStayOrthogonal)
{
    const ring_case cases[] = {{20, 0.3, false}, {120, 0.2, false}, {200, 0.6, false},
                               {64, 0.5, true}, {196, 0.3, true}};
    for (form f : {form::split, form::least_squares})
        for (const ring_case& c : cases) {
            SCOPED_TRACE(testing::Message() << "n=" << c.n << " delta=" << c.delta << " grid="
                                            << c.grid << " form=" << static_cast<int>(f));
            iteration it(c.n, c.delta, 40u + static_cast<unsigned>(c.n), c.grid);
            // Matches the starting abrs, so the first step too must not raise the residual.
            double before = 1.0;
            int wraps = 0;
            // The cap of 60 steps ends a stalled run; the check on abrs after the loop then fails.
            while (it.k < 60 && it.abrs > 1e-10) {
                it.step(f);
                ASSERT_EQ(it.ierr, 0);
                EXPECT_LE(it.abrs, before * (1.0 + 1e-12));
                EXPECT_LE(it.worst_cos(), 1e-10) << "step " << it.k;
                before = it.abrs;
                // Integer division: 0 up to step 10, 1 from step 11, when the ring is full, and 2
                // from step 22.
                wraps = it.k / nrc;
            }
            // The residual kept is the one of the solution.
            EXPECT_NEAR(true_residual(it.a, it.x, it.b), it.abrs, 1e-12);
            EXPECT_LE(it.abrs, 1e-10);
            // The grid systems need more steps than the ring holds.
            if (c.grid) {
                EXPECT_GE(wraps, 1);
            }
        }
}

TEST(ResidualCutting, TheThreeFormsOfAStepAgree)
{
    iteration s(50, 0.5, 3), r(50, 0.5, 3), n2(50, 0.5, 3);
    // Fourteen steps pass the ring size of 11, so slots 1 to 3 are written twice and the agreement
    // covers the wrapped ring.
    for (int k = 0; k < 14; ++k) {
        s.step(form::split);
        r.step(form::rescut);
        n2.step(form::nxtval2);
    }
    // These comparisons have no tolerance: a different order of floating-point operations in one
    // form would be enough to fail them.
    EXPECT_EQ(s.x, r.x);
    EXPECT_EQ(s.x, n2.x);
    EXPECT_EQ(s.adir, r.adir);
    EXPECT_EQ(s.dnrm, n2.dnrm);
    EXPECT_EQ(s.abrs, r.abrs);
}

TEST(ResidualCutting, FirstLeastSquaresStepScalesTheCorrection)
{
    iteration it(30, 0.4, 9);
    // Copied before the step, which overwrites rsd with the new residual.
    const std::vector<double> r0 = it.rsd;
    it.step(form::least_squares);
    // COEF(1) = (r . Az) / (Az . Az); the update moves X by COEF(1) z.
    double rz = 0.0, zz = 0.0;
    // Az is recomputed from z rather than read from the ring, so the expected coefficient does not
    // lean on stored data.
    for (int i = 0; i < it.nd; ++i) {
        double azi = 0.0;
        for (int c = 0; c < it.nd; ++c)
            azi += it.a[i][c] * it.z[c];
        rz += r0[i] * azi;
        zz += azi * azi;
    }
    EXPECT_NEAR(it.coef[0], rz / zz, 1e-12 * std::fabs(rz / zz));
    // x started at zero and the ring held no earlier direction, so the whole solution is one
    // multiple of z.
    for (int i = 0; i < it.nd; ++i)
        EXPECT_NEAR(it.x[i], it.coef[0] * it.z[i], 1e-14);
}

TEST(ResidualCutting, ArrowSolveOfBothPrecisions)
{
    // [4 1; 2 3] y = (10, 0): y = (3, -2); column 3 holds the right side,
    // its second entry is not read.
    double a[6] = {4, 2, 1, 3, 10, 99};
    // Storage is by columns: (4, 2), (1, 3), then the right side. If the 99 were read, y would be
    // (-6.9, 37.6) instead of (3, -2). The solution replaces the third column.
    slvflch_d(a, 2, 2, 3);
    EXPECT_DOUBLE_EQ(a[4], 3.0);
    EXPECT_DOUBLE_EQ(a[5], -2.0);
    float s[6] = {4, 2, 1, 3, 10, 99};
    int lda = 2, n = 2, k = 3;
    slvflch_s(s, &lda, &n, &k);
    EXPECT_FLOAT_EQ(s[4], 3.0f);
    EXPECT_FLOAT_EQ(s[5], -2.0f);
    // Order 1: a(1,k) / a(1,1).
    double one[2] = {4, 10};
    slvflch_d(one, 1, 1, 2);
    EXPECT_DOUBLE_EQ(one[1], 2.5);
}

TEST(ResidualCutting, NaNResidualClearsTheSolution)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (form f : {form::split, form::least_squares}) {
        amg_test::captured_log log;
        iteration it(20, 0.3, 5);
        it.step(f);
        // One NaN is enough: the forward sweep carries it to the later entries and the backward
        // sweep to the earlier ones, so the whole correction becomes NaN.
        it.rsd[4] = nan;
        // The good first step gives x nonzero entries to clear and abrs a finite value to compare
        // with.
        const double before = it.abrs;
        it.step(f);
        EXPECT_EQ(it.ierr, 10100);
        EXPECT_TRUE(std::all_of(it.x.begin(), it.x.end(), [](double v) { return v == 0.0; }));
        // The two updates differ in abrs: the split form stores the NaN, the least-squares form
        // keeps the last good value and reports under the name rcsor_dns22.
        if (f == form::split) {
            EXPECT_TRUE(std::isnan(it.abrs));
            EXPECT_TRUE(log.has(" (nxtval_dns22) E10100;"));
        } else {
            EXPECT_EQ(it.abrs, before);
            EXPECT_TRUE(log.has(" (rcsor_dns22) E10100;"));
        }
    }
}

TEST(ResidualCutting, ZeroProductGivesTheNaNCodeWithoutATrap)
{
    // A zero correction: the products vanish, the step length is 0/0.
    for (form f : {form::split, form::least_squares}) {
        iteration it(20, 0.0, 6);
        it.step(f);
        std::fill(it.rsd.begin(), it.rsd.end(), 0.0);
        {
            // The trap covers just this step; an untested 0/0 in it would end the process with a
            // signal. It is disarmed before the checks run.
            armed_trap trap;
            it.step(f);
        }
        EXPECT_EQ(it.ierr, 10100);
    }
}

struct missing_case {
    form f;
    int fail_at;  // the work request that fails
    const char* line;
    bool dnrm_kept;  // the coefficients were not reached
};

TEST(ResidualCutting, MissingWorkVectorLeavesTheSolution)
{
    // dnrm_kept is false where the coefficients may already be written when the request fails: in
    // split and in the second least-squares request they come from an earlier call that succeeded.
    const missing_case cases[] = {
        {form::split, 1, " (nxtval_dns22) E20200;", false},
        {form::rescut, 1, " (rcsor_sns22) E20200;", true},
        {form::nxtval2, 1, " (rcsor_sns22) E20200;", false},
        {form::least_squares, 1, " (rccoef_dns223) E20200;", true},
        {form::least_squares, 2, " (rcsor_dns22) E20200;", false},
    };
    for (const missing_case& c : cases) {
        SCOPED_TRACE(c.line);
        amg_test::captured_log log;
        iteration it(20, 0.3, 8);
        it.step(c.f);
        // A full copy taken after one good step, so the comparisons below are against nonzero
        // data. The ring and k are not compared, because step changes them before it calls a
        // routine.
        const iteration before = it;
        amg_fail_take(c.fail_at);
        it.step(c.f);
        // Disarmed at once, so a leftover count cannot fail a request in the next case.
        amg_fail_take(0);
        EXPECT_EQ(it.ierr, 20200);
        EXPECT_EQ(it.x, before.x);
        EXPECT_EQ(it.rsd, before.rsd);
        EXPECT_EQ(it.abrs, before.abrs);
        if (c.dnrm_kept) {
            EXPECT_EQ(it.dnrm, before.dnrm);
            EXPECT_EQ(it.coef, before.coef);
        }
        EXPECT_TRUE(log.has(c.line));
    }
}

} // namespace
