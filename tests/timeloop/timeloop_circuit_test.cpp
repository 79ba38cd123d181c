// timeloop with a coupled circuit: doubles of circmatr and circvecr, and a
// potsolv wrapper that leaves a circuit solution per step, check the order
// of the programs and the hand-over of the circuit state, on a fresh start
// and on a restart.
#include <gtest/gtest.h>

#include "timeloop_fixture.hpp"

using namespace tl_test;

namespace {

// "t-voltr-solution.tmp": one unknown, one voltage branch.
std::string voltr(int step)
{
    return i32(1) + f64(1.5 * step) + i32(1) + f64(0.25 * step);
}

void setup(WorkFolder& wf, int restart, int nsteps)
{
    Heat h;
    h.q = 1.0;
    write_model(wf, selka_test::grid_model(204, 2, 1, 0.0, 0.2, 0.1), h, 1.0);
    Steps s;
    s.restart = restart;
    s.nsteps = nsteps;
    s.maxtdat = 4;
    s.t0 = restart * 1.0;
    write_steps(wf, s);
    // maxvlt 2; nvoltg 0, nvoltv 1, nvoltve 0, nvoltm 0 (from an earlier circdrv run).
    wf.write("t-volt-data2.tmp", i32(2) + i32(0) + i32(1) + i32(0) + i32(0));
    wf.write("at-tfunc-data.txt", "0 0 0 0\n");
    wf.write("at-vfunc-data.txt", "1 0 0 0\n1 0 1\n2 1 3\n0 0 0\n0 0 0 0\n");
    for (int k = 1; k <= 3; ++k)
        wf.write("voltr-" + std::to_string(k) + ".bin", voltr(k));
}

void write_doubles(const Programs& p)
{
    p.script("circmatr", "echo circmatr >> calls.txt\n");
    p.script("circvecr", count_calls("circvecr") +
                             "echo circvecr >> calls.txt\ncp t-anatime-struct.tmp time-$n.bin\n");
    p.script("potsolv", count_calls("potsolv") +
                            "[ -f t-voltp-solution.tmp ] && cp t-voltp-solution.tmp seen-$n.bin\n"
                            "\"$REAL/potsolv\" || exit 1\n"
                            "[ -f voltr-$n.bin ] && cp voltr-$n.bin t-voltr-solution.tmp\n"
                            "echo result $n > t-voltr-result.txt\nexit 0\n");
}

} // namespace

TEST(TimeloopCircuit, StateIsHandedOnFromStepToStepAndAcrossARestart)
{
    WorkFolder wf;
    Programs p;
    write_doubles(p);
    setup(wf, 0, 2);
    // The initial state circdrv wrote (no charges here).
    wf.write("t-voltp-solution.tmp", voltr(0));
    ASSERT_EQ(p.run(wf), 0) << wf.read("timeloop.log");

    EXPECT_EQ(wf.read("calls.txt"), "circmatr\ncircvecr\ncircvecr\n");
    // circvecr sees the time of its own step.
    EXPECT_EQ(read_double(wf.read("time-1.bin")), 1.0);
    EXPECT_EQ(read_double(wf.read("time-2.bin")), 2.0);
    // Step 1 of a fresh start starts from the initial state; step 2 from step 1's.
    EXPECT_EQ(wf.read("seen-1.bin"), voltr(0));
    EXPECT_EQ(wf.read("seen-2.bin"), voltr(1));
    EXPECT_EQ(wf.read("t-voltp-solution.tmp"), voltr(2));
    EXPECT_EQ(wf.read("t-voltr-solution-00001.tmp"), voltr(1));
    EXPECT_EQ(wf.read("t-voltr-result-00002.txt"), "result 2\n");
    EXPECT_FALSE(wf.exists("t-voltr-solution.tmp"));
    // The voltage function: novlt, notd, omega, phi, c2, c3, c4, the points.
    EXPECT_EQ(wf.read("at-vfunc-data.tmp"), i32(1) + i32(2) + f64(0) + f64(0) + f64(0) +
                                                f64(0) + f64(1) + f64(0) + f64(1) + f64(1) +
                                                f64(3) + i32(0));
    EXPECT_EQ(wf.read("at-tfunc-data.tmp"), i32(0));

    // Continue after step 2: the first step sees the state saved for step 2.
    setup(wf, 2, 1);
    wf.write("t-voltp-solution.tmp", "stale");
    ASSERT_EQ(p.run(wf), 0) << wf.read("timeloop.log");
    EXPECT_EQ(wf.read("seen-3.bin"), voltr(2));
    EXPECT_EQ(wf.read("t-voltr-solution-00003.tmp"), voltr(3));
    EXPECT_EQ(wf.read("calls.txt"), "circmatr\ncircvecr\ncircvecr\ncircmatr\ncircvecr\n");
    EXPECT_NE(wf.read("timeloop.log").find("    === execute circmatr.exe ===\n"
                                           "    === set t-voltp-solution.tmp ===\n"
                                           "      === in func. at_set_voltp_solution ===\n"),
              std::string::npos);
}

