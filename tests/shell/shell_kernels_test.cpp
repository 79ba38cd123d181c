// Row-storage kernels against products of the dense matrix.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "ns22_kernels.hpp"
#include "shell_fixture.hpp"

using namespace shell_test;

namespace {

// Order 7, rows 3 and 6 without off-diagonal entries, an unsymmetric
// pattern.
const ns22 m = to_ns22(
    {
        4, -1, 0, 0, 2, 0, 0.5,   //
        -1, 5, 0, 1, 0, 0, 0,     //
        0, 0, 3, 0, 0, 0, 0,      //
        0, 2, 0, 6, -2, 0, 0,     //
        1.5, 0, 0, -2, 7, 0, 1,   //
        0, 0, 0, 0, 0, -2, 0,     //
        0.25, 0, 0, 0, 1, 0, 8,   //
    },
    7);
const std::vector<double> x = {1, -2, 0.5, 3, -1, 2, 0.75};

} // namespace

TEST(ShellKernels, ProductAndResidualMatchTheDenseMatrix)
{
    // Rows 3 and 6 of the comment above are indices 2 and 5 here. Checking them first makes sure
    // the kernels below really meet rows whose off-diagonal loop runs zero times.
    ASSERT_EQ(m.lnd[2], 0);
    ASSERT_EQ(m.lnd[5], 0);
    std::vector<double> ax = dense_product(m, x);
    // The -99 shows that the kernel overwrites y. One that added to what it found, or skipped an
    // empty row, would leave a value far from the product.
    std::vector<double> y(7, -99.0);
    adot4_dns22(y.data(), x.data(), m.ad.data(), m.alu.data(), &m.nd, &m.nd, &m.ns, &m.ns,
                m.lnd.data(), m.lnt.data());
    for (int i = 0; i < 7; ++i)
        EXPECT_NEAR(y[i], ax[i], 1e-14) << i;

    std::vector<double> b = {1, 2, 3, 4, 5, 6, 7};
    // The kernel works in place: r holds b on entry and b - A x on return, so b is kept apart for
    // the comparison.
    std::vector<double> r = b;
    // bnorm divides the norm of the residual. A value other than 1 makes a kernel that ignores it
    // fail the check against sqrt(s) / 2.
    double bnorm = 2.0, rnorm = 0.0;
    mkres_dns22(r.data(), &rnorm, x.data(), m.ad.data(), m.alu.data(), &bnorm, &m.nd, &m.nd,
                &m.ns, &m.ns, m.lnd.data(), m.lnt.data());
    double s = 0.0;
    for (int i = 0; i < 7; ++i) {
        EXPECT_NEAR(r[i], b[i] - ax[i], 1e-14) << i;
        s += (b[i] - ax[i]) * (b[i] - ax[i]);
    }
    EXPECT_NEAR(rnorm, std::sqrt(s) / 2.0, 1e-14);

    // X = 0 leaves b and its norm.
    std::vector<double> zero(7, 0.0);
    // The first call replaced r by a residual, so it has to hold b again before the next one.
    r = b;
    double one = 1.0;
    mkres_dns22(r.data(), &rnorm, zero.data(), m.ad.data(), m.alu.data(), &one, &m.nd, &m.nd,
                &m.ns, &m.ns, m.lnd.data(), m.lnt.data());
    EXPECT_EQ(r, b);
    // With bnorm 1 the norm is that of b itself: 1 + 4 + 9 + 16 + 25 + 36 + 49 = 140.
    EXPECT_NEAR(rnorm, std::sqrt(140.0), 1e-13);
}

TEST(ShellKernels, NaNReachesTheResidualNorm)
{
    std::vector<double> xn = x;
    // Index 4 is column 5, which has entries in rows 1, 4, 5 and 7 of the matrix.
    xn[4] = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> r(7, 1.0);
    double bnorm = 1.0, rnorm = 0.0;
    mkres_dns22(r.data(), &rnorm, xn.data(), m.ad.data(), m.alu.data(), &bnorm, &m.nd, &m.nd,
                &m.ns, &m.ns, m.lnd.data(), m.lnt.data());
    EXPECT_TRUE(std::isnan(rnorm));
    EXPECT_EQ(r[2], 1.0 - 3 * 0.5);  // a row that does not touch column 5
}

