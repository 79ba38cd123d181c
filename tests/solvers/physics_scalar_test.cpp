// Whole potsolv runs against closed-form potentials: patch tests on
// distorted meshes of every element type, convection at a boundary, the
// hollow cylinder, one time step of uniform heating, and the quadratic
// profile of a heated strip on quadratic elements.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "model_writer.hpp"
#include "road_fixture.hpp"
#include "work_folder.hpp"

using selka_test::Model;
using selka_test::WorkFolder;
using namespace road_test;

namespace {

const int kTypes[] = {203, 204, 206, 208};

struct ScalarOptions {
    int dim = 0;
    int belm = 0;           // number of boundary elements in sc-belm-struct.tmp
    int iswtrans = 0;
    double delta_t = 0.0;
};

// Runs potsolv on m; the test fails when the run does. Like the other
// limits, maxbelm leaves room for the end record.
void run_potsolv(WorkFolder& wf, const Model& m, const ScalarOptions& o = {})
{
    selka_test::write_mesh(wf, m);
    selka_test::write_props_and_fixc(wf, m, "sc");
    wf.write("sc-cntl-data.txt", limits(m, true, o.belm + 1) + "1 1 0 0 0 " +
                                     std::to_string(o.belm > 0 ? 1 : 0) + "\n" +
                                     std::to_string(o.iswtrans) + " " +
                                     std::to_string(o.delta_t) + "\n" + iccg_lines);
    wf.write("t-dimension-data.txt", std::to_string(o.dim) + "\n");
    ASSERT_EQ(wf.run("potsolv"), 0) << wf.read("potsolv.log");
}

// Fixes the nodes where at(x) holds to value(x, y).
template <class At, class F>
void fix_where(Model& m, At at, F value)
{
    for (const auto& n : m.nodes)
        if (at(n.x, n.y))
            m.fixes.push_back({n.nog, value(n.x, n.y), 0.0});
}

// Largest node error of the hollow cylinder a < r < b, T(a) = T1,
// T(b) = T2, on nx cells across the wall.
double hollow_cylinder_error(int nx)
{
    const double a = 0.1, b = 0.4, T1 = 100.0, T2 = 20.0;
    Model m = selka_test::grid_model(204, nx, 1, a, b - a, 0.05);
    fix_where(m, [&](double r, double) { return r == a || r == b; },
              [&](double r, double) { return r == a ? T1 : T2; });
    WorkFolder wf;
    ScalarOptions o;
    o.dim = 1;
    run_potsolv(wf, m, o);
    auto t = read_nresl(wf.read("sc-nresl-struct.tmp"), false);
    double worst = 0.0;
    for (const auto& n : m.nodes) {
        const double exact = T1 + (T2 - T1) * std::log(n.x / a) / std::log(b / a);
        worst = std::max(worst, std::abs(t[n.nog].real() - exact));
    }
    return worst;
}

} // namespace

TEST(PhysicsScalar, LinearPotentialIsExactOnDistortedMeshes)
{
    // phi = a + b x + c y: H = (-b, -c) and B = k H everywhere.
    const double a = 3.0, b = 2.0, c = -5.0, k = 2.5, x0 = 0.1, lx = 0.3, ly = 0.3;
    for (int type : kTypes) {
        SCOPED_TRACE(type);
        Model m = selka_test::grid_model(type, 3, 3, x0, lx, ly, 0.25);
        m.props[0].tcoef = k;
        auto exact = [&](double x, double y) { return a + b * x + c * y; };
        for (int nog : selka_test::boundary_nodes(m, x0, lx, ly))
            for (const auto& n : m.nodes)
                if (n.nog == nog)
                    m.fixes.push_back({nog, exact(n.x, n.y), 0.0});
        WorkFolder wf;
        run_potsolv(wf, m);
        auto t = read_nresl(wf.read("sc-nresl-struct.tmp"), false);
        ASSERT_EQ(t.size(), m.nodes.size());
        for (const auto& n : m.nodes)
            EXPECT_NEAR(t[n.nog].real(), exact(n.x, n.y), 1e-9 * 3.0) << "node " << n.nog;
        auto el = read_eresl<sc_eresl>(wf.read("sc-eresl-struct.tmp"));
        ASSERT_EQ(el.size(), m.elems.size());
        for (const auto& r : el) {
            EXPECT_NEAR(r.h[0], -b, 1e-9 * std::abs(b)) << "element " << r.noe;
            EXPECT_NEAR(r.h[1], -c, 1e-9 * std::abs(c)) << "element " << r.noe;
            EXPECT_NEAR(r.b[0], -k * b, 1e-9 * k * std::abs(b)) << "element " << r.noe;
            EXPECT_NEAR(r.b[1], -k * c, 1e-9 * k * std::abs(c)) << "element " << r.noe;
        }
    }
}

