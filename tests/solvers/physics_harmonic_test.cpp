// Whole harmonic solver runs against closed-form fields: patch tests on
// distorted meshes of every element type, planar and axisymmetric, the
// convergence of the skin effect and its eddy currents, and the static limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <string>

#include "model_writer.hpp"
#include "road_fixture.hpp"
#include "work_folder.hpp"

using selka_test::Model;
using selka_test::WorkFolder;
using namespace road_test;

namespace {

using cplx = std::complex<double>;

// Runs harmsolv on m at frequency f (Hz) in planar (dim 0) or axisymmetric
// (dim 1) form; the test fails when the run does.
void run_harmsolv(WorkFolder& wf, const Model& m, double f, int dim)
{
    selka_test::write_mesh(wf, m);
    selka_test::write_props_and_fixc(wf, m, "as");
    wf.write("as-cntl-data.txt", limits(m, false) + "1 1 0 0 0 0 0\n0 0 " + std::to_string(f) +
                                     "\n" + iccg_lines);
    wf.write("t-dimension-data.txt", std::to_string(dim) + "\n");
    ASSERT_EQ(wf.run("harmsolv"), 0) << wf.read("harmsolv.log");
}

// Fixes every boundary node of a grid model at the value of a(x, y).
template <class F>
void fix_boundary(Model& m, double x0, double lx, double ly, F a)
{
    for (int nog : selka_test::boundary_nodes(m, x0, lx, ly))
        for (const auto& n : m.nodes)
            if (n.nog == nog)
                m.fixes.push_back({nog, a(n.x, n.y), 0.0});
}

const int kTypes[] = {203, 204, 206, 208};

// Skin effect in a slab 0 < x < L with A(0) = 1, A(L) = 0 (see the
// analytic road test): exact A and the run's node values and elements.
struct SkinRun {
    double worst = 0.0;   // largest node error
    std::vector<as_eresl> elems;
    std::map<int, cplx> a;
};
const double kSkinF = 50.0, kSkinDelta = 1e-3, kSkinL = 5e-3;
const double kSkinOmega = kSkinF * 6.2831852;
const double kSkinSigma = 2.0 / (kSkinOmega * mu0 * kSkinDelta * kSkinDelta);

cplx skin_exact(double x)
{
    const cplx k(1.0 / kSkinDelta, 1.0 / kSkinDelta);
    return std::sinh(k * (kSkinL - x)) / std::sinh(k * kSkinL);
}

SkinRun run_skin(int nx)
{
    SkinRun out;
    Model m = selka_test::grid_model(204, nx, 1, 0.0, kSkinL, kSkinL / nx);
    m.props[0].sigma = kSkinSigma;
    for (const auto& n : m.nodes)
        if (n.x == 0.0 || n.x == kSkinL)
            m.fixes.push_back({n.nog, n.x == 0.0 ? 1.0 : 0.0, 0.0});
    WorkFolder wf;
    run_harmsolv(wf, m, kSkinF, 0);
    out.a = read_nresl(wf.read("as-nresl-struct.tmp"), true);
    out.elems = read_eresl<as_eresl>(wf.read("as-eresl-struct.tmp"));
    for (const auto& n : m.nodes)
        out.worst = std::max(out.worst, std::abs(out.a[n.nog] - skin_exact(n.x)));
    return out;
}

} // namespace

TEST(PhysicsHarmonic, LinearPotentialIsExactOnDistortedMeshes)
{
    // A = a x + b y: no current, uniform B = (b, -a), H = B / mu0.
    const double a = 0.7, b = -1.3, x0 = 0.1, lx = 0.3, ly = 0.2;
    for (int type : kTypes) {
        SCOPED_TRACE(type);
        Model m = selka_test::grid_model(type, 3, 3, x0, lx, ly, 0.25);
        auto exact = [&](double x, double y) { return a * x + b * y; };
        fix_boundary(m, x0, lx, ly, exact);
        WorkFolder wf;
        run_harmsolv(wf, m, 50.0, 0);
        auto av = read_nresl(wf.read("as-nresl-struct.tmp"), true);
        ASSERT_EQ(av.size(), m.nodes.size());
        for (const auto& n : m.nodes) {
            const double e = exact(n.x, n.y);
            EXPECT_NEAR(av[n.nog].real(), e, 1e-9 * 0.5) << "node " << n.nog;
            EXPECT_NEAR(av[n.nog].imag(), 0.0, 1e-9 * 0.5) << "node " << n.nog;
        }
        auto el = read_eresl<as_eresl>(wf.read("as-eresl-struct.tmp"));
        ASSERT_EQ(el.size(), m.elems.size());
        for (const auto& r : el) {
            EXPECT_NEAR(r.b[0].real(), b, 1e-9 * std::abs(b)) << "element " << r.noe;
            EXPECT_NEAR(r.b[1].real(), -a, 1e-9 * std::abs(a)) << "element " << r.noe;
            EXPECT_NEAR(r.h[0].real(), b / mu0, 1e-9 * std::abs(b) / mu0) << "element " << r.noe;
            EXPECT_NEAR(r.h[1].real(), -a / mu0, 1e-9 * std::abs(a) / mu0) << "element " << r.noe;
            EXPECT_EQ(r.j[2], cplx(0.0)) << "element " << r.noe;
        }
    }
}

