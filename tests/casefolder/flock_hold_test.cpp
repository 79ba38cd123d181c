// Runs serialised by hand with flock(1) on the case folder: the run it
// starts holds the folder through the descriptor flock passes it and is
// admitted, with the programs it starts in turn; "flock -o" closes that
// descriptor first, and the run is refused with flock named as the holder;
// a lock on a file in the folder is no hold on the folder. One hold admits
// one run at a time: a second program started beside the first under the
// same flock, or beside a program a run started under the same run, is
// refused and names the first.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include <unistd.h>

#include "../honest/chain_fixture.hpp"
#include "case_folder_fixture.hpp"
#include "program_copy.hpp"
#include "work_folder.hpp"

using namespace casefolder_test;
using selka_test::WorkFolder;

namespace {

const char* const flock_program = "/usr/bin/flock";

std::string program(const char* name) { return (selka_test::bin_dir() / name).string(); }

void heating(WorkFolder& wf) { chain_test::write_heating(wf, 2); }

} // namespace

TEST(FlockHold, ARunUnderFlockOnTheFolderIsAdmitted)
{
    if (::access(flock_program, X_OK) != 0)
        GTEST_SKIP() << "no " << flock_program;
    struct Row {
        const char* what;
        std::vector<std::string> argv;
    };
    const Row rows[] = {
        {"flock .", {flock_program, ".", program("timeloop")}},
        {"flock <the folder's path>", {flock_program, "", program("timeloop")}},
        {"a shared lock", {flock_program, "-s", ".", program("timeloop")}},
        // A lock on a file of the folder: unrelated to the folder's hold.
        {"flock run.lock", {flock_program, "run.lock", program("timeloop")}},
    };
    for (Row r : rows) {
        SCOPED_TRACE(r.what);
        WorkFolder wf;
        heating(wf);
        for (std::string& a : r.argv)
            if (a.empty())
                a = wf.path().string();
        const Finished f = run_in(wf.path(), r.argv);
        EXPECT_EQ(f.status, 0) << f.err;
        EXPECT_EQ(f.err, "");
        // timeloop's potsolv ran under the same hold.
        EXPECT_TRUE(wf.exists("sc-nresl-struct-00002.tmp"));
        EXPECT_TRUE(TestHold(wf.path()).held());
    }
}

// Two runs started at once under flock run one after the other, both whole.
TEST(FlockHold, TwoRunsUnderFlockRunInTurn)
{
    if (::access(flock_program, X_OK) != 0)
        GTEST_SKIP() << "no " << flock_program;
    WorkFolder wf;
    heating(wf);
    const WorkFolder capture;
    const std::vector<std::string> argv = {flock_program, ".", program("timeloop")};
    const Started a = start_in(wf.path(), argv, {}, capture.path());
    const Started b = start_in(wf.path(), argv, {}, capture.path());
    const Finished fa = finish(a), fb = finish(b);
    EXPECT_EQ(fa.status, 0) << fa.err;
    EXPECT_EQ(fb.status, 0) << fb.err;
    EXPECT_TRUE(wf.exists("sc-nresl-struct-00002.tmp"));
}

// flock -o holds the lock in flock itself, closed in the command: the run
// is refused before it touches the folder. A file lock lets nobody past a
// hold on the folder.
TEST(FlockHold, ARunWithoutTheLockingDescriptorIsRefused)
{
    if (::access(flock_program, X_OK) != 0)
        GTEST_SKIP() << "no " << flock_program;
    {
        WorkFolder wf;
        heating(wf);
        const FolderState before = folder_state(wf.path());
        const WorkFolder capture;
        const Started s =
            start_in(wf.path(), {flock_program, "-o", ".", program("timeloop")}, {}, capture.path());
        const Finished f = finish(s);
        EXPECT_EQ(f.status, 1);
        EXPECT_EQ(f.err, in_use_line("timeloop", wf.path(), "flock", s.pid));
        EXPECT_TRUE(folder_state(wf.path()) == before);
    }
    {
        WorkFolder wf;
        heating(wf);
        const TestHold hold(wf.path());
        ASSERT_TRUE(hold.held());
        const Finished f = run_in(wf.path(), {flock_program, "run.lock", program("potsolv")});
        EXPECT_EQ(f.status, 1);
        EXPECT_EQ(f.err, in_use_line("potsolv", wf.path(), own_program_name(), ::getpid()));
    }
}

