// The residual-cutting SOR solvers: solves with the direct solver itself,
// the step limit and the stall against a test double with an inexact
// factor, and every way the factorisation can fail.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "amg_sor.hpp"
#include "amg_work.hpp"
#include "smooth_fixture.hpp"

using namespace smooth_test;

namespace {

const double nan_v = std::numeric_limits<double>::quiet_NaN();

struct run {
    std::vector<double> x, b;
    double abrs = -1.0;
    int nstp = -1, ierr = 9000;
};

// rcsor_dns22 on a with right side b; X starts as garbage.
run solve(const rows<double>& m, const std::vector<double>& b, double eps, int ierr = 9000)
{
    run r;
    r.b = b;
    r.x.assign(m.n, 5.0);
    r.ierr = ierr;
    std::vector<double> param(40, 0.0);
    rcsor_dns22(r.x.data(), r.abrs, m.ad.data(), m.alu.data(), r.b.data(), eps, param.data(),
                m.lnt.data(), m.lnd.data(), m.n, m.ns(), r.nstp, r.ierr);
    return r;
}

bool starts(const std::vector<std::string>& lines, const std::string& head)
{
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.rfind(head, 0) == 0; });
}

TEST(Rcsor, SolvesWithTheDirectSolver)
{
    std::mt19937 rng(4);
    dense lap = amg_test::laplacian(8, 8, false);
    for (int i = 0; i < 64; ++i)
        lap[i][i] += 0.01;
    const dense systems[] = {amg_test::random_spd(30, 0.2, rng), lap,
                             amg_test::random_m_matrix(150, 0.03, 0.1, rng)};
    for (const dense& a : systems) {
        amg_test::captured_log log;
        const rows<double> m = amg_test::from_dense(a);
        const std::vector<double> b = random_vector(m.n, 2);
        run r = solve(m, b, 1e-10);
        EXPECT_EQ(r.ierr, 9000);  // kept when nothing was raised
        EXPECT_GE(r.nstp, 1);
        EXPECT_LE(r.abrs, 1e-10);
        EXPECT_LE(true_residual(a, r.x, b), 1e-10);
        // B comes back as the residual of X.
        for (int i = 0; i < m.n; ++i) {
            double s = b[i];
            for (int j = 0; j < m.n; ++j)
                s -= a[i][j] * r.x[j];
            EXPECT_NEAR(r.b[i], s, 1e-12);
        }
        const auto lines = log.lines();
        EXPECT_TRUE(starts(lines, " Fill inns "));
        EXPECT_TRUE(starts(lines, " (rcsor_dns22)       ; stot="));
    }
}

TEST(Rcsor, RefusedMatrixIsAnErrorAndLeavesNothingHeld)
{
    amg_test::captured_log log;
    // Row 3 is an empty equation: the direct solver refuses the matrix.
    dense a = amg_test::laplacian(4, 1, false);
    for (int i = 0; i < 4; ++i)
        a[i][i] += 1.0;
    a[2] = std::vector<double>(4, 0.0);
    a[1][2] = a[3][2] = 0.0;
    run r = solve(amg_test::from_dense(a), {1, 2, 3, 4}, 1e-10);
    EXPECT_GE(r.ierr, 10000);
    EXPECT_EQ(r.nstp, 0);
    EXPECT_DOUBLE_EQ(r.abrs, 1.0);  // the start residual, X = 0
    EXPECT_EQ(r.x, std::vector<double>(4, 0.0));
    EXPECT_EQ(r.b, (std::vector<double>{1, 2, 3, 4}));
    EXPECT_TRUE(log.has(" (rcsor_dns22) W10040;"));
    // Nothing is left held: the next call sets up afresh and solves.
    dense ok = amg_test::laplacian(4, 4, false);
    for (int i = 0; i < 16; ++i)
        ok[i][i] += 0.5;
    run next = solve(amg_test::from_dense(ok), random_vector(16, 1), 1e-10, 0);
    EXPECT_EQ(next.ierr, 0);
    EXPECT_LE(next.abrs, 1e-10);
}

struct status_case {
    int setup_status;
    int ierr;
    bool solves;
};

