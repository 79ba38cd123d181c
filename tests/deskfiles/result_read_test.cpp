// Result reading onto a mesh: node values, element quantities averaged
// onto the nodes by centre distances, ranges and colour levels, and the
// mismatch and read errors (records out of step, blocks without their end).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "files_model.hpp"
#include "mesh_fixture.hpp"
#include "work_folder.hpp"

namespace {

using selka_test::WorkFolder;

struct Row {
    int element;
    double q[4];
    double cx, cy, cz;
    double q5;
};

// The result file as reswrite lays it out.
std::string PostText(const std::vector<std::pair<int, double>>& nodes, const std::vector<Row>& rows)
{
    std::string t = "TITL\n model\nGVAL\n";
    char buf[256];
    for (const auto& [n, v] : nodes) {
        std::snprintf(buf, sizeof buf, "%5d\n % 1.5E\n", n, v);
        t += buf;
    }
    std::snprintf(buf, sizeof buf, "%5d\n%12d\nEVAL\n", -1, 0);
    t += buf;
    for (const Row& r : rows) {
        std::snprintf(buf, sizeof buf,
                      "%5d\n % 1.5E, % 1.5E, % 1.5E, % 1.5E, % 1.5E, % 1.5E, % 1.5E, % 1.5E, % 1.5E\n",
                      r.element, r.q[0], r.q[1], r.q[2], r.q[3], r.cx, r.cy, r.cz, 0.0, r.q5);
        t += buf;
    }
    std::snprintf(buf, sizeof buf, "%5d\n%3d,%3d,%3d,%3d,%3d,%3d,%3d,%3d,%3d\n", -1, 0, 0, 0, 0, 0,
                  0, 0, 0, 0);
    return t + buf;
}

struct ResultCase : ::testing::Test {
    WorkFolder dir;
    FilesModel m;
    // Node 1 at the origin shared by two triangles.
    void SetUp() override
    {
        dir.write("Model.geo",
                  GeoText({{1, 0, 0, 0}, {2, 1, 0, 0}, {3, 0, 1, 0}, {4, -1, 0, 0}},
                          {{1, 203, 1, {1, 2, 3}}, {2, 203, 1, {1, 3, 4}}}));
        ASSERT_EQ(m.SetupMeshRead(2, dir.file("Model.geo").string()), 0);
    }
    int result(const std::string& text)
    {
        dir.write("Model_post.pst", text);
        return m.ReadFileResult(dir.file("Model_post.pst").string());
    }
    const MeshNode& node(long n) { return m.m_MeshNodes.at(n); }
};

TEST_F(ResultCase, ElementQuantitiesAreInverseDistanceMeans)
{
    // Node 1 lies at distance 1 from element 1's centre and 3 from
    // element 2's: (2/1 + 6/3) / (1/1 + 1/3) = 3, nearer the nearer centre.
    ASSERT_EQ(result(PostText({{1, 0}, {2, 0}, {3, 0}, {4, 0}},
                              {{1, {2, 1, 1, 1}, 1, 0, 0, 10}, {2, {6, 1, 1, 1}, 0, 3, 0, 30}})),
              0);
    EXPECT_NEAR(node(0).quantities[0], 3.0, 1e-12);
    EXPECT_NEAR(node(0).quantities[4], (10.0 + 10.0) / (4.0 / 3), 1e-12);
    // A uniform field stays uniform whatever the distances.
    EXPECT_NEAR(node(0).quantities[1], 1.0, 1e-15);
    // Node 2 stands on element 1's given centre: no weight, no value.
    EXPECT_EQ(node(1).quantities[0], 0.0);
    EXPECT_EQ(m.m_Loading, 0);
    EXPECT_TRUE(m.shown.empty());
}

TEST_F(ResultCase, NodeValuesStayInsideTheirElementsRange)
{
    // Far and near centres with very different values: the mean of q/d
    // times the mean of d would give 25.25 for the values 1 and 0.
    ASSERT_EQ(result(PostText({{1, 0}, {2, 0}, {3, 0}, {4, 0}},
                              {{1, {1, 1, 1, 1}, 0.1, 0, 0, 1}, {2, {0, 1, 1, 1}, 0, 10, 0, 0}})),
              0);
    const double q = node(0).quantities[0];
    EXPECT_GT(q, 0.0);
    EXPECT_LT(q, 1.0);
    EXPECT_NEAR(q, (1 / 0.1) / (1 / 0.1 + 1 / 10.0), 1e-12);
}

TEST_F(ResultCase, LevelsSpanTheRangeInto512Steps)
{
    // Node values 0, 32, 128 and 128: the quarter gives trunc(32*511/128).
    ASSERT_EQ(result(PostText({{1, 0}, {2, 32}, {3, 128}, {4, 128}}, {})), 0);
    EXPECT_EQ(m.m_ResultMin[5], 0);
    EXPECT_EQ(m.m_ResultMax[5], 128);
    EXPECT_EQ(node(0).result_counts[5], 0);
    EXPECT_EQ(node(1).result_counts[5], 127);
    EXPECT_EQ(node(2).result_counts[5], 511);
    // No element rows: every element quantity is flat, level 0.
    for (long n = 0; n < 4; ++n)
        EXPECT_EQ(node(n).result_counts[0], 0);
}

TEST_F(ResultCase, EmptyNodeSectionStillReadsTheElements)
{
    ASSERT_EQ(result(PostText({}, {{1, {2, 1, 1, 1}, 0.5, 0.5, 0, 1},
                                   {2, {6, 1, 1, 1}, -0.5, 0.5, 0, 1}})),
              0);
    EXPECT_EQ(node(0).quantities[5], 0.0);
    EXPECT_GT(node(0).quantities[0], 0.0);
}

TEST_F(ResultCase, MismatchesAndUnreadableFiles)
{
    struct Case {
        const char* name;
        std::string text;
        std::string message;
    };
    // A value line written twice is read where the next number is due: its
    // "-1.50000E+00" must not pass for the block's end (which would leave
    // the later records unread).
    const std::string nodes = PostText({{1, -1.5}, {2, 0}, {3, 0}, {4, 0}}, {});
    const std::string node_twice = nodes.substr(0, nodes.find("    2\n")) + " -1.50000E+00\n" +
                                   nodes.substr(nodes.find("    2\n"));
    const std::string elems = PostText({}, {{1, {-1, 1, 1, 1}, 0, 0, 0, 1},
                                            {2, {1, 1, 1, 1}, 0, 0, 0, 1}});
    const std::size_t second = elems.find("    2\n");
    const std::size_t first_values = elems.rfind("    1\n", second) + 6;
    const std::string elem_twice = elems.substr(0, second) +
                                   elems.substr(first_values, second - first_values) +
                                   elems.substr(second);
    const std::string no_elem_end = elems.substr(0, elems.rfind("   -1\n"));
    const std::vector<Case> cases{
        {"node value line doubled", node_twice, ViewErrorText(24)},
        {"element value line doubled", elem_twice, ViewErrorText(24)},
        {"element block without -1", no_elem_end, ViewErrorText(24)},
        {"node block without -1", "TITL\n x\nGVAL\n    1\n 0.0\n", ViewErrorText(24)},
        {"a number with a fraction", "TITL\n x\nGVAL\n    1.0\n 0.0\n   -1\nEVAL\n   -1\n",
         ViewErrorText(24)},
        {"element 7 at the place of element 2",
         PostText({}, {{1, {1, 1, 1, 1}, 0, 0, 0, 1}, {7, {1, 1, 1, 1}, 0, 0, 0, 1}}),
         ViewErrorText(26)},
        {"node 9 at the place of node 1", PostText({{9, 1.0}}, {}), ViewErrorText(25)},
        {"a fifth node value", PostText({{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}, {}),
         ViewErrorText(25)},
        {"no GVAL", "TITL\n x\n", ViewErrorText(24)},
        {"no EVAL", "TITL\n x\nGVAL\n   -1\n", ViewErrorText(24)},
        {"nan value", "TITL\nx\nGVAL\n    1\n nan\n   -1\nEVAL\n   -1\n", ViewErrorText(24)},
    };
    for (const Case& c : cases) {
        m.shown.clear();
        EXPECT_EQ(result(c.text), 1) << c.name;
        EXPECT_EQ(m.texts(), std::vector<std::string>{c.message}) << c.name;
        EXPECT_EQ(m.m_Loading, 0) << c.name;
    }
    m.shown.clear();
    EXPECT_EQ(m.ReadFileResult(dir.file("absent.pst").string()), 1);
    EXPECT_EQ(m.texts(), std::vector<std::string>{ViewErrorText(23)});
}

TEST(ResultRead, QuadrilateralsLeaveNoNaN)
{
    // Quadrilateral rows reach only their first three nodes: node 4 of
    // the one element has no contributions.
    WorkFolder dir;
    FilesModel m;
    dir.write("Model.geo", GeoText({{1, 0, 0, 0}, {2, 1, 0, 0}, {3, 1, 1, 0}, {4, 0, 1, 0}},
                                   {{1, 204, 1, {1, 2, 3, 4}}}));
    ASSERT_EQ(m.SetupMeshRead(2, dir.file("Model.geo").string()), 0);
    dir.write("Model_post.pst", PostText({{1, 1}, {2, 2}, {3, 3}, {4, 4}},
                                         {{1, {5, 5, 5, 5}, 0.5, 0.5, 0, 5}}));
    ASSERT_EQ(m.ReadFileResult(dir.file("Model_post.pst").string()), 0);
    for (int k = 0; k < 6; ++k) {
        EXPECT_TRUE(std::isfinite(m.m_ResultMin[k]) && std::isfinite(m.m_ResultMax[k])) << k;
        for (long n = 0; n < 4; ++n) {
            EXPECT_TRUE(std::isfinite(m.m_MeshNodes.at(n).quantities[k]));
            EXPECT_GE(m.m_MeshNodes.at(n).result_counts[k], 0);
            EXPECT_LE(m.m_MeshNodes.at(n).result_counts[k], 511);
        }
    }
    EXPECT_NEAR(m.m_MeshNodes.at(0L).quantities[0], 5.0, 1e-12);
    EXPECT_EQ(m.m_MeshNodes.at(3L).quantities[0], 0.0);
    EXPECT_EQ(m.m_MeshNodes.at(3L).result_counts[5], 511);
}

}  // namespace
