// Conjugate-gradient solvers: convergence against a dense solve, the log
// lines of the iteration, hand-computed small cases and the stops.
#include <cstdio>

#include <gtest/gtest.h>

#include "insolv/cg_kernels.hpp"
#include "insolv/mtsolv_iccg.hpp"
#include "insolv/scaled_system.hpp"
#include "insolv_support.hpp"

using namespace insolv_test;

namespace {

template <class V>
selka_test::Outcome run_iccg(const WorkFolder& wf, const cntl& c)
{
    return run_entries<V>(wf, c, {twin<V>(t_real_mtsolv_iccg, t_cmplx_mtsolv_iccg)});
}

const char* const prefix[3] = {"        CG solver convergence iter = ",
                               "      ICCG solver convergence iter = ",
                               "       SCG solver convergence iter = "};

struct IterLine {
    int iter;
    double deps;
};

// The convergence lines of variant opt, each checked for its exact form by
// printing its numbers again.
std::vector<IterLine> iter_lines(const std::string& log, int opt)
{
    const std::string fmt = std::string(prefix[opt]) + "%d deps = %le  rnorm = %le unorm = %le ";
    std::vector<IterLine> out;
    for (const std::string& l : selka_test::lines_of(log)) {
        if (l.find("solver convergence") == std::string::npos)
            continue;
        IterLine it{};
        double rnorm = 0, unorm = 0;
        EXPECT_EQ(std::sscanf(l.c_str(), fmt.c_str(), &it.iter, &it.deps, &rnorm, &unorm), 4) << l;
        char again[256];
        std::snprintf(again, sizeof again, fmt.c_str(), it.iter, it.deps, rnorm, unorm);
        EXPECT_EQ(l, again);
        out.push_back(it);
    }
    return out;
}

class IccgVariant : public ::testing::TestWithParam<int> {};

TEST_P(IccgVariant, RealLaplacianMatchesDenseSolve)
{
    WorkFolder wf;
    auto s = laplace_2d<double>(9, 7);
    write_system(wf, s);
    cntl c = test_cntl();
    c.iopt_solv = GetParam();
    auto out = run_iccg<double>(wf, c);
    ASSERT_EQ(out.status, 0) << out.log;
    auto lines = selka_test::lines_of(out.log);
    EXPECT_EQ(lines.at(0), "    === in func. t_real_mtsolv_iccg ===");
    EXPECT_EQ(lines.at(1), "      ndim = 63 ");
    auto it = iter_lines(out.log, GetParam());
    ASSERT_FALSE(it.empty());
    for (std::size_t k = 0; k < it.size(); ++k)
        EXPECT_EQ(it[k].iter, static_cast<int>(k));
    EXPECT_LT(it.back().deps, c.eps_solv);
    if (it.size() > 1) {
        EXPECT_GE(it[it.size() - 2].deps, c.eps_solv);
    }
    // Condition number of this Laplacian is about 30: the error follows the
    // relative residual within that factor.
    EXPECT_LT(rel_err(read_solution<double>(wf), dense_solve(s)), 1e-9);
}

TEST_P(IccgVariant, ComplexSymmetricMatchesDenseSolveNotHermitian)
{
    WorkFolder wf;
    auto s = laplace_2d_jw(8, 6, 1.5);
    write_system(wf, s);
    cntl c = test_cntl();
    c.iopt_solv = GetParam();
    auto out = run_iccg<t_cplx>(wf, c);
    ASSERT_EQ(out.status, 0) << out.log;
    EXPECT_EQ(selka_test::lines_of(out.log).at(0), "    === in func. t_cmplx_mtsolv_iccg ===");
    auto it = iter_lines(out.log, GetParam());
    ASSERT_FALSE(it.empty());
    EXPECT_LT(it.back().deps, c.eps_solv);
    auto x = read_solution<t_cplx>(wf);
    EXPECT_LT(rel_err(x, dense_solve(s)), 1e-9);
    // The Hermitian reading of the same upper triangle is another system.
    EXPECT_GT(rel_err(x, dense_solve(s, true)), 1e-2);
}

INSTANTIATE_TEST_SUITE_P(Options, IccgVariant, ::testing::Values(0, 1, 2));

TEST(Iccg, PreconditionersCutIterations)
{
    WorkFolder wf;
    write_system(wf, laplace_2d<double>(12, 12));
    std::size_t count[3];
    for (int opt = 0; opt < 3; ++opt) {
        cntl c = test_cntl();
        c.iopt_solv = opt;
        auto out = run_iccg<double>(wf, c);
        ASSERT_EQ(out.status, 0) << out.log;
        count[opt] = iter_lines(out.log, opt).size();
    }
    EXPECT_LT(count[1], count[2]);
    EXPECT_LT(count[0], count[2]);
}

// A tridiagonal matrix has no fill-in: IC(0) with acc_solv 1 is the exact
// factor, so ICCG ends in its first iteration.
TEST(Iccg, ExactFactorOfTridiagonalMatrixConvergesAtOnce)
{
    WorkFolder wf;
    auto s = laplace_2d<double>(20, 1);
    write_system(wf, s);
    cntl c = test_cntl();
    c.iopt_solv = 1;
    auto out = run_iccg<double>(wf, c);
    ASSERT_EQ(out.status, 0) << out.log;
    auto it = iter_lines(out.log, 1);
    ASSERT_EQ(it.size(), 1u) << out.log;
    EXPECT_EQ(it[0].iter, 0);
    EXPECT_LT(rel_err(read_solution<double>(wf), dense_solve(s)), 1e-13);
}

// The complex factor keeps its pivots real (each is reduced by Re(u^2) d
// only), so even without fill-in it is not the exact factor of a complex
// matrix: unlike the real twin above, ICCG on a complex tridiagonal system
// needs more than one iteration, and still meets the dense solve.
TEST(Iccg, ComplexFactorKeepsItsPivotsReal)
{
    const t_cplx a(0.3, 0.4), b(-0.2, 0.5);
    const t_cplx one(1.0);
    auto tri = make_sys<t_cplx>({{{0, one}, {1, a}}, {{1, one}, {2, b}}, {{2, one}}},
                                {one, one, one});
    std::vector<t_cplx> rows = tri.val;
    t_cmplx_mtsolv_ldlt(rows, tri.idx, test_cntl(), stderr);
    const double d1 = 1.0 - (a * a).real();
    const t_cplx u12 = b / d1;
    const double d2 = 1.0 - (u12 * u12).real() * d1;
    const t_cplx want[5] = {one, a, t_cplx(d1), u12, t_cplx(d2)};
    for (int e = 0; e < 5; ++e) {
        EXPECT_NEAR(std::abs(rows[e] - want[e]), 0.0, 1e-15) << "entry " << e;
        if (e % 2 == 0) {
            EXPECT_EQ(rows[e].imag(), 0.0) << "pivot " << e / 2;
        }
    }

    WorkFolder wf;
    auto s = laplace_2d_jw(20, 1, 1.5);
    write_system(wf, s);
    cntl c = test_cntl();
    c.iopt_solv = 1;
    auto out = run_iccg<t_cplx>(wf, c);
    ASSERT_EQ(out.status, 0) << out.log;
    auto it = iter_lines(out.log, 1);
    EXPECT_GT(it.size(), 1u);
    EXPECT_LT(it.back().deps, c.eps_solv);
    EXPECT_LT(rel_err(read_solution<t_cplx>(wf), dense_solve(s)), 1e-9);
}

// The bilinear (p, A p) of the complex iteration can vanish for a
// non-singular system: A = [[1, -0.75j], [-0.75j, 1]], b = (1, 2j) give
// A b = (2.5, 1.25j) and b.Ab = 0 at the first step. The Note leaves the
// loop unconverged, so the run still warns, with x = 0 written.
TEST(Iccg, BreakdownNoteWithoutConvergenceWarns)
{
    WorkFolder wf;
    const t_cplx off(0.0, -0.75);
    auto s = make_sys<t_cplx>({{{0, t_cplx(1.0)}, {1, off}}, {{1, t_cplx(1.0)}}},
                              {t_cplx(1.0), t_cplx(0.0, 2.0)});
    write_system(wf, s);
    cntl c = test_cntl();
    c.iopt_solv = 2;
    auto out = run_iccg<t_cplx>(wf, c);
    ASSERT_EQ(out.status, 0) << out.log;
    EXPECT_EQ(out.log, "    === in func. t_cmplx_mtsolv_iccg ===\n      ndim = 2 \n"
                       "      Note. {p}[A]{p} is zero.\n"
                       "      Warning. SCG solver not converged: deps = 1.000000e+00, "
                       "eps_solv = 1.000000e-12\n");
    EXPECT_EQ(read_solution<t_cplx>(wf), std::vector<t_cplx>(2, t_cplx(0.0)));
    EXPECT_GT(std::abs(dense_solve(s)[0]), 0.1);
}

// A = [[4, 2], [2, 9]], b = (2, 3): s = (1/2, 1/3), A^ has off-diagonal 1/3
// and b^ = (1, 1) is an eigenvector, so SCG ends exactly at iter 0 with
// x = (3/8, 1/4) and unorm = sqrt(2).
TEST(Iccg, HandComputedTwoByTwoScg)
{
    WorkFolder wf;
    write_system(wf, make_sys<double>({{{0, 4.0}, {1, 2.0}}, {{1, 9.0}}}, {2.0, 3.0}));
    cntl c = test_cntl();
    c.iopt_solv = 2;
    auto out = run_iccg<double>(wf, c);
    ASSERT_EQ(out.status, 0) << out.log;
    EXPECT_EQ(out.log, "    === in func. t_real_mtsolv_iccg ===\n"
                       "      ndim = 2 \n"
                       "       SCG solver convergence iter = 0 deps = 0.000000e+00  "
                       "rnorm = 0.000000e+00 unorm = 1.414214e+00 \n");
    auto x = read_solution<double>(wf);
    ASSERT_EQ(x.size(), 2u);
    EXPECT_NEAR(x[0], 0.375, 1e-15);
    EXPECT_NEAR(x[1], 0.25, 1e-15);
}

TEST(Iccg, OneUnknownWritesBOverDInAllVariants)
{
    for (int opt = 0; opt < 3; ++opt) {
        WorkFolder wf;
        write_system(wf, make_sys<t_cplx>({{{0, t_cplx(3.0, 4.0)}}}, {t_cplx(2.0, -1.0)}));
        cntl c = test_cntl();
        c.iopt_solv = opt;
        auto out = run_iccg<t_cplx>(wf, c);
        ASSERT_EQ(out.status, 0) << out.log;
        auto it = iter_lines(out.log, opt);
        ASSERT_EQ(it.size(), 1u) << out.log;
        EXPECT_EQ(it[0].iter, 0);
        EXPECT_EQ(it[0].deps, 0.0);
        auto x = read_solution<t_cplx>(wf);
        ASSERT_EQ(x.size(), 1u);
        // (2 - j) / (3 + 4j) = (2 - 11j) / 25
        EXPECT_NEAR(x[0].real(), 0.08, 1e-15);
        EXPECT_NEAR(x[0].imag(), -0.44, 1e-15);
    }
}

TEST(Iccg, IterationLimitStopsWithAWarning)
{
    WorkFolder wf;
    auto s = laplace_2d<double>(10, 10);
    write_system(wf, s);
    cntl c = test_cntl();
    c.iopt_solv = 2;
    c.itmax_solv = 3;
    auto out = run_iccg<double>(wf, c);
    ASSERT_EQ(out.status, 0) << out.log;
    auto it = iter_lines(out.log, 2);
    ASSERT_EQ(it.size(), 3u);
    EXPECT_EQ(it[2].iter, 2);
    EXPECT_GT(it[2].deps, c.eps_solv);
    auto lines = selka_test::lines_of(out.log);
    // in func, ndim, three iterations, the warning with reached and asked
    ASSERT_EQ(lines.size(), 6u) << out.log;
    EXPECT_EQ(lines[5], "      Warning. SCG solver not converged: deps = " +
                            lines[4].substr(lines[4].find("deps = ") + 7, 12) +
                            ", eps_solv = 1.000000e-12");
    auto x = read_solution<double>(wf);
    EXPECT_EQ(x.size(), 100u);
    EXPECT_GT(rel_err(x, dense_solve(s)), 1e-6);
}

TEST(Iccg, IterationLimitZeroWritesZeros)
{
    WorkFolder wf;
    write_system(wf, laplace_2d<t_cplx>(4, 4));
    cntl c = test_cntl();
    c.iopt_solv = 1;
    c.itmax_solv = 0;
    auto out = run_iccg<t_cplx>(wf, c);
    ASSERT_EQ(out.status, 0) << out.log;
    EXPECT_EQ(out.log, "    === in func. t_cmplx_mtsolv_iccg ===\n      ndim = 16 \n"
                       "      Warning. ICCG solver not converged: deps = 1.000000e+00, "
                       "eps_solv = 1.000000e-12\n");
    auto x = read_solution<t_cplx>(wf);
    ASSERT_EQ(x.size(), 16u);
    for (auto v : x)
        EXPECT_EQ(v, t_cplx(0.0));
}

TEST(Iccg, ZeroRightHandSideWarnsAndWritesZeros)
{
    WorkFolder wf;
    auto s = laplace_2d<double>(5, 3);
    std::fill(s.b.begin(), s.b.end(), 0.0);
    write_system(wf, s);
    cntl c = test_cntl();
    auto out = run_iccg<double>(wf, c);
    ASSERT_EQ(out.status, 0) << out.log;
    EXPECT_EQ(out.log, "    === in func. t_real_mtsolv_iccg ===\n      ndim = 15 \n"
                       "      Warning. norm of right-side vector is zero.\n");
    EXPECT_EQ(read_solution<double>(wf), std::vector<double>(15, 0.0));
}

TEST(Iccg, ComplexBreakdownIsAFailureNotAZeroRightSide)
{
    // b = (1, j) gives r.r = 1 + j^2 = 0 unconjugated although r is not 0;
    // the system itself (the identity) has the solution (1, j).
    WorkFolder wf;
    write_system(wf, make_sys<t_cplx>({{{0, t_cplx(1.0)}}, {{1, t_cplx(1.0)}}},
                                      {t_cplx(1.0), t_cplx(0.0, 1.0)}));
    cntl c = test_cntl();
    c.iopt_solv = 2;
    auto out = run_iccg<t_cplx>(wf, c);
    EXPECT_EQ(out.status, 1);
    EXPECT_NE(out.log.find("      Error. breakdown of the iteration, {r}[LDLT]-1{r} is zero.\n"),
              std::string::npos) << out.log;
    EXPECT_EQ(out.log.find("right-side vector is zero"), std::string::npos);
}

TEST(Iccg, IllegalOptionStopsBeforeReading)
{
    for (int opt : {-1, 3}) {
        WorkFolder wf;
        cntl c = test_cntl();
        c.iopt_solv = opt;
        // No stream at all: the option is refused before any is touched.
        auto out = selka_test::run_captured(wf.path(), [&](FILE* log) {
            t_real_mtsolv_iccg(c, nullptr, nullptr, nullptr, nullptr, log);
        });
        EXPECT_EQ(out.status, 1);
        EXPECT_EQ(out.log, "    === in func. t_real_mtsolv_iccg ===\n"
                           "      Error. iopt_solv over the limit.\n");
    }
}

TEST(Iccg, SmallPivotStopsWithThePivot)
{
    WorkFolder wf;
    write_system(wf, laplace_2d<double>(3, 3));
    cntl c = test_cntl();
    c.iopt_solv = 1;
    c.acc_solv = 0.0;
    auto out = run_iccg<double>(wf, c);
    EXPECT_EQ(out.status, 1);
    EXPECT_TRUE(out.log.ends_with("      Error. The global matrix is singular.\n"
                                  "             unknown no. = 0  0.000000e+00 \n"))
        << out.log;

    WorkFolder wfc;
    write_system(wfc, laplace_2d<t_cplx>(3, 3));
    out = run_iccg<t_cplx>(wfc, c);
    EXPECT_EQ(out.status, 1);
    EXPECT_TRUE(out.log.ends_with("             unknown no. = 0  0.000000e+00  0.000000e+00 \n"))
        << out.log;
}

// The real scaling test is signed: a diagonal equal to eps_zero passes, a
// negative one fails naming the row from 0.
TEST(Iccg, RealScalingTestIsSigned)
{
    cntl c = test_cntl();
    c.eps_zero = 1e-3;
    {
        WorkFolder wf;
        write_system(wf, make_sys<double>({{{0, 1.0}}, {{1, 1e-3}}}, {1.0, 1e-3}));
        auto out = run_iccg<double>(wf, c);
        EXPECT_EQ(out.status, 0) << out.log;
        auto x = read_solution<double>(wf);
        ASSERT_EQ(x.size(), 2u);
        EXPECT_NEAR(x[1], 1.0, 1e-12);
    }
    {
        WorkFolder wf;
        write_system(wf, make_sys<double>({{{0, 1.0}}, {{1, -4.0}}}, {1.0, 1.0}));
        auto out = run_iccg<double>(wf, c);
        EXPECT_EQ(out.status, 1);
        EXPECT_TRUE(out.log.ends_with("      Error. The global matrix is singular.\n"
                                      "             unknown no. = 1 \n"))
            << out.log;
    }
}

// A complex diagonal on the negative real axis still scales (its factor is
// the principal root j/sqrt(m)) and the system is solved.
TEST(Iccg, ComplexNegativeRealDiagonalScales)
{
    t_cplx s = t_scale_factor(t_cplx(-4.0, 0.0));
    EXPECT_NEAR(s.real(), 0.0, 1e-15);
    EXPECT_NEAR(s.imag(), 0.5, 1e-15);
    t_cplx w = t_scale_factor(t_cplx(3.0, -4.0)); // 1/d = (3 + 4j)/25
    EXPECT_NEAR(std::abs(w * w - t_cplx(3.0, 4.0) / 25.0), 0.0, 1e-15);
    EXPECT_GT(w.real(), 0.0);

    WorkFolder wf;
    auto sys = make_sys<t_cplx>({{{0, t_cplx(-4.0)}, {1, t_cplx(1.0)}}, {{1, t_cplx(-3.0, 1e-9)}}},
                                {t_cplx(1.0), t_cplx(0.0, 2.0)});
    write_system(wf, sys);
    cntl c = test_cntl();
    c.iopt_solv = 2;
    auto out = run_iccg<t_cplx>(wf, c);
    ASSERT_EQ(out.status, 0) << out.log;
    EXPECT_LT(rel_err(read_solution<t_cplx>(wf), dense_solve(sys)), 1e-10);
}

TEST(Iccg, UnwritableSolutionStops)
{
    WorkFolder wf;
    write_system(wf, laplace_2d<double>(3, 2));
    wf.write("t-femr-solution.tmp", "");
    cntl c = test_cntl();
    auto out = selka_test::run_captured(wf.path(), [&](FILE* log) {
        FILE* fi = std::fopen("t-matrix-index.tmp", "rb");
        FILE* fm = std::fopen("t-femr-matrix.tmp", "rb");
        FILE* fv = std::fopen("t-femr-vector.tmp", "rb");
        FILE* fs = std::fopen("t-femr-solution.tmp", "rb"); // writes fail
        t_real_mtsolv_iccg(c, fi, fm, fv, fs, log);
    });
    EXPECT_EQ(out.status, 1);
    EXPECT_TRUE(out.log.ends_with("      Error. in t-femr-solution.tmp(w1).\n")) << out.log;
}

} // namespace
