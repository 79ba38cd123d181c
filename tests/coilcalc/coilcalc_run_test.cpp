// Whole coilcalc runs on a two-element fixture: the parameter line's
// switches against hand sums, the labelled "fort.16" bytes, the readers'
// logs, and the errors that stop a run.
#include <gtest/gtest.h>

#include "missing_file.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "coil_fixture.hpp"
#include "work_folder.hpp"

using selka_test::WorkFolder;

namespace {

constexpr double pi = 3.141592653589793;
// Expected harmonic values must divide by this rounded constant, not by std::sqrt(2.0): the two
// differ by about 1.7e-8 of their value, far more than the 1e-15 the comparisons below allow.
constexpr double root2 = 1.4142135381698608;   // the single-precision 1.4142135

// Splits fort.17 at white space and gives its numbers in file order: I, R, L, X. An empty file
// gives an empty vector, so callers check for four values before they index.
std::vector<double> fort17(const WorkFolder& wf)
{
    std::istringstream in(wf.read("fort.17"));
    std::vector<double> v;
    std::string tok;
    // Tokens are taken as strings and then converted: a token that is no number still counts as
    // one value (strtod gives 0), where reading doubles straight from the stream would stop at it
    // and hide what follows.
    while (in >> tok)
        v.push_back(std::strtod(tok.c_str(), nullptr));
    return v;
}

} // namespace

