// The entry ORXAMG4ED loaded from liborxamg4ed.so: the checks row by row,
// the manufactured edge systems by both scaling paths, and how the step
// count grows with the mesh.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "orxamg4ed_fixture.hpp"

using namespace amg4ed_test;

namespace {

bool has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Relative residual with the matrix and right-hand side of saved, so whatever a solve did to its
// own arrays has no influence. The right-hand side must not be zero.
double true_residual(const edge_call& saved, const std::vector<double>& x)
{
    std::vector<double> r = saved.product(x);
    for (std::size_t i = 0; i < r.size(); ++i)
        r[i] = saved.b[i] - r[i];
    return norm(r) / norm(saved.b);
}

// Relative for entries above 1 in size and absolute below: a difference of 1e-12 counts as 1e-14
// against 100, but as 1e-12 against 0.01. This keeps zero entries from dividing by zero. b must be
// at least as long as a.
double max_rel_diff(const std::vector<double>& a, const std::vector<double>& b)
{
    double d = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        d = std::max(d, std::fabs(a[i] - b[i]) / std::max(1.0, std::fabs(b[i])));
    return d;
}

} // namespace

TEST(Orxamg4edEntry, EveryCheckLogsItsLineAndStopsBeforeTheDriver)
{
    // ASSERT ends the test here, because every call below goes through this pointer.
    ASSERT_NE(lib().entry, nullptr) << dlerror();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // One damaged argument per row: spoil edits a fresh valid call, code is the expected return
    // value, and lines and absent are texts the log must and must not hold.
    struct row {
        const char* what;
        std::function<void(edge_call&)> spoil;
        int code;
        std::vector<std::string> lines;   // each as logged, in this order
        std::vector<std::string> absent;
    };
    // Builds the full log line for a code: 20002 with "ND<=0" becomes " (ORXAMG4ED  ) E20002:
    // ND<=0".
    auto entry = [](int code, const std::string& text) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "E%5.5d", code);
        return " (ORXAMG4ED  ) " + std::string(buf) + ": " + text;
    };
    // Rows with a NaN also list the zero or sign message of the same argument as absent, so that
    // one bad value is not reported under two headings. The row with a column given three times
    // has no lines here, because the column number comes from the mesh; it is checked separately
    // in the loop.
    const std::vector<row> rows = {
        {"ND 0", [](edge_call& c) { c.nd_arg = 0; }, 20002, {entry(20002, "ND<=0")}, {}},
        {"NS 0", [](edge_call& c) { c.ns_arg = 0; }, 20003, {entry(20003, "NS<=0")}, {}},
        {"Nnode 0", [](edge_call& c) { c.mesh.nnode = 0; }, 20070, {entry(20070, "Nnode<=0")}, {}},
        {"MSTEP 0", [](edge_call& c) { c.mstep = 0; }, 20004, {entry(20004, "MSTEP<=0")}, {}},
        {"EPS NaN", [nan](edge_call& c) { c.eps = nan; }, 20005, {entry(20005, "EPS=NaN")},
         {"EPS<=0.0"}},
        {"EPS 0", [](edge_call& c) { c.eps = 0.0; }, 20006, {entry(20006, "EPS<=0.0")}, {}},
        {"AD NaN", [nan](edge_call& c) { c.ad[3] = nan; }, 20011,
         {entry(20011, "AD == NaN || AD == INF")}, {"AD == 0"}},
        {"AD 0", [](edge_call& c) { c.ad[3] = 0.0; }, 10000, {entry(10000, "AD == 0")}, {}},
        {"ALU inf", [](edge_call& c) { c.alu[2] = INFINITY; }, 20012,
         {entry(20012, "ALU == NaN || ALU == INF")}, {}},
        {"B NaN", [nan](edge_call& c) { c.b[0] = nan; }, 20013,
         {entry(20013, "B == NaN || B == INF")}, {}},
        {"X NaN, LU0SW 0", [nan](edge_call& c) { c.x[1] = nan; c.lu0sw = 0; }, 20014,
         {entry(20014, "X == NaN || X == INF")}, {}},
        {"LND = ND", [](edge_call& c) { c.lnd[0] = c.nd(); }, 20021,
         {entry(20021, "LND < 0 || ND <= LND")}, {}},
        {"LNT 0", [](edge_call& c) { c.lnt[4] = 0; }, 20022, {entry(20022, "LNT < 1 || ND < LNT")},
         {}},
        {"LH2GS 0", [](edge_call& c) { c.mesh.s[2] = 0; }, 20074,
         {entry(20074, "LH2GS < 1 || Nnode < LH2GS")}, {}},
        {"LH2GE > Nnode", [](edge_call& c) { c.mesh.e[2] = c.mesh.nnode + 1; }, 20075,
         {entry(20075, "LH2GE < 1 || Nnode < LH2GE")}, {}},
        {"ELEN NaN", [](edge_call& c) { c.mesh.len[1] = NAN; }, 20076,
         {entry(20076, "ELEN == NaN || ELEN == INF")}, {"ELEN <= 0"}},
        {"ELEN 0", [](edge_call& c) { c.mesh.len[1] = 0.0f; }, 20077, {entry(20077, "ELEN <= 0")},
         {}},
        {"own row, last entry", [](edge_call& c) { c.lnt[c.lnd[0] - 1] = 1; }, 20041,
         {entry(20041, "Duplicate defined A[1][1]")}, {}},
        {"a column three times", [](edge_call& c) { c.lnt[1] = c.lnt[0]; c.lnt[2] = c.lnt[0]; },
         20040, {}, {}},
        {"LND sums to NS + 1", [](edge_call& c) { --c.ns_arg; }, 20050,
         {entry(20050, "NS differs from the sum total value of LND")}, {}},
    };
    for (const row& r : rows) {
        edge_call c(amg_test::plane_mesh(4, 4, false), 1.0);
        // The triple duplicate writes lnt[0] to lnt[2]. With fewer than three entries in row 1 it
        // would reach into row 2 and no longer be a duplicate within one row.
        ASSERT_GE(c.lnd[0], 3);
        const int col = c.lnt[0];
        r.spoil(c);
        lib().mark();
        EXPECT_EQ(c.run(), r.code) << r.what;
        const std::string log = lib().log();
        // The added newline makes the message end its line, so a longer message beginning with the
        // same words does not pass.
        for (const auto& l : r.lines)
            EXPECT_TRUE(has(log, l + "\n")) << r.what << "\n" << log;
        for (const auto& a : r.absent)
            EXPECT_FALSE(has(log, a)) << r.what;
        if (r.code == 20040) {
            const std::string line = entry(20040, "Duplicate defined A[1][" + std::to_string(col) + "]\n");
            std::size_t n = 0;
            // Each of the three equal entries must be reported, the first one too, so the same
            // line is expected three times and not twice.
            for (std::size_t p = log.find(line); p != std::string::npos; p = log.find(line, p + 1))
                ++n;
            EXPECT_EQ(n, 3u) << log;
        }
        // Neither the watchdog nor the driver may have left a trace, and both outputs must read 0
        // after a rejected call.
        EXPECT_FALSE(has(log, "Start watchdog")) << r.what;
        EXPECT_FALSE(has(log, "(rcamg_dns22)")) << r.what;
        EXPECT_EQ(c.abrs, 0.0) << r.what;
        EXPECT_EQ(c.nstp, 0) << r.what;
    }
    // Null arguments: X null with ND 0 logs both, the first code wins.
    edge_call c(amg_test::plane_mesh(4, 4, false), 1.0);
    lib().mark();
    // The checks go on after the first failure: ND<=0 is still logged although the missing X has
    // already settled the return value.
    EXPECT_EQ(lib().entry(nullptr, &c.abrs, &c.nstp, c.ad.data(), c.alu.data(), c.b.data(),
                          c.lnt.data(), c.lnd.data(), c.mesh.s.data(), c.mesh.e.data(),
                          c.mesh.len.data(), 0, c.ns(), c.mesh.nnode, 10, 1e-8, 1, 1, 1, 0.2, 1.0),
              20030);
    EXPECT_TRUE(has(lib().log(), entry(20030, "X=NULL") + "\n"));
    EXPECT_TRUE(has(lib().log(), entry(20002, "ND<=0") + "\n"));
    lib().mark();
    // Abrs and Nstp are null here too, so the call can report only through its return value and
    // the log. All ten missing pointers must be named in one call.
    EXPECT_EQ(lib().entry(c.x.data(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                          nullptr, nullptr, nullptr, nullptr, c.nd(), c.ns(), c.mesh.nnode, 10,
                          1e-8, 1, 1, 1, 0.2, 1.0),
              20073);
    for (const char* t : {"Abrs=NULL", "Nstp=NULL", "AD=NULL", "ALU=NULL", "B=NULL", "LNT=NULL",
                          "LND=NULL", "LH2GS=NULL", "LH2GE=NULL", "ELEN=NULL"})
        EXPECT_TRUE(has(lib().log(), t)) << t;
    // A NaN start vector is not read with LU0SW 1.
    edge_call ok(amg_test::plane_mesh(4, 4, false), 1.0);
    ok.x[1] = nan;
    // Codes below 10000 still allow a warning; the bound on abrs is what shows that the solve
    // converged. The same NaN with LU0SW 0 is refused with 20014 in the table above.
    EXPECT_LT(ok.run(), 10000);
    EXPECT_LE(ok.abrs, ok.eps);
}

