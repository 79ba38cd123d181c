// The free-format reader: fields of a line, the scanner's values and codes,
// parameter sets, control-file lines, what the three builds differ in, and
// the faults that keep a line from being taken.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <type_traits>
#include <string>
#include <vector>

#include "ff_reader.hpp"
#include "work_folder.hpp"

namespace {

std::vector<std::string> fields_of(const std::string& text)
{
    const ff_line line = ff_make_line(text.c_str());
    const ff_spans s = gettok(line);
    std::vector<std::string> out;
    for (int i = 0; i < s.count; ++i) {
        if (s.first[i] == 0) {
            EXPECT_EQ(s.last[i], 0);
            out.emplace_back();
        } else {
            out.emplace_back(line.text.data() + s.first[i] - 1, s.last[i] - s.first[i] + 1);
        }
    }
    return out;
}

template <class V>
ff_number<V> scan(const std::string& text)
{
    const ff_line line = ff_make_line(text.c_str());
    return getnum<V>(line, 1, static_cast<int>(text.size()));
}

std::string text_of(const std::array<char, ff_text_len>& t)
{
    return std::string(t.data(), t.size());
}

} // namespace

TEST(FfreadFields, BlanksCommasAndEmptyFields)
{
    struct Row {
        std::string line;
        std::vector<std::string> fields;
    };
    const std::string col79 = std::string(78, ' ') + "123";   // runs past column 80
    std::vector<std::string> empties(78, "");   // 79 commas before a field
    empties.push_back("5");
    const Row rows[] = {
        {"  12  ,  3.5e2,,-4", {"12", "3.5e2", "", "-4"}},
        {"", {}},
        {std::string(80, ' '), {}},
        {",,,7", {"", "", "7"}},
        {"7,,,", {"7"}},
        {",1", {"1"}},
        {",,1", {"", "1"}},
        {"1,,2", {"1", "", "2"}},
        {"1 ,, 2", {"1", "", "2"}},
        {"1 , 2", {"1", "2"}},
        {"1,2", {"1", "2"}},
        // A tab separates like a blank.
        {"a\tb   c", {"a", "b", "c"}},
        {"\t1\t\t,\t2\t", {"1", "2"}},
        {"1\t,,\t2", {"1", "", "2"}},
        {col79, {"12"}},
        {std::string(79, ',') + "5", empties},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("line [" + r.line + "]");
        EXPECT_EQ(fields_of(r.line), r.fields);
    }
}

TEST(FfreadScanner, ValuesWholeValuesAndCodes)
{
    struct Row {
        const char* text;
        double value;
        int whole;
        int code;
        bool number = true;   // false: no number, refused where a value is due
    };
    const int imax = 2147483647;
    const Row rows[] = {
        {"12", 12.0, 12, ff_integer},
        {"3.5e2", 350.0, 350, ff_real},
        {"-4", -4.0, -4, ff_integer},
        {"+17", 17.0, 17, ff_integer},
        {"1.0D-3", 0.001, 0, ff_real},
        {"1.0d-3", 0.001, 0, ff_real},
        {"1.0-3", 0.001, 0, ff_real},
        {"1.5-3", 0.0015, 0, ff_real},   // a sign after a digit starts the exponent
        {"2+4", 20000.0, 20000, ff_real},
        {"1.25E+01", 12.5, 13, ff_real},
        {".5", 0.5, 1, ff_real},
        {"-.5", -0.5, -1, ff_real},
        {"2.7", 2.7, 3, ff_real},
        {"-2.5", -2.5, -3, ff_real},
        {"0.4", 0.4, 0, ff_real},
        {"007", 7.0, 7, ff_integer},
        // early stops keep the code set so far and the value 0
        {"1.2.3", 0.0, 0, ff_real, false},
        {"1e5e3", 0.0, 0, ff_real, false},
        {"1e-5-2", 0.0, 0, ff_real, false},
        {"1e123", 0.0, 0, ff_real, false},
        {"1e309", 0.0, 0, ff_real, false},
        // an exponent without its digits: a number cut short, not its mantissa
        {"5.0e", 0.0, 0, ff_real, false},
        {"5.0D+", 0.0, 0, ff_real, false},
        {"1.5-", 0.0, 0, ff_real, false},
        // no mantissa digit
        {"+", 0.0, 0, ff_integer, false},
        {".", 0.0, 0, ff_real, false},
        {"e5", 0.0, 0, ff_real, false},
        // a character outside the table
        {"12a", 0.0, 0, ff_bad_char, false},
        {"1\t2", 1.0, 1, ff_integer},   // a tab ends the scan like a blank
        {"\t\t7", 7.0, 7, ff_integer},
        {"inf", 0.0, 0, ff_bad_char, false},
        {"nan", 0.0, 0, ff_bad_char, false},
        {"abc", 0.0, 0, ff_bad_char, false},
        {"0.05x", 0.0, 0, ff_bad_char, false},
        {"0x10", 0.0, 0, ff_bad_char, false},
        // a blank ends the scan, blanks alone are their own class
        {"  5 x", 5.0, 5, ff_integer},
        {"   ", 0.0, 0, ff_blank},
        // the whole value only below 1e10, saturated beyond int32
        {"1.5e20", 1.5e20, 0, ff_real},
        {"1e10", 1e10, 0, ff_real},
        {"9999999999", 9999999999.0, imax, ff_integer},
        {"-2147483647", -2147483647.0, -imax, ff_integer},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string("text [") + r.text + "]");
        const auto n = scan<ff_std>(r.text);
        EXPECT_NEAR(n.value, r.value, 1e-15 * std::fabs(r.value));
        EXPECT_EQ(n.whole, r.whole);
        EXPECT_EQ(n.code, r.code);
        EXPECT_EQ(n.number, r.number);
    }
}

