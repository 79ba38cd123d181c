// The matrix index: the pattern of the upper triangle, its byte layout, and
// its limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "insolv/matrix_index.hpp"
#include "matrix_index.hpp"
#include "work_folder.hpp"

using selka_test::run_captured;
using selka_test::WorkFolder;

namespace {

using Rows = std::vector<std::vector<std::int32_t>>;
using Elem = std::vector<std::int32_t>;

// The file bytes of an index, composed from its rows.
std::string index_bytes(const Rows& rows)
{
    // The words go in file order: the row count, then for each row its length and its columns,
    // then the row count again as the trailer. Rows {0, 1} and {1} give 2, 2 0 1, 1 1, 2.
    std::vector<std::int32_t> words{static_cast<std::int32_t>(rows.size())};
    for (const auto& r : rows) {
        words.push_back(static_cast<std::int32_t>(r.size()));
        words.insert(words.end(), r.begin(), r.end());
    }
    words.push_back(static_cast<std::int32_t>(rows.size()));
    std::string out(words.size() * 4, '\0');
    std::memcpy(out.data(), words.data(), out.size());
    return out;
}

// Builds the index of the elements (local equation numbers) and returns the
// file the writer makes for ndim rows.
std::string built_bytes(const std::vector<Elem>& elems, int ndim, int maxnzero = 10)
{
    WorkFolder wf;
    auto out = run_captured(wf.path(), [&](FILE* log) {
        t_mindex_table t;
        t_mindex_alloc(t, ndim, maxnzero, log);
        // A rejected element leaves "overflow" in the log, which the check for an empty log below
        // then reports.
        for (const Elem& e : elems)
            if (!t_mindex_add_element(t, e))
                std::fputs("overflow\n", log);
        FILE* fp = std::fopen("t-matrix-index.tmp", "wb");
        t_wr_matrix_index(fp, t, ndim, log);
        std::fclose(fp);
    });
    EXPECT_EQ(out.status, 0) << out.log;
    EXPECT_EQ(out.log, "");
    return wf.read("t-matrix-index.tmp");
}

} // namespace

TEST(MatrixIndex, FileLayoutIsFrozen)
{
    // One triangle on unknowns 1, 2, 3: 4-byte words, no padding.
    const std::string bytes = built_bytes({{0, 1, 2}}, 3);
    // In order: 3 rows; row 0 of length 3 with columns 0 1 2; row 1 of length 2 with 1 2; row 2 of
    // length 1 with 2; trailer 3.
    const std::int32_t expected[] = {3, 3, 0, 1, 2, 2, 1, 2, 1, 2, 3};
    ASSERT_EQ(bytes.size(), sizeof expected);
    EXPECT_EQ(std::memcmp(bytes.data(), expected, sizeof expected), 0);
    // Ties index_bytes to the same hand-written words, since the tests below take their expected
    // files from it.
    EXPECT_EQ(bytes, index_bytes({{0, 1, 2}, {1, 2}, {2}}));
}

