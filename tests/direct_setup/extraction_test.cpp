// Extraction of fixed unknowns and the scaled core: which unknowns leave,
// in which order, how the core is numbered, and the two failures.
#include <cmath>

#include <gtest/gtest.h>

#include "direct_fixture.hpp"
#include "setup_pipeline.hpp"

using namespace direct_test;

namespace {

using ivec = std::vector<int>;

// The four maps are inverse to each other and cover 1..nd.
void expect_maps_consistent(const setup_state& s)
{
    for (int p = 1; p <= s.nd; ++p) {
        ASSERT_GE(s.prow[p - 1], 1);
        ASSERT_GE(s.pcol[p - 1], 1);
        EXPECT_EQ(s.rowpos[s.prow[p - 1] - 1], p);
        EXPECT_EQ(s.colpos[s.pcol[p - 1] - 1], p);
    }
}

} // namespace

TEST(DirectExtraction, TriangularStructuresAreExtractedWhole)
{
    struct row {
        const char* what;
        ns22 a;
        ivec prow, pcol;
    };
    const row rows[] = {
        // Every row is fixed; the last found takes the last front position
        // before the move, and the stack takes the last pushed first.
        {"diagonal", from_rows({2, 3, 4}, {{}, {}, {}}), {3, 2, 1}, {3, 2, 1}},
        {"permutation (zero diagonal)",
         from_rows({0, 0, 0}, {{{2, 1.0}}, {{3, 1.0}}, {{1, 1.0}}}), {3, 2, 1}, {1, 3, 2}},
        // Upper bidiagonal: only the last row starts, then each fixed
        // column frees the row above.
        {"upper bidiagonal",
         from_rows({1, 1, 1, 1}, {{{2, 1.0}}, {{3, 1.0}}, {{4, 1.0}}, {}}), {4, 3, 2, 1},
         {4, 3, 2, 1}},
        // Lower bidiagonal: the first row starts.
        {"lower bidiagonal",
         from_rows({1, 1, 1, 1}, {{}, {{1, 1.0}}, {{2, 1.0}}, {{3, 1.0}}}), {1, 2, 3, 4},
         {1, 2, 3, 4}},
    };
    for (const auto& r : rows) {
        log_capture log;
        setup_state s = run_setup(r.a);
        EXPECT_EQ(s.info, 0) << r.what;
        EXPECT_EQ(s.ntot, 0) << r.what;
        EXPECT_EQ(s.prow, r.prow) << r.what;
        EXPECT_EQ(s.pcol, r.pcol) << r.what;
        expect_maps_consistent(s);
        EXPECT_TRUE(log.lines().empty()) << r.what;
    }
}

TEST(DirectExtraction, FixedRowLeavesAndTheCoreIsScaled)
{
    // Row 1 holds only its diagonal; rows 2 and 3 form the core.
    setup_state s = run_setup(from_rows({1, 4, 4}, {{}, {{1, 1.0}, {3, 1.0}}, {{2, 1.0}}}));
    ASSERT_EQ(s.info, 0);
    EXPECT_EQ(s.ntot, 2);
    EXPECT_EQ(s.prow, (ivec{2, 3, 1}));
    EXPECT_EQ(s.pcol, (ivec{2, 3, 1}));
    // Core rows: (4, 1) over core columns (1, 2), the entry in the fixed
    // column dropped; each row over its absolute sum 5.
    EXPECT_EQ(s.iacore[0], 1);
    EXPECT_EQ(s.iacore[1], 3);
    EXPECT_EQ(s.iacore[2], 5);
    EXPECT_EQ((ivec(s.jacore.begin(), s.jacore.begin() + 4)), (ivec{1, 2, 2, 1}));
    EXPECT_DOUBLE_EQ(s.acore[0], 0.8);
    EXPECT_DOUBLE_EQ(s.acore[1], 0.2);
    EXPECT_DOUBLE_EQ(s.acore[2], 0.8);
    EXPECT_DOUBLE_EQ(s.acore[3], 0.2);
    EXPECT_DOUBLE_EQ(s.rowsum[0], 5.0);
    EXPECT_DOUBLE_EQ(s.rowsum[1], 5.0);
    EXPECT_DOUBLE_EQ(s.colsum[0], 1.0);
    EXPECT_DOUBLE_EQ(s.colsum[1], 1.0);
}

TEST(DirectExtraction, ColumnWithOneEntryFixesItsRowAtTheBack)
{
    // Column 1 has its only entry in row 1; no row has a single entry.
    setup_state s = run_setup(from_rows({4, 4, 4}, {{{2, 1.0}}, {{3, 1.0}}, {{2, 1.0}}}));
    ASSERT_EQ(s.info, 0);
    EXPECT_EQ(s.ntot, 2);
    EXPECT_EQ(s.prow, (ivec{2, 3, 1}));
    EXPECT_EQ(s.pcol, (ivec{2, 3, 1}));
    expect_maps_consistent(s);
}

