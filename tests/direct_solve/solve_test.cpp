// Solves through bagration__22 on manufactured systems against a dense LU:
// one solve, corrections x += solve(b - A x), exact cases, fixed unknowns
// and deferred pivots.
#include <gtest/gtest.h>

#include "direct_fixture.hpp"

using namespace direct_test;

namespace {

struct solver_run {
    int info[3] = {-1, -1, -1};

    void job(const ns22& m, const std::vector<double>& b, std::vector<double>& x, int code)
    {
        bagration__22(m.ad.data(), m.alu.data(), m.lnd.data(), m.lnt.data(), b.data(), x.data(),
                      m.nd, 1.0, 3, info, code);
    }
    // Set-up; returns info(1).
    int set_up(const ns22& m)
    {
        std::vector<double> none(m.nd, 0.0);
        job(m, none, none, 1);
        return info[0];
    }
    std::vector<double> solve(const ns22& m, const std::vector<double>& b)
    {
        std::vector<double> x(m.nd, 0.0);
        job(m, b, x, 2);
        return x;
    }
    // The solve followed by `steps` corrections on the residual.
    std::vector<double> refined(const ns22& m, const std::vector<double>& b, int steps)
    {
        std::vector<double> x = solve(m, b);
        for (int k = 0; k < steps; ++k) {
            std::vector<double> r = residual(m, x, b);
            for (double& v : r)
                v = -v;
            const std::vector<double> dx = solve(m, r);
            for (int i = 0; i < m.nd; ++i)
                x[i] += dx[i];
        }
        return x;
    }
    void release(const ns22& m)
    {
        std::vector<double> none(m.nd, 0.0);
        job(m, none, none, 3);
    }
};

std::vector<double> rhs(int n)
{
    std::vector<double> b(n);
    for (int i = 0; i < n; ++i)
        b[i] = 1.0 + std::sin(0.7 * i);
    return b;
}

std::vector<double> dominant_unsymmetric(int n)
{
    std::vector<double> a(n * n, 0.0);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            if (i == j)
                a[i * n + j] = 10.0 + i % 3;
            else if ((i * 7 + j * 3) % 5 == 0)
                a[i * n + j] = std::cos(i + 2.0 * j);
    return a;
}

}  // namespace

TEST(DirectSolve, AccuracyAgainstDenseLu)
{
    struct solve_case {
        const char* name;
        std::vector<double> a;
        int n;
        double one_solve;  // relative error of one solve
    };
    const solve_case cases[] = {
        {"dominant unsymmetric 30", dominant_unsymmetric(30), 30, 1e-5},
        {"dominant unsymmetric 120", dominant_unsymmetric(120), 120, 1e-5},
        {"unsymmetric grid 12x12", grid_dense(12, 12, 0.5, 0.4), 144, 1e-5},
        {"Laplacian 16x16", grid_dense(16, 16, 0.01), 256, 1e-3},
        // Small diagonal: pivots exchanged and delayed up the tree.
        {"weak diagonal grid 11x11", grid_dense(11, 11, -3.7, 0.3), 121, 1e-3},
    };
    for (const solve_case& sc : cases) {
        SCOPED_TRACE(sc.name);
        const ns22 m = to_ns22(sc.a, sc.n);
        const std::vector<double> b = rhs(sc.n);
        const std::vector<double> ref = dense_solve(sc.a, sc.n, b);
        solver_run s;
        ASSERT_EQ(s.set_up(m), 0);
        EXPECT_EQ(s.info[1], 0);
        EXPECT_GT(s.info[2], 0);
        EXPECT_LE(rel_error(s.solve(m, b), ref), sc.one_solve);
        EXPECT_LE(rel_error(s.refined(m, b, 5), ref), 1e-12);
        s.release(m);
    }
}

