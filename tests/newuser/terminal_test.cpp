// What a user sees on the terminal: every program refuses arguments with its
// usage and leaves the folder alone; a fatal error prints one line on
// standard error naming the error and the log, and a reader error the input
// file and its line.
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "work_folder.hpp"

using selka_test::WorkFolder;

namespace {

struct Program {
    const char* name;
    const char* log;        // the log a fatal end in an empty folder names
    const char* first_open; // the input it cannot do without
};

const Program programs[] = {
    {"inpsplit", "inpsplit.log", "t-cntl-data.txt"},
    {"satmag", "satmag.log", "bh-cntl-data.txt"},
    {"satmag-n1", "satmag.log", "bh-cntl-data.txt"},
    {"harmsolv", "harmsolv.log", "as-cntl-data.txt"},
    {"transolv", "transolv.log", "at-cntl-data.txt"},
    {"potsolv", "potsolv.log", "sc-cntl-data.txt"},
    {"circdrv", "circdrv.log", "t-cntl-data.txt"},
    {"circmat", "circmat.log", "t-cntl-data.txt"},
    {"circvec", "circvecr.log", "t-cntl-data.txt"},
};

std::map<std::string, std::string> contents(const WorkFolder& wf)
{
    std::map<std::string, std::string> m;
    for (const std::string& f : wf.files())
        m[f] = wf.read(f);
    return m;
}

TEST(Terminal, ArgumentsPrintUsageAndTouchNothing)
{
    for (const Program& p : programs)
        for (const char* arg : {"--help", "-v", "t-cntl-data.txt"}) {
            WorkFolder wf;
            // A folder a run would change: a stale log and an input.
            wf.write(p.log, "old log\n");
            wf.write("t-cntl-data.txt", "2 1\n");
            const auto before = contents(wf);
            EXPECT_EQ(wf.run(p.name, {arg}), 1) << p.name << " " << arg;
            const std::string& err = wf.stderr_text();
            EXPECT_EQ(err.rfind(std::string("usage: ") + p.name + "\n", 0), 0u) << err;
            EXPECT_NE(err.find("Takes no arguments."), std::string::npos) << err;
            EXPECT_EQ(err.find("unknown argument") != std::string::npos,
                      std::string(arg) != "--help")
                << err;
            EXPECT_EQ(wf.stdout_text(), "") << p.name;
            EXPECT_EQ(contents(wf), before) << p.name << " " << arg;
        }
}

TEST(Terminal, FatalErrorIsOneLineNamingErrorAndLog)
{
    for (const Program& p : programs) {
        WorkFolder wf;
        EXPECT_EQ(wf.run(p.name), 1) << p.name;
        const std::string want = std::string(p.name) + ": Error. Can't open " + p.first_open +
                                 ". (log " + p.log + ")\n";
        EXPECT_EQ(wf.stderr_text(), want) << p.name;
        EXPECT_NE(wf.read(p.log).find(std::string("Error. Can't open ") + p.first_open),
                  std::string::npos)
            << p.name;
    }
}

// The control file of inpsplit with one line spoiled: the error names the
// file and the line where the log's text does not.
TEST(Terminal, ReaderErrorNamesFileAndLine)
{
    const std::string good = "2 1\n"
                             "10 10 0 0 2 2\n"
                             "10 20 2 1\n";
    struct Case {
        std::string text;
        std::string want; // the stderr line
    };
    const std::string log = " (log inpsplit.log)\n";
    const Case cases[] = {
        // A bad field on line 2.
        {"2 1\n10 1x 0 0 2 2\n",
         "inpsplit: Error. illegal integer parameter. ip = 2 at t-cntl-data.txt, line 2: "
         "10 1x 0 0 2 2" + log},
        // Windows line ends count the same lines.
        {"2 1\r\n10 10 0 0 2 2\r\n10 20 2\r\n",
         "inpsplit: Error. no. of parameters is illegal. at t-cntl-data.txt, line 3: 10 20 2" +
             log},
        // The file ends where line 4 is due.
        {good, "inpsplit: Error. EOF found in data line. at t-cntl-data.txt, line 4." + log},
        // A last line without its newline is the line the end cut.
        {good + "1 1 1", "inpsplit: Error. EOF found in data line. at t-cntl-data.txt, line 4: "
                         "1 1 1" + log},
        // A line above 100 characters.
        {"2 1\n" + std::string(120, '1') + "\n",
         "inpsplit: Error. no. of character a line over the limit(101). at t-cntl-data.txt, "
         "line 2: " + std::string(101, '1') + log},
    };
    for (const Case& k : cases) {
        WorkFolder wf;
        wf.write("t-cntl-data.txt", k.text);
        EXPECT_EQ(wf.run("inpsplit"), 1);
        EXPECT_EQ(wf.stderr_text(), k.want) << wf.read("inpsplit.log");
    }
}

} // namespace
