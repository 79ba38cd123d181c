// Skyline solver: block packing and work-file layout computed by hand, the
// factor of a small complex case, solutions against a dense solve, reuse of
// the factor, and the stops of "t-skylin.txt" and the work files.
#include <cstdio>
#include <cstring>

#include <gtest/gtest.h>

#include "missing_file.hpp"

#include "insolv/mtsolv_skylin.hpp"
#include "insolv_support.hpp"

using namespace insolv_test;

namespace {

// "t-skylin.txt" with the names "t-skylin-%d.tmp" numbered from 1.
void write_skylin_txt(const WorkFolder& wf, int iskylin, int max_matdiv, int names = -1,
                      int lname = 80)
{
    // The first line holds iskylin, max_matdiv and lname, and the name lines follow. A negative
    // names count stands for max_matdiv, so by default the file names exactly as many work files
    // as it allows.
    std::string text = std::to_string(iskylin) + " " + std::to_string(max_matdiv) + " " +
                       std::to_string(lname) + "\n";
    for (int i = 1; i <= (names < 0 ? max_matdiv : names); ++i)
        text += "t-skylin-" + std::to_string(i) + ".tmp\n";
    wf.write("t-skylin.txt", text);
}

// k counts from 1 and gives the same names that write_skylin_txt puts in "t-skylin.txt"; the two
// must change together.
std::string work_name(int k) { return "t-skylin-" + std::to_string(k) + ".tmp"; }

// The complex entry goes in through its wrapper from insolv_support.hpp, which gives it the common
// entry_fn form that twin needs.
template <class V>
entry_fn substitution()
{
    return twin<V>(t_real_mtsolv_skylin2, cmplx_skylin2);
}

// Option 0 of the drivers: decomposition, then substitution, same streams;
// option 1 (factor false): substitution only.
template <class V>
selka_test::Outcome run_skylin(const WorkFolder& wf, const cntl& c, bool factor = true)
{
    // Substitution alone depends on work files that an earlier run left in wf, so a test must run
    // the decomposition in the same folder first.
    if (!factor)
        return run_entries<V>(wf, c, {substitution<V>()});
    // run_entries does not rewind between entries, so substitution gets the four streams at the
    // positions where decomposition left them.
    return run_entries<V>(wf, c, {twin<V>(t_real_mtsolv_skylin1, cmplx_skylin1), substitution<V>()});
}

// A file too short for n integers gives zeros instead of a read past its end. The copy goes
// through memcpy because the bytes at off need not be aligned for int32.
std::vector<std::int32_t> ints_at(const std::string& bytes, std::size_t off, int n)
{
    std::vector<std::int32_t> v(n);
    if (bytes.size() >= off + 4 * n)
        std::memcpy(v.data(), bytes.data() + off, 4 * n);
    return v;
}

// The prefix ends in a hyphen, so "t-skylin.txt" itself does not count. Work files named otherwise
// are not seen, which is why NameLines counts files instead.
bool has_work_file(const WorkFolder& wf)
{
    for (const std::string& f : wf.files())
        if (f.rfind("t-skylin-", 0) == 0)
            return true;
    return false;
}

// Each column holds just its diagonal d + i, so it has height 1 and n columns take n values of the
// profile. Block limits can then be read directly as numbers of columns.
std::vector<std::vector<std::pair<int, double>>> diagonal_rows(int n, double d)
{
    std::vector<std::vector<std::pair<int, double>>> rows(n);
    for (int i = 0; i < n; ++i)
        rows[i] = {{i, d + i}};
    return rows;
}

TEST(Skylin, OneBlockAndManyBlocksMatchDenseSolve)
{
    // 9 x 7 grid: heights 1 (column 0), 2 (columns 1..8), 10 (columns 9..62);
    // iskylin 30 packs columns 0..9 (27 values), then 3 columns (30 values)
    // per block: 1 + 17 + 1 = 19 blocks.
    auto s = laplace_2d<double>(9, 7);
    auto ref = dense_solve(s);
    std::vector<double> x[2];
    for (int many = 0; many < 2; ++many) {
        WorkFolder wf;
        write_system(wf, s);
        // The whole profile is 1 + 8 * 2 + 54 * 10 = 557 values, so 100000 leaves it in one block,
        // while 30 splits it. The limit of 25 files leaves room for the 19 blocks.
        write_skylin_txt(wf, many ? 30 : 100000, 25);
        auto out = run_skylin<double>(wf, test_cntl());
        ASSERT_EQ(out.status, 0) << out.log;
        // Column r + 9 reaches up to row r through the coupling to the next grid line, which makes
        // 10 values with the diagonal. The width does not depend on the packing, so both runs log
        // the same number.
        EXPECT_NE(out.log.find("      Band width(nband) === 10 \n"), std::string::npos);
        std::string blocks = "      No. of the work file for sky-line(matdiv) === " +
                             std::string(many ? "19" : "1") + " \n";
        EXPECT_NE(out.log.find(blocks), std::string::npos) << out.log;
        x[many] = read_solution<double>(wf);
        EXPECT_LT(rel_err(x[many], ref), 1e-12);
    }
    // Both runs factor the same matrix and differ only in where columns are cut into blocks, so
    // they must agree more closely than either does with the dense solve.
    EXPECT_LT(rel_err(x[1], x[0]), 1e-14);
}

TEST(Skylin, ComplexSymmetricManyBlocksMatchDenseSolve)
{
    auto s = laplace_2d_jw(7, 6, 2.0);
    WorkFolder wf;
    write_system(wf, s);
    // Heights are 1, then 2 six times, then 8 for columns 7..41. Columns 0..6 take 13 values and
    // an eighth column would make 21, so block 1 ends there; the other 35 columns go in pairs,
    // giving 1 + 18 = 19 blocks.
    write_skylin_txt(wf, 20, 40);
    auto out = run_skylin<t_cplx>(wf, test_cntl());
    ASSERT_EQ(out.status, 0) << out.log;
    auto x = read_solution<t_cplx>(wf);
    EXPECT_LT(rel_err(x, dense_solve(s)), 1e-12);
    // The Hermitian reference conjugates the lower triangle. A solver that conjugated by mistake
    // would come close to it, so the solution has to stay clearly away from it.
    EXPECT_GT(rel_err(x, dense_solve(s, true)), 1e-2);
}

TEST(Skylin, LogOfDecompositionAndSubstitution)
{
    WorkFolder wf;
    write_system(wf, make_sys<double>(diagonal_rows(3, 2.0), {2.0, 3.0, 4.0}));
    // Three columns of height 1 with two values per block give columns 0..1 and column 2, which is
    // the smallest case whose log shows a change of block.
    write_skylin_txt(wf, 2, 2);
    auto out = run_skylin<double>(wf, test_cntl());
    ASSERT_EQ(out.status, 0) << out.log;
    // This part is expected twice because each of the two entries reads "t-skylin.txt" for itself.
    const char* read_txt = "    === read t-skylin.txt ===\n"
                           "        Now, reading t-skylin.txt. \n"
                           "      file name for skylin (1) === t-skylin-1.tmp\n"
                           "      file name for skylin (2) === t-skylin-2.tmp\n";
    // The whole log is compared, so the order and number of the block reads are fixed too: file 1
    // three times and file 2 twice. A change in how substitution walks the blocks shows up here
    // even if the solution stays right.
    EXPECT_EQ(out.log, std::string("    === in func. t_real_mtsolv_skylin1 ===\n"
                                   "      ndim = 3 \n") +
                           read_txt +
                           "      Band width(nband) === 1 \n"
                           "      Size of sky-line profile(values) === 3 \n"
                           "      No. of the work file for sky-line(matdiv) === 2 \n"
                           "      Now, writing the work file for sky-line no. === 1 \n"
                           "      Now, writing the work file for sky-line no. === 2 \n"
                           "    === in func. t_real_mtsolv_skylin2 ===\n"
                           "      ndim = 3 \n" +
                           read_txt +
                           "      Now, reading the work file for sky-line no. === 1 \n"
                           "      Now, reading the work file for sky-line no. === 1 \n"
                           "      Now, reading the work file for sky-line no. === 2 \n"
                           "      Now, reading the work file for sky-line no. === 2 \n"
                           "      Now, reading the work file for sky-line no. === 1 \n");
    // Diagonal 2, 3, 4 and b = 2, 3, 4: x = 1.
    EXPECT_EQ(read_solution<double>(wf), std::vector<double>(3, 1.0));
}

// A diagonal matrix of 25 columns and iskylin 10: blocks 0..9, 10..19,
// 20..24, each record (1, position) and the pivot.
TEST(Skylin, DiagonalMatrixPacksIntoThreeBlocks)
{
    WorkFolder wf;
    write_system(wf, make_sys<double>(diagonal_rows(25, 1.0), std::vector<double>(25, 1.0)));
    write_skylin_txt(wf, 10, 3);
    auto out = run_skylin<double>(wf, test_cntl());
    ASSERT_EQ(out.status, 0) << out.log;
    const int first[3] = {0, 10, 20};
    const int end[3] = {10, 20, 25};
    for (int k = 0; k < 3; ++k) {
        std::string b = wf.read(work_name(k + 1));
        // A 16-byte header is followed by 16 bytes per column, two int32 and one double, so the
        // files have 176, 176 and 96 bytes.
        ASSERT_EQ(b.size(), 16u + 16u * (end[k] - first[k])) << k;
        // The header holds the number of blocks, the block's number from 0, its first column and
        // the column after its last. Block 3 of this case reads 3, 2, 20, 25.
        EXPECT_EQ(ints_at(b, 0, 4), (std::vector<std::int32_t>{3, k, first[k], end[k]}));
        for (int j = first[k]; j < end[k]; ++j) {
            std::size_t off = 16 + 16 * (j - first[k]);
            // The pair is the column's height and the position of its first value within the
            // block, counted in values. The position starts again at 0 in each block.
            EXPECT_EQ(ints_at(b, off, 2), (std::vector<std::int32_t>{1, j - first[k]}));
            double d = 0;
            std::memcpy(&d, b.data() + off + 8, 8);
            // With nothing above the diagonal no elimination takes place, so the pivot is the
            // matrix entry itself and can be compared exactly.
            EXPECT_EQ(d, 1.0 + j);
        }
    }
    auto x = read_solution<double>(wf);
    ASSERT_EQ(x.size(), 25u);
    for (int j = 0; j < 25; ++j)
        EXPECT_DOUBLE_EQ(x[j], 1.0 / (1.0 + j));
}

// Heights 1, 2, 3, 3 with iskylin 6: columns 0..2 fill block 1 exactly,
// column 3 starts block 2 at position 0.
TEST(Skylin, HeightsFillingABlockExactly)
{
    // Column 3 has its topmost entry in row 1, so its height is 3 even though the matrix has no
    // entry (0,3). Heights 1 + 2 + 3 = 6 reach iskylin without passing it, which shows that the
    // limit is inclusive.
    auto s = make_sys<double>({{{0, 4.0}, {1, 1.0}, {2, 1.0}}, {{1, 4.0}, {3, 1.0}},
                               {{2, 4.0}, {3, 1.0}}, {{3, 4.0}}},
                              {1.0, 2.0, 3.0, 4.0});
    WorkFolder wf;
    write_system(wf, s);
    write_skylin_txt(wf, 6, 2);
    auto out = run_skylin<double>(wf, test_cntl());
    ASSERT_EQ(out.status, 0) << out.log;
    std::string b1 = wf.read(work_name(1));
    std::string b2 = wf.read(work_name(2));
    // Header, three pairs of 8 bytes and six doubles make 88 bytes. The pairs are not gathered in
    // front: each stands directly before the values of its own column.
    ASSERT_EQ(b1.size(), 16u + 3 * 8 + 6 * 8);
    ASSERT_EQ(b2.size(), 16u + 8 + 3 * 8);
    EXPECT_EQ(ints_at(b1, 0, 4), (std::vector<std::int32_t>{2, 0, 0, 3}));
    EXPECT_EQ(ints_at(b1, 16, 2), (std::vector<std::int32_t>{1, 0}));
    // Record lengths follow the heights: column 0 takes 8 + 8 bytes and column 1 takes 8 + 16, so
    // the pairs stand at offsets 16, 32 and 56.
    EXPECT_EQ(ints_at(b1, 16 + 16, 2), (std::vector<std::int32_t>{2, 1}));
    EXPECT_EQ(ints_at(b1, 16 + 16 + 24, 2), (std::vector<std::int32_t>{3, 3}));
    EXPECT_EQ(ints_at(b2, 0, 4), (std::vector<std::int32_t>{2, 1, 3, 4}));
    EXPECT_EQ(ints_at(b2, 16, 2), (std::vector<std::int32_t>{3, 0}));
    EXPECT_LT(rel_err(read_solution<double>(wf), dense_solve(s)), 1e-14);
}

// A(0,0) = 4, A(0,1) = 2j, A(1,1) = 5: D(0) = 4, l(0,1) = 0.5j and
// D(1) = 5 - (0.5j)^2 4 = 6 (with conjugation it would be 4).
TEST(Skylin, ComplexFactorHasNoConjugation)
{
    auto s = make_sys<t_cplx>({{{0, t_cplx(4.0)}, {1, t_cplx(0.0, 2.0)}}, {{1, t_cplx(5.0)}}},
                              {t_cplx(1.0), t_cplx(0.0, 1.0)});
    WorkFolder wf;
    write_system(wf, s);
    write_skylin_txt(wf, 10, 1);
    auto out = run_skylin<t_cplx>(wf, test_cntl());
    ASSERT_EQ(out.status, 0) << out.log;
    std::string b = wf.read(work_name(1));
    // A complex value takes 16 bytes, so the records are 8 + 16 and 8 + 32 bytes long, and with
    // the header the file has 80.
    ASSERT_EQ(b.size(), 16u + 8 + 16 + 8 + 32);
    EXPECT_EQ(ints_at(b, 0, 4), (std::vector<std::int32_t>{1, 0, 0, 2}));
    EXPECT_EQ(ints_at(b, 16, 2), (std::vector<std::int32_t>{1, 0}));
    // Height and position count complex values, not doubles: column 1 starts at position 1, after
    // the single value of column 0.
    EXPECT_EQ(ints_at(b, 40, 2), (std::vector<std::int32_t>{2, 1}));
    double v[6];
    std::memcpy(v, b.data() + 24, 16);
    // Column 1 is stored with its pivot first and the entry above it second, so v[2], v[3] are
    // D(1) and v[4], v[5] are l(0,1).
    std::memcpy(v + 2, b.data() + 48, 32);
    EXPECT_EQ(v[0], 4.0);
    EXPECT_EQ(v[1], 0.0);
    EXPECT_DOUBLE_EQ(v[2], 6.0); // D(1)
    EXPECT_DOUBLE_EQ(v[3], 0.0);
    EXPECT_DOUBLE_EQ(v[4], 0.0); // l(0,1)
    EXPECT_DOUBLE_EQ(v[5], 0.5);
    // x = A^-1 b with det 24: x0 = (5 - 2j j)/24 = 7/24, x1 = (4j - 2j)/24.
    auto x = read_solution<t_cplx>(wf);
    ASSERT_EQ(x.size(), 2u);
    EXPECT_NEAR(std::abs(x[0] - t_cplx(7.0 / 24.0)), 0.0, 1e-15);
    EXPECT_NEAR(std::abs(x[1] - t_cplx(0.0, 2.0 / 24.0)), 0.0, 1e-15);
}

TEST(Skylin, BlockLimitsStopBeforeAnyWorkFile)
{
    struct Case {
        int ndim, iskylin, max_matdiv;
        bool ok;
        const char* tail;
    };
    const char* div = "      Error. the no. of matrix division(matdiv) exceeds the limit.\n";
    // With height 1 throughout, 25 columns at 10 per block need 3 files and 6 columns at 1 per
    // block need 6, so the limits 2 and 5 are each one short. With iskylin 0 not even one column
    // fits, and the band width error comes instead. The empty tail matches any log.
    const Case cases[] = {
        {25, 10, 2, false, div},
        {6, 1, 6, true, ""},  // one column per work file
        {6, 1, 5, false, div},
        {6, 0, 6, false, "      Error. the band width(nband) exceeds the limit.\n"},
    };
    for (const Case& k : cases) {
        WorkFolder wf;
        write_system(wf, make_sys<double>(diagonal_rows(k.ndim, 1.0),
                                          std::vector<double>(k.ndim, 1.0)));
        write_skylin_txt(wf, k.iskylin, k.max_matdiv);
        auto out = run_skylin<double>(wf, test_cntl());
        EXPECT_EQ(out.status, k.ok ? 0 : 1) << out.log;
        EXPECT_TRUE(out.log.ends_with(k.tail)) << out.log;
        // The block count is checked before the first file is written, so a refused system leaves
        // no partial factor behind.
        EXPECT_EQ(has_work_file(wf), k.ok);
    }
}

TEST(Skylin, BandWiderThanBlockStopsBeforeAnyWorkFile)
{
    WorkFolder wf;
    write_system(wf, laplace_2d<double>(9, 3)); // nband 10
    // A column is not split between blocks, so iskylin must be at least the largest height; 9 is
    // one too small for the band width 10.
    write_skylin_txt(wf, 9, 20);
    auto out = run_skylin<double>(wf, test_cntl());
    EXPECT_EQ(out.status, 1);
    EXPECT_TRUE(out.log.ends_with("      Band width(nband) === 10 \n"
                                  "      Error. the band width(nband) exceeds the limit.\n"))
        << out.log;
    EXPECT_FALSE(has_work_file(wf));
}

// Option 1: a later run substitutes a new right-hand side into the stored
// factor without the matrix; "t-skylin.txt" naming fewer files than the
// factor's blocks stops at the first missing number.
TEST(Skylin, StoredFactorServesNewRightHandSide)
{
    auto s = laplace_2d<t_cplx>(6, 5, t_cplx(0.0, 1.0));
    WorkFolder wf;
    write_system(wf, s);
    // Heights 1, five times 2 and 24 times 7: columns 0..7 fill block 1 with exactly 25 values,
    // and the other 22 go three to a block, so the factor has 1 + 8 = 9 blocks.
    write_skylin_txt(wf, 25, 10);
    auto out = run_skylin<t_cplx>(wf, test_cntl());
    ASSERT_EQ(out.status, 0) << out.log;

    for (std::size_t i = 0; i < s.b.size(); ++i)
        s.b[i] = t_cplx(std::cos(0.3 * i), std::sin(0.7 * i));
    write_system(wf, s, "t-femc-vector-00001.tmp");
    // write_system has just written the matrix file again along with the new vector, so it has to
    // be removed after that call. Opening it then gives a null stream, as the lambda expects.
    std::remove(wf.file("t-femc-matrix.tmp").c_str());
    // run_solver is called directly because run_entries works with the default vector and solution
    // names only.
    out = run_solver<t_cplx>(
        wf,
        [&](FILE* fi, FILE* fm, FILE* fv, FILE* fs, FILE* log) {
            EXPECT_EQ(fm, nullptr);
            substitution<t_cplx>()(test_cntl(), fi, fm, fv, fs, log);
        },
        "t-femc-vector-00001.tmp", "t-femc-solution-00001.tmp");
    ASSERT_EQ(out.status, 0) << out.log;
    EXPECT_LT(rel_err(read_solution<t_cplx>(wf, "t-femc-solution-00001.tmp"), dense_solve(s)),
              1e-12);

    // Only the name list shrinks; the nine work files stay in the folder. Files 1 and 2 still have
    // names, so the stop comes at number 3.
    write_skylin_txt(wf, 25, 2);
    out = run_skylin<t_cplx>(wf, test_cntl(), false);
    EXPECT_EQ(out.status, 1);
    EXPECT_TRUE(out.log.ends_with("      Error. file no. exceeds the limit. im = 3 \n"))
        << out.log;
}

TEST(Skylin, PivotTestUsesSquaredModulus)
{
    auto s = make_sys<t_cplx>({{{0, t_cplx(1.0)}}, {{1, t_cplx(0.0, 1e-3)}}},
                              {t_cplx(1.0), t_cplx(1.0)});
    cntl c = test_cntl();
    // A pivot equal to the limit is accepted, and one just below the raised limit further down is
    // refused. The modulus itself, 1e-3, would pass both limits, so the second run shows that the
    // square is compared.
    c.eps_zero = 1e-6; // |d|^2 of unknown 1 is 1e-6 exactly
    WorkFolder wf;
    write_system(wf, s);
    write_skylin_txt(wf, 10, 1);
    auto out = run_skylin<t_cplx>(wf, c);
    ASSERT_EQ(out.status, 0) << out.log;
    c.eps_zero = 1.000001e-6;
    out = run_skylin<t_cplx>(wf, c);
    EXPECT_EQ(out.status, 1);
    // The unknown is numbered from 0, so 1 is the second one, the small pivot.
    EXPECT_TRUE(out.log.ends_with("      Error. The global matrix is singular.\n"
                                  "             unknown no. = 1 \n"))
        << out.log;
}

TEST(Skylin, ZeroRightHandSideGivesZeros)
{
    auto s = laplace_2d<double>(4, 4);
    std::fill(s.b.begin(), s.b.end(), 0.0);
    WorkFolder wf;
    write_system(wf, s);
    // Heights 1, three times 2 and twelve times 5 give a first block of 12 values and then two
    // columns per block, seven blocks in all, so the zeros pass through several work files.
    write_skylin_txt(wf, 12, 10);
    auto out = run_skylin<double>(wf, test_cntl());
    ASSERT_EQ(out.status, 0) << out.log;
    EXPECT_EQ(read_solution<double>(wf), std::vector<double>(16, 0.0));
}

// "t-skylin.txt" content: the name lines and their stops.
TEST(Skylin, NameLines)
{
    struct Case {
        const char* text;
        const char* tail;   // end of the log; "" for success
        const char* first;  // name of work file 1 on success
    };
    // lname counts one more than the characters that fit: with 8, the seven of "t-2.tmp" pass and
    // the eight of "t-22.tmp" do not.
    const char* too_long = "      Error. in t-skylin.txt(2).\n"
                           "      Error. file name is too long. im = 2 \n";
    const char* refused = "      Error. file name holds a path or control character. im = 1 \n";
    // A carriage return is accepted as part of the line end but refused inside a name, and a
    // leading blank stays part of the name, as the expected file " w1.tmp" shows.
    const Case cases[] = {
        {"10 2 8\nabc.tmp\nt-2.tmp\n", "", "abc.tmp"}, // 7 characters with L 8
        {"10 2 8\nabc.tmp\nt-22.tmp\n", too_long, nullptr},
        {"10 2 80\r\nw1.tmp\r\nw2.tmp\r\n", "", "w1.tmp"},
        {"10 2 80\n w1.tmp\nw2.tmp\n", "", " w1.tmp"},
        {"10 3 80\nw1.tmp\nw2.tmp\n",
         "      Error. in t-skylin.txt(2).\n"
         "      Error. no. of file name is less than max_matdiv. \n"
         "             max_matdiv = 3  im = 3 \n",
         nullptr},
        {"10 2 80\n../w1.tmp\nw2.tmp\n", refused, nullptr},
        {"10 2 80\nsub\\w1.tmp\nw2.tmp\n", refused, nullptr},
        {"10 2 80\nw\t1.tmp\nw2.tmp\n", refused, nullptr},
        {"10 2 80\nw1.tmp\rx\nw2.tmp\n", refused, nullptr},
        {"10 2\nw1.tmp\nw2.tmp\n",
         "      Error. no. of parameters is illegal.\n             at line : 10 2\n", nullptr},
    };
    for (const Case& k : cases) {
        WorkFolder wf;
        write_system(wf, make_sys<double>(diagonal_rows(3, 1.0), {1.0, 2.0, 3.0}));
        wf.write("t-skylin.txt", k.text);
        auto out = run_skylin<double>(wf, test_cntl());
        // A null first marks a case that must stop. In the others iskylin 10 holds all three
        // columns in one block, so only the first named file is checked; the second name is never
        // needed.
        if (k.first != nullptr) {
            EXPECT_EQ(out.status, 0) << k.text << out.log;
            EXPECT_TRUE(wf.exists(k.first)) << k.text;
            EXPECT_EQ(read_solution<double>(wf), (std::vector<double>{1.0, 1.0, 1.0}));
        } else {
            EXPECT_EQ(out.status, 1) << k.text;
            EXPECT_NE(out.log.find(k.tail), std::string::npos) << k.text << out.log;
            // The five are the index, matrix, vector and "t-skylin.txt", plus the solution file,
            // which run_solver creates before the solver starts.
            EXPECT_EQ(wf.files().size(), 5u) << k.text; // no work file
        }
    }
    WorkFolder wf;
    write_system(wf, make_sys<double>(diagonal_rows(3, 1.0), {1.0, 2.0, 3.0}));
    auto out = run_skylin<double>(wf, test_cntl());
    EXPECT_TRUE(out.log.ends_with("    === read t-skylin.txt ===\n"
                                  + selka_test::cant_open_log("t-skylin.txt", "      ")))
        << out.log;
}

TEST(Skylin, RefusedNameIsEchoed)
{
    WorkFolder wf;
    write_system(wf, make_sys<double>(diagonal_rows(2, 1.0), {1.0, 2.0}));
    // The name breaks both rules, a path and a tab. The echo prints the tab as a question mark and
    // leaves the slashes as they are, so no control character from the file reaches the log.
    wf.write("t-skylin.txt", "10 1 80\n/tmp/x\tz.tmp\n");
    auto out = run_skylin<double>(wf, test_cntl());
    EXPECT_EQ(out.status, 1);
    EXPECT_TRUE(out.log.ends_with(
        "      Error. in t-skylin.txt(2).\n"
        "      Error. file name holds a path or control character. im = 1 \n"
        "             at line : /tmp/x?z.tmp\n"))
        << out.log;
}

// Work files that do not belong to the system being substituted.
TEST(Skylin, WorkFileChecksOfSubstitution)
{
    WorkFolder wf;
    write_system(wf, make_sys<double>(diagonal_rows(4, 1.0), {1.0, 2.0, 3.0, 4.0}));
    write_skylin_txt(wf, 2, 2);
    // A good run first supplies real work files: columns 0..1 in file 1 and 2..3 in file 2. The
    // cases below are made by swapping, cutting or mixing these bytes.
    ASSERT_EQ(run_skylin<double>(wf, test_cntl()).status, 0);
    std::string w1 = wf.read(work_name(1));
    std::string w2 = wf.read(work_name(2));
    // The tag tells which check stopped the run, so each case is tied to its own check and not
    // just to some failure.
    auto header_error = [](const char* tag) {
        return std::string("      Error. in header of work file for sky-line solver(") + tag +
               ").\n";
    };
    struct Case {
        std::string vector;      // right-hand side file
        std::string f1, f2;      // work files
        std::string tail;
    };
    std::vector<double> b3 = {1.0, 2.0, 3.0};
    std::vector<double> b5 = {1.0, 2.0, 3.0, 4.0, 5.0};
    // Builds a vector file with another number of unknowns while the factor keeps its 4 columns.
    // With 3 unknowns, block 2 ends at column 4 and reaches too far; with 5, the last block ends
    // one column early.
    auto vec = [&](const std::vector<double>& b) {
        std::string s(4, '\0');
        std::int32_t n = static_cast<std::int32_t>(b.size());
        std::memcpy(s.data(), &n, 4);
        s.append(reinterpret_cast<const char*>(b.data()), 8 * b.size());
        return s;
    };
    std::string v4 = wf.read("t-femr-vector.tmp");
    // The fourth case puts the header of file 1 before the columns of file 2, so block 0 turns up
    // where block 1 is due. The cut at 30 bytes keeps the header, one pair and 6 of the 8 bytes of
    // a pivot, so the header passes and the column read fails.
    const Case cases[] = {
        {v4, w2, w1, header_error("r3")},              // files swapped
        {vec(b3), w1, w2, header_error("r5")},         // factor has more unknowns
        {vec(b5), w1, w2, header_error("r7")},         // factor covers fewer
        {v4, w1, w1.substr(0, 16) + w2.substr(16), header_error("r3")},
        {v4, w1, w2.substr(0, 30), "      Error. in work file for sky-line solver(r6).\n"},
        {v4, w1, "", header_error("r1")},
    };
    // Each case writes all three files again, so none depends on the one before. Decomposition is
    // left out because it would replace the altered work files with good ones.
    for (const Case& k : cases) {
        wf.write("t-femr-vector.tmp", k.vector);
        wf.write(work_name(1), k.f1);
        wf.write(work_name(2), k.f2);
        auto out = run_skylin<double>(wf, test_cntl(), false);
        EXPECT_EQ(out.status, 1);
        EXPECT_TRUE(out.log.ends_with(k.tail)) << k.tail << out.log;
    }
    // File 2 is still empty from the last case, but the error names file 1, so the missing first
    // file is met before the second is looked at.
    std::remove(wf.file(work_name(1)).c_str());
    auto out = run_skylin<double>(wf, test_cntl(), false);
    EXPECT_TRUE(out.log.ends_with("      Error. Can't open the work file for sky-line. \n"
                                  "             The work file no. === 1 \n"))
        << out.log;
}

} // namespace
