// Solves through the exported entries of libdcgsolv.so and libzcgsolv.so.
#include <gtest/gtest.h>
#include <omp.h>

#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <sstream>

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

// The log10 residuals of the step lines " k ; seconds log10" in a log.
std::vector<double> step_history(const std::string& log)
{
    std::vector<double> out;
    std::istringstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        int k = 0;
        double sec = 0.0, lg = 0.0;
        if (std::sscanf(line.c_str(), " %d ; %lf %lf", &k, &sec, &lg) == 3 &&
            k == static_cast<int>(out.size()) + 1)
            out.push_back(lg);
    }
    return out;
}

// Threads the library runs with when asked for `want`: never more than the
// CPUs this process may use.
int threads_granted(int want)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    sched_getaffinity(0, sizeof set, &set);
    return std::min(want, CPU_COUNT(&set));
}

TEST(IccgSolve, BlocksThatHoldWholeCouplingsRepeatTheOneThreadIterates)
{
    // Four uncoupled 6-row grids in a row: at two or four threads every
    // block holds whole grids, so the block factor is the one-thread IC(0)
    // factor and the iterates are the same up to the order of the sums'
    // additions: residual histories alike to rounding, the same solution.
    const int nb = 6, n = 4 * nb;
    auto g = grid_matrix(3, 2, 1.0, 3.0);
    std::vector<double> a(static_cast<std::size_t>(n) * n, 0.0);
    for (int b = 0; b < 4; ++b)
        for (int i = 0; i < nb; ++i)
            for (int j = 0; j < nb; ++j) a[(b * nb + i) * n + b * nb + j] = g[i * nb + j] * (1 + b);
    const int many = threads_granted(4) >= 4 ? 4 : 2;
    std::vector<double> hist[2];
    std::vector<double> x[2];
    for (int k = 0; k < 2; ++k) {
        omp_set_num_threads(k == 0 ? 1 : many);
        call<double> c(to_upper(a, n));
        c.eps = 1e-10;
        lib<double>().mark();
        ASSERT_EQ(c.run_orig(), 0);
        hist[k] = step_history(lib<double>().log());
        EXPECT_EQ(static_cast<int>(hist[k].size()), c.nstp);
        x[k] = c.x;
    }
    omp_set_num_threads(1);
    ASSERT_GT(hist[0].size(), 3u);
    // A residual right at the tolerance may take one step more or less.
    EXPECT_LE(std::abs(static_cast<int>(hist[0].size()) - static_cast<int>(hist[1].size())), 1);
    // Residuals near the rounding floor (exact CG ends each 6-row grid in
    // six steps) are noise; above it the histories agree.
    for (std::size_t k = 0; k < std::min(hist[0].size(), hist[1].size()); ++k)
        if (hist[0][k] > -12.0) {
            EXPECT_NEAR(hist[1][k], hist[0][k], 1e-5) << "step " << k + 1;
        }
    EXPECT_LE(rel_diff(x[1], x[0]), 1e-9);
}

TEST(IccgSolve, AGivenThreadCountGivesTheSameBitsOnEveryRun)
{
    // Static blocks and sums in thread order: repeated solves at one thread
    // count agree to the bit (steps, residual history, solution), however
    // the threads are scheduled; real and complex, couplings cut between
    // the blocks.
    const int threads = threads_granted(4);
    omp_set_num_threads(threads);
    auto run_twice = [&](auto sys) {
        using T = typename decltype(sys)::value_type;
        const upper<T> m = to_upper(sys, static_cast<int>(std::sqrt(double(sys.size()))));
        std::vector<T> x0;
        std::string h0;
        for (int rep = 0; rep < 3; ++rep) {
            call<T> c(m);
            c.eps = 1e-9;
            lib<T>().mark();
            ASSERT_EQ(c.run_qln(), 0);
            const auto h = step_history(lib<T>().log());
            std::string text;
            for (double v : h) text += std::to_string(v) + " ";
            if (rep == 0) {
                x0 = c.x;
                h0 = text;
                EXPECT_GT(h.size(), 3u);
            } else {
                EXPECT_EQ(text, h0) << threads << " threads, run " << rep;
                EXPECT_TRUE(c.x == x0) << threads << " threads, run " << rep;
            }
        }
    };
    run_twice(grid_matrix(9, 7, 1.0, 5.0, 100.0));
    run_twice(harmonic_grid(8, 7));
    omp_set_num_threads(1);
}

TEST(IccgSolve, NoMoreThreadsThanTheCpusTheProcessMayUse)
{
    // Asked for four threads while the caller may run on one CPU only, the
    // library runs one block: the steps and bits of the one-thread solve.
    const auto m = to_upper(grid_matrix(9, 7, 1.0, 5.0, 100.0), 63);
    omp_set_num_threads(1);
    call<double> one(m);
    ASSERT_EQ(one.run_qln(), 0);
    omp_set_num_threads(4);
    call<double> wide(m);
    ASSERT_EQ(wide.run_qln(), 0);
    cpu_set_t saved, single;
    ASSERT_EQ(sched_getaffinity(0, sizeof saved, &saved), 0);
    int cpu = 0;
    while (!CPU_ISSET(cpu, &saved)) ++cpu;
    CPU_ZERO(&single);
    CPU_SET(cpu, &single);
    ASSERT_EQ(sched_setaffinity(0, sizeof single, &single), 0);
    call<double> pinned(m);
    const int code = pinned.run_qln();
    sched_setaffinity(0, sizeof saved, &saved);
    omp_set_num_threads(1);
    ASSERT_EQ(code, 0);
    EXPECT_EQ(pinned.nstp, one.nstp);
    EXPECT_TRUE(pinned.x == one.x);
    // The wide run cut the grid's couplings into blocks (where the CPUs
    // allowed more than one thread): its steps differ.
    if (threads_granted(4) > 1) {
        EXPECT_NE(wide.nstp, one.nstp);
    }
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
