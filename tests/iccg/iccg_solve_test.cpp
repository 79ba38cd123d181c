// Solves through the exported entries of libdcgsolv.so and libzcgsolv.so.
#include <gtest/gtest.h>
#include <omp.h>

#include <limits>

#include "iccg_fixture.hpp"

using namespace iccg_test;

namespace {

// K + i w M on the grid: M lumped, w M of the order of K.
std::vector<cplx> harmonic_grid(int nx, int ny)
{
    auto k = grid_matrix(nx, ny, 1.0, 1.0);
    const int n = nx * ny;
    std::vector<cplx> a(k.begin(), k.end());
    for (int i = 0; i < n; ++i) a[i * n + i] += cplx(0.0, 0.5);
    return a;
}

// ||D (b - A x)|| / ||D P||: the stop test's residual, recomputed, in the
// system the iteration saw (D the scaling of Lop1 3, else 1).
template <class T>
double true_residual(const call<T>& c, const std::vector<T>& p0)
{
    auto ax = dense_product(c.m.dense, c.m.nd, c.x);
    std::vector<T> r(c.m.nd), p(c.m.nd);
    for (int i = 0; i < c.m.nd; ++i) {
        T d = 1.0;
        if (c.lop1 == 3) {
            if constexpr (std::is_same_v<T, cplx>) d = std::sqrt(T(1.0) / c.m.ad[i]);
            else d = std::sqrt(1.0 / std::fabs(c.m.ad[i]));
        }
        r[i] = d * (c.b[i] - ax[i]);
        p[i] = d * p0[i];
    }
    return norm(r) / norm(p);
}

template <class T>
void expect_same(const std::vector<T>& got, const std::vector<T>& want, const char* what)
{
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_LE(std::abs(got[i] - want[i]), 8 * std::numeric_limits<double>::epsilon() * std::abs(want[i]))
            << what << "[" << i << "]";
}

template <class T>
void solve_table(const std::vector<T>& a, int n, const char* family)
{
    const auto m0 = to_upper(a, n);
    for (int threads : {1, 2, 3, 4})
        for (int lop1 : {0, 3})
            for (int lu0sw : {1, 2, 3})
                for (double ganma : {0.0, 0.25, -0.05}) {
                    omp_set_num_threads(threads);
                    call<T> c(m0);
                    for (int i = 0; i < n; ++i) c.x[i] = T(0.01 * i);
                    c.p = c.b;
                    for (auto& v : c.p) v *= 2.0;  // P differs from B
                    c.lop1 = lop1;
                    c.lu0sw = lu0sw;
                    c.ganma = ganma;
                    const auto p0 = c.p;
                    int code = c.run_qln();
                    SCOPED_TRACE(testing::Message() << family << " threads " << threads << " Lop1 "
                                                    << lop1 << " Lu0sw " << lu0sw << " Ganma " << ganma);
                    ASSERT_EQ(code, 0);
                    EXPECT_GT(c.nstp, 0);
                    EXPECT_LT(c.abrs, c.eps);
                    double tr = true_residual(c, p0);
                    EXPECT_LE(tr, c.eps * (1 + 1e-3) + 10 * c.abrs);
                    EXPECT_LE(rel_diff(c.x, dense_solve(a, n, c.b)), 1e-6);
                    expect_same(c.m.ad, m0.ad, "AD");
                    expect_same(c.m.alu, m0.alu, "ALU");
                    expect_same(c.p, p0, "P");
                }
    omp_set_num_threads(1);
}

} // namespace

TEST(IccgSolve, ManufacturedSystemsAgainstTheDenseSolve)
{
    ASSERT_NE(lib<double>().qln, nullptr);
    ASSERT_NE(lib<cplx>().qln, nullptr);
    solve_table(grid_matrix(7, 5, 1.0, 1.0), 35, "laplacian");
    solve_table(grid_matrix(7, 5, 1.0, 100.0), 35, "anisotropic");
    solve_table(grid_matrix(7, 5, 1.0, 1.0, 1000.0), 35, "contrast");
    solve_table(harmonic_grid(6, 5), 30, "K+iwM");
    // Sizes around the thread count: 2, 3 rows and a prime size.
    solve_table(grid_matrix(2, 1, 1.0, 1.0), 2, "nd2");
    solve_table(grid_matrix(3, 1, 1.0, 1.0), 3, "nd3");
    solve_table(grid_matrix(97, 1, 1.0, 1.0), 97, "nd97");
}

