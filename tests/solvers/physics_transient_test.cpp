// Whole transolv runs: one time step of a uniformly driven conductor, and
// the Gauss-Seidel and conjugate-gradient solvers on the same system.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "model_writer.hpp"
#include "road_fixture.hpp"
#include "work_folder.hpp"

using selka_test::Model;
using selka_test::WorkFolder;
using namespace road_test;

namespace {

// Runs transolv on m with one time step dt from the previous potentials
// prev(x, y), with the solver lines given; returns the node potentials.
std::map<int, std::complex<double>> run_step(const Model& m, double dt,
                                             double (*prev)(double, double),
                                             const std::string& solver_lines)
{
    WorkFolder wf;
    selka_test::write_mesh(wf, m);
    selka_test::write_props_and_fixc(wf, m, "at");
    selka_test::write_npresl(wf, "at-npresl-struct.tmp", m, prev);
    wf.write("at-cntl-data.txt", limits(m, false) + "1 1 0 0 0 0 0\n1 " + std::to_string(dt) +
                                     "\n" + solver_lines);
    wf.write("t-dimension-data.txt", "0\n");
    EXPECT_EQ(wf.run("transolv"), 0) << wf.read("transolv.log");
    return read_nresl(wf.read("at-nresl-struct.tmp"), false);
}

} // namespace

TEST(PhysicsTransient, UniformCurrentInAFreeConductor)
{
    // No fixed node: sigma (A - A_prev) / dt = J0 everywhere, so every node
    // moves by J0 dt / sigma from a uniform previous potential.
    const double J0 = 2e6, sigma = 5e7, dt = 0.01, Ap = 0.003;
    for (int type : {203, 204, 206, 208}) {
        SCOPED_TRACE(type);
        Model m = selka_test::grid_model(type, 3, 2, 0.0, 0.3, 0.2, 0.25);
        m.props[0].sigma = sigma;
        m.props[0].j0 = J0;
        auto a = run_step(m, dt, [](double, double) { return 0.003; }, iccg_lines);
        ASSERT_EQ(a.size(), m.nodes.size());
        for (const auto& n : m.nodes)
            EXPECT_NEAR(a[n.nog].real(), Ap + J0 * dt / sigma, 1e-9 * Ap) << "node " << n.nog;
    }
}

TEST(PhysicsTransient, GaussSeidelAndConjugateGradientsAgree)
{
    // A diffusion step from a non-uniform start between fixed ends.
    const double L = 0.1;
    const int nx = 8;
    Model m = selka_test::grid_model(204, nx, 2, 0.0, L, 0.05, 0.2);
    m.props[0].sigma = 1e6;
    m.props[0].j0 = 1e5;
    for (const auto& n : m.nodes)
        if (n.x == 0.0 || n.x == L)
            m.fixes.push_back({n.nog, n.x == 0.0 ? 1e-3 : 0.0, 0.0});
    auto start = [](double x, double y) { return 1e-3 * std::sin(31.0 * x) * (1.0 + 10.0 * y); };
    const auto cg = run_step(m, 0.002, start, "1 0\n5000 1e-12 1.0\n0 0\n");
    const auto gs = run_step(m, 0.002, start, "2 0\n20000 1e-12 1.0\n0 0\n");
    ASSERT_EQ(cg.size(), m.nodes.size());
    ASSERT_EQ(gs.size(), m.nodes.size());
    double peak = 0.0;
    for (const auto& [nog, v] : cg)
        peak = std::max(peak, std::abs(v.real()));
    ASSERT_GT(peak, 0.0);
    for (const auto& [nog, v] : cg)
        EXPECT_NEAR(gs.at(nog).real(), v.real(), 1e-8 * peak) << "node " << nog;
}
