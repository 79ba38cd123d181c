// A linear model (air and copper, no B-H table) through the nonlinear
// driver: with isproptv 0 and a table file holding only its closing header
// satmag-n1 runs the solver once and writes the solver's own results; a
// table of one point, as a table typed for a material without one, stops
// the run before the first solve.
#include <gtest/gtest.h>

#include <string>

#include "satmag_fixture.hpp"

using namespace satmag_test;
using selka_test::WorkFolder;

TEST(SatmagLinear, IsproptvZeroRunsTheSolverOnceLikeTheSolverAlone)
{
    WorkFolder driven, alone;
    Strip s;
    s.kind = 2;
    s.isproptv = 0;
    write_strip(driven, s);
    driven.write("bh-table-data.txt", "0 0 0 0\n");
    ASSERT_EQ(driven.run("satmag-n1"), 0) << driven.read("satmag.log");
    const std::string log = driven.read("satmag.log");
    EXPECT_NE(log.find("  Note. isproptv==0: Non-linear is not available. \n"), std::string::npos);
    EXPECT_NE(log.find("    === iteration no. 1 / 20 === \n"), std::string::npos);
    EXPECT_EQ(log.find("    === iteration no. 2 / 20 === \n"), std::string::npos);

    // The same model straight through harmsolv, which converts the texts itself.
    write_strip(alone, s);
    std::string cntl = alone.read("as-cntl-data.txt");
    const std::size_t at = cntl.find('\n') + 1;
    cntl.replace(at, 1, "1");   // iswtxt 1
    alone.write("as-cntl-data.txt", cntl);
    ASSERT_EQ(alone.run("harmsolv"), 0) << alone.read("harmsolv.log");
    EXPECT_EQ(driven.read("as-node-resl.txt"), alone.read("as-node-resl.txt"));
}

TEST(SatmagLinear, ATableOfOnePointStopsBeforeTheFirstSolve)
{
    WorkFolder wf;
    Strip s;
    s.kind = 2;
    s.isproptv = 0;
    write_strip(wf, s);
    wf.write("bh-table-data.txt", "1 0 0 0\n1 0.0 0.0 0.0\n0 0 0 0\n0 0 0 0\n");
    EXPECT_EQ(wf.run("satmag-n1"), 1);
    EXPECT_NE(wf.read("satmag.log").find("             No. of table data point too small.\n"),
              std::string::npos);
    EXPECT_FALSE(wf.exists("as-node-resl.txt"));
}
