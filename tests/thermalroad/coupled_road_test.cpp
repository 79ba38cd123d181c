// The modelprep README's coupled road, run as it stands: an electromagnetic
// step before each thermal step, losscalc's power the heat source. A billet
// in a long coil (axisymmetric, the outline's natural boundaries make the
// coil infinitely long): its loss against the Bessel solution of a cylinder
// in a uniform axial field, its temperatures against backward Euler of
// C dT/dt = P - hA (T - Ta).
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <string>

#include "../timeloop/timeloop_fixture.hpp"
#include "road_readme.hpp"

namespace {

using road_readme::block;
using road_readme::path_env;
using selka_test::WorkFolder;

// The billet and coil of the README, SI.
constexpr double r1 = 0.01, height = 0.02, sigma = 1e6, freq = 200.0;
constexpr double h0 = 2e7 * 0.005;   // A/m inside the coil: J0 times its width
constexpr double cap = 3.5e6, h_side = 20.0, t_amb = 20.0, dt = 60.0;

// In(z) by its series; |z| = 0.4 here, 30 terms are far beyond need.
std::complex<double> bessel_i(int n, std::complex<double> z)
{
    std::complex<double> term = std::pow(z / 2.0, n), sum = 0.0;
    for (int k = 0; k < 30; ++k) {
        sum += term;
        term *= (z / 2.0) * (z / 2.0) / double((k + 1) * (k + 1 + n));
    }
    for (int k = 2; k <= n; ++k)
        sum /= k;
    return sum;
}

// The time-averaged loss (W) of the billet: H(r) = H0 I0(g r)/I0(g r1),
// E at the surface -(g H0 I1/I0)/sigma, the power entering through the side.
double bessel_loss()
{
    const double w = 2 * std::numbers::pi * freq, mu0 = 4e-7 * std::numbers::pi;
    const std::complex<double> g = std::sqrt(std::complex<double>(0, w * mu0 * sigma));
    const std::complex<double> e = g * h0 * bessel_i(1, g * r1) / bessel_i(0, g * r1) / sigma;
    return 0.5 * e.real() * h0 * 2 * std::numbers::pi * r1 * height;
}

// losscalc's total loss, line 30 of its log.
double loss_total(const WorkFolder& wf)
{
    const auto log = selka_test::lines_of(wf.read("losscalc.log"));
    if (log.size() < 30) {
        ADD_FAILURE() << "losscalc.log has " << log.size() << " lines";
        return 0.0;
    }
    const std::size_t at = log[29].find("===");
    if (at == std::string::npos) {
        ADD_FAILURE() << log[29];
        return 0.0;
    }
    return std::stod(log[29].substr(at + 3));
}

} // namespace

TEST(CoupledRoad, ReadmeBilletHeatsByItsEddyCurrentLoss)
{
    WorkFolder wf;
    wf.write("delmesh.in", block("delmesh.in heated billet"));
    wf.write("Ana.csv", block("Ana.csv heated billet"));
    wf.write("Prop.csv", block("Prop.csv heated billet"));
    wf.write("road.sh", block("sh coupled road"));
    ASSERT_EQ(wf.run("/bin/bash", {"-e", "road.sh"}, {path_env()}), 0)
        << wf.stderr_text() << wf.log("timeloop.log");
    EXPECT_EQ(wf.stderr_text(), "");

    // The loss of the last electromagnetic step, the same at every step (one
    // temperature column): within 0.5 % of the Bessel solution, 0.9786 W.
    const double p = loss_total(wf);
    EXPECT_NEAR(bessel_loss(), 0.97856, 1e-5);
    EXPECT_NEAR(p, bessel_loss(), 5e-3 * bessel_loss());

    // The billet's nodes within 0.03 K of the lumped billet heated by p.
    const double c = cap * std::numbers::pi * r1 * r1 * height;
    const double ha = h_side * 2 * std::numbers::pi * r1 * height;
    double t = t_amb;
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE("step " + std::to_string(k));
        t = (c / dt * t + p + ha * t_amb) / (c / dt + ha);
        const auto temps =
            tl_test::node_values(wf.read(tl_test::step_name("sc-nresl-struct-%05d.tmp", k)));
        ASSERT_FALSE(temps.empty());
        for (const auto& [nog, v] : temps)
            EXPECT_NEAR(v, t, 0.03) << "node " << nog;
    }
    EXPECT_NEAR(t, 27.013, 1e-3);
}

// The billet meshed to 40,000 nodes: at the 500 iterations modelprep
// writes harmsolv's ICCG misses 1e-13, and satmag-n1 ends 2 with a right
// field; the README's line after modelprep makes the step end 0 with the
// same loss.
TEST(CoupledRoad, FineMeshToleranceLineAfterTheElectromagneticStep)
{
    WorkFolder wf;
    std::string mesh = block("delmesh.in heated billet");
    const std::size_t at = mesh.find("\n3 600\n");
    ASSERT_NE(at, std::string::npos);
    mesh.replace(at, 7, "\n3 40000\n");
    wf.write("delmesh.in", mesh);
    wf.write("Ana.csv", block("Ana.csv heated billet"));
    wf.write("Prop.csv", block("Prop.csv heated billet"));
    ASSERT_EQ(wf.run("delmesh", {"delmesh.log", "delmesh.in", "Model.msh", "Model.val"}), 0);
    const std::string line = block("sh tolerance of the electromagnetic step");
    EXPECT_EQ(line, block("sh tolerance"));

    ASSERT_EQ(wf.run("modelprep", {"0", "0"}), 0) << wf.stderr_text();
    ASSERT_EQ(wf.run("inpsplit"), 0) << wf.log("inpsplit.log");
    ASSERT_EQ(wf.run("satmag-n1"), 2) << wf.log("satmag.log");
    EXPECT_NE(wf.log("harmsolv.log").find("Warning. ICCG solver not converged"), std::string::npos);
    EXPECT_NE(wf.stderr_text().find("Warning. harmsolv.exe ended with status 2 (a tolerance "
                                    "missed) in iteration 1; its results are used."),
              std::string::npos)
        << wf.stderr_text();
    ASSERT_EQ(wf.run("losscalc"), 0) << wf.log("losscalc.log");
    const double missed = loss_total(wf);
    EXPECT_NEAR(missed, bessel_loss(), 5e-3 * bessel_loss());

    ASSERT_EQ(wf.run("modelprep", {"0", "0"}), 0) << wf.stderr_text();
    ASSERT_EQ(wf.run("/bin/sh", {"-e", "-c", line}), 0) << wf.stderr_text();
    ASSERT_EQ(wf.run("inpsplit"), 0) << wf.log("inpsplit.log");
    ASSERT_EQ(wf.run("satmag-n1"), 0) << wf.log("satmag.log") << wf.stderr_text();
    EXPECT_EQ(wf.stderr_text(), "");
    ASSERT_EQ(wf.run("losscalc"), 0) << wf.log("losscalc.log");
    EXPECT_NEAR(loss_total(wf), missed, 1e-6 * missed);
}
