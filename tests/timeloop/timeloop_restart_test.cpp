// A restart of the heat-up after a finished run, the two ways its READMEs
// give: "at-step-data.txt" edited by hand, or line 11 of "t-cntl-data.txt"
// edited and inpsplit run again. Both give the steps of one run through.
#include <gtest/gtest.h>

#include <string>

#include "heatup_texts.hpp"
#include "timeloop_fixture.hpp"

using namespace tl_test;

namespace {

constexpr int all_steps = 4;
constexpr int restart_step = 2;

void run_through(WorkFolder& wf)
{
    selka_test::heatup_texts(wf, all_steps);
    ASSERT_EQ(wf.run("inpsplit"), 0) << wf.stderr_text();
    ASSERT_EQ(wf.run("timeloop"), 0) << wf.stderr_text();
}

void restart_by_step_data(WorkFolder& wf)
{
    // R 2, 2 steps, t0 the time of step 2 (5 s a step).
    wf.write("at-step-data.txt", "0 2 2 6 0 \n1.000000e+01 \n");
}

void restart_by_master(WorkFolder& wf)
{
    std::string cntl = wf.read("t-cntl-data.txt");
    const std::string line = "\n4 5.0 0 0.0\n";
    ASSERT_NE(cntl.find(line), std::string::npos);
    cntl.replace(cntl.find(line), line.size(), "\n2 5.0 2 10.0\n");
    wf.write("t-cntl-data.txt", cntl);
    ASSERT_EQ(wf.run("inpsplit"), 0) << wf.stderr_text();
}

} // namespace

TEST(TimeloopRestart, EitherWayGivesTheStepsOfOneRunThrough)
{
    WorkFolder once;
    run_through(once);
    const struct {
        const char* way;
        void (*set)(WorkFolder&);
    } rows[] = {{"at-step-data.txt edited", restart_by_step_data},
                {"t-cntl-data.txt line 11 and inpsplit", restart_by_master}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.way);
        WorkFolder wf;
        run_through(wf);
        // The restart must compute its steps again, not find them.
        for (int k = restart_step + 1; k <= all_steps; ++k)
            for (const char* pattern : step_files)
                wf.write(step_name(pattern, k), "not this run's");
        r.set(wf);
        ASSERT_EQ(wf.run("timeloop"), 0) << wf.stderr_text();
        expect_same_steps(wf, once, all_steps);
    }
}
