// A solver that ends with status 2 wrote its results but missed its own
// tolerance: the iteration goes on with them, says so once per run in the
// log and on standard error, and the driver ends with 2; any other non-zero
// status stops it.
#include <gtest/gtest.h>

#include <string>

#include <unistd.h>

#include "program_copy.hpp"
#include "satmag_steps.hpp"
#include "warning.hpp"
#include "satmag_fixture.hpp"

using selka_test::WorkFolder;
using namespace satmag_test;

namespace {

std::string missed_line(const std::string& program, int iter)
{
    return "  Warning. " + program + " ended with status 2 (a tolerance missed) in iteration " +
           std::to_string(iter) + "; its results are used.\n";
}

// `text` with `line` put after the n-th (1-based) occurrence of the line `after`.
std::string insert_after(const std::string& text, const std::string& after, int n,
                         const std::string& line)
{
    std::size_t at = 0;
    for (int k = 0; k < n; ++k) {
        at = text.find(after, k == 0 ? 0 : at + 1);
        if (at == std::string::npos)
            return "";
    }
    return text.substr(0, at + after.size()) + line + text.substr(at + after.size());
}

// Shell lines of a stand-in that count its calls in "<name>-calls" and
// leave the count in $n.
std::string count_calls(const std::string& name)
{
    return "n=$(cat " + name + "-calls 2>/dev/null || echo 0)\nn=$((n + 1))\necho $n > " + name +
           "-calls\n";
}

} // namespace

TEST(SatmagSolverStatus, AStandInThatEndsWithAStatusOnce)
{
    // The strip converges in two runs of potsolv; the stand-in runs the real
    // potsolv, then ends with `status` on its call `at`.
    struct Case {
        const char* what;
        int at, status;
        int exit;   // of satmag
    };
    const Case cases[] = {
        {"a missed tolerance in the first run", 1, 2, 2},
        {"a missed tolerance in the converging run", 2, 2, 2},
        {"an error in the first run", 1, 1, 1},
        {"a status that is not a missed tolerance", 1, 3, 1},
    };
    WorkFolder plain;
    write_strip(plain, Strip{});
    ASSERT_EQ(plain.run("satmag"), 0) << plain.read("satmag.log");
    const std::string plain_log = plain.read("satmag.log");
    const std::string execute = "      === execute potsolv.exe ===\n";

    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        selka_test::ProgramCopy programs("satmag");
        programs.script("potsolv",
                        "\"$REAL/potsolv\" || exit $?\n" + count_calls("potsolv") +
                        "[ $n -eq " + std::to_string(t.at) + " ] && exit " +
                            std::to_string(t.status) + "\n"
                        "exit 0\n");
        WorkFolder wf;
        write_strip(wf, Strip{});
        ASSERT_EQ(programs.run(wf), t.exit) << wf.read("satmag.log");
        const std::string log = wf.read("satmag.log");
        const std::string err = wf.stderr_text();
        if (t.exit == 2) {
            // The plain run's log with the one warning after the solver's
            // start: the same updates on the same results, the same end.
            EXPECT_EQ(log, insert_after(plain_log, execute, t.at, missed_line("potsolv.exe", t.at)));
            EXPECT_EQ(count_of(err, "Warning."), 1) << err;
            EXPECT_NE(err.find(missed_line("potsolv.exe", t.at)), std::string::npos) << err;
            EXPECT_EQ(wf.read("sc-eresl-struct.tmp"), plain.read("sc-eresl-struct.tmp"));
            EXPECT_EQ(wf.read("sc-proptv-struct.tmp"), plain.read("sc-proptv-struct.tmp"));
        } else {
            EXPECT_TRUE(log.ends_with(execute + "  Error. Can't execute potsolv.exe.\n" +
                                      "             potsolv.exe ended with status " +
                                      std::to_string(t.status) + ": see potsolv.log\n")) << log;
            EXPECT_EQ(log.find("Warning."), std::string::npos) << log;
            EXPECT_EQ(log.find("      === func. bh_set_mater ===\n"), std::string::npos);
        }
    }
}

