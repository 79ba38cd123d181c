// A rerun that fails, or is killed, leaves no result of the earlier run
// that could pass for its own.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "honest_fixture.hpp"

using namespace honest_test;

namespace {

const std::string solver = "1 1\n500 1e-12 1.0\n0 0\n";

// A completed run of kind in wf, whose results are then present.
void complete_run(WorkFolder& wf, const Kind& k, const Model& m)
{
    write_case(wf, k, m, solver);
    ASSERT_EQ(wf.run(k.program), 0);
    for (const std::string& f : result_files(k.prefix))
        ASSERT_TRUE(wf.exists(f)) << f;
}

} // namespace

TEST(StaleResults, AFailedRerunLeavesNoEarlierResult)
{
    const Kind* kinds[] = {&harmonic, &transient, &scalar};
    for (const Kind* k : kinds) {
        SCOPED_TRACE(k->program);
        WorkFolder wf;
        complete_run(wf, *k, fixed_strip(4, 0.1, 1.0, 0.0));
        // An element text cut short fails the rerun in its first step.
        wf.write("t-felm-data.txt", "1 204 1\n");
        EXPECT_EQ(wf.run(k->program), 1);
        for (const std::string& f : result_files(k->prefix))
            EXPECT_FALSE(wf.exists(f)) << f;
    }
}

TEST(StaleResults, AKilledRunLeavesNoEarlierResult)
{
    WorkFolder wf;
    complete_run(wf, scalar, heated_slab(4, 100.0));
    // The node text becomes a pipe: the rerun blocks in its node reader
    // until it is killed there.
    const std::string nodes = wf.file("t-node-data.txt").string();
    ASSERT_EQ(::unlink(nodes.c_str()), 0);
    ASSERT_EQ(::mkfifo(nodes.c_str(), 0600), 0);
    const std::string exe = (selka_test::bin_dir() / "potsolv").string();
    const std::string dir = wf.path().string();
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(dir.c_str()) != 0)
            ::_exit(126);
        ::execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ASSERT_GT(pid, 0);
    // A writer opens a pipe without waiting only once its reader has.
    int fd = -1;
    for (int i = 0; i < 500 && fd < 0; ++i) {
        fd = ::open(nodes.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd < 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_GE(fd, 0) << "the run never reached the node reader";
    ::close(fd);
    EXPECT_TRUE(WIFSIGNALED(status));
    for (const std::string& f : result_files("sc"))
        EXPECT_FALSE(wf.exists(f)) << f;
}
