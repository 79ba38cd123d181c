// losscalc on harmsolv results of the skin effect: the Joule total against
// the surface loss of a thick conductor, planar and axisymmetric, and the
// time average of the instantaneous powers against the complex ones.
#include <cmath>
#include <numbers>

#include "../solvers/road_fixture.hpp"
#include "losscalc_fixture.hpp"

using namespace losscalc_test;

namespace {

// A slab r0 < x < r0 + 5 delta driven by A = 1 at its face x = r0, A = 0
// behind it, at 50 Hz with delta = 1 mm.
const double f_hz = 50.0, delta = 1e-3, thick = 5e-3;
const double omega = f_hz * 6.2831852;
const double sigma = 2.0 / (omega * road_test::mu0 * delta * delta);

selka_test::Model skin_model(int nx, double r0, double j0 = 0.0)
{
    selka_test::Model m = selka_test::grid_model(204, nx, 1, r0, thick, thick / nx);
    m.props[0].sigma = sigma;
    m.props[0].j0 = j0;
    m.props[0].j0_phase = 30.0;
    for (const auto& n : m.nodes) {
        if (std::abs(n.x - r0) < 1e-9 * thick)
            m.fixes.push_back({n.nog, 1.0, 0.0});
        if (std::abs(n.x - r0 - thick) < 1e-9 * thick)
            m.fixes.push_back({n.nog, 0.0, 0.0});
    }
    return m;
}

void run_harmsolv(WorkFolder& wf, const selka_test::Model& m, int dim)
{
    selka_test::write_mesh(wf, m);
    selka_test::write_props_and_fixc(wf, m, "as");
    wf.write("as-cntl-data.txt", road_test::limits(m, false) + "1 1 0 0 0 0 0\n0 0 50\n" +
                                     road_test::iccg_lines);
    wf.write("t-dimension-data.txt", std::to_string(dim) + "\n");
    ASSERT_EQ(wf.run("harmsolv"), 0) << wf.read("harmsolv.log");
}

// losscalc in the front end's form (kind 2, powers and totals, property 1
// summed); returns the Joule total of line 30.
double run_losscalc(WorkFolder& wf, const selka_test::Model& m)
{
    wf.write("pw-cntl-data.txt", "     2     2     1     0\n" +
                                     std::to_string(selka_test::model_maxfelm(m)) +
                                     "  10\n     0     0.000\n     0     5.0E+01   0.000\n");
    wf.write("pw-propev-data.txt", "     0     0\n");
    wf.write("pw-setsum-data.txt", "0 0 1\n1 1 1\n0 0 0\n");
    EXPECT_EQ(wf.run("losscalc"), 0) << wf.read("losscalc.log");
    const std::vector<std::string> lines = selka_test::lines_of(wf.read("losscalc.log"));
    EXPECT_GE(lines.size(), 30u);
    char w1[32], w2[32];
    double total = -1.0;
    if (lines.size() >= 30) {
        EXPECT_EQ(std::sscanf(lines[29].c_str(), "%31s%31s%lf", w1, w2, &total), 3);
    }
    return total;
}

// H0^2 / (2 sigma delta), H0 the peak surface field of the exact slab
// solution: |dA/dx| = |k coth(k L)| at the face, k = (1 + j) / delta.
double surface_loss()
{
    const cplx k(1.0 / delta, 1.0 / delta);
    const double h0 = std::abs(k / std::tanh(k * thick)) / road_test::mu0;
    return h0 * h0 / (2.0 * sigma * delta);
}

} // namespace

TEST(PowerPhysics, JouleTotalOfAThickConductorIsTheSurfaceLoss)
{
    const double ly = thick / 100;   // cells of delta / 20
    {
        SCOPED_TRACE("planar");
        const selka_test::Model m = skin_model(100, 0.0);
        WorkFolder wf;
        run_harmsolv(wf, m, 0);
        const double per_area = run_losscalc(wf, m) / ly;
        EXPECT_NEAR(per_area, surface_loss(), 0.01 * surface_loss());
    }
    {
        SCOPED_TRACE("axisymmetric at r = 2 m");
        const double r = 2.0;
        const selka_test::Model m = skin_model(100, r);
        WorkFolder wf;
        run_harmsolv(wf, m, 1);
        const double per_area = run_losscalc(wf, m) / (2.0 * road_test::pi * r * ly);
        EXPECT_NEAR(per_area, surface_loss(), 0.01 * surface_loss());
    }
}

TEST(PowerPhysics, MeanOfEightPhasesIsTheComplexPower)
{
    // An impressed current at 30 degrees as well, so that j0 takes part.
    const selka_test::Model m = skin_model(20, 0.0, 1e6);
    WorkFolder wf;
    run_harmsolv(wf, m, 0);
    wf.write("pw-propev-struct.tmp", propev_end());
    pw_cntl pc = base_cntl(2, 0);
    pc.maxfelm = 100;
    pc.omega = omega;
    ASSERT_EQ(run_power(wf, pc).status, 0);
    const std::vector<Powers> complex = read_powers(wf.read("pw-eresl-struct.tmp"));
    ASSERT_EQ(complex.size(), m.elems.size() + 1);

    std::vector<Powers> mean(complex.size());
    double scale[3] = {};   // the largest em, pm, pj seen
    pc.isw_phase = 1;
    for (int k = 0; k < 8; ++k) {
        pc.phase = k * std::numbers::pi / 4;
        ASSERT_EQ(run_power(wf, pc).status, 0);
        const std::vector<Powers> inst = read_powers(wf.read("pw-eresl-struct.tmp"));
        ASSERT_EQ(inst.size(), complex.size());
        for (std::size_t e = 0; e < inst.size(); ++e) {
            mean[e].em += inst[e].em / 8;
            mean[e].pm += inst[e].pm / 8;
            mean[e].pj += inst[e].pj / 8;
            scale[0] = std::max(scale[0], std::abs(inst[e].em));
            scale[1] = std::max(scale[1], std::abs(inst[e].pm));
            scale[2] = std::max(scale[2], std::abs(inst[e].pj));
        }
    }
    ASSERT_GT(scale[1], 0.0);
    for (std::size_t e = 0; e + 1 < complex.size(); ++e) {
        EXPECT_NEAR(mean[e].em, complex[e].em, 1e-12 * scale[0]) << "element " << e + 1;
        EXPECT_NEAR(mean[e].pm, complex[e].pm, 1e-12 * scale[1]) << "element " << e + 1;
        EXPECT_NEAR(mean[e].pj, complex[e].pj, 1e-12 * scale[2]) << "element " << e + 1;
        EXPECT_GT(complex[e].pj, 0.0);
    }
}
