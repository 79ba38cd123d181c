// The library builds run the same steps as the programs: same files, same
// logs, same end of the host process after an error.
#include <gtest/gtest.h>

#include "circ_fixtures.hpp"

using namespace circ_test;
using selka_test::WorkFolder;

namespace {

// Both folders of a comparison get their input through this one helper, so they start from equal
// files and differ only in how the step is run.
void write_inputs(WorkFolder& wf, int kind, const std::string& volt)
{
    cntl_lines cl;
    cl.kind = kind;
    wf.write("t-cntl-data.txt", cl.text());
    wf.write("t-volt-data.txt", volt);
}

// The host gets the library's path, the entry's name and the number of calls: for circdrv these
// are libcircdrv-n1.so, main_circdrv_n1 and 1. Its status is returned so that a test can set it
// beside the program's.
int run_library(WorkFolder& wf, const std::string& prog, int count = 1)
{
    std::string lib = (selka_test::bin_dir() / ("lib" + prog + "-n1.so")).string();
    return wf.run(SELKA_ENTRY_HOST, {lib, "main_" + prog + "_n1", std::to_string(count)});
}

void expect_same_files(const WorkFolder& a, const WorkFolder& b)
{
    // The lists of names must agree before the contents are compared, because the loop takes its
    // names from the first folder alone and would miss an extra file in the second.
    ASSERT_EQ(a.files(), b.files());
    for (const std::string& name : a.files())
        EXPECT_EQ(a.read(name), b.read(name)) << name;
}

} // namespace

TEST(LibraryBuild, SameFilesAndLogsAsThePrograms)
{
    for (int kind : {1, 2}) {
        SCOPED_TRACE(kind);
        WorkFolder prog;
        WorkFolder lib;
        for (WorkFolder* wf : {&prog, &lib})
            write_inputs(*wf, kind, diode_circuit);
        ASSERT_EQ(prog.run("circdrv"), 0);
        ASSERT_EQ(run_library(lib, "circdrv"), 0);
        EXPECT_EQ(lib.stdout_text(), "entry returned 0\n");
        // Two folders that both lack the file would still compare equal, so its presence for kind
        // 1 and its absence for kind 2 are checked here.
        EXPECT_EQ(prog.exists("t-voltp-solution.tmp"), kind == 1);
        if (kind == 2) {
            ASSERT_EQ(prog.run("circmat"), 0);
            ASSERT_EQ(prog.run("circvec"), 0);
            ASSERT_EQ(run_library(lib, "circmat"), 0);
            ASSERT_EQ(run_library(lib, "circvec"), 0);
            EXPECT_TRUE(prog.exists("t-voltc-matrix.tmp") && prog.exists("t-voltc-vector.tmp"));
        }
        expect_same_files(prog, lib);
    }
}

// An error ends the host the way it ends the program.
TEST(LibraryBuild, ErrorsEndTheHost)
{
    for (const char* prog_name : {"circdrv", "circmat", "circvec"}) {
        SCOPED_TRACE(prog_name);
        WorkFolder prog;
        WorkFolder lib;
        for (WorkFolder* wf : {&prog, &lib})
            write_inputs(*wf, 1, "100\n0 0 0\n" + end_branches);
        EXPECT_EQ(prog.run(prog_name), 1);
        EXPECT_EQ(run_library(lib, prog_name), 1);
        // The host prints its line after the entry has returned. Empty output therefore shows that
        // the process ended inside the call.
        EXPECT_EQ(lib.stdout_text(), "");
        expect_same_files(prog, lib);
    }
}

// Nothing is kept between two calls in one process.
TEST(LibraryBuild, RepeatedCallsGiveTheSameFiles)
{
    WorkFolder once;
    WorkFolder twice;
    for (WorkFolder* wf : {&once, &twice})
        write_inputs(*wf, 1, diode_circuit);
    ASSERT_EQ(run_library(once, "circdrv"), 0);
    ASSERT_EQ(run_library(twice, "circdrv", 2), 0);
    // One line for each call proves that the second call ran; without it, equal files could come
    // from a single call.
    EXPECT_EQ(twice.stdout_text(), "entry returned 0\nentry returned 0\n");
    expect_same_files(once, twice);
}
