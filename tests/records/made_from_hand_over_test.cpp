// What a driver hands the programs it starts: the files taken as they are
// go through a sealed descriptor only a starter makes, never through the
// environment; a started program dies with its starter; the record is
// never a pipe's reader, and a stop during its rewrite leaves no
// temporary file.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "log_lines.hpp"
#include "made_from.hpp"
#include "record_steps.hpp"
#include "run_program.hpp"
#include "work_folder.hpp"
#include "written_files.hpp"

namespace fs = std::filesystem;
using selka_test::Outcome;
using selka_test::WorkFolder;
using record_test::run_step;

namespace {

// t-cntl-data.txt -> inpsplit -> as-cntl-data.txt, then t-cntl-data.txt
// edited: as-cntl-data.txt is stale.
class AsIsHandOver : public ::testing::Test {
protected:
    void SetUp() override
    {
        w.write("t-cntl-data.txt", "50 Hz\n");
        const Outcome o =
            run_step(w, {"inpsplit", {"t-cntl-data.txt"}, {{"as-cntl-data.txt", "ctl\n"}}});
        ASSERT_EQ(o.status, 0) << o.log;
        w.write("t-cntl-data.txt", "500 Hz\n");
    }
    WorkFolder w;
};

TEST_F(AsIsHandOver, TheVariableInTheEnvironmentIsIgnoredWithANote)
{
    const Outcome o = selka_test::run_captured(w.path(), [](FILE* log) {
        ::setenv(t_as_is_variable, "t-cntl-data.txt", 1);
        t_records_reset();
        const char* in[] = {"as-cntl-data.txt", nullptr};
        t_records_begin("harmsolv", log, in);
    });
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.log.find("  Note. SELKA_TAKEN_AS_IS is set in the environment and ignored: only "
                         "a driver of the suite passes the files taken as they are.\n"),
              std::string::npos)
        << o.log;
    EXPECT_NE(o.log.find("  Error. as-cntl-data.txt was made by inpsplit from another "
                         "t-cntl-data.txt"),
              std::string::npos)
        << o.log;
}

// The driver's list reaches the program it starts at the hand-over's
// descriptor, sealed, and the driver's environment is left as it was.
TEST_F(AsIsHandOver, AStartedProgramGetsTheListThroughASealedDescriptor)
{
    const Outcome o = selka_test::run_captured(w.path(), [](FILE* log) {
        t_records_reset();
        t_records_begin("timeloop", log, nullptr);
        const char* loop[] = {"t-cntl-data.txt", "./sc-step.tmp", nullptr};
        t_records_take_as_is(loop);
        if (std::getenv(t_as_is_variable) != nullptr)
            std::fputs("the environment was rewritten\n", log);
        const std::string copy = "cp /proc/self/fd/" + std::to_string(hand_over_fd) + " handed.txt";
        if (run_program(copy).status != 0)
            std::fputs("the started program found no hand-over\n", log);
        // What the loop takes as it is stays unchecked in this run.
        const char* in[] = {"as-cntl-data.txt", nullptr};
        t_take_inputs(in);
        const int seals = ::fcntl(hand_over_fd, F_GET_SEALS);
        if ((seals & F_SEAL_WRITE) == 0 || (seals & F_SEAL_SEAL) == 0)
            std::fputs("not sealed\n", log);
    });
    EXPECT_EQ(o.status, 0) << o.log;
    EXPECT_EQ(o.log, "");
    EXPECT_EQ(w.read("handed.txt"), "t-cntl-data.txt\nsc-step.tmp");
}

// A descriptor at the number that is not the suite's sealed memfd is no
// hand-over: a user's file put there, or a memfd of the name left open to
// writes.
TEST_F(AsIsHandOver, ADescriptorNotSealedByTheSuiteIsNoHandOver)
{
    w.write("forged.txt", "t-cntl-data.txt");
    for (const bool memfd : {false, true}) {
        SCOPED_TRACE(memfd ? "an unsealed memfd of the name" : "a file");
        const Outcome o = selka_test::run_captured(w.path(), [memfd](FILE* log) {
            const int fd = memfd ? ::memfd_create("selka-taken-as-is", MFD_ALLOW_SEALING)
                                 : ::open("forged.txt", O_RDONLY);
            if (memfd && ::write(fd, "t-cntl-data.txt", 15) != 15)
                std::abort();
            ::dup2(fd, hand_over_fd);
            std::string text;
            if (handed_over(text))
                std::fputs("taken\n", log);
            t_records_reset();
            const char* in[] = {"as-cntl-data.txt", nullptr};
            t_records_begin("harmsolv", log, in);
        });
        EXPECT_EQ(o.status, 1) << o.log;
        EXPECT_EQ(o.log.find("taken\n"), std::string::npos) << o.log;
    }
}

