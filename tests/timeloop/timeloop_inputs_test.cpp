// Each field of "at-step-data.txt" just outside its domain stops timeloop
// before its first step, naming the file and line.
#include <gtest/gtest.h>

#include <string>

#include "timeloop_fixture.hpp"

using namespace tl_test;

TEST(TimeloopInputs, AStepFieldOutsideItsDomainStopsTheRun)
{
    const struct {
        const char* field;
        std::string text;
        int line;
        const char* error;   // the field, its value and its domain
    } rows[] = {
        {"nonlinear", "2 0 2 0 1\n0.0\n", 1, "Error. nonlinear switch 2 above 1. ip = 1"},
        {"R", "0 -1 2 0 1\n0.0\n", 1, "Error. restart step R -1 below 0. ip = 2"},
        {"nsteps", "0 0 0 0 1\n0.0\n", 1, "Error. step count 0 below 1. ip = 3"},
        {"maxtdat", "0 0 2 -1 1\n0.0\n", 1, "Error. table-point limit maxtdat -1 below 0. ip = 4"},
        {"convert", "0 0 2 0 2\n0.0\n", 1, "Error. conversion switch 2 above 1. ip = 5"},
        {"t0 not a number", "0 0 2 0 1\nnan\n", 2, "Error. illegal double parameter. ip = 1"},
        {"t0 with a unit", "0 0 2 0 1\n0.0s\n", 2, "Error. illegal double parameter. ip = 1"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.field);
        WorkFolder wf;
        write_model(wf, selka_test::grid_model(204, 2, 1, 0.0, 0.2, 0.1), Heat{}, 1.0);
        wf.write("at-step-data.txt", r.text);
        EXPECT_EQ(wf.run("timeloop"), 1);
        EXPECT_NE(wf.stderr_text().find("at at-step-data.txt, line " + std::to_string(r.line)),
                  std::string::npos)
            << wf.stderr_text();
        EXPECT_NE(wf.stderr_text().find(r.error), std::string::npos) << wf.stderr_text();
        EXPECT_FALSE(wf.exists("t-felms-struct.tmp"));
    }
}

// t0 is the time of step R: a restart at 0 starts its time afresh.
TEST(TimeloopInputs, ARestartAtTimeZeroIsNoted)
{
    WorkFolder wf;
    write_model(wf, selka_test::grid_model(204, 2, 1, 0.0, 0.2, 0.1), Heat{}, 1.0);
    Steps s;
    s.nsteps = 2;
    write_steps(wf, s);
    ASSERT_EQ(wf.run("timeloop"), 0) << wf.read("timeloop.log");
    EXPECT_EQ(wf.stderr_text(), "");
    wf.write("at-step-data.txt", "0 2 2 0 0\n0\n");
    EXPECT_EQ(wf.run("timeloop"), 0) << wf.read("timeloop.log");
    const std::string note = "Note. t0 = 0 with R = 2 at at-step-data.txt, line 2: the steps of "
                             "this run take the times of a fresh start's (t0 is the time of "
                             "step R).\n";
    EXPECT_EQ(wf.stderr_text(), "timeloop: " + note);
    EXPECT_NE(wf.read("timeloop.log").find("  " + note), std::string::npos);
}
