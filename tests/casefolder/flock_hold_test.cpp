// Runs serialised by hand with flock(1) on the case folder: the run it
// starts holds the folder through the descriptor flock passes it and is
// admitted, with the programs it starts in turn; "flock -o" closes that
// descriptor first, and the run is refused with flock named as the holder;
// a lock on a file in the folder is no hold on the folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <unistd.h>

#include "../honest/chain_fixture.hpp"
#include "case_folder_fixture.hpp"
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
