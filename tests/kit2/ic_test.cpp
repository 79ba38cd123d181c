// The incomplete Cholesky family: solves against exact references, the
// shift schedules with their log lines, the fill rules, and each factor as
// a preconditioner of CG on a Poisson problem.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ic_problem.hpp"
#include "kit2_support.hpp"
#include "work_folder.hpp"

using namespace kit2;
using selka_test::lines_of;

namespace {

struct Named {
    const char* name;
    Member member;
    bool scaled;
};

const Named all_fixed[] = {
    {"mkic", mkic, false},   {"mkic2", mkic2, false}, {"mkic4", mkic4, true},
    {"mkic4a", mkic4a, true}, {"mkic40", mkic40, true}, {"mkic4b", mkic4b, true},
};

struct NamedFill {
    const char* name;
    FillMember member;
};

const NamedFill all_fill[] = {{"mkic41", mkic41}, {"mkic41b", mkic41b}, {"mkic41c", mkic41c}};

double relative_residual(const Sym& a, const std::vector<double>& x, const std::vector<double>& b,
                         double gamma = 1.0)
{
    std::vector<double> r = times(a, x, gamma);
    for (std::size_t i = 0; i < r.size(); ++i)
        r[i] = b[i] - r[i];
    return norm(r) / norm(b);
}

std::vector<double> ramp(int n)
{
    std::vector<double> b(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        b[i] = 1.0 + 0.5 * std::sin(1.0 + i);
    return b;
}

const std::string tag = " (mkic      )";

// 2 x 2: [[a1, b], [b, a2]]; the second pivot is a2 - b^2 / a1 at gamma 1.
Sym pair(double a1, double b, double a2)
{
    std::map<std::pair<int, int>, double> off;
    add_pair(off, 1, 2, b);
    return make_sym(2, {a1, a2}, off);
}

} // namespace

TEST(KitIc, EveryMemberSolvesATridiagonalMatrixExactly)
{
    // No fill exists for a chain, so every factor is complete: M = A_gamma.
    const Sym a = tridiagonal(12, 2.0, -1.0);
    const std::vector<double> b = ramp(12);
    for (const Named& m : all_fixed) {
        const Factor f = factor(m.member, a, 0.5, m.scaled);
        EXPECT_DOUBLE_EQ(f.ganma, 0.5) << m.name;
        EXPECT_LT(relative_residual(a, f.solve(b), b, 1.5), 1e-13) << m.name;
    }
    for (const NamedFill& m : all_fill) {
        const Factor f = factor(m.member, a, 0.0);
        EXPECT_LT(relative_residual(a, f.solve(b), b, 1.0 + f.ganma), 1e-13) << m.name;
        for (int i = 1; i < 12; ++i)
            EXPECT_EQ(f.entries(i), 1) << m.name << " row " << i << " gained fill";
    }
}

TEST(KitIc, Mkic41cWithoutAThresholdIsTheCompleteFactor)
{
    const Sym a = random_spd(40, 7);
    const std::vector<double> b = ramp(40);
    const Factor f = factor(mkic41c, a, 0.0);
    EXPECT_EQ(f.ganma, 0.0);
    EXPECT_LT(relative_residual(a, f.solve(b), b), 1e-10);
    // The incomplete factor of the same matrix is not exact.
    const Factor f0 = factor(mkic2, a, 1e-12, false);
    EXPECT_GT(relative_residual(a, f0.solve(b), b), 1e-6);
}

TEST(KitIc, Mkic40WithoutDropsIsTheScaledMkic2)
{
    const Sym a = poisson(5);
    const Factor u = factor(mkic2, a, 0.0, false);
    const Factor s = factor(mkic40, a, 0.0, true);
    ASSERT_EQ(u.ipu, s.ipu);
    for (int i = 0; i < a.nd; ++i) {
        EXPECT_NEAR(s.d[i], u.d[i], 1e-14 * u.d[i]);
        for (int e = u.ipu[i] - 1; e < u.ipu[i + 1] - 1; ++e) {
            EXPECT_EQ(s.lntu[e], u.lntu[e]);
            EXPECT_NEAR(s.u[e], u.u[e] / u.d[i], 1e-14);
        }
    }
    const std::vector<double> b = ramp(a.nd), xu = u.solve(b), xs = s.solve(b);
    for (int i = 0; i < a.nd; ++i)
        EXPECT_NEAR(xs[i], xu[i], 1e-12 * std::fabs(xu[i]));
}

TEST(KitIc, EveryFactorSpeedsUpCgOnPoisson32)
{
    const Sym a = poisson(32);
    const std::vector<double> b = ramp(a.nd);
    std::vector<double> x;
    const int plain = pcg(a, b, x, [](const std::vector<double>& r) { return r; });
    ASSERT_LT(plain, 2000);
    auto steps = [&](const Factor& f) {
        const int n = pcg(a, b, x, [&](const std::vector<double>& r) { return f.solve(r); });
        EXPECT_LT(relative_residual(a, x, b), 1e-7);
        return n;
    };
    for (const Named& m : all_fixed)
        EXPECT_LT(steps(factor(m.member, a, 0.0, m.scaled)), plain) << m.name;
    for (const NamedFill& m : all_fill)
        EXPECT_LT(steps(factor(m.member, a, m.member == mkic41c ? 0.01 : 0.0)), plain)
            << m.name;
}

TEST(KitIc, ScheduleTableGivesTheShiftUsedAndItsLines)
{
    // d1 = b = 2^-30: the update b^2 / d1 = 2^-30 (scaled entry 1, kept by
    // every member) and the sums near 1e-8 are exact.
    const double tiny = std::ldexp(1.0, -30);
    struct Case {
        const char* what;
        Sym a;
        double g;
        double ganma;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"automatic, the step becomes 0.1 after 1.10", pair(1, 1.16, 1), 0.0, 0.2,
         {tag + "       : automatic ganma select", tag + "       :     ganma=  0.200000000000000"}},
        {"automatic, first success at 1.05", pair(1, 1.045, 1), 0.0, 0.05,
         {tag + "       : automatic ganma select",
          tag + "       :     ganma=  0.500000000000000E-001"}},
        {"fixed steps of 0.05 without a switch", pair(1, 1.12, 1), -0.05, 0.15,
         {tag + "       : ganma select", tag + "       :     ganma=  0.150000000000000"}},
        {"one attempt that fails", pair(1, 2, 1), 0.5, 0.5,
         {tag + "       :     ganma=  0.500000000000000", tag + " W01080;"}},
        {"a pivot of exactly 1e-8 passes", pair(tiny, tiny, 1e-8 + tiny), 0.0, 0.0,
         {tag + "       : automatic ganma select",
          tag + "       :     ganma=  0.000000000000000E+000"}},
        {"a pivot just below 1e-8 fails", pair(tiny, tiny, std::nextafter(1e-8, 0.0) + tiny),
         0.0, 0.01,
         {tag + "       : automatic ganma select",
          tag + "       :     ganma=  0.100000000000000E-001"}},
    };
    for (const Case& c : cases)
        for (const Named& m : all_fixed) {
            if (std::string(m.name) == "mkic4b" && c.g == 0.0 && c.ganma > 0.0)
                continue;  // its automatic steps are 0.1 from the start (below)
            LogCapture log;
            const Factor f = factor(m.member, c.a, c.g, m.scaled);
            EXPECT_NEAR(f.ganma, c.ganma, 1e-12) << m.name << ": " << c.what;
            EXPECT_EQ(lines_of(log.text()), c.lines) << m.name << ": " << c.what;
        }
}