TEST(FfreadScanner, SpanOutsideTheLineGivesZero)
{
    const ff_line line = ff_make_line("12 34");
    for (auto [first, last] : {std::pair{0, 2}, std::pair{-3, 2}, std::pair{3, 2}}) {
        const auto n = getnum<ff_std>(line, first, last);
        EXPECT_EQ(n.value, 0.0);
        EXPECT_EQ(n.whole, 0);
        EXPECT_EQ(n.code, ff_integer);
    }
    // A span may hold several fields: the first blank after a number ends it.
    EXPECT_EQ(getnum<ff_std>(line, 1, 80).whole, 12);
}

// in_range tells whether the whole value stands for the number: at the ends
// of the 32-bit range the saturated whole value is the number itself.
TEST(FfreadScanner, WholeValueRange)
{
    struct Row {
        const char* text;
        bool in_range;
        int whole;
    };
    const Row rows[] = {
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 2147483647},
        {"-2147483649", false, -2147483647 - 1},
        {"2147483647.4", true, 2147483647},
        {"2147483647.5", false, 2147483647},
        {"1e10", false, 0},
        {"1.5e20", false, 0},
        {"-0.4", true, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        const auto n = scan<ff_std>(r.text);
        EXPECT_TRUE(n.number);
        EXPECT_EQ(n.in_range, r.in_range);
        EXPECT_EQ(n.whole, r.whole);
    }
    // The 32-bit build sums 2147483648 to a float inside the range and 203
    // to a float beside 203: range and wholeness are told from the digits.
    EXPECT_TRUE(scan<ff_orient>("2147483647").in_range);
    EXPECT_FALSE(scan<ff_orient>("2147483648").in_range);
    EXPECT_FALSE(scan<ff_orient>("1e39").in_range);
    for (const char* whole : {"203", "2147483647", "1e3", "2.000", "-16777217", "1.2345678e7"}) {
        EXPECT_TRUE(scan<ff_orient>(whole).integral) << whole;
        EXPECT_TRUE(scan<ff_std>(whole).integral) << whole;
    }
    for (const char* part : {"2.5", "203.01", "0.4", "1e-3", "2.0000001", "1e-50", "-1d-30",
                             "3.00000000000001"}) {
        EXPECT_FALSE(scan<ff_orient>(part).integral) << part;
        EXPECT_FALSE(scan<ff_std>(part).integral) << part;
    }
}

TEST(FfreadParams, ParameterSetOfALine)
{
    const ff_line line = ff_make_line("  12  ,  3.5e2,,-4 12a ABCDEFGHIJ");
    const auto p = getprm<ff_std>(line);
    EXPECT_EQ(p.status, 0);
    ASSERT_EQ(p.count, 6);
    const double rval[] = {12.0, 350.0, 0.0, -4.0, 0.0, 0.0};
    const int ival[] = {12, 350, 0, -4, 0, 0};
    const char* text[] = {"12      ", "3.5e2   ", "        ", "-4      ", "12a     ", "ABCDEFGH"};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(p.rval[i], rval[i], 1e-15 * std::fabs(rval[i]));
        EXPECT_EQ(p.ival[i], ival[i]);
        EXPECT_EQ(text_of(p.text[i]), text[i]);
    }
    for (int i = 6; i < 12; ++i) {
        EXPECT_EQ(p.rval[i], 0.0);
        EXPECT_EQ(text_of(p.text[i]), "        ");
    }

    const auto none = getprm<ff_std>(ff_make_line("      "));
    EXPECT_EQ(none.count, 0);
    EXPECT_EQ(none.rval[0], 0.0);
    EXPECT_EQ(text_of(none.text[0]), "        ");
}

