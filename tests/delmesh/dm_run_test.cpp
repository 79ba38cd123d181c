// delmesh end to end: meshes of fixture domains checked for their
// properties, the log, and the run-to-run identity of the output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "dm_fixture.hpp"
#include "work_folder.hpp"

using namespace dm_test;
using selka_test::WorkFolder;
using selka_test::lines_of;

namespace {

Mesh run_ok(WorkFolder& wf, const Input& in)
{
    wf.write("in.txt", in.text());
    EXPECT_EQ(wf.run("delmesh", {"dm.log", "in.txt", "mesh.txt", "val.txt"}), 0) << wf.read("dm.log");
    return read_mesh(wf.read("mesh.txt"));
}

int boundary_edges(const Mesh& m)
{
    std::map<std::pair<int, int>, int> seen;
    for (const auto& e : m.elm)
        for (int i = 0; i < 3; ++i)
            seen[{e[i], e[(i + 1) % 3]}] = 1;
    int n = 0;
    for (const auto& [ed, one] : seen)
        if (!seen.count({ed.second, ed.first}))
            ++n;
    return n;
}

struct Case {
    const char* name;
    Input in;
    double tol;
};

} // namespace

TEST(DelmeshRun, FixturesMeshValidly)
{
    const Case cases[] = {
        {"square cw", square(1, 1, 40, true), 1e-9},
        {"square ccw", square(1, 1, 40, false), 1e-9},
        {"square coarse", square(1, 1, 4, false), 1e-9},
        {"l-shape cw", l_shape(80, true), 1e-9},
        {"l-shape ccw", l_shape(80, false), 1e-9},
        {"two squares", two_squares(60, 1.0), 1e-9},
        {"two squares size 2", two_squares(60, 2.0), 1e-9},
        {"ring halves", ring_halves(120), 1e-9},
        {"circle", circle(24, 200), 1e-5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkFolder wf;
        Mesh m = run_ok(wf, c.in);
        EXPECT_EQ(static_cast<int>(m.node.size()), std::max<int>(c.in.ntotal, c.in.points.size()));
        expect_valid(c.in, m, c.tol);
        // The boundary nodes come first, at their input coordinates.
        int k = 0;
        std::map<int, int> renum;
        for (const auto& l : c.in.loops)
            for (int n : l)
                if (!renum.count(n))
                    renum[n] = ++k;
        for (const auto& [old, now] : renum) {
            EXPECT_NEAR(m.node[now - 1].x, c.in.points.at(old).x, 5e-7 * 5);
            EXPECT_NEAR(m.node[now - 1].y, c.in.points.at(old).y, 5e-7 * 5);
        }
        if (c.in.loops.size() == 1) {
            int v = static_cast<int>(m.node.size());
            EXPECT_EQ(static_cast<int>(m.elm.size()), 2 * v - boundary_edges(m) - 2);
        }
        // Elements come ordered by region.
        EXPECT_TRUE(std::is_sorted(m.region.begin(), m.region.end()));
        EXPECT_GE(m.region.front(), 1);
        EXPECT_LE(m.region.back(), static_cast<int>(c.in.loops.size()));
    }
}

TEST(DelmeshRun, BoundaryOnlyMeshesAreDelaunay)
{
    const Input ins[] = {square(2, 3, 0, false), ring_halves(0), circle(16, 0)};
    for (const Input& in : ins) {
        WorkFolder wf;
        Mesh m = run_ok(wf, in);
        expect_valid(in, m, 1e-5);
        expect_locally_delaunay(m);
    }
}

TEST(DelmeshRun, SquareLogAndIdenticalReruns)
{
    WorkFolder wf;
    Input in = square(1, 1, 4, false);
    in.title = "unit square";
    Mesh m = run_ok(wf, in);
    EXPECT_EQ(m.elm.size(), 2u);
    std::string mesh1 = wf.read("mesh.txt");
    std::string val1 = wf.read("val.txt");
    auto log = lines_of(wf.read("dm.log"));
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[0], "=== Delaunay Trianglation for arbitrary 2-d domain ===");
    EXPECT_EQ(log[1].size(), 54u);
    EXPECT_EQ(log[2], "===             Ver. Aug.25,2010                   ===");
    EXPECT_EQ(log[3], "");
    // The stages in their order, each once.
    const char* stages[] = {"nex,ntotal = ", "== input data", "== inner data",
                            "after inner & normalize nob,nib = ", "===start rough routine",
                            " Start exterior boundary number =     1", "===start fine routine",
                            "node= 4", "almt= 0.125", " ===start laplas routine",
                            " ===start remove routine", " ===start check routine",
                            " ===start data routine"};
    std::size_t at = 0;
    for (const char* s : stages) {
        while (at < log.size() && log[at].rfind(s, 0) != 0)
            ++at;
        EXPECT_LT(at, log.size()) << s;
    }
    EXPECT_NE(wf.stdout_text().find("===start rough routine\n"), std::string::npos);
    EXPECT_EQ(lines_of(wf.read("mesh.txt"))[1], "unit square" + std::string(69, ' '));

    ASSERT_EQ(wf.run("delmesh", {"dm.log", "in.txt", "mesh.txt", "val.txt"}), 0);
    EXPECT_EQ(wf.read("mesh.txt"), mesh1);
    EXPECT_EQ(wf.read("val.txt"), val1);
}