// Each row is one parameter line with the R, L and X it must give. The fields are the current, the
// scale, the switch for the second result set, the kind of analysis, the reactance factor and the
// axisymmetry switch.
TEST(CoilcalcRun, SwitchesOfTheParameterLine)
{
    // Hand sums of the fixture (I = 2, so 2 s / I^2 = s / 2 and s / I^2 = s / 4):
    // transient Joule 0.5 * 12 = 6, energy 0.5 * 11 + 0.25 * 1 = 5.75;
    // harmonic Joule 0.5 * 0.5 * (12 + 2) = 3.5, energy 0.5 * 12 + 0.25 = 6.25;
    // axisymmetric: element 1 on the axis, element 2 weighs 0.25 * 2 pi * 2 = pi.
    struct Row {
        // Written to fort.15 as it stands; the test also searches this text to tell the harmonic
        // rows, so its spacing matters.
        const char* line;
        double r, l, x;
        std::vector<std::string> logs;   // reader logs written
        // The expected exit status: 0 unless the row says otherwise. The kind that names no
        // analysis ends with 2 but still writes four values to fort.17.
        int status = 0;
    };
    // Every harmonic run says that L and X are 0.707 of the coil's: the
    // values stay, a user reading fort.16 alone would be 29 % off.
    const std::string rms_note =
        "coilcalc: Note. field 4, kind \"2\" (time-harmonic) has L and X divided by 1.4142135, "
        "R not at fort.15, line 1: with the peak current of field 1 they are 0.707 of the "
        "coil's inductance and reactance; multiply them by 1.4142135 to get these.\n";
    // X is L times field 5: 1.4375 * 50 = 71.875. The scale multiplies R and L alike, so 2 turns 3
    // and 1.4375 into 6 and 2.875. With field 3 at 1 both result sets are read and L is 0 because
    // the sets are equal, while R stays 3. In the axisymmetric row element 1 has radius 0 and
    // drops out, which takes away the whole Joule term; element 2 leaves L = pi * 1 / 4.
    const Row rows[] = {
        {"2.0 0 0 1 50 0", 3.0, 1.4375, 71.875, {"lintranc.log"}},        // scale 0 acts as 1
        {"2.0 1.0 0 1 50.0 0", 3.0, 1.4375, 71.875, {"lintranc.log"}},
        {"2.0 2 0 1 50 0", 6.0, 2.875, 143.75, {"lintranc.log"}},
        {"2.0,1,,1,50", 3.0, 1.4375, 71.875, {"lintranc.log"}},            // empty field, no 6th
        {"-2.0 1 0 1 50 0", 3.0, 1.4375, 71.875, {"lintranc.log"}},
        {"2 1 0 1 50 1", 0.0, pi / 4, 50 * pi / 4, {"lintranc.log"}},
        {"2 1 0 0 50 0", 0.0, 1.4375, 71.875, {"linstatc.log"}},           // static: no current
        {"2 1 0 2 50 0", 1.75, 1.5625 / root2, 78.125 / root2, {"lineddyc.log"}},
        {"2 1 1 1 50 0", 3.0, 0.0, 0.0, {"lintranc.log", "nontranc.log"}},  // equal sets
        {"2 1 2 1 50 0", 3.0, 1.4375, 71.875, {"lintranc.log", "nontranc.log"}},
        {"2 1 1 0 50 0", 0.0, 0.0, 0.0, {"linstatc.log", "nonstatc.log"}},
        {"2 1 1 2 50 0", 1.75, 0.0, 0.0, {"lineddyc.log", "noneddyc.log"}},
        // No reader: zeros, which a warning says are no result.
        {"2 1 0 5 50 0", 0.0, 0.0, 0.0, {}, 2},
    };
    // All six reader logs, so that a row also fails when a reader it does not name has run.
    const char* all_logs[] = {"linstatc.log", "lintranc.log", "lineddyc.log",
                              "nonstatc.log", "nontranc.log", "noneddyc.log"};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        // A new folder for each row: a log left by an earlier run would count as written by this
        // one in the check at the end of the loop.
        WorkFolder wf;
        coil_fix::write_all(wf, coil_fix::two_elements());
        wf.write("fort.15", std::string(row.line) + "\n");
        // An ASSERT leaves the whole test, so the rows after a failing one are not run; the values
        // below would mean nothing after a wrong status.
        ASSERT_EQ(wf.run("coilcalc"), row.status) << wf.read("coilcalc.log");
        // Finds kind 2 by the text " 2 50 ", so a new harmonic row must keep field 5 at 50 with
        // single blanks around both fields, or it is checked as a row without the note.
        const bool harmonic = std::string(row.line).find(" 2 50 ") != std::string::npos;
        if (harmonic)
            EXPECT_EQ(wf.stderr_text(), rms_note);
        else
            EXPECT_EQ(wf.stderr_text().find("1.4142135"), std::string::npos) << wf.stderr_text();
        // The harmonic note goes to standard error only: the log of a run with status 0 holds the
        // banner and nothing more, in the harmonic rows too.
        if (row.status == 0)
            EXPECT_EQ(wf.read("coilcalc.log"), coil_fix::banner);
        else
            EXPECT_EQ(wf.read("coilcalc.log"),
                      coil_fix::banner + "      Warning. field 4, kind \"5\" names no analysis "
                                         "(0 static, 1 transient, 2 time-harmonic): no "
                                         "results are read, R = L = X = 0 at fort.15, line "
                                         "1.\n");
        const auto v = fort17(wf);
        ASSERT_EQ(v.size(), 4u) << wf.read("fort.17");
        // One row has a current of -2, and either sign is accepted for it here. R and L go with
        // the square of the current, so that row expects the same values as +2.
        EXPECT_EQ(std::fabs(v[0]), 2.0);
        // The tolerance is relative, which makes it 0 where 0 is expected: those rows must give
        // exactly 0. For the others, 1e-15 is a few units in the last place, so fort.17 has to
        // carry nearly every digit of a double.
        EXPECT_NEAR(v[1], row.r, 1e-15 * std::fabs(row.r));
        EXPECT_NEAR(v[2], row.l, 1e-15 * std::fabs(row.l));
        EXPECT_NEAR(v[3], row.x, 1e-15 * std::fabs(row.x));
        for (const char* log : all_logs) {
            // Compared both ways: a log the row names must exist, and one it does not name must
            // not.
            const bool want = std::find(row.logs.begin(), row.logs.end(), log) != row.logs.end();
            EXPECT_EQ(wf.exists(log), want) << log;
        }
    }
}

