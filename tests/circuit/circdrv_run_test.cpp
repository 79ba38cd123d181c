// circdrv as a program: logs and the bytes of the circuit files.
#include <gtest/gtest.h>

#include "missing_file.hpp"

#include <chrono>
#include <map>

#include "circ_fixtures.hpp"

using namespace circ_test;
using selka_test::WorkFolder;

namespace {

// Every circdrv log opens with this text, so the tests that compare a whole log put it in front.
const std::string banner = "\n  KORU-SUITE and SELKA-SUITE  <circdrv> Mar.2005\n\n";
// The form modelprep writes: grad-phi regions only.
const std::string grad_only = "  100\n  1  -1   1\n  4  -1   2\n0 0 0\n" + end_branches;

void setup(WorkFolder& wf, const cntl_lines& cl, const std::string& volt)
{
    wf.write("t-cntl-data.txt", cl.text());
    wf.write("t-volt-data.txt", volt);
}

// Changes the analysis kind and leaves the other control values at their defaults. Kind 1 is the
// transient run, kind 2 the harmonic one.
cntl_lines kind(int k)
{
    cntl_lines cl;
    cl.kind = k;
    return cl;
}

} // namespace

TEST(CircdrvRun, GradPhiRegionsOnly)
{
    WorkFolder wf;
    setup(wf, kind(2), grad_only);
    ASSERT_EQ(wf.run("circdrv"), 0);
    // The whole log is compared, so the order of the stages and the spacing are fixed too. The
    // list of grad unknowns goes by group: regions 1 and 4 appear as groups 1 and 2.
    EXPECT_EQ(wf.log("circdrv.log"),
              banner +
                  "    === Now, reading t-cntl-data.txt ===\n"
                  "    === Now, reading t-volt-data.txt ===\n"
                  "        ... maxvlt \n"
                  "        ... allocate each pointer. \n"
                  "        ... read data for each prop no. \n"
                  "        ... read data for each volt no. \n"
                  "    === Now, setting nvoltg and iu_grd ===\n"
                  "    === Now, setting nvoltv, nvoltve and iu_vlt ===\n"
                  "    === Now, setting nvoltvm and iu_vltm ===\n"
                  "    === Now, writing t-volt-data1.tmp ===\n"
                  "    === Now, writing t-volt-data2.tmp ===\n"
                  "        +++ nvoltg  = 2 ...\n"
                  "        +++ nvoltv  = 0 ...\n"
                  "        +++ nvoltve = 0 ...\n"
                  "        +++ nvoltm  = 0 ...\n"
                  "        +++ nvolt   = 2 ...\n"
                  "\n        +++ unknown no. of grad-fai(iug) +++ \n"
                  "            ngrad = 1  iug = 1 \n"
                  "            ngrad = 2  iug = 2 \n"
                  "\n        +++ unknown no. of edge(iuv) +++ \n"
                  "\n        +++ unknown no. of node(ium) +++ \n"
                  "\n"
                  "    === The end. ===\n");
    // The limit comes first, then three integers for each region (number, -1, group), and a single
    // 0 closes the list.
    EXPECT_EQ(wf.read("t-volt-data1.tmp"),
              bytes().i32(100).i32(1).i32(-1).i32(1).i32(4).i32(-1).i32(2).i32(0).s);
    // Five counts lead: limit, groups, branches, coupled branches, nodes. Then come the pairs of
    // group and unknown with a closing 0, the empty branch and node lists as one 0 each, and the
    // empty diode part as two integers and a double.
    EXPECT_EQ(wf.read("t-volt-data2.tmp"), bytes()
                                               .i32(100).i32(2).i32(0).i32(0).i32(0)
                                               .i32(1).i32(1).i32(2).i32(2).i32(0)
                                               .i32(0)
                                               .i32(0)
                                               .i32(0).i32(0).f64(0.0)
                                               .s);
    // The harmonic kind has no initial state to write.
    EXPECT_FALSE(wf.exists("t-voltp-solution.tmp"));
}

