// Strength sorting: the three rules on hand-made rows, the dependents
// lists, and the strength factor above 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "amg_setup_fixture.hpp"

namespace {

using amg_test::rows;

struct sorted {
    rows<double> m;
    std::vector<int> nstr, nst, ist;
    int ierr = 0;
};

// One row 1 with the given values to columns 2..n+1, and those columns as
// rows of their own with one entry back to 1 (value -1).
rows<double> star(const std::vector<double>& values)
{
    int n = static_cast<int>(values.size()) + 1;
    amg_test::dense a = amg_test::zeros(n, n);
    for (int j = 1; j < n; ++j) {
        a[0][j] = values[j - 1];
        a[j][0] = -1.0;
        a[j][j] = 2.0;
    }
    a[0][0] = 10.0;
    return amg_test::from_dense(a);
}

template <class Member>
sorted run(Member member, rows<double> m, double thr)
{
    sorted s{m, std::vector<int>(m.n), std::vector<int>(m.n), std::vector<int>(m.ns() + 1), 0};
    member(thr, s.m.ad.data(), s.m.alu.data(), s.m.lnd.data(), s.m.ia.data(), s.m.lnt.data(),
           s.nstr.data(), s.ist.data(), s.nst.data(), s.m.n, s.ierr);
    return s;
}

std::set<int> strong_columns(const sorted& s, int row)
{
    std::set<int> c;
    for (int p = s.m.ia[row - 1]; p < s.m.ia[row - 1] + s.nstr[row - 1]; ++p)
        c.insert(s.m.lnt[p - 1]);
    return c;
}

}  // namespace

TEST(AmgStrength, RulesPickTheirStrongEntries)
{
    // Row 1 couples to columns 2..6 with these values.
    std::vector<double> v = {-4.0, -1.0, 0.5, -3.3, -4.0};
    struct row_case {
        const char* name;
        void (*member)(AMG_SRTALU_ARGS(double));
        double thr;
        std::set<int> strong;
        int first;   // column put first
    };
    const row_case table[] = {
        // Most negative -4 first and last: the later occurrence (column 6) goes first.
        {"signed", srtalu_dns, 0.8, {2, 5, 6}, 6},
        {"signed THR 1", srtalu_dns, 1.0, {2, 6}, 6},
        // Magnitude: a tie keeps the earliest position (column 2).
        {"magnitude", srtalu_abs_dns, 0.8, {2, 5, 6}, 2},
        {"magnitude THR 0.2", srtalu_abs_dns, 0.2, {2, 3, 5, 6}, 2},
        {"single", srtalumx2_dns, 0.8, {6}, 6},
        {"single mx1", srtalumx1_dns, 0.8, {6}, 6},
    };
    for (const auto& c : table) {
        sorted s = run(c.member, star(v), c.thr);
        EXPECT_EQ(strong_columns(s, 1), c.strong) << c.name;
        EXPECT_EQ(s.m.lnt[0], c.first) << c.name;
        EXPECT_EQ(s.ierr, 0);
        // Values travel with their columns.
        for (int p = 1; p <= 5; ++p)
            EXPECT_EQ(s.m.alu[p - 1], v[s.m.lnt[p - 1] - 2]) << c.name;
    }
}

TEST(AmgStrength, NonNegativeRowsAndEmptyRowsHaveNoStrongEntry)
{
    amg_test::dense a = {{2, 1, 0}, {1, 2, -1}, {0, -1, 2}};
    sorted s = run(srtalu_dns, amg_test::from_dense(a), 0.8);
    EXPECT_EQ(s.nstr, (std::vector<int>{0, 1, 1}));
    // The lists: column 3 is strong for row 2, column 2 for row 3.
    EXPECT_EQ(s.nst, (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(s.ist[0], 3);
    EXPECT_EQ(s.ist[1], 2);
    amg_test::dense lone = {{1, 0}, {0, 1}};
    sorted e = run(srtalu_abs_dns, amg_test::from_dense(lone), 0.8);
    EXPECT_EQ(e.nstr, (std::vector<int>{0, 0}));
}

TEST(AmgStrength, DependentsListsAreTheTransposeInAscendingRows)
{
    std::mt19937 rng(7);
    for (auto member : {srtalu_dns, srtalu_abs_dns, srtalumx2_dns}) {
        sorted s = run(member, amg_test::from_dense(amg_test::random_m_matrix(40, 0.15, 0.1, rng)),
                       0.6);
        int place = 0;
        for (int c = 1; c <= s.m.n; ++c) {
            std::vector<int> expected;
            for (int i = 1; i <= s.m.n; ++i)
                if (strong_columns(s, i).count(c))
                    expected.push_back(i);
            std::vector<int> got(s.ist.begin() + place, s.ist.begin() + place + s.nst[c - 1]);
            EXPECT_EQ(got, expected) << "point " << c;
            place += s.nst[c - 1];
        }
    }
}

TEST(AmgStrength, FactorAboveOneIsTakenAsOne)
{
    // 1.5 would leave the first entry weak and scan below the row start.
    std::vector<double> v = {-1.0, -2.0, -2.0, -0.5};
    for (auto member : {srtalu_dns, srtalu_abs_dns}) {
        sorted big = run(member, star(v), 1.5);
        sorted one = run(member, star(v), 1.0);
        EXPECT_EQ(big.nstr, one.nstr);
        EXPECT_EQ(big.m.lnt, one.m.lnt);
    }
}

TEST(AmgStrength, WorkArrayFailureGives20200WithItsLine)
{
    const std::pair<void (*)(AMG_SRTALU_ARGS(double)), const char*> table[] = {
        {srtalu_dns, " (srtalu_dns) E20200;"},
        {srtalu_abs_dns, " (srtalu_abs_dns) E20200;"},
        {srtalumx2_dns, " (srtalumx2_dns) E20200;"}};
    for (auto [member, line] : table) {
        amg_test::captured_log log;
        amg_fail_take(1);
        sorted s = run(member, star({-1.0, -2.0}), 0.8);
        amg_fail_take(0);
        EXPECT_EQ(s.ierr, 20200);
        EXPECT_TRUE(log.has(line)) << line;
    }
}
