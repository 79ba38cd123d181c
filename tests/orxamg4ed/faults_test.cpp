// The faults of the driver and the entry, in process: the judgement of an
// unconverged solve, repaired parameters, the direct solver's statuses, the
// restoration of a scaled system on every exit, and processor faults
// followed by a healthy call.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "../amg_setup/amg_setup_fixture.hpp"
#include "amg_cycle.hpp"
#include "amg_sor.hpp"
#include "direct_solver.hpp"
#include "orx_arena.hpp"
#include "orx_trap.hpp"
#include "orxamg4ed_fixture.hpp"
#include "trap.hpp"

using namespace amg4ed_test;
using amg_test::captured_log;

extern "C" int ORXAMG4ED(double* X, double* Abrs, int* Nstp, double* AD, double* ALU, double* B,
                         const int* LNT, const int* LND, const int* LH2GS, const int* LH2GE,
                         const float* ELEN, int ND, int NS, int Nnode, int MSTEP, double EPS,
                         int LEPSSW, int LOP1, int LU0SW, double RTO, double OMG);

namespace {

// The driver on an edge call, with the entry's node graph and the default
// parameters of its arguments.
struct driver_call : edge_call {
    amg_test::node_graph graph;
    std::array<double, amg_nparam> param{};
    int ierr = 0;

    driver_call(amg_test::edge_mesh m, double sigma, int lop1 = 1) : edge_call(std::move(m), sigma)
    {
        graph = amg_test::make_node_graph(mesh);
        this->lop1 = lop1;
        amg_default_param(param.data(), mstep, lop1, lu0sw, lepssw, rto, omg, 0.0);
    }
    int solve()
    {
        ierr = 0;
        rcamgyon_dns(x.data(), abrs, ad.data(), alu.data(), b.data(), eps, param.data(),
                     lnt.data(), lnd.data(), nd(), ns(), mesh.nnode, nstp, mesh.s.data(),
                     mesh.e.data(), graph.adx.data(), graph.alux.data(), graph.lntx.data(),
                     graph.lndx.data(), graph.lg2h.data(), ierr);
        return ierr;
    }
    int entry()
    {
        return ORXAMG4ED(x.data(), &abrs, &nstp, ad.data(), alu.data(), b.data(), lnt.data(),
                         lnd.data(), mesh.s.data(), mesh.e.data(), mesh.len.data(), nd(), ns(),
                         mesh.nnode, mstep, eps, lepssw, lop1, lu0sw, rto, omg);
    }
};

int direct_status = 0;
bool fault_at_solve = false;

// The direct solver with a status of the test's choice at the set-up, or a
// processor fault at the first solve after a real set-up.
void test_direct(const double* AD, const double* ALU, const int* LND, const int* LNT,
                 const double* B, double* X, int ND, double dropfrac, int mincnt, int* info,
                 int job)
{
    if (job == 1 && direct_status != 0) {
        if (direct_status == 20200)
            bagration__22(AD, ALU, LND, LNT, B, X, ND, dropfrac, mincnt, info, job);
        info[0] = direct_status;
        return;
    }
    if (job == 2 && fault_at_solve)
        trap_simulate(trap_kind::access_violation);
    bagration__22(AD, ALU, LND, LNT, B, X, ND, dropfrac, mincnt, info, job);
}

struct direct_choice {
    direct_choice(int status, bool fault)
    {
        direct_status = status;
        fault_at_solve = fault;
        sor_use_direct(test_direct);
    }
    ~direct_choice()
    {
        sor_use_direct(nullptr);
        direct_status = 0;
        fault_at_solve = false;
    }
};

} // namespace

TEST(Orxamg4edFaults, AnUnconvergedSolveIsJudgedAndParametersAreRepaired)
{
    captured_log log;
    // A step limit of 0 runs no step: the solve ends with 1000, not 0.
    driver_call none(amg_test::plane_mesh(16, 16, false), 1.0);
    none.param[2] = 0;
    EXPECT_EQ(none.solve(), 1000);
    EXPECT_EQ(none.nstp, 0);
    EXPECT_TRUE(log.has(" (rcamg_dns22) W01000;"));

    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct row {
        int slot;        // 1-based
        double value;
        int code;
        double repaired;
        const char* line;
    };
    const row rows[] = {
        {30, nan, 1015, 1.0, " (rcamg_dns22) E01015; invalid OMG. set OMG=1.0"},
        {30, 2.0, 1015, 1.0, " (rcamg_dns22) E01015; invalid OMG. set OMG=1.0"},
        {20, nan, 1020, 0.2, " (rcamg_dns22) E01020; invalid param(20). set param(20)=0.2"},
        {20, 0.05, 1020, 0.2, " (rcamg_dns22) E01020; invalid param(20). set param(20)=0.2"},
        {18, 0.5, 1200, 0.0, " (rcamg_dns22) E01200; invalid param(18). set param(18)=0"},
        {28, -1.0, 1300, 0.8, " (rcamg_dns22) E01300;invalid param(28). set OMG param(28)=0.8"},
    };
    for (const row& r : rows) {
        driver_call c(amg_test::plane_mesh(16, 16, false), 1.0);
        c.param[r.slot - 1] = r.value;
        const int code = c.solve();
        EXPECT_EQ(c.param[r.slot - 1], r.repaired) << r.slot;
        EXPECT_TRUE(log.has(r.line)) << r.line;
        EXPECT_LE(c.abrs, c.eps) << r.slot;
        EXPECT_EQ(code, r.code) << r.slot;
    }
}