TEST(CircdrvRun, TransientRunWritesTheInitialState)
{
    WorkFolder wf;
    setup(wf, kind(1), grad_only);
    ASSERT_EQ(wf.run("circdrv"), 0);
    // The file holds the number of unknowns, a zero value for each, then the number of branches,
    // here 0, so no charges follow.
    EXPECT_EQ(wf.read("t-voltp-solution.tmp"), bytes().i32(2).f64(0).f64(0).i32(0).s);
    EXPECT_TRUE(has(wf.log("circdrv.log"), "\n    === Now, writing t-voltp-solution.tmp ===\n"
                                           "    === The end. ===\n"));
}

// Region 3 carries branch 2 (current along z, weight 2); branch 1 is not
// coupled. Both branches run between nodes 1 and 2.
TEST(CircdrvRun, BranchesAndNodes)
{
    WorkFolder wf;
    // The direction is given as (1, 0, 0) with weight 2. The model is two-dimensional, so the
    // region file must hold (0, 0, 2): the current is turned to z and multiplied by its weight.
    setup(wf, kind(1),
          "3\n3 1 0\n2 1\n5 1.0 0.0 0.0 2.0\n0 0\n0 0 0\n"
          "1 4.0 180.0 1.0 2.0 3.0 0.5 1.0\n1 2\n"
          "2 6.0 0.0 7.0 8.0 9.0 0.25 2.0\n2 1\n" +
              end_branches);
    ASSERT_EQ(wf.run("circdrv"), 0);
    EXPECT_EQ(wf.read("t-volt-data1.tmp"), bytes()
                                               .i32(3)
                                               .i32(3).i32(1).i32(0)
                                               .i32(2).i32(1).f64(0).f64(0).f64(2).i32(0).i32(0)
                                               .i32(0)
                                               .i32(0)
                                               .s);
    // The factor is 3.1415926 / 180. The file is compared byte by byte, so a more exact pi would
    // give other last digits and fail.
    const double pi_rad = 180.0 * 0.017453292222222222;
    // Each branch record is its number, its unknown, the seven constants and the two nodes.
    // Records stand in order of branch number, not of unknown: branch 1 comes first with unknown
    // 2, because coupled branch 2 took unknown 1. Both nodes have two branch ends, so both are
    // unknowns.
    EXPECT_EQ(wf.read("t-volt-data2.tmp"),
              bytes()
                  .i32(3).i32(0).i32(2).i32(1).i32(2)
                  .i32(0)
                  .i32(1).i32(2).f64(4).f64(pi_rad).f64(1).f64(2).f64(3).f64(0.5).f64(1).i32(1).i32(2)
                  .i32(2).i32(1).f64(6).f64(0).f64(7).f64(8).f64(9).f64(0.25).f64(2).i32(2).i32(1)
                  .i32(0)
                  .i32(1).i32(1).i32(2).i32(2).i32(0)
                  .i32(0).i32(0).f64(0.0)
                  .s);
    // chg0 by branch unknown: branch 2 is unknown 1, branch 1 unknown 2
    EXPECT_EQ(wf.read("t-voltp-solution.tmp"),
              bytes().i32(4).f64(0).f64(0).f64(0).f64(0).i32(2).f64(0.25).f64(0.5).s);
    // The log lists branches by number, while the charges in the solution file above go by
    // unknown.
    std::string log = wf.log("circdrv.log");
    EXPECT_TRUE(has(log, "\n        +++ unknown no. of edge(iuv) +++ \n"
                         "            novlt = 1  iuv = 2 \n"
                         "            novlt = 2  iuv = 1 \n"
                         "\n        +++ unknown no. of node(ium) +++ \n"
                         "            node = 1  ium = 1 \n"
                         "            node = 2  ium = 2 \n"
                         "\n"));
}

