// "bh-table-data.txt" to "bh-table-data.tmp": header forms, point blocks,
// units, the slope column, and the errors of the text and of the writes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bh_table_fixture.hpp"

using namespace bh_test;
using model_test::after;
using model_test::echo;
using model_test::no_end_data;

namespace {

// These are the two lines the reader logs once its table memory is there. The error tests compare
// only the text behind them, while the allocation test expects the first of the two alone.
const std::string opening =
    "    === in func. bh_rd_table_data ===\n        Now, reading bh-table-data.txt. \n";
const std::string txt_error = "      Error. in bh-table-data.txt(r).\n";

struct Conv {
    Outcome o;
    std::string tmp;
};

// Runs the reader on the text in a fresh folder and hands back its outcome together with the bytes
// it wrote. Both files are opened in binary, so a CR LF reaches the reader unchanged and the
// output can be compared byte for byte. The order of the list makes f[0] the text and f[1] the
// output.
Conv convert(const std::string& text, const cntl& c)
{
    WorkFolder wf;
    wf.write("bh-table-data.txt", text);
    Outcome o = model_test::run_step(wf, {{"bh-table-data.txt", "rb"}, {"bh-table-data.tmp", "wb"}},
                                     [&](std::vector<FILE*>& f, FILE* log) {
                                         bh_rd_table_data(c, f[0], f[1], log);
                                     });
    // The output has to be read here, while the folder object still lives; the caller gets its own
    // copy of the bytes.
    return {o, wf.read("bh-table-data.tmp")};
}

// The two lines that place an error in a table. Direction 1 is the first point block and 2 the y
// block.
std::string numbers(int notbl, int dir)
{
    return "             Table no. === " + std::to_string(notbl) + " \n" +
           "             Direction no. ===" + std::to_string(dir) + " \n";
}

// Unsigned blocks start at the origin; a signed one may pass through it.
const std::vector<Pt> two = {{0, 0, 1e-3}, {10, 0.6, 2e-3}};
// The mu values of two, two_b and two_c all differ, so blocks written in the wrong order change
// the bytes of table 3.
const std::vector<Pt> two_b = {{0, 0, 3e-3}, {5, 1, 4e-3}};
// Its B of 4 is the largest of the three blocks, so the note of table 3 is right only if the last
// block counts too.
const std::vector<Pt> two_c = {{0, 0, 5e-3}, {3, 4, 6e-3}};
const std::vector<Pt> two_signed = {{-5, -1, 3e-3}, {5, 1, 4e-3}};

// The log without the unit notes of the tables read before an error.
std::string without_notes(const std::string& log)
{
    std::string out;
    std::size_t at = 0;
    while (at < log.size()) {
        std::size_t end = log.find('\n', at);
        // A last line without a line end is taken up to the end of the log, so the loop still
        // moves on and stops.
        end = end == std::string::npos ? log.size() : end + 1;
        const std::string line = log.substr(at, end - at);
        // Searching backwards from position 0 can match only at the start of the line, so this is
        // a prefix test. A note's text in the middle of another line does not drop that line.
        if (line.rfind("  Note. B-H table no. ", 0) != 0)
            out += line;
        at = end;
    }
    return out;
}

} // namespace

// Four tables at the limits (maxprp 5 headers with the closing one, blocks
// of maxtdat - 1 points), with either line end.
TEST(BhTableText, HeaderFormsAndTheirBytes)
{
    // Both line ends are held against the same expected log and bytes, so a carriage return may
    // not leak into a value.
    for (const char* eol : {"\n", "\r\n"}) {
        std::string e = eol;
        std::string text =
            "         1        0        0        1" + e +
            block_text({{0, 0, 0.5}, {2, 20000, 0.25}}, eol) +
            "2 0 1 0 0 3 4 0" + e + block_text(two_signed, eol) +   // isoi 0: lnoi, noic dropped
            "3 0 0 0 1 2 1 0" + e + block_text(two, eol) + block_text(two_b, eol) +
            block_text(two_c, eol) +
            "4 0 0 0 1 1 0 1" + e +                              // hysteresis: no points
            "0 0 0 0 0 0 0 0" + e;
        Conv r = convert(text, table_limits(5, 3));
        ASSERT_EQ(r.o.status, 0) << r.o.log;
        // One note per table names its unit flag and its largest B in tesla.
        EXPECT_EQ(r.o.log,
                  opening +
                      "  Note. B-H table no. 1: unit flag 1 (oersted and gauss), largest B = "
                      "2.000000e+00 T.\n"
                      "  Note. B-H table no. 2: unit flag 0 (A/m and T), largest B = "
                      "1.000000e+00 T.\n"
                      "  Note. B-H table no. 3: unit flag 0 (A/m and T), largest B = "
                      "4.000000e+00 T.\n"
                      "  Note. B-H table no. 4: unit flag 0 (A/m and T), hysteresis table.\n");

        // The expected header is six 4-byte integers: not, iswr, isoi, lnoi, noic and iswh. The
        // type and the unit flag are not stored, and the closing header adds no bytes.
        Bytes want;
        head_bytes(want, 1, 0, 0, 0, 0, 0);
        // 20000 G become 2 T. The expected H is 2 * 1000 / (4 * 3.1415926); with the full value of
        // pi it would be 159.15494309, and the byte comparison would fail. The third column passes
        // through unconverted.
        block_bytes(want, {{0.0, 0.0, 0.5}, {159.15494580678603, 2.0, 0.25}});
        block_bytes(head_bytes(want, 2, 1, 0, 0, 0, 0), two_signed);
        // The innermost call runs first, so the bytes are appended as header, two, two_b, two_c.
        block_bytes(block_bytes(block_bytes(head_bytes(want, 3, 0, 1, 2, 1, 0), two), two_b),
                    two_c);
        head_bytes(want, 4, 0, 1, 1, 0, 1).i32(0);
        EXPECT_EQ(r.tmp, want.s) << "line end " << (e.size() == 2 ? "CR LF" : "LF");
    }
}