TEST(ShellKernels, EveryKthRowAndListedRows)
{
    std::vector<double> ax = dense_product(m, x);
    struct row {
        int k;
        std::vector<int> rows;  // 1-based rows taken
    };
    // K takes row 1 and then each K-th row after it: K = 3 gives rows 1, 4 and 7, while K = 7
    // stops after row 1 because row 8 does not exist.
    const row rows[] = {{1, {1, 2, 3, 4, 5, 6, 7}}, {3, {1, 4, 7}}, {2, {1, 3, 5, 7}}, {7, {1}}};
    for (const auto& r : rows) {
        int ny = 7;
        std::vector<double> y(7, -99.0);
        adot_dns222(y.data(), x.data(), m.ad.data(), m.alu.data(), &m.nd, &m.nd, &m.ns, &m.ns,
                    &ny, &r.k, m.lnd.data(), m.lnt.data());
        for (std::size_t j = 0; j < 7; ++j) {
            // Results are packed at the front of y and the rest must be 0, not the -99 put there.
            // For K = 2 rows 1, 3, 5, 7 land in y[0] to y[3], and y[4] to y[6] are cleared.
            double expected = j < r.rows.size() ? ax[r.rows[j] - 1] : 0.0;
            EXPECT_NEAR(y[j], expected, 1e-14) << "K " << r.k << " j " << j;
        }
    }
    const std::vector<std::vector<int>> lists = {{2, 5}, {3}, {6, 7}, {1, 2, 3, 4, 5, 6, 7}};
    for (const auto& list : lists) {
        int mcount = static_cast<int>(list.size());
        std::vector<double> y(list.size(), -99.0);
        // One result per listed row, in the order of the list: {6, 7} fills y[0] with row 6 and
        // y[1] with row 7.
        adot_dns223(y.data(), x.data(), m.ad.data(), m.alu.data(), &m.nd, &m.nd, &mcount,
                    list.data(), m.lnd.data(), m.lnt.data());
        for (std::size_t j = 0; j < list.size(); ++j)
            EXPECT_NEAR(y[j], ax[list[j] - 1], 1e-14) << list[0] << " j " << j;
    }
}

TEST(ShellKernels, AbsoluteValueSearches)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct row {
        std::vector<double> v;
        // 1-based and inclusive: 2 to 3 leaves out the first element, so the smallest magnitude of
        // (1, -3, 2) becomes 2. With I2 below I1 the element at I1 alone is the result.
        int i1, i2;
        double largest, smallest;
    };
    const row rows[] = {
        {{1, -3, 2}, 1, 3, 3, 1},
        {{1, -3, 2}, 2, 3, 3, 2},
        {{1, -3, 2}, 3, 1, 2, 2},      // I2 below I1
        {{-4, nan, 0.5}, 1, 3, 4, 0.5},  // a NaN replaces nothing
    };
    for (const auto& r : rows) {
        double big = 0, small = 0, bigs = 0, smalls = 0;
        // The values in the table are exact in single precision, so the float variants can be held
        // to the same results with EXPECT_EQ.
        std::vector<float> vs(r.v.begin(), r.v.end());
        mxvlabs_dd(&big, r.v.data(), &r.i1, &r.i2);
        mnvlabs_dd(&small, r.v.data(), &r.i1, &r.i2);
        mxvlabs_ds(&bigs, vs.data(), &r.i1, &r.i2);
        mnvlabs_ds(&smalls, vs.data(), &r.i1, &r.i2);
        EXPECT_EQ(big, r.largest);
        EXPECT_EQ(small, r.smallest);
        EXPECT_EQ(bigs, r.largest);
        EXPECT_EQ(smalls, r.smallest);
    }
}
