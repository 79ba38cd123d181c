// What a user sees of the pre-processing tools on the terminal: an argument
// a program does not take prints its usage, a missing input and a malformed
// line one error line naming the program, the error and the file (and its
// line); none of them leaves anything in the folder but delmesh's log.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "missing_file.hpp"

#include "../modelprep/mp_fixture.hpp"
#include "terminal_tables.hpp"
#include "work_folder.hpp"

using selka_test::WorkFolder;

namespace {

// A unit square of four nodes and a 2 x 2 quadrilateral grid for elmorient.
const char* const square_in = "square\n1 8\n4\n1 2 3 4\n4\n1 0 0\n2 1 0\n3 1 1\n4 0 1\n1\n";
const char* const felm_text = "       1 204     1\n       1       2       4       3\n0 0 0\n";
const char* const node_text = "       1 0  0.0E+00  0.0E+00  0.0E+00\n"
                              "       2 0  1.0E-03  0.0E+00  0.0E+00\n"
                              "       3 0  0.0E+00  1.0E-03  0.0E+00\n"
                              "       4 0  1.0E-03  1.0E-03  0.0E+00\n"
                              "0 0 0.0E+00 0.0E+00 0.0E+00\n";

struct Program {
    const char* name;
    std::vector<std::string> args;         // a complete run's arguments
    std::vector<std::string> unknown;      // arguments it refuses, one case each
    const char* first_input;               // the input it opens first
    std::string malformed;                 // that input with a line spoiled
    const char* at_line;                   // where the error names it
    const char* log;                       // its log, nullptr when it keeps none
    void (*inputs)(const WorkFolder&);     // the inputs of a complete run
};

const Program programs[] = {
    {"modelprep", {"0", "0"}, {"--verbose", "0", "0 0 0", "x 0", "0 -x"}, "Ana.csv",
     mp_test::replace(mp_test::tiny_ana(), "2,BILL,2,1,0,1", "2,BILL,2;1,0,1"), "Ana.csv, line 5",
     nullptr,
     [](const WorkFolder& wf) {
         // Every region of the tiny model with an element: an empty one
         // would get its note.
         std::vector<selka_test::MshNode> nodes = mp_test::tiny_nodes;
         std::vector<selka_test::MshElem> elems = mp_test::tiny_elems;
         nodes.push_back({20.0, 10.0});
         elems.push_back({203, 3, {3, 6, 5}});
         // Region 3, a copper coil, as a massive conductor: without the
         // voltage flag its free eddy current gets a note.
         mp_test::write_tiny(wf, mp_test::replace(mp_test::tiny_ana(), "3,COIL,1,1,0,0",
                                                  "3,COIL,1,1,1,0"));
         wf.write("Model.msh", selka_test::msh_text(nodes, elems));
     }},
    {"gridform", {}, {"-v", "Model.msh", "a b c", "Model.msh Model.msh"}, "Model.msh",
     mp_test::replace(selka_test::msh_text(mp_test::tiny_nodes, mp_test::tiny_elems),
                      "    2,  1.000000E+01", "    2,  1.0x0000E+01"),
     "Model.msh, line 7", nullptr,
     [](const WorkFolder& wf) {
         wf.write("Model.msh", selka_test::msh_text(mp_test::tiny_nodes, mp_test::tiny_elems));
     }},
    {"delmesh", {"dm.log", "in.txt", "mesh.txt", "val.txt"},
     {"-q", "dm.log in.txt mesh.txt", "dm.log in.txt mesh.txt val.txt more",
      "dm.log in.txt in.txt val.txt"},
     "in.txt",
     "square\n1 8\n4\n1 2 3 4\n4\n1 0 0\n2 1 0\n3 1 one\n4 0 1\n1\n", "in.txt, line 8", "dm.log",
     [](const WorkFolder& wf) { wf.write("in.txt", square_in); }},
    {"elmorient", {}, {"x", "-v"}, "t-felm-data.txt",
     "       1 204     1\n       1       2       4\n0 0 0\n", "t-felm-data.txt, line 2", nullptr,
     [](const WorkFolder& wf) {
         wf.write("t-felm-data.txt", felm_text);
         wf.write("t-node-data.txt", node_text);
     }},
};

std::vector<std::string> words(const std::string& s)
{
    std::vector<std::string> w;
    for (std::size_t at = 0; at < s.size();) {
        std::size_t end = s.find(' ', at);
        w.push_back(s.substr(at, end - at));
        at = end == std::string::npos ? s.size() : end + 1;
    }
    return w;
}

int lines(const std::string& s)
{
    return static_cast<int>(std::count(s.begin(), s.end(), '\n'));
}

} // namespace