// The property tables follow the highest property number read, not the
// limit: the largest limit the reader admits gives a tight limit's files,
// at once and in small memory.
TEST(CircdrvRun, PropertyLimitDoesNotSizeTheRun)
{
    // The first pass, with limit 3, fills this map; the second compares its own files with it. The
    // tight limit must therefore stay first in the loop.
    std::map<std::string, std::string> tight;
    for (int maxprp : {3, 999999999}) {
        SCOPED_TRACE(maxprp);
        WorkFolder wf;
        cntl_lines cl = kind(1);
        cl.maxprp = maxprp;
        setup(wf, cl, diode_circuit);
        const auto start = std::chrono::steady_clock::now();
        ASSERT_EQ(wf.run("circdrv"), 0) << wf.log("circdrv.log");
        // The bound is wide enough for a slow machine, yet tables sized by the larger limit would
        // have to hold 999999999 entries. The steady clock is not moved by changes of the system
        // time.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
        std::map<std::string, std::string> files = wf.contents();
        // The control file differs, and so does the record of it.
        files.erase("t-cntl-data.txt");
        files.erase("made-from.txt");
        if (tight.empty())
            tight = files;
        else
            EXPECT_EQ(files, tight);
    }
    // Without this check, two runs that both left out the region file would still compare equal.
    EXPECT_EQ(tight.count("t-volt-data1.tmp"), 1u);
}

TEST(CircdrvRun, DiodePartOfTheUnknownFile)
{
    WorkFolder wf;
    setup(wf, kind(1),
          "4 3 25 1e-3\n0 0 0\n"
          "3 1.0 0.0 1.0 0.0 0.0 0.0 1.0\n0 1 2 -1\n" + end_branches +
              "2\n1 -0.5 0.0\n2 0.7 1.5\n0 0 0\n0\n");
    ASSERT_EQ(wf.run("circdrv"), 0);
    // The diode part is read from its offset, and substr throws if the file is shorter than that.
    std::string d2 = wf.read("t-volt-data2.tmp");
    // counts, empty grad list, one branch, empty node list (nodes 1 and 0:
    // node 1 is the ground), then the diode part
    const std::size_t diode = 20 + 4 + 72 + 4 + 4;
    EXPECT_EQ(d2.substr(diode), bytes()
                                    .i32(3).i32(25).f64(1e-3)
                                    .i32(3).i32(2).i32(-1).i32(0)
                                    .i32(2).i32(2).f64(-0.5).f64(0.0).f64(0.7).f64(1.5).i32(0)
                                    .s);
}

TEST(CircdrvRun, NoUnknownsStopsAfterTheRegionFile)
{
    WorkFolder wf;
    // Region 5 has neither a branch nor a grad group and no branch is defined, so all the counts
    // add up to 0.
    setup(wf, kind(2), "100\n5 0 0\n0 0 0\n" + end_branches);
    EXPECT_EQ(wf.run("circdrv"), 1);
    // The region file written whole and the unknown file stopped after its
    // counts both go with the failed run: no solver may take them.
    EXPECT_FALSE(wf.exists("t-volt-data1.tmp"));
    EXPECT_FALSE(wf.exists("t-volt-data2.tmp"));
    std::string log = wf.log("circdrv.log");
    EXPECT_TRUE(has(log, "        +++ nvolt   = 0 ...\n      Error. nvolt <= 0.\n")) << log;
    // The closing line is kept for runs that succeed.
    EXPECT_FALSE(has(log, "The end."));
}

// With one field on line 1 the model counts as three-dimensional, so a
// grad-phi region adds no unknown.
TEST(CircdrvRun, DimensionAbsentMeansThreeDimensional)
{
    WorkFolder wf;
    cntl_lines cl;
    cl.dim = -1;
    // The branch is needed: the grad region adds nothing here, and without another unknown the run
    // would stop at nvolt 0.
    setup(wf, cl, "100\n1 -1 1\n0 0 0\n1 1.0 0.0 1.0 0.0 0.0 0.0 1.0\n1 2\n" + end_branches);
    ASSERT_EQ(wf.run("circdrv"), 0);
    // The region stays in the file with its -1, but its group 1 is stored as 0.
    EXPECT_EQ(wf.read("t-volt-data1.tmp"), bytes().i32(100).i32(1).i32(-1).i32(0).i32(0).s);
    EXPECT_TRUE(has(wf.log("circdrv.log"), "        +++ nvoltg  = 0 ...\n"));
}

