// The terminal contract of the field solvers, the circuit programs and the
// analysis drivers, timeloop among them: usage for any argument with the
// folder untouched; a missing input and a malformed line each give one
// standard-error line naming the program, the error, the file and line of
// the reader and the log, and the folder then holds only the inputs and
// the log.
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "missing_file.hpp"

#include "terminal_tables.hpp"
#include "work_folder.hpp"

using selka_test::WorkFolder;

namespace {

struct Program {
    const char* name;
    const char* log;
    const char* first_open;   // the input it reads first
    const char* bad_text;     // that input with a malformed line
    const char* bad_error;    // the error and where, as standard error has it
};

const Program programs[] = {
    {"timeloop", "timeloop.log", "at-step-data.txt", "0 0 1x 0 0\n",
     "step count \"1x\" is no integer: a unit typed in the cell (the number alone is read) at at-step-data.txt, line 1."},
    {"harmsolv", "harmsolv.log", "as-cntl-data.txt", "1 1x\n",
     "no. of parameters is illegal. at as-cntl-data.txt, line 1: 1 1x"},
    {"transolv", "transolv.log", "at-cntl-data.txt", "1 1x\n",
     "no. of parameters is illegal. at at-cntl-data.txt, line 1: 1 1x"},
    {"potsolv", "potsolv.log", "sc-cntl-data.txt", "1 1 1 1 1 1\n1 1x 1 1 1 1\n",
     "numbering switch iswnumb \"1x\" is no integer: a unit typed in the cell (the number alone is read) at sc-cntl-data.txt, line 2."},
    {"satmag", "satmag.log", "bh-cntl-data.txt", "1 1x\n",
     "no. of parameters is illegal. at bh-cntl-data.txt, line 1: 1 1x"},
    {"satmag-n1", "satmag.log", "bh-cntl-data.txt", "1 1x\n",
     "no. of parameters is illegal. at bh-cntl-data.txt, line 1: 1 1x"},
    {"inpsplit", "inpsplit.log", "t-cntl-data.txt", "2 1\n10 1x 0 0 2 2\n",
     "element limit maxfelm \"1x\" is no integer: a unit typed in the cell (the number alone is read) at t-cntl-data.txt, line 2."},
    {"circdrv", "circdrv.log", "t-cntl-data.txt", "2 1\n100 200 0 0 1x 1\n",
     "property limit maxprp \"1x\" is no integer: a unit typed in the cell (the number alone is read) at t-cntl-data.txt, line 2."},
    {"circmat", "circmat.log", "t-cntl-data.txt", "2x 0\n",
     "analysis kind isw_analysis \"2x\" is no integer: a unit typed in the cell (the number alone is read) at t-cntl-data.txt, line 1."},
    {"circvec", "circvecr.log", "t-cntl-data.txt", "2 1\n100 200 0 0 10 1 7\n",
     "no. of parameters is illegal. at t-cntl-data.txt, line 2: 100 200 0 0 10 1 7"},
};

} // namespace

std::vector<std::string> core_terminal_programs()
{
    return names_of(programs, &Program::name);
}

TEST(CoreTerminal, ArgumentsPrintUsageAndTouchNothing)
{
    for (const Program& p : programs)
        for (const char* arg : {"--help", "--verbose", "-v", "t-cntl-data.txt"}) {
            SCOPED_TRACE(std::string(p.name) + " " + arg);
            WorkFolder wf;
            wf.write(p.log, "old log\n");
            wf.write(p.first_open, p.bad_text);
            const auto before = wf.contents();
            EXPECT_EQ(wf.run(p.name, {arg}), 1);
            const std::string& err = wf.stderr_text();
            EXPECT_EQ(err.rfind(std::string("usage: ") + p.name + "\n", 0), 0u) << err;
            EXPECT_NE(err.find("Takes no arguments. Files: "), std::string::npos) << err;
            EXPECT_EQ(err.find(std::string(p.name) + ": unknown argument " + arg + "\n") !=
                          std::string::npos,
                      std::string(arg) != "--help")
                << err;
            EXPECT_EQ(wf.stdout_text(), "");
            EXPECT_EQ(wf.contents(), before);
        }
}

TEST(CoreTerminal, MissingAndMalformedInputsNameFileLineAndLog)
{
    for (const Program& p : programs) {
        SCOPED_TRACE(p.name);
        {
            WorkFolder wf;
            EXPECT_EQ(wf.run(p.name), 1);
            EXPECT_EQ(wf.stderr_text(), std::string(p.name) + ": Error. " +
                                            selka_test::cant_open_line(p.first_open) +
                                            " (log " + p.log + ")\n");
            EXPECT_EQ(wf.files(), (std::set<std::string>{p.log}));
            EXPECT_NE(wf.read(p.log).find(std::string("Error. Can't open ") + p.first_open),
                      std::string::npos);
        }
        {
            WorkFolder wf;
            wf.write(p.first_open, p.bad_text);
            EXPECT_EQ(wf.run(p.name), 1);
            EXPECT_EQ(wf.stderr_text(), std::string(p.name) + ": Error. " + p.bad_error +
                                            " (log " + p.log + ")\n")
                << wf.read(p.log);
            EXPECT_EQ(wf.files(), (std::set<std::string>{p.first_open, p.log}));
            EXPECT_EQ(wf.read(p.first_open), p.bad_text);
        }
    }
}

// A log on a full device: the run cannot report through it, so the one
// line on standard error says so, and the run fails.
TEST(CoreTerminal, LogOnAFullDeviceFails)
{
    for (const Program& p : programs) {
        SCOPED_TRACE(p.name);
        WorkFolder wf;
        wf.write(p.first_open, p.bad_text);
        std::filesystem::create_symlink("/dev/full", wf.file(p.log));
        EXPECT_EQ(wf.run(p.name), 1);
        EXPECT_NE(wf.stderr_text().find(std::string(p.name) + ": "), std::string::npos);
    }
}
