// The files of an electromagnetic run feed the input splitter, the
// time-harmonic solver (with its circuit) and the loss step as they stand.
#include <cmath>
#include <gtest/gtest.h>

#include "mp_fixture.hpp"

using namespace mp_test;

namespace {

TEST(ModelprepChain, SplitterSolverAndLossStepRunOnTheElectromagneticFiles)
{
    WorkFolder wf;
    std::vector<MshNode> nodes;
    std::vector<MshElem> elems;
    // A 6 x 4 grid of triangles: the coil in the left columns, the billet
    // (thermal) in the right ones.
    selka_test::msh_grid(6, 4, 5.0, true, [](int i, int) { return i < 2 ? 1 : 2; }, nodes, elems);
    write_tiny(wf);
    wf.write("Model.msh", selka_test::msh_text(nodes, elems));
    ASSERT_EQ(run_modelprep(wf, {"0", "0"}), 0);
    ASSERT_EQ(wf.run("inpsplit"), 0) << wf.log("inpsplit.log");

    // Every property has a B-H table, so the solver takes each element's
    // permeability from the nonlinear driver's file: here its linear start.
    selka_test::Bytes tv;
    const double mu0 = 4.0e-7 * 3.1415926;
    for (std::size_t e = 0; e < elems.size(); ++e) {
        tv.i32(static_cast<int>(e + 1)).i32(1);
        for (int k = 0; k < 9; ++k)
            tv.f64(k % 4 == 0 ? mu0 : 0.0);
        tv.zeros(24);
    }
    tv.zeros(104);
    wf.write("as-proptv-struct.tmp", tv.s);
    ASSERT_EQ(wf.run("harmsolv"), 0) << wf.log("harmsolv.log");

    // The circuit took the coil region as one voltage group; results cover
    // every element and node.
    std::string log = wf.log("harmsolv.log");
    EXPECT_NE(log.find("+++ nvolte = 1 ..."), std::string::npos) << log;
    EXPECT_EQ(wf.read("as-eresl-struct.tmp").size(), (elems.size() + 1) * 256);
    EXPECT_EQ(wf.read("as-nresl-struct.tmp").size() % 24, 0u);
    EXPECT_GE(wf.read("as-nresl-struct.tmp").size(), nodes.size() * 24);

    // The loss step reads the preparer's power control files as they stand:
    // one power record per element, the billet's the Joule density
    // 0.5 Re(E conj J) of its field results (the coil adds the impressed
    // field of its voltage), and the post file written.
    ASSERT_EQ(wf.run("losscalc"), 0) << wf.log("losscalc.log");
    ASSERT_EQ(wf.run("reswrite"), 0) << wf.stderr_text();
    const std::string power = wf.read("pw-eresl-struct.tmp");
    const std::string eresl = wf.read("as-eresl-struct.tmp");
    ASSERT_EQ(power.size(), (elems.size() + 1) * 56);   // and the end record
    double total = 0.0;
    for (std::size_t e = 0; e < elems.size(); ++e) {
        const double pj = selka_test::f64_at(power, e * 56 + 40);
        const double want = 0.5 * (selka_test::f64_at(eresl, e * 256 + 240) *
                                       selka_test::f64_at(eresl, e * 256 + 144) +
                                   selka_test::f64_at(eresl, e * 256 + 248) *
                                       selka_test::f64_at(eresl, e * 256 + 152));
        if (elems[e].region == 2) {
            EXPECT_NEAR(pj, want, 1e-12 * std::abs(want) + 1e-300) << "element " << e + 1;
        }
        EXPECT_GE(pj, 0.0) << "element " << e + 1;
        total += pj;
    }
    EXPECT_GT(total, 0.0);
    EXPECT_FALSE(wf.read("Model_post.pst").empty());
}

} // namespace