TEST(Orxamg4edFaults, ScaledSystemsComeBackOnEveryExit)
{
    captured_log log;
    // Modes 2 and 3 through the relaxation path (a small system): the
    // caller keeps B, AD and ALU up to rounding; the solution is the
    // unscaled one.
    for (int lop1 : {2, 3}) {
        driver_call c(amg_test::plane_mesh(4, 4, false), 1.0, lop1);
        const driver_call saved = c;
        EXPECT_LT(c.solve(), 10000) << lop1;
        for (int i = 0; i < c.nd(); ++i) {
            EXPECT_NEAR(c.b[i], saved.b[i], 1e-13 * std::fabs(saved.b[i]) + 1e-15) << lop1;
            EXPECT_EQ(c.ad[i], saved.ad[i]) << lop1;
            EXPECT_NEAR(c.x[i], saved.xstar[i], 1e-6) << lop1;
        }
        for (int k = 0; k < c.ns(); ++k)
            EXPECT_NEAR(c.alu[k], saved.alu[k], 1e-13 * std::fabs(saved.alu[k])) << lop1;
    }
    // A level data set-up that stops at a too small diagonal after negating
    // a row: every value as the caller gave it.
    driver_call c(amg_test::plane_mesh(4, 4, false), 1.0, 2);
    c.ad[1] = -c.ad[1];
    c.ad[5] = 1e-120;
    const driver_call saved = c;
    EXPECT_EQ(c.solve(), 10000);
    EXPECT_EQ(c.ad, saved.ad);
    EXPECT_EQ(c.alu, saved.alu);
    EXPECT_EQ(c.b, saved.b);
}

TEST(Orxamg4edFaults, TheDirectSolversStatusesEndTheRelaxationPath)
{
    captured_log log;
    for (int status : {10, 20200}) {
        direct_choice d(status, false);
        driver_call c(amg_test::plane_mesh(4, 4, false), 1.0);
        const int code = c.solve();
        EXPECT_GE(code, 10000) << status;
        EXPECT_GT(c.abrs, c.eps) << status;
    }
    // The next solve with the real solver factorises afresh.
    driver_call c(amg_test::plane_mesh(4, 4, false), 1.0);
    EXPECT_EQ(c.solve(), 9000);
    EXPECT_LE(c.abrs, c.eps);
}

TEST(Orxamg4edFaults, ProcessorFaultsThenAHealthyCallWithNothingHeld)
{
    captured_log log;
    for (int testcase : {90101, 90102, 20201}) {
        ORXDAT.TESTCASE = testcase;
        driver_call c(amg_test::plane_mesh(16, 16, false), 1.0);
        EXPECT_EQ(c.entry(), testcase);
        EXPECT_TRUE(log.has(" (ORXAMG4ED  )       : Exception was detected")) << testcase;
        EXPECT_EQ(orx_arena_blocks(), 0u) << testcase;
        EXPECT_EQ(ORXDAT.ND, 0);
        EXPECT_EQ(ORXDAT.STATE, 0);
    }
    ORXDAT.TESTCASE = 0;
    // A fault in the middle of the relaxation path, with the factorisation
    // and the driver's arrays held.
    {
        direct_choice d(0, true);
        driver_call c(amg_test::plane_mesh(4, 4, false), 1.0, 3);
        EXPECT_EQ(c.entry(), 90102);
        EXPECT_EQ(orx_arena_blocks(), 0u);
        EXPECT_EQ(ORXDAT.AD, nullptr);
    }
    for (auto mesh : {amg_test::plane_mesh(4, 4, false), amg_test::plane_mesh(16, 16, false)}) {
        driver_call c(mesh, 1.0);
        const int code = c.entry();
        EXPECT_LT(code, 10000);
        EXPECT_NE(code, 1000);
        EXPECT_LE(c.abrs, c.eps);
        EXPECT_EQ(orx_arena_blocks(), 0u);
    }
}
