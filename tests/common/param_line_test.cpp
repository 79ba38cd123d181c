// Parameter-line reader: field splitting, number conversion and the error
// lines every reader of the suite shares.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "param_line.hpp"
#include "work_folder.hpp"

using selka_test::Outcome;
using selka_test::run_captured;
using selka_test::WorkFolder;

namespace {

// Feeds `text` to the reader, then asks field `ip` as int (or double).
enum class Ask { none, int_field, dbl_field };

struct ReadResult {
    Outcome outcome;
    std::string value;   // what the child printed about the line
};

ReadResult read_line(const std::string& text, Ask ask = Ask::none, int ip = 1,
                     double lo = -1e300, double hi = 1e300)
{
    WorkFolder wf;
    wf.write("in.txt", text);
    wf.write("out.txt", "");
    Outcome o = run_captured(wf.path(), [&](FILE* log) {
        FILE* in = std::fopen("in.txt", "rb");
        FILE* out = std::fopen("out.txt", "w");
        t_param_line p;
        int n = p.read(in, log);
        std::fprintf(out, "n=%d", n);
        for (int k = 0; k < n; ++k)
            std::fprintf(out, " [%d,%d]", p.is[k], p.ie[k]);
        std::fflush(out);
        if (ask == Ask::int_field)
            std::fprintf(out, " int=%d",
                         p.get_int(ip, static_cast<int>(lo), static_cast<int>(hi), log));
        if (ask == Ask::dbl_field)
            std::fprintf(out, " dbl=%.17g", p.get_dbl(ip, lo, hi, log));
        std::fclose(out);
    });
    return {o, wf.read("out.txt")};
}

// Runs `fn` on a reader of `text` (the file "in.txt").
Outcome on_text(const std::string& text,
                const std::function<void(t_param_line& p, FILE* in, FILE* log)>& fn)
{
    WorkFolder wf;
    wf.write("in.txt", text);
    return run_captured(wf.path(), [&](FILE* log) {
        FILE* in = std::fopen("in.txt", "rb");
        t_param_line p;
        fn(p, in, log);
    });
}

std::string echo(const std::string& line)
{
    return "             at line : " + line;
}

} // namespace

TEST(ParamLine, FieldPositions)
{
    ReadResult r = read_line("  12   7\n");
    EXPECT_EQ(r.outcome.status, 0);
    EXPECT_EQ(r.value, "n=2 [2,4] [7,8]");
    EXPECT_EQ(r.outcome.log, "");
}

TEST(ParamLine, BlankLineHasNoFieldsAndAskingFails)
{
    ReadResult r = read_line("   \n", Ask::int_field);
    EXPECT_EQ(r.value, "n=0");
    EXPECT_EQ(r.outcome.status, 1);
    EXPECT_EQ(r.outcome.log, "      Error. no. of parameter a line <= 0. \n" + echo("   \n"));
}

TEST(ParamLine, LineLengthLimit)
{
    std::string hundred(100, '1');
    EXPECT_EQ(read_line(hundred + "\n").value, "n=1 [0,100]");

    std::string long_line(101, '2');
    ReadResult r = read_line(long_line + "\n");
    EXPECT_EQ(r.outcome.status, 1);
    // The echo shows exactly 101 characters and no newline.
    EXPECT_EQ(r.outcome.log,
              "      Error. no. of character a line over the limit(101). \n" + echo(long_line));
}

TEST(ParamLine, FieldCountLimit)
{
    EXPECT_EQ(read_line("1 2 3 4 5 6 7 8 9 10\n").value.substr(0, 5), "n=10 ");
    ReadResult r = read_line("1 2 3 4 5 6 7 8 9 10 11\n");
    EXPECT_EQ(r.outcome.status, 1);
    EXPECT_EQ(r.outcome.log, "      Error. no. of parameter a line over the limit(10). \n" +
                                 echo("1 2 3 4 5 6 7 8 9 10 11\n"));
}

TEST(ParamLine, MissingLastNewlineIsEof)
{
    ReadResult r = read_line("1 2");
    EXPECT_EQ(r.outcome.status, 1);
    // The buffer's blanks follow the characters read, without a newline.
    EXPECT_EQ(r.outcome.log, "      Error. EOF found in data line. \n" +
                                 std::string(t_unended_line_hint) +
                                 echo("1 2" + std::string(98, ' ')));
}

TEST(ParamLine, CrLfIsALineEnd)
{
    EXPECT_EQ(read_line("  12   7\r\n").value, "n=2 [2,4] [7,8]");
    // A line of 100 characters stays legal with CR LF.
    EXPECT_EQ(read_line(std::string(100, '3') + "\r\n").value, "n=1 [0,100]");
    // A CR that is not followed by a newline belongs to the line.
    EXPECT_EQ(read_line("1\r2\n").value, "n=1 [0,3]");
}

