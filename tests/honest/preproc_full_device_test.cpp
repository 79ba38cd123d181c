// Every output of the pre-processing tools, their logs included, in turn on
// a full device (a link to /dev/full) or a folder of its name (for the
// tools that open two outputs at once): the run ends with status 1, says which file it could not write and
// leaves no other output cut short.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "../modelprep/mp_fixture.hpp"
#include "work_folder.hpp"

using selka_test::WorkFolder;

namespace {

struct ProgramCase {
    const char* name;
    std::vector<std::string> args;
    std::function<void(const WorkFolder&)> setup;
    bool folder = false;   // each output a folder, which cannot be opened
};

const char* const square_in = "square\n1 40\n4\n1 2 3 4\n4\n1 0 0\n2 1 0\n3 1 1\n4 0 1\n1\n";

} // namespace

TEST(PreprocFullDevice, EveryOutputOfEveryTool)
{
    const ProgramCase cases[] = {
        {"modelprep", {"0", "0"}, [](const WorkFolder& wf) { mp_test::write_tiny(wf); }},
        {"modelprep", {"0", "-1"}, [](const WorkFolder& wf) { mp_test::write_tiny(wf); }},
        {"modelprep", {"0", "-1"}, [](const WorkFolder& wf) { mp_test::write_tiny(wf); }, true},
        {"gridform", {},
         [](const WorkFolder& wf) {
             wf.write("Model.msh", selka_test::msh_text(mp_test::tiny_nodes, mp_test::tiny_elems));
         }},
        {"delmesh", {"dm.log", "in.txt", "mesh.txt", "val.txt"},
         [](const WorkFolder& wf) { wf.write("in.txt", square_in); }},
        {"delmesh", {"dm.log", "in.txt", "mesh.txt", "val.txt"},
         [](const WorkFolder& wf) { wf.write("in.txt", square_in); }, true},
        {"elmorient", {},
         [](const WorkFolder& wf) {
             wf.write("t-felm-data.txt", "1 203 1\n1 3 2\n0 0 0\n");
             wf.write("t-node-data.txt", "1 0 0 0 0\n2 0 1 0 0\n3 0 0 1 0\n0 0 0 0 0\n");
         }},
    };
    for (const ProgramCase& p : cases) {
        std::set<std::string> outputs;
        std::map<std::string, std::string> complete;
        {
            WorkFolder wf;
            p.setup(wf);
            const std::set<std::string> inputs = wf.files();
            ASSERT_EQ(wf.run(p.name, p.args), 0) << p.name;
            outputs = wf.files_besides(inputs);
            complete = wf.contents();
        }
        EXPECT_FALSE(outputs.empty()) << p.name;
        for (const std::string& out : outputs) {
            if (p.folder && out.ends_with(".log"))
                continue;
            SCOPED_TRACE(std::string(p.name) + ": " + out);
            WorkFolder wf;
            p.setup(wf);
            if (p.folder)
                std::filesystem::create_directory(wf.file(out));
            else
                std::filesystem::create_symlink("/dev/full", wf.file(out));
            EXPECT_EQ(wf.run(p.name, p.args), 1);
            const std::string named = (p.folder ? "Error. Can't open " : "Error. in ") + out +
                                      (p.folder ? " (Is a directory)." : "(w).");
            EXPECT_NE(wf.stderr_text().find(named), std::string::npos) << wf.stderr_text();
            for (const auto& [f, text] : wf.contents())
                if (outputs.contains(f) && !f.ends_with(".log")) {
                    EXPECT_EQ(text, complete.at(f)) << f << " is left cut short";
                }
        }
    }
}
