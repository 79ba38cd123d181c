// A coil region of copper with the voltage flag is a massive conductor: it
// carries J0 times its area, its eddy current redistributing the current
// inside. losscalc's pj of the road as modelprep writes it (no impressed
// field e0) leaves out the conductor's DC part J0^2 area / (2 sigma); with
// e0 = J0 / sigma in "pw-propev-data.txt" pj is |J|^2 / (2 sigma) itself.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "mp_fixture.hpp"
#include "readme_block.hpp"

using namespace mp_test;

namespace {

constexpr double sigma = 5.8e7;
constexpr double j0 = 1.0e6;
constexpr double h = 2.5;   // mm

// A go and a return conductor of 5 x 5 mm in air, 20 x 10 mm in all, at
// 50 Hz (skin depth 9.3 mm): regions 1 and 2 the conductors, 3 the air.
int region_of(int i, int j)
{
    if (j >= 1 && j <= 2 && i >= 1 && i <= 2)
        return 1;
    if (j >= 1 && j <= 2 && i >= 5 && i <= 6)
        return 2;
    return 3;
}

const char* const pair_prop = "2\n"
                              "1,COPPER,2,1,x\n"
                              "1,20.0,5.8e7,400.0,3.4e6\n"
                              "1,0.0,0.0\n"
                              "2,10000.0,10000.0\n"
                              "2,AIR,2,1,x\n"
                              "1,20.0,0.0,0.025,1.2e3\n"
                              "1,0.0,0.0\n"
                              "2,10000.0,10000.0\n";

struct ElementValues {
    int region;
    double area;              // m^2
    std::complex<double> j;   // J0 + the eddy current density
    double pj;                // losscalc's
};

std::vector<ElementValues> values(const WorkFolder& wf, const std::vector<MshElem>& elems)
{
    const std::string eresl = wf.read("as-eresl-struct.tmp");
    const std::string power = wf.read("pw-eresl-struct.tmp");
    std::vector<ElementValues> v;
    for (std::size_t e = 0; e < elems.size(); ++e) {
        const int r = elems[e].region;
        const double source = r == 1 ? j0 : r == 2 ? -j0 : 0.0;
        const std::complex<double> eddy(selka_test::f64_at(eresl, e * 256 + 144),
                                        selka_test::f64_at(eresl, e * 256 + 152));
        v.push_back({r, 0.5 * h * h * 1e-6, source + eddy, selka_test::f64_at(power, e * 56 + 40)});
    }
    return v;
}

TEST(ModelprepMassiveCoil, CarriesJ0TimesItsAreaAndItsLossIsHadWithTheImpressedField)
{
    std::vector<MshNode> nodes;
    std::vector<MshElem> elems;
    selka_test::msh_grid(8, 4, h, true, region_of, nodes, elems);
    WorkFolder wf;
    wf.write("Ana.csv", em_ana("Massive go and return conductors",
                               "3\n1,COIL,1,1,1,1\n2,COIL,1,1,1,1\n3,AIR,2,2,0,0\n",
                               "1,1,1.0e6,50.0\n2,2,-1.0e6,50.0\n", "50.0"));
    wf.write("Prop.csv", pair_prop);
    wf.write("Model.msh", selka_test::msh_text(nodes, elems));
    ASSERT_EQ(run_modelprep(wf, {"0", "0"}), 0) << wf.stderr_text();
    EXPECT_EQ(wf.stderr_text(), "");
    ASSERT_EQ(wf.run("inpsplit"), 0) << wf.log("inpsplit.log");
    ASSERT_EQ(wf.run("satmag-n1"), 0) << wf.log("satmag.log");
    ASSERT_EQ(wf.run("losscalc"), 0) << wf.log("losscalc.log");

    const double area = 25e-6;   // each conductor's
    std::complex<double> net{};
    double joule = 0.0, road = 0.0, eddy_max = 0.0;
    for (const ElementValues& v : values(wf, elems)) {
        if (v.region != 1)
            continue;
        net += v.j * v.area;
        joule += std::norm(v.j) / (2.0 * sigma) * v.area;
        road += v.pj * v.area;
        eddy_max = std::max(eddy_max, std::abs(v.j - j0));
    }
    // The eddy current is there, and its net is 0.
    EXPECT_GT(eddy_max, 1e-3 * j0);
    EXPECT_NEAR(net.real(), j0 * area, 1e-6 * j0 * area);
    EXPECT_NEAR(net.imag(), 0.0, 1e-6 * j0 * area);
    // Without e0 the road's total lacks the DC part J0^2 area / (2 sigma).
    const double dc = j0 * j0 * area / (2.0 * sigma);
    EXPECT_GT(joule, dc);
    EXPECT_NEAR(road, joule - dc, 1e-6 * joule);

    // The README's impressed field e0 = J0 / sigma for each conductor's
    // property (its region: one column), then losscalc again.
    const std::string block = selka_test::readme_block("preproc/modelprep/README.md",
                                                       "sh impressed field of the coils");
    ASSERT_FALSE(block.empty());
    wf.write("e0.sh", block);
    ASSERT_EQ(wf.run("/bin/sh", {"e0.sh"}), 0) << wf.stderr_text();
    EXPECT_EQ(wf.read("pw-propev-data.txt"),
              "1 0\n0 0.0 0.0 1.0 0.0172413793 0.0\n2 0\n0 0.0 0.0 1.0 -0.0172413793 0.0\n0 0\n");
    ASSERT_EQ(wf.run("losscalc"), 0) << wf.log("losscalc.log");
    for (const ElementValues& v : values(wf, elems)) {
        if (v.region == 3)
            continue;
        // e0 holds ten digits of J0 / sigma.
        EXPECT_NEAR(v.pj, std::norm(v.j) / (2.0 * sigma), 1e-8 * std::norm(v.j) / (2.0 * sigma));
    }
}

// In an axisymmetric model the solver reads the J0 of a voltage region as
// a loop voltage V: the impressed current density is sigma V / (2 pi r). A
// copper ring of 15 to 20 mm in a slice of an infinitely long coil (the
// outline's natural boundaries) at frequency 0 then has the field
// H0 = sigma V ln(r2 / r1) / (2 pi) inside it, not J0 x 5 mm.
TEST(ModelprepMassiveCoil, AnAxisymmetricVoltageRegionTakesJ0AsALoopVoltage)
{
    std::vector<MshNode> nodes;
    std::vector<MshElem> elems;
    selka_test::msh_grid(8, 2, h, true, [](int i, int) { return i >= 6 ? 1 : 2; }, nodes, elems);
    WorkFolder wf;
    std::string ana = em_ana("Copper ring at a loop voltage", "2\n1,COIL,1,1,1,0\n2,AIR,2,2,0,0\n",
                             "1,1,1.0e-3,0.0\n", "0.0");
    wf.write("Ana.csv", replace(ana, "\n2DIM\n", "\nAXIS\n"));
    wf.write("Prop.csv", pair_prop);
    wf.write("Model.msh", selka_test::msh_text(nodes, elems));
    ASSERT_EQ(run_modelprep(wf, {"0", "0"}), 0) << wf.stderr_text();
    ASSERT_EQ(wf.run("inpsplit"), 0) << wf.log("inpsplit.log");
    ASSERT_EQ(wf.run("satmag-n1"), 0) << wf.log("satmag.log");
    const double mu0 = 4e-7 * M_PI;
    const double b0 = mu0 * sigma * 1.0e-3 * std::log(20.0 / 15.0) / (2.0 * M_PI);
    const std::string eresl = wf.read("as-eresl-struct.tmp");
    // The triangles of the first column, next to the axis: Bz (the second
    // complex component's real part); 0.5 % for the coarse ring.
    for (std::size_t e : {0u, 1u, 16u, 17u})
        EXPECT_NEAR(selka_test::f64_at(eresl, e * 256 + 32), b0, 5e-3 * b0) << "element " << e + 1;
}

} // namespace