struct FieldCase {
    const char* text;
    Ask ask;
    double lo, hi;
    const char* value;   // expected tail of the printed result, or nullptr
    const char* error;   // expected error line, or nullptr
    const char* why;     // why the one form gives after the quoted text
};

class ParamField : public ::testing::TestWithParam<FieldCase> {};

// A refused field: the reader's own line, the echo, then the one form with
// the field's text as it stood and the file and line.
TEST_P(ParamField, Converts)
{
    const FieldCase& c = GetParam();
    std::string line = std::string(c.text) + "\n";
    ReadResult r = read_line(line, c.ask, 1, c.lo, c.hi);
    if (c.error == nullptr) {
        EXPECT_EQ(r.outcome.status, 0) << r.outcome.log;
        std::string v = r.value.substr(r.value.rfind(' ') + 1);
        EXPECT_EQ(v, c.value);
    } else {
        EXPECT_EQ(r.outcome.status, 1);
        EXPECT_EQ(r.outcome.log, std::string(c.error) + echo(line) + "             field 1 \"" +
                                     c.text + "\" " + c.why + " at in.txt, line 1.\n");
    }
}

const char* const bad_int = "      Error. illegal integer parameter. ip = 1 \n";
const char* const bad_dbl = "      Error. illegal double parameter. ip = 1 \n";
const char* const too_long = "      Error. no. of character per a parameter too large. ip = 1 \n";
const char* const int_over = "      Error. integer parameter over the limit. ip = 1 \n";
const char* const dbl_over = "      Error. double parameter over the limit. ip = 1 \n";
constexpr double imax = 2147483647.0;
constexpr double imin = -2147483648.0;

INSTANTIATE_TEST_SUITE_P(
    Table, ParamField,
    ::testing::Values(
        FieldCase{"+5", Ask::int_field, imin, imax, "int=5", nullptr, nullptr},
        FieldCase{"-17", Ask::int_field, imin, imax, "int=-17", nullptr, nullptr},
        FieldCase{"5-3", Ask::int_field, imin, imax, "int=5", nullptr, nullptr},
        FieldCase{"1\t2", Ask::int_field, imin, imax, "int=1", nullptr, nullptr},
        FieldCase{"999999999", Ask::int_field, imin, imax, "int=999999999", nullptr, nullptr},
        FieldCase{"1000000000", Ask::int_field, imin, imax, nullptr, too_long,
                  "holds 10 characters, more than the 9 of an integer field"},
        FieldCase{"1.5", Ask::int_field, imin, imax, nullptr, bad_int,
                  "is no integer: a decimal number where an integer is due"},
        FieldCase{"12abc", Ask::int_field, imin, imax, nullptr, bad_int,
                  "is no integer: a unit typed in the cell (the number alone is read)"},
        FieldCase{"1e3", Ask::int_field, imin, imax, nullptr, bad_int,
                  "is no integer: a decimal number where an integer is due"},
        FieldCase{"0x10", Ask::int_field, imin, imax, nullptr, bad_int,
                  "is no integer: a hexadecimal form (only decimal numbers are read)"},
        FieldCase{"10", Ask::int_field, 0, 10, "int=10", nullptr, nullptr},
        FieldCase{"0", Ask::int_field, 0, 10, "int=0", nullptr, nullptr},
        FieldCase{"11", Ask::int_field, 0, 10, nullptr, int_over, "above 10"},
        FieldCase{"-1", Ask::int_field, 0, 10, nullptr, int_over, "below 0"},
        // An integer bound is given in full, not rounded as %g would.
        FieldCase{"1234568", Ask::int_field, 0, 1234567, nullptr, int_over, "above 1234567"},
        FieldCase{"1.0e-3", Ask::dbl_field, -1e300, 1e300, "dbl=0.001", nullptr, nullptr},
        FieldCase{"-2.5E+2", Ask::dbl_field, -1e300, 1e300, "dbl=-250", nullptr, nullptr},
        FieldCase{".5", Ask::dbl_field, -1e300, 1e300, "dbl=0.5", nullptr, nullptr},
        FieldCase{"7", Ask::dbl_field, -1e300, 1e300, "dbl=7", nullptr, nullptr},
        FieldCase{"-1.2345678901e-10", Ask::dbl_field, -1e300, 1e300,
                  "dbl=-1.2345678901e-10", nullptr, nullptr},
        FieldCase{"-1.23456789012e-10", Ask::dbl_field, -1e300, 1e300, nullptr, too_long,
                  "holds 18 characters, more than the 17 of a number field"},
        FieldCase{"x", Ask::dbl_field, -1e300, 1e300, nullptr, bad_dbl, "is no number"},
        FieldCase{"nan", Ask::dbl_field, -1e300, 1e300, nullptr, bad_dbl,
                  "is no number: no finite number (only decimal numbers are read)"},
        FieldCase{"inf", Ask::dbl_field, -1e300, 1e300, nullptr, bad_dbl,
                  "is no number: no finite number (only decimal numbers are read)"},
        FieldCase{"0x1p3", Ask::dbl_field, -1e300, 1e300, nullptr, bad_dbl,
                  "is no number: a hexadecimal form (only decimal numbers are read)"},
        FieldCase{"1e", Ask::dbl_field, -1e300, 1e300, nullptr, bad_dbl,
                  "is no number: an exponent without digits (write 5e-3 or 0.005)"},
        FieldCase{"1.5.3", Ask::dbl_field, -1e300, 1e300, nullptr, bad_dbl, "is no number"},
        FieldCase{"1e999", Ask::dbl_field, -1e300, 1e300, nullptr, dbl_over, "above 1e+300"},
        FieldCase{"0.8", Ask::dbl_field, 0.0, 0.8, "dbl=0.80000000000000004", nullptr, nullptr},
        FieldCase{"0.81", Ask::dbl_field, 0.0, 0.8, nullptr, dbl_over, "above 0.8"}));

