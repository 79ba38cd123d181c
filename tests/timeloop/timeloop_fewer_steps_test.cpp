// A run of fewer steps than the run before, a restart from an earlier step
// and a run after one that failed in a step: the step copies an earlier
// run made beyond this run's last step go, those up to a restart's step
// stay, and a file of another name stays.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "../honest/chain_fixture.hpp"
#include "timeloop_fixture.hpp"

using namespace tl_test;

namespace {

// The copies of steps first..last as they are now.
std::map<std::string, std::string> copies(const WorkFolder& wf, int first, int last)
{
    std::map<std::string, std::string> out;
    for (int k = first; k <= last; ++k)
        for (const char* pattern : step_files) {
            const std::string name = step_name(pattern, k);
            EXPECT_TRUE(wf.exists(name)) << name;
            out[name] = wf.exists(name) ? wf.read(name) : "";
        }
    return out;
}

void expect_no_copies(const WorkFolder& wf, int first, int last)
{
    for (int k = first; k <= last; ++k)
        for (const char* pattern : {"sc-nresl-struct-%05d.tmp", "sc-eresl-struct-%05d.tmp",
                                    "sc-node-resl-%05d.txt", "sc-felm-resl-%05d.txt",
                                    "t-anatime-struct-%05d.tmp", "potsolv-%05d.log"})
            EXPECT_FALSE(wf.exists(step_name(pattern, k))) << step_name(pattern, k);
}

// Names near the copies' pattern that are not copies: the user's.
const char* const users_files[] = {"sc-node-resl-00006-mine.txt", "my-sc-node-resl-00006.txt",
                                   "sc-node-resl-00006.txt.bak", "sc-node-resl-6x.txt"};

} // namespace

TEST(TimeloopFewerSteps, CopiesBeyondTheLastStepOfAnEarlierRunGo)
{
    struct Row {
        const char* what;
        int restart;   // of the second run
        int nsteps;
    };
    const Row rows[] = {
        {"a fresh run of fewer steps", 0, 3},
        {"a restart from step 2 of one step", 2, 1},
        {"a restart from the last step", 6, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        WorkFolder wf;
        chain_test::write_heating(wf, 6);
        ASSERT_EQ(wf.run("timeloop"), 0) << wf.read("timeloop.log");
        for (const char* name : users_files)
            wf.write(name, "kept\n");
        const auto kept = copies(wf, 1, r.restart);
        Steps s;
        s.restart = r.restart;
        s.nsteps = r.nsteps;
        s.t0 = r.restart;   // steps of 1 s
        write_steps(wf, s);
        ASSERT_EQ(wf.run("timeloop"), 0) << wf.read("timeloop.log");
        const int last = r.restart + r.nsteps;
        EXPECT_EQ(copies(wf, 1, r.restart), kept);
        copies(wf, r.restart + 1, last);
        expect_no_copies(wf, last + 1, 7);
        for (const char* name : users_files)
            EXPECT_EQ(wf.read(name), "kept\n") << name;
    }
}

// The manifest of a run that fails in a step names the steps it was to
// run: the next, shorter run removes what the failed one and the one before
// left beyond its own last step.
TEST(TimeloopFewerSteps, ARunAfterOneThatFailedInAStepRemovesItsCopiesToo)
{
    WorkFolder wf;
    chain_test::write_heating(wf, 3);
    ASSERT_EQ(wf.run("timeloop"), 0) << wf.read("timeloop.log");
    Programs p;
    p.script("potsolv", count_calls("potsolv") +
                            "[ $n -eq 5 ] && exit 1\nexec \"$REAL/potsolv\"\n");
    Steps s;
    s.nsteps = 6;
    write_steps(wf, s);
    ASSERT_EQ(p.run(wf), 1);
    copies(wf, 1, 4);
    s.nsteps = 2;
    write_steps(wf, s);
    ASSERT_EQ(wf.run("timeloop"), 0) << wf.read("timeloop.log");
    copies(wf, 1, 2);
    expect_no_copies(wf, 3, 6);
}

// A manifest edited by hand is the user's: it names no steps, and copies of
// unknown origin beyond the run's last step stay.
TEST(TimeloopFewerSteps, AManifestEditedByHandRemovesNothingBeyond)
{
    WorkFolder wf;
    chain_test::write_heating(wf, 4);
    ASSERT_EQ(wf.run("timeloop"), 0) << wf.read("timeloop.log");
    ASSERT_EQ(wf.read("timeloop-steps.txt"), "last-step 4\n");
    wf.write("timeloop-steps.txt", "last-step 4 \n");
    Steps s;
    s.nsteps = 2;
    write_steps(wf, s);
    ASSERT_EQ(wf.run("timeloop"), 0) << wf.read("timeloop.log");
    copies(wf, 1, 4);
    EXPECT_EQ(wf.read("timeloop-steps.txt"), "last-step 2\n");
}