namespace {

// Shell lines that start `first` in the background with a pipe in place of
// its first input `input`, start `second` once the first waits on it (it
// has taken the run by then), then let the first read its input and wait
// for it: in $SYNC the first's process id and status, the second's status
// and standard error. The input is back in place afterwards. (Descriptor 9
// for the pipe: the low ones may hold the folder.)
std::string second_beside_first(const std::string& first, const std::string& input,
                                const std::string& second)
{
    return "mv " + input + " \"$SYNC/input\" && mkfifo " + input + " || exit 9\n" +
           first + " > \"$SYNC/first.out\" 2> \"$SYNC/first.err\" &\n"
           "first=$!\n"
           "echo $first > \"$SYNC/first.pid\"\n"
           "exec 9> " + input + "\n" +
           second + " > \"$SYNC/second.out\" 2> \"$SYNC/second.err\"\n"
           "echo $? > \"$SYNC/second.status\"\n"
           "cat \"$SYNC/input\" >&9\n"
           "exec 9>&-\n"
           "wait $first\n"
           "status=$?\n"
           "mv \"$SYNC/input\" " + input + "\n"
           "exit $status\n";
}

} // namespace

// Two programs that share one hold at once: flock's, shared by the programs
// of its command (a script, make -j), or a run's own, shared by the programs
// it starts (a program of its own that starts two). The second is refused as
// a second hold refuses it, before it touches the folder, naming the first,
// which runs on to a clean run's results.
TEST(FlockHold, OneHoldAdmitsOneProgramAtATime)
{
    if (::access(flock_program, X_OK) != 0)
        GTEST_SKIP() << "no " << flock_program;
    const std::string bin = "\"" + selka_test::bin_dir().string() + "\"/";
    struct Row {
        const char* what;
        bool nested;              // the pair is started by a program timeloop starts
        std::string first, input, second;
        const char* refused;      // the second's program name
        const char* holder;       // the first's
    };
    const Row rows[] = {
        {"two timeloops in the background of one flock", false, bin + "timeloop",
         "at-step-data.txt", bin + "timeloop", "timeloop", "timeloop"},
        {"a second step of a script beside timeloop", false, bin + "timeloop",
         "at-step-data.txt", bin + "inpsplit", "inpsplit", "timeloop"},
        {"two solvers started at once by a program a run started", true,
         "\"$REAL/potsolv\"", "sc-cntl-data.txt", "\"$REAL/potsolv\"", "potsolv", "potsolv"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        WorkFolder wf;
        heating(wf);
        const WorkFolder sync;
        const selka_test::ProgramCopy copy("timeloop");
        // The first call of the step's solver starts the pair.
        copy.script("potsolv", r.nested ? "if [ ! -e \"$SYNC/first.pid\" ]; then\n" +
                                              second_beside_first(r.first, r.input, r.second) +
                                              "fi\nexec \"$REAL/potsolv\"\n"
                                        : "exec \"$REAL/potsolv\"\n");
        const std::vector<std::string> argv =
            r.nested ? std::vector<std::string>{copy.program()}
                     : std::vector<std::string>{flock_program, ".", "sh", "-c",
                                                second_beside_first(r.first, r.input, r.second)};
        const WorkFolder capture;
        const Started run =
            start_in(wf.path(), argv, {"SYNC=" + sync.path().string(), copy.path()}, capture.path());
        const Finished f = finish_within(run, std::chrono::seconds(60));
        ASSERT_NE(f.status, -1) << "the pair hung: " << sync.read("first.err");
        EXPECT_EQ(f.status, 0) << f.err << sync.read("first.err");
        EXPECT_EQ(sync.read("second.status"), "1\n");
        const long first = std::stol("0" + sync.read("first.pid"));
        EXPECT_EQ(sync.read("second.err"), in_use_line(r.refused, wf.path(), r.holder, first));
        EXPECT_EQ(sync.read("second.out"), "");
        EXPECT_TRUE(wf.exists("sc-nresl-struct-00002.tmp"));
        EXPECT_TRUE(TestHold(wf.path()).held());
    }
}

// A script of steps under one flock runs each of them: one after the
// other, each is the only program that holds the folder.
TEST(FlockHold, TheStepsOfAScriptUnderOneFlockRunInTurn)
{
    if (::access(flock_program, X_OK) != 0)
        GTEST_SKIP() << "no " << flock_program;
    WorkFolder wf;
    heating(wf);
    const std::string bin = "\"" + selka_test::bin_dir().string() + "\"/";
    const Finished f = run_in(wf.path(), {flock_program, ".", "sh", "-c",
                                          bin + "timeloop && " + bin + "potsolv && " + bin +
                                              "timeloop"});
    EXPECT_EQ(f.status, 0) << f.err;
    EXPECT_EQ(f.err, "");
    EXPECT_TRUE(wf.exists("sc-nresl-struct-00002.tmp"));
}
