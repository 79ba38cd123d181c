// The README's recipe for "Model.pst" and "Temp.pst", run through /bin/sh
// as it stands on what the suite writes: reswrite's "Model_post.pst" for
// probeval2 and probeval, the node tables of two potsolv runs for
// probeheat2 and probeheat. The values at the points are known exactly.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../honest/honest_fixture.hpp"
#include "../probe_full/probe_full_fixture.hpp"
#include "msh_fixture.hpp"
#include "resl_records.hpp"
#include "struct_bytes.hpp"

using probe_full::numbers;
using selka_test::Bytes;
using selka_test::lines_of;
using selka_test::WorkFolder;

namespace {

namespace fs = std::filesystem;

// The ```sh blocks of postproc/README.md after the heading of the recipe.
std::vector<std::string> recipe_blocks()
{
    std::ifstream in(fs::path(SELKA_SOURCE_DIR) / "postproc" / "README.md", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    const std::string readme = s.str();
    std::vector<std::string> blocks;
    std::size_t at = readme.find("\n## Model.pst and Temp.pst from the suite's files\n");
    const std::size_t next = readme.find("\n## ", at + 1);
    while (at != std::string::npos) {
        const std::size_t open = readme.find("\n```sh\n", at);
        if (open == std::string::npos || open > next)
            break;
        const std::size_t close = readme.find("\n```\n", open + 1);
        blocks.push_back(readme.substr(open + 7, close - open - 6));
        at = close;
    }
    return blocks;
}

void run_block(WorkFolder& wf, const std::string& block)
{
    wf.write("recipe.sh", block);
    ASSERT_EQ(wf.run("/bin/sh", {"-e", "recipe.sh"}), 0) << wf.stderr_text();
    EXPECT_EQ(wf.stderr_text(), "");
    std::filesystem::remove(wf.file("recipe.sh"));
}

// A 2 x 2 grid of 10 mm quadrilaterals, nodes row by row.
std::vector<selka_test::MshNode> grid_mesh(const WorkFolder& wf)
{
    std::vector<selka_test::MshNode> nodes;
    std::vector<selka_test::MshElem> elems;
    selka_test::msh_grid(2, 2, 10.0, false, [](int, int) { return 1; }, nodes, elems);
    wf.write("Model.msh", selka_test::msh_text(nodes, elems));
    return nodes;
}

double potential(double x, double y)
{
    return 1 + 2 * x + 3 * y;
}

// reswrite's inputs on the grid: a linear potential, B = (0.5, -0.25, 0)
// and pj 7 in every element.
void write_reswrite_inputs(const WorkFolder& wf, const std::vector<selka_test::MshNode>& nodes)
{
    std::string log;
    for (int k = 1; k <= 29; ++k)
        log += "\n";
    wf.write("losscalc.log", log + "      pj(=jc*ec)   ===     2.80000e-03 \n");
    wf.write("Ana.csv", "Grid of four\n");
    std::vector<as_nresl> nresl(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        nresl[i].nog = static_cast<int>(i + 1);
        nresl[i].aval = {potential(nodes[i].x * 1e-3, nodes[i].y * 1e-3), 0.3};
    }
    wf.write("as-nresl-struct.tmp", selka_test::records_bytes(nresl));
    std::vector<as_eresl> eresl(4);
    Bytes cntr, vole, power;
    for (int e = 0; e < 4; ++e) {
        eresl[e].noe = e + 1;
        eresl[e].itype = 204;
        eresl[e].b[0] = 0.5;
        eresl[e].b[1] = -0.25;
        cntr.i32(e + 1).f64(0.005 + 0.01 * (e % 2)).f64(0.005 + 0.01 * (e / 2)).f64(0.0);
        vole.i32(e + 1).f64(1e-4);
        power.i32(e + 1).i32(204).i32(1).i32(0).f64(0).f64(0).f64(0).f64(7.0).f64(0);
    }
    wf.write("as-eresl-struct.tmp", selka_test::records_bytes(eresl));
    wf.write("t-felm-cntr.tmp", cntr.i32(0).s);
    wf.write("t-felm-vole.tmp", vole.i32(0).s);
    wf.write("pw-eresl-struct.tmp", power.zeros(56).s);
}

} // namespace

TEST(PstRecipe, ModelPstFromTheResultFile)
{
    const std::vector<std::string> blocks = recipe_blocks();
    ASSERT_EQ(blocks.size(), 2u) << "postproc/README.md holds the two recipe blocks";
    WorkFolder wf;
    const auto nodes = grid_mesh(wf);
    write_reswrite_inputs(wf, nodes);
    ASSERT_EQ(wf.run("reswrite"), 0) << wf.stderr_text();
    run_block(wf, blocks[0]);
    const std::vector<std::string> pst = lines_of(wf.read("Model.pst"));
    ASSERT_GT(pst.size(), 3u);
    EXPECT_EQ(pst[0], "GVAL");

    const double pts[3][2] = {{0.0125, 0.0025}, {0.0031, 0.0177}, {0.02, 0.02}};
    wf.write("Model.pin", "1, 0.0125, 0.0025\n2 0.0031 0.0177\n3,0.02,0.02\n0\n");
    ASSERT_EQ(wf.run("probeval2", {"Model.pin", "Model.field", "Model.msh", "Model.pst",
                                   "probe.log", "0"}),
              0)
        << wf.stderr_text();
    const std::vector<std::string> field = lines_of(wf.read("Model.field"));
    ASSERT_EQ(field.size(), 3u);
    const double magnitude = std::sqrt(0.5 * 0.5 + 0.25 * 0.25);
    for (int i = 0; i < 3; ++i) {
        const std::vector<double> v = numbers(field[static_cast<std::size_t>(i)]);
        ASSERT_EQ(v.size(), 9u);
        const double x = pts[i][0], y = pts[i][1];
        // The node values carry the six digits of "Model_post.pst".
        const double want[9] = {x, y, 0.0, 0.5, -0.25, 0.0, magnitude, 7.0, potential(x, y)};
        for (int c = 0; c < 9; ++c)
            EXPECT_NEAR(v[static_cast<std::size_t>(c)], want[c], 5e-6 * (1 + std::abs(want[c])))
                << "point " << i << " column " << c;
    }

    // probeval reads the same layout: B and the loss value are uniform.
    wf.write("ctl.txt", "1 0.0125 0.0025\n0\n");
    ASSERT_EQ(wf.run("probeval", {"ctl.txt", "out.csv", "Model.pst", "probeval.log"}), 0)
        << wf.stderr_text();
    const std::vector<double> v = numbers(lines_of(wf.read("out.csv")).at(0));
    ASSERT_EQ(v.size(), 7u);
    EXPECT_NEAR(v[3], 0.5, 1e-4);
    EXPECT_NEAR(v[4], -0.25, 1e-4);
    EXPECT_NEAR(v[5], magnitude, 1e-4);
    EXPECT_NEAR(v[6], 7.0, 1e-3);
}

// A slab 0.2 m wide with both faces at 0 and a uniform source q: the
// temperature q x (L - x) / (2 k), exact at the nodes of the linear
// elements and constant along y; steps of q and 2 q.
TEST(PstRecipe, TempPstFromTheNodeTablesOfTwoRuns)
{
    const std::vector<std::string> blocks = recipe_blocks();
    ASSERT_EQ(blocks.size(), 2u);
    const double q = 1000.0, len = honest_test::slab_l, k = honest_test::slab_k;
    WorkFolder wf;
    const honest_test::Model base = honest_test::heated_slab(4, q);
    for (int step = 1; step <= 2; ++step) {
        honest_test::Model m = base;
        m.props[0].q = step * q;
        honest_test::write_case(wf, honest_test::scalar, m, "1 1\n500 1e-12 1.0\n0 0\n");
        ASSERT_EQ(wf.run("potsolv"), 0) << wf.read("potsolv.log");
        fs::rename(wf.file("sc-node-resl.txt"),
                   wf.file("sc-node-resl-0000" + std::to_string(step) + ".txt"));
    }
    run_block(wf, blocks[1]);
    const std::vector<std::string> pst = lines_of(wf.read("Temp.pst"));
    ASSERT_GE(pst.size(), 3u);
    EXPECT_EQ(pst[1], "2");

    // The mesh text of the slab, in millimetres.
    std::vector<selka_test::MshNode> nodes;
    for (std::size_t i = 0; i < base.nodes.size(); ++i) {
        ASSERT_EQ(base.nodes[i].nog, static_cast<int>(i + 1));
        nodes.push_back({base.nodes[i].x * 1000.0, base.nodes[i].y * 1000.0});
    }
    std::vector<selka_test::MshElem> elems;
    for (const auto& e : base.elems)
        elems.push_back({e.type, 1, e.nodes});
    wf.write("Model.msh", selka_test::msh_text(nodes, elems));

    const double pts[3][2] = {{0.05, 0.013}, {0.1, 0.171}, {0.15, 0.0}};
    auto exact = [&](int step, double x) { return step * q * x * (len - x) / (2 * k); };
    wf.write("Model.pin", "1 0.05 0.013\n2 0.1 0.171\n3 0.15 0.0\n0\n");
    ASSERT_EQ(wf.run("probeheat2", {"Model.pin", "Temp.field", "Model.msh", "Temp.pst",
                                    "probe.log", "1"}),
              0)
        << wf.stderr_text();
    // Both tools write the points of step 1, then of step 2: x, y, 0, T.
    auto check_steps = [&](const std::string& text) {
        const std::vector<std::string> lines = lines_of(text);
        ASSERT_EQ(lines.size(), 6u);
        for (int s = 1; s <= 2; ++s)
            for (int p = 0; p < 3; ++p) {
                const std::vector<double> v =
                    numbers(lines[static_cast<std::size_t>((s - 1) * 3 + p)]);
                ASSERT_EQ(v.size(), 4u);
                EXPECT_NEAR(v[3], exact(s, pts[p][0]), 1e-5 * exact(s, len / 2))
                    << "step " << s << " point " << p;
            }
    };
    check_steps(wf.read("Temp.field"));

    // probeheat (32-bit) reads the same file in the geometry's node order.
    wf.write("ctl.txt", "1 0.05 0.013\n2 0.1 0.171\n3 0.15 0.0\n0\n");
    ASSERT_EQ(wf.run("probeheat", {"ctl.txt", "out.csv", "Model.msh", "Temp.pst", "ph.log"}), 0)
        << wf.stderr_text();
    check_steps(wf.read("out.csv"));
}