// Table type 2: the mu column becomes the chord slopes from the pivot (the
// origin here, steepest chord 1/100), the pivot copying its neighbour.
TEST(BhTableText, TypeTwoTakesTheSlopeColumn)
{
    // The 9s in the third column are placeholders that must not survive: the header's second
    // value, 2, has the reader replace them.
    Conv r = convert("1 2 0 0\n" + block_text({{0, 0, 9}, {100, 1, 9}, {200, 1.5, 9}}) +
                         "0 0 0 0\n",
                     table_limits(2, 4));
    ASSERT_EQ(r.o.status, 0) << r.o.log;
    // A header of 24 bytes, the 4-byte notd, three points of three doubles and 4 closing bytes.
    // The first point therefore starts at 28, and its slope stands 16 bytes further on.
    ASSERT_EQ(r.tmp.size(), 24u + 4 + 3 * 24 + 4);
    // The last value tells a chord from a local slope: from the origin it is 1.5 / 200 = 0.0075,
    // while between the last two points it would be 0.5 / 100 = 0.005.
    const double want[3] = {0.01, 0.01, 0.0075};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(f64_at(r.tmp, 28 + 24 * k), 100.0 * k);
        EXPECT_NEAR(f64_at(r.tmp, 28 + 24 * k + 16), want[k], 1e-15) << k;
    }
}

TEST(BhTableText, ErrorsOfTheText)
{
    // Valid in itself, but one point too many when maxtdat is 3, and too closely spaced (10) when
    // eps_zero is 50.
    const std::vector<Pt> three = {{0, 0, 1}, {10, 1, 1}, {20, 2, 1}};
    struct Case {
        const char* what;
        std::string text;
        cntl c;
        std::string log;
    };
    const Case cases[] = {
        {"header of 5 values", "1 0 0 0 0\n", table_limits(3, 4),
         "      Error. no. of parameters is illegal.\n" + echo("1 0 0 0 0\n")},
        {"iswh 2", "1 0 0 0 0 0 0 2\n", table_limits(3, 4),
         "      Error. integer parameter over the limit. ip = 8 \n" + echo("1 0 0 0 0 0 0 2\n") +
             "             hysteresis switch iswh \"2\" above 1 at bh-table-data.txt, line 1.\n"},
        {"table number above maxprp", "4 0 0 0\n", table_limits(3, 4),
         "      Error. integer parameter over the limit. ip = 1 \n" + echo("4 0 0 0\n") +
             "             B-H table no. not \"4\" above 3 at bh-table-data.txt, line 1.\n"},
        {"no closing header", "1 0 0 0\n" + block_text(two) + "2 0 0 0\n" + block_text(two),
         table_limits(2, 4), no_end_data("bh-table-data.txt", "not", "maxprp")},
        {"maxtdat points", "1 0 0 0\n" + block_text(three), table_limits(2, 3),
         txt_error + "             There is no end-data(id=0),\n" +
             "             or, maxtdat is too small.\n" + numbers(1, 1)},
        {"one point", "1 0 0 0\n" + block_text({{0, 0, 1}}), table_limits(2, 3),
         txt_error + "             No. of table data point too small.\n" + numbers(1, 1)},
        {"equal H at point 3", "1 0 0 0\n" + block_text({{0, 0, 1}, {10, 1, 1}, {10, 2, 1}}),
         table_limits(2, 4),
         txt_error + "             Table data is illegal.\n" + numbers(1, 1) +
             "             Data no. === 3 \n"},
        {"equal B at point 3", "2 0 0 0\n" + block_text({{0, 0, 1}, {10, 1, 1}, {20, 1, 1}}),
         table_limits(2, 4),
         txt_error + "             Table data is illegal.\n" + numbers(2, 1) +
             "             Data no. === 3 \n"},
        {"decreasing B in the y block",
         "1 0 0 0 1 0 0 0\n" + block_text(two) +
             block_text({{0, 0, 1}, {10, 1, 1}, {20, 0.5, 1}}),
         table_limits(2, 4),
         txt_error + "             Table data is illegal.\n" + numbers(1, 2) +
             "             Data no. === 3 \n"},
        // An unsigned table gives |B| from |H|: its curve starts at the origin.
        {"an unsigned table from 10 Oe, 5000 G",
         "1 0 0 1\n" + block_text({{10, 5000, 0}, {100, 15000, 0}}), table_limits(2, 4),
         "      Error. the B-H table 1 does not start at H = 0, B = 0: its first point is "
         "H = 10 Oe, B = 5000 G.\n"
         "             An unsigned table (iswr 0) begins with the point 0 0.\n" +
             echo("        1 10 5000 0\n") +
             "             field strength H (Oe) \"10\" is not 0 at the first point of the "
             "unsigned table 1 (iswr 0 begins with the point 0 0) at bh-table-data.txt, line 2.\n"},
        {"the y block of an unsigned orthotropic table from B = 0.1 T",
         "3 0 0 0 1 0 0 0\n" + block_text(two) + block_text({{0, 0.1, 1}, {10, 1, 1}}),
         table_limits(3, 4),
         "      Error. the B-H table 3 does not start at H = 0, B = 0: its first point of "
         "block y is H = 0 A/m, B = 0.1 T.\n"
         "             An unsigned table (iswr 0) begins with the point 0 0.\n" +
             echo("        1 0 0.1 1\n") +
             "             flux density B (T) \"0.1\" is not 0 at the first point of block y "
             "of the unsigned table 3 (iswr 0 begins with the point 0 0) at bh-table-data.txt, "
             "line 5.\n"},
        {"point line of 3 values", "1 0 0 0\n1 0.0 0.0\n", table_limits(2, 4),
         "      Error. no. of parameters is illegal.\n" + echo("1 0.0 0.0\n")},
        {"point number above maxtdat", "1 0 0 0\n4 0.0 0.0 0.0\n", table_limits(2, 3),
         "      Error. integer parameter over the limit. ip = 1 \n" + echo("4 0.0 0.0 0.0\n") +
             "             point no. k \"4\" above 3 at bh-table-data.txt, line 2.\n"},
        {"slope spacing below eps_zero", "1 2 0 0\n" + block_text(three), table_limits(2, 5, 50.0),
         "\n      ... in func. hs_set_dbdh_hys ...\n"
         "      Error. fabs(dh) = 0.0 in setting ipnt_max. \n"},
    };
    for (const Case& k : cases) {
        Conv r = convert(k.text, k.c);
        EXPECT_EQ(r.o.status, 1) << k.what;
        // The whole rest of the log is compared, so a missing or additional line fails as well.
        // The notes go first because some cases read complete tables before their error.
        EXPECT_EQ(without_notes(after(r.o.log, opening)), k.log) << k.what;
    }
}

