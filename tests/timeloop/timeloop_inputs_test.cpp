// "at-step-data.txt": each field just outside its domain stops timeloop
// before its first step, in the one form its README row gives; a legal
// value that is likely a slip is noted.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "readme_domains.hpp"
#include "timeloop_fixture.hpp"

using namespace tl_test;

// Each row of the README's table of "at-step-data.txt", a value just
// outside its domain: the one form on standard error, no step run.
TEST(TimeloopInputs, EachReadmeDomainRowStopsTheRun)
{
    const struct {
        const char* field;
        int line;
        int ip;
    } places[] = {{"nonlinear", 1, 1}, {"R", 1, 2}, {"nsteps", 1, 3},
                  {"maxtdat", 1, 4},   {"convert", 1, 5}, {"t0", 2, 1}};
    const auto rows =
        selka_test::readme_domains("drivers/timeloop/README.md",
                                   "\"at-step-data.txt\" (inpsplit writes it");
    ASSERT_EQ(rows.size(), std::size(places));
    for (const selka_test::ReadmeDomain& row : rows) {
        SCOPED_TRACE(row.field + ": " + row.domain);
        const auto* at = std::find_if(std::begin(places), std::end(places),
                                      [&](const auto& p) { return row.field == p.field; });
        ASSERT_NE(at, std::end(places));
        EXPECT_EQ(row.line, std::to_string(at->line));
        for (const selka_test::OutsideValue& v :
             selka_test::outside_values(selka_test::domain_range(row.domain))) {
            SCOPED_TRACE(v.text);
            std::vector<std::string> lines = {"0 0 2 0 1", "0.0"};
            std::string& changed = lines.at(static_cast<std::size_t>(at->line - 1));
            changed = selka_test::with_field(changed, at->ip, v.text);
            WorkFolder wf;
            write_model(wf, selka_test::grid_model(204, 2, 1, 0.0, 0.2, 0.1), Heat{}, 1.0);
            wf.write("at-step-data.txt", lines[0] + "\n" + lines[1] + "\n");
            EXPECT_EQ(wf.run("timeloop"), 1);
            EXPECT_EQ(wf.stderr_text(), selka_test::domain_stderr("timeloop", row, v,
                                                                  "at-step-data.txt", at->line,
                                                                  "timeloop.log"));
            EXPECT_FALSE(wf.exists("t-felms-struct.tmp"));
        }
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
    // The model has no source: each step's potsolv says so.
    const std::string zero = "potsolv: Warning. norm of right-side vector is zero: the model has "
                             "no source, and its field is 0 everywhere (log potsolv.log).\n";
    EXPECT_EQ(wf.stderr_text(), zero + zero);
    wf.write("at-step-data.txt", "0 2 2 0 0\n0\n");
    EXPECT_EQ(wf.run("timeloop"), 0) << wf.read("timeloop.log");
    const std::string note = "Note. t0 = 0 with R = 2 at at-step-data.txt, line 2: the steps of "
                             "this run take the times of a fresh start's (t0 is the time of "
                             "step R).\n";
    EXPECT_EQ(wf.stderr_text(), "timeloop: " + note + zero + zero);
    EXPECT_NE(wf.read("timeloop.log").find("  " + note), std::string::npos);
}
