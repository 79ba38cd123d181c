// Local coordinate systems: "t-lcs-data.txt" to "t-lcs-struct.tmp", the
// table loaded from it, and the point, vector and matrix transforms.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "model/lcs_read.hpp"
#include "model/lcs_table.hpp"
#include "model/lcs_transform.hpp"
#include "model_fixture.hpp"

using model_test::after;
using model_test::form;
using model_test::Bytes;
using model_test::echo;
using model_test::limits;
using model_test::no_end_data;
using model_test::run_step;
using selka_test::Outcome;
using selka_test::WorkFolder;

namespace {

// The log text of a conversion that meets no error. The error cases strip it with after(), so
// their tails hold just what is logged once reading has begun.
const std::string opening =
    "    === in func. t_rd_lcs_data ===\n        Now, reading t-lcs-data.txt. \n";

// Runs the reader on the given text in the work folder. The streams reach the callback in the
// order of the list, so f[0] is the input and f[1] the struct file. maxprp bounds both the system
// number and the number of header lines read, the end line included.
Outcome convert(WorkFolder& wf, const std::string& text, int maxprp = 10)
{
    wf.write("t-lcs-data.txt", text);
    cntl c = limits(10, 10, maxprp);
    return run_step(wf, {{"t-lcs-data.txt", "r"}, {"t-lcs-struct.tmp", "wb"}},
                    [&](std::vector<FILE*>& f, FILE* log) { t_rd_lcs_data(c, f[0], f[1], log); });
}

// The expected record: origin and the axes u, v, w as the matrix columns.
Bytes& lcs_rec(Bytes& b, int lno, int isw, std::array<double, 3> o, std::array<double, 3> u,
               std::array<double, 3> v, std::array<double, 3> w)
{
    // One record is 4 + 4 + 3 x 8 + 9 x 8 = 104 bytes: two integers, the origin and the matrix.
    b.i32(lno).i32(isw).f64(o[0]).f64(o[1]).f64(o[2]);
    // Row i takes component i of each axis, which puts the axes in the columns. With u = y, v = z
    // and w = x the nine values are 0 0 1, 1 0 0, 0 1 0.
    for (int i = 0; i < 3; ++i)
        b.f64(u[i]).f64(v[i]).f64(w[i]);
    return b;
}

// System number 0 ends the list. The line has the same three fields as a header line (number,
// kind, length unit) but no point lines follow it.
const std::string end_line = "0 0 0\n";

} // namespace

// The end line is written as a full record of 104 zero bytes, the end record that the loader stops
// at.
TEST(LcsData, EndLineAloneGivesOneZeroRecord)
{
    WorkFolder wf;
    Outcome o = convert(wf, end_line);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.log, opening);
    EXPECT_EQ(wf.read("t-lcs-struct.tmp"), std::string(104, '\0'));
}