std::vector<std::string> preproc_terminal_programs()
{
    return names_of(programs, &Program::name);
}

TEST(PreprocTerminal, CompleteRunsLeaveStandardErrorEmpty)
{
    for (const Program& p : programs) {
        SCOPED_TRACE(p.name);
        WorkFolder wf;
        p.inputs(wf);
        EXPECT_EQ(wf.run(p.name, p.args), 0);
        EXPECT_EQ(wf.stderr_text(), "");
    }
}

TEST(PreprocTerminal, ArgumentsItDoesNotTakePrintUsageAndTouchNothing)
{
    for (const Program& p : programs) {
        std::vector<std::vector<std::string>> cases = {{"--help"}};
        for (const std::string& u : p.unknown)
            cases.push_back(words(u));
        for (const auto& args : cases) {
            SCOPED_TRACE(std::string(p.name) + " " + args[0]);
            WorkFolder wf;
            p.inputs(wf);
            const auto before = wf.contents();
            EXPECT_EQ(wf.run(p.name, args), 1);
            const std::string& err = wf.stderr_text();
            EXPECT_EQ(err.rfind(std::string("usage: ") + p.name, 0), 0u) << err;
            EXPECT_NE(err.find("README.md"), std::string::npos) << err;
            // The complaint follows the usage, except when the usage was asked for.
            const std::string complaint = std::string("\n") + p.name + ": ";
            EXPECT_EQ(err.find(complaint) != std::string::npos, args[0] != "--help") << err;
            EXPECT_EQ(wf.stdout_text(), "");
            EXPECT_EQ(wf.contents(), before);
        }
    }
}

TEST(PreprocTerminal, MissingInputAndMalformedLineAreOneLineEach)
{
    for (const Program& p : programs)
        for (bool missing : {true, false}) {
            SCOPED_TRACE(std::string(p.name) + (missing ? ": missing input" : ": malformed line"));
            WorkFolder wf;
            p.inputs(wf);
            if (missing)
                std::remove(wf.file(p.first_input).c_str());
            else
                wf.write(p.first_input, p.malformed);
            const auto before = wf.contents();
            EXPECT_EQ(wf.run(p.name, p.args), 1);
            const std::string& err = wf.stderr_text();
            EXPECT_EQ(lines(err), 1) << err;
            if (missing) {
                EXPECT_EQ(err, std::string(p.name) + ": Error. " +
                                   selka_test::cant_open_line(p.first_input) + "\n");
            } else {
                EXPECT_EQ(err.rfind(std::string(p.name) + ": Error. ", 0), 0u) << err;
                EXPECT_NE(err.find(p.at_line), std::string::npos) << err;
                if (p.log != nullptr) {
                    EXPECT_NE(err.find(std::string("(log ") + p.log + ")"), std::string::npos)
                        << err;
                }
            }
            // Nothing new but the log of a run that got as far as its input.
            auto after = wf.contents();
            if (p.log != nullptr && !missing) {
                EXPECT_NE(after[p.log].find("Error."), std::string::npos);
                after.erase(p.log);
            }
            EXPECT_EQ(after, before);
        }
}
