// The road of examples/road, run by its own script: a copper bar 40 mm deep
// at the bottom of a closed slot 20 mm wide in ideal iron, under a coil of
// 10 mm carrying J0 = 2e6 A/m² at 50 Hz. Ampere's law gives the field on
// the bar's face, H0 = J0 hc, whatever the mesh; the bar, 4.3 skin depths
// deep, takes the surface loss H0² w / (2 sigma delta) per metre (the
// deep-bar factor (sinh 2x + sin 2x) / (cosh 2x - cos 2x) at x = 4.3 is
// 1 + 4e-5).
#include <cmath>
#include <complex>
#include <cstdio>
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

// Mean element size sqrt(2 area) of one region of the mesh text (mm).
double mean_size(const std::string& msh, int region)
{
    double area = 0.0;
    int count = 0;
    for (const road_test::MeshElement& e : road_test::mesh_elements(msh))
        if (e.region == region) {
            area += e.area;
            ++count;
        }
    EXPECT_GT(count, 0) << "no element of region " << region;
    return count ? std::sqrt(2.0 * area / count) : 0.0;
}

// The nine values of each line of "Model.field".
std::vector<std::vector<double>> field_rows(const std::string& text)
{
    std::vector<std::vector<double>> rows;
    for (std::string line : lines_of(text)) {
        for (char& c : line)
            if (c == ',')
                c = ' ';
        std::istringstream in(line);
        std::vector<double> v;
        for (double x; in >> x;)
            v.push_back(x);
        if (!v.empty())
            rows.push_back(v);
    }
    return rows;
}

class Road : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        out = new WorkFolder;
        dir = run_road(*out);
    }
    static void TearDownTestSuite()
    {
        delete out;
        out = nullptr;
    }
    static WorkFolder* out;
    static fs::path dir;
};

WorkFolder* Road::out = nullptr;
fs::path Road::dir;

TEST_F(Road, LossInTheBarIsTheSurfaceLossOfItsSkinDepth)
{
    // The tolerance rests on the bar's elements, about delta / 7 (1.3 mm):
    // linear triangles then miss the loss by 0.03 % (0.14 % with 250 nodes,
    // elements of delta / 4.5); 1 % leaves room for any mesh finer than
    // delta / 5, which the first check asks.
    EXPECT_LT(mean_size(file_text(dir / "Model.msh"), 1), delta * 1000.0 / 5.0);
    EXPECT_GT(bar_t / delta, 4.0);

    const double want = h0 * h0 * slot_w / (2.0 * sigma * delta);   // 7.379 W/m
    const double total = std::stod(file_text(dir / "losscalcPj.log"));
    EXPECT_NEAR(total, want, 0.01 * want);
    // The total the script prints is the one reswrite passed on, with its unit.
    std::ostringstream line;
    line << "Joule loss in the bar: " << file_text(dir / "losscalcPj.log").substr(1, 11)
         << " W per metre of slot length";
    EXPECT_NE(out->stdout_text().find(line.str()), std::string::npos) << out->stdout_text();
}

TEST_F(Road, PointValuesFollowAmpereAndTheSkinField)
{
    // Model.pin: the gap's middle, the coil's middle, 5 mm into the bar.
    const auto rows = field_rows(file_text(dir / "Model.field"));
    ASSERT_EQ(rows.size(), 4u);
    for (const auto& r : rows)
        ASSERT_EQ(r.size(), 9u);

    // Between coil and bar B = mu0 H0 along x, real (in phase with J0).
    // The nodal averages at the bar's face mix in the bar's smaller field:
    // 0.5 % here, 2 % allowed.
    EXPECT_NEAR(rows[0][0], 0.010, 1e-9);
    EXPECT_NEAR(rows[0][1], 0.0425, 1e-9);
    EXPECT_NEAR(rows[0][3], mu0 * h0, 0.02 * mu0 * h0);
    EXPECT_NEAR(rows[0][6], mu0 * h0, 0.02 * mu0 * h0);
    EXPECT_EQ(rows[0][7], 0.0);   // no loss in air

    // In the bar, H(y) = H0 sinh(k y) / sinh(k t) with k = (1 + i) / delta
    // and y from the iron below: the real part of B (the post file's) and
    // the time-averaged |J|^2 / (2 sigma). Nodal averages of the elements'
    // values bias them by 1 % at 5 mm depth; 3 % allowed.
    const double y = 0.035;
    const std::complex<double> k(1.0 / delta, 1.0 / delta);
    const std::complex<double> h = h0 * std::sinh(k * y) / std::sinh(k * bar_t);
    const std::complex<double> j = h0 * k * std::cosh(k * y) / std::sinh(k * bar_t);
    const double bx = mu0 * h.real(), pj = std::norm(j) / (2.0 * sigma);
    EXPECT_NEAR(rows[2][1], y, 1e-9);
    EXPECT_NEAR(rows[2][3], bx, 0.03 * bx);
    EXPECT_NEAR(rows[2][7], pj, 0.03 * pj);

    // The printed table carries the same values with their units.
    const std::string& text = out->stdout_text();
    EXPECT_NE(text.find("Bx(T)"), std::string::npos) << text;
    EXPECT_NE(text.find("pj(W/m3)"), std::string::npos) << text;
    EXPECT_NE(text.find("A(Wb/m)"), std::string::npos) << text;
    char want[64];
    std::snprintf(want, sizeof want, "%12.4e", rows[0][3]);
    EXPECT_NE(text.find(want), std::string::npos) << want << "\n" << text;
}

TEST_F(Road, EveryFileOfTheRoadStays)
{
    for (const char* name :
         {"Model.csv", "delmesh.in", "delmesh.log", "Model.msh", "Model.val", "Ana.csv", "Prop.csv",
          "t-cntl-data.txt", "bh-table-data.txt", "as-propsg-struct.tmp", "inpsplit.log",
          "satmag.log", "harmsolv.log", "as-felm-resl.txt", "as-node-resl.txt", "losscalc.log",
          "pw-felm-resl.txt", "losscalcPj.log", "Model_post.pst", "Model.pst", "Model.pin",
          "Model.field", "probeval2.log", "Model.geo", "Mesh.csv", "Result.csv"})
        EXPECT_TRUE(fs::is_regular_file(dir / name)) << name;
    // The three views' model CSVs differ from the drawn model in their load
    // kind only, and find the mesh and the results beside them.
    const std::string model = file_text(dir / "Model.csv");
    EXPECT_EQ(file_text(dir / "Mesh.csv"), "2" + model.substr(1));
    EXPECT_EQ(file_text(dir / "Result.csv"), "3" + model.substr(1));
    EXPECT_EQ(file_text(dir / "Result_post.pst"), file_text(dir / "Model_post.pst"));
    EXPECT_EQ(file_text(dir / "Mesh.geo"), file_text(dir / "Model.geo"));
    // One solve: the straight-line tables leave nothing to iterate.
    const std::string log = file_text(dir / "satmag.log");
    EXPECT_NE(log.find("convergence iter no. === 1"), std::string::npos) << log;
    EXPECT_EQ(log.find("convergence iter no. === 2"), std::string::npos) << log;
}

} // namespace
