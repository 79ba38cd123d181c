// timeloop with doubles of the programs it starts: a solver that fails or
// stops early, the 3-D and nonlinear solver programs, the per-step copies
// when a step leaves a file out or a copy cannot be made, and the circuit
// programs with the hand-over of the circuit solution.
#include <gtest/gtest.h>

#include "missing_file.hpp"

#include <chrono>

#include "timeloop_fixture.hpp"

using namespace tl_test;

namespace {

Model body()
{
    return selka_test::grid_model(204, 2, 1, 0.0, 0.2, 0.1);
}

void write_heating(WorkFolder& wf, int nsteps)
{
    Heat h;
    h.q = 1.0;
    write_model(wf, body(), h, 1.0);
    Steps s;
    s.nsteps = nsteps;
    write_steps(wf, s);
}

// A solid model's run: its solver needs no planar mesh, only the property
// file the steps scale (one record and the end record).
void write_solid(WorkFolder& wf, int nsteps)
{
    write_heating(wf, nsteps);
    Steps s;
    s.nsteps = nsteps;
    s.convert = 0;
    write_steps(wf, s);
    std::string rec(88, '\0');
    const std::int32_t nop = 1;
    std::memcpy(rec.data(), &nop, 4);
    wf.write("sc-prop-struct.tmp", rec + std::string(88, '\0'));
}

} // namespace

TEST(TimeloopDoubles, FailingSolverStopsTheLoopAndKeepsEarlierSteps)
{
    WorkFolder wf;
    Programs p;
    p.script("potsolv", count_calls("potsolv") + "[ $n -eq 3 ] && exit 3\nexec \"$REAL/potsolv\"\n");
    write_heating(wf, 5);
    EXPECT_EQ(p.run(wf), 1);
    const std::string log = wf.read("timeloop.log");
    EXPECT_TRUE(log.ends_with("      === execute potsolv.exe ===\n"
                               "  Error. Can't execute potsolv.exe.\n"
                               "             potsolv.exe ended with status 3\n"))
        << log;
    for (int k = 1; k <= 2; ++k)
        for (const char* pattern : {"sc-nresl-struct-%05d.tmp", "potsolv-%05d.log",
                                    "t-anatime-struct-%05d.tmp", "sc-eresl-struct-%05d.tmp"})
            EXPECT_TRUE(wf.exists(step_name(pattern, k))) << step_name(pattern, k);
    // No result of step 3 under any name, nor the hand-over to it or its
    // time: a restart from step 2 takes the copies of step 2.
    EXPECT_FALSE(wf.exists("sc-nresl-struct.tmp"));
    EXPECT_FALSE(wf.exists("sc-nresl-struct-00003.tmp"));
    EXPECT_FALSE(wf.exists("sc-npresl-struct.tmp"));
    EXPECT_FALSE(wf.exists("t-anatime-struct.tmp"));
}

TEST(TimeloopDoubles, SolidModelRunsMagfield3dAndNeverTakesAStaleResult)
{
    const Model m = body();
    {
        // A solver that ends "successfully" without results: the node values
        // an earlier program left must not pass for the step's.
        WorkFolder wf;
        Programs p;
        p.script("magfield3d", "echo magfield3d > magfield3d.log\nexit 0\n");
        write_solid(wf, 2);
        std::filesystem::remove(wf.file("t-dimension-data.txt"));
        wf.write("sc-nresl-struct.tmp", uniform_nresl(m, 42.0));
        EXPECT_EQ(p.run(wf), 1);
        const std::string log = wf.read("timeloop.log");
        EXPECT_NE(log.find("    === Now, reading t-dimension-data.txt ===\n"
                           "  Note. Can't open t-dimension-data.txt. \n"
                           "        So, 3D analysis is chosen. \n"),
                  std::string::npos);
        EXPECT_TRUE(log.ends_with("      === execute magfield3d.exe ===\n"
                                   "      === func. st_set_npresl_struct ===\n"
                                   + selka_test::cant_open_log("sc-nresl-struct.tmp")))
            << log;
        EXPECT_FALSE(wf.exists("sc-nresl-struct-00001.tmp"));
        EXPECT_FALSE(wf.exists("sc-npresl-struct.tmp"));
    }
    {
        // A solver that writes its results: its log is kept per step.
        WorkFolder wf;
        Programs p;
        p.script("magfield3d", count_calls("magfield3d") +
                                   "cp nresl-$n.bin sc-nresl-struct.tmp\n"
                                   "echo step $n > magfield3d.log\n");
        write_solid(wf, 2);
        wf.write("t-dimension-data.txt", "2\n");
        wf.write("nresl-1.bin", uniform_nresl(m, 1.0));
        wf.write("nresl-2.bin", uniform_nresl(m, 2.0));
        ASSERT_EQ(p.run(wf), 0) << wf.read("timeloop.log");
        EXPECT_EQ(wf.read("magfield3d-00002.log"), "step 2\n");
        EXPECT_EQ(wf.read("sc-nresl-struct-00001.tmp"), uniform_nresl(m, 1.0));
        EXPECT_EQ(wf.read("sc-npresl-struct.tmp"), uniform_nresl(m, 2.0));
        EXPECT_EQ(wf.read("timeloop.log").find("potsolv"), std::string::npos);
    }
}