TEST(KitIc, FailedSchedulesReturnTheShiftOfTheFactorReturned)
{
    // Every attempt fails: the last attempt's shift is reported with the
    // warning, attempt 101 (21, 20) included in the pivot test.
    const Sym a = pair(1, 20, 1);
    struct Case {
        const char* name;
        std::function<Factor()> run;
        double ganma;
        bool schedule_line;
    };
    const Case cases[] = {
        {"mkic", [&] { return factor(mkic, a, 0.0, false); }, 9.1, true},
        {"mkic2", [&] { return factor(mkic2, a, 0.0, false); }, 9.1, true},
        {"mkic4", [&] { return factor(mkic4, a, 0.0, true); }, 9.1, true},
        {"mkic4a", [&] { return factor(mkic4a, a, 0.0, true); }, 9.1, true},
        {"mkic40", [&] { return factor(mkic40, a, 0.0, true); }, 9.1, true},
        {"mkic4b", [&] { return factor(mkic4b, a, 0.0, true); }, 10.0, true},
        {"mkic41b", [&] { return factor(mkic41b, a, 0.0); }, 0.02, true},
        {"mkic41c", [&] { return factor(mkic41c, a, 0.05); }, 0.19, false},
    };
    for (const Case& c : cases) {
        LogCapture log;
        const Factor f = c.run();
        EXPECT_NEAR(f.ganma, c.ganma, 1e-9) << c.name;
        const std::vector<std::string> lines = lines_of(log.text());
        ASSERT_EQ(lines.size(), c.schedule_line ? 3u : 2u) << c.name;
        const std::string shift = lines[lines.size() - 2];
        ASSERT_EQ(shift.rfind(tag + "       :     ganma=", 0), 0u) << shift;
        EXPECT_NEAR(std::stod(shift.substr(tag.size() + 19)), c.ganma, 1e-9) << c.name;
        EXPECT_EQ(lines.back(), tag + " W01080;") << c.name;
        // The pivots are those of the last attempt: gamma a - b^2 / (gamma a).
        const double gamma = 1.0 + f.ganma;
        EXPECT_NEAR(f.d[1], gamma - 400.0 / gamma, 1e-9) << c.name;
    }
}