TEST(Rcsor, StatusOfTheFactorisation)
{
    const status_case cases[] = {
        {10, 10040, false},    // refused
        {60, 10040, false},
        {20200, 20200, false}, // storage failed: the factor is incomplete
        {200, 9000, true},     // small elements: a warning, the solve goes on
    };
    std::mt19937 rng(7);
    const dense a = amg_test::random_spd(40, 0.2, rng);
    const rows<double> m = amg_test::from_dense(a);
    for (const status_case& c : cases) {
        SCOPED_TRACE(c.setup_status);
        use_double d(a);
        d->setup_status = c.setup_status;
        run r = solve(m, random_vector(40, 3), 1e-10);
        EXPECT_EQ(r.ierr, c.ierr);
        EXPECT_EQ(d->jobs[3], 1);  // released on every road
        if (c.solves) {
            EXPECT_LE(r.abrs, 1e-10);
        } else {
            EXPECT_EQ(d->jobs[2], 0);
            EXPECT_EQ(r.nstp, 0);
            EXPECT_DOUBLE_EQ(r.abrs, 1.0);
            EXPECT_EQ(r.x, std::vector<double>(40, 0.0));
        }
    }
}

TEST(Rcsor, InexactFactorRunsToTheStepLimit)
{
    for (int n : {25, 50, 120, 200}) {
        SCOPED_TRACE(n);
        amg_test::captured_log log;
        std::mt19937 rng(static_cast<unsigned>(n));
        const dense a = amg_test::random_spd(n, 0.1, rng);
        use_double d(a, 0.9);
        const std::vector<double> b = random_vector(n, 5);
        run r = solve(amg_test::from_dense(a), b, 1e-15);
        const int limit = static_cast<int>(std::sqrt(static_cast<double>(n)));
        EXPECT_EQ(r.ierr, 1000);
        EXPECT_EQ(r.nstp, limit);
        EXPECT_EQ(d->jobs[2], limit);
        EXPECT_TRUE(log.has(" (rcsor_dns22) W01000;"));
        EXPECT_GT(r.abrs, 1e-15);
        EXPECT_NEAR(true_residual(a, r.x, b), r.abrs, 1e-12);
    }
}

TEST(Rcsor, StalledStepEndsTheIteration)
{
    amg_test::captured_log log;
    std::mt19937 rng(12);
    const dense a = amg_test::random_spd(36, 0.2, rng);
    use_double d(a);
    // Every correction is e1 and B is orthogonal to A e1: no step gains.
    d->fixed.assign(36, 0.0);
    d->fixed[0] = 1.0;
    std::vector<double> b = random_vector(36, 8);
    double bw = 0.0, ww = 0.0;
    for (int i = 0; i < 36; ++i) {
        bw += b[i] * a[i][0];
        ww += a[i][0] * a[i][0];
    }
    for (int i = 0; i < 36; ++i)
        b[i] -= bw / ww * a[i][0];
    run r = solve(amg_test::from_dense(a), b, 1e-8);
    EXPECT_EQ(r.ierr, 1001);
    EXPECT_EQ(r.nstp, 1);
    EXPECT_TRUE(log.has(" (rcsor_dns22) W01001; abrs=  1.00E+00/ eps=  1.00E-08"));
}

TEST(Rcsor, InputsThatEndBeforeAStep)
{
    std::mt19937 rng(2);
    const dense a = amg_test::random_spd(16, 0.3, rng);
    {
        // A zero right side: stot taken as 1, nothing to do.
        amg_test::captured_log log;
        use_double d(a);
        run r = solve(amg_test::from_dense(a), std::vector<double>(16, 0.0), 1e-8);
        EXPECT_EQ(r.ierr, 1010);
        EXPECT_EQ(r.nstp, 0);
        EXPECT_EQ(r.abrs, 0.0);
        EXPECT_EQ(r.x, std::vector<double>(16, 0.0));
        EXPECT_TRUE(log.has(" (rcsor_dns22) W01010;"));
    }
    for (bool zero_rhs : {false, true}) {
        // A diagonal below 1e-32: no step runs. A zero right side after it
        // (1010) leaves the error standing.
        SCOPED_TRACE(zero_rhs);
        rows<double> m = amg_test::from_dense(a);
        m.ad[5] = 1e-40;
        use_double d(a);
        run r = solve(m, zero_rhs ? std::vector<double>(16, 0.0) : random_vector(16, 1), 1e-8);
        EXPECT_EQ(r.ierr, 10000);
        EXPECT_EQ(r.nstp, 0);
        EXPECT_EQ(d->jobs[2], 0);
        EXPECT_EQ(d->jobs[3], 1);
        EXPECT_EQ(r.x, std::vector<double>(16, 0.0));
    }
    for (bool in_ad : {true, false}) {
        // NaN values: nothing touched, the direct solver not called.
        amg_test::captured_log log;
        rows<double> m = amg_test::from_dense(a);
        (in_ad ? m.ad[3] : m.alu[2]) = nan_v;
        use_double d(a);
        run r = solve(m, random_vector(16, 1), 1e-8);
        EXPECT_EQ(r.ierr, in_ad ? 10020 : 10030);
        EXPECT_EQ(r.x, std::vector<double>(16, 5.0));
        EXPECT_EQ(r.nstp, -1);
        EXPECT_EQ(d->jobs[1] + d->jobs[2] + d->jobs[3], 0);
        EXPECT_TRUE(log.has(in_ad ? " (rcsor_dns22) W10020;" : " (rcsor_dns22) W10030;"));
    }
}

