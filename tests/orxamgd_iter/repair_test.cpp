// Parameter-file slots that would index outside a table, divide by zero or
// leave nothing to iterate with are repaired with a warning, and the solve
// goes on; an outcome of 10000 or more leaves the caller's arrays and X.
#include <gtest/gtest.h>

#include "param_copy.hpp"

using namespace amgd_iter;

TEST(OrxamgdRepair, EachBadSlotGivesItsWarningAndASolve)
{
    struct repair_case {
        const char* slots;
        int code;
        const char* line;
    };
    const repair_case cases[] = {
        {"18 2", 1200, " (rcamg_dns22) W01200; invalid param(18). set param(18)=0"},
        {"19 7", 1200, " (rcamg_dns22) W01200; invalid param(19). set param(19)=1"},
        {"19 -1", 1200, " (rcamg_dns22) W01200; invalid param(19). set param(19)=1"},
        {"28 1.5", 1300, " (rcamg_dns22) W01300;invalid param(28). set OMG param(28)=0.8"},
        {"19 2\n28 -1", 1300, " (rcamg_dns22) W01300;invalid param(28). set OMG param(28)=1.0"},
        {"LG 0", 1200, " (rcamg_dns22) W01200; invalid param(12). set param(12)=1"},
        {"MRC -3", 1200, " (rcamg_dns22) W01200; invalid param(10). set param(10)=0"},
        {"30 2.5", 1015, " (rcamg_dns22) W01015; invalid OMG. set OMG=1.0"},
        {"MSTEP 0", 1200, "invalid param(3). set param(3)=500"},
    };
    const row_system s = smooth_grid(4);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slots);
        param_copy lib(std::string(multigrid_4x4) + c.slots + "\n");
        ASSERT_NE(lib.two, nullptr);
        lib.mark();
        outcome o = solve(lib.two, s, 1, 1e-12);
        const std::string log = lib.log();
        EXPECT_EQ(lines_with(log, c.line).size(), 1u) << log;
        EXPECT_EQ(o.code, c.code) << log;
        EXPECT_LE(o.abrs, 1e-12);
        EXPECT_LE(amgd_test::max_error(o.x, s.xstar), 1e-8);
        EXPECT_EQ(log.find("Switch to rcsor"), std::string::npos);
    }
}

// Transfer room of the first level below its need (slot 29): 11010 ends
// the solve; two interleaved variables make the driver's grouping real.
TEST(OrxamgdRepair, FailedSetUpLeavesTheCallersArraysAndStartVector)
{
    param_copy lib(std::string(multigrid_4x4) + "29 0.01\n");
    ASSERT_NE(lib.two, nullptr);
    const row_system g = smooth_grid(4);
    row_system s;
    std::vector<int> lpv;
    int pos = 0;
    for (int i = 0; i < g.nd(); ++i) {
        for (int v = 0; v < 2; ++v) {
            s.ad.push_back(g.ad[i] * (v + 1));
            for (int k = 0; k < g.lnd[i]; ++k) {
                s.alu.push_back(g.alu[pos + k] * (v + 1));
                s.lnt.push_back(2 * (g.lnt[pos + k] - 1) + v + 1);
            }
            s.lnd.push_back(g.lnd[i]);
            s.b.push_back(g.b[i] * (v + 1));
            lpv.push_back(v + 1);
        }
        pos += g.lnd[i];
    }
    std::vector<double> x0(s.ad.size());
    for (std::size_t i = 0; i < x0.size(); ++i)
        x0[i] = 0.1 * static_cast<double>(i);
    lib.mark();
    outcome o = solve(lib.two, s, 1, 1e-12, 500, x0, lpv, 2);
    EXPECT_EQ(o.code, 11010) << lib.log();
    EXPECT_EQ(lines_with(lib.log(), " (amgsetup_dns2) E11010;too small mmsfcvw").size(), 1u)
        << lib.log();
    EXPECT_EQ(o.x, x0);
    EXPECT_EQ(o.sys.ad, s.ad);
    EXPECT_EQ(o.sys.alu, s.alu);
    EXPECT_EQ(o.sys.b, s.b);
    EXPECT_EQ(o.sys.lnt, s.lnt);
    EXPECT_EQ(o.sys.lnd, s.lnd);
}