TEST(SatmagSolverStatus, WhatTheLibraryEntryReturns)
{
    struct Case {
        int (*entry)();
        int status;   // of the run so far
        std::string log_end;
    };
    const std::string execute = "      === execute harmsolv.exe ===\n";
    const Case cases[] = {
        {[] { return 0; }, 0, execute},
        {[] { return 2; }, 2, execute + missed_line("harmsolv.exe", 4)},
        {[] { return 1; }, 1,
         execute + "  Error. Can't execute harmsolv.exe.\n"
                   "             harmsolv.exe ended with status 1\n"},
        {[] { return 3; }, 1,
         execute + "  Error. Can't execute harmsolv.exe.\n"
                   "             harmsolv.exe ended with status 3\n"},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.log_end);
        WorkFolder wf;
        const selka_test::Outcome out = selka_test::run_captured(wf.path(), [&](FILE* log) {
            cntl c;
            c.isw_analysis = 2;
            c.isw_dim = 0;
            satmag_run_solver(c, 0, satmag_solvers{t.entry, nullptr}, 4, log);
            std::fflush(nullptr);
            ::_exit(t_run_status());
        });
        EXPECT_EQ(out.status, t.status);
        EXPECT_EQ(out.log, t.log_end);
    }
}

TEST(SatmagSolverStatus, HarmsolvAtASmallIterationLimit)
{
    // One ICCG iteration never solves the harmonic strip: every run misses
    // its tolerance, and both builds go on with its results alike.
    Strip s;
    s.kind = 2;
    s.field = 0.9;
    s.itmax = 3;
    s.solver = "1 1\n1 1e-12 1.0\n0 0\n";
    WorkFolder a, b;
    write_strip(a, s);
    write_strip(b, s);
    ASSERT_EQ(b.run("satmag-n1"), 2) << b.read("satmag.log");
    ASSERT_EQ(a.run("satmag"), 2) << a.read("satmag.log");
    const std::string log = b.read("satmag.log");
    EXPECT_EQ(a.read("satmag.log"), log);
    EXPECT_EQ(a.read("as-eresl-struct.tmp"), b.read("as-eresl-struct.tmp"));
    EXPECT_NE(b.read("harmsolv.log").find("      Warning. ICCG solver not converged: "),
              std::string::npos);

    const int runs = count_of(log, "      === execute harmsolv.exe ===\n");
    ASSERT_GE(runs, 1) << log;
    EXPECT_EQ(count_of(log, "ended with status 2"), runs) << log;
    for (int k = 1; k <= runs; ++k) {
        const std::string line = missed_line("harmsolv.exe", k);
        EXPECT_NE(log.find("      === execute harmsolv.exe ===\n" + line +
                           "      === func. bh_set_mater ===\n"),
                  std::string::npos)
            << log;
        EXPECT_NE(b.stderr_text().find(line), std::string::npos) << b.stderr_text();
    }
    EXPECT_TRUE(log.ends_with("    === The end. ===\n")) << log;
    EXPECT_EQ(measures(log).size(), static_cast<std::size_t>(runs));
}

// harmsolv.exe killed (SIGKILL, as the out-of-memory killer ends it) in an
// iteration, after it wrote its results or before it started: satmag ends
// with status 1 and leaves no field of the iteration before or of the one
// cut short, its inputs as they were.
TEST(SatmagSolverStatus, AKilledSolverLeavesNoFieldOfTheRun)
{
    struct Case {
        const char* what;
        int at;             // the call of harmsolv.exe that is killed
        bool after_solve;   // its results written first
    };
    const Case cases[] = {
        {"killed in the first iteration after its solve", 1, true},
        {"killed in the second iteration after its solve", 2, true},
        {"killed in the second iteration before its solve", 2, false},
    };
    // A saturated strip: the iteration does not converge in three solves.
    Strip s;
    s.kind = 2;
    s.field = 0.9;
    s.itmax = 3;
    const std::string solve = "\"$REAL/harmsolv\" || exit $?\n";
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        selka_test::ProgramCopy programs("satmag");
        programs.script("harmsolv",
                        count_calls("harmsolv") + "if [ $n -eq " + std::to_string(t.at) + " ]; then\n" +
                            (t.after_solve ? solve : "") + "kill -9 $$\nfi\n" + solve);
        WorkFolder wf;
        write_strip(wf, s);
        const auto inputs = wf.contents();
        EXPECT_EQ(programs.run(wf), 1) << wf.read("satmag.log");
        const std::string log = wf.read("satmag.log");
        EXPECT_EQ(count_of(log, "      === execute harmsolv.exe ===\n"), t.at) << log;
        EXPECT_TRUE(log.ends_with("  Error. Can't execute harmsolv.exe.\n"
                                  "             harmsolv.exe was ended by signal 9 (SIGKILL, "
                                  "Killed)\n")) << log;
        for (const char* f : {"as-node-resl.txt", "as-nresl-struct.tmp", "as-felm-resl.txt",
                              "as-eresl-struct.tmp", "as-proptv-struct.tmp"})
            EXPECT_FALSE(wf.exists(f)) << f;
        for (const auto& [name, bytes] : inputs)
            EXPECT_EQ(wf.exists(name) ? wf.read(name) : "(gone)", bytes) << name;
    }
}