TEST(DirectSolve, DiagonalPermutationAndTriangularMatricesAreExact)
{
    const int n = 9;
    std::vector<double> diag(n * n, 0.0), perm(n * n, 0.0), lower(n * n, 0.0);
    for (int i = 0; i < n; ++i) {
        diag[i * n + i] = 0.5 + 3 * i;
        perm[i * n + (i * 4 + 1) % n] = -1.5 - i;
        for (int j = 0; j <= i; ++j)
            lower[i * n + j] = i == j ? 2.0 + i : 0.3 * (j + 1);
    }
    struct exact_case {
        const char* name;
        const std::vector<double>* a;
    };
    for (const exact_case ec : {exact_case{"diagonal", &diag}, exact_case{"permutation", &perm},
                                exact_case{"lower triangular", &lower}}) {
        SCOPED_TRACE(ec.name);
        const ns22 m = to_ns22(*ec.a, n);
        // x with small integers: A x is exact, so is the solve.
        std::vector<double> xs(n);
        for (int i = 0; i < n; ++i)
            xs[i] = static_cast<double>(i % 4) - 1.0;
        const std::vector<double> b = shell_test::dense_product(m, xs);
        solver_run s;
        ASSERT_EQ(s.set_up(m), 0);
        const std::vector<double> x = s.solve(m, b);
        for (int i = 0; i < n; ++i)
            EXPECT_NEAR(x[i], xs[i], 1e-14 * (1.0 + std::fabs(xs[i]))) << i;
        s.release(m);
    }
}

TEST(DirectSolve, FixedUnknownsAndExtractionChains)
{
    // A grid whose border rows are identity rows, and a chain: unknown 1
    // fixed by its own row, unknown 2 then by its row, and so on.
    const int nx = 9, n = nx * nx;
    std::vector<double> a = grid_dense(nx, nx, 0.2, 0.1);
    for (int y = 0; y < nx; ++y)
        for (int x = 0; x < nx; ++x)
            if (x == 0 || y == 0 || x == nx - 1 || y == nx - 1) {
                const int p = y * nx + x;
                for (int j = 0; j < n; ++j)
                    a[p * n + j] = 0.0;
                a[p * n + p] = 2.0;
            }
    const int nc = 12;
    std::vector<double> chain(nc * nc, 0.0);
    for (int i = 0; i < nc; ++i) {
        chain[i * nc + i] = 3.0 + i;
        if (i > 0) chain[i * nc + i - 1] = -1.0;
        if (i >= 6) chain[i * nc + 5] = 0.5;  // a dense tail below the chain
        if (i >= 6 && i + 1 < nc) chain[i * nc + i + 1] = 1.0;
    }
    struct fixed_case {
        const char* name;
        const std::vector<double>* a;
        int n;
    };
    for (const fixed_case fc : {fixed_case{"grid with fixed border", &a, n},
                                fixed_case{"chain", &chain, nc}}) {
        SCOPED_TRACE(fc.name);
        const ns22 m = to_ns22(*fc.a, fc.n);
        const std::vector<double> b = rhs(fc.n);
        const std::vector<double> ref = dense_solve(*fc.a, fc.n, b);
        solver_run s;
        ASSERT_EQ(s.set_up(m), 0);
        // The couplings of the core to the extracted unknowns are left to the
        // corrections.
        EXPECT_LE(rel_error(s.refined(m, b, 8), ref), 1e-12);
        s.release(m);
    }
}

TEST(DirectSolve, RankDeficientSystemDefersOnePivot)
{
    // Rows 5 and 6 are equal ([.. 2 2]); rows 1..4 are dominant and reach
    // columns 5 and 6. The system is consistent: b = A x*.
    const int n = 6;
    std::vector<double> a = {8, 1, 0, 1, 1, 2,  //
                             1, 9, 1, 0, 2, 1,  //
                             0, 1, 7, 1, 1, 1,  //
                             1, 0, 1, 8, 2, 2,  //
                             0, 0, 0, 0, 2, 2,  //
                             0, 0, 0, 0, 2, 2};
    const ns22 m = to_ns22(a, n);
    const std::vector<double> xs = {1, -2, 3, 0.5, 1, 1};
    const std::vector<double> b = shell_test::dense_product(m, xs);
    captured_log log;
    solver_run s;
    ASSERT_EQ(s.set_up(m), 0);
    EXPECT_EQ(s.info[1], 1);
    const std::vector<double> x = s.refined(m, b, 4);
    EXPECT_LE(norm2(residual(m, x, b)) / norm2(b), 1e-12);
    s.release(m);
    EXPECT_NE(log.text().find("rdef = 1"), std::string::npos);
}