// The single-precision form on float copies of a system.
struct single_run {
    std::vector<float> x, b;
    float abrs = -1.0f, eps = 1e-6f;
    int nstp = -1, ierr = 9000;
};

single_run solve_single(const dense& a, const std::vector<double>& b, float eps = 1e-6f)
{
    const rows<float> m = amg_test::from_dense<float>(a);
    single_run r;
    r.eps = eps;
    r.b.assign(b.begin(), b.end());
    r.x.assign(m.n, 0.0f);
    rcsor_sns22(r.x.data(), r.abrs, m.ad.data(), m.alu.data(), r.b.data(), r.eps, nullptr,
                m.lnt.data(), m.lnd.data(), m.n, m.ns(), r.nstp, r.ierr);
    return r;
}

TEST(Rcsor, SinglePrecisionForm)
{
    std::mt19937 rng(21);
    const dense a = amg_test::random_m_matrix(60, 0.05, 0.2, rng);
    const std::vector<double> b = random_vector(60, 4);
    {
        amg_test::captured_log log;
        single_run r = solve_single(a, b);
        EXPECT_EQ(r.ierr, 0);  // cleared on entry
        EXPECT_LE(r.abrs, 1e-6f);
        std::vector<double> x(r.x.begin(), r.x.end());
        EXPECT_LE(true_residual(a, x, b), 1e-5);
        EXPECT_EQ(r.b, std::vector<float>(b.begin(), b.end()));  // the caller's B is kept
        EXPECT_FALSE(starts(log.lines(), " Fill inns"));
    }
    {
        // A refusal shows as the direct solver's status; nothing to release.
        use_double d(a);
        d->setup_status = 50;
        single_run r = solve_single(a, b);
        EXPECT_EQ(r.ierr, 50);
        EXPECT_EQ(r.abrs, -1.0f);
        EXPECT_EQ(d->jobs[3], 0);
    }
    {
        amg_test::captured_log log;
        std::vector<double> bad = b;
        bad[7] = nan_v;
        single_run r = solve_single(a, bad);
        EXPECT_EQ(r.ierr, 10010);
        EXPECT_TRUE(log.has(" (rcsor_sns22) E10010;"));
    }
}

TEST(Rcsor, EveryMissingWorkArrayIsAnErrorNeverAStall)
{
    // An inexact factor: every step runs, up to the limit of 7.
    std::mt19937 rng(30);
    const dense a = amg_test::random_spd(50, 0.1, rng);
    const rows<double> m = amg_test::from_dense(a);
    const std::vector<double> b = random_vector(50, 6);
    for (bool single : {false, true}) {
        SCOPED_TRACE(single ? "rcsor_sns22" : "rcsor_dns22");
        use_double d(a, 0.9);
        auto ierr_of_run = [&] {
            return single ? solve_single(a, b, 1e-30f).ierr : solve(m, b, 1e-15).ierr;
        };
        amg_fail_take(0);
        ASSERT_EQ(ierr_of_run(), 1000);
        // The work arrays of the call, then one work vector per step.
        const int takes = amg_takes_seen();
        ASSERT_GE(takes, 7 + 7);
        for (int k = 1; k <= takes; ++k) {
            SCOPED_TRACE(k);
            amg_test::captured_log log;
            amg_fail_take(k);
            const int ierr = ierr_of_run();
            amg_fail_take(0);
            EXPECT_EQ(ierr, 20200);
            for (const std::string& l : log.lines()) {
                EXPECT_EQ(l.find("W01001;"), std::string::npos) << l;
                EXPECT_EQ(l.find("W01000;"), std::string::npos) << l;
            }
        }
        // The step's own request: its line, and the iteration ends there.
        amg_test::captured_log log;
        const int before = d->jobs[2];
        amg_fail_take(takes - 4);
        EXPECT_EQ(ierr_of_run(), 20200);
        amg_fail_take(0);
        EXPECT_TRUE(log.has(" (nxtval_dns22) E20200;"));
        EXPECT_EQ(d->jobs[2] - before, 3);
    }
}

} // namespace
