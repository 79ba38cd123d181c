// The Hermite spline: exact lines, a hand-solved quadratic, the evaluation
// of a cubic from its exact slopes, extrapolation and the input errors.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "t_spline.hpp"

namespace {

constexpr double eps = 1e-12;

struct Spline {
    std::vector<double> x, y, s, h;
    std::vector<t_spline_row> rows;

    Spline(std::vector<double> xs, std::vector<double> ys) : x(std::move(xs)), y(std::move(ys))
    {
        s.resize(x.size());
        h.resize(x.size());
        rows.resize(x.size());
        t_set_spline(static_cast<int>(x.size()), x.data(), y.data(), s.data(), h.data(),
                     rows.data(), eps, stderr);
    }
    double at(double xx) const
    {
        return t_spline_refer(static_cast<int>(x.size()), x.data(), y.data(), s.data(), xx, eps,
                              stderr);
    }
};

} // namespace

TEST(Spline, LinesAreReproducedEverywhereAlsoBeyondTheEnds)
{
    // Uneven spacing so that the elimination has real work to do.
    const Spline line({0.0, 1.0, 2.0}, {0.0, 1.0, 2.0});
    const Spline uneven({-3.0, -1.0, 0.5, 4.0, 4.25}, {-5.0, -1.0, 2.0, 9.0, 9.5});
    for (double sl : line.s)
        EXPECT_NEAR(sl, 1.0, 1e-14);
    for (double sl : uneven.s)
        EXPECT_NEAR(sl, 2.0, 1e-13);
    const Spline two({1.0, 3.0}, {2.0, -2.0});
    for (double xx : {-10.0, 0.0, 0.5, 1.0, 1.7, 2.0, 3.0, 5.0, 10.0}) {
        EXPECT_NEAR(line.at(xx), xx, 1e-13) << xx;
        EXPECT_NEAR(uneven.at(xx), 2.0 * xx + 1.0, 1e-12) << xx;
        EXPECT_NEAR(two.at(xx), 4.0 - 2.0 * xx, 1e-13) << xx;
    }
}

TEST(Spline, QuadraticGetsTheHandSolvedSlopesAndValues)
{
    // y = x^2 at 0, 1, 2: end chords 1 and 3, the middle row
    // 1 s0 + 4 s1 + 1 s2 = 3 (1 - 0) + 3 (4 - 1) gives s1 = 2.
    const Spline q({0.0, 1.0, 2.0}, {0.0, 1.0, 4.0});
    EXPECT_DOUBLE_EQ(q.s[0], 1.0);
    EXPECT_DOUBLE_EQ(q.s[1], 2.0);
    EXPECT_DOUBLE_EQ(q.s[2], 3.0);
    // Hermite cubic on [0, 1] with slopes 1 and 2: 0.5 - 0.25 + 0.125.
    EXPECT_DOUBLE_EQ(q.at(0.5), 0.375);
    // At the table points the values, at the last one too.
    EXPECT_DOUBLE_EQ(q.at(1.0), 1.0);
    EXPECT_DOUBLE_EQ(q.at(2.0), 4.0);
    // Beyond the ends the end slopes.
    EXPECT_DOUBLE_EQ(q.at(3.0), 7.0);
    EXPECT_DOUBLE_EQ(q.at(-1.0), -1.0);
}

TEST(Spline, EvaluationReproducesACubicFromItsExactSlopes)
{
    auto f = [](double x) { return 2.0 * x * x * x - x * x + 0.5 * x - 3.0; };
    auto df = [](double x) { return 6.0 * x * x - 2.0 * x + 0.5; };
    const std::vector<double> x{-2.0, -0.5, 0.0, 1.5, 3.0};
    std::vector<double> y, s;
    for (double xi : x) {
        y.push_back(f(xi));
        s.push_back(df(xi));
    }
    for (double xx = -2.0; xx <= 3.0; xx += 0.125)
        EXPECT_NEAR(t_spline_refer(5, x.data(), y.data(), s.data(), xx, eps, stderr), f(xx), 1e-11)
            << xx;
}

TEST(SplineDeathTest, BadTablesEndTheRun)
{
    std::vector<double> s(3), h(3);
    std::vector<t_spline_row> rows(3);
    const std::vector<double> x{0.0, 1.0, 1.0}, y{0.0, 1.0, 2.0};
    EXPECT_EXIT(t_set_spline(3, x.data(), y.data(), s.data(), h.data(), rows.data(), eps, stderr),
                testing::ExitedWithCode(1),
                "in func. t_set_spline .*\n.*interval between i and \\(i\\+1\\) data < zero.\n"
                " *i === 1 ");
    EXPECT_EXIT(t_set_spline(1, x.data(), y.data(), s.data(), h.data(), rows.data(), eps, stderr),
                testing::ExitedWithCode(1), "no. of data too small");
    EXPECT_EXIT(t_spline_refer(1, x.data(), y.data(), s.data(), 0.0, eps, stderr),
                testing::ExitedWithCode(1), "in func. t_spline_refer .*\n.*no. of data too small");
}
