// A stop that comes while a file is being copied off its other hard links
// (an append to a log shared with a clone) leaves no "<name>.link-XXXXXX"
// beside it: the fatal end removes the copy, and the name keeps its file.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include "fatal.hpp"
#include "hard_link.hpp"
#include "work_folder.hpp"

using selka_test::WorkFolder;
namespace fs = std::filesystem;

namespace {

bool has_link_copy(const fs::path& dir)
{
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".link-") != std::string::npos)
            return true;
    return false;
}

} // namespace

TEST(LinkCopyStop, AStopDuringTheCopyLeavesNoTemporary)
{
    // Large enough that the copy lasts while the stop is sent; a copy that
    // ended before it was seen is tried again larger.
    for (std::size_t size = std::size_t{64} << 20; size <= (std::size_t{1} << 30); size *= 2) {
        WorkFolder wf;
        {
            FILE* fp = std::fopen(wf.file("shared.log").c_str(), "wb");
            ASSERT_NE(fp, nullptr);
            ASSERT_EQ(::ftruncate(fileno(fp), static_cast<off_t>(size)), 0);
            std::fclose(fp);
        }
        fs::create_hard_link(wf.file("shared.log"), wf.file("clone.log"));
        const pid_t pid = ::fork();
        if (pid == 0) {
            // A program of the suite: its stop's end is in place.
            if (::chdir(wf.path().c_str()) != 0 || t_fatal_log_name() == nullptr)
                ::_exit(126);
            ::_exit(break_hard_link("shared.log", true) ? 0 : 1);
        }
        bool seen = false;
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!seen && std::chrono::steady_clock::now() < give_up) {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid)
                break;
            seen = has_link_copy(wf.path());
        }
        if (!seen) {
            ::waitpid(pid, nullptr, 0);
            continue;
        }
        ::kill(pid, SIGTERM);
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
            continue;   // the copy was done before the signal came
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
        EXPECT_FALSE(has_link_copy(wf.path())) << "the copy is left beside the file";
        EXPECT_EQ(fs::file_size(wf.file("shared.log")), size);
        return;
    }
    GTEST_SKIP() << "every copy ended before the stop could come";
}