TEST(KitIc, RowsAFailedAttemptDidNotReachAreScaledToo)
{
    // Row 1 sends the pivot of row 2 below the floor; row 2 is never reached
    // and its entry must still come back as u / d.
    std::map<std::pair<int, int>, double> off;
    add_pair(off, 1, 2, 20.0);
    add_pair(off, 2, 3, 5.0);
    const Sym a = make_sym(3, {1, 1, 1}, off);
    const Factor ref = factor(mkic2, a, 1.0, false);
    for (const Named& m : all_fixed) {
        if (!m.scaled)
            continue;
        const Factor f = factor(m.member, a, 1.0, true);
        EXPECT_DOUBLE_EQ(f.d[1], 2.0 - 400.0 / 2.0) << m.name;
        ASSERT_EQ(f.entries(2), 1) << m.name;
        EXPECT_DOUBLE_EQ(f.u[f.ipu[1] - 1], 5.0 / f.d[1]) << m.name;
        // The same factor as the unscaled one, stored scaled.
        EXPECT_DOUBLE_EQ(f.u[f.ipu[1] - 1], ref.u[ref.ipu[1] - 1] / ref.d[1]) << m.name;
    }
    const Factor f = factor(mkic41b, a, 1.0);
    ASSERT_EQ(f.entries(2), 1);
    EXPECT_DOUBLE_EQ(f.u[f.ipu[1] - 1], 5.0 / f.d[1]);
}

TEST(KitIc, OneLevelOfFillInMkic4b)
{
    // Row 1 holds columns 2 and 3, row 2 does not hold 3: row 2 gains it.
    std::map<std::pair<int, int>, double> off;
    add_pair(off, 1, 2, -1.0);
    add_pair(off, 1, 3, -1.0);
    const Sym a = make_sym(3, {4, 4, 4}, off);
    const Factor f = factor(mkic4b, a, 0.0, true);
    EXPECT_EQ(f.ipu, (std::vector<int>{1, 3, 4, 4}));
    EXPECT_EQ(f.lntu[2], 3);
    // u23 = -(1/4)(1/4) 4 = -0.25 over d2 = 4 - 1/4.
    EXPECT_DOUBLE_EQ(f.u[2], -0.25 / 3.75);
    EXPECT_DOUBLE_EQ(f.d[2], 4.0 - 0.25 - 3.75 * f.u[2] * f.u[2]);
    // The same matrix in mkic4 keeps the input pattern.
    EXPECT_EQ(factor(mkic4, a, 0.0, true).ipu, (std::vector<int>{1, 3, 3, 3}));
}

