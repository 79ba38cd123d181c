// potsolv with solver choice 3 option 0: the system goes to ORXAMGD of
// orxamgd and the temperatures match the closed form; a failed allocation
// inside the library ends the run with the library's error.
#include <gtest/gtest.h>

#include <string>

#include "../solvers/road_fixture.hpp"
#include "model_writer.hpp"
#include "work_folder.hpp"

using selka_test::Model;
using selka_test::WorkFolder;
using namespace road_test;

namespace {

constexpr double slab_length = 0.3;

// T(0) = 100, T(L) = 20 on a slab of distorted quadrilaterals, solved by
// ORXAMGD.
Model write_slab(const WorkFolder& wf)
{
    const double L = slab_length;
    Model m = selka_test::grid_model(204, 12, 3, 0.0, L, 0.1, 0.2);
    for (const auto& n : m.nodes)
        if (n.x == 0.0 || n.x == L)
            m.fixes.push_back({n.nog, n.x == 0.0 ? 100.0 : 20.0, 0.0});
    selka_test::write_mesh(wf, m);
    selka_test::write_props_and_fixc(wf, m, "sc");
    wf.write("sc-cntl-data.txt",
             limits(m, true, 1) + "1 1 0 0 0 0\n0 0\n3 0\n5000 1e-12 1.0\n0 0\n3 1 0.0\n");
    wf.write("t-dimension-data.txt", "0\n");
    return m;
}

} // namespace

TEST(OrxamgdPotsolv, SlabConductionThroughOrxamgdIsLinear)
{
    WorkFolder wf;
    const Model m = write_slab(wf);
    const int rc = wf.run("potsolv", {}, {"OMP_NUM_THREADS=2"});
    const std::string log = wf.read("potsolv.log");
    EXPECT_EQ(rc, 0) << log;
    EXPECT_NE(log.find("    === in func. t_real_mtsolv_amg ==="), std::string::npos) << log;
    auto t = read_nresl(wf.read("sc-nresl-struct.tmp"), false);
    for (const auto& n : m.nodes)
        EXPECT_NEAR(t[n.nog].real(), 100.0 - 80.0 * n.x / slab_length, 1e-8) << n.nog;
}

TEST(OrxamgdPotsolv, EveryFailedAllocationInTheLibraryEndsTheRunWithItsError)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's runtime must be the first library loaded";
#endif
    // The library's memory error (a work vector of the residual cutting
    // among them) is 20200: exit status 1, the "Error." line, no solution
    // and no result, never a warning with zeros written as the solution.
    WorkFolder wf;
    write_slab(wf);
    const std::string preload =
        "LD_PRELOAD=" + (selka_test::bin_dir() / "liborxamgd_faults.so").string();
    ASSERT_EQ(wf.run("potsolv", {}, {preload, "ORXAMGD_COUNT_FILE=count.txt"}), 0);
    const std::string clean = wf.read("sc-nresl-struct.tmp");
    const long made = std::stol(wf.read("count.txt"));
    ASSERT_GT(made, 50);
    int absorbed = 0;
    for (long k = 0; k < made; ++k) {
        SCOPED_TRACE(k);
        const int rc = wf.run("potsolv", {}, {preload, "ORXAMGD_FAIL_AT=" + std::to_string(k)});
        if (rc == 0 && wf.read("sc-nresl-struct.tmp") == clean) {
            ++absorbed;  // a work vector the library can do without
            continue;
        }
        EXPECT_EQ(rc, 1);
        const std::string line =
            "Error. ORXAMGD failed: code = 20200, can't allocate its work arrays.";
        EXPECT_NE(wf.read("potsolv.log").find("      " + line + "\n"), std::string::npos);
        EXPECT_EQ(wf.stderr_text(), "potsolv: " + line + " (log potsolv.log)\n");
        for (const char* result : {"t-femr-solution.tmp", "sc-nresl-struct.tmp",
                                   "sc-node-resl.txt", "sc-felm-resl.txt"})
            EXPECT_FALSE(wf.exists(result)) << result;
    }
    EXPECT_LE(absorbed, 2);
}
