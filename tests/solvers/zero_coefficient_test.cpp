// potsolv on models where a material coefficient is 0: a region of such
// elements around a free node leaves its matrix row empty, and the run
// names the property instead of stopping at a bare singular pivot; a zero
// coefficient that leaves no row empty runs as before.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "model_writer.hpp"
#include "road_fixture.hpp"
#include "work_folder.hpp"

using selka_test::Model;
using selka_test::WorkFolder;
using namespace road_test;

namespace {

// A 4 x 4 grid of quadrilaterals over the unit square, the boundary fixed
// to 0 and 1 on its left and right sides; `island` elements get property 2.
Model grid_with_island(const std::set<int>& island, double k1, double k2)
{
    Model m = selka_test::grid_model(204, 4, 4, 0.0, 1.0, 1.0);
    m.props[0].tcoef = k1;
    selka_test::ModelProp p2 = m.props[0];
    p2.nop = 2;
    p2.tcoef = k2;
    m.props.push_back(p2);
    for (auto& e : m.elems)
        if (island.count(e.noe) != 0)
            e.nop = 2;
    for (const auto& n : m.nodes)
        if (n.x == 0.0 || n.x == 1.0)
            m.fixes.push_back({n.nog, n.x, 0.0});
    return m;
}

int run_potsolv(WorkFolder& wf, const Model& m, int iswtrans = 0, double delta_t = 0.0)
{
    selka_test::write_mesh(wf, m);
    selka_test::write_props_and_fixc(wf, m, "sc");
    // The limits of a model, with room for two properties and their end.
    const std::string lim = std::to_string(selka_test::model_maxnog(m)) + " " +
                            std::to_string(selka_test::model_maxfelm(m)) + " 1 3 " +
                            std::to_string(selka_test::model_maxnog(m)) + " 40\n";
    wf.write("sc-cntl-data.txt", lim + "1 1 0 0 0 0\n" +
                                     std::to_string(iswtrans) + " " +
                                     std::to_string(delta_t) + "\n" + iccg_lines);
    wf.write("t-dimension-data.txt", "0\n");
    return wf.run("potsolv");
}

} // namespace

TEST(ZeroCoefficient, AnEmptyRowNamesThePropertyAndNoResultIsWritten)
{
    struct zero_case {
        const char* name;
        std::set<int> island;
        double k1, k2;
        int nop;  // the property the log must name
    };
    // The four centre cells (6, 7, 10, 11) surround the free node (0.5, 0.5).
    const zero_case cases[] = {
        {"every element", {}, 0.0, 1.0, 1},
        {"centre island", {6, 7, 10, 11}, 1.0, 0.0, 2},
        {"everything but the island", {6, 7, 10, 11}, 0.0, 2.0, 1},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        WorkFolder wf;
        EXPECT_EQ(run_potsolv(wf, grid_with_island(k.island, k.k1, k.k2)), 1);
        const std::string log = wf.read("potsolv.log");
        const std::string cause = "             the material coefficient of property no. " +
                                  std::to_string(k.nop) + " is 0 on every element around it.\n";
        const std::size_t at = log.find(cause);
        ASSERT_NE(at, std::string::npos) << log;
        const std::size_t first = log.rfind("      Error. The global matrix is singular.\n", at);
        ASSERT_NE(first, std::string::npos) << log;
        EXPECT_NE(log.substr(first, at - first).find("             unknown no. = "),
                  std::string::npos) << log;
        // The run stopped in the assembly: no solver ran, no result stands.
        EXPECT_EQ(log.find("t_real_mtsolv"), std::string::npos) << log;
        EXPECT_FALSE(wf.exists("sc-node-resl.txt"));
        EXPECT_FALSE(wf.exists("t-femr-matrix.tmp") && !wf.read("t-femr-matrix.tmp").empty());
        EXPECT_NE(wf.stderr_text().find("Error."), std::string::npos);
    }
}

TEST(ZeroCoefficient, ZeroCoefficientsThatLeaveNoRowEmptyStillSolve)
{
    // One zero cell in the middle of the grid: every node of it also
    // belongs to a conducting cell.
    {
        WorkFolder wf;
        EXPECT_EQ(run_potsolv(wf, grid_with_island({6}, 1.0, 0.0)), 0) << wf.read("potsolv.log");
        EXPECT_TRUE(wf.exists("sc-node-resl.txt"));
    }
    // No conduction at all but a time term: each free node rises by
    // Q dt / c from its previous value.
    {
        const double Q = 1000.0, cap = 2000.0, dt = 0.5, Tp = 20.0;
        Model m = selka_test::grid_model(204, 3, 2, 0.0, 0.3, 0.2);
        m.props[0].tcoef = 0.0;
        m.props[0].q = Q;
        m.props[0].cap = cap;
        WorkFolder wf;
        selka_test::write_npresl(wf, "sc-npresl-struct.tmp", m, [&](double, double) { return Tp; });
        ASSERT_EQ(run_potsolv(wf, m, 1, dt), 0) << wf.read("potsolv.log");
        auto t = read_nresl(wf.read("sc-nresl-struct.tmp"), false);
        ASSERT_EQ(t.size(), m.nodes.size());
        for (const auto& n : m.nodes)
            EXPECT_NEAR(t[n.nog].real(), Tp + Q * dt / cap, 1e-9 * Tp) << "node " << n.nog;
    }
}
