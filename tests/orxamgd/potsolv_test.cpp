// potsolv with solver choice 3 option 0: the system goes to ORXAMGD of
// orxamgd and the temperatures match the closed form.
#include <gtest/gtest.h>

#include <string>

#include "../solvers/road_fixture.hpp"
#include "model_writer.hpp"
#include "work_folder.hpp"

using selka_test::Model;
using selka_test::WorkFolder;
using namespace road_test;

TEST(OrxamgdPotsolv, SlabConductionThroughOrxamgdIsLinear)
{
    // T(0) = 100, T(L) = 20 on a slab of distorted quadrilaterals.
    const double L = 0.3;
    Model m = selka_test::grid_model(204, 12, 3, 0.0, L, 0.1, 0.2);
    for (const auto& n : m.nodes)
        if (n.x == 0.0 || n.x == L)
            m.fixes.push_back({n.nog, n.x == 0.0 ? 100.0 : 20.0, 0.0});
    WorkFolder wf;
    selka_test::write_mesh(wf, m);
    selka_test::write_props_and_fixc(wf, m, "sc");
    wf.write("sc-cntl-data.txt",
             limits(m, true, 1) + "1 1 0 0 0 0\n0 0\n3 0\n5000 1e-12 1.0\n0 0\n3 1 0.0\n");
    wf.write("t-dimension-data.txt", "0\n");
    const int rc = wf.run("potsolv", {}, {"OMP_NUM_THREADS=2"});
    const std::string log = wf.read("potsolv.log");
    EXPECT_EQ(rc, 0) << log;
    EXPECT_NE(log.find("    === in func. t_real_mtsolv_amg ==="), std::string::npos) << log;
    auto t = read_nresl(wf.read("sc-nresl-struct.tmp"), false);
    for (const auto& n : m.nodes)
        EXPECT_NEAR(t[n.nog].real(), 100.0 - 80.0 * n.x / L, 1e-8) << n.nog;
}
