// The linear model of the README runs as it stands: modelprep, inpsplit and
// satmag-n1, one B-H iteration, and every element's permeability mu0 from
// the straight-line tables in oersted and gauss. The same rows typed in A/m
// and T give mu0 times 4 pi 1e-7 (a million times too small), with no error.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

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
    const double mu0 = 4e-7 * M_PI;
    const struct {
        const char* what;
        const char* row;    // the second B-H row of both materials
        double mu;
    } cases[] = {
        {"oersted and gauss, as documented", "2,10000.0,10000.0", mu0},
        {"A/m and T typed by mistake", "2,10000.0,0.012566370614", mu0 * mu0},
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