TEST(IccgSolve, PoissonOnTheUnitSquareMatchesTheAnalyticSolution)
{
    // -u'' = 2 on (0,1) x (0,1) with u = 0 on x = 0 and x = 1 and no flux
    // in y: u = x (1 - x). The five-point scheme is exact for quadratics,
    // so the discrete solution equals it at the nodes up to the tolerance.
    const int nx = 30, ny = 4;
    const double h = 1.0 / (nx + 1);
    const int n = nx * ny;
    std::vector<double> a(static_cast<std::size_t>(n) * n, 0.0);
    for (int p = 0; p < n; ++p)
        a[p * n + p] = 2.0;
    for (int y = 0; y < ny; ++y)
        for (int x = 0; x < nx; ++x) {
            int p = y * nx + x;
            if (x + 1 < nx) a[p * n + p + 1] = a[(p + 1) * n + p] = -1.0;
            if (y + 1 < ny) {
                a[p * n + p + nx] = a[(p + nx) * n + p] = -1.0;
                a[p * n + p] += 1.0;
                a[(p + nx) * n + p + nx] += 1.0;
            }
        }
    call<double> c(to_upper(a, n));
    for (auto& v : c.b) v = 2.0 * h * h;
    for (int threads : {1, 4}) {
        omp_set_num_threads(threads);
        std::fill(c.x.begin(), c.x.end(), 0.0);
        c.eps = 1e-12;
        ASSERT_EQ(c.run_orig(), 0);
        for (int y = 0; y < ny; ++y)
            for (int x = 0; x < nx; ++x) {
                double xx = (x + 1) * h;
                EXPECT_NEAR(c.x[y * nx + x], xx * (1 - xx), 1e-9);
            }
    }
    omp_set_num_threads(1);
}

TEST(IccgSolve, BlocksThatHoldWholeCouplingsGiveTheSameStepsAtOneAndFourThreads)
{
    // Four uncoupled 6 x 6 grids in a row: at four threads every block is
    // one grid, so the block factor is the one-thread IC(0) factor.
    const int nb = 6, n = 4 * nb;
    auto g = grid_matrix(3, 2, 1.0, 3.0);
    std::vector<double> a(static_cast<std::size_t>(n) * n, 0.0);
    for (int b = 0; b < 4; ++b)
        for (int i = 0; i < nb; ++i)
            for (int j = 0; j < nb; ++j) a[(b * nb + i) * n + b * nb + j] = g[i * nb + j] * (1 + b);
    int steps[2];
    std::vector<double> x[2];
    for (int k = 0; k < 2; ++k) {
        omp_set_num_threads(k == 0 ? 1 : 4);
        call<double> c(to_upper(a, n));
        c.eps = 1e-13;
        ASSERT_EQ(c.run_orig(), 0);
        steps[k] = c.nstp;
        x[k] = c.x;
    }
    omp_set_num_threads(1);
    EXPECT_EQ(steps[0], steps[1]);
    EXPECT_LE(rel_diff(x[1], x[0]), 1e-12);
}

TEST(IccgSolve, MixedSignDiagonalWithScalingStillSolves)
{
    // A = [[-4, 1], [1, 2]]: a negated first row would need its mirrored
    // entry negated too; the solve must still give A x = b.
    call<double> c(to_upper<double>({-4, 1, 1, 2}, 2));
    c.b = {1, 3};
    c.p = c.b;
    c.lop1 = 3;
    c.eps = 1e-12;
    lib<double>().mark();
    int code = c.run_qln();
    EXPECT_EQ(code, 1070);  // pending negative diagonal, passed through
    EXPECT_NEAR(c.x[0], 1.0 / 9.0, 1e-10);  // det -9: x = (1*2 - 3, -4*3 - 1) / -9
    EXPECT_NEAR(c.x[1], 13.0 / 9.0, 1e-10);
    EXPECT_EQ(c.m.ad, (std::vector<double>{-4, 2}));
    EXPECT_NE(lib<double>().log().find(" (iccg_init  ) W01070;"), std::string::npos);
}

