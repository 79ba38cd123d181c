// Matrix checks: repeated columns, empty rows and columns, huge, NaN and
// small values, each with its code and the row or column it names.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "direct_fixture.hpp"
#include "setup_pipeline.hpp"
#include "setup_routines.hpp"

using namespace direct_test;

namespace {
const double a_nan = std::numeric_limits<double>::quiet_NaN();
}

TEST(DirectChecks, EachFindingGivesItsCodeAndNamesTheRowOrColumn)
{
    // One matrix with the code and the single log line expected from it.
    struct row {
        const char* what;
        ns22 a;
        int code;
        const char* line;
    };
    const row rows[] = {
        {"own column among the off-diagonals",
         from_rows({1, 1, 1}, {{{2, 1.0}}, {{1, 1.0}, {2, 3.0}}, {}}), 20,
         "more than one entry 2 in 2"},
        {"column twice",
         from_rows({1, 1, 1}, {{}, {}, {{1, 1.0}, {2, 1.0}, {1, 2.0}}}), 20,
         "more than one entry 1 in 3"},
        {"rows of zeros: the first one",
         from_rows({1, 0, 0, 1}, {{{2, 1.0}}, {{3, 0.0}}, {}, {{3, 1.0}}}), 10,
         "2 zero equation"},
        {"NaN entry", from_rows({1, 1}, {{{2, a_nan}}, {}}), 50, "large (NaN) elements!!!"},
        {"NaN diagonal after a finite row", from_rows({1, a_nan, 1}, {{}, {}, {}}), 50,
         "large (NaN) elements!!!"},
        {"huge entry", from_rows({1, 1e300}, {{}, {}}), 50, "large (NaN) elements!!!"},
        {"column of zeros", from_rows({1, 0, 1}, {{{3, 1.0}}, {{1, 1.0}}, {}}), 60,
         "2 zero row"},
    };
    for (const auto& r : rows) {
        // Opened before the set-up runs and anew for each matrix, so the one line found belongs to
        // this case.
        log_capture log;
        setup_state s = run_setup(r.a);
        EXPECT_EQ(s.info, r.code) << r.what;
        auto lines = log.lines();
        // The count is asserted first because lines[0] does not exist in an empty log.
        ASSERT_EQ(lines.size(), 1u) << r.what;
        EXPECT_EQ(lines[0], r.line) << r.what;
    }
}

TEST(DirectChecks, SmallElementsWarnAndSetUpGoesOn)
{
    log_capture log;
    // The warning code 200 remains in info although the set-up runs to its end: both unknowns are
    // extracted, which leaves a core of size 0.
    setup_state s = run_setup(from_rows({1e-17, 1.0}, {{}, {}}));
    EXPECT_EQ(s.info, 200);
    EXPECT_EQ(s.ntot, 0);
    EXPECT_EQ(s.prow, (std::vector<int>{2, 1}));
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"small elements!!!"}));
}

TEST(DirectChecks, SmallElementsMayBeFollowedByAZeroColumn)
{
    log_capture log;
    // Column 2 has a zero diagonal and no entry in another row. The later finding replaces the
    // warning's code, 60 for 200, while the log keeps both lines in order.
    setup_state s = run_setup(from_rows({1e-17, 0.0, 1.0}, {{}, {{1, 1.0}}, {}}));
    EXPECT_EQ(s.info, 60);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"small elements!!!", "2 zero row"}));
}

TEST(DirectChecks, SumsOfRowsAndColumnsAreAbsolute)
{
    ns22 a = from_dense({2, -1, 0, -3, 4, 5, 0, 0, -6}, 3);
    // The 99 shows that the column sums are set afresh and not added to what the array held.
    std::vector<double> rowsum(3), colsum(3, 99.0);
    int info = 0;
    test_wosh(a.ad.data(), a.alu.data(), a.iptr.data(), a.lnt.data(), rowsum.data(),
              colsum.data(), 3, info);
    EXPECT_EQ(info, 0);
    // Rows: 2 + 1, 3 + 4 + 5 and 6. Columns: 2 + 3, 1 + 4 and 5 + 6. Signed sums would give 1 for
    // the first row.
    EXPECT_EQ(rowsum, (std::vector<double>{3, 12, 6}));
    EXPECT_EQ(colsum, (std::vector<double>{5, 5, 11}));
}