TEST(PhysicsScalar, ConvectionAtOneEnd)
{
    // T(0) = T0, -k T'(L) = h (T(L) - T_inf): the linear profile
    // T = T0 + (T_inf - T0) h x / (k + h L), exact at the nodes.
    const double L = 0.5, k = 4.0, h = 10.0, T0 = 100.0, Tinf = 20.0;
    const int nx = 10;
    for (int type : {204, 208}) {
        SCOPED_TRACE(type);
        Model m = selka_test::grid_model(type, nx, 1, 0.0, L, 0.05);
        m.props[0].tcoef = k;
        fix_where(m, [](double x, double) { return x == 0.0; }, [&](double, double) { return T0; });
        // The end line x = L: its two corners, and for 208 the mid-side node.
        const int p = type == 208 ? 2 : 1, fx = p * nx + 1;
        std::vector<int> line = {fx, 2 * fx};
        if (p == 2)
            line = {fx, 3 * fx, 2 * fx};
        WorkFolder wf;
        selka_test::write_sc_belm(wf, {line}, h, Tinf);
        ScalarOptions o;
        o.belm = 1;
        run_potsolv(wf, m, o);
        auto t = read_nresl(wf.read("sc-nresl-struct.tmp"), false);
        ASSERT_EQ(t.size(), m.nodes.size());
        for (const auto& n : m.nodes) {
            const double exact = T0 + (Tinf - T0) * h * n.x / (k + h * L);
            EXPECT_NEAR(t[n.nog].real(), exact, 1e-9 * T0) << "x = " << n.x;
        }
    }
}

TEST(PhysicsScalar, HollowCylinderErrorFallsFourfold)
{
    const double coarse = hollow_cylinder_error(8), fine = hollow_cylinder_error(16);
    ASSERT_GT(fine, 0.0);
    EXPECT_LT(coarse, 0.5);   // of a 80-degree drop
    EXPECT_GT(coarse / fine, 3.5);
    EXPECT_LT(coarse / fine, 4.5);
}

TEST(PhysicsScalar, UniformHeatingStepWithAllNodesFree)
{
    // No fixed node and a uniform previous temperature: one backward-Euler
    // step raises every node by Q dt / c.
    const double Q = 1000.0, cap = 2000.0, dt = 0.5, Tp = 20.0;
    for (int type : kTypes) {
        SCOPED_TRACE(type);
        Model m = selka_test::grid_model(type, 3, 2, 0.0, 0.3, 0.2, 0.25);
        m.props[0].tcoef = 3.0;
        m.props[0].q = Q;
        m.props[0].cap = cap;
        WorkFolder wf;
        selka_test::write_npresl(wf, "sc-npresl-struct.tmp", m, [&](double, double) { return Tp; });
        ScalarOptions o;
        o.iswtrans = 1;
        o.delta_t = dt;
        run_potsolv(wf, m, o);
        auto t = read_nresl(wf.read("sc-nresl-struct.tmp"), false);
        ASSERT_EQ(t.size(), m.nodes.size());
        for (const auto& n : m.nodes)
            EXPECT_NEAR(t[n.nog].real(), Tp + Q * dt / cap, 1e-9 * Tp) << "node " << n.nog;
    }
}

TEST(PhysicsScalar, QuadraticElementsReproduceTheHeatedStripExactly)
{
    // -k T'' = Q, T(0) = T(L) = 0: T = Q x (L - x) / (2 k), a quadratic
    // that 206 and 208 elements hold exactly, mid-side nodes included.
    const double L = 0.2, k = 4.0, Q = 1000.0;
    for (int type : {206, 208}) {
        SCOPED_TRACE(type);
        Model m = selka_test::grid_model(type, 4, 1, 0.0, L, 0.05);
        m.props[0].tcoef = k;
        m.props[0].q = Q;
        fix_where(m, [&](double x, double) { return x == 0.0 || x == L; },
                  [](double, double) { return 0.0; });
        WorkFolder wf;
        run_potsolv(wf, m);
        auto t = read_nresl(wf.read("sc-nresl-struct.tmp"), false);
        ASSERT_EQ(t.size(), m.nodes.size());
        const double peak = Q * L * L / (8.0 * k);
        for (const auto& n : m.nodes)
            EXPECT_NEAR(t[n.nog].real(), Q * n.x * (L - n.x) / (2.0 * k), 1e-9 * peak)
                << "x = " << n.x;
        // H = -T' = -Q (L - 2 x) / (2 k) at the element centres, exactly.
        const auto el = read_eresl<sc_eresl>(wf.read("sc-eresl-struct.tmp"));
        ASSERT_EQ(el.size(), m.elems.size());
        const double h = L / 4;
        for (const auto& r : el) {
            // Cell of the element and its centre: the quadrilateral's middle
            // or the centroid of the triangle (two per cell).
            const int cell = type == 208 ? r.noe - 1 : (r.noe - 1) / 2;
            double xc = (cell + 0.5) * h;
            if (type == 206)
                xc = (cell + ((r.noe % 2 == 1) ? 2.0 / 3.0 : 1.0 / 3.0)) * h;
            const double exact = -Q * (L - 2.0 * xc) / (2.0 * k);
            EXPECT_NEAR(r.h[0], exact, 1e-9 * Q * L / k) << "element " << r.noe;
            EXPECT_NEAR(r.h[1], 0.0, 1e-9 * Q * L / k) << "element " << r.noe;
        }
    }
}