TEST(PhysicsHarmonic, AxisymmetricUniformFieldIsExactOnDistortedMeshes)
{
    // A_theta = B0 r / 2 is the potential of the uniform field Bz = B0.
    const double B0 = 0.8, r0 = 0.1, lr = 0.3, lz = 0.3;
    for (int type : kTypes) {
        SCOPED_TRACE(type);
        Model m = selka_test::grid_model(type, 3, 3, r0, lr, lz, 0.25);
        auto exact = [&](double r, double) { return B0 * r / 2.0; };
        fix_boundary(m, r0, lr, lz, exact);
        WorkFolder wf;
        run_harmsolv(wf, m, 50.0, 1);
        auto av = read_nresl(wf.read("as-nresl-struct.tmp"), true);
        ASSERT_EQ(av.size(), m.nodes.size());
        for (const auto& n : m.nodes)
            EXPECT_NEAR(av[n.nog].real(), exact(n.x, n.y), 1e-9 * B0 * (r0 + lr))
                << "node " << n.nog;
        auto el = read_eresl<as_eresl>(wf.read("as-eresl-struct.tmp"));
        ASSERT_EQ(el.size(), m.elems.size());
        for (const auto& r : el) {
            EXPECT_NEAR(r.b[0].real(), 0.0, 1e-9 * B0) << "element " << r.noe;
            EXPECT_NEAR(r.b[1].real(), B0, 1e-9 * B0) << "element " << r.noe;
        }
    }
}

TEST(PhysicsHarmonic, SkinEffectErrorFallsFourfoldAndEddyCurrentsFollow)
{
    const SkinRun coarse = run_skin(20), fine = run_skin(40);
    ASSERT_GT(fine.worst, 0.0);
    const double ratio = coarse.worst / fine.worst;
    EXPECT_GT(ratio, 3.5);
    EXPECT_LT(ratio, 4.5);

    // J = -j omega sigma A at the element centres; the cell size delta / 8
    // bounds the error of A there by about (k h)^2 / 8 = 4e-3.
    ASSERT_EQ(fine.elems.size(), 40u);
    const double h = kSkinL / 40;
    for (const auto& r : fine.elems) {
        const double xc = (r.noe - 0.5) * h;
        const cplx exact = cplx(0.0, -kSkinOmega * kSkinSigma) * skin_exact(xc);
        EXPECT_LT(std::abs(r.j[2] - exact), 1e-2 * kSkinOmega * kSkinSigma) << "element " << r.noe;
        EXPECT_LT(std::abs(r.e[2] - exact / kSkinSigma), 1e-2 * kSkinOmega) << "element " << r.noe;
    }
}

TEST(PhysicsHarmonic, FrequencyZeroGivesTheStaticSolution)
{
    // A conductor carrying J0 between A(0) = A(L) = 0 at 0 Hz: the
    // magnetostatic parabola A = mu0 J0 x (L - x) / 2, no eddy currents.
    const double L = 0.1, J0 = 1e6;
    const int nx = 8;
    Model m = selka_test::grid_model(204, nx, 1, 0.0, L, L / nx);
    m.props[0].sigma = 5e7;
    m.props[0].j0 = J0;
    for (const auto& n : m.nodes)
        if (n.x == 0.0 || n.x == L)
            m.fixes.push_back({n.nog, 0.0, 0.0});
    WorkFolder wf;
    run_harmsolv(wf, m, 0.0, 0);
    auto av = read_nresl(wf.read("as-nresl-struct.tmp"), true);
    const double peak = mu0 * J0 * L * L / 8.0;
    for (const auto& n : m.nodes) {
        const double exact = mu0 * J0 * n.x * (L - n.x) / 2.0;
        EXPECT_NEAR(av[n.nog].real(), exact, 1e-9 * peak) << "x = " << n.x;
        EXPECT_NEAR(av[n.nog].imag(), 0.0, 1e-9 * peak) << "x = " << n.x;
    }
    for (const auto& r : read_eresl<as_eresl>(wf.read("as-eresl-struct.tmp"))) {
        EXPECT_EQ(r.j[2], cplx(0.0)) << "element " << r.noe;
        EXPECT_EQ(r.e[2], cplx(0.0)) << "element " << r.noe;
    }
}
