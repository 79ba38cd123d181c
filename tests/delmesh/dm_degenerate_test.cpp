// The unit square worked out by hand, inputs that would run without end or
// overrun the fixed tables, each ending with its message in time, and the
// run-to-run identity of a refined mesh.
#include <gtest/gtest.h>

#include <set>

#include "dm_fixture.hpp"
#include "dm_mesh.hpp"
#include "work_folder.hpp"

using namespace dm_test;
using selka_test::WorkFolder;

TEST(DelmeshDegenerate, UnitSquareWithFourNodes)
{
    // The loop runs counter-clockwise, so it is reversed to 4 3 2 1. Node 4
    // splits the super triangle; 3, 2 and 1 follow with swaps; node 1 sees
    // the cocircular 1-2-3-4 and keeps the diagonal 2-4 that node 2 made.
    // The two elements inside are the first two rows, (1 2 4) and (2 3 4),
    // and stay in place when the outside ones are removed.
    WorkFolder wf;
    wf.write("in.txt", square(1, 1, 4, false).text());
    ASSERT_EQ(run_timed(wf), 0) << wf.read("dm.log");
    Mesh m = read_mesh(wf.read("mesh.txt"));
    ASSERT_EQ(m.node.size(), 4u);
    const Pt want[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(m.node[i].x, want[i].x) << i;
        EXPECT_EQ(m.node[i].y, want[i].y) << i;
    }
    EXPECT_EQ(m.elm, (std::vector<std::array<int, 3>>{{1, 2, 4}, {2, 3, 4}}));
    EXPECT_EQ(m.region, (std::vector<int>{1, 1}));
    EXPECT_EQ(m.nloop, 1);
}

TEST(DelmeshDegenerate, OverlongCavityEndsWithAMessage)
{
    // A slit open to the right lies just above the closing segment A-B, so
    // when A-B is forced in, the hole above it has the slit's 150 nodes:
    // more than a polygon side holds.
    Input in;
    std::vector<std::array<double, 2>> p = {{1, 0}, {1, -1}, {-0.5, -1}, {-0.5, 1}, {1, 1}, {1, 0.01}};
    for (int k = 149; k >= 1; --k)
        p.push_back({k / 150.0, 0.01});
    p.push_back({0, 0.01});
    p.push_back({0, 0});
    std::vector<int> loop;
    for (std::size_t k = 0; k < p.size(); ++k) {
        in.points[static_cast<int>(k) + 1] = {p[k][0], p[k][1]};
        loop.push_back(static_cast<int>(k) + 1);
    }
    in.loops = {loop};
    in.sf = {1};
    WorkFolder wf;
    wf.write("in.txt", in.text());
    EXPECT_EQ(run_timed(wf), 1);
    EXPECT_NE(wf.read("dm.log").find(" ***polygon table overflow***"), std::string::npos)
        << wf.stdout_text().substr(wf.stdout_text().size() > 300 ? wf.stdout_text().size() - 300 : 0);
    EXPECT_EQ(wf.read("mesh.txt"), "");
}

TEST(DelmeshDegenerate, RefinementWithNoRegionElementStops)
{
    // Only the super triangle: every pass would find an empty queue.
    DmMesh d;
    dm_alloc(d, 3);
    d.v[1] = {4, 5, 6};
    d.nelem = 1;
    d.ntotal = 3;
    try {
        fine(d);
        FAIL() << "no stop";
    } catch (const DmStop& s) {
        EXPECT_EQ(s.first, " ***error in subroutine fine***");
        EXPECT_EQ(s.second, " ***no element inside the loops***");
    }
}

TEST(DelmeshDegenerate, RefinedMeshesAreIdenticalOnTwoRuns)
{
    for (const Input& in : {circle(40, 900), two_squares(400, 2.0)}) {
        WorkFolder a, b;
        a.write("in.txt", in.text());
        b.write("in.txt", in.text());
        ASSERT_EQ(run_timed(a), 0);
        ASSERT_EQ(run_timed(b), 0);
        EXPECT_TRUE(a.read("mesh.txt") == b.read("mesh.txt"));
        EXPECT_TRUE(a.read("val.txt") == b.read("val.txt"));
        EXPECT_TRUE(a.read("dm.log") == b.read("dm.log"));
    }
}

TEST(DelmeshDegenerate, FullNodeCapacityMeshesValidly)
{
    // Four boundary nodes and the whole node capacity; refinement adds
    // nodes on the boundary too, so the element count follows from the
    // boundary edges of the result: T = 2 V - V_b - 2.
    Input in = square(1, 1, dm_max_nodes, true);
    WorkFolder wf;
    wf.write("in.txt", in.text());
    ASSERT_EQ(run_timed(wf, 120), 0) << wf.read("dm.log").substr(0, 2000);
    Mesh m = read_mesh(wf.read("mesh.txt"));
    EXPECT_EQ(m.node.size(), 50010u);
    std::set<std::pair<int, int>> half;
    for (const auto& e : m.elm)
        for (int i = 0; i < 3; ++i)
            half.insert({e[i], e[(i + 1) % 3]});
    int vb = 0;
    for (const auto& [u, w] : half)
        vb += half.count({w, u}) ? 0 : 1;
    EXPECT_EQ(static_cast<int>(m.elm.size()), 2 * 50010 - vb - 2);
    expect_valid(in, m, 1e-9);
}
