// The tools in the loops they serve: losssum on harmsolv and losscalc runs
// of two in-phase sources, and heatprop, potsolv and heatcheck iterated on
// a slab whose conductivity depends on temperature.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "../solvers/road_fixture.hpp"
#include "coupled_fixture.hpp"

using namespace coupled_test;

namespace {

// A planar strip: a coil (property 2, J0 at 20 degrees) over 0 < x < 3 mm,
// a conductor (property 1) over 3 mm < x < 8 mm, A = 0 at x = 8 mm.
selka_test::Model coil_and_plate(double j0)
{
    const double lx = 8e-3;
    selka_test::Model m = selka_test::grid_model(204, 8, 1, 0.0, lx, 1e-3);
    m.props[0].sigma = 3e7;
    selka_test::ModelProp coil{2};
    coil.j0 = j0;
    coil.j0_phase = 20.0;
    m.props.push_back(coil);
    for (auto& e : m.elems)
        if (e.noe <= 3)
            e.nop = 2;
    for (const auto& n : m.nodes)
        if (std::abs(n.x - lx) < 1e-12)
            m.fixes.push_back({n.nog, 0.0, 0.0});
    return m;
}

// harmsolv and losscalc in one folder; returns the element power file.
std::string joule_powers(const selka_test::Model& m)
{
    WorkFolder wf;
    selka_test::write_mesh(wf, m);
    selka_test::write_props_and_fixc(wf, m, "as");
    // Two properties: maxprp 3 in place of the helper's 2.
    std::string limits = road_test::limits(m, false, 0);
    limits.replace(limits.find(" 0 2 ") + 3, 1, "3");
    wf.write("as-cntl-data.txt", limits + "1 1 0 0 0 0 0\n0 0 50\n" + road_test::iccg_lines);
    wf.write("t-dimension-data.txt", "0\n");
    EXPECT_EQ(wf.run("harmsolv"), 0) << wf.read("harmsolv.log");
    wf.write("pw-cntl-data.txt", "     2     0     1     0\n" +
                                     std::to_string(selka_test::model_maxfelm(m)) +
                                     "  10\n     0     0.000\n     0     5.0E+01   0.000\n");
    wf.write("pw-propev-data.txt", "     0     0\n");
    wf.write("pw-setsum-data.txt", "0 0 1\n1 1 1\n0 0 0\n");
    EXPECT_EQ(wf.run("losscalc"), 0) << wf.read("losscalc.log");
    return wf.read("pw-eresl-struct.tmp");
}

} // namespace

TEST(CouplingToolPhysics, LosssumOfTwoInPhaseSourcesIsThePowerOfTheirSum)
{
    const double j = 2e6;
    const std::string one = joule_powers(coil_and_plate(j));
    const std::string two = joule_powers(coil_and_plate(2 * j));
    const std::string three = joule_powers(coil_and_plate(3 * j));
    WorkFolder wf;
    wf.write("pw-eresl-struct.tmp", two);
    wf.write("pw-eresl1-struct.tmp", one);
    ASSERT_EQ(wf.run("losssum"), 0);
    const std::vector<double> sum = pj_of(wf.read("pw-eresl2-struct.tmp"));
    const std::vector<double> a = pj_of(one), b = pj_of(three);
    ASSERT_EQ(sum.size(), 8u);
    ASSERT_EQ(b.size(), 9u);
    for (int e = 3; e < 8; ++e) {   // the conductor's elements
        ASSERT_GT(a[e], 0.0);
        EXPECT_NEAR(sum[e], b[e], 1e-10 * b[e]) << "element " << e + 1;
        EXPECT_NEAR(b[e], 9.0 * a[e], 1e-10 * b[e]) << "element " << e + 1;
    }
}

TEST(CouplingToolPhysics, TheCouplingLoopConvergesToTheKirchhoffProfile)
{
    // 0 < x < L, T = 0 and 100 at the ends, k = k0 (1 + beta T) given as a
    // table every 10 degrees: exact for a k linear in T.
    const double L = 0.1, k0 = 2.0, beta = 0.01, t1 = 0.0, t2 = 100.0;
    const int nx = 10;
    selka_test::Model m = selka_test::grid_model(204, nx, 1, 0.0, L, L / nx);
    m.props[0].iswtv = 1;
    m.props[0].tcoef = k0;
    for (const auto& n : m.nodes) {
        if (n.x < 1e-12)
            m.fixes.push_back({n.nog, t1, 0.0});
        if (std::abs(n.x - L) < 1e-12)
            m.fixes.push_back({n.nog, t2, 0.0});
    }
    WorkFolder wf;
    selka_test::write_mesh(wf, m);
    selka_test::write_props_and_fixc(wf, m, "sc");
    wf.write("t-dimension-data.txt", "0\n");
    auto cntl = [&](int isproptv) {
        wf.write("sc-cntl-data.txt", road_test::limits(m, true) + "1 1 " + std::to_string(isproptv) +
                                         " 0 0 0\n0 0\n1 1\n500 1e-13 1.0\n0 0\n");
    };
    std::string propsc, inp = "1\n";
    for (const auto& e : m.elems)
        propsc += coupled_test::propsc(e.noe, 0.0, 0.0);
    wf.write("sc-propsc-struct.tmp", propsc + std::string(80, '\0'));
    for (int r = 0; r <= 10; ++r)
        inp += std::to_string(r + 1) + " " + std::to_string(10.0 * r) + " 0 0 " +
               std::to_string(k0 * (1 + beta * 10.0 * r)) + " 0 0\n";
    wf.write("heatprop.inp", inp + "0 0 0 0 0 0 0\n0\n");
    wf.write("heatcheck.inp", "1e-9\n");

    cntl(0);   // the first run with k0
    ASSERT_EQ(wf.run("potsolv"), 0) << wf.read("potsolv.log");
    cntl(1);
    int iterations = 0;
    while (!wf.exists("endflg.dat") && iterations < 60) {
        ++iterations;
        std::filesystem::copy_file(wf.file("sc-nresl-struct.tmp"), wf.file("sc-nresl0-struct.tmp"),
                                   std::filesystem::copy_options::overwrite_existing);
        ASSERT_EQ(wf.run("heatprop"), 0) << wf.read("heatprop.log");
        ASSERT_EQ(wf.run("potsolv"), 0) << wf.read("potsolv.log");
        ASSERT_EQ(wf.run("heatcheck"), 0) << wf.read("heatcheck.log");
    }
    ASSERT_TRUE(wf.exists("endflg.dat")) << wf.read("heatcheck.log");
    EXPECT_GT(iterations, 2);
    // U = k0 (T + beta T^2 / 2) is linear in x.
    auto u = [&](double t) { return k0 * (t + beta * t * t / 2); };
    const auto temps = road_test::read_nresl(wf.read("sc-nresl-struct.tmp"), false);
    ASSERT_EQ(temps.size(), m.nodes.size());
    for (const auto& n : m.nodes) {
        const double un = u(t1) + (u(t2) - u(t1)) * n.x / L;
        const double exact = (-1.0 + std::sqrt(1.0 + 2.0 * beta * un / k0)) / beta;
        EXPECT_NEAR(temps.at(n.nog).real(), exact, 1e-6 * t2) << "x = " << n.x;
    }
    // Far from the linear profile of a constant k.
    const double mid = (-1.0 + std::sqrt(1.0 + beta * (u(t1) + u(t2)) / k0)) / beta;
    EXPECT_GT(std::abs(mid - 50.0), 5.0);
}