TEST(IccgSolve, EndingsWithoutSteps)
{
    auto m = to_upper(grid_matrix(5, 5, 1.0, 1.0), 25);
    {   // B = 0 through the original entry: P = 0, 10200, X untouched.
        call<double> c(m);
        std::fill(c.b.begin(), c.b.end(), 0.0);
        c.lu0sw = 3;
        std::fill(c.x.begin(), c.x.end(), 0.5);
        lib<double>().mark();
        EXPECT_EQ(c.run_orig(), 10200);
        EXPECT_EQ(c.nstp, 0);
        EXPECT_EQ(c.x[3], 0.5);
        EXPECT_NE(lib<double>().log().find(" (DCGSOLV    ) E10200"), std::string::npos);
    }
    {   // B = 0 with P given: the zero start already solves it.
        call<double> c(m);
        std::fill(c.b.begin(), c.b.end(), 0.0);
        EXPECT_EQ(c.run_qln(), 0);
        EXPECT_EQ(c.nstp, 0);
        EXPECT_EQ(c.abrs, 0.0);
    }
    {   // A start vector that solves the system exactly (diagonal matrix
        // with one coupling of zero weight is not allowed: use a 2 x 2).
        call<double> c(to_upper<double>({2, 1, 1, 2}, 2));
        c.b = {3, 3};
        c.p = c.b;
        c.x = {1, 1};
        c.lu0sw = 3;
        EXPECT_EQ(c.run_qln(), 0);
        EXPECT_EQ(c.nstp, 0);
        EXPECT_EQ(c.x, (std::vector<double>{1, 1}));
    }
    {   // Complex twin of the exact start.
        call<cplx> c(to_upper<cplx>({cplx(2, 1), 1.0, 1.0, cplx(2, 1)}, 2));
        c.b = {cplx(3, 1), cplx(3, 1)};
        c.p = c.b;
        c.x = {1.0, 1.0};
        c.lu0sw = 3;
        EXPECT_EQ(c.run_qln(), 0);
        EXPECT_EQ(c.nstp, 0);
    }
}

TEST(IccgSolve, StepLimitReturnsTheBestIterateAndWarns)
{
    auto a = grid_matrix(10, 10, 1.0, 1.0, 1000.0);
    call<double> c(to_upper(a, 100));
    c.mstep = 3;
    lib<double>().mark();
    EXPECT_EQ(c.run_orig(), 1000);
    EXPECT_EQ(c.nstp, 3);
    EXPECT_GT(c.abrs, c.eps);
    std::string log = lib<double>().log();
    EXPECT_NE(log.find(" (DCGSOLV    ) W01000"), std::string::npos);
    // The iterate returned is the best one: its residual is at most the last.
    auto ax = dense_product(a, 100, c.x);
    std::vector<double> r(100);
    for (int i = 0; i < 100; ++i) r[i] = c.b[i] - ax[i];
    EXPECT_LE(norm(r) / norm(c.b), c.abrs * 1.0001);
}

TEST(IccgSolve, ShiftSearchSteps)
{
    // One thread: one block holds both rows (at two, each row is a block
    // of its own and nothing breaks down).
    omp_set_num_threads(1);
    // d2 = g - 1e4 / g < 1e-8 for every factor up to 10.1: no clean factor.
    auto m = to_upper<double>({1, 100, 100, 1}, 2);
    struct row { double ganma; double shift; };
    // Automatic: 1.00 .. 1.10 then steps of 0.1: 101 factorisations end at
    // 10.1 and the factor is raised once more (shift 9.2).
    for (row r : {row{0.0, 9.2}, row{0.25, 0.25}, row{-0.5, 50.5}}) {
        call<double> c(m);
        c.ganma = r.ganma;
        lib<double>().mark();
        int code = c.run_qln();
        std::string log = lib<double>().log();
        EXPECT_EQ(code, 1080) << r.ganma;
        EXPECT_NE(log.find(" (DCGSOLV    ) W01080"), std::string::npos);
        auto at = log.find(":     ganma= ");
        ASSERT_NE(at, std::string::npos);
        EXPECT_NEAR(std::stod(log.substr(at + 13)), r.shift, 1e-6) << r.ganma;
        EXPECT_NE(log.find(r.ganma == 0.0 ? "automatic ganma select" : r.ganma < 0 ? ": ganma select" : ":     ganma="),
                  std::string::npos);
    }
    // -0.05 steps until the factor is clean: for [[1, 1.05], [1.05, 1]]
    // d2 = g - 1.1025 / g needs g > 1.05 + : 1.00, 1.05 fail, 1.10 passes.
    call<double> c(to_upper<double>({1, 1.05, 1.05, 1}, 2));
    c.ganma = -0.05;
    EXPECT_EQ(c.run_qln(), 0);
}