TEST(CircdrvRun, ControlFileErrors)
{
    // The expected text is a part of the log. The number after "ip =" is the place of the value on
    // its line: in "1 1 1 1 0 1" the fifth value, maxprp, is 0. The last case has two good lines
    // and then ends where another is due.
    struct Case {
        std::string cntl;
        std::string lines;
    } cases[] = {
        {kind(0).text(), "      Error. integer parameter over the limit. ip = 1 \n"
                         "             at line : 0 0\n"
                         "             analysis kind isw_analysis \"0\" is the scalar "
                         "analysis, which takes no circuit: a circuit needs an eddy-current "
                         "analysis, line 1's first value 1 or 2 at t-cntl-data.txt, line 1.\n"},
        {kind(3).text(), "             analysis kind isw_analysis \"3\" above 2 at "
                         "t-cntl-data.txt, line 1.\n"},
        {kind(-1).text(), "             analysis kind isw_analysis \"-1\" below 1 at "
                          "t-cntl-data.txt, line 1.\n"},
        {"2 0 0 0\n", "      Error. no. of parameters is illegal.\n"
                      "             at line : 2 0 0 0\n"},
        {"2 3\n", "             dimension isw_dim \"3\" above 2 at t-cntl-data.txt, line 1.\n"},
        {"2 0\n1 2 3 4 5\n", "      Error. no. of parameters is illegal.\n"},
        {"2 0\n1 1 1 1 0 1\n", "      Error. integer parameter over the limit. ip = 5 \n"
                                "             at line : 1 1 1 1 0 1\n"
                                "             property limit maxprp \"0\" below 1 at "
                                "t-cntl-data.txt, line 2.\n"},
        {"2 0\n1 1 1 1 5 1\n", "      Error. EOF found in data line. \n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cntl);
        WorkFolder wf;
        wf.write("t-cntl-data.txt", c.cntl);
        // The circuit text is a good one, so each failure comes from the control file.
        wf.write("t-volt-data.txt", grad_only);
        EXPECT_EQ(wf.run("circdrv"), 1);
        EXPECT_TRUE(has(wf.log("circdrv.log"), c.lines)) << wf.log("circdrv.log");
        EXPECT_FALSE(wf.exists("t-volt-data1.tmp"));
    }
}

TEST(CircdrvRun, MissingFiles)
{
    {
        WorkFolder wf;
        // With an empty folder the log is compared whole: the run must stop at the first file and
        // print nothing after the error.
        EXPECT_EQ(wf.run("circdrv"), 1);
        EXPECT_EQ(wf.log("circdrv.log"), banner +
                                             "    === Now, reading t-cntl-data.txt ===\n"
                                             + selka_test::cant_open_log("t-cntl-data.txt"));
    }
    {
        WorkFolder wf;
        // A good control file takes the run past its first read, so the circuit file is the one
        // found missing.
        wf.write("t-cntl-data.txt", kind(2).text());
        EXPECT_EQ(wf.run("circdrv"), 1);
        EXPECT_TRUE(has(wf.log("circdrv.log"), "    === Now, reading t-volt-data.txt ===\n"
                                               + selka_test::cant_open_log("t-volt-data.txt")));
    }
    {
        // a folder in place of the log
        WorkFolder wf;
        // A folder of that name makes the opening fail. With no log to write to, the message must
        // appear on standard output.
        std::filesystem::create_directory(wf.file("circdrv.log"));
        EXPECT_EQ(wf.run("circdrv"), 1);
        EXPECT_EQ(wf.stdout_text(), "  Error. Can't open circdrv.log (Is a directory).\n");
    }
    {
        WorkFolder wf;
        setup(wf, kind(2), grad_only);
        // The input is good, so this failure comes late, when circdrv opens its second output
        // file.
        std::filesystem::create_directory(wf.file("t-volt-data2.tmp"));
        EXPECT_EQ(wf.run("circdrv"), 1);
        EXPECT_TRUE(has(wf.log("circdrv.log"), "    === Now, writing t-volt-data2.tmp ===\n"
                                               "  Error. Can't open t-volt-data2.tmp (Is a directory).\n"));
    }
}