TEST(LcsData, AxesFromOriginAndTwoPoints)
{
    // The points are three lines: origin O, then B and C. With b = B - O and c = C - O the axes
    // follow as w along b, v along b x c and u = v x w, each of length 1.
    struct Case {
        const char* points;
        std::array<double, 3> u, v, w;
    };
    const Case cases[] = {
        // B on the z axis, C on the x axis: the global axes.
        {"0 0 0\n0 0 1\n1 0 0\n", {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        // B on x, C on y: w = x, v = b x c = z, u = v x w = y.
        {"0 0 0\n1 0 0\n0 1 0\n", {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        // C need not be at right angles to B.
        {"0 0 0\n0 0 1\n5 0 3\n", {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        // Only the directions count: a shifted origin with longer arms.
        {"1 1 1\n1 1 4\n3 1 2\n", {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    };
    for (const Case& k : cases) {
        WorkFolder wf;
        // The header gives system 7, kind 1 and unit code 0, which leaves the origin unscaled.
        Outcome o = convert(wf, std::string("7 1 0\n") + k.points + end_line);
        EXPECT_EQ(o.status, 0) << k.points;
        // The expected origin is picked by the first character of the points, which is '1' in the
        // last case alone. A new case with another origin needs more than this test.
        std::array<double, 3> origin{};
        if (k.points[0] == '1')
            origin = {1, 1, 1};
        Bytes b;
        // The zero record of the end line follows the system's record, so the file is 208 bytes
        // long.
        lcs_rec(b, 7, 1, origin, k.u, k.v, k.w).zeros(104);
        // Comparing bytes leaves no tolerance: a last-bit difference or a -0.0 in place of 0.0
        // would fail.
        EXPECT_EQ(wf.read("t-lcs-struct.tmp"), b.s) << k.points;
    }
}

TEST(LcsData, ObliqueAxesAreNormalised)
{
    // b = (0, 3, 4), c = (1, 0, 0): w = b / 5, v = (b x c) / 5 = (0, 4, -3) / 5,
    // u = v x w = (1, 0, 0).
    WorkFolder wf;
    ASSERT_EQ(convert(wf, "1 0 0\n0 0 0\n0 3 4\n1 0 0\n" + end_line).status, 0);
    std::string s = wf.read("t-lcs-struct.tmp");
    // Checked with ASSERT because the loop below reads at fixed offsets up to byte 104.
    ASSERT_EQ(s.size(), 208u);
    // Listed by rows, so each axis is read downwards: u = (1, 0, 0), v = (0, 0.8, -0.6), w = (0,
    // 0.6, 0.8).
    const double expect[9] = {1, 0, 0, 0, 0.8, 0.6, 0, -0.6, 0.8};
    // The matrix starts at byte 32, after two integers and three origin values. The division by 5
    // rounds, hence a tolerance here where the tests with exact axes compare bytes.
    for (int k = 0; k < 9; ++k)
        EXPECT_NEAR(model_test::f64_at(s, 32 + 8 * k), expect[k], 1e-15) << k;
}

TEST(LcsData, UnitCodeScalesTheOriginOnly)
{
    // Indexed by the unit code, the third field of the header line: code 1 turns an origin x of 10
    // into 0.1.
    const double factor[4] = {1.0, 0.01, 0.001, 1e-6};
    for (int unit = 0; unit < 4; ++unit) {
        WorkFolder wf;
        // B lies 1 along z and C 1 along x from the origin, so the axes are the global ones under
        // each unit code.
        std::string text = "2 0 " + std::to_string(unit) + "\n10 20 30\n10 20 31\n11 20 30\n";
        ASSERT_EQ(convert(wf, text + end_line).status, 0);
        Bytes b;
        // The origin is formed as a product with the factor, not written as a decimal literal,
        // because the bytes are compared and the two could differ in the last bit.
        lcs_rec(b, 2, 0, {factor[unit] * 10, factor[unit] * 20, factor[unit] * 30}, {1, 0, 0},
                {0, 1, 0}, {0, 0, 1})
            .zeros(104);
        EXPECT_EQ(wf.read("t-lcs-struct.tmp"), b.s) << unit;
    }
}

TEST(LcsData, RecordsInInputOrderAndCrLfGivesSameBytes)
{
    // System 3 comes before system 1, so a reader that sorted by number would fail. The second
    // system has B on x and C on y, which gives u = y, v = z, w = x.
    std::string text = "3 1 0\n0 0 0\n0 0 1\n1 0 0\n1 0 0\n0 0 0\n1 0 0\n0 1 0\n" + end_line;
    WorkFolder wf;
    ASSERT_EQ(convert(wf, text).status, 0);
    Bytes b;
    lcs_rec(b, 3, 1, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    lcs_rec(b, 1, 0, {0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}).zeros(104);
    EXPECT_EQ(wf.read("t-lcs-struct.tmp"), b.s);

    // The same text with each line feed turned into carriage return and line feed; neither the
    // fields nor the written bytes may change.
    std::string crlf;
    for (char ch : text)
        crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    WorkFolder w2;
    ASSERT_EQ(convert(w2, crlf).status, 0);
    EXPECT_EQ(w2.read("t-lcs-struct.tmp"), b.s);
}

TEST(LcsData, Errors)
{
    // A valid system to put before a faulty one. Its record has been written by the time the error
    // comes, which accounts for the 104 bytes expected in those cases.
    const std::string sys = "1 0 0\n0 0 0\n0 0 1\n1 0 0\n";
    struct Case {
        std::string text;
        int maxprp;
        std::string tail;     // log after the opening lines
        std::size_t written;  // bytes left in the struct file
    };
    const Case cases[] = {
        {"2 0 0\n1 2 3\n1 2 3\n0 1 0\n", 10,
         "      Error. in t-lcs-data.txt(r).\n             b-vector is 0.  lno = 2 \n", 0},
        // C = 2B - O lies on the line through O and B.
        {sys + "4 1 0\n1 1 1\n2 3 4\n3 5 7\n", 10,
         "      Error. in t-lcs-data.txt(r).\n             c-vector is 0.  lno = 4 \n", 104},
        // maxprp 3: two systems and the end line fit, three systems do not.
        {sys + "2 0 0\n0 0 0\n0 0 1\n1 0 0\n3 0 0\n0 0 0\n0 0 1\n1 0 0\n" + end_line, 3,
         no_end_data("t-lcs-data.txt", "lno", "maxprp"), 312},
        {"4 0 0\n", 3,
         "      Error. integer parameter over the limit. ip = 1 \n" + echo("4 0 0\n") +
             form("local system lno \"4\" above 3", "t-lcs-data.txt", 1),
         0},
        {"1 2 0\n", 3,
         "      Error. integer parameter over the limit. ip = 2 \n" + echo("1 2 0\n") +
             form("system kind isw \"2\" above 1", "t-lcs-data.txt", 1),
         0},
        {"1 0 4\n", 3,
         "      Error. integer parameter over the limit. ip = 3 \n" + echo("1 0 4\n") +
             form("length unit iunit \"4\" above 3", "t-lcs-data.txt", 1),
         0},
        // The end line's kind and unit are still checked.
        {"0 0 -1\n", 3,
         "      Error. integer parameter over the limit. ip = 3 \n" + echo("0 0 -1\n") +
             form("length unit iunit \"-1\" below 0", "t-lcs-data.txt", 1),
         0},
        {"1 0\n", 3, "      Error. no. of parameters is illegal.\n" + echo("1 0\n"), 0},
        {"1 0 0\n0 0 0\n0 1\n", 3,
         "      Error. no. of parameters is illegal.\n" + echo("0 1\n"), 0},
        {"1 0 0\n0 0 x\n", 3,
         "      Error. illegal double parameter. ip = 3 \n" + echo("0 0 x\n") +
             form("point coordinate \"x\" is no number", "t-lcs-data.txt", 2),
         0},
        {sys, 3, "      Error. EOF found in data line. \n" + echo(std::string(101, ' ')), 104},
    };
    for (const Case& k : cases) {
        WorkFolder wf;
        Outcome o = convert(wf, k.text, k.maxprp);
        EXPECT_EQ(o.status, 1) << k.text;
        EXPECT_EQ(after(o.log, opening), k.tail) << k.text;
        // The size shows how far the reader got: 312 is three records of 104 bytes, written before
        // the limit stopped the list without an end record.
        EXPECT_EQ(wf.read("t-lcs-struct.tmp").size(), k.written) << k.text;
    }
}

TEST(LcsData, NearlyCoincidentPointsAgainstZeroTolerance)
{
    // |b|^2 = 1e-8: degenerate for eps_zero 1e-6, a valid axis for 1e-60.
    for (double eps : {1e-6, 1e-60}) {
        WorkFolder wf;
        wf.write("t-lcs-data.txt", "1 0 0\n0 0 0\n0 0 1e-4\n1 0 0\n" + end_line);
        // The tolerance is a member of the control data, which convert() fills by itself, so this
        // test sets up its own step.
        cntl c = limits(10, 10, 5);
        c.eps_zero = eps;
        Outcome o = run_step(wf, {{"t-lcs-data.txt", "r"}, {"t-lcs-struct.tmp", "wb"}},
                             [&](std::vector<FILE*>& f, FILE* log) {
                                 t_rd_lcs_data(c, f[0], f[1], log);
                             });
        // The tolerance applies to the squared length: 1e-8 is below 1e-6 but above 1e-60. The
        // length itself, 1e-4, would exceed both, so a comparison without the square would accept
        // the points twice.
        EXPECT_EQ(o.status, eps > 1e-10 ? 1 : 0) << eps;
    }
}

TEST(LcsData, StructWriteFailure)
{
    WorkFolder wf;
    wf.write("t-lcs-data.txt", end_line);
    Outcome o = run_step(wf, {{"t-lcs-data.txt", "r"}}, [&](std::vector<FILE*>& f, FILE* log) {
        // The writer takes no bytes at all, so even the single end record fails. It is made inside
        // the callback and is therefore not in the list of files for run_step.
        FILE* out = model_test::limited_writer(0);
        t_rd_lcs_data(limits(10, 10, 5), f[0], out, log);
    });
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(after(o.log, opening), "      Error. in t-lcs-struct.tmp(w).\n");
}

// ---- the table loaded from "t-lcs-struct.tmp"

namespace {

// Builds a table entry directly, without the reader. The nine values of a are in row order, as in
// the struct file.
t_lcs make_lcs(int lno, int isw, std::array<double, 3> origin, std::array<double, 9> a)
{
    t_lcs r{};
    r.lno = lno;
    r.isw = isw;
    for (int k = 0; k < 3; ++k)
        r.origin[k] = origin[k];
    for (int k = 0; k < 9; ++k)
        r.a[k] = a[k];
    return r;
}

// The local axes equal the global ones, so an expected result can be read off the local
// components.
const std::array<double, 9> identity = {1, 0, 0, 0, 1, 0, 0, 0, 1};

std::string raw(const t_lcs& r)
{
    // The loader's input is the memory image of t_lcs. This matches the reader's output as long as
    // the struct has the record's field order and no padding, 104 bytes in all.
    return std::string(reinterpret_cast<const char*>(&r), sizeof r);
}

// Loads the struct file into a table of maxprp entries and writes the
// defined entries (index, lno, isw, origin x) to "table.txt".
Outcome load(WorkFolder& wf, const std::string& bytes, int maxprp)
{
    wf.write("t-lcs-struct.tmp", bytes);
    cntl c = limits(10, 10, maxprp);
    return run_step(wf, {{"t-lcs-struct.tmp", "rb"}, {"table.txt", "w"}},
                    [&](std::vector<FILE*>& f, FILE* log) {
                        // The table must be allocated before it is read into; its size comes from
                        // maxprp. On an error the step ends with status 1 and nothing is printed.
                        t_table<t_lcs> table;
                        t_alloc_lcs_data(table, c, log);
                        t_rd_lcs_struct(table, c, f[0], log);
                        // Undefined entries are printed too and show as 0,0,0, so a record stored
                        // at a wrong index becomes visible.
                        for (std::size_t k = 0; k < table.size(); ++k)
                            std::fprintf(f[1], "%zu:%d,%d,%g ", k, table[k].lno, table[k].isw,
                                         table[k].origin[0]);
                    });
}

} // namespace

TEST(LcsStruct, LoadsEachSystemAtItsNumberLessOne)
{
    WorkFolder wf;
    // maxprp 4: three records and the end record fit.
    std::string bytes = raw(make_lcs(4, 1, {7, 0, 0}, identity)) +
                        raw(make_lcs(1, 0, {5, 0, 0}, identity)) +
                        raw(make_lcs(4, 0, {9, 0, 0}, identity)) + std::string(104, '\0');
    Outcome o = load(wf, bytes, 4);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.log, "");
    // The highest number lands in the last entry; a later definition wins.
    EXPECT_EQ(wf.read("table.txt"), "0:1,0,5 1:0,0,0 2:0,0,0 3:4,0,9 ");
}

TEST(LcsStruct, Errors)
{
    const std::string sys = raw(make_lcs(1, 0, {0, 0, 0}, identity));
    const std::string over = "      Error. lcs-data no. over the limit.\n";
    struct Case {
        std::string bytes;
        std::string log;
    };
    // The table has three entries. The inputs are an empty file, an end record cut to 50 of 104
    // bytes, a number above 3, a negative number, and three systems whose end record would be a
    // fourth record.
    const Case cases[] = {
        {"", "      Error. in t-lcs-struct.tmp(r).\n"},
        {sys + std::string(50, '\0'), "      Error. in t-lcs-struct.tmp(r).\n"},
        {raw(make_lcs(4, 0, {0, 0, 0}, identity)), over},
        {raw(make_lcs(-1, 0, {0, 0, 0}, identity)), over},
        {sys + sys + sys + std::string(104, '\0'), no_end_data("t-lcs-struct.tmp", "lno", "maxprp")},
    };
    for (const Case& k : cases) {
        WorkFolder wf;
        Outcome o = load(wf, k.bytes, 3);
        EXPECT_EQ(o.status, 1) << k.log;
        EXPECT_EQ(o.log, k.log);
    }
}

TEST(LcsStruct, GetLcsData)
{
    std::vector<t_lcs> table(3, t_lcs{});
    table[1] = make_lcs(2, 1, {4, 5, 6}, identity);
    // Number 2 is the one defined entry. Numbers 1 and 3 fall on zeroed entries, while 4, 0 and -7
    // lie outside the table of three.
    for (int lno : {2, 1, 3, 4, 0, -7}) {
        WorkFolder wf;
        Outcome o = selka_test::run_captured(wf.path(), [&](FILE* log) {
            t_lcs out{};
            t_get_lcs_data(table, out, lno, log);
            // This line is missing from the expected log of the failing lookups: t_get_lcs_data
            // does not return to its caller when the system is undefined.
            std::fprintf(log, "got %d %d %g\n", out.lno, out.isw, out.origin[2]);
        });
        if (lno == 2) {
            EXPECT_EQ(o.status, 0);
            EXPECT_EQ(o.log, "got 2 1 6\n");
        } else {
            // Undefined entries and numbers outside the table alike.
            EXPECT_EQ(o.status, 1) << lno;
            EXPECT_EQ(o.log, "      Error. lcs_data not defined. lno = " + std::to_string(lno) +
                                 " \n");
        }
    }
}

TEST(LcsStruct, HugeLimitCannotBeAllocated)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator ends the process on a failed allocation";
#else
    WorkFolder wf;
    Outcome o = selka_test::run_captured(wf.path(), [&](FILE* log) {
        // The cap must be set before the allocation. The table would need 999999999 x 104 bytes,
        // about 104 GB, which a system that overcommits memory might otherwise grant.
        model_test::cap_address_space();
        t_table<t_lcs> table;
        t_alloc_lcs_data(table, limits(10, 10, 999999999), log);
    });
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.log, "      Error. Can't allocate (lcs_data).\n");
#endif
}

// ---- transforms

namespace {

// About 3e-10 below pi / 180, so 90 degrees misses the right angle by about 2.7e-8 radians. The
// tolerances of 1e-7 below allow for this.
const double degree = 0.017453292222222222;

// A system from its axes u, v, w (the matrix columns).
t_lcs axes(int isw, std::array<double, 3> o, std::array<double, 3> u, std::array<double, 3> v,
           std::array<double, 3> w)
{
    // Turns the three axes into rows: u = y, v = z, w = x becomes {0, 0, 1, 1, 0, 0, 0, 1, 0}.
    return make_lcs(1, isw, o, {u[0], v[0], w[0], u[1], v[1], w[1], u[2], v[2], w[2]});
}

void expect_near3(const double* got, std::array<double, 3> want, double tol, const char* what)
{
    // A tolerance of 0 asks for equal values, though -0.0 still passes as 0.0.
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(got[k], want[k], tol) << what << " component " << k;
}

} // namespace

TEST(LcsTransform, Points)
{
    const t_lcs cyl_z = make_lcs(1, 1, {0, 0, 0}, identity);
    // Axis along global x: u = y, v = z, w = x.
    const t_lcs cyl_x = axes(1, {0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0});
    const t_lcs cart = axes(0, {1, 2, 3}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1});

    // Cylindrical input is radius, angle in degrees and axial distance. The point is overwritten
    // with its global coordinates, so each check starts from a fresh array.
    double p[3] = {2, 90, 5};
    t_trans_lcs_point(p, degree, cyl_z);
    expect_near3(p, {0, 2, 5}, 1e-7, "cylinder about z");
    // The x value is about 5.4e-8, not 0. This pins it to the cosine taken with the factor passed
    // in.
    EXPECT_DOUBLE_EQ(p[0], 2 * std::cos(90 * degree));

    // The result is 2v + 5w with v = z and w = x, hence (5, 0, 2).
    double q[3] = {2, 90, 5};
    t_trans_lcs_point(q, degree, cyl_x);
    expect_near3(q, {5, 0, 2}, 1e-7, "cylinder about x");

    // At angle 0 the cosine is 1 and the sine 0 without rounding, so 2u + 5w = (5, 2, 0) is
    // compared exactly.
    double r[3] = {2, 0, 5};
    t_trans_lcs_point(r, degree, cyl_x);
    expect_near3(r, {5, 2, 0}, 0, "angle 0 along u");

    // Cartesian: origin + 4u + 5v + 6w = (1 - 5, 2 + 4, 3 + 6).
    double s[3] = {4, 5, 6};
    t_trans_lcs_point(s, degree, cart);
    expect_near3(s, {-4, 6, 9}, 0, "cartesian");

    double g[3] = {4, 5, 6};
    // System 0 returns the point unchanged. It has to be treated apart, since the matrix of an
    // empty t_lcs is all zero and would turn the point into the origin.
    t_trans_lcs_point(g, degree, t_lcs{});
    expect_near3(g, {4, 5, 6}, 0, "system 0");
}

TEST(LcsTransform, VectorsAndMatrices)
{
    const double eps = 1e-60;
    const t_lcs cyl_z = make_lcs(1, 1, {0, 0, 0}, identity);
    struct Case {
        t_lcs lcs;
        // q holds the local components, at the global position that fixes the radial direction,
        // and want the global components.
        std::array<double, 3> q, at, want;
        const char* what;
    };
    // The position (9, 0, 3) has offsets 0 along u = y and 3 along v = z, so the angle is 90
    // degrees and the radial direction is global z.
    const t_lcs cyl_x = axes(1, {0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0});
    const t_lcs shifted = make_lcs(1, 1, {0, 3, 0}, identity);
    const Case cases[] = {
        {cyl_z, {1, 0, 0}, {0, 3, 0}, {0, 1, 0}, "radial at (0, 3, 0)"},
        {cyl_z, {0, 1, 0}, {0, 3, 0}, {-1, 0, 0}, "tangential at (0, 3, 0)"},
        {cyl_z, {0, 0, 2}, {0, 3, 0}, {0, 0, 2}, "axial"},
        {cyl_z, {1, 0, 0}, {0, 0, 7}, {1, 0, 0}, "radial on the axis takes angle 0"},
        {cyl_z, {1, 0, 0}, {-2, -2, 0}, {-std::sqrt(0.5), -std::sqrt(0.5), 0}, "at 225 degrees"},
        {cyl_x, {1, 0, 0}, {9, 0, 3}, {0, 0, 1}, "axis along x: radial towards z"},
        {shifted, {1, 0, 0}, {0, 3, 0}, {1, 0, 0}, "on a shifted axis"},
        {axes(0, {5, 5, 5}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}), {1, 2, 3}, {0, 0, 0}, {-2, 1, 3},
         "cartesian, no origin term"},
        {t_lcs{}, {1, 2, 3}, {0, 0, 0}, {1, 2, 3}, "system 0"},
    };
    for (const Case& k : cases) {
        double q[3] = {k.q[0], k.q[1], k.q[2]};
        // The vector is replaced in place, so the matrix check below takes its input from k.q
        // again.
        t_trans_lcs_vector(q, k.at, eps, k.lcs);
        expect_near3(q, k.want, 1e-15, k.what);

        // The matrix applied to the local components gives the same vector.
        double r[9];
        t_get_lcs_matrix(r, k.at, eps, k.lcs);
        double m[3];
        // The matrix is stored by rows, with the local directions in its columns, as in t_lcs.
        for (int i = 0; i < 3; ++i)
            m[i] = r[3 * i] * k.q[0] + r[3 * i + 1] * k.q[1] + r[3 * i + 2] * k.q[2];
        expect_near3(m, k.want, 1e-15, k.what);
    }

    double r[9];
    t_get_lcs_matrix(r, std::array<double, 3>{0, 3, 0}, eps, cyl_z);
    // The columns at (0, 3, 0) are the radial direction (0, 1, 0), the tangential one (-1, 0, 0)
    // and the axis (0, 0, 1).
    const double want[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
    for (int k = 0; k < 9; ++k)
        EXPECT_NEAR(r[k], want[k], 1e-15) << k;
}

TEST(LcsTransform, AxisToleranceDecidesTheAngle)
{
    // A position 1e-3 off the axis: r^2 = 1e-6 counts as on the axis for a
    // tolerance of 1e-5, not for 1e-7.
    const t_lcs cyl_z = make_lcs(1, 1, {0, 0, 0}, identity);
    std::array<double, 3> at = {0, 1e-3, 0};
    double q[3] = {1, 0, 0};
    // On the axis the angle is taken as 0, so the radial direction is u = x. The distance 1e-3
    // itself exceeds 1e-5, so this also shows that the square is compared.
    t_trans_lcs_vector(q, at, 1e-5, cyl_z);
    expect_near3(q, {1, 0, 0}, 1e-15, "within tolerance");
    double s[3] = {1, 0, 0};
    // Outside the tolerance the true angle of 90 degrees applies and the same local vector points
    // along y.
    t_trans_lcs_vector(s, at, 1e-7, cyl_z);
    expect_near3(s, {0, 1, 0}, 1e-15, "outside tolerance");
}