TEST(ParamLine, FieldNumberOutsideTheLine)
{
    for (int ip : {0, 3}) {
        Outcome o = on_text("1 2\n", [&](t_param_line& p, FILE* in, FILE* log) {
            p.read(in, log);
            p.get_int(ip, 0, 9, log);
        });
        EXPECT_EQ(o.status, 1);
        EXPECT_EQ(o.log, "      Error. ip<=0 or ip>naprm. \n" + echo("1 2\n"));
    }
}

TEST(ParamLine, WrongCountMessage)
{
    Outcome o = on_text("1 2\n", [](t_param_line& p, FILE* in, FILE* log) {
        p.read_count(in, log, 3);
    });
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.log, "      Error. no. of parameters is illegal.\n" + echo("1 2\n"));
}

// A tab, a semicolon or a comma is no separator: the count fails, and
// since the echo's tab looks like a blank (and a spreadsheet's export
// separates by the others), a line says so; a line without one keeps the
// error alone.
TEST(ParamLine, WrongCountOfALineSeparatedOtherwiseNamesTheSeparator)
{
    struct Row {
        const char* text;
        int count;
        const char* separator;   // "" none
    };
    const Row rows[] = {
        {"1.5\t0\t0 0\n", 4, "a tab is no separator"},
        {"1 204\t1\n", 3, "a tab is no separator"},
        {"1;204;1\n", 3, "a semicolon is no separator but part of a field"},
        {"1,204,1\n", 3, "a comma is no separator (nor a decimal mark)"},
        {"1 204 1 7\n", 3, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        Outcome o = on_text(r.text, [&](t_param_line& p, FILE* in, FILE* log) {
            p.read_count(in, log, r.count);
        });
        EXPECT_EQ(o.status, 1);
        const std::string sep = *r.separator == '\0'
                                    ? ""
                                    : std::string("             fields are separated by blanks: ") +
                                          r.separator + ".\n";
        EXPECT_EQ(o.log, "      Error. no. of parameters is illegal.\n" + sep + echo(r.text));
    }
}

// A text saved as UTF-16 or UTF-32 (every character a NUL byte beside it)
// is named with how to save it, before any line of it is taken; a NUL byte
// further on in a UTF-8 text likewise.
TEST(ParamLine, ATextOfAnotherEncodingIsNamed)
{
    const struct {
        std::string bytes;
        const char* encoding;
    } rows[] = {
        {std::string("\xFF\xFE" "1\0 \0" "2\0\n\0", 10), "UTF-16 (a byte-order mark FF FE)"},
        {std::string("\xFE\xFF\0" "1\0 \0" "2\0\n", 10), "UTF-16 (a byte-order mark FE FF)"},
        {std::string("\xFF\xFE\0\0" "1\0\0\0\n\0\0\0", 12),
         "UTF-32 (a byte-order mark FF FE 00 00)"},
        {std::string("1\0 \0" "2\0\n\0", 8),
         "UTF-16 or UTF-32 without a byte-order mark (NUL bytes)"},
        {std::string(80, '#') + "\n1 2\n3" + std::string(1, '\0') + "\n",
         "UTF-16 or UTF-32 without a byte-order mark (NUL bytes)"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.encoding);
        Outcome o = on_text(r.bytes, [](t_param_line& p, FILE* in, FILE* log) {
            for (int k = 0; k < 3; ++k)
                p.read(in, log);
        });
        EXPECT_EQ(o.status, 1);
        EXPECT_EQ(o.log, std::string("      Error. in.txt is saved as ") + r.encoding +
                             ": save it as UTF-8 (a spreadsheet's \"CSV UTF-8\"; the byte-order "
                             "mark is allowed).\n");
    }
}