TEST(DirectExtraction, CorePairsTheLowestRowWithTheLowestColumn)
{
    // Row 1 (zero diagonal, one entry in column 2) fixes column 2; then row
    // 3 and column 3 pair up, and row 2 takes column 1.
    setup_state s = run_setup(
        from_rows({0, 1, 3}, {{{2, 1.0}}, {{1, 2.0}, {3, 1.0}}, {{1, 1.0}, {2, 1.0}}}));
    ASSERT_EQ(s.info, 0);
    EXPECT_EQ(s.ntot, 2);
    EXPECT_EQ(s.prow, (ivec{3, 2, 1}));
    EXPECT_EQ(s.pcol, (ivec{3, 1, 2}));
    expect_maps_consistent(s);
    // Core row 1 (row 3): 3 in column 3 -> 1, 1 in column 1 -> 2, the entry
    // in column 2 dropped: sum 4. Core row 2 (row 2): diagonal dropped,
    // 2 -> 2, 1 -> 1: sum 3.
    EXPECT_EQ((ivec(s.jacore.begin(), s.jacore.begin() + 4)), (ivec{1, 2, 2, 1}));
    EXPECT_DOUBLE_EQ(s.acore[0], 0.75);
    EXPECT_DOUBLE_EQ(s.acore[1], 0.25);
    EXPECT_DOUBLE_EQ(s.acore[2], 2.0 / 3.0);
    EXPECT_DOUBLE_EQ(s.acore[3], 1.0 / 3.0);
    EXPECT_DOUBLE_EQ(s.rowsum[0], 4.0);
    EXPECT_DOUBLE_EQ(s.rowsum[1], 3.0);
    EXPECT_DOUBLE_EQ(s.colsum[0], 0.75 + 1.0 / 3.0);
    EXPECT_DOUBLE_EQ(s.colsum[1], 0.25 + 2.0 / 3.0);
}

TEST(DirectExtraction, NegligibleEntriesDoNotCountAndSignsDoNotMatter)
{
    // Row 1's off-diagonal is below 1e-16 of its row: row 1 is fixed by
    // its diagonal. Negative values weigh by their magnitude.
    setup_state s = run_setup(
        from_rows({-1, 2, 2}, {{{2, 1e-20}}, {{1, -1.0}, {3, 1.0}}, {{2, -1.0}}}));
    ASSERT_EQ(s.info, 0);
    EXPECT_EQ(s.ntot, 2);
    EXPECT_EQ(s.prow[2], 1);
    EXPECT_EQ(s.pcol[2], 1);
    EXPECT_EQ(s.sgnf[1], '0');
}

TEST(DirectExtraction, FailuresNameTheColumnOrTheRow)
{
    struct row {
        const char* what;
        ns22 a;
        int code;
        const char* line;
    };
    const row rows[] = {
        // Rows 1 and 2 have their only significant entry in column 1.
        {"two rows on one column",
         from_rows({1, 0, 1}, {{}, {{1, 1.0}}, {{2, 1.0}}}), 2, "multi fixpoint 1"},
        // Columns 1 and 2 have their only entries in row 1.
        {"two columns on one row",
         from_rows({1, 0, 1, 1},
                   {{{2, 1.0}, {3, 1.0}}, {{3, 1.0}, {4, 1.0}}, {{4, 1.0}}, {{3, 1.0}}}),
         4, "multi antifixpoint 1"},
    };
    for (const auto& r : rows) {
        log_capture log;
        setup_state s = run_setup(r.a);
        EXPECT_EQ(s.info, r.code) << r.what;
        EXPECT_EQ(log.lines(), (std::vector<std::string>{r.line})) << r.what;
    }
}

TEST(DirectExtraction, EveryCoreRowKeepsTwoEntriesAndSumsToOne)
{
    setup_state s = run_setup(grid_laplacian(7, 6));
    ASSERT_EQ(s.info, 0);
    // The boundary rows leave, the 5 x 4 interior stays.
    EXPECT_EQ(s.ntot, 20);
    expect_maps_consistent(s);
    for (int p = 1; p <= s.ntot; ++p) {
        double sum = 0.0;
        for (int e = s.iacore[p - 1]; e < s.iacore[p]; ++e) {
            EXPECT_LE(s.jacore[e - 1], s.ntot);
            sum += std::abs(s.acore[e - 1]);
        }
        EXPECT_GE(s.iacore[p] - s.iacore[p - 1], 2);
        EXPECT_NEAR(sum, 1.0, 1e-15);
    }
}
