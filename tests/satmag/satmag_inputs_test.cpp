// The driver's own inputs outside their domain: each field of
// "bh-cntl-data.txt" just outside it, and a B-H table that does not start
// at the origin, stop the run before its first solve, naming the file and
// line; legal values that are almost surely slips get a Note.
#include <gtest/gtest.h>

#include <string>

#include "satmag_fixture.hpp"

using namespace satmag_test;
using selka_test::WorkFolder;

namespace {

bool has(const std::string& text, const std::string& what)
{
    return text.find(what) != std::string::npos;
}

Strip harmonic()
{
    Strip s;
    s.kind = 2;
    return s;
}

} // namespace

TEST(SatmagInputs, AFieldOutsideItsDomainStopsTheRun)
{
    const struct {
        const char* field;
        std::string text;   // "bh-cntl-data.txt"
        int line;
        const char* error;   // the field, its value and its domain
    } rows[] = {
        {"isw_analysis", "3 20 1e-6 0 20 1\n1.0\n", 1,
         "Error. analysis kind isw_analysis 3 above 2. ip = 1"},
        {"itmax_bh", "2 -40 1e-6 0 20 1\n1.0\n", 1,
         "Error. B-H iteration limit itmax_bh -40 below 0. ip = 2"},
        {"eps_bh", "2 20 -1e-6 0 20 1\n1.0\n", 1,
         "Error. B-H tolerance eps_bh -1e-06 below 0. ip = 3"},
        {"iswconv_bh", "2 20 1e-6 2 20 1\n1.0\n", 1,
         "Error. B-H mismatch switch iswconv_bh 2 above 1. ip = 4"},
        {"maxtdat", "2 20 1e-6 0 -1 1\n1.0\n", 1,
         "Error. table-point limit maxtdat -1 below 0. ip = 5"},
        {"iswtxt", "2 20 1e-6 0 20 2\n1.0\n", 1, "Error. text switch iswtxt 2 above 1. ip = 6"},
        {"isw_nodal", "2 20 1e-6 0 20 1 2\n1.0\n", 1,
         "Error. nodal switch isw_nodal 2 above 1. ip = 7"},
        {"coef_bh", "2 20 1e-6 0 20 1\n-1.0\n", 2, "Error. B-H scale coef_bh -1 below 0. ip = 1"},
        {"coef_bh not a number", "2 20 1e-6 0 20 1\nnan\n", 2,
         "Error. illegal double parameter. ip = 1"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.field);
        WorkFolder wf;
        write_strip(wf, harmonic());
        wf.write("bh-cntl-data.txt", r.text);
        EXPECT_EQ(wf.run("satmag-n1"), 1);
        EXPECT_TRUE(has(wf.stderr_text(), "at bh-cntl-data.txt, line " + std::to_string(r.line)))
            << wf.stderr_text();
        EXPECT_TRUE(has(wf.stderr_text(), r.error)) << wf.stderr_text();
        EXPECT_FALSE(wf.exists("bh-table-data.tmp"));
    }
}

// The table: its first row at 10 Oe, 5000 G (unit flag 1). Without
// the refusal satmag-n1 iterated 20 times without converging and named
// only the iteration.
TEST(SatmagInputs, AnUnsignedTableOffTheOriginIsRefusedWhereItIsRead)
{
    const struct {
        const char* what;
        std::string table;
        std::string error;
        int line;
    } rows[] = {
        {"first row at 10 Oe, 5000 G",
         "1 0 0 1\n1 10 5000 0\n2 100 15000 0\n3 1000 18000 0\n0 0 0 0\n0 0 0 0\n",
         "the B-H table 1 does not start at H = 0, B = 0: its first point is H = 10 Oe, "
         "B = 5000 G.",
         2},
        {"first row at H = 0, B = 0.2 T", "1 0 0 0\n1 0 0.2 0\n2 100 1 0\n0 0 0 0\n0 0 0 0\n",
         "the B-H table 1 does not start at H = 0, B = 0: its first point is H = 0 A/m, "
         "B = 0.2 T.",
         2},
        {"a second table from H = 50 A/m, B = 0",
         "1 0 0 0\n1 0 0 0\n2 100 1 0\n0 0 0 0\n2 0 0 0\n1 50 0 0\n2 100 1 0\n0 0 0 0\n"
         "0 0 0 0\n",
         "the B-H table 2 does not start at H = 0, B = 0: its first point is H = 50 A/m, B = 0 T.",
         6},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        WorkFolder wf;
        Strip s = harmonic();
        write_strip(wf, s);
        wf.write("bh-table-data.txt", r.table);
        EXPECT_EQ(wf.run("satmag-n1"), 1);
        EXPECT_TRUE(has(wf.stderr_text(), r.error)) << wf.stderr_text();
        EXPECT_TRUE(has(wf.stderr_text(), "at bh-table-data.txt, line " + std::to_string(r.line)))
            << wf.stderr_text();
        EXPECT_TRUE(has(wf.read("satmag.log"), "      Error. " + r.error + "\n"));
        EXPECT_FALSE(wf.exists("as-node-resl.txt"));
        EXPECT_FALSE(wf.exists("bh-table-data.tmp"));
    }
}

