// Solves through the loaded library: the grid table over scaling modes and
// start vectors, the caller's arrays, two variables, and the paths that
// leave the multigrid iteration.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <sstream>

#include "orxamgd_fixture.hpp"

using namespace amgd_test;

namespace {

// One row of the grid table. make() turns it into a system with a known solution, which the tests
// solve and compare with the returned x.
struct grid_case {
    const char* name;
    int n;
    double kx, ky;
    // jump raises the coefficient in part of the grid; linear picks a linear solution instead of a
    // sine-cosine one.
    bool jump, linear;
    // Largest allowed error of x against xstar, separate from the eps handed to the solver. make()
    // does not read it, so callers with their own bound pass 0.
    double tol;
};

row_system make(const grid_case& g)
{
    // For n = 48 the 1e3 region is i >= 24 and j >= 16, which is 24 x 32 = 768 of the 2304 cells.
    auto c = [&g](int i, int j) { return g.jump && i >= g.n / 2 && j >= g.n / 3 ? 1e3 : 1.0; };
    row_system s = grid(g.n, g.kx, g.ky, c);
    s.xstar.resize(s.ad.size());
    for (int j = 0; j < g.n; ++j)
        for (int i = 0; i < g.n; ++i)
            s.xstar[j * g.n + i] = g.linear ? 0.5 + 0.01 * i - 0.02 * j
                                            : std::sin(3.0 * i / g.n) * std::cos(2.0 * j / g.n);
    // The right-hand side belongs to xstar, so xstar must be filled first.
    s.make_rhs();
    return s;
}

} // namespace

TEST(OrxamgdSolve, GridTableOverScalingAndStartVectors)
{
    ASSERT_NE(lib().one, nullptr);
    const grid_case cases[] = {
        {"poisson32", 32, 1, 1, false, false, 1e-6},
        {"poisson128", 128, 1, 1, false, false, 1e-6},
        {"aniso", 48, 1, 1e-2, false, false, 1e-6},
        {"jump", 48, 1, 1, true, false, 1e-6},
        {"linear64", 64, 1, 1, false, true, 1e-8},
    };
    for (const auto& g : cases)
        for (int lop1 : {1, 2, 3})
            for (int lu0sw : {0, 1, 2}) {
                SCOPED_TRACE(std::string(g.name) + " lop1 " + std::to_string(lop1) + " lu0sw " +
                             std::to_string(lu0sw));
                // Built afresh for each combination, so nothing a call leaves in the arrays can
                // reach the next one.
                row_system s = make(g);
                // Only lu0sw 0 gets a nonzero start vector.
                std::vector<double> x0(s.ad.size(), lu0sw == 0 ? 0.3 : 0.0);
                const double eps = 1e-12;
                solve_result r = call(s, lop1, lu0sw, eps, {}, 1, x0);
                if (g.jump && lop1 == 2) {
                    // Row scaling makes the jump system unsymmetric; the
                    // conjugate-gradient iteration may miss the tolerance
                    // then, and the call must say so.
                    EXPECT_TRUE(r.abrs <= eps || r.code >= 1000) << r.code;
                    // A call that missed the tolerance gives no bound on x, so the checks below
                    // would not hold here.
                    continue;
                }
                // Codes from 1000 to 9999 still come with a usable x, such as the 9000 expected
                // further down.
                EXPECT_LE(r.code, 9999);
                EXPECT_LE(r.abrs, eps);
                EXPECT_GE(r.nstp, 1);
                EXPECT_LE(max_error(r.x, s.xstar), g.tol);
            }
}

TEST(OrxamgdSolve, CallerArraysComeBackAndNegatedRowsKeepTheSolution)
{
    row_system s = make({"p", 40, 1, 1, false, false, 0});
    // The fixed seed flips the same rows in every run.
    std::mt19937 gen(7);
    int pos = 0;
    for (int i = 0; i < s.nd(); ++i) {
        const bool flip = gen() % 3 == 0;
        if (flip) {
            // Diagonal, right-hand side and couplings change sign together, so the solution stays:
            // 4x - y = 3 becomes -4x + y = -3.
            s.ad[i] = -s.ad[i];
            s.b[i] = -s.b[i];
        }
        // pos must advance over unflipped rows too, or later rows would negate couplings that are
        // not theirs.
        for (int k = 0; k < s.lnd[i]; ++k, ++pos)
            if (flip) s.alu[pos] = -s.alu[pos];
    }
    for (int lop1 : {1, 2, 3}) {
        row_system c = s;
        std::vector<double> x(c.ad.size(), 0.0);
        double abrs = 0;
        int nstp = 0;
        // Called directly on c's arrays, so the comparisons with s see what the library left in
        // them.
        const int code = lib().one(x.data(), &abrs, &nstp, c.ad.data(), c.alu.data(), c.b.data(),
                                   c.lnt.data(), c.lnd.data(), c.nd(), c.ns(), 500, 1e-12, lop1, 1,
                                   0.25);
        EXPECT_LE(code, 9999) << lop1;
        EXPECT_LE(max_error(x, s.xstar), 1e-7) << lop1;
        // Exact equality on purpose: values scaled back with a rounding error would fail.
        EXPECT_EQ(c.ad, s.ad);
        EXPECT_EQ(c.alu, s.alu);
        EXPECT_EQ(c.b, s.b);
        EXPECT_EQ(c.lnt, s.lnt);
        EXPECT_EQ(c.lnd, s.lnd);
    }
}

