// Starting programs by bare command lines, and the binary copy.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "copy_file.hpp"
#include "run_program.hpp"
#include "work_folder.hpp"

using selka_test::run_captured;
using selka_test::WorkFolder;

namespace {

// Writes an executable script `name` into dir.
void make_script(const std::filesystem::path& dir, const std::string& name,
                 const std::string& body)
{
    std::filesystem::create_directories(dir);
    std::string path = (dir / name).string();
    FILE* f = std::fopen(path.c_str(), "w");
    std::fprintf(f, "#!/bin/sh\n%s\n", body.c_str());
    std::fclose(f);
    ::chmod(path.c_str(), 0755);
}

// Runs run_program(cmd) inside wf with PATH set to `path`; returns its result.
int run_in(const WorkFolder& wf, const std::string& cmd, const std::string& path)
{
    auto o = run_captured(wf.path(), [&](FILE* log) {
        ::setenv("PATH", path.c_str(), 1);
        std::fprintf(log, "%d", run_program(cmd).status);
    });
    return std::stoi(o.log);
}

} // namespace

TEST(RunProgram, ExitStatusAndExeSuffix)
{
    WorkFolder wf;
    auto bin = wf.path() / "doubles";
    make_script(bin, "okprog", "echo ran > okprog.out");
    make_script(bin, "failprog", "exit 3");
    make_script(bin, "killprog", "kill -9 $$");

    EXPECT_EQ(run_in(wf, "okprog.exe", bin.string()), 0);
    EXPECT_TRUE(wf.exists("okprog.out"));   // runs in the current folder
    EXPECT_EQ(run_in(wf, "failprog", bin.string()), 3);
    EXPECT_EQ(run_in(wf, "killprog", bin.string()), 128 + 9);
    EXPECT_EQ(run_in(wf, "noprog.exe", bin.string()), 127);
}

TEST(RunProgram, NeverTheCurrentFolderAndNoShell)
{
    WorkFolder wf;
    make_script(wf.path(), "localprog", "echo ran > local.out");
    // Neither an empty PATH entry nor "." makes the work folder a search place.
    EXPECT_EQ(run_in(wf, "localprog", ":."), 127);
    EXPECT_FALSE(wf.exists("local.out"));

    auto bin = wf.path() / "doubles";
    make_script(bin, "argprog", "for a in \"$@\"; do echo \"$a\"; done > args.out");
    EXPECT_EQ(run_in(wf, "argprog a>b;touch x $(touch y)", bin.string()), 0);
    EXPECT_EQ(wf.read("args.out"), "a>b;touch\nx\n$(touch\ny)\n");
    EXPECT_FALSE(wf.exists("b"));
    EXPECT_FALSE(wf.exists("y"));
    // A name with a path is refused rather than run.
    EXPECT_EQ(run_in(wf, "doubles/argprog", bin.string()), 127);
}

TEST(RunProgram, SuiteProgramsComeFromTheExecutableDirectory)
{
    // The test program itself lives in the build tree; a sibling of the
    // running executable is found without PATH.
    std::string self = std::filesystem::read_symlink("/proc/self/exe").filename().string();
    EXPECT_FALSE(find_program(self).empty());
    EXPECT_EQ(find_program("no-such-program-anywhere"), "");
}

// The line after "Can't execute" comes from the result of the run it speaks
// of: a later run of the same command line that ended with the same status
// without writing its log leaves the earlier result's line as it was, and a
// library entry's status, whose start is not known, names the log there.
TEST(RunProgram, TheEndLineIsThatOfItsOwnRun)
{
    WorkFolder wf;
    const auto bin = wf.path() / "doubles";
    make_script(bin, "logprog", "[ -f second ] || echo ran > logprog.log\nexit 3");
    make_script(bin, "killprog", "kill -9 $$");
    const auto o = run_captured(wf.path(), [&](FILE* log) {
        ::setenv("PATH", bin.c_str(), 1);
        const program_end first = run_program("logprog.exe");
        // The log's time and the next start fall in different clock ticks.
        ::usleep(50 * 1000);
        std::fclose(std::fopen("second", "w"));
        const program_end second = run_program("logprog.exe");
        const program_end killed = run_program("killprog");
        const program_end missing = run_program("noprog.exe");
        for (const program_end* e : {&first, &second, &killed, &missing})
            std::fprintf(log, "%d %s\n", e->status, started_program_end(*e).c_str());
        std::fprintf(log, "%s\n", started_program_end(program_end{"logprog.exe", 1}).c_str());
        std::fprintf(log, "%s\n", started_program_end(program_end{"killprog", 1}).c_str());
    });
    const std::string pad = "             ";
    EXPECT_EQ(o.log, "3 " + pad + "logprog.exe ended with status 3: see logprog.log\n"
                     "3 " + pad + "logprog.exe ended with status 3\n"
                     "137 " + pad + "killprog was ended by signal 9 (SIGKILL, Killed)\n"
                     "127 " + pad + "noprog.exe could not be started: no such program beside "
                     "test_platform or in the folders of PATH\n" +
                     pad + "logprog.exe ended with status 1: see logprog.log\n" +
                     pad + "killprog ended with status 1\n");
}

TEST(CopyFile, ReplacesAndReportsFailure)
{
    WorkFolder wf;
    std::string bytes("a\0b\r\nc", 6);
    wf.write("src.tmp", bytes);
    wf.write("dst.tmp", "old longer content");
    EXPECT_TRUE(copy_file(wf.file("src.tmp").string(), wf.file("dst.tmp").string()));
    EXPECT_EQ(wf.read("dst.tmp"), bytes);

    EXPECT_FALSE(copy_file(wf.file("missing").string(), wf.file("dst.tmp").string()));
    EXPECT_EQ(wf.read("dst.tmp"), bytes);   // untouched
    EXPECT_FALSE(copy_file(wf.file("src.tmp").string(), (wf.path() / "no/dir/x").string()));
}
