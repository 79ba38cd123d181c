// A run that fails leaves no mesh or value text under the names it was
// given, neither an earlier run's nor one it began: the next program would
// take either for this input's mesh.
#include <gtest/gtest.h>

#include "dm_fixture.hpp"
#include "work_folder.hpp"

using namespace dm_test;
using selka_test::WorkFolder;

TEST(DelmeshFailedRun, LeavesNoResultUnderItsNames)
{
    const std::string good = square(1, 1, 20, false).text();
    const struct {
        const char* what;
        std::string input;  // empty: no input file
        const char* value;  // the value text's path
    } rows[] = {
        {"the input is missing", "", "val.txt"},
        {"the input ends early", "t\n1 4\n", "val.txt"},
        {"the meshing stops", "t\n1 4\n2\n1 2\n2\n1 0 0\n2 1 0\n1\n", "val.txt"},
        // The mesh text is whole when the value text cannot be opened.
        {"the value text cannot be opened", good, "no-folder/val.txt"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        WorkFolder wf;
        if (!r.input.empty())
            wf.write("in.txt", r.input);
        wf.write("mesh.txt", good);
        if (std::string(r.value) == "val.txt")
            wf.write("val.txt", "an earlier run's values\n");
        EXPECT_EQ(wf.run("delmesh", {"dm.log", "in.txt", "mesh.txt", r.value}), 1);
        EXPECT_FALSE(wf.exists("mesh.txt"));
        EXPECT_FALSE(wf.exists(r.value));
    }
}
