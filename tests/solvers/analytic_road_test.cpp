// Whole solver runs on one-dimensional problems with closed-form solutions:
// the skin effect in a conducting slab, heat conduction with a source, and
// the magnetostatic field of a current sheet.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>

#include "model_writer.hpp"
#include "road_fixture.hpp"
#include "work_folder.hpp"

using selka_test::Model;
using selka_test::WorkFolder;
using road_test::limits;
using road_test::mu0;
using road_test::read_nresl;

namespace {

// A strip of nx quadrilaterals along x with both ends fixed.
Model fixed_strip(int nx, double lx, double left, double right)
{
    Model m = selka_test::strip_model(nx, 1, 0.0, lx, lx / nx);
    for (int row = 0; row < 2; ++row) {
        m.fixes.push_back({row * (nx + 1) + 1, left, 0.0});
        m.fixes.push_back({row * (nx + 1) + nx + 1, right, 0.0});
    }
    return m;
}

} // namespace

TEST(AnalyticRoad, SkinEffectInAConductingSlab)
{
    // A(0) = 1, A(L) = 0 in a conductor: A = sinh(k (L - x)) / sinh(k L)
    // with k = (1 + j) / delta, delta = sqrt(2 / (omega mu sigma)).
    const double f = 50.0, omega = f * 6.2831852, delta = 1e-3;
    const double sigma = 2.0 / (omega * mu0 * delta * delta);
    const double L = 5e-3;
    const int nx = 100;
    Model m = fixed_strip(nx, L, 1.0, 0.0);
    m.props[0].sigma = sigma;

    // The console program and the library build solve alike.
    for (bool library : {false, true}) {
        WorkFolder wf;
        selka_test::write_mesh(wf, m);
        selka_test::write_props_and_fixc(wf, m, "as");
        wf.write("as-cntl-data.txt", limits(m, false) + "1 1 0 0 0 0 0\n0 0 50\n1 1\n"
                                                        "2000 1e-12 1.0\n0 0\n");
        wf.write("t-dimension-data.txt", "0\n");
        int status = library ? wf.run(SELKA_ENTRY_HOST, {(selka_test::bin_dir() /
                                                          "libharmsolv-n1.so").string(),
                                                         "main_harmsolv_n1"})
                             : wf.run("harmsolv");
        ASSERT_EQ(status, 0) << wf.read("harmsolv.log");
        auto a = read_nresl(wf.read("as-nresl-struct.tmp"), true);
        ASSERT_EQ(a.size(), 2u * (nx + 1));

        const std::complex<double> k(1.0 / delta, 1.0 / delta);
        double worst = 0.0;
        for (int i = 0; i <= nx; ++i) {
            const double x = L * i / nx;
            const std::complex<double> exact = std::sinh(k * (L - x)) / std::sinh(k * L);
            for (int row = 0; row < 2; ++row)
                worst = std::max(worst, std::abs(a[row * (nx + 1) + i + 1] - exact));
        }
        // Linear elements of size delta / 20: error of order (k h)^2 / 12.
        EXPECT_LT(worst, 2e-3);
    }
}

TEST(AnalyticRoad, SlabConductionWithUniformSource)
{
    // -k T'' = Q with T(0) = 10, T(L) = 30:
    // T = 10 + 20 x / L + Q x (L - x) / (2 k); the nodal values of linear
    // elements are exact for this problem.
    const double L = 0.2, k = 4.0, Q = 1000.0;
    const int nx = 10;
    Model m = fixed_strip(nx, L, 10.0, 30.0);
    m.props[0].tcoef = k;
    m.props[0].q = Q;

    WorkFolder wf;
    selka_test::write_mesh(wf, m);
    selka_test::write_props_and_fixc(wf, m, "sc");
    wf.write("sc-cntl-data.txt", limits(m, true) + "1 1 0 0 0 0\n0 0\n1 1\n500 1e-12 1.0\n0 0\n");
    wf.write("t-dimension-data.txt", "0\n");
    ASSERT_EQ(wf.run("potsolv"), 0) << wf.read("potsolv.log");
    auto t = read_nresl(wf.read("sc-nresl-struct.tmp"), false);
    ASSERT_EQ(t.size(), 2u * (nx + 1));
    for (int i = 0; i <= nx; ++i) {
        const double x = L * i / nx;
        const double exact = 10.0 + 20.0 * x / L + Q * x * (L - x) / (2.0 * k);
        EXPECT_NEAR(t[i + 1].real(), exact, 1e-8 * exact) << "x = " << x;
    }
}

TEST(AnalyticRoad, MagnetostaticCurrentSheet)
{
    // Transient solver with sigma 0: -nu A'' = J0 between A(0) = A(L) = 0
    // gives A = mu0 J0 x (L - x) / 2, whatever the time step.
    const double L = 0.1, J0 = 1e6;
    const int nx = 8;
    Model m = fixed_strip(nx, L, 0.0, 0.0);
    m.props[0].j0 = J0;

    WorkFolder wf;
    selka_test::write_mesh(wf, m);
    selka_test::write_props_and_fixc(wf, m, "at");
    wf.write("at-cntl-data.txt", limits(m, false) + "1 1 0 0 0 0 0\n0 0.01\n1 1\n"
                                                    "500 1e-12 1.0\n0 0\n");
    wf.write("t-dimension-data.txt", "0\n");
    ASSERT_EQ(wf.run("transolv"), 0) << wf.read("transolv.log");
    auto a = read_nresl(wf.read("at-nresl-struct.tmp"), false);
    ASSERT_EQ(a.size(), 2u * (nx + 1));
    for (int i = 1; i < nx; ++i) {
        const double x = L * i / nx;
        const double exact = mu0 * J0 * x * (L - x) / 2.0;
        EXPECT_NEAR(a[i + 1].real(), exact, 1e-8 * exact) << "x = " << x;
    }
}
