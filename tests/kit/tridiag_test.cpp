// Tridiagonal solves against a dense solve, and the rows they leave alone.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kit_tridiag.hpp"

namespace {

// Gaussian elimination with partial pivoting on rows is..ie (1-based) of tri.
std::vector<long double> dense_solve(const std::vector<float>& tri, const std::vector<float>& f,
                                     int is, int ie)
{
    const int n = ie - is + 1;
    std::vector<std::vector<long double>> a(n, std::vector<long double>(n + 1, 0.0L));
    for (int r = 0; r < n; ++r) {
        const int i = is + r;
        // Coefficients that point to rows is - 1 and ie + 1 are dropped, so the range is solved as
        // a closed system. Row i keeps its lower, diagonal and upper coefficients at 3 * (i - 1)
        // and the two places after it.
        if (r > 0) a[r][r - 1] = tri[3 * (i - 1)];
        a[r][r] = tri[3 * (i - 1) + 1];
        if (r + 1 < n) a[r][r + 1] = tri[3 * (i - 1) + 2];
        a[r][n] = f[i - 1];
    }
    for (int c = 0; c < n; ++c) {
        int p = c;
        for (int r = c + 1; r < n; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[p][c])) p = r;
        std::swap(a[c], a[p]);
        for (int r = c + 1; r < n; ++r) {
            long double q = a[r][c] / a[c][c];
            // Column n holds the right-hand side, so running k up to n eliminates it together with
            // the matrix. q is computed beforehand because the first step overwrites a[r][c].
            for (int k = c; k <= n; ++k) a[r][k] -= q * a[c][k];
        }
    }
    std::vector<long double> x(n);
    for (int r = n - 1; r >= 0; --r) {
        long double s = a[r][n];
        for (int k = r + 1; k < n; ++k) s -= a[r][k] * x[k];
        x[r] = s / a[r][r];
    }
    return x;
}

struct System {
    std::vector<float> tri, f;
};

// Diagonally dominant rows; rows outside is..ie hold marker values.
System make_system(int n)
{
    System s;
    for (int i = 1; i <= n; ++i) {
        // The diagonal lies between 4 and 5, while the other two never exceed 1 and 1.5 in
        // magnitude, so each row is dominant.
        s.tri.insert(s.tri.end(), {-1.0f + 0.1f * (i % 3), 4.0f + 0.25f * (i % 5), -1.5f + 0.2f * (i % 4)});
        s.f.push_back(1.0f + 0.5f * static_cast<float>(i % 7) - 0.3f * static_cast<float>(i % 2));
    }
    return s;
}

} // namespace

TEST(KitTridiag, BothSolversMatchTheDenseSolveOnARowRange)
{
    struct Range { int n, is, ie; };
    // The ranges cover an inner part, a full system, a single row and a leading part.
    for (Range c : {Range{10, 3, 8}, Range{65, 1, 65}, Range{5, 4, 4}, Range{4, 1, 2}}) {
        // The trace number joins both bounds: rows 3 to 8 show as 308.
        SCOPED_TRACE(c.is * 100 + c.ie);
        System s = make_system(c.n);
        auto want = dense_solve(s.tri, s.f, c.is, c.ie);
        // Each solver gets its own copy, because the solution replaces the right-hand side in f.
        System a = s, b = s;
        tridsl_s(&c.n, &c.is, &c.ie, a.tri.data(), a.f.data());
        tridsllu_s(&c.n, &c.is, &c.ie, b.tri.data(), b.f.data());
        for (int i = 1; i <= c.n; ++i) {
            if (i < c.is || i > c.ie) {
                EXPECT_EQ(a.f[i - 1], s.f[i - 1]);
                EXPECT_EQ(b.f[i - 1], s.f[i - 1]);
                for (int k = 0; k < 3; ++k)
                    EXPECT_EQ(b.tri[3 * (i - 1) + k], s.tri[3 * (i - 1) + k]);
                continue;
            }
            // want starts at row is, not at row 1, hence the shifted index.
            const double w = static_cast<double>(want[i - c.is]);
            EXPECT_NEAR(a.f[i - 1], w, 1e-5 * (1 + std::fabs(w)));
            EXPECT_NEAR(b.f[i - 1], w, 1e-5 * (1 + std::fabs(w)));
        }
        EXPECT_EQ(a.tri, s.tri) << "tridsl_s changed the matrix";
    }
}

TEST(KitTridiag, ZeroSuperDiagonalIsSolvedByTheFactorisationOnly)
{
    int n = 6, is = 1, ie = 6;
    System s = make_system(n);
    // The matrix stays solvable, as its rows are still dominant; only a method that divides by the
    // upper coefficient gets into trouble.
    s.tri[3 * 2 + 2] = 0.0f;  // TRI(3, 3)
    auto want = dense_solve(s.tri, s.f, is, ie);
    System b = s;
    tridsllu_s(&n, &is, &ie, b.tri.data(), b.f.data());
    for (int i = 0; i < n; ++i)
        EXPECT_NEAR(b.f[i], static_cast<double>(want[i]), 1e-5);
    System a = s;
    tridsl_s(&n, &is, &ie, a.tri.data(), a.f.data());
    // A single infinity or NaN is enough to clear this.
    bool finite = true;
    for (float v : a.f)
        finite = finite && std::isfinite(v);
    EXPECT_FALSE(finite) << "the upward elimination divides by the zero coefficient";
}