TEST(SatmagInputs, ALikelySlipIsNoted)
{
    const struct {
        const char* what;
        std::string text;
        int status;
        std::string note;   // after "satmag-n1: Note. "
    } rows[] = {
        {"no B-H iteration", "2 0 1e-6 0 20 1\n1.0\n", 0,
         "itmax_bh = 0 at bh-cntl-data.txt, line 1: no solver runs and no field is written."},
        {"a tolerance of 1", "2 20 1 0 20 1\n1.0\n", 0,
         "eps_bh = 1 at bh-cntl-data.txt, line 1: a relative tolerance of 1 or more passes "
         "almost any iterate."},
        {"a tolerance of 0", "2 2 0 0 20 1\n1.0\n", 2,
         "eps_bh = 0 at bh-cntl-data.txt, line 1: no measure falls below 0, the iteration runs "
         "to its limit."},
        {"coef_bh of 2", "2 20 1e-6 0 20 1\n2\n", 0,
         "coef_bh = 2 at bh-cntl-data.txt, line 2: above 1 it scales B and H up before the table "
         "lookup (RMS tables take 0.707106781, amplitudes 1)."},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        WorkFolder wf;
        write_strip(wf, harmonic());
        wf.write("bh-cntl-data.txt", r.text);
        EXPECT_EQ(wf.run("satmag-n1"), r.status) << wf.read("satmag.log");
        EXPECT_TRUE(has(wf.stderr_text(), "satmag-n1: Note. " + r.note + "\n"))
            << wf.stderr_text();
        EXPECT_TRUE(has(wf.read("satmag.log"), "  Note. " + r.note + "\n"));
    }
    // The fixture's own settings draw none.
    WorkFolder wf;
    write_strip(wf, harmonic());
    ASSERT_EQ(wf.run("satmag-n1"), 0);
    EXPECT_EQ(wf.stderr_text(), "");
}

// A table copied to edit it, its number left: the copy would replace it.
TEST(SatmagInputs, ATableNumberGivenTwiceIsRefused)
{
    WorkFolder wf;
    write_strip(wf, harmonic());
    wf.write("bh-table-data.txt", "1 0 0 0\n1 0 0 0\n2 100 1 0\n0 0 0 0\n"
                                  "1 0 0 0\n1 0 0 0\n2 100 1.5 0\n0 0 0 0\n0 0 0 0\n");
    EXPECT_EQ(wf.run("satmag-n1"), 1);
    EXPECT_TRUE(has(wf.stderr_text(), "B-H table no. 1 is given twice: lines 1 and 5 of "
                                      "bh-table-data.txt."))
        << wf.stderr_text();
    EXPECT_FALSE(wf.exists("bh-table-data.tmp"));
}

// A table typed in the other units than its flag says: gauss under flag 0
// reads as thousands of tesla, tesla under flag 1 as a ten-thousandth.
TEST(SatmagInputs, ATableInTheOtherUnitsIsNoted)
{
    const struct {
        const char* what;
        std::string table;
        std::string note;   // after "satmag-n1: Note. "
    } rows[] = {
        {"gauss under flag 0", "1 0 0 0\n1 0 0 0\n2 100 15000 0\n0 0 0 0\n0 0 0 0\n",
         "B-H table no. 1: largest B = 1.5e+04 T at bh-table-data.txt, line 1: B and H are read "
         "in A/m and T (unit flag 0); a table in oersted and gauss takes the flag 1."},
        {"tesla under flag 1", "1 0 0 1\n1 0 0 0\n2 1.2 1.5 0\n0 0 0 0\n0 0 0 0\n",
         "B-H table no. 1: largest B = 0.00015 T at bh-table-data.txt, line 1: B and H are read "
         "in oersted and gauss (unit flag 1); a table in A/m and T takes the flag 0."},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        WorkFolder wf;
        write_strip(wf, harmonic());
        wf.write("bh-table-data.txt", r.table);
        // The strip's field lies far outside such a table: the Note comes
        // before the run's own end.
        wf.run("satmag-n1");
        EXPECT_TRUE(has(wf.stderr_text(), "satmag-n1: Note. " + r.note + "\n"))
            << wf.stderr_text();
    }
}

// The kind's control file, as satmag reads it for its own values: a field
// outside its domain is named as the solvers' reader names it.
TEST(SatmagInputs, AKindControlFieldOutsideItsDomainIsNamed)
{
    const struct {
        int line;
        std::string text;
        const char* error;
    } rows[] = {
        {1, "0 20 0 5 100 12 30", "Error. node limit maxnog 0 below 1. ip = 1"},
        {3, "0 0 -50", "Error. frequency (Hz) -50 below 0. ip = 3"},
        {4, "4 0", "Error. solver isw_solv 4 above 3. ip = 1"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        WorkFolder wf;
        write_strip(wf, harmonic());
        std::string cntl = wf.read("as-cntl-data.txt");
        std::size_t at = 0;
        for (int k = 1; k < r.line; ++k)
            at = cntl.find('\n', at) + 1;
        cntl.replace(at, cntl.find('\n', at) - at, r.text);
        wf.write("as-cntl-data.txt", cntl);
        EXPECT_EQ(wf.run("satmag-n1"), 1);
        EXPECT_TRUE(has(wf.stderr_text(), std::string(r.error) + " at as-cntl-data.txt, line " +
                                              std::to_string(r.line)))
            << wf.stderr_text();
        EXPECT_FALSE(wf.exists("bh-table-data.tmp"));
    }
}
