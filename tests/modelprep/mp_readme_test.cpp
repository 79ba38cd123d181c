// The README's models and lines as they stand. The linear model:
// modelprep, inpsplit and satmag-n1, one B-H iteration, and every element's
// permeability mu0 from the straight-line tables in oersted and gauss; the
// same rows typed in A/m and T (which would give mu0 times 4 pi 1e-7, a
// million times too small) are refused at their line. The line that gives a saturating core more
// B-H iterations, and the recipe that holds the outline at A = 0.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <utility>

#include "mp_fixture.hpp"
#include "readme_block.hpp"

using namespace mp_test;

namespace {

// The fenced block of the README whose info string is `name`.
std::string readme_block(const std::string& name)
{
    std::string text = selka_test::readme_block("preproc/modelprep/README.md", name);
    if (text.empty())
        ADD_FAILURE() << "no block " << name;
    return text;
}

} // namespace

TEST(ModelprepReadme, LinearModelTakesItsPermeabilityFromOerstedAndGauss)
{
    {
        WorkFolder wf;
        std::vector<MshNode> nodes;
        std::vector<MshElem> elems;
        selka_test::msh_grid(6, 4, 5.0, true, [](int i, int) { return i < 2 ? 1 : 2; }, nodes, elems);
        wf.write("Ana.csv", readme_block("Ana.csv"));
        wf.write("Prop.csv", replace_all(readme_block("Prop.csv"), "2,10000.0,10000.0",
                                         "2,10000.0,0.012566370614"));
        wf.write("Model.msh", selka_test::msh_text(nodes, elems));
        EXPECT_EQ(run_modelprep(wf, {"0", "0"}), 1);
        EXPECT_NE(wf.stderr_text().find("ends at a relative permeability of 1.25664e-06, far "
                                        "below air's 1"),
                  std::string::npos)
            << wf.stderr_text();
    }
    const double mu0 = 4e-7 * M_PI;
    const struct {
        const char* what;
        const char* row;    // the second B-H row of both materials
        double mu;
    } cases[] = {
        {"oersted and gauss, as documented", "2,10000.0,10000.0", mu0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<MshNode> nodes;
        std::vector<MshElem> elems;
        selka_test::msh_grid(6, 4, 5.0, true, [](int i, int) { return i < 2 ? 1 : 2; }, nodes, elems);
        WorkFolder wf;
        wf.write("Ana.csv", readme_block("Ana.csv"));
        wf.write("Prop.csv", replace_all(readme_block("Prop.csv"), "2,10000.0,10000.0", c.row));
        wf.write("Model.msh", selka_test::msh_text(nodes, elems));
        ASSERT_EQ(run_modelprep(wf, {"0", "0"}), 0) << wf.stderr_text();
        ASSERT_EQ(wf.run("inpsplit"), 0) << wf.log("inpsplit.log");
        ASSERT_EQ(wf.run("satmag-n1"), 0) << wf.log("satmag.log");
        const std::string log = wf.log("satmag.log");
        EXPECT_NE(log.find("iteration no. 1 /"), std::string::npos);
        EXPECT_EQ(log.find("iteration no. 2 /"), std::string::npos) << log;
        // One 104-byte permeability record per element, then the end record;
        // the table holds six digits of B.
        const std::string tv = wf.read("as-proptv-struct.tmp");
        ASSERT_EQ(tv.size(), (elems.size() + 1) * 104);
        for (std::size_t e = 0; e < elems.size(); ++e)
            for (std::size_t k : {0u, 4u, 8u})
                EXPECT_NEAR(selka_test::f64_at(tv, e * 104 + 8 + 8 * k), c.mu, 1e-5 * c.mu)
                    << "element " << e + 1;
    }
}

namespace {

// The README's C core on a 30 x 30 grid of 1 mm cells: legs 5 mm round a
// 10 x 10 mm window, a 1 mm gap in the right leg, 2150 A in a go coil in
// the window and a return coil left of the core (2 x 6 mm each), air all
// round, at frequency 0.
int core_region(int i, int j)
{
    const double x = i + 0.5, y = j + 0.5;
    const bool core = x > 5 && x < 25 && y > 5 && y < 25 && !(x > 10 && x < 20 && y > 10 && y < 20);
    if (core && !(x > 20 && y > 14 && y < 15))
        return 2;
    if (y > 12 && y < 18 && ((x > 11 && x < 13) || (x > 1 && x < 3)))
        return x > 5 ? 1 : 3;
    return 4;
}

const std::string core_ana =
    em_ana("C core with a gap",
           "4\n1,COIL,1,1,0,0\n2,CORE,2,2,0,0\n3,COIL,1,1,0,0\n4,AIR,1,1,0,0\n",
           "1,1,1.7916667e8,0.0\n2,2,-1.7916667e8,0.0\n", "0.0");

// A DC curve in oersted and gauss, 2.2 T at 1000 Oe.
const std::string core_prop = std::string("2\n") + air_entry +
                              "2,IRON,10,1,x\n"
                              "1,20.0,0.0,50.0,3.8e6\n"
                              "1,0.0,0.0\n"
                              "2,1.0,8000.0\n"
                              "3,2.0,11000.0\n"
                              "4,5.0,14000.0\n"
                              "5,10.0,15500.0\n"
                              "6,20.0,16500.0\n"
                              "7,50.0,17500.0\n"
                              "8,100.0,18500.0\n"
                              "9,200.0,19500.0\n"
                              "10,1000.0,22000.0\n";

// H (x, y) at the centre of cell (i, j) of a grid nx cells wide.
std::pair<double, double> cell_h(const std::string& eresl, int nx, int i, int j)
{
    const std::size_t rec = static_cast<std::size_t>(j * nx + i) * 256;
    return {selka_test::f64_at(eresl, rec + 64), selka_test::f64_at(eresl, rec + 80)};
}

} // namespace

// 20 iterations at 0.05 leave the core unconverged (status 2); the README's
// line after modelprep gives it 200 at 1e-3, and the converged field keeps
// Ampere's law round the core's mean path.
TEST(ModelprepReadme, SaturatingCoreTakesTheIterationLine)
{
    std::vector<MshNode> nodes;
    std::vector<MshElem> elems;
    selka_test::msh_grid(30, 30, 1.0, false, core_region, nodes, elems);
    WorkFolder wf;
    wf.write("Ana.csv", core_ana);
    wf.write("Prop.csv", core_prop);
    wf.write("Model.msh", selka_test::msh_text(nodes, elems));
    ASSERT_EQ(run_modelprep(wf, {"0", "0"}), 0) << wf.stderr_text();
    const std::string written = selka_test::lines_of(wf.read("t-cntl-data.txt")).at(9);
    EXPECT_EQ(written, "        20  5.00000E-02        0  1.00000E+00");
    ASSERT_EQ(wf.run("inpsplit"), 0) << wf.log("inpsplit.log");
    ASSERT_EQ(wf.run("satmag-n1"), 2) << wf.log("satmag.log");
    EXPECT_NE(wf.stderr_text().find("Warning. eps_bh is not reached in 20 iterations"),
              std::string::npos)
        << wf.stderr_text();

    ASSERT_EQ(run_modelprep(wf, {"0", "0"}), 0) << wf.stderr_text();
    ASSERT_EQ(wf.run("/bin/sh", {"-e", "-c", readme_block("sh b-h iterations")}), 0)
        << wf.stderr_text();
    EXPECT_EQ(selka_test::lines_of(wf.read("t-cntl-data.txt")).at(9),
              " 200 1.0E-03        0  1.00000E+00");
    ASSERT_EQ(wf.run("inpsplit"), 0) << wf.log("inpsplit.log");
    ASSERT_EQ(wf.run("satmag-n1"), 0) << wf.log("satmag.log") << wf.stderr_text();
    const std::string log = wf.log("satmag.log");
    EXPECT_NE(log.find("iteration no. 21 / 200"), std::string::npos) << log;

    // The mean path through the cell centres 7.5 and 22.5 mm, counter-
    // clockwise round the window and the go coil, 1 mm per cell: NI within
    // 0.5 % (the cells' centre values on a 1 mm grid).
    const std::string eresl = wf.read("as-eresl-struct.tmp");
    ASSERT_EQ(eresl.size(), (elems.size() + 1) * 256);
    double loop = 0.0;
    for (int k = 7; k <= 22; ++k)
        loop += (cell_h(eresl, 30, k, 7).first + cell_h(eresl, 30, 22, k).second -
                 cell_h(eresl, 30, k, 22).first - cell_h(eresl, 30, 7, k).second) * 1e-3;
    const double ni = 1.7916667e8 * 12e-6;
    EXPECT_NEAR(loop, ni, 5e-3 * ni);
}

// The README's recipe holds every outline node at A = 0: a square of
// uniform current then solves Poisson's equation with A = 0 round it, whose
// centre value is 0.0736714 mu0 J0 a^2 (the square's series solution).
TEST(ModelprepReadme, OuterBoundaryRecipeHoldsTheOutlineAtAZero)
{
    const int n = 20;
    const double a = 0.04, j0 = 1e6;
    std::vector<MshNode> nodes;
    std::vector<MshElem> elems;
    selka_test::msh_grid(n, n, 2.0, false, [](int, int) { return 1; }, nodes, elems);
    WorkFolder wf;
    wf.write("Ana.csv", em_ana("Uniform current in a square", "1\n1,COIL,1,1,0,0\n",
                               "1,1,1.0e6,0.0\n", "0.0"));
    wf.write("Prop.csv", std::string("1\n") + air_entry);
    wf.write("Model.msh", selka_test::msh_text(nodes, elems));
    // Without a return the held node warns; the outline returns it now.
    ASSERT_EQ(run_modelprep(wf, {"0", "0"}), 2) << wf.stderr_text();
    ASSERT_EQ(wf.run("/bin/sh", {"-e", "-c", readme_block("sh outer boundary at A = 0")}), 0)
        << wf.stderr_text();
    std::string want = "0 0 0.0 0.0 0 0 0.0\n";
    std::vector<bool> outline(nodes.size());
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        const MshNode& p = nodes[k];
        outline[k] = p.x == 0.0 || p.y == 0.0 || p.x == 40.0 || p.y == 40.0;
        if (outline[k])
            want += std::to_string(k + 1) + " 0.0 0.0 0 0.0\n";
    }
    EXPECT_EQ(wf.read("t-fixc-data.txt"), want + "0 0.0 0.0 0 0.0\n");
    ASSERT_EQ(wf.run("inpsplit"), 0) << wf.log("inpsplit.log");
    ASSERT_EQ(wf.run("satmag-n1"), 0) << wf.log("satmag.log");

    // 24-byte node records: number, 4 bytes, the complex A.
    const std::string nresl = wf.read("as-nresl-struct.tmp");
    const int centre = (n / 2) * (n + 1) + n / 2 + 1;
    const double want_centre = 0.0736713532 * 4e-7 * M_PI * j0 * a * a;
    int seen = 0;
    for (std::size_t r = 0; r + 24 <= nresl.size(); r += 24) {
        const int nog = selka_test::i32_at(nresl, r);
        if (nog == 0)
            break;
        const double re = selka_test::f64_at(nresl, r + 8);
        if (outline[static_cast<std::size_t>(nog) - 1]) {
            EXPECT_EQ(re, 0.0) << "node " << nog;
            ++seen;
        }
        // Bilinear elements of a 20 x 20 grid: 0.2 % above it.
        if (nog == centre) {
            EXPECT_NEAR(re, want_centre, 5e-3 * want_centre);
        }
    }
    EXPECT_EQ(seen, 4 * n);
}