// Two fields on one grid, unknowns interleaved (the second with couplings
// scaled by two), coupled point by point.
row_system two_fields(int n, double coupling, std::vector<int>& lpv)
{
    row_system g = grid(n, 1, 1);
    row_system s;
    const int N = g.nd();
    lpv.clear();
    // Start of each row in alu and lnt as running sums: row lengths 2, 3 give 0, 2, 5.
    std::vector<int> first(N + 1, 0);
    for (int i = 0; i < N; ++i)
        first[i + 1] = first[i] + g.lnd[i];
    for (int i = 0; i < N; ++i)
        for (int v = 0; v < 2; ++v) {
            const double f = v == 0 ? 1.0 : 2.0;
            // The added coupling balances the -coupling entry below, so it leaves the row sum
            // unchanged.
            s.ad.push_back(g.ad[i] * f + coupling);
            int cnt = 0;
            for (int k = first[i]; k < first[i + 1]; ++k) {
                s.alu.push_back(g.alu[k] * f);
                // Column numbers are 1-based. Cell number 5 in field v = 1 becomes 2 * 4 + 1 + 1 =
                // 10.
                s.lnt.push_back(2 * (g.lnt[k] - 1) + v + 1);
                ++cnt;
            }
            // At zero coupling no entry is stored, which leaves two independent systems.
            if (coupling != 0.0) {
                s.alu.push_back(-coupling);
                // The other field at the same point: for i = 3, v = 0 points to column 8 and v = 1
                // to column 7.
                s.lnt.push_back(2 * i + (1 - v) + 1);
                ++cnt;
            }
            s.lnd.push_back(cnt);
            lpv.push_back(v + 1);
        }
    s.xstar.resize(s.ad.size());
    // The second field lies about 1 above the first, so a result returned in the wrong order
    // misses the tolerance by far.
    for (int i = 0; i < s.nd(); ++i)
        s.xstar[i] = std::cos(0.01 * i) + (i % 2);
    s.make_rhs();
    return s;
}

TEST(OrxamgdSolve, TwoInterleavedVariablesGiveTheSolutionInCallerOrder)
{
    const int n = 30;
    for (double coupling : {0.0, 0.1}) {
        std::vector<int> lpv;
        row_system s = two_fields(n, coupling, lpv);
        solve_result r = call(s, 1, 1, 1e-12, lpv, 2);
        EXPECT_LE(r.code, 9999) << coupling;
        EXPECT_LE(max_error(r.x, s.xstar), 1e-7) << coupling;
    }
}

