// timeloop after the real circdrv on a fresh start: the initial capacitor
// charges circdrv writes to "t-voltp-solution.tmp" reach the first step;
// only a restart replaces them with the saved state of its step.
#include <gtest/gtest.h>

#include "../solvers/coil_fixture.hpp"
#include "timeloop_fixture.hpp"

using namespace tl_test;

namespace {

// One branch, a capacitor with the initial charge chg0, in a loop of its
// own (nodes 0 0), driving no region.
std::string capacitor_circuit(const std::string& chg0)
{
    return "  10\n  0 0 0\n  1 0.0 0.0 1.0 0.0 1e-3 " + chg0 + " 1.0\n  0 0\n" +
           "0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n";
}

void setup(WorkFolder& wf, const Programs& p, int restart)
{
    Heat h;
    h.q = 1.0;
    write_model(wf, selka_test::grid_model(204, 2, 1, 0.0, 0.2, 0.1), h, 1.0);
    Steps s;
    s.restart = restart;
    s.t0 = restart;
    write_steps(wf, s);
    wf.write("t-cntl-data.txt", coil_test::master_cntl(1, 0.0));
    wf.write("t-volt-data.txt", capacitor_circuit("2.5e-3"));
    p.script("circmatr", "exit 0\n");
    p.script("circvecr", "exit 0\n");
    // The step's solver sees the state it starts from and hands on a new one.
    p.script("potsolv", count_calls("potsolv") +
                            "cp t-voltp-solution.tmp seen-$n.bin || exit 1\n"
                            "\"$REAL/potsolv\" || exit 1\ncp next.bin t-voltr-solution.tmp\n");
}

} // namespace

TEST(TimeloopChain, FreshStartKeepsCircdrvsInitialCharges)
{
    WorkFolder wf;
    Programs p;
    setup(wf, p, 0);
    const std::string next = i32(1) + f64(0.5) + i32(1) + f64(7.0);
    wf.write("next.bin", next);
    ASSERT_EQ(p.run(wf), 0) << wf.read("timeloop.log") << wf.read("circdrv.log");
    // nvolt 1 with its zero value, nvoltv 1 with the initial charge.
    EXPECT_EQ(wf.read("seen-1.bin"), i32(1) + f64(0.0) + i32(1) + f64(2.5e-3));
    EXPECT_EQ(wf.read("t-voltp-solution.tmp"), next);
    EXPECT_EQ(wf.read("t-voltr-solution-00001.tmp"), next);

    // A restart after step 1 starts from step 1's state, not circdrv's.
    const std::string saved = i32(1) + f64(0.25) + i32(1) + f64(4.0);
    wf.write("t-voltr-solution-00001.tmp", saved);
    setup(wf, p, 1);
    ASSERT_EQ(p.run(wf), 0) << wf.read("timeloop.log");
    EXPECT_EQ(wf.read("seen-2.bin"), saved);
}