TEST(Orxamg4edEntry, ManufacturedEdgeSystemsByEveryScalingAndStart)
{
    ASSERT_NE(lib().entry, nullptr) << dlerror();
    // The mesh is made by a function, so it is built only when its turn comes.
    struct mesh_case {
        const char* what;
        std::function<amg_test::edge_mesh()> make;
    };
    const mesh_case meshes[] = {
        {"2-D 16", [] { return amg_test::plane_mesh(16, 16, false); }},
        {"2-D 32", [] { return amg_test::plane_mesh(32, 32, false); }},
        {"3-D 6", [] { return amg_test::hex_mesh(6, 6, 6); }},
        {"3-D 10", [] { return amg_test::hex_mesh(10, 10, 10); }},
        {"3-D 16", [] { return amg_test::hex_mesh(16, 16, 16); }},
    };
    for (const auto& m : meshes)
        for (double sigma : {1.0, 1e-2}) {
            // Stays untouched as the reference. Each combination solves a copy, and both the
            // residual and the restored arrays are compared with this one.
            const edge_call base(m.make(), sigma);
            for (int lop1 : {1, 2, 3})
                for (int lu0sw : {0, 1, 2, 3}) {
                    edge_call c = base;
                    c.lop1 = lop1;
                    c.lu0sw = lu0sw;
                    // A constant start that is not zero, so the settings of LU0SW do not all begin
                    // from a vector that is already cleared.
                    c.x.assign(c.nd(), 0.25);
                    const std::string what = std::string(m.what) + " sigma " +
                                             std::to_string(sigma) + " LOP1 " +
                                             std::to_string(lop1) + " LU0SW " +
                                             std::to_string(lu0sw);
                    c.eps = 1e-7;
                    lib().mark();
                    const int code = c.run();
                    EXPECT_GT(c.nstp, 0) << what;
                    // Row scaling leaves the matrix unsymmetric: conjugate
                    // gradients may stall on it, and then the call must say so.
                    const bool may_stall = lop1 == 2 && sigma < 1.0;
                    if (may_stall && code == 1000) {
                        EXPECT_GT(c.abrs, c.eps) << what;
                    } else {
                        EXPECT_LT(code, 1000) << what << "\n" << lib().log();
                        EXPECT_LE(c.abrs, c.eps) << what;
                        // Recomputed on the unscaled system, which need not give the solver's own
                        // measure exactly, hence the factor of ten: 1e-6 for an eps of 1e-7.
                        EXPECT_LE(true_residual(base, c.x), 10 * c.eps) << what;
                    }
                    // Modes 2 and 3 scale the caller's arrays and undo it afterwards, which can
                    // leave rounding, so the comparison has a tolerance. It applies to a stalled
                    // solve as well.
                    if (lop1 != 1) {
                        EXPECT_LE(max_rel_diff(c.ad, base.ad), 1e-13) << what;
                        EXPECT_LE(max_rel_diff(c.alu, base.alu), 1e-13) << what;
                        EXPECT_LE(max_rel_diff(c.b, base.b), 1e-13) << what;
                    }
                    EXPECT_TRUE(has(lib().log(), "TIME   DURATION:")) << what;
                }
        }
}

TEST(Orxamg4edEntry, StepsStayFlatAsTheHexMeshIsRefined)
{
    ASSERT_NE(lib().entry, nullptr) << dlerror();
    // The checks inside are EXPECT because ASSERT returns without a value and cannot be used in a
    // lambda that returns the step count.
    auto steps = [](int n) {
        edge_call c(amg_test::hex_mesh(n, n, n), 1.0);
        EXPECT_LT(c.run(), 1000) << n;
        EXPECT_LE(c.abrs, c.eps) << n;
        return c.nstp;
    };
    const int coarse = steps(8);
    // Three times as fine in each direction, so about 27 times as large a mesh.
    const int fine = steps(24);
    // Without this a count of 0 on both meshes would satisfy the bound below. With 10 coarse steps
    // the fine mesh may take up to 15.
    EXPECT_GT(coarse, 0);
    EXPECT_LE(fine, 1.5 * coarse) << coarse << " steps at n 8, " << fine << " at n 24";
}
