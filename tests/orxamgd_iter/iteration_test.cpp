// The residual-cutting iteration through the loaded library: the five
// residual measures, the step limit, the strategy changes up to the
// smoothing limit, a step that reaches the tolerance, and a Poisson system
// with a linear solution.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "param_copy.hpp"

using namespace amgd_iter;

namespace {

// The four numbers of a step line " rcamg_dns22; time log10(Abrs)
// log10(rnorm) rate".
struct step_line {
    double time = 0, log_abrs = 0, log_rnorm = 0, rate = 0;
};

std::vector<step_line> step_lines(const std::string& log)
{
    std::vector<step_line> out;
    for (const std::string& l : lines_with(log, " rcamg_dns22; ")) {
        step_line s;
        if (std::sscanf(l.c_str() + l.find(';') + 1, "%lf%lf%lf%lf", &s.time, &s.log_abrs,
                        &s.log_rnorm, &s.rate) == 4)
            out.push_back(s);
    }
    return out;
}

param_copy& multigrid_copy()
{
    static param_copy c(multigrid_4x4);
    return c;
}

} // namespace

TEST(OrxamgdIteration, EachResidualMeasureConvergesAndMeasuresTheReturnedSolution)
{
    using measure_fn = std::function<double(const row_system&, const std::vector<double>&,
                                            const std::vector<double>&)>;
    auto max_abs = [](const std::vector<double>& v) {
        double m = 0.0;
        for (double e : v)
            m = std::max(m, std::fabs(e));
        return m;
    };
    struct measure_case {
        int lepssw;
        measure_fn measure;   // of the caller's system, X returned and r = b - A X
    };
    const measure_case cases[] = {
        {1, [](const row_system& s, const std::vector<double>&, const std::vector<double>& r) {
             return norm2(r) / norm2(s.b);
         }},
        {2, [](const row_system& s, const std::vector<double>&, const std::vector<double>& r) {
             std::vector<double> wr(r.size()), wb(r.size());
             int pos = 0;
             for (int i = 0; i < s.nd(); ++i) {
                 double row = std::fabs(s.ad[i]);
                 for (int k = 0; k < s.lnd[i]; ++k, ++pos)
                     row += std::fabs(s.alu[pos]);
                 wr[i] = r[i] / row;
                 wb[i] = s.b[i] / row;
             }
             return norm2(wr) / norm2(wb);
         }},
        {3, [](const row_system& s, const std::vector<double>&, const std::vector<double>& r) {
             double a = 0, b = 0;
             for (int i = 0; i < s.nd(); ++i)
                 a += std::fabs(r[i]), b += std::fabs(s.b[i]);
             return a / b;
         }},
        {4, [&](const row_system& s, const std::vector<double>&, const std::vector<double>& r) {
             return max_abs(r) / max_abs(s.b);
         }},
        {5, [&](const row_system&, const std::vector<double>& x, const std::vector<double>& r) {
             const double m = max_abs(x);
             for (std::size_t i = 0; i < x.size(); ++i)
                 if (std::fabs(x[i]) == m)
                     return std::fabs(r[i]) / m;
             return -1.0;
         }},
    };
    param_copy& lib = multigrid_copy();
    ASSERT_NE(lib.two, nullptr);
    const row_system s = smooth_grid(4);
    for (const auto& c : cases) {
        SCOPED_TRACE("LEPSSW " + std::to_string(c.lepssw));
        lib.mark();
        // A residual far above rounding, so that the test's own residual
        // agrees with the library's.
        const double eps = 1e-6;
        outcome o = solve(lib.two, s, c.lepssw, eps);
        const std::string log = lib.log();
        EXPECT_LE(o.code, 999) << log;
        EXPECT_LE(o.abrs, eps);
        EXPECT_GE(o.nstp, 1);
        EXPECT_LE(amgd_test::max_error(o.x, s.xstar), 1e-4);
        EXPECT_EQ(log.find("Switch to rcsor"), std::string::npos);
        const double expected = c.measure(s, o.x, residual(s, o.x));
        EXPECT_NEAR(o.abrs, expected, 1e-6 * expected) << log;

        // Every step logs the measure beside the 2-norm; only switch 1
        // measures by the 2-norm itself, the others by their reference.
        const std::vector<step_line> steps = step_lines(log);
        ASSERT_EQ(steps.size(), static_cast<std::size_t>(o.nstp) + 1) << log;
        EXPECT_EQ(lines_with(log, "; stots=").empty(), c.lepssw == 1) << log;
        bool differs = false;
        for (const step_line& st : steps)
            differs = differs || std::fabs(st.log_abrs - st.log_rnorm) > 1e-4;
        EXPECT_EQ(differs, c.lepssw != 1) << log;
        EXPECT_NEAR(steps.back().log_abrs, std::log10(o.abrs), 2e-5);
    }
}

