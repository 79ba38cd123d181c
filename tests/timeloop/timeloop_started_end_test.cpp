// A program timeloop starts that fails: after "Can't execute" the log says
// how it ended (its status and log, the signal, or why it did not start),
// and that circmatr is not the suite's when it is not found.
#include <gtest/gtest.h>

#include "timeloop_fixture.hpp"

using namespace tl_test;

namespace {

void setup_circuit(WorkFolder& wf)
{
    Heat h;
    h.q = 1.0;
    write_model(wf, selka_test::grid_model(204, 2, 1, 0.0, 0.2, 0.1), h, 1.0);
    Steps s;
    s.nsteps = 1;
    s.maxtdat = 4;
    write_steps(wf, s);
    wf.write("t-volt-data2.tmp", i32(2) + i32(0) + i32(1) + i32(0) + i32(0));
    wf.write("at-tfunc-data.txt", "0 0 0 0\n");
    wf.write("at-vfunc-data.txt", "1 0 0 0\n1 0 1\n2 1 3\n0 0 0\n0 0 0 0\n");
}

} // namespace

TEST(TimeloopStartedEnd, TheLineAfterCantExecuteSaysHowTheProgramEnded)
{
    struct Row {
        const char* what;
        const char* circmatr;   // its double's body; nullptr: none
        bool circuit_text;      // the scalar t-cntl-data.txt and a t-volt-data.txt
        std::string tail;
    };
    const Row rows[] = {
        {"circdrv refuses the scalar analysis", nullptr, true,
         "  Error. Can't execute circdrv.exe.\n"
         "             circdrv.exe ended with status 1: see circdrv.log\n"},
        {"circmatr not found", nullptr, false,
         "  Error. Can't execute circmatr.exe.\n"
         "             circmatr.exe could not be started: no such program beside timeloop or in "
         "the folders of PATH; circmatr is a program outside the suite, which the user "
         "supplies\n"},
        {"circmatr ends 3", "exit 3\n", false,
         "  Error. Can't execute circmatr.exe.\n"
         "             circmatr.exe ended with status 3\n"},
        {"circmatr killed", "kill -9 $$\n", false,
         "  Error. Can't execute circmatr.exe.\n"
         "             circmatr.exe was ended by signal 9 (SIGKILL, Killed)\n"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        WorkFolder wf;
        Programs p;
        if (r.circmatr != nullptr)
            p.script("circmatr", r.circmatr);
        setup_circuit(wf);
        if (r.circuit_text) {
            wf.write("t-cntl-data.txt", "0 0\n1 1 1 1 10 1\n0 0 0 0\n0 0 0 0 0 0 0\n"
                                        "0 0 0 0 0 0 0\n0 0\n0 0\n0 0 0 0 0 0\n0 0\n0 0 0\n"
                                        "0 0 0 0\n50.0\n");
            wf.write("t-volt-data.txt", "10\n0 0 0\n0 0 0 0 0 0 0 0\n");
        }
        EXPECT_EQ(p.run(wf), 1);
        const std::string log = wf.read("timeloop.log");
        EXPECT_TRUE(log.ends_with(r.tail)) << log;
        // Standard error's line holds the same words.
        const std::string second = r.tail.substr(r.tail.find('\n') + 14);
        EXPECT_NE(wf.stderr_text().find(second.substr(0, second.size() - 1)), std::string::npos)
            << wf.stderr_text();
    }
}
