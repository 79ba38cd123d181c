// A branch's R, L and C cannot be below 0: circdrv refuses such a value at
// its line of "t-volt-data.txt" before it writes anything.
#include <gtest/gtest.h>

#include <string>

#include "circ_fixtures.hpp"

// The refusal has three parts: exit status 1, a message that names the quantity and quotes the
// value as typed, and neither output table left in the folder.
TEST(BranchDomain, ANegativeResistanceInductanceOrCapacitanceIsRefused)
{
    struct Row {
        const char* branch;   // line 7 of the circuit text
        const char* error;
    };
    // Each row turns one field of a branch line negative and leaves the others valid, so just one
    // check can answer. The first has R at -0.05 with L at 1.0e-3; the second has R at 0.05 with L
    // at -1.0e-3.
    const Row rows[] = {
        {"1 100.0 0.0 -0.05 1.0e-3 0.0 0.0 6.283185307",
         "Error. resistance R (ohm) \"-0.05\" below 0 at t-volt-data.txt, line 7."},
        {"1 100.0 0.0 0.05 -1.0e-3 0.0 0.0 6.283185307",
         "Error. inductance L (H) \"-1.0e-3\" below 0 at t-volt-data.txt, line 7."},
        {"1 100.0 0.0 0.05 1.0e-3 -2e-6 0.0 6.283185307",
         "Error. capacitance C (F) \"-2e-6\" below 0 at t-volt-data.txt, line 7."},
        {"1 100.0 0.0 0.05 1.0e-3 0.0 0.0 -0.5",
         "Error. coupling factor c7 \"-0.5\" below 0 at t-volt-data.txt, line 7."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.branch);
        selka_test::WorkFolder wf;
        wf.write("t-cntl-data.txt", circ_test::cntl_lines{}.text());
        wf.write("t-volt-data.txt", std::string("10\n2 1 0\n1 1\n0 0 0 1 200000.0\n0 0\n0 0 0\n") +
                                        r.branch + "\n0 0\n0 0 0 0 0 0 0 0\n");
        EXPECT_EQ(wf.run("circdrv"), 1);
        EXPECT_NE(wf.stderr_text().find(r.error), std::string::npos) << wf.stderr_text();
        EXPECT_FALSE(wf.exists("t-volt-data1.tmp"));
        EXPECT_FALSE(wf.exists("t-volt-data2.tmp"));
    }
}

TEST(BranchDomain, ABranchThatDrivesARegionWithoutCouplingIsNoted)
{
    const std::string note = "      Note. branch 1 drives a region with the coupling factor c7 0: "
                             "the model's flux adds no voltage to it.\n";
    // The branch line is the same both times, with c7 at 0. The first text gives it to region 2;
    // the empty one leaves it without a region, and then the note must not appear.
    for (const char* drives : {"2 1 0\n1 1\n0 0 0 1 200000.0\n0 0\n", ""}) {
        SCOPED_TRACE(drives);
        selka_test::WorkFolder wf;
        wf.write("t-cntl-data.txt", circ_test::cntl_lines{}.text());
        wf.write("t-volt-data.txt", std::string("10\n") + drives +
                                        "0 0 0\n1 100.0 0.0 0.05 1.0e-3 0.0 0.0 0.0\n0 0\n"
                                        "0 0 0 0 0 0 0 0\n");
        EXPECT_EQ(wf.run("circdrv"), 0) << wf.read("circdrv.log");
        const bool noted = *drives != '\0';
        // Comparing with noted checks both directions: the note is there when a region is driven
        // and absent when none is.
        EXPECT_EQ(wf.stderr_text().find(note) != std::string::npos, noted) << wf.stderr_text();
        EXPECT_EQ(wf.read("circdrv.log").find(note) != std::string::npos, noted);
    }
}