TEST(TimeloopCircuit, StepWithoutCircuitSolutionStops)
{
    WorkFolder wf;
    Programs p;
    write_doubles(p);
    setup(wf, 0, 1);
    std::filesystem::remove(wf.file("voltr-1.bin"));
    wf.write("t-voltr-solution.tmp", voltr(9));   // an earlier run's
    EXPECT_EQ(p.run(wf), 1);
    const std::string log = wf.read("timeloop.log");
    EXPECT_NE(log.find("      === set t-voltp-solution.tmp ===\n"
                       "  Error. Can't open t-voltr-solution.tmp.\n"),
              std::string::npos)
        << log;
    EXPECT_FALSE(wf.exists("t-voltp-solution.tmp"));
}

TEST(TimeloopCircuit, CircuitWithoutUnknownsRunsNoCircuitProgram)
{
    WorkFolder wf;
    Programs p;
    write_doubles(p);
    setup(wf, 0, 1);
    wf.write("t-volt-data2.tmp", i32(2) + i32(0) + i32(0) + i32(0) + i32(0));
    ASSERT_EQ(p.run(wf), 0) << wf.read("timeloop.log");
    EXPECT_NE(wf.read("timeloop.log").find("        Note: nvolt(=nvoltg+nvoltv+nvoltm) <= 0.\n"),
              std::string::npos);
    EXPECT_FALSE(wf.exists("calls.txt"));
    EXPECT_FALSE(wf.exists("at-vfunc-data.tmp"));
}

TEST(TimeloopCircuit, CircuitTextIsConvertedByCircdrvFirst)
{
    {
        WorkFolder wf;
        Programs p;
        write_doubles(p);
        p.script("circdrv", "echo circdrv >> calls.txt\n"
                            "cp data2.bin t-volt-data2.tmp\necho d1 > t-volt-data1.tmp\n");
        setup(wf, 0, 1);
        wf.write("data2.bin", wf.read("t-volt-data2.tmp"));
        wf.write("t-volt-data2.tmp", i32(0));   // an earlier run's, unreadable
        wf.write("t-volt-data.txt", "the circuit text\n");
        ASSERT_EQ(p.run(wf), 0) << wf.read("timeloop.log");
        EXPECT_EQ(wf.read("calls.txt"), "circdrv\ncircmatr\ncircvecr\n");
        EXPECT_NE(wf.read("timeloop.log").find("    === execute circdrv.exe ===\n"
                                               "    === Now, reading t-volt-data2.tmp ===\n"),
                  std::string::npos);
    }
    {
        // Both circuit files must come from this circdrv run.
        WorkFolder wf;
        Programs p;
        write_doubles(p);
        p.script("circdrv", "cp data2.bin t-volt-data2.tmp\n");
        setup(wf, 0, 1);
        wf.write("data2.bin", wf.read("t-volt-data2.tmp"));
        wf.write("t-volt-data1.tmp", "an earlier run's");
        wf.write("t-volt-data.txt", "the circuit text\n");
        EXPECT_EQ(p.run(wf), 1);
        EXPECT_TRUE(wf.read("timeloop.log").ends_with("    === execute circdrv.exe ===\n"
                                                      "  Error. Can't open t-volt-data1.tmp.\n"));
        EXPECT_FALSE(wf.exists("calls.txt"));
    }
}

// The circuit programs ending 2 have written their results: the run goes
// on with them and ends 2, each warning naming the program and when.
TEST(TimeloopCircuit, ToleranceMissedByACircuitProgramWarnsAndGoesOn)
{
    WorkFolder wf;
    Programs p;
    write_doubles(p);
    p.script("circmatr", "echo circmatr >> calls.txt\nexit 2\n");
    p.script("circvecr", count_calls("circvecr") +
                             "echo circvecr >> calls.txt\n[ $n -eq 2 ] && exit 2\nexit 0\n");
    setup(wf, 0, 3);
    wf.write("t-voltp-solution.tmp", voltr(0));
    EXPECT_EQ(p.run(wf), 2) << wf.read("timeloop.log");
    EXPECT_EQ(wf.read("calls.txt"), "circmatr\ncircvecr\ncircvecr\ncircvecr\n");
    const std::string log = wf.read("timeloop.log");
    for (const char* line :
         {"    === execute circmatr.exe ===\n      Warning. circmatr.exe ended with status 2 (a "
          "tolerance missed) before the first step; its results are used.\n",
          "      === execute circvecr.exe ===\n      Warning. circvecr.exe ended with status 2 (a "
          "tolerance missed) in step 2; its results are used.\n"})
        EXPECT_NE(log.find(line), std::string::npos) << line << log;
    EXPECT_TRUE(log.ends_with("    === The end. ===\n")) << log;
    EXPECT_TRUE(wf.exists("t-voltr-solution-00003.tmp"));
}
