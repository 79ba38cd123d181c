// A stop signal that lands inside a stdio call cannot hang the run: the
// stdio layer of the tests (stdio_stop_shim.c) raises the signal inside a
// reader's fread, a result's fwrite, a formatted write of a result text and
// of the log, each time with that stream's lock held by a thread that
// never lets go, so a handler that flushes or locks a stream waits for
// good; the harness fails a run that has not ended after 20 s. The run
// ends by the signal, its line in the log and on standard error, no result
// under its final name. The three parts a copy of the stop's handler plays
// are rows too: the program's own (the driver's reads), a library build
// with its log open (the solver's writes) and one without (before its
// log's open), whose host gives the line.
//
// Then the case of a user: the induction sample stopped at random moments
// ends within a few seconds of the signal every time (a few runs here; the
// sweep of scripts/stop_sweep.sh takes hundreds).
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "case_folder_fixture.hpp"
#include "stop_fixture.hpp"
#include "work_folder.hpp"

using namespace casefolder_test;
using selka_test::WorkFolder;

namespace {

// How long a stopped run may take before it counts as hung.
constexpr std::chrono::milliseconds hang_limit{20000};

struct StdioRow {
    const char* name;
    const char* call;   // the stdio function the signal lands in
    const char* file;   // on this file's stream
    int at;             // its n-th call on it
    int sig;
    const char* log;    // the log the line on standard error names
    // The start of the log's line before the stop's, a line written with no
    // flush after it (nullptr: not looked at).
    const char* before = nullptr;
};

// The line before the last of text ("" when there is none).
std::string line_before_last(const std::string& text)
{
    std::vector<std::string> lines = selka_test::lines_of(text);
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines.size() < 2 ? std::string() : lines[lines.size() - 2];
}

} // namespace

TEST(StopInStdio, ASignalInsideAStdioCallEndsTheRun)
{
    const StdioRow rows[] = {
        // The driver reads the node coordinates.
        {"reader", "fread", "t-nodes-struct.tmp", 3, SIGINT, "satmag.log"},
        // The solver library writes the node results of the iteration.
        {"writer", "fwrite", "as-nresl-struct.tmp", 2, SIGTERM, "harmsolv.log"},
        // It prints their text.
        {"formatted write", "fprintf", "as-node-resl.txt", 5, SIGINT, "harmsolv.log",
         "      ndim = "},
        // The driver prints into its log: the line goes in all the same.
        {"formatted write of the log", "fprintf", "satmag.log", 2, SIGTERM, "satmag.log"},
        // The solver library about to open its log, which it has not: its
        // host gives the line, in the host's log.
        {"a library build without its log yet", "fopen", "harmsolv.log", 1, SIGTERM,
         "satmag.log"},
    };
    for (const StdioRow& r : rows) {
        SCOPED_TRACE(r.name);
        WorkFolder wf;
        long_iteration(wf);
        const WorkFolder capture;
        const Started run = start_in(
            wf.path(), {"satmag-n1"},
            {std::string("LD_PRELOAD=") + SELKA_STOP_SHIM, "SELKA_STOP_PROGRAM=satmag-n1",
             std::string("SELKA_STOP_CALL=") + r.call, std::string("SELKA_STOP_FILE=") + r.file,
             "SELKA_STOP_AT=" + std::to_string(r.at), "SELKA_STOP_SIGNAL=" + std::to_string(r.sig),
             // The sanitizer's runtime then comes after the layer.
             "ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0"},
            capture.path());
        const Finished f = finish_within(run, hang_limit);
        if (f.status == -1) {
            ADD_FAILURE() << "the run hung in its stop";
            continue;
        }
        EXPECT_EQ(f.status, 128 + r.sig) << f.err;
        EXPECT_EQ(f.err, "satmag-n1: " + stop_line(r.sig) + " (log " + r.log + ")\n");
        EXPECT_EQ(last_line(wf.read(r.log)), "      " + stop_line(r.sig));
        EXPECT_EQ(last_line(wf.read("satmag.log")), "      " + stop_line(r.sig));
        if (r.before != nullptr) {
            EXPECT_TRUE(line_before_last(wf.read(r.log)).starts_with(r.before))
                << "a line the log was given is lost:\n" << wf.read(r.log);
        }
        for (const std::string& name : satmag_results)
            EXPECT_FALSE(wf.exists(name)) << name << " is left under its final name";
        EXPECT_TRUE(TestHold(wf.path()).held());
    }
}

namespace {

// The induction sample of examples/induction, split.
void induction(WorkFolder& wf)
{
    const fs::path dir = fs::path(SELKA_SOURCE_DIR) / "examples/induction";
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".txt")
            fs::copy_file(e.path(), wf.file(e.path().filename().string()));
    ASSERT_EQ(wf.run("inpsplit"), 0) << wf.stderr_text();
}

} // namespace

// Ctrl-C or kill at a random moment of a satmag-n1 run under way: it ends
// within a few seconds of the signal, by the signal, without the unfinished
// iteration's field. The moments are drawn from a seed the failure names.
TEST(StopInStdio, AStopAtARandomMomentEndsTheRunAtOnce)
{
    WorkFolder prepared;
    induction(prepared);
    const unsigned seed = std::random_device{}();
    std::mt19937 draw(seed);
    std::uniform_int_distribution<int> moment_ms(0, 900);
    for (int k = 0; k < 6; ++k) {
        const int sig = k % 2 == 0 ? SIGINT : SIGTERM;
        const bool group = k % 3 != 2;   // Ctrl-C reaches the group, kill the run alone
        const int wait_ms = moment_ms(draw);
        SCOPED_TRACE("seed " + std::to_string(seed) + ", run " + std::to_string(k) + " after " +
                     std::to_string(wait_ms) + " ms");
        WorkFolder wf;
        for (const auto& e : fs::directory_iterator(prepared.path()))
            fs::copy_file(e.path(), wf.file(e.path().filename().string()));
        const WorkFolder capture;
        const Started run = start_in(wf.path(), {"satmag-n1"}, {}, capture.path());
        // From the moment its log is there: before its handler is in place
        // a signal ends any program without a word.
        for (int n = 0; n < 1000 && !wf.exists("satmag.log"); ++n)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::this_thread::sleep_for(std::chrono::milliseconds(wait_ms));
        siginfo_t info{};
        if (::waitid(P_PID, static_cast<id_t>(run.pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
            info.si_pid == run.pid) {
            // It ended before the moment came: a whole run.
            const Finished f = finish(run);
            EXPECT_TRUE(f.status == 0 || f.status == 2) << f.err;
            continue;
        }
        ASSERT_EQ(::kill(group ? -run.pid : run.pid, sig), 0);
        const auto signalled = std::chrono::steady_clock::now();
        const Finished f = finish_within(run, hang_limit);
        const auto took = std::chrono::steady_clock::now() - signalled;
        ASSERT_NE(f.status, -1) << "the run hung in its stop";
        EXPECT_LT(took, std::chrono::seconds(3)) << "the run outlived its signal";
        // A signal in the last moments of a run that had written its
        // results may find it past its end.
        if (f.status == 0 || f.status == 2)
            continue;
        EXPECT_EQ(f.status, 128 + sig) << f.err;
        EXPECT_NE(f.err.find("satmag-n1: " + stop_line(sig)), std::string::npos) << f.err;
        EXPECT_EQ(last_line(wf.read("satmag.log")), "      " + stop_line(sig));
        for (const std::string& name : satmag_results)
            EXPECT_FALSE(wf.exists(name)) << name << " is left under its final name";
    }
}