TEST(FfreadParams, CountsCappedPerBuild)
{
    std::string line;
    for (int i = 1; i <= 17; ++i)
        line += std::to_string(i) + " ";
    const auto std12 = getprm<ff_std>(ff_make_line(line.c_str()));
    EXPECT_EQ(std12.count, 12);
    EXPECT_EQ(std12.ival[11], 12);
    const auto coil = getprm<ff_coil>(ff_make_line(line.c_str()));
    EXPECT_EQ(coil.count, 16);
    EXPECT_EQ(coil.ival[15], 16);
    EXPECT_EQ(getprm<ff_orient>(ff_make_line(line.c_str())).count, 12);
}

TEST(FfreadParams, OrientBuildDiffers)
{
    struct Row {
        const char* text;
        float value;
        int std_whole;     // the double build's whole value
        int orient_whole;
        bool std_zero;     // the double build stops the scan
    };
    const Row rows[] = {
        {"1.5e012", 1.5e12f, 0, 2147483647, true},   // three exponent digits
        {"2.5E-003", 2.5e-3f, 0, 0, true},
        {"1e1234", 0.0f, 0, 0, true},                // a fourth digit stops
        {"2e10", 2e10f, 0, 2147483647, false},       // no 1e10 bound
        {"-3.5", -3.5f, -4, -4, false},
        {"1.2345670E-03", 1.234567e-3f, 0, 0, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        const auto o = scan<ff_orient>(r.text);
        static_assert(std::is_same_v<decltype(o.value), float>);
        EXPECT_FLOAT_EQ(o.value, r.value);
        EXPECT_EQ(o.whole, r.orient_whole);
        const auto d = scan<ff_std>(r.text);
        if (r.std_zero) {
            EXPECT_EQ(d.value, 0.0);
        }
        EXPECT_EQ(d.whole, r.std_whole);
    }
    // Beyond the 32-bit range: no number.
    EXPECT_FALSE(scan<ff_orient>("1e99").number);
    EXPECT_TRUE(scan<ff_std>("1e99").number);
    // 32-bit accumulation: "0.1" is 0 + 1 / 100 in float, times 10, one step
    // below the float nearest to 0.1 that a double rounded at the end gives.
    const float hundredth = 1.0f / 100.0f;
    EXPECT_EQ(scan<ff_orient>("0.1").value, hundredth * 10.0f);
    EXPECT_NE(scan<ff_orient>("0.1").value, static_cast<float>(scan<ff_std>("0.1").value));
}

TEST(FfreadControlFile, LinesCrLfLongRecordsAndEndOfFile)
{
    selka_test::WorkFolder wf;
    wf.write("ctl.txt", "2.5 1.0 0 2 50.0 1\r\n7,8\r\n\n9");
    FILE* fp = std::fopen(wf.file("ctl.txt").c_str(), "rb");
    ASSERT_NE(fp, nullptr);
    ff_params<ff_coil> p;
    ASSERT_TRUE(rdprm(fp, p));
    ASSERT_EQ(p.count, 6);
    EXPECT_EQ(p.ival[5], 1);   // not "1\r", which would read as 0
    EXPECT_EQ(text_of(p.text[5]), "1       ");
    ASSERT_TRUE(rdprm(fp, p));
    EXPECT_EQ(p.count, 2);
    EXPECT_EQ(p.ival[1], 8);
    ASSERT_TRUE(rdprm(fp, p));
    EXPECT_EQ(p.count, 0);
    ASSERT_TRUE(rdprm(fp, p));   // a last record without its newline
    EXPECT_EQ(p.ival[0], 9);
    EXPECT_EQ(p.status, 0);
    EXPECT_FALSE(rdprm(fp, p));
    EXPECT_EQ(p.status, ff_status_eof);
    EXPECT_EQ(p.ival[0], 9);   // the rest left as it was
    EXPECT_EQ(p.count, 1);
    std::fclose(fp);
}

// Columns past 80 are not kept; anything there but blanks and tabs marks
// the line, since a field cut at column 80 reads as another number.
TEST(FfreadControlFile, TextPastColumn80MarksTheLine)
{
    struct Row {
        const char* name;
        std::string record;
        bool spill;
    };
    const std::string pad(74, ' ');
    const Row rows[] = {
        {"80 columns", pad + "0.0512", false},
        {"blanks and tabs after column 80", pad + "0.0512" + "  \t \t", false},
        {"a CR LF end after column 80", pad + "0.0512   \r", false},
        {"82 columns: 0.0512 read as 0.05", pad + "  0.0512", true},
        {"83 columns: 0.0512 read as 0", pad + "   0.0512", true},
        {"a field after blanks", pad + "0.0512      9", true},
        {"a CR inside the spilled text", pad + "0.0512\r9\r", true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(ff_make_line(r.record.c_str()).spill, r.spill);
        selka_test::WorkFolder wf;
        wf.write("ctl.txt", r.record + "\n1\n");
        FILE* fp = std::fopen(wf.file("ctl.txt").c_str(), "rb");
        ASSERT_NE(fp, nullptr);
        ff_line line;
        ASSERT_TRUE(ff_read_line(fp, line));
        EXPECT_EQ(line.spill, r.spill);
        EXPECT_EQ(ff_line_text(line), r.record.substr(0, 80).erase(
                                          r.record.substr(0, 80).find_last_not_of(' ') + 1));
        // The next line starts clean.
        ASSERT_TRUE(ff_read_line(fp, line));
        EXPECT_FALSE(line.spill);
        std::fclose(fp);
    }
}

// The first fault of the fields a caller takes: what each typo of a
// hand-written line would otherwise read as is in the row's name.
TEST(FfreadCheck, FirstFaultOfTheFieldsTaken)
{
    struct Row {
        const char* name;
        std::string line;
        int nfields;
        std::uint32_t whole;
        ff_fault_kind kind;
        int field;
        bool orient = false;   // the 32-bit build
    };
    const std::string pad(74, ' ');
    const Row rows[] = {
        {"clean", "1 0.01 0.02", 4, 1u, ff_fault_none, 0},
        {"tabs", "1\t0.01\t\t0.02", 4, 1u, ff_fault_none, 0},
        {"missing and empty fields read as 0", "1,,", 4, 1u, ff_fault_none, 0},
        {"a bad field beyond those taken", "1 2 3 4 abc", 4, 1u, ff_fault_none, 0},
        {"5O.000000 as 0", "1 1 0 2 5O.000000 0", 6, 44u, ff_fault_number, 5},
        {"5d1.0 as 0", "1 1 0 2 5d1.0 0", 6, 44u, ff_fault_number, 5},
        {"5.0e as 5", "1 1 0 2 5.0e 0", 6, 44u, ff_fault_number, 5},
        {"abc as 0", "1 abc", 2, 0u, ff_fault_number, 2},
        {"inf as 0", "inf", 1, 0u, ff_fault_number, 1},
        {"nan as 0", "1 2 nan", 3, 0u, ff_fault_number, 3},
        {"1e309: three exponent digits", "1 1e309", 2, 0u, ff_fault_number, 2},
        {"a point number 1e10 as 0", "1e10 0.01 0.02", 4, 1u, ff_fault_whole_range, 1},
        {"2147483648 saturated", "2147483648 0.01", 2, 1u, ff_fault_whole_range, 1},
        {"2147483647", "2147483647 0.01", 2, 1u, ff_fault_none, 0},
        {"a point number 0.4 as 0", "0.4 0.01 0.02", 4, 1u, ff_fault_whole, 1},
        {"2.0 is whole", "2.0 0.01 0.02", 4, 1u, ff_fault_none, 0},
        {"0.1e2 is whole", "0.1e2 0.01 0.02", 4, 1u, ff_fault_none, 0},
        // Near 0, read as the 0 that ends a list.
        {"a point number 1e-50 as 0", "1e-50 0.01 0.02", 4, 1u, ff_fault_whole, 1},
        {"an element number 1e-20 as 0", "1e-20 203 1", 3, 7u, ff_fault_whole, 1, true},
        {"a kind 2.5 as 3", "1 1 0 2.5 50 0", 6, 44u, ff_fault_whole, 4},
        {"1.5 where a real is due", "1.5 0.01", 2, 0u, ff_fault_none, 0},
        {"82 columns", pad + "  0.0512", 4, 1u, ff_fault_spill, 0},
        {"the line before its fields", pad + "abc 0.0512", 4, 1u, ff_fault_spill, 0},
        {"1e39 beyond 32 bits", "1 0 1e39 0", 4, 3u, ff_fault_real_range, 3, true},
        {"1e309 beyond 32 bits", "1e309", 1, 1u, ff_fault_real_range, 1, true},
        {"2147483648 in 32 bits", "1 2147483648 1", 3, 7u, ff_fault_whole_range, 2, true},
        {"1e37 is a 32-bit real", "1 0 1e37 0", 4, 3u, ff_fault_none, 0, true},
        {"203 in 32 bits", "1 203 1", 3, 7u, ff_fault_none, 0, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const ff_line line = ff_make_line(r.line.c_str());
        const ff_fault f = r.orient ? ff_check(line, getprm<ff_orient>(line), r.nfields, r.whole)
                                    : ff_check(line, getprm<ff_std>(line), r.nfields, r.whole);
        EXPECT_EQ(f.kind, r.kind);
        EXPECT_EQ(f.field, r.field);
        EXPECT_EQ(f.real_bits, r.orient ? 32 : 64);
    }
}
