// Every input of the four probe tools cut short at any line (a copy stopped
// short, a full disk while it was written) is refused with the file and a
// line, never read as a smaller model: exit 1, the file named with its
// line on standard error and no output. The rows name the block boundaries
// and the lines where the end line was due; the sweep cuts after every line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "probe_files.hpp"
#include "work_folder.hpp"

using namespace probe_files;
using selka_test::WorkFolder;

namespace {

// The grid's files (probe_files.hpp), Temp.pst of two steps, and a point
// file of two points and 0.
struct Inputs : GridInputs {
    std::string pin = "1 0.005 0.005\n2 0.015 0.0161\n0\n";
    // The whole text of the input `file` of tool t.
    const std::string& whole(const Tool& t, const std::string& file) const
    {
        if (file == "Model.msh")
            return msh;
        if (file == "Model.pin")
            return pin;
        return std::string(t.post) == "Temp.pst" ? temp2 : model;
    }
};

const Tool* const tools[] = {&probeval, &probeval2, &probeheat, &probeheat2};

std::vector<std::string> inputs_of(const Tool& t)
{
    std::vector<std::string> files = {"Model.pin", t.post};
    if (t.mesh)
        files.push_back("Model.msh");
    return files;
}

// The lines up to the last one that holds anything (the mesh text ends
// with an empty line, which no reader needs).
int line_count(const std::string& text)
{
    int n = 0, last = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') {
            ++n;
            if (i > 0 && text[i - 1] != '\n')
                last = n;
        }
    return last;
}

// Runs t with `file` replaced by `cut`: exit 1, `where` on standard error
// (by default the file and a line) and no output; returns the log.
std::string run_cut(const Inputs& in, const Tool& t, const std::string& file,
                    const std::string& cut, const std::string& what, std::string where = "")
{
    WorkFolder w;
    for (const std::string& f : inputs_of(t))
        w.write(f, f == file ? cut : in.whole(t, f));
    w.write("out.field", "an earlier run's values\n");
    EXPECT_EQ(w.run(t.program, command(t)), 1) << what << "\n" << w.read("probe.log");
    if (where.empty())
        where = file + ", line ";
    EXPECT_NE(w.stderr_text().find(where), std::string::npos) << what << ": " << w.stderr_text();
    EXPECT_FALSE(w.exists("out.field")) << what;
    return w.read("probe.log");
}

} // namespace

TEST(ProbeCutFiles, EveryInputCutAfterAnyLineIsRefused)
{
    const Inputs in;
    for (const Tool* t : tools)
        for (const std::string& file : inputs_of(*t)) {
            const std::string& text = in.whole(*t, file);
            for (int k = 0; k < line_count(text); ++k)
                run_cut(in, *t, file, first_lines(text, k),
                        std::string(t->program) + ", " + file + " cut after line " +
                            std::to_string(k));
        }
}

TEST(ProbeCutFiles, CutsAtBlockBoundariesNameTheLineOfTheMissingEnd)
{
    const Inputs in;
    struct Case {
        const char* name;
        const Tool* tool;
        const char* file;
        int keep;             // lines kept
        std::string error;    // in the log
        std::string where;    // on standard error
    };
    const std::string eof = "      Error. EOF found in data line. \n";
    const Case cases[] = {
        // The road's case: probeval took a cut element block as a smaller
        // model (exit 0, another field at its points).
        {"element block cut after element 2", &probeval, "Model.pst", 25,
         "      Error. end of file before the -1 ending the element block in post file : "
         "Model.pst, line 26\n",
         "Model.pst, line 26"},
        {"element values cut", &probeval, "Model.pst", 24,
         "      Error. end of file before the values of element 2 in post file : Model.pst, "
         "line 25\n",
         "Model.pst, line 25"},
        {"cut after the node block", &probeval, "Model.pst", 20,
         "      Error. end of file before the line ahead of the element block in post file : "
         "Model.pst, line 21\n",
         "Model.pst, line 21"},
        {"node block cut", &probeval, "Model.pst", 10,
         "      Error. end of file before the values of node 5 in post file : Model.pst, line "
         "11\n",
         "Model.pst, line 11"},
        {"node block cut after node 4", &probeval, "Model.pst", 9,
         "      Error. end of file before the -1 ending the node block in post file : "
         "Model.pst, line 10\n",
         "Model.pst, line 10"},
        {"empty post file", &probeval, "Model.pst", 0,
         "      Error. end of file before the title in post file : Model.pst, line 1\n",
         "Model.pst, line 1"},
        {"element block cut", &probeval2, "Model.pst", 25, eof, "at Model.pst, line 26."},
        {"after the node block", &probeval2, "Model.pst", 20, eof, "at Model.pst, line 21."},
        {"post file cut", &probeheat, "Temp.pst", 13,
         "** error,end of file before the -1 ending the post data in rdpost at Temp.pst, "
         "line 14\n",
         "Temp.pst, line 14"},
        {"post values cut", &probeheat, "Temp.pst", 12,
         "** error,end of file before the temperatures of node 5 in rdpost at Temp.pst, line 13\n",
         "Temp.pst, line 13"},
        {"post file cut to its step count", &probeheat, "Temp.pst", 2,
         "Temp.pst, line 3: end of file\n",
         "Temp.pst, line 3"},
        {"post file cut to its title", &probeheat, "Temp.pst", 1,
         "** error,end of file before the step count in rdpos at Temp.pst, line 2\n",
         "Temp.pst, line 2"},
        {"post file cut", &probeheat2, "Temp.pst", 13, eof, "at Temp.pst, line 14."},
        {"geometry cut in its header", &probeheat, "Model.msh", 3,
         "Model.msh, line 4: end of file\n",
         "Model.msh, line 4"},
        {"geometry cut after the node block", &probeheat, "Model.msh", 15,
         "Model.msh, line 16: end of file\n",
         "Model.msh, line 16"},
        {"geometry cut after element 2", &probeheat, "Model.msh", 18,
         "** error,end of file before the -1 ending the element data in rdgeo at Model.msh, "
         "line 19\n",
         "Model.msh, line 19"},
        {"mesh cut after element 2", &probeval2, "Model.msh", 18, eof, "at Model.msh, line 19."},
        {"mesh cut after element 2", &probeheat2, "Model.msh", 18, eof, "at Model.msh, line 19."},
        {"point file cut after point 1", &probeval2, "Model.pin", 1, eof,
         "at Model.pin, line 2."},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.name) + " (" + c.tool->program + ")";
        const std::string log =
            run_cut(in, *c.tool, c.file, first_lines(in.whole(*c.tool, c.file), c.keep), what,
                    c.where);
        EXPECT_NE(log.find(c.error), std::string::npos) << what << ":\n" << log;
    }
}
