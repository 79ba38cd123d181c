// The driver's own inputs outside their domain: each field of
// "bh-cntl-data.txt" and of a table header just outside it, and a B-H
// table that does not start at the origin, stop the run before its first
// solve, naming the file and line; legal values that are almost surely
// slips get a Note.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "readme_domains.hpp"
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

// Each row of the README's tables of "bh-cntl-data.txt" and of the table
// header, a value just outside its domain: the one form on standard error
// before the first solve.
TEST(SatmagInputs, EachReadmeDomainRowStopsTheRun)
{
    struct Place {
        const char* field;
        int line;
        int ip;
    };
    struct Text {
        const char* file;
        const char* heading;   // the README's line above its table
        std::vector<Place> places;
    };
    const Text texts[] = {
        {"bh-cntl-data.txt",
         "### \"bh-cntl-data.txt\"",
         {{"isw_analysis", 1, 1}, {"itmax_bh", 1, 2}, {"eps_bh", 1, 3}, {"iswconv_bh", 1, 4},
          {"maxtdat", 1, 5}, {"iswtxt", 1, 6}, {"isw_nodal", 1, 7}, {"coef_bh", 2, 1}}},
        {"bh-table-data.txt",
         "Per table a header, then its point blocks",
         {{"not", 1, 1}, {"type", 1, 2}, {"iswr", 1, 3}, {"unit", 1, 4}, {"isoi", 1, 5},
          {"lnoi", 1, 6}, {"noic", 1, 7}, {"iswh", 1, 8}}},
    };
    for (const Text& t : texts) {
        const auto rows = selka_test::readme_domains("drivers/satmag/README.md", t.heading);
        ASSERT_EQ(rows.size(), t.places.size()) << t.file;
        for (const selka_test::ReadmeDomain& row : rows) {
            SCOPED_TRACE(std::string(t.file) + ": " + row.field + ": " + row.domain);
            const auto at = std::find_if(t.places.begin(), t.places.end(),
                                         [&](const Place& p) { return row.field == p.field; });
            ASSERT_NE(at, t.places.end());
            const int ip = at->ip;
            const int line = at->line;
            WorkFolder base;
            write_strip(base, harmonic());
            // The header in its long form, the fixture's points after it.
            std::string table = base.read("bh-table-data.txt");
            table.replace(0, table.find('\n'), "1 0 0 0 0 0 0 0");
            const std::string cntl_line = base.read("as-cntl-data.txt");
            const std::string maxprp =
                selka_test::word_of(cntl_line.substr(0, cntl_line.find('\n')), 4);
            const selka_test::DomainRange range =
                selka_test::domain_range(row.domain, {{"maxprp", maxprp}});
            for (const selka_test::OutsideValue& v : selka_test::outside_values(range)) {
                SCOPED_TRACE(v.text);
                WorkFolder wf;
                write_strip(wf, harmonic());
                std::vector<std::string> lines =
                    selka_test::lines_of(t.file == std::string("bh-table-data.txt")
                                             ? table
                                             : wf.read("bh-cntl-data.txt"));
                lines.at(static_cast<std::size_t>(line - 1)) = selka_test::with_field(
                    lines.at(static_cast<std::size_t>(line - 1)), ip, v.text);
                std::string text;
                for (const std::string& l : lines)
                    text += l + "\n";
                wf.write(t.file, text);
                EXPECT_EQ(wf.run("satmag-n1"), 1);
                EXPECT_EQ(wf.stderr_text(), selka_test::domain_stderr("satmag-n1", row, v, t.file,
                                                                      line, "satmag.log"));
                EXPECT_FALSE(wf.exists("bh-table-data.tmp"));
            }
        }
    }
}

// A table whose first row is at 10 Oe, 5000 G (unit flag 1), a hand-typed
// curve that leaves out the origin. Without the refusal satmag-n1 iterated
// 20 times without converging and named only the iteration.
TEST(SatmagInputs, AnUnsignedTableOffTheOriginIsRefusedWhereItIsRead)
{
    const struct {
        const char* what;
        std::string table;
        std::string error;   // the log's error line
        std::string form;    // the line on standard error, after "Error. "
    } rows[] = {
        {"first row at 10 Oe, 5000 G",
         "1 0 0 1\n1 10 5000 0\n2 100 15000 0\n3 1000 18000 0\n0 0 0 0\n0 0 0 0\n",
         "the B-H table 1 does not start at H = 0, B = 0: its first point is H = 10 Oe, "
         "B = 5000 G.",
         "field strength H (Oe) \"10\" is not 0 at the first point of the unsigned table 1 "
         "(iswr 0 begins with the point 0 0) at bh-table-data.txt, line 2."},
        {"first row at H = 0, B = 0.2 T", "1 0 0 0\n1 0 0.2 0\n2 100 1 0\n0 0 0 0\n0 0 0 0\n",
         "the B-H table 1 does not start at H = 0, B = 0: its first point is H = 0 A/m, "
         "B = 0.2 T.",
         "flux density B (T) \"0.2\" is not 0 at the first point of the unsigned table 1 (iswr "
         "0 begins with the point 0 0) at bh-table-data.txt, line 2."},
        {"a second table from H = 50 A/m, B = 0",
         "1 0 0 0\n1 0 0 0\n2 100 1 0\n0 0 0 0\n2 0 0 0\n1 50 0 0\n2 100 1 0\n0 0 0 0\n"
         "0 0 0 0\n",
         "the B-H table 2 does not start at H = 0, B = 0: its first point is H = 50 A/m, B = 0 T.",
         "field strength H (A/m) \"50\" is not 0 at the first point of the unsigned table 2 "
         "(iswr 0 begins with the point 0 0) at bh-table-data.txt, line 6."},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        WorkFolder wf;
        Strip s = harmonic();
        write_strip(wf, s);
        wf.write("bh-table-data.txt", r.table);
        EXPECT_EQ(wf.run("satmag-n1"), 1);
        EXPECT_EQ(wf.stderr_text(), "satmag-n1: Error. " + r.form + " (log satmag.log)\n");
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
        {1, "0 20 0 5 100 12 30", "Error. node limit maxnog \"0\" below 1"},
        {3, "0 0 -50", "Error. frequency (Hz) \"-50\" below 0"},
        {4, "4 0", "Error. solver isw_solv \"4\" above 3"},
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
        EXPECT_EQ(wf.stderr_text(), "satmag-n1: " + std::string(r.error) +
                                        " at as-cntl-data.txt, line " + std::to_string(r.line) +
                                        ". (log satmag.log)\n");
        EXPECT_FALSE(wf.exists("bh-table-data.tmp"));
    }
}
