// The solver program frame: log, banner, time lines, control reading and the
// end of a run, for the console programs and the library builds alike.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "model_writer.hpp"
#include "work_folder.hpp"

using selka_test::bin_dir;
using selka_test::WorkFolder;

namespace {

// One row per solver: the program to run, its log, the control text to feed it and the log text to
// expect back. An empty library means there is no library build, and the tests that load one test
// for that before using library or entry. File names are relative to the work folder.
struct Build {
    const char* program;      // console program, or "" for none
    const char* library;      // library file, or "" for none
    const char* entry;
    const char* log;
    const char* cntl_file;
    const char* cntl_text;
    const char* banner;
    const char* header;
};

const Build builds[] = {
    {"harmsolv", "libharmsolv-n1.so", "main_harmsolv_n1", "harmsolv.log", "as-cntl-data.txt",
     "10 10 0 5 100 10 10\n1 1 0 0 0 0 0\n0 0 50\n1 1\n100 1e-10 1.0\n0 1e-10\n",
     "\n  SELKA-SUITE  <harmsolv> May.2006\n\n",
     "  two-dimensional time-harmonic eddy-current analysis\n"},
    {"transolv", "libtransolv-n1.so", "main_transolv_n1", "transolv.log", "at-cntl-data.txt",
     "10 10 0 5 100 10 10\n1 1 0 0 0 0 0\n0 0.1\n2 0\n100 1e-10 1.0\n0 1e-10\n",
     "\n  SELKA-SUITE  <transolv> May.2006\n\n",
     "  two-dimensional transient eddy-current analysis\n"},
    {"potsolv", "", "", "potsolv.log", "sc-cntl-data.txt",
     "10 10 0 5 100 10\n1 1 0 0 0 0\n0 0\n1 1\n100 1e-10 1.0\n0 1e-10\n",
     "\n  SELKA-SUITE  <potsolv> May.2005\n\n", "  two-dimensional scalar-potential analysis\n"},
};

// The expected opening of a log, in the order it is written: banner, header, START line, then the
// two control files as they are read. The literal <time> matches only if the log text handed in
// already has its clock times replaced by that mark.
std::string log_head(const Build& b)
{
    return std::string(b.banner) + b.header + "    ### program START <time>\n" +
           "    === Now, reading " + b.cntl_file + " ===\n" +
           "    === Now, reading t-dimension-data.txt ===\n";
}

const std::string log_tail = "    ### program END   <time>\n    === The end. ===\n";

bool starts_with(const std::string& s, const std::string& head)
{
    // compare clamps the range to the end of s, so a log shorter than head gives a mismatch
    // instead of an exception.
    return s.compare(0, head.size(), head) == 0;
}

bool ends_with(const std::string& s, const std::string& tail)
{
    // The size test must come first: the subtraction is unsigned, so a log shorter than tail would
    // wrap to a huge position and compare would throw.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Writes the control files with the dimension switch at 0, a legal value. The control error test
// writes its own pair because it needs a 2 there.
void write_cntl(const WorkFolder& wf, const Build& b)
{
    wf.write(b.cntl_file, b.cntl_text);
    wf.write("t-dimension-data.txt", "0\n");
}

// A complete small analysis: a strip of two quadrilaterals, both ends fixed.
void write_inputs(const WorkFolder& wf, const Build& b)
{
    write_cntl(wf, b);
    // Two elements in one row have 3 x 2 = 6 nodes, numbered 1 to 3 along one side and 4 to 6
    // along the other. Fixing 1, 4 and 3, 6 holds both ends and leaves 2 and 5 to be solved.
    selka_test::Model m = selka_test::strip_model(2, 1, 0.0, 0.02, 0.01);
    m.props[0].sigma = 1e6;
    m.props[0].j0 = 1e5;
    for (int nog : {1, 3, 4, 6})
        m.fixes.push_back({nog, 0.0, 0.0});
    selka_test::write_mesh(wf, m);
    // The first two characters of the control file name are the solver's file prefix, such as "as"
    // from "as-cntl-data.txt".
    selka_test::write_props_and_fixc(wf, m, std::string(b.cntl_file, 2));
}

// The host loads the library, calls entry count times and prints a line after each call that
// returns; its exit status is the result here. Callers must skip builds with an empty library.
int run_library(WorkFolder& wf, const Build& b, int count)
{
    return wf.run(SELKA_ENTRY_HOST,
                  {(bin_dir() / b.library).string(), b.entry, std::to_string(count)});
}

} // namespace

TEST(SolverFrame, CompleteRunLogsFrameLines)
{
    for (const Build& b : builds) {
        WorkFolder wf;
        write_inputs(wf, b);
        // Old text under the log's name shows that a run starts the log afresh instead of
        // appending; the find below looks for it.
        wf.write(b.log, "an earlier run\n");
        EXPECT_EQ(wf.run(b.program), 0) << b.program << wf.log(b.log);
        const std::string log = wf.log(b.log);
        EXPECT_TRUE(starts_with(log, log_head(b))) << log;
        EXPECT_TRUE(ends_with(log, log_tail)) << log;
        EXPECT_EQ(log.find("an earlier run"), std::string::npos);
        EXPECT_EQ(wf.stdout_text(), "");
    }
}

TEST(SolverFrame, LibraryBuildLogsLikeConsoleBuild)
{
    for (const Build& b : builds) {
        if (std::string(b.library).empty())
            continue;
        WorkFolder console;
        write_inputs(console, b);
        // The console log is the reference for the comparison below, so a failure here ends the
        // whole test.
        ASSERT_EQ(console.run(b.program), 0) << b.program;
        WorkFolder wf;
        write_inputs(wf, b);
        // Two calls in one host are two complete runs; the log keeps the second.
        EXPECT_EQ(run_library(wf, b, 2), 0) << b.entry;
        EXPECT_EQ(wf.stdout_text(), "entry returned 0\nentry returned 0\n");
        EXPECT_EQ(wf.log(b.log), console.log(b.log)) << b.entry;
        // The search starts at 1 to pass over the head at position 0; a second head further on
        // would mean the second call had appended to the first call's log.
        EXPECT_EQ(wf.log(b.log).find(log_head(b), 1), std::string::npos) << b.entry;
    }
}

TEST(SolverFrame, LogThatCannotBeCreated)
{
    for (const Build& b : builds) {
        WorkFolder wf;
        write_inputs(wf, b);
        // Taken before the directory is made, so the last check compares against the inputs alone.
        const auto inputs = wf.files();
        std::filesystem::create_directory(wf.file(b.log));   // fopen "w" fails
        EXPECT_EQ(wf.run(b.program), 1) << b.program;
        // With no log to write to, the message goes to standard output, which a normal run leaves
        // empty.
        EXPECT_EQ(wf.stdout_text(), std::string("  Error. Can't open ") + b.log + " (Is a directory).\n");
        EXPECT_EQ(wf.files(), inputs);   // nothing written
    }
}

TEST(SolverFrame, ControlErrorEndsTheRunWithStatusOne)
{
    for (const Build& b : builds) {
        WorkFolder wf;
        wf.write(b.cntl_file, b.cntl_text);
        // 2 is above the limit of 1. No mesh or property files are written, as the run has to stop
        // while still reading the control data.
        wf.write("t-dimension-data.txt", "2\n");
        EXPECT_EQ(wf.run(b.program), 1) << b.program;
        std::string log = wf.log(b.log);
        std::string tail = "    === Now, reading t-dimension-data.txt ===\n"
                           "      Error. integer parameter over the limit. ip = 1 \n"
                           "             at line : 2\n"
                           "             dimension isw_dim \"2\" above 1 at "
                           "t-dimension-data.txt, line 1.\n";
        // Keeps the unsigned subtraction in the next check from wrapping on a short log.
        ASSERT_GE(log.size(), tail.size());
        EXPECT_EQ(log.substr(log.size() - tail.size()), tail) << b.program;

        if (!std::string(b.library).empty()) {
            WorkFolder wl;
            wl.write(b.cntl_file, b.cntl_text);
            wl.write("t-dimension-data.txt", "2\n");
            // The error ends the host process too.
            EXPECT_EQ(run_library(wl, b, 2), 1) << b.entry;
            // Two calls were asked for, yet no "entry returned" line appears, because the first
            // call never comes back to the host.
            EXPECT_EQ(wl.stdout_text(), "");
            EXPECT_EQ(wl.log(b.log), log) << b.entry;
        }
    }
}

TEST(SolverFrame, MissingControlFile)
{
    WorkFolder wf;
    EXPECT_EQ(wf.run("potsolv"), 1);
    std::string log = wf.log("potsolv.log");
    EXPECT_NE(log.find("    === Now, reading sc-cntl-data.txt ===\n"
                       "  Error. Can't open sc-cntl-data.txt.\n"),
              std::string::npos);
    // A run stopped by an error must not log the closing lines of a complete one.
    EXPECT_EQ(log.find("The end."), std::string::npos);
}