// Compares the labelled result file byte for byte, blanks and line ends included. The labels are
// two-byte characters written as hex escapes; such an escape takes in every hex digit that
// follows, so a label must not be followed directly by a digit or a letter from a to f within the
// same literal.
TEST(CoilcalcRun, Fort16BytesAgainstGolden)
{
    WorkFolder wf;
    coil_fix::write_all(wf, coil_fix::two_elements());
    wf.write("fort.15", "2.0 1.0 0 1 50.0 0\r\n");   // as modelprep writes it, with CR LF
    ASSERT_EQ(wf.run("coilcalc"), 0);
    // Full-width I, R, L, A, H and Greek omega, Omega in code page 932.
    const std::string golden = coil_fix::banner +
                               "\n\n"
                               "               \x82\x68   =   2.000000E+00 (\x82\x60)\n"
                               "               \x82\x71   =   3.000000E+00 (\x83\xb6)\n"
                               "               \x82\x6b   =   1.437500E+00 (\x82\x67)\n"
                               "               \x83\xd6\x82\x6b =   7.187500E+01 (\x83\xb6)\n"
                               "\n";
    // The same case as the plain transient row above: R = 3, L = 1.4375 and 50 * 1.4375 = 71.875,
    // here with six decimals and an exponent.
    EXPECT_EQ(wf.read("fort.16"), golden);
}