TEST(MatrixIndex, PatternOfSmallMeshes)
{
    struct Case {
        const char* what;
        std::vector<Elem> elems;
        Rows rows;
    };
    // Negative numbers mark nodes without an equation and enter no row or column. A column met
    // again is entered once: for {0, 1, 2} and {1, 3, 2}, row 1 gets 1 2 from the first triangle
    // and only 3 from the second. Row 0 does not get 3, because no element holds both 0 and 3.
    const Case cases[] = {
        {"triangle, second node fixed", {{0, -2, 1}}, {{0, 1}, {1}}},
        {"triangle, node unused by the numbering", {{0, -1, 1}}, {{0, 1}, {1}}},
        {"dependent node sharing its independent node's unknown", {{0, 0, 1}}, {{0, 1}, {1}}},
        {"two triangles sharing the edge 1-2", {{0, 1, 2}, {1, 3, 2}},
         {{0, 1, 2}, {1, 2, 3}, {2, 3}, {3}}},
        {"node order within an element does not matter", {{2, 0, 1}}, {{0, 1, 2}, {1, 2}, {2}}},
        {"quadrilateral with a fixed corner, unknowns 3, 1, -, 2",
         {{2, 0, -2, 1}}, {{0, 1, 2}, {1, 2}, {2}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(built_bytes(c.elems, static_cast<int>(c.rows.size())), index_bytes(c.rows))
            << c.what;
    }
}

TEST(MatrixIndex, ElementOrderDoesNotChangeTheFile)
{
    // A 4 x 4 grid of quadrilaterals on 25 unknowns, in every element order
    // and node rotation tried.
    std::vector<Elem> elems;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            // n is the lower left corner of the cell in rows of five unknowns: i = 1, j = 1 gives
            // n = 6 and the corners 6, 7, 12, 11.
            int n = 5 * j + i;
            elems.push_back({n, n + 1, n + 6, n + 5});
        }
    const std::string reference = built_bytes(elems, 25);
    std::mt19937 rng(7);
    for (int trial = 0; trial < 5; ++trial) {
        std::shuffle(elems.begin(), elems.end(), rng);
        for (Elem& e : elems)
            std::rotate(e.begin(), e.begin() + (trial % 4), e.end());
        EXPECT_EQ(built_bytes(elems, 25), reference) << "trial " << trial;
    }
    // Interior unknown 7 (row 6) couples to its 8 neighbours and itself;
    // in the upper triangle: 6, 7, 10, 11, 12.
    t_mindex_table t;
    WorkFolder wf;
    auto out = run_captured(wf.path(), [&](FILE* log) {
        t_mindex_alloc(t, 25, 10, log);
        for (const Elem& e : elems)
            t_mindex_add_element(t, e);
        std::fprintf(log, "%d:", t.nozerot[6]);
        // Row r starts at r * maxnzero in mindex and has nozerot[r] columns in use, so row 6 is
        // read from positions 60 to 64. Its couplings to 0, 1, 2 and 5 stand in those lower rows.
        for (int k = 0; k < t.nozerot[6]; ++k)
            std::fprintf(log, " %d", t.mindex[6 * 10 + k]);
    });
    EXPECT_EQ(out.log, "5: 6 7 10 11 12");
}

TEST(MatrixIndex, RowLengthLimitIsInclusive)
{
    // Row 0 of one quadrilateral holds 4 columns.
    t_mindex_table t;
    WorkFolder wf;
    auto out = run_captured(wf.path(), [&](FILE* log) {
        for (int maxnzero : {4, 3}) {
            // The same table is set up again for the second limit. The count of 3 expected there
            // needs the 4 of the first pass to be gone.
            t_mindex_alloc(t, 4, maxnzero, log);
            const Elem quad{0, 1, 2, 3};
            const bool ok = t_mindex_add_element(t, quad);
            std::fprintf(log, "maxnzero %d: %s, row 0 holds %d\n", maxnzero,
                         ok ? "accepted" : "rejected", t.nozerot[0]);
        }
        // An insertion in the middle of a full row is rejected too.
        t_mindex_alloc(t, 4, 2, log);
        // Columns 0 and 3 fill row 0 at limit 2, and column 1 would have to go between them.
        // Column 3 is already there and needs no room, so a repeat must be recognised before the
        // limit is applied.
        t_mindex_enter(t, 0, 0);
        t_mindex_enter(t, 0, 3);
        std::fprintf(log, "full row: %s\n", t_mindex_enter(t, 0, 1) ? "accepted" : "rejected");
        std::fprintf(log, "repeat in a full row: %s\n",
                     t_mindex_enter(t, 0, 3) ? "accepted" : "rejected");
    });
    EXPECT_EQ(out.log,
              "maxnzero 4: accepted, row 0 holds 4\n"
              "maxnzero 3: rejected, row 0 holds 3\n"
              "full row: rejected\n"
              "repeat in a full row: accepted\n");
}

TEST(MatrixIndex, WriterErrors)
{
    WorkFolder wf;
    // Unknown 2 belongs to no element: its row is empty.
    auto out = run_captured(wf.path(), [&](FILE* log) {
        t_mindex_table t;
        t_mindex_alloc(t, 3, 5, log);
        // Rows 0 and 2 get columns, row 1 gets none. The message counts from 0, so it gives 1 for
        // the second unknown.
        t_mindex_add_element(t, Elem{0, 2});
        FILE* fp = std::fopen("t-matrix-index.tmp", "wb");
        t_wr_matrix_index(fp, t, 3, log);
    });
    EXPECT_NE(out.status, 0);
    EXPECT_EQ(out.log,
              "      Error. no. of non-zero term is 0.\n"
              "             unknown no. = 1 \n");

    // A stream that cannot be written: the header write fails.
    out = run_captured(wf.path(), [&](FILE* log) {
        t_mindex_table t;
        t_mindex_alloc(t, 1, 1, log);
        t_mindex_enter(t, 0, 0);
        FILE* fp = std::fopen("/dev/full", "wb");
        // Without buffering the first write goes to the device at once and fails there; a buffered
        // one would stay in memory and fail only at a later flush.
        std::setvbuf(fp, nullptr, _IONBF, 0);
        t_wr_matrix_index(fp, t, 1, log);
    });
    EXPECT_NE(out.status, 0);
    EXPECT_EQ(out.log, "      Error. in t-matrix-index.tmp(w1).\n");
}

TEST(MatrixIndex, HugeLimitsGiveTheAllocationMessage)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator ends the process on a failed allocation";
#else
    WorkFolder wf;
    // 1e6 rows of 999999999 columns; the table alone would take 4e15 bytes.
    auto out = run_captured(wf.path(), [&](FILE* log) {
        rlimit lim{};
        lim.rlim_cur = lim.rlim_max = rlim_t{4} << 30;
        setrlimit(RLIMIT_AS, &lim);
        t_mindex_table t;
        // The table needs about 1e15 entries, far beyond a 32-bit int, so the size has to be
        // worked out in a wider type or it could wrap to a request that succeeds.
        t_mindex_alloc(t, 1000000, 999999999, log);
    });
    EXPECT_NE(out.status, 0);
    EXPECT_EQ(out.log, "      Error. Can't allocate (mindex).\n");
#endif
}