TEST(KitIc, Mkic4bRowsHoldAtMostTwiceTheirInputLength)
{
    // Row 1 couples to 2..6; row 2 (input length 1, no upper entry) has
    // room for two columns and gains 3 and 4 only.
    std::map<std::pair<int, int>, double> off;
    for (int j = 2; j <= 6; ++j)
        add_pair(off, 1, j, -1.0);
    const Sym a = make_sym(6, {10, 10, 10, 10, 10, 10}, off);
    const Factor f = factor(mkic4b, a, 0.0, true);
    ASSERT_EQ(f.entries(2), 2);
    EXPECT_EQ(f.lntu[f.ipu[1] - 1], 3);
    EXPECT_EQ(f.lntu[f.ipu[1]], 4);
}

TEST(KitIc, FillBeyondTheRoomGivenStopsWithTheMemoryLine)
{
    // A star with its centre first: eliminating row 1 fills every pair of
    // later rows (fill 0.5 in size, scaled
    // 0.067, kept by all three members).
    std::map<std::pair<int, int>, double> off;
    for (int j = 2; j <= 8; ++j)
        add_pair(off, 1, j, -2.0);
    const Sym a = make_sym(8, std::vector<double>(8, 8.0), off);
    for (const NamedFill& m : all_fill) {
        const std::size_t room = 10;  // upper triangle 7, complete factor 28
        std::vector<double> u(room + 4, -7.0);
        std::vector<int> lntu(room + 4, -7), ipu(9, 0);
        std::vector<double> d(8, 0.0);
        double g = 0.0;
        const int nd = 8, ns = static_cast<int>(a.alu.size()), mu = static_cast<int>(room);
        LogCapture log;
        m.member(d.data(), u.data(), a.ad.data(), a.alu.data(), &g, a.lnt.data(), lntu.data(),
                 a.ipa.data(), ipu.data(), &nd, &ns, &mu);
        const std::string text = log.text();
        EXPECT_NE(text.find(tag + " E20200;"), std::string::npos) << m.name;
        for (std::size_t k = room; k < u.size(); ++k) {
            EXPECT_EQ(u[k], -7.0) << m.name << " wrote past its room";
            EXPECT_EQ(lntu[k], -7) << m.name << " wrote past its room";
        }
    }
}

TEST(KitIc, MkicCopiesAnUnsymmetricPatternWhole)
{
    // Only upper entries are stored: three upper entries in NS = 3.
    Sym a;
    a.nd = 3;
    a.ad = {4, 4, 4};
    a.alu = {-1, -1, -1};
    a.lnt = {2, 3, 3};
    a.ipa = {1, 3, 4, 4};
    const Factor f = factor(mkic, a, 0.0, false, 3);
    const Factor g = factor(mkic2, a, 0.0, false, 3);
    EXPECT_EQ(f.d, g.d);
    EXPECT_EQ(f.u, g.u);
    EXPECT_EQ(f.ipu, (std::vector<int>{1, 3, 4, 4}));
}

TEST(KitIc, Mkic41TakesOneAttemptWithoutAPivotTest)
{
    const Sym a = pair(1, 20, 1);
    for (double g : {-0.5, 0.0, 0.25}) {
        LogCapture log;
        const Factor f = factor(mkic41, a, g);
        EXPECT_DOUBLE_EQ(f.ganma, g > 0 ? g : 0.0);
        const std::vector<std::string> lines = lines_of(log.text());
        ASSERT_EQ(lines.size(), g > 0 ? 1u : 2u);
        EXPECT_EQ(lines.back().find("W01080"), std::string::npos);
        const double gamma = g > 0 ? 1.0 + g : 1.0;
        EXPECT_DOUBLE_EQ(f.d[1], gamma - 400.0 / gamma);
    }
}

TEST(KitIc, DiagonalMatrixAndEmptyMatrix)
{
    const Sym a = make_sym(3, {2, 4, 8}, {});
    const Factor f = factor(mkic2, a, 0.25, false);
    EXPECT_EQ(f.ipu, (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(f.d, (std::vector<double>{2.5, 5, 10}));
    EXPECT_EQ(f.solve({5, 5, 5}), (std::vector<double>{2, 1, 0.5}));
    LogCapture log;
    const Factor e = factor(mkic, make_sym(0, {}, {}), 0.0, false);
    EXPECT_EQ(e.ipu, (std::vector<int>{1}));
    EXPECT_EQ(lines_of(log.text()).back(), tag + "       :     ganma=  0.000000000000000E+000");
}