// The pids of the processes whose parent is `parent`.
std::vector<pid_t> children_of(pid_t parent)
{
    std::vector<pid_t> found;
    DIR* proc = ::opendir("/proc");
    for (const dirent* e; proc != nullptr && (e = ::readdir(proc)) != nullptr;) {
        const pid_t pid = std::atoi(e->d_name);
        if (pid <= 0)
            continue;
        FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
        if (f == nullptr)
            continue;
        char state = 0;
        int ppid = 0;
        if (std::fscanf(f, "%*d (%*[^)]) %c %d", &state, &ppid) == 2 && ppid == parent)
            found.push_back(pid);
        std::fclose(f);
    }
    if (proc != nullptr)
        ::closedir(proc);
    return found;
}

bool is_gone(pid_t pid)
{
    FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
    if (f == nullptr)
        return true;
    char state = 0;
    const bool zombie = std::fscanf(f, "%*d (%*[^)]) %c", &state) == 1 && state == 'Z';
    std::fclose(f);
    return zombie;
}

// kill -9 of a driver alone (the started program has a group of its own)
// ends the program it started too.
TEST(StartedProgram, DiesWithItsStarter)
{
    const pid_t driver = ::fork();
    if (driver == 0) {
        run_program("sleep 60");
        ::_exit(0);
    }
    std::vector<pid_t> started;
    for (int k = 0; k < 500 && started.empty(); ++k) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        started = children_of(driver);
    }
    ASSERT_EQ(started.size(), 1u);
    ::kill(driver, SIGKILL);
    int status = 0;
    ::waitpid(driver, &status, 0);
    bool gone = false;
    for (int k = 0; k < 500 && !gone; ++k) {
        gone = is_gone(started[0]);
        if (!gone)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(gone) << "sleep " << started[0] << " outlived its starter";
    if (!gone)
        ::kill(started[0], SIGKILL);
}

// A pipe in the record's place is no record and never opened: the run goes
// on, every file the user's, and its record replaces the pipe.
TEST(RecordFile, APipeInItsPlaceHoldsNoProgram)
{
    WorkFolder w;
    w.write("in.txt", "x\n");
    ASSERT_EQ(::mkfifo(w.file("made-from.txt").c_str(), 0666), 0);
    // The alarm turns a record opened as the pipe's reader, which would
    // wait for a writer, into a failed run.
    const Outcome o = record_test::run_body(w.path(), [](FILE* log) {
        ::alarm(20);
        const char* in[] = {"in.txt", nullptr};
        t_records_begin("prep", log, in);
        FILE* fp = t_open_result("out.txt", "w", log);
        std::fputs("y\n", fp);
        t_close_file(fp, log);
    });
    EXPECT_EQ(o.status, 0) << o.log;
    EXPECT_NE(o.log.find("  Note. made-from.txt is no regular file: every file of the folder is "
                         "taken as it is.\n"),
              std::string::npos)
        << o.log;
    struct stat st {};
    ASSERT_EQ(::lstat(w.file("made-from.txt").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
}

// SIGTERM sent while a run rewrites a large record again and again: it
// ends by the signal and leaves no made-from.txt.new, wherever it lands.
TEST(RecordFile, AStopDuringTheRewriteLeavesNoTemporaryFile)
{
    WorkFolder w;
    for (int delay_ms : {5, 20, 40}) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (::chdir(w.path().c_str()) != 0)
                ::_exit(126);
            t_records_reset();
            t_records_begin("many", nullptr, nullptr);
            for (int round = 0;; ++round) {
                for (int k = 0; k < 200; ++k) {
                    const std::string name = "r" + std::to_string(k) + ".tmp";
                    FILE* fp = t_open_result(name.c_str(), "w", nullptr);
                    std::fprintf(fp, "%d %d\n", round, k);
                    t_close_file(fp, nullptr);
                }
                t_records_flush();
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
        ::kill(pid, SIGTERM);
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << delay_ms;
        EXPECT_FALSE(w.exists("made-from.txt.new")) << delay_ms;
    }
}

} // namespace
