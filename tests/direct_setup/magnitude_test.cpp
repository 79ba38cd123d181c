// Magnitude lists, significance marks and the pattern routines.
#include <algorithm>
#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "direct_fixture.hpp"
#include "direct_work.hpp"
#include "setup_pipeline.hpp"
#include "setup_routines.hpp"

using namespace direct_test;

namespace {

using ivec = std::vector<int>;

// A core given row by row as (column, value); builds the column pointers,
// the row of each entry and the sorted lists.
struct core {
    int n = 0;
    std::vector<double> a;
    ivec ia{1}, ja, ic, ir, rowsrt, colsrt;
    std::vector<double> colsum;
    int ierr = 0;

    explicit core(const std::vector<std::vector<std::pair<int, double>>>& rows)
    {
        n = static_cast<int>(rows.size());
        colsum.assign(n, 0.0);
        ivec count(n + 1, 0);
        for (int i = 1; i <= n; ++i) {
            for (auto [c, v] : rows[i - 1]) {
                ja.push_back(c);
                a.push_back(v);
                ir.push_back(i);
                ++count[c];
                colsum[c - 1] += std::abs(v);
            }
            ia.push_back(static_cast<int>(ja.size()) + 1);
        }
        ic.push_back(1);
        for (int j = 1; j <= n; ++j)
            ic.push_back(ic.back() + count[j]);
        rowsrt.assign(a.size(), 0);
        colsrt.assign(a.size(), 0);
        cr_inf_ord8(a.data(), ia.data(), ja.data(), ic.data(), ir.data(), rowsrt.data(),
                    colsrt.data(), n, ierr);
    }
    ivec row_list(int i) const { return {rowsrt.begin() + ia[i - 1] - 1, rowsrt.begin() + ia[i] - 1}; }
    ivec col_list(int j) const { return {colsrt.begin() + ic[j - 1] - 1, colsrt.begin() + ic[j] - 1}; }
    std::string marks(double dropfrac, int mincnt) const
    {
        std::string sgnf(a.size(), '0');
        std::vector<int> ccount(n);
        std::vector<double> work(3 * n);
        mark_sgnf81(a.data(), ia.data(), ja.data(), ic.data(), ir.data(), rowsrt.data(),
                    colsrt.data(), colsum.data(), n, ccount.data(), work.data(),
                    work.data() + n, work.data() + 2 * n, sgnf.data(), dropfrac, mincnt);
        return sgnf;
    }
};

} // namespace

TEST(DirectMagnitude, ListsRunFromTheHeaviestAndKeepOrderInsideABucket)
{
    struct row {
        const char* what;
        std::vector<double> values;
        ivec expected;
    };
    const row rows[] = {
        {"different buckets", {0.1, 0.5, 0.001}, {2, 1, 3}},
        {"same bucket keeps the stored order", {0.5, 0.5000001, 0.1}, {1, 2, 3}},
        {"above 0.99999 is bucket 1", {0.3, 1.0, 0.999995}, {2, 3, 1}},
        // 1e-16 joins the zeros in the last bucket, in stored order, behind
        // everything heavier.
        {"1e-16 lands in the last bucket", {0.0, 1e-16, 1.1e-16}, {3, 1, 2}},
        {"negative values by magnitude", {-0.2, 0.1, -0.7}, {3, 1, 2}},
    };
    for (const auto& r : rows) {
        std::vector<std::pair<int, double>> one;
        for (std::size_t k = 0; k < r.values.size(); ++k)
            one.push_back({static_cast<int>(k) + 1, r.values[k]});
        // Row 1 holds the values; the other rows give each column one entry
        // more, so the column lists are checked apart.
        std::vector<std::vector<std::pair<int, double>>> rows_of{one};
        for (std::size_t k = 1; k < r.values.size(); ++k)
            rows_of.push_back({{static_cast<int>(k) + 1, 0.25}});
        core c(rows_of);
        ASSERT_EQ(c.ierr, 0);
        EXPECT_EQ(c.row_list(1), r.expected) << r.what;
    }
}

TEST(DirectMagnitude, ColumnListsAndTheSelfTestAgree)
{
    // A random core of some thousand entries, each row scaled to 1.
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> mag(-12.0, 0.0);
    std::uniform_int_distribution<int> col(1, 300);
    std::vector<std::vector<std::pair<int, double>>> rows(300);
    for (int i = 1; i <= 300; ++i) {
        std::vector<int> cols{i};
        for (int k = 0; k < 8; ++k)
            cols.push_back(col(gen));
        std::sort(cols.begin(), cols.end());
        cols.erase(std::unique(cols.begin(), cols.end()), cols.end());
        double sum = 0.0;
        for (int c : cols) {
            double v = std::pow(10.0, mag(gen)) * (c % 2 == 0 ? -1.0 : 1.0);
            rows[i - 1].push_back({c, v});
            sum += std::abs(v);
        }
        for (auto& e : rows[i - 1])
            e.second /= sum;
    }
    core c(rows);
    ASSERT_EQ(c.ierr, 0);
    log_capture log;
    test_ord8(c.a.data(), c.ia.data(), c.ja.data(), c.ic.data(), c.ir.data(), c.rowsrt.data(),
              c.colsrt.data(), c.n);
    EXPECT_TRUE(log.lines().empty());
    // Each list is a permutation of its row's or column's entries.
    for (int j = 1; j <= c.n; ++j) {
        ivec list = c.col_list(j);
        std::sort(list.begin(), list.end());
        for (std::size_t k = 1; k < list.size(); ++k)
            EXPECT_LT(list[k - 1], list[k]);
        for (int e : list)
            EXPECT_EQ(c.ja[e - 1], j);
    }
}