TEST(TimeloopDoubles, NonlinearStepsRunPermiterAndKeepBothLogs)
{
    WorkFolder wf;
    Programs p;
    p.script("permiter", "\"$REAL/potsolv\" || exit 1\necho permiter > permiter.log\n");
    write_heating(wf, 2);
    Steps s;
    s.nonlinear = 1;
    s.nsteps = 2;
    write_steps(wf, s);
    wf.write("bh-cntl-data.txt", "0 20 1e-4 0 0 0\n");
    ASSERT_EQ(p.run(wf), 0) << wf.read("timeloop.log");
    const std::string log = wf.read("timeloop.log");
    EXPECT_NE(log.find("    === Now, checking bh-cntl-data.txt ===\n"), std::string::npos);
    EXPECT_NE(log.find("      === execute permiter.exe ===\n"), std::string::npos);
    EXPECT_EQ(log.find("execute potsolv.exe"), std::string::npos);
    for (int k = 1; k <= 2; ++k) {
        EXPECT_TRUE(wf.exists(step_name("potsolv-%05d.log", k)));
        EXPECT_EQ(wf.read(step_name("permiter-%05d.log", k)), "permiter\n");
    }
}

TEST(TimeloopDoubles, PerStepCopiesAreNeverLostNorSilentlyMissing)
{
    {
        // A step without element text leaves nothing under that step's
        // name: an earlier run's copy is gone before the run starts.
        WorkFolder wf;
        Programs p;
        p.script("potsolv", "\"$REAL/potsolv\" || exit 1\nrm -f sc-felm-resl.txt\n");
        write_heating(wf, 1);
        wf.write("sc-felm-resl-00001.txt", "earlier\n");
        ASSERT_EQ(p.run(wf), 0) << wf.read("timeloop.log");
        EXPECT_FALSE(wf.exists("sc-felm-resl-00001.txt"));
        EXPECT_TRUE(wf.exists("sc-node-resl-00001.txt"));
    }
    {
        // A copy that cannot take its name ends the run, naming both files.
        WorkFolder wf;
        Programs p;
        write_heating(wf, 2);
        std::filesystem::create_directory(wf.file("potsolv-00001.log"));
        wf.write("potsolv-00001.log/keep", "x");
        EXPECT_EQ(p.run(wf), 1);
        const std::string log = wf.read("timeloop.log");
        EXPECT_TRUE(log.ends_with("      === rename log files ===\n"
                                   "  Error. Can't rename potsolv.log to potsolv-00001.log.\n"))
            << log;
        EXPECT_TRUE(wf.exists("potsolv.log"));
        EXPECT_FALSE(wf.exists("sc-nresl-struct-00002.tmp"));
    }
}

TEST(TimeloopDoubles, RunWithoutFreshPropertiesIsNoted)
{
    using namespace std::chrono_literals;
    const std::string note = "  Note. sc-prop-struct.tmp is not newer than sc-nresl-struct-00002.tmp:\n"
                             "        it may hold the scaled properties of an earlier step.\n";
    WorkFolder wf;
    Programs p;
    write_heating(wf, 2);
    ASSERT_EQ(p.run(wf), 0);
    EXPECT_EQ(wf.read("timeloop.log").find("Note. sc-prop-struct.tmp"), std::string::npos);

    // Started again without conversion: the last step's scaled copy is all
    // there is.
    Steps s;
    s.nsteps = 2;
    s.convert = 0;
    write_steps(wf, s);
    const auto result = std::filesystem::last_write_time(wf.file("sc-nresl-struct-00002.tmp"));
    std::filesystem::last_write_time(wf.file("sc-prop-struct.tmp"), result - 1s);
    ASSERT_EQ(p.run(wf), 0);
    const std::string log = wf.read("timeloop.log");
    EXPECT_NE(log.find("    === set sc-prop-struct.org ===\n" + note), std::string::npos) << log;

    // A fresh property file written after the results: no note.
    const auto newest = std::filesystem::last_write_time(wf.file("sc-nresl-struct-00002.tmp"));
    wf.write("sc-prop-struct.tmp", wf.read("sc-prop-struct.org"));
    std::filesystem::last_write_time(wf.file("sc-prop-struct.tmp"), newest + 1s);
    ASSERT_EQ(p.run(wf), 0);
    EXPECT_EQ(wf.read("timeloop.log").find("Note. sc-prop-struct.tmp"), std::string::npos);
}
