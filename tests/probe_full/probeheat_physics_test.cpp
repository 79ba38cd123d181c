// probeheat on potsolv's heated slab: -k T'' = Q with T(0) = 10, T(L) = 30,
// T = 10 + 20 x / L + Q x (L - x) / (2 k). The nodal temperatures are exact
// in one dimension, so at the cells' mid-lines the linear interpolation
// lies h^2 Q / (8 k) below the analytic T, and never further.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../solvers/road_fixture.hpp"
#include "model_writer.hpp"
#include "msh_fixture.hpp"
#include "probe_full_fixture.hpp"
#include "work_folder.hpp"

using selka_test::lines_of;
using selka_test::WorkFolder;

TEST(ProbeheatPhysics, HeatedSlabAtCellMidLines)
{
    const double L = 0.1, k = 50.0, Q = 1e5, ly = 0.02;
    const int nx = 10, ny = 2;
    const double h = L / nx;
    selka_test::Model m = selka_test::grid_model(204, nx, ny, 0.0, L, ly);
    m.props[0].tcoef = k;
    m.props[0].q = Q;
    for (const auto& n : m.nodes)
        if (n.x == 0.0 || n.x == L)
            m.fixes.push_back({n.nog, n.x == 0.0 ? 10.0 : 30.0, 0.0});

    WorkFolder w;
    selka_test::write_mesh(w, m);
    selka_test::write_props_and_fixc(w, m, "sc");
    w.write("sc-cntl-data.txt", road_test::limits(m, true, 1) + "1 1 0 0 0 0\n0 0.0\n" +
                                    road_test::iccg_lines);
    w.write("t-dimension-data.txt", "0\n");
    ASSERT_EQ(w.run("potsolv"), 0) << w.read("potsolv.log");
    const auto t = road_test::read_nresl(w.read("sc-nresl-struct.tmp"), false);
    ASSERT_EQ(t.size(), m.nodes.size());

    // The same mesh in millimetres and the solved temperatures as one step.
    std::vector<selka_test::MshNode> nodes;
    std::string pst = "TEMP\n1\nNODE\n";
    for (const auto& n : m.nodes) {
        ASSERT_EQ(n.nog, static_cast<int>(nodes.size()) + 1);
        nodes.push_back({n.x * 1000.0, n.y * 1000.0});
        pst += std::to_string(n.nog) + "\n" + probe_full::num(t.at(n.nog).real()) + "\n";
    }
    std::vector<selka_test::MshElem> elems;
    for (const auto& e : m.elems)
        elems.push_back({204, 1, e.nodes});
    w.write("Model.msh", selka_test::msh_text(nodes, elems));
    w.write("Temp.pst", pst + "-1\n");

    auto exact = [&](double x) { return 10 + 20 * x / L + Q * x * (L - x) / (2 * k); };
    std::string ctl;
    std::vector<double> xs;
    for (int i = 0; i < nx; ++i)
        for (double y : {0.0031, 0.0137}) {
            xs.push_back((i + 0.5) * h);
            ctl += std::to_string(xs.size()) + " " + probe_full::num(xs.back()) + " " +
                   probe_full::num(y) + "\n";
        }
    w.write("ctl.txt", ctl + "0\n");
    ASSERT_EQ(w.run("probeheat", {"ctl.txt", "out.csv", "Model.msh", "Temp.pst", "heat.log"}), 0)
        << w.read("heat.log");
    const std::vector<std::string> out = lines_of(w.read("out.csv"));
    ASSERT_EQ(out.size(), xs.size());
    const double bound = h * h * Q / (8 * k);   // 0.025 K
    const double rounding = 3e-5;   // seven printed digits and 32-bit at about 30 K
    for (std::size_t i = 0; i < xs.size(); ++i) {
        const double below = exact(xs[i]) - probe_full::numbers(out[i])[3];
        EXPECT_LE(std::abs(below), bound + rounding) << "x = " << xs[i];
        EXPECT_NEAR(below, bound, rounding) << "x = " << xs[i];
    }
}
