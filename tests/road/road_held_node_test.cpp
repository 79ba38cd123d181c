// The road's slot in ideal iron, drawn and filled in other ways: the result
// must not hang on the order the surfaces were drawn, and a node is held at
// A = 0 only where nothing else fixes the potential's level. Ampere's law
// around the iron (no tangential H there) makes the currents in the slot
// sum to 0: the bar's net eddy current is minus the coil's 400 A.
#include <cmath>
#include <complex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "road_run.hpp"
#include "work_folder.hpp"

using selka_test::lines_of;
using selka_test::WorkFolder;

namespace {

using namespace road_test;

constexpr double coil_current = coil_j0 * coil_h * slot_w;   // 400 A

const std::string held_none = "0 0 0.0 0.0 0 0 0.0\n0 0.0 0.0 0 0.0\n";
const std::string held_node_1 = "0 0 0.0 0.0 0 0 0.0\n        1 0.0 0.0 0 0.0\n0 0.0 0.0 0 0.0\n";

std::string replaced(std::string s, const std::string& from, const std::string& to)
{
    const std::size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        s.replace(at, from.size(), to);
    return s;
}

std::string example(const char* name)
{
    return file_text(example_dir() / name);
}

const std::string example_regions =
    "1,BAR,1,1,0,1\n2,GAP,2,2,0,0\n3,COIL,2,2,0,0\n0,0\n1,1,2.0e6,50.0\n";

// The example drawn coil first: the loops, their density ratios and the
// region lines in the reverse order.
std::vector<std::pair<std::string, std::string>> coil_first()
{
    std::string model = replaced(example("Model.csv"), "1,4,3,2\n4,6,5,3\n6,8,7,5\n",
                                 "6,8,7,5\n4,6,5,3\n1,4,3,2\n");
    model = replaced(model, "\n1,2,4\n", "\n4,2,1\n");
    return {{"Model.csv", model},
            {"Ana.csv", replaced(example("Ana.csv"), example_regions,
                                 "1,COIL,2,2,0,0\n2,GAP,2,2,0,0\n3,BAR,1,1,0,1\n0,0\n"
                                 "1,1,2.0e6,50.0\n")}};
}

// The bar of air turned into a second coil whose -5e5 A/m² return the
// upper coil's current: H falls linearly from H0 at its top to 0 at the
// iron below. With `gap` the gap holds a copper slab in a voltage region.
std::vector<std::pair<std::string, std::string>> two_coils(const std::string& gap)
{
    return {{"Ana.csv", replaced(example("Ana.csv"), example_regions,
                                 "1,COIL,2,2,0," + std::string(gap.empty() ? "1" : "0") + "\n" +
                                     (gap.empty() ? "2,GAP,2,2,0,0\n" : gap) +
                                     "3,COIL,2,2,0,0\n0,0\n1,1,-5.0e5,50.0\n1,1,2.0e6,50.0\n")}};
}

// The net eddy current of a region (A): J_z of "as-felm-resl.txt"
// (the elements' first lines: noe, nop, Bx, By, Jz real, then imaginary)
// times the element areas.
std::complex<double> net_current(const fs::path& dir, int region)
{
    const auto elems = mesh_elements(file_text(dir / "Model.msh"));
    std::complex<double> sum = 0.0;
    int found = 0;
    for (const std::string& line : lines_of(file_text(dir / "as-felm-resl.txt"))) {
        std::istringstream in(line);
        std::vector<double> v;
        for (double x; in >> x;)
            v.push_back(x);
        if (v.size() != 8 || v[0] < 1 || v[0] > static_cast<double>(elems.size()))
            continue;
        const MeshElement& e = elems[static_cast<std::size_t>(v[0]) - 1];
        if (e.region != region)
            continue;
        sum += std::complex<double>(v[4], v[7]) * (e.area * 1e-6);
        ++found;
    }
    EXPECT_GT(found, 0) << "no element of region " << region;
    return sum;
}

// Re Bx of point k (1-based) of "Model.field".
double point_bx(const fs::path& dir, std::size_t k)
{
    const auto rows = lines_of(file_text(dir / "Model.field"));
    EXPECT_GE(rows.size(), k);
    if (rows.size() < k)
        return 0.0;
    std::string line = rows[k - 1];
    for (char& c : line)
        if (c == ',')
            c = ' ';
    std::istringstream in(line);
    double x = 0, y = 0, z = 0, bx = 0;
    in >> x >> y >> z >> bx;
    return bx;
}

double loss(const fs::path& dir)
{
    return std::stod(file_text(dir / "losscalcPj.log"));
}

TEST(RoadHeldNode, DrawingOrderLeavesTheBarsLossAndTheGapFieldAlone)
{
    // A held corner forced a filament: drawn coil first, the coil's top
    // corner held gave 3.98 W/m and 18.5 mT.
    WorkFolder out;
    const double want_loss = h0 * h0 * slot_w / (2.0 * sigma * delta);   // 7.379 W/m
    const struct {
        const char* order;
        fs::path dir;
        int bar;
    } cases[] = {
        {"bar, gap, coil", run_road_variant(out, "bar-first", {}), 1},
        {"coil, gap, bar", run_road_variant(out, "coil-first", coil_first()), 3},
    };
    for (const auto& c : cases) {
        // The bar's conductivity fixes the level: no node is held.
        EXPECT_EQ(file_text(c.dir / "t-fixc-data.txt"), held_none) << c.order;
        EXPECT_NEAR(loss(c.dir), want_loss, 0.01 * want_loss) << c.order;
        EXPECT_NEAR(point_bx(c.dir, 1), mu0 * h0, 0.02 * mu0 * h0) << c.order;
        // The iterative solve leaves the balance 1e-7 off; 1e-5 allowed.
        const std::complex<double> net = net_current(c.dir, c.bar);
        EXPECT_NEAR(net.real(), -coil_current, 1e-5 * coil_current) << c.order;
        EXPECT_NEAR(net.imag(), 0.0, 1e-5 * coil_current) << c.order;
    }
    // The two orders mesh the same surfaces: the same loss and field.
    EXPECT_NEAR(loss(cases[1].dir), loss(cases[0].dir), 1e-4 * want_loss);
    EXPECT_NEAR(point_bx(cases[1].dir, 1), point_bx(cases[0].dir, 1), 1e-4 * mu0 * h0);
}

TEST(RoadHeldNode, FreeLevelKeepsItsHeldNodeAndSolves)
{
    // Without conductors, and with the only conductor in a voltage region,
    // the level is free: the far node (node 1, the first corner) is held.
    // In both the currents sum to 0, so the held node carries none.
    WorkFolder out;
    const fs::path no_conductor = run_road_variant(out, "two-coils", two_coils(""));
    EXPECT_EQ(file_text(no_conductor / "t-fixc-data.txt"), held_node_1);
    // Point 1 in the gap: H0; point 3, 5 mm into the lower coil (35 mm of
    // its 40): 7/8 H0; point 4 at 30 mm: 3/4 H0.
    EXPECT_NEAR(point_bx(no_conductor, 1), mu0 * h0, 0.01 * mu0 * h0);
    EXPECT_NEAR(point_bx(no_conductor, 3), 0.875 * mu0 * h0, 0.01 * mu0 * h0);
    EXPECT_NEAR(point_bx(no_conductor, 4), 0.75 * mu0 * h0, 0.01 * mu0 * h0);
    EXPECT_EQ(loss(no_conductor), 0.0);

    // A copper slab 5 mm thick in the gap, in a voltage region, with H0 on
    // both faces: H = H0 cosh(k y) / cosh(k d/2) from its middle, k = (1 +
    // i) / delta, no net current, the loss w H0² (sinh x - sin x) /
    // (sigma delta (cosh x + cos x)) with x = d / delta. The gap's density
    // ratio 1 gives the slab four elements across; the constant current of
    // each misses the loss by 4 %, 6 % allowed.
    std::string model = replaced(example("Model.csv"), "\n1,2,4\n", "\n1,1,4\n");
    auto files = two_coils("2,GAP,1,1,1,1\n");
    files.emplace_back("Model.csv", model);
    const fs::path slab = run_road_variant(out, "slab", files);
    EXPECT_EQ(file_text(slab / "t-fixc-data.txt"), held_node_1);
    const double d = 0.005, x = d / delta;
    const std::complex<double> k(1.0 / delta, 1.0 / delta);
    const double mid = mu0 * (h0 / std::cosh(k * (d / 2.0))).real();
    EXPECT_NEAR(point_bx(slab, 1), mid, 0.01 * mid);
    const std::complex<double> net = net_current(slab, 2);
    EXPECT_NEAR(std::abs(net), 0.0, 1e-5 * coil_current);
    const double want = slot_w * h0 * h0 * (std::sinh(x) - std::sin(x)) /
                        (sigma * delta * (std::cosh(x) + std::cos(x)));   // 0.375 W/m
    EXPECT_NEAR(loss(slab), want, 0.06 * want);
}

TEST(RoadHeldNode, AtFrequency0TheCoilsUnreturnedCurrentIsWarnedOfAndTheRoadEnds2)
{
    // No eddy current at 0 Hz: a node is held and nothing but it returns
    // the coil's 400 A. modelprep says so and ends 2; the road goes on to
    // its results and ends 2 after its own warning, in either order.
    WorkFolder out;
    auto at_0_hz = [](std::vector<std::pair<std::string, std::string>> files) {
        std::string ana = files.empty() ? example("Ana.csv") : files.back().second;
        files.emplace_back("Ana.csv", replaced(ana, "\n50.0\n", "\n0.0\n"));
        return files;
    };
    for (const auto& [order, files] :
         {std::pair{"bar-first", at_0_hz({})}, {"coil-first", at_0_hz(coil_first())}}) {
        SCOPED_TRACE(order);
        const fs::path dir = run_road_variant(out, order, files, 2);
        const std::string err = out.stderr_text();
        const std::string warned = "modelprep: Warning. the coils of the run carry a net current of ";
        const std::size_t at = err.find(warned);
        ASSERT_NE(at, std::string::npos) << err;
        EXPECT_NEAR(std::stod(err.substr(at + warned.size())), coil_current, 1e-5 * coil_current);
        EXPECT_NE(out.stdout_text().find("\nWarning. modelprep ended with status 2: the coils' "
                                         "currents do not sum to 0"),
                  std::string::npos)
            << out.stdout_text();
        EXPECT_NE(file_text(dir / "t-fixc-data.txt"), held_none);
        EXPECT_EQ(lines_of(file_text(dir / "Model.field")).size(), 4u);
    }
}

} // namespace