TEST(BhTableText, WriteErrors)
{
    // The text is valid, so an error can only come from the output.
    const std::string text = "1 0 0 0\n" + block_text(two) + "0 0 0 0\n";
    struct Case {
        std::size_t capacity;
        std::string log;
    };
    // The capacity is the number of bytes accepted before writing fails. After 12 bytes three
    // header integers are out and lnoi fails; after 24 the header is complete and notd fails. With
    // 24 + 4 + 24 + 8 = 60 the first point and the H of the second are out, so point 2 is named.
    const Case cases[] = {
        {0, "      Error. in bh-table-data.tmp(w:not).\n"},
        {12, "      Error. in bh-table-data.tmp(w:lnoi).\n"},
        {24, "      Error. in bh-table-data.tmp(w:notd).\n" + numbers(1, 1)},
        {24 + 4 + 24 + 8,
         "      Error. in bh-table-data.tmp(w:tabale data).\n" + numbers(1, 1) +
             "             Data no. === 2 \n"},
    };
    for (const Case& k : cases) {
        WorkFolder wf;
        wf.write("bh-table-data.txt", text);
        // The output must be the limited stream instead of a file in the folder, so the files are
        // opened by hand here and not through convert.
        Outcome o = selka_test::run_captured(wf.path(), [&](FILE* log) {
            FILE* txt = std::fopen("bh-table-data.txt", "rb");
            FILE* tmp = model_test::limited_writer(k.capacity);
            bh_rd_table_data(table_limits(2, 4), txt, tmp, log);
        });
        EXPECT_EQ(o.status, 1) << k.capacity;
        EXPECT_EQ(after(o.log, opening), k.log) << k.capacity;
    }
}

TEST(BhTableText, HugePointLimitCannotBeAllocated)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator ends the process on a failed allocation";
#else
    WorkFolder wf;
    Outcome o = selka_test::run_captured(wf.path(), [&](FILE* log) {
        // The limit has to be set before the call, or the system might grant the huge request and
        // the error would not appear.
        model_test::cap_address_space();
        // Null files will do because the allocation fails before either of them is used.
        bh_rd_table_data(table_limits(2, 999999999), nullptr, nullptr, log);
    });
    EXPECT_EQ(o.status, 1);
    // The "Now, reading" line is absent, which pins the allocation to a place before the reading
    // starts.
    EXPECT_EQ(o.log, "    === in func. bh_rd_table_data ===\n"
                     "      Error. Can't allocate (table).\n");
#endif
}