TEST(MatrixIndex, SolverReaderGivesBackTheRows)
{
    WorkFolder wf;
    const Rows rows{{0, 1, 3}, {1, 2}, {2, 3}, {3}};
    wf.write("t-matrix-index.tmp", index_bytes(rows));
    auto out = run_captured(wf.path(), [&](FILE* log) {
        FILE* fp = std::fopen("t-matrix-index.tmp", "rb");
        std::int32_t ndim = t_rd_index_ndim(fp, log);
        t_matrix_index idx;
        // The readers share one stream and must be called in file order: count, rows, trailer. The
        // limit of 3 equals the length of row 0, so it is inclusive here too.
        t_rd_index_rows(fp, ndim, 3, idx, log);
        std::fprintf(log, "ndim %d trailer %d\n", ndim, t_rd_index_trailer(fp, ndim, log));
        for (std::int32_t r = 0; r < ndim; ++r) {
            // row_start holds running offsets into col with one entry more than there are rows.
            // Lengths 3, 2, 2, 1 give 0, 3, 5, 7, 8, so row 1 is col[3] and col[4].
            for (std::int64_t p = idx.row_start[r]; p < idx.row_start[r + 1]; ++p)
                std::fprintf(log, " %d", idx.col[p]);
            std::fputs(";", log);
        }
        // Past the trailer.
        t_rd_index_trailer(fp, ndim, log);
    });
    EXPECT_EQ(out.log,
              "ndim 4 trailer 4\n 0 1 3; 1 2; 2 3; 3;"
              "      Error. in t-matrix-index.tmp(r4).\n");

    struct Bad {
        Rows rows;
        int maxnzero;
        const char* log;
    };
    // A row length must lie in 1 .. maxnzero; 0 and 2 over a limit of 1 share one message, with
    // the row counted from 0.
    const Bad bad[] = {
        {{{0, 1}, {1}}, 1,
         "      Error. no. of non-zero term 2 is over the limit.\n"
         "             no. of unknown = 0 \n"},
        {{{0}, {}}, 3,
         "      Error. no. of non-zero term 0 is over the limit.\n"
         "             no. of unknown = 1 \n"},
        // Rows out of order: not starting with the diagonal, not ascending.
        {{{1, 0}, {1}}, 3, "      Error. in t-matrix-index.tmp(r3).\n"},
        {{{0, 2, 1}, {1}, {2}}, 3, "      Error. in t-matrix-index.tmp(r3).\n"},
    };
    for (const Bad& b : bad) {
        wf.write("t-matrix-index.tmp", index_bytes(b.rows));
        out = run_captured(wf.path(), [&](FILE* log) {
            FILE* fp = std::fopen("t-matrix-index.tmp", "rb");
            t_matrix_index idx;
            t_rd_index_rows(fp, t_rd_index_ndim(fp, log), b.maxnzero, idx, log);
        });
        EXPECT_NE(out.status, 0);
        // Only the start of the log is compared, so the reader may add further lines after the
        // expected ones.
        EXPECT_EQ(out.log.substr(0, std::string(b.log).size()), b.log) << out.log;
    }
}