TEST(DelmeshRun, TranslationAndScalingKeepTheTopology)
{
    Input base = l_shape(50, true);
    Input moved = base;
    for (auto& [n, p] : moved.points)
        p = {1000 + 250 * p.x, -3e4 + 250 * p.y};
    WorkFolder a, b;
    Mesh ma = run_ok(a, base);
    Mesh mb = run_ok(b, moved);
    EXPECT_EQ(ma.elm, mb.elm);
    EXPECT_EQ(ma.region, mb.region);
    expect_valid(moved, mb, 1e-6);
}

TEST(DelmeshRun, LargerSizeFactorGivesFewerElements)
{
    WorkFolder wf;
    Mesh m = run_ok(wf, two_squares(80, 4.0));
    int n1 = static_cast<int>(std::count(m.region.begin(), m.region.end(), 1));
    int n2 = static_cast<int>(std::count(m.region.begin(), m.region.end(), 2));
    EXPECT_GT(n1, n2);
}

TEST(DelmeshRun, RepeatedPointTakesTheLaterCoordinates)
{
    Input in = square(1, 1, 4, false);
    std::string text = in.text();
    // A first, wrong listing of point 3 before the four good ones.
    text.replace(text.find("\n4\n") + 1, 2, "5\n3 7 7\n");
    WorkFolder wf;
    wf.write("in.txt", text);
    ASSERT_EQ(wf.run("delmesh", {"dm.log", "in.txt", "mesh.txt", "val.txt"}), 0);
    Mesh m = read_mesh(wf.read("mesh.txt"));
    ASSERT_EQ(m.node.size(), 4u);
    EXPECT_DOUBLE_EQ(m.node[2].x, 1.0);
    EXPECT_DOUBLE_EQ(m.node[2].y, 1.0);
}

// A loop node typed without its point lies at (0, 0): the mesh is written as
// before, but the run says which node and loop and ends with status 2. (At
// (20, 20), point 3 would put point 1 on the loop's edge 3-9, whose flat
// triangle is refused: dm_domain_test.)
TEST(DelmeshRun, LoopNodeWithoutItsPointIsMeshedAtTheOriginWithAWarning)
{
    const struct {
        const char* name;
        std::string input;
        const char* warning;
    } cases[] = {
        {"one node of one loop", "typo\n1 4\n4\n1 2 3 9\n4\n1 10 10\n2 20 10\n3 20 25\n4 10 20\n1.0\n",
         "  Note. point number \"4\" in no loop at in.txt, line 9: the point is not meshed.\n"
         "  Warning. node 9 of loop 1 has no point in in.txt: it is meshed at (0, 0).\n"},
        {"a node of the first of two loops",
         "typo\n2 6\n4 4\n1 2 3 7\n2 5 6 3\n6\n1 10 10\n2 20 10\n3 20 25\n4 10 20\n5 30 10\n"
         "6 30 20\n1.0 1.0\n",
         "  Note. point number \"4\" in no loop at in.txt, line 10: the point is not meshed.\n"
         "  Warning. node 7 of loop 1 has no point in in.txt: it is meshed at (0, 0).\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WorkFolder wf;
        wf.write("in.txt", c.input);
        EXPECT_EQ(wf.run("delmesh", {"dm.log", "in.txt", "mesh.txt", "val.txt"}), 2);
        EXPECT_EQ(wf.stderr_text(), c.warning);
        EXPECT_NE(wf.read("dm.log").find(c.warning), std::string::npos);
        Mesh m = read_mesh(wf.read("mesh.txt"));
        const bool at_origin = std::any_of(m.node.begin(), m.node.end(),
                                           [](const Pt& p) { return p.x == 0.0 && p.y == 0.0; });
        EXPECT_TRUE(at_origin);
    }
}
