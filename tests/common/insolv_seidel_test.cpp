// Gauss-Seidel solver: convergence against a dense solve, hand-computed
// sweeps, the iteration log and the two-group convergence measure.
#include <cstdio>

#include <gtest/gtest.h>

#include "insolv/mtsolv_seidel.hpp"
#include "insolv_support.hpp"

using namespace insolv_test;

namespace {

selka_test::Outcome run_seidel(const WorkFolder& wf, const cntl& c)
{
    return run_entries<double>(wf, c, {t_real_mtsolv_seidel});
}

// (iter, eps) of every convergence line, each checked for its exact form by
// printing its numbers again.
std::vector<std::pair<int, double>> gs_lines(const std::string& log)
{
    const char* fmt = "      GS solver convergence iter = %d  eps = %le ";
    std::vector<std::pair<int, double>> out;
    for (const std::string& l : selka_test::lines_of(log)) {
        if (l.find("GS solver") == std::string::npos)
            continue;
        int iter = 0;
        double eps = 0;
        EXPECT_EQ(std::sscanf(l.c_str(), fmt, &iter, &eps), 2) << l;
        char again[128];
        std::snprintf(again, sizeof again, fmt, iter, eps);
        EXPECT_EQ(l, again);
        out.push_back({iter, eps});
    }
    return out;
}

// Replaces the int32 trailer (the last four bytes) of a file.
void set_trailer(const WorkFolder& wf, const std::string& name, std::int32_t v)
{
    std::string bytes = wf.read(name);
    std::memcpy(bytes.data() + bytes.size() - 4, &v, 4);
    wf.write(name, bytes);
}

class SeidelRelaxation : public ::testing::TestWithParam<double> {};

TEST_P(SeidelRelaxation, DiagonallyDominantSystemMatchesDenseSolve)
{
    WorkFolder wf;
    auto s = laplace_2d<double>(9, 8, 2.0); // diagonal 6 against four -1
    write_system(wf, s);
    cntl c = test_cntl();
    c.acc_solv = GetParam();
    auto out = run_seidel(wf, c);
    ASSERT_EQ(out.status, 0) << out.log;
    auto lines = selka_test::lines_of(out.log);
    EXPECT_EQ(lines.at(0), "    === in func. t_real_mtsolv_seidel ===");
    EXPECT_EQ(lines.at(1), "      ndim = 72 ");
    auto it = gs_lines(out.log);
    ASSERT_GT(it.size(), 3u);
    for (std::size_t k = 0; k < it.size(); ++k)
        EXPECT_EQ(it[k].first, static_cast<int>(k) + 1); // k = 0 is never tested
    EXPECT_LT(it.back().second, c.eps_solv);
    EXPECT_LT(rel_err(read_solution<double>(wf), dense_solve(s)), 1e-10);
}

INSTANTIATE_TEST_SUITE_P(Omega, SeidelRelaxation, ::testing::Values(1.0, 0.8, 1.2));

// A run stopped before a convergence test counts the first sweep's change,
// all of it.
const std::string not_converged =
    "      Warning. GS solver not converged: eps = 1.000000e+00, eps_solv = 1.000000e-12\n";

// A = [[4, 2], [2, 9]], b = (2, 3): b^ = (1, 1), a^ = 1/3. The first sweep
// from x = 0 gives y = (1, 2/3), unscaled (1/2, 2/9).
TEST(Seidel, OneSweepIsWrittenWithoutConvergenceLine)
{
    WorkFolder wf;
    write_system(wf, make_sys<double>({{{0, 4.0}, {1, 2.0}}, {{1, 9.0}}}, {2.0, 3.0}));
    cntl c = test_cntl();
    c.itmax_solv = 1;
    auto out = run_seidel(wf, c);
    ASSERT_EQ(out.status, 0) << out.log;
    EXPECT_EQ(out.log, "    === in func. t_real_mtsolv_seidel ===\n      ndim = 2 \n" + not_converged);
    auto x = read_solution<double>(wf);
    ASSERT_EQ(x.size(), 2u);
    EXPECT_NEAR(x[0], 0.5, 1e-15);
    EXPECT_NEAR(x[1], 2.0 / 9.0, 1e-15);
}

TEST(Seidel, LimitZeroAndZeroRightHandSideWriteZeros)
{
    WorkFolder wf;
    auto s = laplace_2d<double>(3, 3, 1.0);
    write_system(wf, s);
    cntl c = test_cntl();
    c.itmax_solv = 0;
    auto out = run_seidel(wf, c);
    ASSERT_EQ(out.status, 0) << out.log;
    EXPECT_EQ(out.log, "    === in func. t_real_mtsolv_seidel ===\n      ndim = 9 \n" + not_converged);
    EXPECT_EQ(read_solution<double>(wf), std::vector<double>(9, 0.0));

    std::fill(s.b.begin(), s.b.end(), 0.0);
    write_system(wf, s);
    c.itmax_solv = 100;
    out = run_seidel(wf, c);
    ASSERT_EQ(out.status, 0) << out.log;
    EXPECT_TRUE(out.log.ends_with("      Warning. norm of right-side vector is zero.\n"));
    EXPECT_EQ(read_solution<double>(wf), std::vector<double>(9, 0.0));
}

// ndim 1: every sweep is b^, so with omega 1 the sweep of k = 1 repeats x
// and eps is 0; the file holds b / a.
TEST(Seidel, OneUnknownEndsAtFirstTest)
{
    WorkFolder wf;
    write_system(wf, make_sys<double>({{{0, 8.0}}}, {2.0}));
    cntl c = test_cntl();
    auto out = run_seidel(wf, c);
    ASSERT_EQ(out.status, 0) << out.log;
    EXPECT_TRUE(out.log.ends_with("      GS solver convergence iter = 1  eps = 0.000000e+00 \n"))
        << out.log;
    EXPECT_EQ(gs_lines(out.log).size(), 1u);
    auto x = read_solution<double>(wf);
    ASSERT_EQ(x.size(), 1u);
    EXPECT_NEAR(x[0], 0.25, 1e-16);
}

// Two decoupled pairs: group 1 (unknowns 0, 1) has a large, quickly
// converging solution, group 2 (2, 3) a small, slowly converging one. As one
// group the large part hides the slow one; split at ndim1 = 2 the slow group
// decides, which takes more sweeps and leaves it more accurate.
TEST(Seidel, SecondGroupHasItsOwnMeasure)
{
    auto s = make_sys<double>({{{0, 10.0}, {1, 1.0}}, {{1, 10.0}}, {{2, 1.0}, {3, 0.95}}, {{3, 1.0}}},
                              {1e4, 1e4, 1.0, 0.5});
    auto ref = dense_solve(s);
    cntl c = test_cntl();
    c.eps_solv = 1e-6;
    std::size_t sweeps[2];
    double err2[2];
    for (int split = 0; split < 2; ++split) {
        WorkFolder wf;
        write_system(wf, s);
        if (split == 1)
            for (const char* f : {"t-matrix-index.tmp", "t-femr-matrix.tmp", "t-femr-vector.tmp"})
                set_trailer(wf, f, 2);
        auto out = run_seidel(wf, c);
        ASSERT_EQ(out.status, 0) << out.log;
        sweeps[split] = gs_lines(out.log).size();
        auto x = read_solution<double>(wf);
        err2[split] = std::hypot(x[2] - ref[2], x[3] - ref[3]) / std::hypot(ref[2], ref[3]);
    }
    EXPECT_GT(sweeps[1], sweeps[0]);
    EXPECT_LT(err2[1], err2[0]);
    EXPECT_LT(err2[1], 1e-4);
}

TEST(Seidel, NegativeTrailerIsRefused)
{
    WorkFolder wf;
    write_system(wf, laplace_2d<double>(2, 2, 1.0));
    for (const char* f : {"t-matrix-index.tmp", "t-femr-matrix.tmp", "t-femr-vector.tmp"})
        set_trailer(wf, f, -1);
    auto out = run_seidel(wf, test_cntl());
    EXPECT_EQ(out.status, 1);
    EXPECT_TRUE(out.log.ends_with("      Error. ndim1 < 0 \n")) << out.log;
}

} // namespace