TEST(OrxamgdIteration, StepLimitOfOneEndsWith1000AfterOneStep)
{
    param_copy& lib = multigrid_copy();
    const row_system s = smooth_grid(4);
    lib.mark();
    outcome o = solve(lib.two, s, 1, 1e-14, 1);
    EXPECT_EQ(o.code, 1000);
    EXPECT_EQ(o.nstp, 1);
    EXPECT_EQ(lines_with(lib.log(), " (rcamg_dns22) W01000;").size(), 1u) << lib.log();
    // The one step stands: Abrs measures its solution.
    EXPECT_LT(o.abrs, 1.0);
    EXPECT_NEAR(o.abrs, norm2(residual(s, o.x)) / norm2(s.b), 1e-12 * o.abrs);
}

// With a least rate no step can reach, every step changes the strategy and
// is undone, until the post-smoothing reaches its limit (slot 34 = 13).
TEST(OrxamgdIteration, PoorStepsRaiseTheSmoothingThenEndWith1001ForTheSolutionReturned)
{
    param_copy lib("PARAM\n7 4\nRCZZZ 1e30\n");
    ASSERT_NE(lib.two, nullptr);
    const row_system s = smooth_grid(4);
    const std::vector<double> x0(s.ad.size(), 0.5);
    lib.mark();
    outcome o = solve(lib.two, s, 1, 1e-30, 500, x0);
    const std::string log = lib.log();
    const std::vector<std::string> expected = {
        " nru=   2;   nsbor=   0", " nru=   2;   nsbor=  -2", " nru=   4;   nsbor=  -4",
        " nru=   6;   nsbor=  -6", " nru=   8;   nsbor=  -8", " nru=  10;   nsbor= -10",
        " nru=  12;   nsbor= -12"};
    EXPECT_EQ(lines_with(log, ";   nsbor="), expected) << log;
    EXPECT_EQ(lines_with(log, " (rcamg_dns22) W01001;").size(), 1u) << log;
    EXPECT_EQ(o.code, 1001);
    EXPECT_EQ(o.nstp, 8);
    // Every update was undone: X is the start, and Abrs measures it.
    EXPECT_EQ(o.x, x0);
    const double recomputed = norm2(residual(s, o.x)) / norm2(s.b);
    EXPECT_NEAR(o.abrs, recomputed, 1e-12 * recomputed);

    // A step that reaches the tolerance stands, however poor its rate.
    lib.mark();
    outcome ok = solve(lib.two, s, 1, 0.5, 500, x0);
    EXPECT_LE(ok.code, 999) << lib.log();
    EXPECT_EQ(ok.nstp, 1);
    EXPECT_LE(ok.abrs, 0.5);
    EXPECT_NE(ok.x, x0);
    EXPECT_NEAR(ok.abrs, norm2(residual(s, ok.x)) / norm2(s.b), 1e-12);
}

// u = 1/2 + i/4 - j/8 on the grid: every product is exact in binary, so b
// = A u holds exactly and u is the solution of the discrete system.
TEST(OrxamgdIteration, PoissonWithALinearSolutionIsSolvedToTheTolerance)
{
    amgd_test::library& lib = amgd_test::lib();
    ASSERT_NE(lib.two, nullptr);
    const int n = 40;
    row_system s = amgd_test::grid(n, 1, 1);
    s.xstar.resize(s.ad.size());
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            s.xstar[j * n + i] = 0.5 + 0.25 * i - 0.125 * j;
    s.make_rhs();
    lib.mark();
    outcome o = solve(lib.two, s, 1, 1e-12);
    EXPECT_LE(o.code, 999) << lib.log();
    EXPECT_LE(o.abrs, 1e-12);
    EXPECT_LE(amgd_test::max_error(o.x, s.xstar), 1e-8);
    EXPECT_EQ(lib.log().find("Switch to rcsor"), std::string::npos);
    EXPECT_GE(step_lines(lib.log()).size(), 2u);
}
