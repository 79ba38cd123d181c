// probeval2 on harmsolv's uniform field: a square of air whose boundary
// holds A = a0 + c y - b0 x gives B = (dA/dy, -dA/dx) = (c, b0) everywhere,
// and the potential is linear, so every interior point must see the applied
// B and the linear A exactly (to the printed digits).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../solvers/road_fixture.hpp"
#include "model_writer.hpp"
#include "msh_fixture.hpp"
#include "probe_full_fixture.hpp"
#include "resl_records.hpp"
#include "work_folder.hpp"

using selka_test::lines_of;
using selka_test::WorkFolder;

TEST(Probeval2Physics, UniformFieldOfAHarmonicRun)
{
    const double L = 0.04, a0 = 1e-3, b0 = 0.5, c = -0.2;
    const int n = 4;
    auto potential = [&](double x, double y) { return a0 + c * y - b0 * x; };
    selka_test::Model m = selka_test::grid_model(204, n, n, 0.0, L, L);
    for (int nog : selka_test::boundary_nodes(m, 0.0, L, L))
        for (const auto& nd : m.nodes)
            if (nd.nog == nog)
                m.fixes.push_back({nog, potential(nd.x, nd.y), 0.0});

    WorkFolder w;
    selka_test::write_mesh(w, m);
    selka_test::write_props_and_fixc(w, m, "as");
    w.write("as-cntl-data.txt", road_test::limits(m, false) + "1 1 0 0 0 0 0\n0 0 50.0\n" +
                                    road_test::iccg_lines);
    w.write("t-dimension-data.txt", "0\n");
    ASSERT_EQ(w.run("harmsolv"), 0) << w.read("harmsolv.log");
    const auto a = road_test::read_nresl(w.read("as-nresl-struct.tmp"), true);
    const auto el = road_test::read_eresl<as_eresl>(w.read("as-eresl-struct.tmp"));
    ASSERT_EQ(a.size(), m.nodes.size());
    ASSERT_EQ(el.size(), m.elems.size());

    // The run's own values, as a post file: node potentials (real part),
    // element B, |B|, centre, area and pj.
    std::vector<selka_test::MshNode> nodes;
    std::string pst = "NODE\n";
    for (const auto& nd : m.nodes) {
        ASSERT_EQ(nd.nog, static_cast<int>(nodes.size()) + 1);
        nodes.push_back({nd.x * 1000.0, nd.y * 1000.0});
        pst += std::to_string(nd.nog) + "\n" + probe_full::num(a.at(nd.nog).real()) + "\n";
    }
    pst += "-1\nELEM\n";
    std::vector<selka_test::MshElem> elems;
    const double h = L / n;
    for (std::size_t e = 0; e < el.size(); ++e) {
        elems.push_back({204, 1, m.elems[e].nodes});
        const double bx = el[e].b[0].real(), by = el[e].b[1].real();
        double cx = 0, cy = 0;
        for (int nog : m.elems[e].nodes) {
            cx += m.nodes[static_cast<std::size_t>(nog - 1)].x / 4;
            cy += m.nodes[static_cast<std::size_t>(nog - 1)].y / 4;
        }
        pst += std::to_string(e + 1) + "\n" + probe_full::num(bx) + ", " + probe_full::num(by) +
               ", 0.0, " + probe_full::num(std::hypot(bx, by)) + ", " + probe_full::num(cx) + ", " +
               probe_full::num(cy) + ", 0.0, " + probe_full::num(h * h) + ", 0.0\n";
    }
    w.write("Model.msh", selka_test::msh_text(nodes, elems));
    w.write("Model.pst", pst + "-1\n");

    // Interior points, off the mesh lines and on them.
    const double pts[][2] = {{0.013, 0.017}, {0.02, 0.02}, {0.0051, 0.0349}, {0.03, 0.011}};
    std::string pin;
    for (std::size_t i = 0; i < std::size(pts); ++i)
        pin += std::to_string(i + 1) + ", " + probe_full::num(pts[i][0]) + ", " +
               probe_full::num(pts[i][1]) + "\n";
    w.write("Model.pin", pin + "0\n");
    for (const char* walk : {"0", "1"}) {
        ASSERT_EQ(w.run("probeval2", {"Model.pin", "Model.field", "Model.msh", "Model.pst",
                                      "probe.log", walk}),
                  0)
            << w.read("probe.log");
        const std::vector<std::string> out = lines_of(w.read("Model.field"));
        ASSERT_EQ(out.size(), std::size(pts));
        for (std::size_t i = 0; i < out.size(); ++i) {
            const std::vector<double> v = probe_full::numbers(out[i]);
            ASSERT_EQ(v.size(), 9u);
            const double x = pts[i][0], y = pts[i][1];
            // Seven printed digits; the solve itself is exact for a linear A.
            EXPECT_NEAR(v[3], c, 1e-6) << "Bx, point " << i + 1 << " walk " << walk;
            EXPECT_NEAR(v[4], b0, 1e-6) << "By, point " << i + 1 << " walk " << walk;
            EXPECT_NEAR(v[6], std::hypot(c, b0), 1e-6) << "|B|, point " << i + 1;
            EXPECT_NEAR(v[8], potential(x, y), 1e-9) << "A, point " << i + 1 << " walk " << walk;
        }
    }
}