// Checks the full text of each reader's log: its heading, the step it names, and the files in the
// order in which they are read.
TEST(CoilcalcRun, ReaderLogsAsSpelled)
{
    struct Row {
        const char* line;
        const char* log;
        const char* version;
        // The step name as the log spells it. It does not follow from the log's name: lineddyc.log
        // says lintran and noneddyc.log says nontran, so it is listed for each row.
        const char* step;
        // Only the files that differ between readers; the two that all six share are added in the
        // loop.
        std::vector<std::string> files;
    };
    // Field 4 picks the analysis and so the sc, at or as files. With field 3 at 2 the node and
    // element results come from the second set, while the nodes and the element file stay the
    // same.
    const Row rows[] = {
        {"1 1 0 0 1 0", "linstatc.log", "Aug'09", "linstat",
         {"t-nodes-struct.tmp", "sc-felm-struct.tmp", "sc-nresl-struct.tmp", "sc-eresl-struct.tmp"}},
        {"1 1 0 1 1 0", "lintranc.log", "Aug'09", "lintran",
         {"t-nodes-struct.tmp", "at-felm-struct.tmp", "at-nresl-struct.tmp", "at-eresl-struct.tmp"}},
        {"1 1 0 2 1 0", "lineddyc.log", "Aug'09", "lintran",
         {"t-nodes-struct.tmp", "as-felm-struct.tmp", "as-nresl-struct.tmp", "as-eresl-struct.tmp"}},
        {"1 1 2 0 1 0", "nonstatc.log", "Oct'03", "nonstat",
         {"t-nodes-struct.tmp", "sc-felm-struct.tmp", "sc-nresl2-struct.tmp",
          "sc-eresl2-struct.tmp"}},
        {"1 1 2 1 1 0", "nontranc.log", "Oct'03", "nontran",
         {"t-nodes-struct.tmp", "at-felm-struct.tmp", "at-nresl2-struct.tmp",
          "at-eresl2-struct.tmp"}},
        {"1 1 2 2 1 0", "noneddyc.log", "Oct'03", "nontran",
         {"t-nodes-struct.tmp", "as-felm-struct.tmp", "as-nresl2-struct.tmp",
          "as-eresl2-struct.tmp"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.log);
        WorkFolder wf;
        coil_fix::write_all(wf, coil_fix::two_elements());
        wf.write("fort.15", std::string(row.line) + "\n");
        ASSERT_EQ(wf.run("coilcalc"), 0);
        // The first eight characters are the log's name without ".log". All six names have that
        // length; a longer or shorter one would need another cut.
        const std::string name(row.log, 8);
        std::string want = "  " + name + " : Pellam Post Program \n" + "             " +
                           row.version + " version \n" +
                           "             Copyright (c) Pellam, all rights reserved.\n\n" +
                           "           in func. " + row.step + " \n";
        std::vector<std::string> files = row.files;
        // The centres and then the areas come last in each reader, in the static and transient
        // analyses as well as in the harmonic one, so their order here is part of the expected
        // text.
        files.push_back("t-felm-cntr.tmp");
        files.push_back("t-felm-vole.tmp");
        for (const std::string& f : files)
            want += "\n             reading " + f + " \n";
        // Equality, not a search: a line after the last file read would fail the test too.
        EXPECT_EQ(wf.read(row.log), want);
    }
}

// A fort.15 of zero bytes holds no line to calculate and is a normal end with status 0. A file
// with one empty line is another case: it has a first field that is missing, and the run ends with
// 1, as the last row of the next test shows.
TEST(CoilcalcRun, EmptyParameterFileWritesTheBannerOnly)
{
    WorkFolder wf;
    coil_fix::write_all(wf, coil_fix::two_elements());
    wf.write("fort.15", "");
    // Old content, so that the check below proves fort.16 is written anew and not merely left
    // alone or added to.
    wf.write("fort.16", "old results\n");
    ASSERT_EQ(wf.run("coilcalc"), 0);
    EXPECT_EQ(wf.read("fort.16"), coil_fix::banner);
    EXPECT_EQ(wf.read("fort.17"), "");
    EXPECT_FALSE(wf.exists("lintranc.log"));
}

// Each row spoils one input of a complete fixture and expects status 1, the reason at the end of
// the right log, and no results.
TEST(CoilcalcRun, ErrorsEndTheRunWithTheBannerOnly)
{
    using Mutate = void (*)(const WorkFolder&);
    struct Row {
        const char* name;
        const char* line;
        // A plain function pointer, so the lambdas in the table can't capture anything; they reach
        // the files only through the folder they are given.
        Mutate mutate;
        // The log that holds the reason: the reader's own when a model or result file is at fault,
        // coilcalc.log when it is the parameter line.
        const char* log;
        std::string tail;   // the log's last lines
    };
    const Row rows[] = {
        {"type differs", "2 1 0 1 1 0",
         [](const WorkFolder& wf) {
             // One record of element 1 and the 4 bytes of noe come before the type of element 2.
             // It becomes 208 while at-felm-struct.tmp keeps 203, so the two files disagree.
             std::string s = wf.read("at-eresl-struct.tmp");
             const std::int32_t t = 208;
             std::memcpy(s.data() + sizeof(at_eresl) + 4, &t, 4);   // element 2
             wf.write("at-eresl-struct.tmp", s);
         },
         "lintranc.log",
         "      Error. in at-eresl-struct.tmp(r). \n             element type is different. \n"},
        {"missing volume file", "2 1 0 2 1 0",
         [](const WorkFolder& wf) { std::filesystem::remove(wf.file("t-felm-vole.tmp")); },
         "lineddyc.log", "             reading t-felm-vole.tmp \n" + selka_test::cant_open_log("t-felm-vole.tmp")},
        {"element number over the limit", "2 1 0 0 1 0",
         [](const WorkFolder& wf) {
             // The number is the first field of the first record. 1000002 is one above the limit
             // the message gives, the smallest number that must be refused.
             std::string s = wf.read("sc-felm-struct.tmp");
             const std::int32_t noe = 1000002;
             std::memcpy(s.data(), &noe, 4);
             wf.write("sc-felm-struct.tmp", s);
         },
         "linstatc.log",
         "      Error. element no. over the limit.\n"
         "             in sc-felm-struct.tmp, record 1: noe = 1000002, outside 0 .. maxfelm = 1000001.\n"},
        {"node number over the limit", "2 1 0 1 1 0",
         [](const WorkFolder& wf) {
             // Byte 32 is where the second node record starts, which is why the message says
             // record 2; its first field is the node number, set to one above the limit.
             std::string s = wf.read("t-nodes-struct.tmp");
             const std::int32_t nog = 1000002;
             std::memcpy(s.data() + 32, &nog, 4);
             wf.write("t-nodes-struct.tmp", s);
         },
         "lintranc.log",
         "      Error. node no. over the limit.\n"
         "             in t-nodes-struct.tmp, record 2: nog = 1000002, outside 0 .. maxnog = 1000001.\n"},
        {"short node results", "2 1 2 1 1 0",
         [](const WorkFolder& wf) {
             // Eight bytes off the end cut the last record in two. The second set is spoilt, so
             // the line has field 3 at 2 and the error stands in nontranc.log.
             const std::string s = wf.read("at-nresl2-struct.tmp");
             wf.write("at-nresl2-struct.tmp", s.substr(0, s.size() - 8));
         },
         "nontranc.log", "      Error. in at-nresl2-struct.tmp(r).\n"},
        {"short element results", "2 1 0 2 1 0",
         [](const WorkFolder& wf) {
             // The record of element 1 stays whole and 10 bytes of the next remain, so the reader
             // meets a cut record and not a clean end of file.
             const std::string s = wf.read("as-eresl-struct.tmp");
             wf.write("as-eresl-struct.tmp", s.substr(0, sizeof(as_eresl) + 10));
         },
         "lineddyc.log", "      Error. in as-eresl-struct.tmp(r).\n"},
        {"short centre values", "2 1 0 1 1 0",
         [](const WorkFolder& wf) { wf.write("t-felm-cntr.tmp", selka_test::Bytes{}.i32(1).f64(0.0).s); },
         "lintranc.log", "      Error. in t-felm-cntr.tmp(r2).\n"},
        {"volume list without its end", "2 1 0 1 1 0",
         [](const WorkFolder& wf) {
             // Both records are whole, but the number 0 that ends the list is left out, so the
             // file stops where the next element number is due. The centre file above stops after
             // a first value instead, and its message has (r2) where this one has (r1).
             wf.write("t-felm-vole.tmp", selka_test::Bytes{}.i32(1).f64(0.5).i32(2).f64(0.25).s);
         },
         "lintranc.log", "      Error. in t-felm-vole.tmp(r1).\n"},
        {"zero current", "0.0 1 0 1 50 0", [](const WorkFolder&) {}, "coilcalc.log",
         "      Error. field 1, current I (A) \"0.0\" is 0: R and L are per ampere squared at "
         "fort.15, line 1.\n"
         "             at line : 0.0 1 0 1 50 0\n"},
        {"empty first line", "", [](const WorkFolder&) {}, "coilcalc.log",
         "      Error. field 1, current I (A) \"\" is missing, which reads as 0: R and L are "
         "per ampere squared at fort.15, line 1.\n"
         "             at line : \n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WorkFolder wf;
        coil_fix::write_all(wf, coil_fix::two_elements());
        // The mutation has to come after write_all, which would otherwise write the good file over
        // it.
        row.mutate(wf);
        wf.write("fort.15", std::string(row.line) + "\n");
        EXPECT_EQ(wf.run("coilcalc"), 1);
        const std::string log = wf.read(row.log);
        const std::string tail = row.tail;
        // Guards the subtraction below: with a log shorter than the tail the unsigned difference
        // would wrap around and substr would throw instead of showing the log.
        ASSERT_GE(log.size(), tail.size()) << log;
        // Only the end is compared, since what stands before it depends on how far the reader had
        // come.
        EXPECT_EQ(log.substr(log.size() - tail.size()), tail) << log;
        EXPECT_EQ(wf.read("fort.16"), coil_fix::banner);
        EXPECT_EQ(wf.read("fort.17"), "");
    }
}

// A typo in the parameter line read as 0 or as another number gave X = 0 or
// a zero current with exit 0: each is refused with the file and line, and
// no result is written. Tabs separate fields as blanks do.
TEST(CoilcalcRun, ParameterLineTyposRefusedTabsTaken)
{
    // Column 80 holds the 5 of the frequency "50.0": it would read as 5.
    const std::string cut = "2.0 1.0 0 1" + std::string(68, ' ') + "50.0 0";
    struct Row {
        const char* name;
        // A std::string and not a plain pointer, because some lines are put together with a run of
        // blanks to reach a given column.
        std::string line;
        const char* error;   // the log's error line; nullptr: a clean run
        const char* form;    // the field in the one form, after the echo and on standard
                             // error (nullptr: a fault of the whole line)
    };
    // The log is compared by bytes, so the blank at the end of each error text belongs to it. The
    // literals with a byte-order mark are split after \xBF because the digit that follows would be
    // taken into the escape. In the row with blanks past column 80 the line has 88 characters, but
    // all beyond the 18th are blank, so nothing is lost and the run goes through.
    const Row rows[] = {
        {"frequency 5O.000000", "2.0 1.0 0 1 5O.000000 0",
         "      Error. illegal double parameter. ip = 5 ",
         "field 5, reactance factor \"5O.000000\" is no number: the letter O among its digits "
         "(a 0 typed as O?)"},
        {"frequency 5d1.0", "2.0 1.0 0 1 5d1.0 0", "      Error. illegal double parameter. ip = 5 ",
         "field 5, reactance factor \"5d1.0\" is no number"},
        {"frequency abc", "2.0 1.0 0 1 abc 0", "      Error. illegal double parameter. ip = 5 ",
         "field 5, reactance factor \"abc\" is no number"},
        {"frequency inf", "2.0,1.0,0,1,inf,0", "      Error. illegal double parameter. ip = 5 ",
         "field 5, reactance factor \"inf\" is no number: no finite number (only decimal "
         "numbers are read)"},
        {"current nan", "nan 1.0 0 1 50 0", "      Error. illegal double parameter. ip = 1 ",
         "field 1, current I (A) \"nan\" is no number: no finite number (only decimal numbers "
         "are read)"},
        {"scale 1e999", "2.0 1e999 0 1 50 0", "      Error. illegal double parameter. ip = 2 ",
         "field 2, scale s \"1e999\" beyond the 64-bit real range"},
        {"kind 1e10", "2.0 1.0 0 1e10 50 0",
         "      Error. integer parameter over the limit. ip = 4 ",
         "field 4, kind \"1e10\" beyond the 32-bit integer range"},
        {"kind 2.5", "2.0 1.0 0 2.5 50 0", "      Error. illegal integer parameter. ip = 4 ",
         "field 4, kind \"2.5\" is no integer: a decimal number where an integer is due"},
        {"axisymmetry 0.4", "2.0 1.0 0 1 50 0.4", "      Error. illegal integer parameter. ip = 6 ",
         "field 6, axisymmetry switch \"0.4\" is no integer: a decimal number where an integer "
         "is due"},
        {"a line cut at column 80", cut,
         "      Error. no. of character a line over the limit(80). ",
         nullptr},
        {"tabs", "2.0\t1.0\t0\t1\t50.0\t0", nullptr, nullptr},
        {"tabs and blanks, CR LF", "\t2.0 \t1.0\t\t0 1\t50\t0\r", nullptr, nullptr},
        {"a byte-order mark before the line", "\xEF\xBB\xBF" "2.0 1.0 0 1 50.0 0", nullptr,
         nullptr},
        {"a byte-order mark inside the line", "2.0 \xEF\xBB\xBF" "1.0 0 1 50.0 0",
         "      Error. illegal double parameter. ip = 2 ",
         "field 2, scale s \"<U+FEFF>1.0\" is no number: a byte-order mark <U+FEFF> inside the "
         "file (a reader skips one only before the file's first line)"},
        {"a semicolon between the fields, decimal commas", "1;0,5;0;2;50;0",
         "      Error. illegal double parameter. ip = 1 ",
         "field 1, current I (A) \"1;0\" is no number: a semicolon as the field separator and "
         "a decimal comma (fort.15 takes blanks, tabs or commas between fields and a point as "
         "the decimal mark)"},
        {"a bad field beyond the sixth", "2.0 1.0 0 1 50.0 0 abc", nullptr, nullptr},
        {"blanks past column 80", "2.0 1.0 0 1 50.0 0" + std::string(70, ' '), nullptr, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WorkFolder wf;
        coil_fix::write_all(wf, coil_fix::two_elements());
        wf.write("fort.15", row.line + "\n");
        // The accepted lines all spell the same parameters, 2, 1, 0, 1, 50 and 0, so one set of
        // expected values serves them all.
        if (row.error == nullptr) {
            ASSERT_EQ(wf.run("coilcalc"), 0) << wf.stderr_text();
            // Hand sums of the transient fixture, I = 2: R = 6 / 2, L = 5.75 / 4,
            // and the fourth value L times field 5.
            const auto v = fort17(wf);
            ASSERT_EQ(v.size(), 4u) << wf.read("fort.17");
            EXPECT_EQ(v[0], 2.0);
            EXPECT_DOUBLE_EQ(v[1], 3.0);
            EXPECT_DOUBLE_EQ(v[2], 1.4375);
            EXPECT_DOUBLE_EQ(v[3], 1.4375 * 50.0);
            continue;
        }
        EXPECT_EQ(wf.run("coilcalc"), 1);
        // The log repeats the line as far as column 80, without the blanks at its end. The cut
        // line has 11 characters and 68 blanks before "50.0", so its echo ends with the 5 in
        // column 80.
        std::string echo = row.line.substr(0, 80);
        echo.erase(echo.find_last_not_of(' ') + 1);
        const std::string form =
            row.form != nullptr ? std::string(row.form) + " at fort.15, line 1." : "";
        // The error line, the echo, and then the field's description; a fault of the whole line
        // has no field to describe, and the log ends with the echo.
        const std::string tail = std::string(row.error) + "\n             at line : " + echo +
                                 "\n" + (row.form != nullptr ? "             " + form + "\n" : "");
        const std::string log = wf.read("coilcalc.log");
        ASSERT_GE(log.size(), tail.size()) << log;
        EXPECT_EQ(log.substr(log.size() - tail.size()), tail) << log;
        // Compared whole, so the reason must be the only thing on standard error. A line that is
        // too long has its own wording there, different from the one in the log.
        const std::string err = wf.stderr_text();
        if (row.form != nullptr)
            EXPECT_EQ(err, "coilcalc: Error. " + form + " (log coilcalc.log)\n");
        else
            EXPECT_EQ(err, "coilcalc: Error. fort.15, line 1 runs past column 80, which the line "
                           "does not hold: a field cut there would read as another number. (log "
                           "coilcalc.log)\n");
        // The banner alone: no result, no reader run.
        EXPECT_EQ(wf.read("fort.16"), coil_fix::banner);
        EXPECT_EQ(wf.read("fort.17"), "");
        EXPECT_FALSE(wf.exists("lintranc.log"));
    }
}

// A decimal comma in a line of blank-separated fields reads as two fields,
// and every field after it shifts: "2,0" as the first field made the scale
// 0 and the kind 1 a 0 (static). Only as the last field does "0,0" shift
// nothing.
TEST(CoilcalcRun, ADecimalCommaThatShiftsTheFieldsIsRefused)
{
    // The third and fourth rows both split into 50, 0, 0 from field 5 on, yet only the third is
    // refused: what counts is that a field follows the one with the comma, not whether the numbers
    // come out changed. In the second row "1,5" would move the 0 of field 3 to field 4 and make
    // the kind static.
    const struct {
        const char* line;
        const char* form;   // nullptr: the run takes it
    } rows[] = {
        {"2,0 1.0 0 1 50.0 0",
         "field 1, current I (A) \"2,0\" is no number: a decimal comma (the decimal mark is a "
         "point, 2.0; a comma separates fields, so this reads as 2 and 0)"},
        {"2.0 1,5 0 1 50.0 0",
         "field 2, scale s \"1,5\" is no number: a decimal comma (the decimal mark is a point, "
         "1.5; a comma separates fields, so this reads as 1 and 5)"},
        {"2.0 1.0 0 1 50,0 0",
         "field 5, reactance factor \"50,0\" is no number: a decimal comma (the decimal mark is "
         "a point, 50.0; a comma separates fields, so this reads as 50 and 0)"},
        {"2.0 1.0 0 1 50.0 0,0", nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        WorkFolder wf;
        coil_fix::write_all(wf, coil_fix::two_elements());
        wf.write("fort.15", std::string(row.line) + "\n");
        if (row.form == nullptr) {
            // The 0 after the comma becomes a seventh field, which is not used, so the run gives
            // its four values.
            EXPECT_EQ(wf.run("coilcalc"), 0) << wf.stderr_text();
            EXPECT_EQ(fort17(wf).size(), 4u) << wf.read("fort.17");
            continue;
        }
        EXPECT_EQ(wf.run("coilcalc"), 1);
        EXPECT_EQ(wf.stderr_text(), std::string("coilcalc: Error. ") + row.form +
                                        " at fort.15, line 1. (log coilcalc.log)\n");
        EXPECT_EQ(wf.read("fort.17"), "");
    }
}

// Without fort.15 the run ends with 1, unlike the empty file above, which ends with 0.
TEST(CoilcalcRun, MissingParameterFileIsAnError)
{
    WorkFolder wf;
    coil_fix::write_all(wf, coil_fix::two_elements());
    EXPECT_EQ(wf.run("coilcalc"), 1);
    // The log is compared whole: the message that the file can't be opened is all it holds.
    EXPECT_EQ(wf.read("coilcalc.log"), selka_test::cant_open_log("fort.15"));
    EXPECT_FALSE(wf.exists("fort.15"));   // not created empty
    // Other errors leave the banner in fort.16; this one leaves no such file.
    EXPECT_FALSE(wf.exists("fort.16"));
}