// The set-up's statistics: the fine level as level 0, every level kept
// with its rows, entries and interpolation entries, and one line per
// variable of the first coarse level whose coarse rows add up to level 1.
TEST(OrxamgdSolve, SetUpLogsLevelAndVariableLinesWithLeadingZeros)
{
    std::vector<int> lpv;
    const row_system s = two_fields(30, 0.1, lpv);
    // Must precede the call: ngd[0] is taken below as this call's fine level.
    lib().mark();
    const solve_result r = call(s, 1, 1, 1e-10, lpv, 2);
    ASSERT_LE(r.code, 9999);
    std::istringstream in(lib().log());
    std::vector<std::string> ngd, iv;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("ngd=", 0) == 0)
            ngd.push_back(line);
        if (line.rfind("    iv=", 0) == 0)
            iv.push_back(line);
    }
    char first[80];
    // Two fields on 30 x 30 cells give nd=00001800.
    std::snprintf(first, sizeof first, "ngd=000  nd=%08d  ns=%08d  nscf=00000000", s.nd(), s.ns());
    ASSERT_GE(ngd.size(), 3u);
    EXPECT_EQ(ngd[0], first);
    int rows_above = s.nd();
    for (std::size_t k = 1; k < ngd.size(); ++k) {
        int level = 0, nd = 0, ns = 0, nscf = 0;
        // %d reads the padded numbers as decimal; %i would take the leading zeros for octal.
        ASSERT_EQ(std::sscanf(ngd[k].c_str(), "ngd=%3d  nd=%8d  ns=%8d  nscf=%8d", &level, &nd,
                              &ns, &nscf), 4) << ngd[k];
        EXPECT_EQ(level, static_cast<int>(k));
        // sscanf also accepts unpadded numbers, so the line length is what proves the zeros.
        EXPECT_EQ(ngd[k].size(), std::strlen(first)) << ngd[k];
        EXPECT_LT(nd, rows_above);
        EXPECT_GE(nscf, rows_above);   // every C and F row interpolates
        rows_above = nd;
    }
    // The first coarse level's two groups, then those of every further
    // level: each line its numbers with leading zeros.
    ASSERT_GE(iv.size(), 2u);
    // The prefix is 30 characters long, so offset 30 below is where the ndc digits start. 900 is
    // one field's share of the rows.
    EXPECT_EQ(iv[0].substr(0, 30), "    iv=001  ndf=00000900  ndc=");
    EXPECT_EQ(iv[1].substr(0, 30), "    iv=002  ndf=00000900  ndc=");
    EXPECT_EQ(iv[0].size(), std::string("    iv=001  ndf=00000900  ndc=00000000  nsf=00000000  "
                                        "nscfc=00000000").size());
    int ndc1 = 0, ndc2 = 0;
    ASSERT_EQ(std::sscanf(iv[0].c_str() + 30, "%8d", &ndc1), 1);
    ASSERT_EQ(std::sscanf(iv[1].c_str() + 30, "%8d", &ndc2), 1);
    int level1 = 0;
    ASSERT_EQ(std::sscanf(ngd[1].c_str(), "ngd=001  nd=%8d", &level1), 1);
    EXPECT_EQ(ndc1 + ndc2, level1);
}

// A chain whose couplings are all positive has no strong negative links,
// so no coarse level comes about.
row_system positive_chain(int n)
{
    row_system s;
    for (int i = 0; i < n; ++i) {
        // The diagonal 4 outweighs the couplings' sum of at most 2, so the system stays easy for a
        // plain iteration.
        s.ad.push_back(4.0);
        int cnt = 0;
        // In 1-based columns the left neighbour of row i is i and the right one i + 2. The commas
        // keep all three steps under the if.
        if (i > 0) s.alu.push_back(1.0), s.lnt.push_back(i), ++cnt;
        if (i + 1 < n) s.alu.push_back(1.0), s.lnt.push_back(i + 2), ++cnt;
        s.lnd.push_back(cnt);
        s.xstar.push_back(1.0 + 0.001 * i);
    }
    s.make_rhs();
    return s;
}

TEST(OrxamgdSolve, PathsBesideTheMultigridIteration)
{
    {
        row_system s = positive_chain(2000);
        solve_result r = call(s, 1, 1, 1e-12);
        EXPECT_EQ(r.code, 9000);
        EXPECT_LE(max_error(r.x, s.xstar), 1e-8);
    }
    {
        // Here the small size, not the sign of the couplings, leads to code 9000.
        row_system s = make({"small", 17, 1, 1, false, false, 0});   // 289 unknowns
        solve_result r = call(s, 1, 1, 1e-12);
        EXPECT_EQ(r.code, 9000);
        EXPECT_LE(max_error(r.x, s.xstar), 1e-8);
    }
    {
        // Ten times the length of the first chain turns 9000 into 11020, an ending without a
        // solution.
        row_system s = positive_chain(20000);
        const row_system before = s;
        // Neither zero nor the solution, so equality with x0 shows that x was left alone.
        std::vector<double> x0(s.ad.size(), 0.5);
        solve_result r = call(s, 3, 0, 1e-12, {}, 1, x0);
        EXPECT_EQ(r.code, 11020);
        EXPECT_EQ(s.ad, before.ad);
        EXPECT_EQ(s.alu, before.alu);
        EXPECT_EQ(s.b, before.b);
        EXPECT_EQ(r.x, x0);
    }
}

TEST(OrxamgdSolve, StepLimitReachedIsReported)
{
    row_system s = make({"p", 64, 1, 1, false, false, 0});
    // The last argument allows one step, too few for 1e-14.
    solve_result r = call(s, 1, 1, 1e-14, {}, 1, {}, 1);
    EXPECT_GE(r.code, 1000);
    EXPECT_LE(r.code, 9999);
    EXPECT_EQ(r.nstp, 1);
}