TEST(DirectMagnitude, SelfTestReportsAMisplacedAndAMisorderedEntry)
{
    core c({{{1, 0.75}, {2, 0.25}}, {{1, 0.5}, {2, 0.5}}});
    std::swap(c.rowsrt[0], c.rowsrt[1]); // row 1 light before heavy
    std::swap(c.colsrt[0], c.colsrt[2]); // column 1 lists an entry of column 2
    log_capture log;
    test_ord8(c.a.data(), c.ia.data(), c.ja.data(), c.ic.data(), c.ir.data(), c.rowsrt.data(),
              c.colsrt.data(), c.n);
    auto lines = log.lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Hernya s uporyadocheniem ord_l: 1"),
              lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Hernya s raspredeleniem ord_l: 1"),
              lines.end());
}

TEST(DirectMagnitude, MarksFollowTheFourPasses)
{
    // Entries 1..8: row 1 (c1 .5, c2 .375, c3 .125), row 2 (c2 .75, c1 .125,
    // c3 .125), row 3 (c3 .875, c1 .125); binary fractions, so the sums
    // are exact.
    core c({{{1, 0.5}, {2, 0.375}, {3, 0.125}},
            {{2, 0.75}, {1, 0.125}, {3, 0.125}},
            {{3, 0.875}, {1, 0.125}}});
    struct row {
        const char* what;
        double dropfrac;
        int mincnt;
        const char* expected;
    };
    const row rows[] = {
        // The first row pass reaches every target: 0.375 stays unmarked.
        {"heaviest only", 0.5, 1, "10010010"},
        // Column 3 has one marked entry; of its two entries of 0.125 the
        // column pass takes the first stored one.
        {"column count", 0.5, 2, "11111011"},
        // Row 1 needs 0.375 to reach 0.75; column 1 then needs one of its
        // 0.125 entries to reach 0.5625.
        {"row and column weight", 0.75, 1, "11011010"},
        // With the callers' values rows of up to three entries are marked
        // whole.
        {"callers' values", 1.0, 3, "11111111"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(c.marks(r.dropfrac, r.mincnt), r.expected) << r.what;
}

TEST(DirectMagnitude, TransposeAndUnionOfPatterns)
{
    // Rows: 1 -> {2, 3}, 2 -> {}, 3 -> {1, 3}.
    ivec ia{1, 3, 3, 5}, ja{2, 3, 1, 3};
    ivec it(4), jt(4), cnt(3);
    transpone_ia(ia.data(), ja.data(), jt.data(), it.data(), cnt.data(), 3, 4);
    EXPECT_EQ(it, (ivec{1, 2, 3, 5}));
    EXPECT_EQ(jt, (ivec{3, 1, 1, 3}));
    ivec ias(4), jas(5), list(3), mark(3, 0);
    iaja_lndslnts(ia.data(), ja.data(), jt.data(), it.data(), ias.data(), jas.data(),
                  list.data(), mark.data(), 3, 1);
    // Row 1 already holds its transposed entry (3): nothing is added; row 2
    // gains 1; row 3 keeps its diagonal.
    EXPECT_EQ(ias, (ivec{1, 3, 4, 6}));
    EXPECT_EQ(jas, (ivec{2, 3, 1, 1, 3}));
    EXPECT_EQ(mark, (ivec{0, 0, 0}));
}

TEST(DirectMagnitude, SymmetricPatternsOfTheCoreAndOfItsMarks)
{
    // Core rows: 1 -> {1, 2}, 2 -> {2, 3}, 3 -> {3, 1}.
    ivec ia{1, 3, 5, 7}, ja{1, 2, 2, 3, 3, 1};
    ivec iasym(4);
    int ierr = 0;
    calc_symm_max(ia.data(), ja.data(), iasym.data(), 3, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(iasym, (ivec{1, 4, 7, 10}));
    // Only the diagonals and 1 -> 2 are marked.
    std::string sgnf = "111010";
    ivec jasym(9, 0);
    renew_lnts(ia.data(), ja.data(), sgnf.data(), iasym.data(), jasym.data(), 3, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(iasym, (ivec{1, 3, 5, 6}));
    EXPECT_EQ((ivec(jasym.begin(), jasym.begin() + 5)), (ivec{1, 2, 2, 1, 3}));
}

TEST(DirectMagnitude, RestrictionToAPatternKeepsTheDiagonal)
{
    std::vector<double> a{1, 2, 3, 4, 5};
    // Rows 1 -> {1, 2, 3}, 2 -> {1, 2}, 3 -> {}; the pattern keeps only
    // 2 -> 1 off the diagonal.
    ivec ia{1, 4, 6, 6}, ja{1, 2, 3, 1, 2};
    ivec ias{1, 1, 2, 2}, jas{1};
    std::vector<double> aout(5);
    ivec iaout(4), jaout(5);
    int ierr = 0;
    compose_a1(a.data(), ia.data(), ja.data(), aout.data(), iaout.data(), jaout.data(),
               ias.data(), jas.data(), 3, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(iaout, (ivec{1, 2, 4, 4}));
    EXPECT_EQ((ivec(jaout.begin(), jaout.begin() + 3)), (ivec{1, 1, 2}));
    EXPECT_EQ((std::vector<double>(aout.begin(), aout.begin() + 3)),
              (std::vector<double>{1, 4, 5}));
}
