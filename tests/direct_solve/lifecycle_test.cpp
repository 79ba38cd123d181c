// The job sequence of bagration__22: set-up, solve, release, their codes and
// what each leaves held, every failed allocation of a set-up, and the path
// choice.
#include <gtest/gtest.h>

#include "direct_alloc.hpp"
#include "direct_fixture.hpp"

using namespace direct_test;

namespace {

const char* const no_storage_line = " (bagration__22) E20200;";

struct lifecycle : ::testing::Test {
    ns22 m = to_ns22(grid_dense(8, 8, 0.5, 0.2), 64);  // 64 unknowns: the large path
    std::vector<double> b = std::vector<double>(64, 1.0);
    std::vector<double> x = std::vector<double>(64, 0.0);
    int info[3] = {-1, -1, -1};

    void SetUp() override { call(m, 3); }
    void TearDown() override { call(m, 3); }
    int call(const ns22& a, int job)
    {
        bagration__22(a.ad.data(), a.alu.data(), a.lnd.data(), a.lnt.data(), b.data(), x.data(),
                      a.nd, 1.0, 3, info, job);
        return info[0];
    }
    // A solve that must work: the residual after corrections.
    double solved(const ns22& a)
    {
        std::vector<double> xs(a.nd, 0.0), r;
        for (int k = 0; k < 4; ++k) {
            r = residual(a, xs, b);
            for (double& v : r)
                v = -v;
            std::vector<double> dx(a.nd, 0.0);
            bagration__22(a.ad.data(), a.alu.data(), a.lnd.data(), a.lnt.data(), r.data(),
                          dx.data(), a.nd, 1.0, 3, info, 2);
            EXPECT_EQ(info[0], 0);
            for (int i = 0; i < a.nd; ++i)
                xs[i] += dx[i];
        }
        return norm2(residual(a, xs, b)) / norm2(b);
    }
    // A refused solve: code 20200, its line, X as it was.
    void expect_refused_solve()
    {
        captured_log log;
        std::vector<double> before(x.size());
        for (std::size_t i = 0; i < x.size(); ++i)
            x[i] = before[i] = 0.25 * static_cast<double>(i);
        EXPECT_EQ(call(m, 2), 20200);
        EXPECT_EQ(x, before);
        EXPECT_NE(log.text().find(no_storage_line), std::string::npos);
    }
};

}  // namespace

TEST_F(lifecycle, EveryOtherJobMeansSetUp)
{
    for (int job : {0, 1, 7, -4}) {
        SCOPED_TRACE(job);
        EXPECT_EQ(call(m, job), 0);
        EXPECT_LE(solved(m), 1e-12);
        EXPECT_EQ(call(m, 3), 0);
    }
}

TEST_F(lifecycle, SetUpOnAHeldStateFailsUntilReleased)
{
    ASSERT_EQ(call(m, 1), 0);
    {
        captured_log log;
        EXPECT_EQ(call(m, 1), 20200);
        EXPECT_NE(log.text().find(no_storage_line), std::string::npos);
    }
    expect_refused_solve();
    EXPECT_EQ(call(m, 3), 0);
    ASSERT_EQ(call(m, 1), 0);
    EXPECT_LE(solved(m), 1e-12);
}

TEST_F(lifecycle, SolveWithoutACompleteFactorisationIsRefused)
{
    // Never set up.
    expect_refused_solve();
    // Released.
    ASSERT_EQ(call(m, 1), 0);
    ASSERT_EQ(call(m, 3), 0);
    expect_refused_solve();
    // After a set-up that ran out of storage.
    dir_fail_alloc_after(5);
    ASSERT_EQ(call(m, 1), 20200);
    expect_refused_solve();
}

TEST_F(lifecycle, RefusedMatrixLeavesNothingHeld)
{
    ns22 bad = m;
    const int row = 10;  // zero equation
    bad.ad[row - 1] = 0.0;
    int k = 0;
    for (int i = 0; i < row - 1; ++i)
        k += bad.lnd[i];
    for (int t = 0; t < bad.lnd[row - 1]; ++t)
        bad.alu[k + t] = 0.0;
    {
        captured_log log;
        EXPECT_EQ(call(bad, 1), 10);
        EXPECT_NE(log.text().find("zero equation"), std::string::npos);
    }
    expect_refused_solve();
    // No release in between: nothing was kept.
    ASSERT_EQ(call(m, 1), 0);
    EXPECT_LE(solved(m), 1e-12);
}

