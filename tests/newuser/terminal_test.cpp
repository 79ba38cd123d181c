// What a user sees on the terminal. The terminal tables of the program
// groups (core_terminal_test, preproc_terminal_test, terminal_post_test
// here; quarlo-gui's in tests/desktop_gui) hold every program of the
// suite: usage for an argument a program does not take with the folder
// untouched, one standard-error line for a missing input and for a
// malformed line. Here: every program has its rows, and a reader error
// names the input file and its line exactly.
#include <algorithm>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "terminal_tables.hpp"
#include "work_folder.hpp"

using selka_test::WorkFolder;

namespace {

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
         "inpsplit: Error. element limit maxfelm \"1x\" is no integer: a unit typed in the cell "
         "(the number alone is read) at t-cntl-data.txt, line 2." + log},
        // Windows line ends count the same lines.
        {"2 1\r\n10 10 0 0 2 2\r\n10 20 2\r\n",
         "inpsplit: Error. no. of parameters is illegal. at t-cntl-data.txt, line 3: 10 20 2" +
             log},
        // The file ends where line 4 is due.
        {good, "inpsplit: Error. EOF found in data line. at t-cntl-data.txt, line 4." + log},
        // A last line without its newline is the line the end cut: the
        // error says so, and how to end a whole one.
        {good + "1 1 1", "inpsplit: Error. EOF found in data line. the file ends inside the "
                         "line, before its line end: a line without one is taken for a line "
                         "cut short (end a whole last line with a newline). at "
                         "t-cntl-data.txt, line 4: 1 1 1" + log},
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

TEST(Terminal, EveryProgramHasItsRows)
{
    // quarlo-gui's rows stand in tests/desktop_gui/terminal_test.cpp.
    std::multiset<std::string> covered = {"quarlo-gui"};
    for (const auto& table :
         {core_terminal_programs(), preproc_terminal_programs(), post_terminal_programs()})
        covered.insert(table.begin(), table.end());
    const std::multiset<std::string> programs = {
        "circdrv", "circmat", "circvec", "harmsolv", "transolv", "potsolv", "satmag",
        "satmag-n1", "timeloop", "inpsplit", "modelprep", "gridform", "delmesh", "elmorient",
        "losscalc", "coilcalc", "reswrite", "heatprop", "heatcheck", "losssum", "powscale",
        "probeval", "probeval2", "probeheat", "probeheat2", "quarlo-gui"};
    EXPECT_EQ(programs.size(), 26u);
    EXPECT_EQ(covered, programs);
}
