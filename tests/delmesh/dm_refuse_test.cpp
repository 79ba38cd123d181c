// delmesh's refusals: limits, degenerate loops, bad input, the command
// line; each ends with its message, no mesh and exit status 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "dm_fixture.hpp"
#include "work_folder.hpp"

using namespace dm_test;
using selka_test::WorkFolder;

namespace {

struct Case {
    const char* name;
    std::string input;
    const char* message;  // expected in the log
};

std::string with(const Input& in) { return in.text(); }

Input loop_of(std::vector<Pt> pts, int ntotal = 0)
{
    Input in;
    in.ntotal = ntotal;
    std::vector<int> l;
    for (std::size_t k = 0; k < pts.size(); ++k) {
        in.points[static_cast<int>(k) + 1] = pts[k];
        l.push_back(static_cast<int>(k) + 1);
    }
    in.loops = {l};
    return in;
}

} // namespace

TEST(DelmeshRefuse, EachEndsWithItsMessageAndNoMesh)
{
    Input nested = square(4, 1, 0, true);
    Input inner = square(1, 1, 0, true);
    for (auto& [n, p] : inner.points)
        nested.points[n + 10] = {p.x + 1, p.y + 1};
    nested.loops.push_back({11, 12, 13, 14});
    nested.sf = {1, 1};

    const Case cases[] = {
        {"too many loops", "t\n1001 10\n", "loop count \"1001\" outside 0 to 1000 at in.txt, line 2"},
        {"node total", "t\n1 50011\n", "node total \"50011\" outside 0 to 50010 at in.txt, line 2"},
        {"node number", "t\n1 4\n3\n1 2 50011\n", "node number of loop 1 \"50011\" outside 1 to 50010 at in.txt, line 4"},
        {"loop length", "t\n1 4\n50011\n", "length of loop 1 \"50011\" outside 1 to 50010 at in.txt, line 3"},
        {"bad number", "t\n1 4\n3\n1 2 3\n3\n1 0 0\n2 1 0 3 x 1\n1\n", "x of point 3 \"x\" is no number at in.txt, line 7"},
        {"end of file", "t\n1 4\n3\n1 2 3\n3\n1 0 0\n", "point number \"\" missing: the file ends at in.txt, line 7"},
        {"collinear loop", with(loop_of({{0, 0}, {1, 1}, {2, 2}})), " ***loop encloses no area***"},
        {"two-node loop", with(loop_of({{0, 0}, {1, 0}})), " ***loop encloses no area***"},
        // Distinct points at one place are refused as read (dm_domain_test).
        {"one point closed on itself", "t\n1 4\n2\n1 1\n1\n1 3 3\n1\n",
         " ***all nodes coincide***"},
        {"loop inside a loop", with(nested), " ***new point exists outside***"},
        {"coordinates spanning more than a double holds",
         with(loop_of({{-1e308, 0}, {1e308, 0}, {0, 1e308}})), " ***coordinate span is not finite***"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkFolder wf;
        wf.write("in.txt", c.input);
        wf.write("mesh.txt", "old mesh\n");
        wf.write("val.txt", "old values\n");
        EXPECT_EQ(run_timed(wf), 1);
        EXPECT_NE(wf.read("dm.log").find(c.message), std::string::npos) << wf.read("dm.log");
        // The earlier mesh is gone, and no new one is written.
        EXPECT_FALSE(wf.exists("mesh.txt"));
        EXPECT_FALSE(wf.exists("val.txt"));
        // One line on standard error: the program, the fault, the log.
        const std::string err = wf.stderr_text();
        EXPECT_EQ(err.rfind("delmesh: ", 0), 0u) << err;
        EXPECT_NE(err.find(selka_test::lines_of(c.message)[0].substr(c.message[0] == ' ' ? 1 : 0)),
                  std::string::npos)
            << err;
        EXPECT_TRUE(err.ends_with(" (log dm.log)\n")) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
}

TEST(DelmeshRefuse, StopsGoToConsoleThenLogInTwoLines)
{
    WorkFolder wf;
    wf.write("in.txt", with(loop_of({{0, 0}, {1, 0}})));
    ASSERT_EQ(wf.run("delmesh", {"dm.log", "in.txt", "mesh.txt", "val.txt"}), 1);
    const std::string pair = " ***error in subroutine rough***\n ***loop encloses no area***\n";
    EXPECT_NE(wf.stdout_text().find(pair), std::string::npos);
    std::string log = wf.read("dm.log");
    EXPECT_EQ(log.substr(log.size() - pair.size()), pair);
}

TEST(DelmeshRefuse, FilesAndCommandLine)
{
    WorkFolder wf;
    EXPECT_EQ(wf.run("delmesh", {"dm.log", "in.txt", "mesh.txt"}), 1);
    EXPECT_EQ(wf.stderr_text().rfind("usage: delmesh log input mesh value\n", 0), 0u);
    EXPECT_FALSE(wf.exists("dm.log"));
    // A missing input is not created, and no log is begun for it.
    EXPECT_EQ(wf.run("delmesh", {"dm.log", "in.txt", "mesh.txt", "val.txt"}), 1);
    EXPECT_FALSE(wf.exists("in.txt"));
    EXPECT_FALSE(wf.exists("dm.log"));
    EXPECT_EQ(wf.stderr_text(), "delmesh: Error. Can't open in.txt.\n");
    // A title alone: the banner and the error line are the whole log.
    wf.write("in.txt", "title only\n");
    EXPECT_EQ(wf.run("delmesh", {"dm.log", "in.txt", "mesh.txt", "val.txt"}), 1);
    const auto log = selka_test::lines_of(wf.read("dm.log"));
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[4], "  Error. loop count \"\" missing: the file ends at in.txt, line 2");
    EXPECT_EQ(wf.stderr_text(),
              "delmesh: Error. loop count \"\" missing: the file ends at in.txt, line 2 (log dm.log)\n");
    EXPECT_FALSE(wf.exists("mesh.txt"));
}

// An output named like the input (the same name or another path to it) or
// like another output is refused before a file is touched.
TEST(DelmeshRefuse, OutputNamedLikeAnInputOrAnother)
{
    struct Row {
        std::vector<std::string> args;
        const char* why;
    };
    const Row rows[] = {
        {{"dm.log", "in.txt", "in.txt", "val.txt"}, "the output in.txt is also an input"},
        {{"dm.log", "in.txt", "mesh.txt", "./in.txt"}, "the output ./in.txt is also an input"},
        {{"in.txt", "in.txt", "mesh.txt", "val.txt"}, "the output in.txt is also an input"},
        {{"dm.log", "in.txt", "link.txt", "val.txt"}, "the output link.txt is also an input"},
        {{"dm.log", "in.txt", "dm.log", "val.txt"}, "two outputs are dm.log"},
        {{"dm.log", "in.txt", "mesh.txt", "mesh.txt"}, "two outputs are mesh.txt"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        WorkFolder wf;
        wf.write("in.txt", square(1, 1, 4, false).text());
        std::filesystem::create_hard_link(wf.path() / "in.txt", wf.path() / "link.txt");
        wf.write("val.txt", "an earlier run's\n");
        const auto before = wf.contents();
        EXPECT_EQ(wf.run("delmesh", r.args), 1);
        const std::string& err = wf.stderr_text();
        EXPECT_EQ(err.rfind("usage: delmesh log input mesh value\n", 0), 0u) << err;
        EXPECT_EQ(err.substr(err.rfind('\n', err.size() - 2) + 1),
                  std::string("delmesh: ") + r.why + "\n");
        EXPECT_EQ(wf.stdout_text(), "");
        EXPECT_EQ(wf.contents(), before);
    }
}

TEST(DelmeshRefuse, NoLoopWritesTheEmptyMesh)
{
    WorkFolder wf;
    wf.write("in.txt", "empty\n0 10\n2\n1 0 0\n2 1 1\n");
    ASSERT_EQ(wf.run("delmesh", {"dm.log", "in.txt", "mesh.txt", "val.txt"}), 0);
    Mesh m = read_mesh(wf.read("mesh.txt"));
    EXPECT_TRUE(m.node.empty());
    EXPECT_TRUE(m.elm.empty());
    EXPECT_NE(wf.read("val.txt").find("GVAL\n   -1\nEVAL\n   -1\n"), std::string::npos);
}