TEST_F(lifecycle, EveryFailedAllocationOfASetUpReturns20200)
{
    // The rank-deficient system defers a pivot, so its equations are
    // chosen too; the grid takes the large path.
    const ns22 deficient = to_ns22({8, 1, 0, 1, 1, 2, 1, 9, 1, 0, 2, 1, 0, 1, 7, 1, 1, 1,
                                    1, 0, 1, 8, 2, 2, 0, 0, 0, 0, 2, 2, 0, 0, 0, 0, 2, 2},
                                   6);
    for (const ns22* a : std::initializer_list<const ns22*>{&m, &deficient}) {
        const std::int64_t before = dir_alloc_calls();
        ASSERT_EQ(call(*a, 1), 0);
        const std::int64_t count = dir_alloc_calls() - before;
        ASSERT_GT(count, 20);
        ASSERT_EQ(call(*a, 3), 0);
        for (std::int64_t n = 1; n <= count; ++n) {
            SCOPED_TRACE(n);
            captured_log log;
            dir_fail_alloc_after(n);
            EXPECT_EQ(call(*a, 1), 20200);
            EXPECT_NE(log.text().find(" E20200;"), std::string::npos);
            std::vector<double> keep = x;
            EXPECT_EQ(call(*a, 2), 20200);
            EXPECT_EQ(x, keep);
            EXPECT_EQ(call(*a, 3), 0);
        }
        dir_fail_alloc_after(0);
        ASSERT_EQ(call(*a, 1), 0);
        if (a == &m) {
            EXPECT_LE(solved(*a), 1e-12);
        }
        ASSERT_EQ(call(*a, 3), 0);
    }
}

TEST_F(lifecycle, CoresBelowFiftyTakeTheSmallPath)
{
    // A path whose vertices are numbered at random: in the given order one
    // dense front stores its whole envelope; ordered, a path hardly fills.
    auto shuffled_path = [](int n, std::vector<double>& a) {
        std::vector<int> label(n);
        for (int i = 0; i < n; ++i)
            label[i] = i;
        unsigned seed = 12345u;
        for (int i = n - 1; i > 0; --i) {
            seed = seed * 1103515245u + 12345u;
            std::swap(label[i], label[(seed >> 8) % (i + 1)]);
        }
        a.assign(n * n, 0.0);
        for (int i = 0; i < n; ++i) {
            a[label[i] * n + label[i]] = 4.0;
            if (i + 1 < n)
                a[label[i] * n + label[i + 1]] = a[label[i + 1] * n + label[i]] = -1.0;
        }
        return to_ns22(a, n);
    };
    // Values of one dense front without pivoting: each row of L from its
    // first entry, each column of U likewise (the pattern is symmetric).
    auto envelope = [](const std::vector<double>& a, int n) {
        int count = 0;
        for (int r = 0; r < n; ++r) {
            int first = 0;
            while (first < r && a[r * n + first] == 0.0)
                ++first;
            count += r - first;
        }
        return 2 * count;
    };
    std::vector<double> d49, d50;
    const ns22 p49 = shuffled_path(49, d49), p50 = shuffled_path(50, d50);
    ASSERT_EQ(call(p49, 1), 0);
    EXPECT_EQ(info[2], envelope(d49, 49));
    ASSERT_EQ(call(p49, 3), 0);
    ASSERT_EQ(call(p50, 1), 0);
    EXPECT_LT(info[2], envelope(d50, 50) / 3);
    b.assign(50, 1.0);
    EXPECT_LE(solved(p50), 1e-12);
}

TEST_F(lifecycle, LargeGridSetsUpBeyondTheSquareRootOfTheIntRange)
{
    const int nx = 230;  // 52900 unknowns: ntot(ntot - 1) exceeds 32 bits
    const ns22 g = grid_rows(nx, nx, 0.05);
    b.assign(g.nd, 1.0);
    x.assign(g.nd, 0.0);
    ASSERT_EQ(call(g, 1), 0);
    EXPECT_EQ(info[1], 0);
    EXPECT_GT(info[2], 0);
    EXPECT_LE(solved(g), 1e-10);
}
