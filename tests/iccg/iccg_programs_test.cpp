// potsolv and harmsolv with solver choice 3 option 1: the system goes to
// dcgsolv or zcgsolv and the results match the closed form and the
// in-house ICCG.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>

#include "../solvers/road_fixture.hpp"
#include "model_writer.hpp"
#include "work_folder.hpp"

using selka_test::Model;
using selka_test::WorkFolder;
using namespace road_test;

namespace {

using cplx = std::complex<double>;

// Choice 3 option 1 (the library ICCG) with Lop1 3, Lu0sw 1; or choice 1
// option 1, the in-house ICCG.
const char* library_lines = "3 1\n5000 1e-12 1.0\n0 0\n3 1 0.0\n";

TEST(IccgPrograms, PotsolvSlabConductionThroughDcgsolv)
{
    // T(0) = 100, T(L) = 20 on a slab of distorted quadrilaterals: the
    // temperature is linear in x.
    const double L = 0.3;
    Model m = selka_test::grid_model(204, 12, 3, 0.0, L, 0.1, 0.2);
    for (const auto& n : m.nodes)
        if (n.x == 0.0 || n.x == L)
            m.fixes.push_back({n.nog, n.x == 0.0 ? 100.0 : 20.0, 0.0});
    WorkFolder wf;
    selka_test::write_mesh(wf, m);
    selka_test::write_props_and_fixc(wf, m, "sc");
    wf.write("sc-cntl-data.txt", limits(m, true, 1) + "1 1 0 0 0 0\n0 0\n" + library_lines);
    wf.write("t-dimension-data.txt", "0\n");
    ASSERT_EQ(wf.run("potsolv", {}, {"OMP_NUM_THREADS=2"}), 0) << wf.read("potsolv.log");
    const std::string log = wf.read("potsolv.log");
    EXPECT_NE(log.find("    === in func. t_real_mtsolv_cgsolv ==="), std::string::npos);
    EXPECT_NE(log.find("        icode  = 0  \n"), std::string::npos) << log;
    EXPECT_NE(wf.stdout_text().find("        Dravik Solver-CGSOLV start\n"), std::string::npos);
    EXPECT_EQ(log.find("Dravik Solver-CGSOLV start"), std::string::npos);
    auto t = read_nresl(wf.read("sc-nresl-struct.tmp"), false);
    for (const auto& n : m.nodes)
        EXPECT_NEAR(t[n.nog].real(), 100.0 - 80.0 * n.x / L, 1e-8) << n.nog;
}

// The skin effect in a slab 0 < x < L, A(0) = 1, A(L) = 0.
std::map<int, cplx> run_skin(const char* solver_lines, std::string* log_out, Model& m,
                             int expected_rc = 0)
{
    const double f = 50.0, delta = 1e-3, L = 5e-3;
    const double omega = f * 6.2831852;
    m = selka_test::grid_model(204, 30, 1, 0.0, L, L / 30);
    m.props[0].sigma = 2.0 / (omega * mu0 * delta * delta);
    for (const auto& n : m.nodes)
        if (n.x == 0.0 || n.x == L)
            m.fixes.push_back({n.nog, n.x == 0.0 ? 1.0 : 0.0, 0.0});
    WorkFolder wf;
    selka_test::write_mesh(wf, m);
    selka_test::write_props_and_fixc(wf, m, "as");
    wf.write("as-cntl-data.txt", limits(m, false) + "1 1 0 0 0 0 0\n0 0 " + std::to_string(f) +
                                     "\n" + solver_lines);
    wf.write("t-dimension-data.txt", "0\n");
    EXPECT_EQ(wf.run("harmsolv", {}, {"OMP_NUM_THREADS=2"}), expected_rc) << wf.read("harmsolv.log");
    if (log_out) *log_out = wf.read("harmsolv.log");
    return read_nresl(wf.read("as-nresl-struct.tmp"), true);
}

TEST(IccgPrograms, HarmsolvSkinDepthThroughZcgsolvMatchesTheInHouseIccg)
{
    Model m;
    std::string log;
    auto lib = run_skin(library_lines, &log, m);
    auto own = run_skin(iccg_lines, nullptr, m);
    EXPECT_NE(log.find("    === in func. t_cmplx_mtsolv_cgsolv ==="), std::string::npos) << log;
    EXPECT_NE(log.find("        icode  = 0  \n"), std::string::npos) << log;
    const double delta = 1e-3, L = 5e-3;
    const cplx k(1.0 / delta, 1.0 / delta);
    for (const auto& n : m.nodes) {
        EXPECT_LE(std::abs(lib[n.nog] - own[n.nog]), 1e-8) << n.nog;
        // Thirty linear elements over five skin depths: a few per cent.
        EXPECT_LE(std::abs(lib[n.nog] - std::sinh(k * (L - n.x)) / std::sinh(k * L)), 0.02);
    }
}

TEST(IccgPrograms, HarmsolvWritesAnUnconvergedZcgsolvSolveAndEndsWithTwo)
{
    Model m;
    std::string log;
    auto lib = run_skin("3 1\n2 1e-12 1.0\n0 0\n3 1 0.0\n", &log, m, 2);
    EXPECT_NE(log.find("        icode  = 1000  \n"), std::string::npos) << log;
    EXPECT_NE(log.find("      Warning. ZCGSOLV not converged: code = 1000, "), std::string::npos)
        << log;
    EXPECT_EQ(lib.size(), m.nodes.size());
}

} // namespace
